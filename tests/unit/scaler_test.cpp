#include "platform/window/scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/window/monochrome_render.h"

namespace terno {
namespace {

// Window pixels and the picture pixels they show, along one direction: the picture's width
// (720), the text screen's height (350) and the page's (348) at sizes a window takes.
struct Axis {
  int outputs;
  int inputs;
};
const Axis kUpscales[] = {{720, 720}, {1440, 720}, {700, 350},  {1044, 348},
                          {960, 720}, {1000, 720}, {1366, 720}, {720, 350},
                          {750, 350}, {600, 348},  {1080, 348}, {721, 720}};
const Axis kDownscales[] = {{360, 720}, {500, 720}, {270, 350}, {300, 348}};

// How much of each picture pixel the window shows, out of 256 for a whole window pixel.
std::vector<int> weightsOf(const std::vector<Tap>& taps, int inputs) {
  std::vector<int> weights(static_cast<std::size_t>(inputs));
  for (const Tap& tap : taps) {
    weights[static_cast<std::size_t>(tap.first)] += 256 - tap.nextShare;
    if (tap.nextShare > 0) weights[static_cast<std::size_t>(tap.first) + 1] += tap.nextShare;
  }
  return weights;
}

TEST(Scaler, TapsShowEveryPicturePixelEvenlyAndShadeOnlyTheSeams) {
  for (const Axis axis : kUpscales) {
    SCOPED_TRACE(testing::Message() << axis.inputs << " pixels in " << axis.outputs);
    const std::vector<Tap> taps = buildTaps(axis.outputs, axis.inputs);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(axis.outputs));
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().first + (taps.back().nextShare > 0 ? 1 : 0), axis.inputs - 1);
    int seams = 0;
    for (std::size_t out = 0; out < taps.size(); ++out) {
      const Tap& tap = taps[out];
      // A share rounds up to 256 where a window pixel covers only a sliver of the first pixel.
      ASSERT_GE(tap.nextShare, 0);
      ASSERT_LE(tap.nextShare, 256);
      ASSERT_LT(tap.first + (tap.nextShare > 0 ? 1 : 0), axis.inputs) << out;
      if (out > 0) {
        const int step = tap.first - taps[out - 1].first;
        ASSERT_TRUE(step == 0 || step == 1) << "window pixel " << out << " skips";
      }
      seams += tap.nextShare > 0 ? 1 : 0;
    }
    // At most one shaded window pixel for each boundary between two picture pixels.
    EXPECT_LE(seams, axis.inputs - 1);
    // Every picture pixel is shown as wide as the others: its share of window pixels is the
    // scale, give or take the rounding of the shares.
    const double scale = static_cast<double>(axis.outputs) / axis.inputs;
    const std::vector<int> weights = weightsOf(taps, axis.inputs);
    for (int in = 0; in < axis.inputs; ++in) {
      EXPECT_NEAR(weights[static_cast<std::size_t>(in)] / 256.0, scale, 0.02) << "pixel " << in;
    }
  }
}

TEST(Scaler, AWholeMultipleGivesCrispPixelsWithNoShading) {
  for (const Axis axis : {Axis{720, 720}, Axis{1440, 720}, Axis{700, 350}, Axis{1044, 348}}) {
    const int scale = axis.outputs / axis.inputs;
    const std::vector<Tap> taps = buildTaps(axis.outputs, axis.inputs);
    for (int out = 0; out < axis.outputs; ++out) {
      EXPECT_EQ(taps[static_cast<std::size_t>(out)], (Tap{out / scale, 0}))
          << axis.outputs << " from " << axis.inputs << ", window pixel " << out;
    }
  }
}

TEST(Scaler, SmallerThanThePictureEachWindowPixelTakesThePixelUnderItsCentre) {
  for (const Axis axis : kDownscales) {
    const std::vector<Tap> taps = buildTaps(axis.outputs, axis.inputs);
    for (int out = 0; out < axis.outputs; ++out) {
      const Tap& tap = taps[static_cast<std::size_t>(out)];
      // The centre, (out + 1/2) * inputs / outputs, lies in [first, first + 1).
      const long long centreTimesTwo = (2LL * out + 1) * axis.inputs;
      EXPECT_LE(2LL * tap.first * axis.outputs, centreTimesTwo) << out;
      EXPECT_GT(2LL * (tap.first + 1) * axis.outputs, centreTimesTwo) << out;
      EXPECT_EQ(tap.nextShare, 0) << out;
    }
  }
}

TEST(Scaler, BlendMixesEachChannelByItsShare) {
  struct Case {
    std::uint32_t a;
    std::uint32_t b;
    int share;
    std::uint32_t mixed;
  };
  const Case cases[] = {
      {kShadeBright, kShadeOff, 0, kShadeBright},
      {kShadeNormal, kShadeNormal, 200, kShadeNormal},
      {kShadeOff, kShadeBright, 128, 0x7F7F7F},
      {0xFF0000, 0x0000FF, 64, 0xBF003F},  // no channel spills into the next
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blendShades(c.a, c.b, c.share), c.mixed)
        << std::hex << c.a << " with " << c.share << "/256 of " << c.b;
  }
}

// A picture of width x height window pixels made from the top sourceHeight rows of the frame.
struct Fit {
  int width;
  int height;
  int sourceHeight;
};
const Fit kFits[] = {{960, 720, kFrameHeight},  {1000, 750, kPageHeight},
                     {800, 600, kPageHeight},   {1440, 1080, kFrameHeight},
                     {1440, 1044, kPageHeight}, {360, 270, kFrameHeight}};

