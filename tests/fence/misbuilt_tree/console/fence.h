#pragma once
// The fence of this small tree: the standard headers it lets the game use.
#include <array>
