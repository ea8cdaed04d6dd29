#pragma once
// GraphicsPage: the 720 x 348 monochrome page of the graphics edition and its drawing
// operations: points, lines and characters in one of three modes (erase, draw, invert), a
// current point for polylines, and the switch between the page and the text screen.
//
// Lines are rasterised the same way every time for the same two points in the same order, so
// that drawing again in erase or invert mode takes back exactly what was drawn.

#include <cstdint>
#include <string_view>

#include "platform/display.h"

namespace terno {

inline constexpr int kModeErase = 0;
inline constexpr int kModeDraw = 1;
inline constexpr int kModeInvert = 2;

class GraphicsPage {
 public:
  explicit GraphicsPage(Display& display);
  GraphicsPage(const GraphicsPage&) = delete;  // draws on a display it does not own
  GraphicsPage& operator=(const GraphicsPage&) = delete;

  void graphicsOn();
  void graphicsOff();
  void clearGraphics();
  void setDrawMode(int mode);
  void plotPoint(int x, int y);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  // The character's whole 9 x 14 cell, with its lower-left pixel at (x, y): glyph pixels on,
  // the rest of the cell off.
  void drawChar(int x, int y, std::uint8_t code);
  void drawText(int x, int y, std::string_view text);

  bool pixel(int x, int y) const { return display_.graphics.pixel(x, y); }
  int drawMode() const { return mode_; }

 private:
  void changePixel(int x, int y);
  void setPixel(int x, int y, bool on);

  Display& display_;
  int mode_ = kModeDraw;
  int currentX_ = 0;
  int currentY_ = 0;
};

}  // namespace terno
