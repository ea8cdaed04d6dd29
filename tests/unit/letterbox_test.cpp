#include "platform/window/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace terno {
namespace {

TEST(Letterbox, PictureIsTheLargestCentredFourToThreeAndTheBarsFillTheRest) {
  struct Case {
    WindowSize window;
    PictureRect picture;
  };
  const Case cases[] = {
      {{960, 720}, {0, 0, 960, 720}},        // 4:3 already: no bars
      {{1000, 750}, {0, 0, 1000, 750}},      // 4:3 at no whole multiple of the picture
      {{1000, 600}, {100, 0, 800, 600}},     // wide: bars left and right
      {{1001, 600}, {100, 0, 800, 600}},     // an odd pixel goes to the right-hand bar
      {{1920, 1080}, {240, 0, 1440, 1080}},  // a full-screen desktop
      {{1366, 768}, {171, 0, 1024, 768}},
      {{800, 800}, {0, 100, 800, 600}},  // tall: bars above and below
      {{721, 541}, {0, 0, 721, 540}},    // 721 * 3 / 4 rounds down; one row of bar below
      {{360, 270}, {0, 0, 360, 270}},    // the smallest window allowed
  };
  for (const Case& c : cases) {
    const PictureRect picture = letterbox(c.window);
    SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
    EXPECT_EQ(picture, c.picture);
    // Picture and bars cover every window pixel once: no gap, no overlap, bars even to a pixel.
    const int leftBar = picture.left;
    const int rightBar = c.window.width - picture.left - picture.width;
    const int topBar = picture.top;
    const int bottomBar = c.window.height - picture.top - picture.height;
    EXPECT_GE(std::min({leftBar, rightBar, topBar, bottomBar}), 0);
    EXPECT_LE(std::abs(leftBar - rightBar), 1);
    EXPECT_LE(std::abs(topBar - bottomBar), 1);
    EXPECT_TRUE(leftBar + rightBar == 0 || topBar + bottomBar == 0) << "bars on all four sides";
    EXPECT_LT(std::abs(picture.width * 3 - picture.height * 4), 4) << "not 4:3";
  }
}

TEST(Letterbox, AWindowTooSmallForAPictureShowsNone) {
  for (const WindowSize window : {WindowSize{0, 0}, WindowSize{1, 1}, WindowSize{500, 0}}) {
    EXPECT_TRUE(letterbox(window).empty()) << window.width << " x " << window.height;
  }
}

TEST(Letterbox, FirstWindowIsTheLargestComfortableSizeThatFitsTheDesktop) {
  struct Case {
    const char* what;
    std::optional<WindowSize> usable;
    WindowSize window;
  };
  const Case cases[] = {
      {"desktop unknown", std::nullopt, {960, 720}},
      {"2560 x 1440", WindowSize{2560, 1440}, {1440, 1080}},
      {"1920 x 1080: 1440 x 1080 would fill it", WindowSize{1920, 1080}, {1200, 900}},
      {"1280 x 1024", WindowSize{1280, 1024}, {960, 720}},
      {"1366 x 768: limited by the height", WindowSize{1366, 768}, {720, 540}},
      {"800 x 600: 720 x 540 fits just", WindowSize{800, 600}, {720, 540}},
      {"640 x 480: none fits, the smallest all the same", WindowSize{640, 480}, {720, 540}},
  };
  for (const Case& c : cases) EXPECT_EQ(comfortableWindowSize(c.usable), c.window) << c.what;
}

}  // namespace
}  // namespace terno
