#pragma once
#include "model/cube.h"
