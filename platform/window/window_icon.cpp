#include "platform/window/window_icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace terno {
namespace {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
};

constexpr Colour kClear{};
constexpr Colour kPlate{0x00, 0x00, 0x00, 0xFF};
constexpr Colour kRim{0x8C, 0x8C, 0x8C, 0xFF};
// The monochrome monitor's normal and bright shades, as the game's page is shown.
constexpr Colour kGrid{0xAA, 0xAA, 0xAA, 0xFF};
constexpr Colour kLit{0xFF, 0xFF, 0xFF, 0xFF};

// X11 window managers take the icon at this size and scale it for their title bars and
// switchers.
constexpr int kWindowIconPx = 64;

struct Point {
  double x = 0;
  double y = 0;
};

// The picture is worked out on a finer grid of samples; each sample takes the colour of the
// last shape painted over it, and a pixel is the mean of its samples, so slanted edges are
// smooth while the edges laid on whole pixels stay sharp.
class SampleCanvas {
 public:
  SampleCanvas(int sizePx, int samplesPerPx)
      : sizePx_(sizePx),
        samplesPerPx_(samplesPerPx),
        side_(sizePx * samplesPerPx),
        samples_(static_cast<std::size_t>(side_) * side_, kClear) {}

  // Paints every sample within the box (in pixels) whose centre inside() accepts.
  template <typename Inside>
  void paint(double left, double top, double right, double bottom, Colour colour,
             const Inside& inside) {
    const auto first = [&](double at) {
      return std::clamp(static_cast<int>(std::floor(at * samplesPerPx_)), 0, side_);
    };
    const auto last = [&](double at) {
      return std::clamp(static_cast<int>(std::ceil(at * samplesPerPx_)), 0, side_);
    };
    for (int row = first(top); row < last(bottom); ++row) {
      const double y = (row + 0.5) / samplesPerPx_;
      for (int column = first(left); column < last(right); ++column) {
        const double x = (column + 0.5) / samplesPerPx_;
        if (inside(Point{x, y})) samples_[static_cast<std::size_t>(row) * side_ + column] = colour;
      }
    }
  }

  IconImage resolve() const {
    IconImage image{sizePx_,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(sizePx_) * sizePx_ * 4)};
    for (int pixelRow = 0; pixelRow < sizePx_; ++pixelRow) {
      for (int pixelColumn = 0; pixelColumn < sizePx_; ++pixelColumn) {
        // Averaged weighted by cover, so that a half-covered edge pixel keeps the shape's
        // colour and only fades.
        double red = 0, green = 0, blue = 0, alpha = 0;
        for (int row = 0; row < samplesPerPx_; ++row) {
          for (int column = 0; column < samplesPerPx_; ++column) {
            const Colour& sample =
                samples_[static_cast<std::size_t>(pixelRow * samplesPerPx_ + row) * side_ +
                         pixelColumn * samplesPerPx_ + column];
            red += sample.red * sample.alpha;
            green += sample.green * sample.alpha;
            blue += sample.blue * sample.alpha;
            alpha += sample.alpha;
          }
        }
        std::uint8_t* pixel =
            &image.rgba[(static_cast<std::size_t>(pixelRow) * sizePx_ + pixelColumn) * 4];
        if (alpha > 0) {
          pixel[0] = static_cast<std::uint8_t>(std::lround(red / alpha));
          pixel[1] = static_cast<std::uint8_t>(std::lround(green / alpha));
          pixel[2] = static_cast<std::uint8_t>(std::lround(blue / alpha));
          pixel[3] =
              static_cast<std::uint8_t>(std::lround(alpha / (samplesPerPx_ * samplesPerPx_)));
        }
      }
    }
    return image;
  }

 private:
  int sizePx_;
  int samplesPerPx_;
  int side_;
  std::vector<Colour> samples_;
};