std::vector<std::uint32_t> scaleWhole(const FrameScaler& scaler, const Fit& fit,
                                      const std::vector<std::uint32_t>& frame) {
  std::vector<std::uint32_t> window(static_cast<std::size_t>(fit.width) * fit.height);
  for (int y = 0; y < fit.height; ++y) {
    scaler.scaleRow(frame, y, 0, fit.width - 1, &window[static_cast<std::size_t>(y) * fit.width]);
  }
  return window;
}

TEST(Scaler, APageOfOneShadeStaysOneShadeUpToItsEdges) {
  // The page's frame has two black rows below its 348; they must not darken its bottom edge,
  // nor may anything beyond the frame's right edge darken the last column.
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, kShadeOff);
  std::fill_n(frame.begin(), kFrameWidth * kPageHeight, kShadeBright);
  for (const Fit& fit : kFits) {
    if (fit.sourceHeight != kPageHeight) continue;
    FrameScaler scaler;
    ASSERT_TRUE(scaler.fit(fit.width, fit.height, fit.sourceHeight));
    const std::vector<std::uint32_t> window = scaleWhole(scaler, fit, frame);
    for (std::size_t i = 0; i < window.size(); ++i) {
      ASSERT_EQ(window[i], kShadeBright)
          << fit.width << " x " << fit.height << ": x " << i % fit.width << " y " << i / fit.width;
    }
  }
}

TEST(Scaler, ShadedWindowPixelsLieOnlyOnTheSeams) {
  // A chequerboard of off and bright: every window pixel that is neither stands where a
  // window column or row straddles two picture pixels.
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      frame[static_cast<std::size_t>(y) * kFrameWidth + x] =
          (x + y) % 2 == 0 ? kShadeBright : kShadeOff;
    }
  }
  for (const Fit& fit : kFits) {
    FrameScaler scaler;
    scaler.fit(fit.width, fit.height, fit.sourceHeight);
    const std::vector<Tap> columns = buildTaps(fit.width, kFrameWidth);
    const std::vector<Tap> rows = buildTaps(fit.height, fit.sourceHeight);
    const std::vector<std::uint32_t> window = scaleWhole(scaler, fit, frame);
    for (int y = 0; y < fit.height; ++y) {
      for (int x = 0; x < fit.width; ++x) {
        const std::uint32_t shade = window[static_cast<std::size_t>(y) * fit.width + x];
        const Tap& column = columns[static_cast<std::size_t>(x)];
        const Tap& row = rows[static_cast<std::size_t>(y)];
        if (column.nextShare == 0 && row.nextShare == 0) {
          const std::uint32_t picture =
              frame[static_cast<std::size_t>(row.first) * kFrameWidth + column.first];
          ASSERT_EQ(shade, picture) << fit.width << " x " << fit.height << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Scaler, AChangedPixelReachesEveryWindowPixelThatShowsIt) {
  // The window is sent only the rectangle a change reaches; a window pixel outside it that
  // shows a changed picture pixel would keep the old picture.
  for (const Fit& fit : kFits) {
    SCOPED_TRACE(testing::Message() << fit.width << " x " << fit.height);
    FrameScaler scaler;
    scaler.fit(fit.width, fit.height, fit.sourceHeight);
    const std::vector<Tap> columns = buildTaps(fit.width, kFrameWidth);
    const std::vector<Tap> rows = buildTaps(fit.height, fit.sourceHeight);
    auto shows = [](const Tap& tap, int picturePixel) {
      return tap.first == picturePixel || (tap.nextShare > 0 && tap.first + 1 == picturePixel);
    };
    for (int column = 0; column < kFrameWidth; ++column) {
      const auto reach = scaler.reach(FrameRect{0, 0, column, column});
      ASSERT_TRUE(reach);
      for (int x = 0; x < fit.width; ++x) {
        if (!shows(columns[static_cast<std::size_t>(x)], column)) continue;
        ASSERT_TRUE(x >= reach->firstX && x <= reach->lastX) << "column " << column << " x " << x;
      }
    }
    for (int row = 0; row < fit.sourceHeight; ++row) {
      const auto reach = scaler.reach(FrameRect{row, row, 0, 0});
      ASSERT_TRUE(reach);
      for (int y = 0; y < fit.height; ++y) {
        if (!shows(rows[static_cast<std::size_t>(y)], row)) continue;
        ASSERT_TRUE(y >= reach->firstY && y <= reach->lastY) << "row " << row << " y " << y;
      }
    }
  }
}

TEST(Scaler, AChangeBelowThePageReachesNothing) {
  FrameScaler scaler;
  scaler.fit(960, 720, kPageHeight);
  EXPECT_FALSE(scaler.reach(FrameRect{kPageHeight, kFrameHeight - 1, 0, kFrameWidth - 1}));
  const auto reach = scaler.reach(FrameRect{kPageHeight - 1, kFrameHeight - 1, 0, 0});
  ASSERT_TRUE(reach);
  EXPECT_EQ(reach->lastY, 719);
}

TEST(Scaler, TapsAreMadeAnewOnlyForANewSize) {
  FrameScaler scaler;
  EXPECT_TRUE(scaler.fit(960, 720, kFrameHeight));
  EXPECT_FALSE(scaler.fit(960, 720, kFrameHeight));
  EXPECT_TRUE(scaler.fit(960, 720, kPageHeight));  // text screen to page: rows change
  EXPECT_TRUE(scaler.fit(1000, 720, kPageHeight));
  EXPECT_EQ(scaler.sourceHeight(), kPageHeight);
}

}  // namespace
}  // namespace terno
