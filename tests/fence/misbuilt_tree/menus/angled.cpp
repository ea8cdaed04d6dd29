#include "console/fence.h"

#include <core/run_context.h>
