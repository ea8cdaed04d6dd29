#include "console/fence.h"

#include "graphics/board_drawing.h"

#include <initializer_list>
#include <utility>

#include "graphics/graphics_page.h"

namespace terno {
namespace {

using Point = std::pair<int, int>;

void drawLine(GraphicsPage& page, Point from, Point to) {
  page.moveTo(from.first, from.second);
  page.lineTo(to.first, to.second);
}

void drawPolyline(GraphicsPage& page, std::initializer_list<Point> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) {
      page.moveTo(x, y);
      first = false;
    } else {
      page.lineTo(x, y);
    }
  }
}

void drawPlane(GraphicsPage& page, int plane) {
  const int b = planeFrontY(plane);
  const int t = planeBackY(plane);
  drawPolyline(page, {{260, b}, {395, t}, {665, t}, {530, b}, {260, b}});
  drawLine(page, {305, b - 34}, {575, b - 34});
  drawLine(page, {350, b - 68}, {620, b - 68});
  drawLine(page, {350, b}, {485, t});
  drawLine(page, {440, b}, {575, t});
  // A frame one pixel outside the outline gives the plane a firm edge.
  drawPolyline(page, {{258, b + 1}, {395, t - 1}, {667, t - 1}, {530, b + 1}, {258, b + 1}});
}

void drawThickness(GraphicsPage& page, int plane) {
  const int b = planeFrontY(plane);
  const int t = planeBackY(plane);
  if (plane < 3) {
    drawPolyline(page, {{258, b + 1}, {530, b + 1}, {667, t}});
    drawLine(page, {531, b + 1}, {667, t + 1});
    return;
  }
  // The base stands thicker than the two planes above it.
  drawPolyline(page, {{258, b + 2}, {530, b + 2}, {667, t}});
  drawPolyline(page, {{258, b + 3}, {530, b + 3}, {667, t + 1}});
  drawPolyline(page, {{258, b + 4}, {530, b + 4}, {667, t + 2}});
  drawLine(page, {531, b + 4}, {667, t + 3});
  drawLine(page, {532, b + 4}, {667, t + 4});
}

}  // namespace

void drawBoard(GraphicsPage& page) {
  page.setDrawMode(kModeDraw);
  for (int plane = 1; plane <= 3; ++plane) drawPlane(page, plane);
  for (int plane = 1; plane <= 3; ++plane) drawThickness(page, plane);

  // Posts at the front left and back right corners carry the planes.
  for (int x = 258; x <= 260; ++x) drawLine(page, {x, 111}, {x, 337});
  for (int x = 665; x <= 667; ++x) drawLine(page, {x, 9}, {x, 235});
  for (int k = 0; k <= 8; ++k) {
    drawLine(page, {395, 112 + k}, {400, 112 + k});
    drawLine(page, {395, 225 + k}, {400, 225 + k});
  }

  // The right side walls between the planes, hatched with horizontal lines that shorten
  // towards the back.
  for (int n = 0; n <= 26; ++n) {
    const int x = 668 - 4 * (n + 1) - 2 * ((n + 1) / 2);
    drawLine(page, {x, 9 + 4 * n}, {664, 9 + 4 * n});
    drawLine(page, {x, 122 + 4 * n}, {664, 122 + 4 * n});
  }
  // The left side walls, hatched with slanted lines.
  for (int n = 0; n <= 10; ++n) {
    drawLine(page, {261, 123 + 9 * n}, {273 + 12 * n, 114});
    drawLine(page, {261, 236 + 9 * n}, {273 + 12 * n, 227});
  }
}

}  // namespace terno
