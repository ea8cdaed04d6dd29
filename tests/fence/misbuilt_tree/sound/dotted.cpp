#include "console/fence.h"

#include "console/../core/match.h"
