#include "console/fence.h"

#include "graphics/graphics_page.h"
