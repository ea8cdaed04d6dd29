#pragma once
#include "model/cube.h"
#include "core/run_context.h"
