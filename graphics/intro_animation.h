#pragma once
// The animated first drawing of the cube, once at start-up: a flat noughts-and-crosses grid, a
// dotted frame growing around it, the grid tilting back into the middle plane, and two copies
// of that plane sliding up and down to become the top and bottom planes, one rising note per
// step. It ends with the three plane outlines and grids standing where drawBoard puts them.

#include <functional>

namespace terno {

class Console;
class GraphicsPage;

// stepDone(k) is called at the end of each of the fifteen separation steps (k = 1..15); the
// game sounds its opening note there.
void drawIntro(GraphicsPage& page, Console& console, const std::function<void(int)>& stepDone);

}  // namespace terno
