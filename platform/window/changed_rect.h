#pragma once
// Which part of the picture changed between two frames, so that the window is sent only that:
// a blinking cursor then costs a few thousand window pixels, not the whole window. Pure, for
// the window host and its tests.

#include <cstdint>
#include <optional>
#include <vector>

namespace terno {

// Picture rows and columns, first to last inclusive.
struct FrameRect {
  int firstRow = 0;
  int lastRow = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The smallest rectangle that holds every pixel in which the two frames (kFrameWidth x
// kFrameHeight each) differ; nothing when they are the same.
std::optional<FrameRect> changedRect(const std::vector<std::uint32_t>& now,
                                     const std::vector<std::uint32_t>& before);

}  // namespace terno
