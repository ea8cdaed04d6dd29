/*
 * Compares two whole frames that differ only in chosen pixels and expects the tightest rectangle
 * around them, or none when the frames are equal.
 */
#include "platform/window/changed_rect.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/window/monochrome_render.h"

namespace terno {
namespace {

TEST(ChangedRect, HoldsEveryChangedPixelAndNoMore) {
  using Pixel = std::pair<int, int>;  // row, column
  struct Case {
    const char* what;
    std::vector<Pixel> changed;
    std::optional<FrameRect> rect;
  };
  // The expected bounds are first row, last row, first column, last column, all inclusive. Changes
  // at {10, 700} and {200, 5} give columns 5 to 700, so the left edge comes from the lower row.
  const Case cases[] = {
      {"nothing changed", {}, std::nullopt},
      {"the top left pixel", {{0, 0}}, FrameRect{0, 0, 0, 0}},
      {"the bottom right pixel", {{349, 719}}, FrameRect{349, 349, 719, 719}},
      {"a cursor's scan lines",
       {{166, 351}, {166, 359}, {167, 351}, {167, 359}},
       FrameRect{166, 167, 351, 359}},
      {"columns of different rows together", {{10, 700}, {200, 5}}, FrameRect{10, 200, 5, 700}},
      {"far apart in the same row", {{40, 3}, {40, 716}}, FrameRect{40, 40, 3, 716}},
  };
  const std::vector<std::uint32_t> before(static_cast<std::size_t>(kFrameWidth) * kFrameHeight,
                                          kShadeNormal);
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so pixels changed by an earlier case cannot widen this
    // one's rectangle.
    std::vector<std::uint32_t> now = before;
    for (const auto& [row, column] : c.changed) {
      now[static_cast<std::size_t>(row) * kFrameWidth + column] = kShadeBright;
    }
    EXPECT_EQ(changedRect(now, before), c.rect) << c.what;
  }
}

}  // namespace
}  // namespace terno