// A square with rounded corners, inset from the picture's edges.
void paintRoundedSquare(SampleCanvas& canvas, int sizePx, double inset, double radius,
                        Colour colour) {
  const double low = inset;
  const double high = sizePx - inset;
  canvas.paint(low, low, high, high, colour, [&](Point p) {
    const double dx = std::max({low + radius - p.x, p.x - (high - radius), 0.0});
    const double dy = std::max({low + radius - p.y, p.y - (high - radius), 0.0});
    return dx * dx + dy * dy <= radius * radius;
  });
}

// A straight stroke with square ends, so that the outline's corners close.
void paintStroke(SampleCanvas& canvas, Point from, Point to, double widthPx, Colour colour) {
  const double half = widthPx / 2;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;
  canvas.paint(std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
               std::max(from.x, to.x) + half, std::max(from.y, to.y) + half, colour, [&](Point p) {
                 const double along = ((p.x - from.x) * dx + (p.y - from.y) * dy) / length;
                 const double across = ((p.y - from.y) * dx - (p.x - from.x) * dy) / length;
                 return along >= -half && along <= length + half && std::abs(across) <= half;
               });
}

void paintRing(SampleCanvas& canvas, Point centre, double radiusX, double radiusY, double widthPx,
               Colour colour) {
  const double half = widthPx / 2;
  canvas.paint(centre.x - radiusX - half, centre.y - radiusY - half, centre.x + radiusX + half,
               centre.y + radiusY + half, colour, [&](Point p) {
                 const double dx = (p.x - centre.x) / radiusX;
                 const double dy = (p.y - centre.y) / radiusY;
                 // Near enough to the distance from the ellipse for so flat a ring.
                 const double off = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(radiusX, radiusY);
                 return std::abs(off) <= half;
               });
}

// One plane of the cube in the graphics edition's view: a parallelogram whose back edge stands
// to the right of its front edge, divided into 3 x 3 cells.
struct Plane {
  double frontLeft = 0;  // x of the front edge's left end
  double backY = 0;      // y of the back edge's line
  double frontY = 0;     // y of the front edge's line
  double width = 0;      // along a row
  double slant = 0;      // how far right the back edge stands

  // A point given by its place along a row (0 left, 1 right) and from the back (0) to the
  // front (1).
  Point at(double across, double depth) const {
    return {frontLeft + slant * (1 - depth) + width * across, backY + (frontY - backY) * depth};
  }
  bool inCell(Point p, int row, int column) const {
    const double depth = (p.y - backY) / (frontY - backY);
    const double across = (p.x - frontLeft - slant * (1 - depth)) / width;
    return depth >= row / 3.0 && depth < (row + 1) / 3.0 && across >= column / 3.0 &&
           across < (column + 1) / 3.0;
  }
};

void paintCell(SampleCanvas& canvas, const Plane& plane, int row, int column, Colour colour) {
  const Point backLeft = plane.at(0, 0);
  const Point frontRight = plane.at(1, 1);
  canvas.paint(plane.frontLeft, backLeft.y, frontRight.x + plane.slant, frontRight.y, colour,
               [&](Point p) { return plane.inCell(p, row, column); });
}

void paintGrid(SampleCanvas& canvas, const Plane& plane, double lineWidthPx, Colour colour) {
  for (int line = 0; line <= 3; ++line) {
    const double step = line / 3.0;
    paintStroke(canvas, plane.at(0, step), plane.at(1, step), lineWidthPx, colour);
    paintStroke(canvas, plane.at(step, 0), plane.at(step, 1), lineWidthPx, colour);
  }
}

// The corners of a cell drawn in, for its X.
void paintCross(SampleCanvas& canvas, const Plane& plane, int row, int column, double widthPx,
                Colour colour) {
  const double inset = 0.22;
  const auto corner = [&](double across, double depth) {
    return plane.at((column + across) / 3, (row + depth) / 3);
  };
  paintStroke(canvas, corner(inset, inset), corner(1 - inset, 1 - inset), widthPx, colour);
  paintStroke(canvas, corner(1 - inset, inset), corner(inset, 1 - inset), widthPx, colour);
}

