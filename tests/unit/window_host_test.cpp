#include "platform/window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "graphics/graphics_page.h"

namespace terno {
namespace {

// The host itself in SDL's dummy video driver: it opens, presents, reads its window back,
// takes keys from SDL's event queue and ends on a closed window or a signal.
class WindowHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  WindowHostTest() : host(nullptr, WindowOptions{"TERNO test", 960, 720}) {}

  void pushKeyDown(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  std::vector<PcKey> readAllKeys() {
    std::vector<PcKey> keys;
    host.sleepUntil(host.now(), false);
    while (const auto key = host.readKey()) keys.push_back(*key);
    return keys;
  }

  WindowHost host;
};

TEST_F(WindowHostTest, TextScreenFillsTheWindowAtFourToThree) {
  // A bright full block in each corner of the text screen, nothing else.
  const std::uint8_t bright = makeAttribute(15, 0, false);
  for (const auto& [row, column] : {std::pair{1, 1}, {1, 80}, {25, 1}, {25, 80}}) {
    host.display().text.at(row, column) = TextCell{219, bright};
  }
  host.display().changed = true;
  int width = 0;
  int height = 0;
  const auto pixels = host.readWindowPixels(width, height);
  ASSERT_EQ(width, 960);
  ASSERT_EQ(height, 720);
  auto at = [&](int x, int y) { return pixels[y * width + x]; };
  // One cell is 12 x 28.8 window pixels here: look inside each corner cell and just outside.
  EXPECT_EQ(at(4, 10), kShadeBright);
  EXPECT_EQ(at(955, 10), kShadeBright);
  EXPECT_EQ(at(4, 710), kShadeBright);
  EXPECT_EQ(at(955, 710), kShadeBright);
  EXPECT_EQ(at(30, 10), kShadeOff);
  EXPECT_EQ(at(4, 60), kShadeOff);
  EXPECT_EQ(at(480, 360), kShadeOff);
  EXPECT_GE(host.framesPresented(), 1);
}

TEST_F(WindowHostTest, GraphicsPageKeepsItsAspectInAWideWindow) {
  SDL_SetWindowSize(SDL_GetWindowFromID(host.windowId()), 1000, 600);
  GraphicsPage page(host.display());
  page.graphicsOn();
  page.clearGraphics();
  // A filled band across the whole page, top to bottom at its left and right edges.
  for (int x = 0; x < 20; ++x) {
    page.moveTo(x, 0);
    page.lineTo(x, 347);
    page.moveTo(719 - x, 0);
    page.lineTo(719 - x, 347);
  }
  int width = 0;
  int height = 0;
  const auto pixels = host.readWindowPixels(width, height);
  ASSERT_EQ(width, 1000);
  ASSERT_EQ(height, 600);
  auto at = [&](int x, int y) { return pixels[y * width + x]; };
  // The picture is 800 x 600, centred: black bars of 100 pixels either side.
  EXPECT_EQ(at(50, 300), kShadeOff);
  EXPECT_EQ(at(950, 300), kShadeOff);
  EXPECT_EQ(at(105, 2), kShadeBright);
  EXPECT_EQ(at(105, 597), kShadeBright);
  EXPECT_EQ(at(894, 300), kShadeBright);
  EXPECT_EQ(at(500, 300), kShadeOff);
}

TEST_F(WindowHostTest, PresentsOnlyWhenSomethingChanged) {
  GraphicsPage page(host.display());
  page.graphicsOn();  // nothing blinks on the page
  host.sleepUntil(host.now() + std::chrono::milliseconds(5), false);
  const int first = host.framesPresented();
  for (int i = 0; i < 5; ++i) host.sleepUntil(host.now() + std::chrono::milliseconds(5), false);
  EXPECT_EQ(host.framesPresented(), first);
  page.plotPoint(10, 10);
  host.sleepUntil(host.now() + std::chrono::milliseconds(5), false);
  EXPECT_EQ(host.framesPresented(), first + 1);
}

TEST_F(WindowHostTest, ChangedRectanglesLookLikeTheWholeWindowDrawnAgain) {
  // At a size that is no whole multiple of the page, where window pixels straddle page pixels
  // and the edges of a changed rectangle are easiest to get wrong.
  SDL_SetWindowSize(SDL_GetWindowFromID(host.windowId()), 1000, 750);
  GraphicsPage page(host.display());
  page.graphicsOn();
  page.clearGraphics();
  for (int y = 20; y < 340; y += 7) {
    page.moveTo(30, y);
    page.lineTo(700, 347 - y);
  }
  int width = 0;
  int height = 0;
  host.readWindowPixels(width, height);
  // A cursor's outline blinks on and off, a mark appears, a band is inverted.
  page.setDrawMode(kModeInvert);
  for (int blink = 0; blink < 3; ++blink) {
    page.moveTo(398, 189);
    page.lineTo(441, 157);
    page.lineTo(527, 157);
    page.lineTo(484, 189);
    page.lineTo(398, 189);
    host.readWindowPixels(width, height);
  }
  page.setDrawMode(kModeDraw);
  page.moveTo(353, 41);
  page.lineTo(481, 12);
  host.readWindowPixels(width, height);
  page.setDrawMode(kModeInvert);
  for (int y = 59; y <= 71; ++y) {
    page.moveTo(56, y);
    page.lineTo(104, y);
  }
  page.setDrawMode(kModeDraw);
  const int framesBefore = host.framesPresented();
  const auto piecewise = host.readWindowPixels(width, height);
  EXPECT_EQ(host.framesPresented(), framesBefore + 1);
  host.redrawWholeWindow();
  const auto whole = host.readWindowPixels(width, height);
  ASSERT_EQ(piecewise.size(), whole.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) differing += piecewise[i] != whole[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

TEST_F(WindowHostTest, KeysComeFromTheEventQueueOnce) {
  pushKeyDown(SDLK_s);
  pushText("s");
  pushKeyDown(SDLK_RIGHT);
  pushKeyDown(SDLK_KP_8, KMOD_NUM);
  pushText("8");
  pushKeyDown(SDLK_F1);
  pushKeyDown(SDLK_RETURN);
  EXPECT_EQ(readAllKeys(),
            (std::vector<PcKey>{charKey('s'), scanKey(77), charKey('8'), scanKey(59), kEnterKey}));
  pushKeyDown(SDLK_KP_9);
  EXPECT_EQ(readAllKeys(), std::vector<PcKey>{scanKey(73)});
}

TEST_F(WindowHostTest, AltEnterAndF11SwitchFullScreenAndReachNoGame) {
  pushKeyDown(SDLK_F11);
  EXPECT_TRUE(readAllKeys().empty());
  EXPECT_TRUE(host.fullScreen());
  pushKeyDown(SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(readAllKeys().empty());
  EXPECT_FALSE(host.fullScreen());
}

TEST_F(WindowHostTest, WaitingForAKeyEndsWhenOneArrives) {
  pushKeyDown(SDLK_ESCAPE);
  const HostTime start = host.now();
  host.sleepUntil(start + std::chrono::seconds(5), true);
  EXPECT_LT(host.now() - start, std::chrono::seconds(1));
  EXPECT_EQ(host.readKey(), kEscKey);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheRun) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
  try {
    host.sleepUntil(host.now() + std::chrono::milliseconds(10), false);
    FAIL() << "the run went on";
  } catch (const HostShutdown& shutdown) {
    EXPECT_EQ(shutdown.exitStatus(), 0);
  }
}

TEST_F(WindowHostTest, QuitSignalEndsTheRunWithItsStatus) {
  std::raise(SIGTERM);
  try {
    host.sleepUntil(host.now() + std::chrono::milliseconds(10), false);
    FAIL() << "the run went on";
  } catch (const HostShutdown& shutdown) {
    EXPECT_EQ(shutdown.exitStatus(), 128 + SIGTERM);
  }
}

}  // namespace
}  // namespace terno
