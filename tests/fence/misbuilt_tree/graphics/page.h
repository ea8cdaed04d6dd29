#pragma once
#include "sound/speaker.h"