void paintNought(SampleCanvas& canvas, const Plane& plane, int row, int column, double widthPx,
                 Colour colour) {
  const Point centre = plane.at((column + 0.5) / 3, (row + 0.5) / 3);
  const double cellHeight = (plane.frontY - plane.backY) / 3;
  paintRing(canvas, centre, plane.width / 3 * 0.32, cellHeight * 0.36, widthPx, colour);
}

// A plane too small for its grid: three rows of whole pixels, each a step to the left of the
// row behind it, so that every edge is sharp; the lit cell is the one at (row, row).
void paintSlab(SampleCanvas& canvas, int left, int top, int widthPx, int rowPx, int litRow) {
  const int stepPx = rowPx;
  const int cellWidthPx = (widthPx - 2 * stepPx) / 3;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double x = left + (2 - row) * stepPx + column * cellWidthPx;
      const double y = top + row * rowPx;
      canvas.paint(x, y, x + cellWidthPx, y + rowPx,
                   row == litRow && column == litRow ? kLit : kGrid, [](Point) { return true; });
    }
  }
}

}  // namespace

IconImage drawIcon(int sizePx) {
  const int size = std::max(sizePx, 16);
  // Every measure is a whole number of pixels, and each horizontal edge fills whole rows.
  const int rimPx = std::max(1, static_cast<int>(std::lround(size / 32.0)));
  const int padPx = std::max(1, static_cast<int>(std::lround(size * 3 / 64.0)));
  const int lineWidthPx = std::max(1, static_cast<int>(std::lround(size / 40.0)));
  const int gapPx = std::max(1, static_cast<int>(std::lround(size / 24.0)));
  // Below 32 pixels a grid is a blur: the planes are solid slabs.
  const bool slabs = size < 32;
  const int contentPx = size - 2 * (rimPx + padPx);
  const int cellPx =
      slabs ? (contentPx - 2 * gapPx) / 9 : (contentPx - 3 * lineWidthPx - 2 * gapPx) / 9;
  const int planePx = slabs ? 3 * cellPx : 3 * cellPx + lineWidthPx;
  const int firstTop = rimPx + padPx + (contentPx - 3 * planePx - 2 * gapPx) / 2;
  const int slantPx = static_cast<int>(std::lround(contentPx * 0.3));

  SampleCanvas canvas(size, size <= 32 ? 8 : 4);
  const double radius = size * 6 / 64.0;
  paintRoundedSquare(canvas, size, 0, radius, kRim);
  paintRoundedSquare(canvas, size, rimPx, std::max(radius - rimPx, 0.5), kPlate);

  for (int index = 0; index < 3; ++index) {
    const int top = firstTop + index * (planePx + gapPx);
    Plane plane;
    plane.frontLeft = rimPx + padPx;
    plane.backY = slabs ? top : top + lineWidthPx / 2.0;
    plane.frontY = plane.backY + 3 * cellPx;
    plane.slant = slantPx;
    plane.width = contentPx - slantPx;
    // The line lit through the cube: from the back left of the top plane through the centre to
    // the front right of the bottom plane.
    if (slabs) {
      paintSlab(canvas, rimPx + padPx, top, contentPx, cellPx, index);
      continue;
    }
    paintCell(canvas, plane, index, index, kLit);
    paintGrid(canvas, plane, lineWidthPx, kGrid);
    if (size >= 128) {
      paintCross(canvas, plane, index, index, lineWidthPx, kPlate);
      if (index == 0) paintNought(canvas, plane, 1, 2, lineWidthPx, kLit);
      if (index == 2) paintNought(canvas, plane, 0, 1, lineWidthPx, kLit);
    }
  }
  return canvas.resolve();
}

void setWindowIcon(SDL_Window* window) {
  IconImage icon = drawIcon(kWindowIconPx);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.rgba.data(), icon.sizePx, icon.sizePx, 32, icon.sizePx * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);  // copies the pixels
  SDL_FreeSurface(surface);
}

}  // namespace terno
