// The icon at each size the desktops ask for: it must stand out on a dark panel and on a light
// one, and the lit line through the cube must still show at the smallest size.

#include "platform/window/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace terno {
namespace {

struct Pixel {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 0;
  int luminance() const { return (red * 30 + green * 59 + blue * 11) / 100; }
};

Pixel pixelAt(const IconImage& icon, int x, int y) {
  const std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * icon.sizePx + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

constexpr int kDarkPanel = 0x30;
constexpr int kLightPanel = 0xF0;
constexpr int kContrast = 0x40;

class IconAtSize : public testing::TestWithParam<int> {};

TEST_P(IconAtSize, StandsOutOnDarkAndLightPanelsAndShowsTheLitLine) {
  const int size = GetParam();
  const IconImage icon = drawIcon(size);
  ASSERT_EQ(icon.sizePx, size);
  ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);

  // Halfway along each side: the rim, opaque and clearly lighter than a dark panel; one pixel
  // further in, wherever the rim ends, the black plate, clearly darker than a light panel.
  const int half = size / 2;
  const std::array<std::array<int, 4>, 4> sides = {
      {{half, 0, 0, 1}, {half, size - 1, 0, -1}, {0, half, 1, 0}, {size - 1, half, -1, 0}}};
  for (const auto& [x, y, stepX, stepY] : sides) {
    const Pixel rim = pixelAt(icon, x, y);
    EXPECT_EQ(rim.alpha, 255) << "at " << x << "," << y;
    EXPECT_GE(rim.luminance() - kDarkPanel, kContrast) << "at " << x << "," << y;
    int inX = x, inY = y;
    while (pixelAt(icon, inX, inY).luminance() > kDarkPanel) {
      inX += stepX;
      inY += stepY;
      ASSERT_LT(std::abs(inX - x) + std::abs(inY - y), size / 8) << "no plate inside the rim";
    }
    EXPECT_GE(kLightPanel - pixelAt(icon, inX, inY).luminance(), kContrast);
  }
  // The rounded corners let the panel through.
  EXPECT_LT(pixelAt(icon, 0, 0).alpha, 255);

  // The lit line: full white in each plane, that is in each third of the height.
  for (int third = 0; third < 3; ++third) {
    int lit = 0;
    for (int y = third * size / 3; y < (third + 1) * size / 3; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel pixel = pixelAt(icon, x, y);
        if (pixel.luminance() == 255 && pixel.alpha == 255) ++lit;
      }
    }
    EXPECT_GT(lit, 0) << "no lit cell in third " << third;
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, IconAtSize, testing::Values(16, 32, 48, 64, 128, 256),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace terno
