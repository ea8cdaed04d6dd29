#pragma once
#include "core/run_context.h"
#include "model/cube.h"
