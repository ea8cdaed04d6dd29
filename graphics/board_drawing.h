#pragma once
// The cube in perspective: its three planes stacked down the graphics page, each an oblique
// parallelogram whose rows recede up and to the right, and the cell positions that the
// cursor, the marks and the line highlight are drawn from.

#include <array>

#include "model/cube.h"

namespace terno {

class GraphicsPage;

// Front and back edge of plane p (1..3): the front edge is the bottom of the parallelogram.
constexpr int planeFrontY(int plane) {
  return 111 + 113 * (plane - 1);
}
constexpr int planeBackY(int plane) {
  return planeFrontY(plane) - 102;
}

// The lower-left corner of every cell's parallelogram, indexed by cell number (entry 0 is
// unused). A cell's corners are (x, y), (x + 90, y), (x + 135, y - 34) and (x + 45, y - 34).
inline constexpr std::array<short, kCellCount + 1> cellX = {
    0,              //
    350, 440, 530,  // plane 1, back row
    305, 395, 485,  //          middle row
    260, 350, 440,  //          front row
    350, 440, 530,  // plane 2
    305, 395, 485,  //
    260, 350, 440,  //
    350, 440, 530,  // plane 3
    305, 395, 485,  //
    260, 350, 440,  //
};
inline constexpr std::array<short, kCellCount + 1> cellY = {
    0,              //
    43,  43,  43,   // plane 1
    77,  77,  77,   //
    111, 111, 111,  //
    156, 156, 156,  // plane 2
    190, 190, 190,  //
    224, 224, 224,  //
    269, 269, 269,  // plane 3
    303, 303, 303,  //
    337, 337, 337,  //
};

// The complete empty board: the three planes with their grids and frames, the thickness under
// each, the corner posts and the hatched side walls. Draws over what the page holds.
void drawBoard(GraphicsPage& page);

}  // namespace terno
