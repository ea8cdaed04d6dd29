#include "console/fence.h"

#include <thread>
