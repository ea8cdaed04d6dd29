#include "console/fence.h"

#include "menus/menus.h"
