#pragma once
#include "graphics/page.h"
