#include "console/fence.h"

#include "graphics/intro_animation.h"

#include <array>

#include "console/console.h"
#include "graphics/graphics_page.h"

namespace terno {
namespace {

// The x of the four receding lines at the front edge of the middle plane.
constexpr std::array<int, 4> kRecedingX = {260, 350, 440, 530};

void lineInMode(GraphicsPage& page, int mode, int x1, int y1, int x2, int y2) {
  page.setDrawMode(mode);
  page.moveTo(x1, y1);
  page.lineTo(x2, y2);
}

void drawFlatGrid(GraphicsPage& page, Console& console) {
  page.setDrawMode(kModeDraw);
  page.moveTo(350, 77);
  page.lineTo(350, 224);
  page.moveTo(440, 77);
  page.lineTo(440, 224);
  page.moveTo(260, 129);
  page.lineTo(530, 129);
  page.moveTo(260, 175);
  page.lineTo(530, 175);
  // A fixed pause: the grid is meant to be seen for the same time whatever the speed.
  console.delayUnits(500);
}

void drawDottedFrame(GraphicsPage& page, Console& console) {
  // Top and bottom grow from both corners until they meet; the sides grow at half the rate.
  for (int i = 0; i <= 136; ++i) {
    const int half = i / 2;
    page.plotPoint(260 + i, 77);
    page.plotPoint(260 + i, 224);
    page.plotPoint(530 - i, 77);
    page.plotPoint(530 - i, 224);
    page.plotPoint(260, 77 + half);
    page.plotPoint(260, 224 - half);
    page.plotPoint(530, 77 + half);
    page.plotPoint(530, 224 - half);
    console.delayUnits(5);
  }
}

void tiltIntoMiddlePlane(GraphicsPage& page) {
  int lean = 0;
  int rise = 0;
  int ux = 260;
  int uy = 129;
  int lx = 260;
  int ly = 175;
  for (int i = 1; i <= 135; ++i) {
    if (i % 3 == 0) {
      const int oldRise = rise;
      rise = i / 3;
      for (const int x0 : kRecedingX) {
        page.setDrawMode(kModeErase);
        page.moveTo(x0, 224);
        page.lineTo(x0 + lean, 77 + oldRise);
        // Far over, the old line is erased once more a pixel to its left, so that no trace
        // of it stays beside the new one.
        if (i >= 100) {
          page.moveTo(x0, 224);
          page.lineTo(x0 + lean - 1, 77 + oldRise);
        }
        lineInMode(page, kModeDraw, x0, 224, x0 + i, 77 + rise);
      }
      lean = i;
    }
    if (i % 2 == 0) {
      lineInMode(page, kModeErase, i + 257, rise + 76, i + 529, rise + 76);
      lineInMode(page, kModeDraw, i + 260, rise + 77, i + 530, rise + 77);
    }
    if (i % 5 == 0) {
      lineInMode(page, kModeErase, ux, uy, ux + 270, uy);
      ux += i % 15 == 0 ? 4 : 3;
      uy += 1;
      lineInMode(page, kModeDraw, ux, uy, ux + 270, uy);
    }
    if (i % 9 == 0) {
      lineInMode(page, kModeErase, lx, ly, lx + 270, ly);
      lx += 3;
      ly += 1;
      lineInMode(page, kModeDraw, lx, ly, lx + 270, ly);
    }
  }
}

// Moves the upward and the downward copy of one line of the middle plane from offset
// previous to offset d.
void slideCopies(GraphicsPage& page, int x1, int y1, int x2, int y2, int d) {
  const int previous = d - 8;
  lineInMode(page, kModeErase, x1, y1 - previous, x2, y2 - previous);
  lineInMode(page, kModeDraw, x1, y1 - d, x2, y2 - d);
  lineInMode(page, kModeErase, x1, y1 + previous, x2, y2 + previous);
  lineInMode(page, kModeDraw, x1, y1 + d, x2, y2 + d);
}

void redrawMiddlePlane(GraphicsPage& page) {
  page.setDrawMode(kModeDraw);
  page.moveTo(260, 224);
  page.lineTo(395, 122);
  page.lineTo(665, 122);
  page.lineTo(530, 224);
  page.lineTo(260, 224);
  page.moveTo(305, 190);
  page.lineTo(575, 190);
  page.moveTo(350, 156);
  page.lineTo(620, 156);
  page.moveTo(350, 224);
  page.lineTo(485, 122);
  page.moveTo(440, 224);
  page.lineTo(575, 122);
}

void separatePlanes(GraphicsPage& page, const std::function<void(int)>& stepDone) {
  for (int step = 1; step <= 15; ++step) {
    const int d = 8 * step - 7;
    for (const int x0 : kRecedingX) slideCopies(page, x0, 224, x0 + 135, 122, d);
    slideCopies(page, 260, 224, 530, 224, d);  // front edge
    slideCopies(page, 305, 190, 575, 190, d);  // lower row line
    slideCopies(page, 350, 156, 620, 156, d);  // upper row line
    slideCopies(page, 395, 122, 665, 122, d);  // back edge
    // The copies cross the middle plane on their way out; put it back whole.
    redrawMiddlePlane(page);
    stepDone(step);
  }
}

}  // namespace

void drawIntro(GraphicsPage& page, Console& console, const std::function<void(int)>& stepDone) {
  drawFlatGrid(page, console);
  drawDottedFrame(page, console);
  tiltIntoMiddlePlane(page);
  separatePlanes(page, stepDone);
}

}  // namespace terno
