#pragma once
// TERNO's icon: the cube's three planes as the graphics edition draws them, one above the other,
// with a line of three cells through the cube lit, on a black plate with a grey rim.
//
// Drawn for each size rather than scaled from one picture, so that it stays legible small: the
// plate's rim, the grid's horizontal lines and the gaps between the planes fall on whole pixels
// at every size; below 32 pixels the planes lose their grid and keep their outline; from 64
// pixels up the lit cells carry their X and two cells an O. The rim keeps the plate's shape on a
// dark panel, the black plate on a light one. The window shows it, and the build writes it out
// at the desktop's icon sizes (docs/icons).

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace terno {

// A square picture, row by row, four bytes a pixel in the order red, green, blue, alpha; not
// premultiplied. Transparent round the plate's corners.
struct IconImage {
  int sizePx = 0;
  std::vector<std::uint8_t> rgba;
};

// sizePx from 16 up.
IconImage drawIcon(int sizePx);

// Gives the window its icon; a window system that takes none loses nothing.
void setWindowIcon(SDL_Window* window);

}  // namespace terno
