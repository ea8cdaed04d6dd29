#pragma once
// The filtered scaling of the picture to the window's size.
//
// Each window pixel takes the share of the one or two picture pixels it covers in each
// direction, so pixels stay crisp and evenly sized at any window size, and only the seams
// between them are shaded; at a whole multiple of the picture's size nothing is shaded at all.
// In a window smaller than the picture a window pixel takes the picture pixel under its centre.
// Pure, for the window host and its tests.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/changed_rect.h"

namespace terno {

// What one window column (or row) shows of the picture: the first picture column (row) it
// covers and the share, out of 256, that the next one has in it.
struct Tap {
  int first = 0;
  int nextShare = 0;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of `outputs` window pixels showing `inputs` picture pixels.
std::vector<Tap> buildTaps(int outputs, int inputs);

// a with `share` (out of 256) of b mixed in, channel by channel.
std::uint32_t blendShades(std::uint32_t a, std::uint32_t b, int share);

// Window pixels first to last inclusive, counted from the picture's top left corner.
struct WindowRect {
  int firstX = 0;
  int lastX = 0;
  int firstY = 0;
  int lastY = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

class FrameScaler {
 public:
  // Fits the taps to a picture of width x height window pixels, made from the top sourceHeight
  // rows of the frame. True when they had to be made anew: every window pixel must then be
  // drawn again.
  bool fit(int width, int height, int sourceHeight);
  int sourceHeight() const { return sourceHeight_; }

  // The window pixels that the changed picture pixels reach, with one to spare on each side;
  // nothing when the change lies wholly in the rows below sourceHeight.
  std::optional<WindowRect> reach(const FrameRect& changed) const;

  // The window pixels firstX..lastX of window row y, 0xRRGGBB, into out[0..lastX - firstX].
  void scaleRow(const std::vector<std::uint32_t>& frame, int y, int firstX, int lastX,
                std::uint32_t* out) const;

 private:
  std::vector<Tap> columnTaps_;
  std::vector<Tap> rowTaps_;
  int width_ = 0;
  int height_ = 0;
  int sourceHeight_ = 0;
};

}  // namespace terno
