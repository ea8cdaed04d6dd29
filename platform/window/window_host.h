#pragma once
// WindowHost: the machine of the graphics edition, in one SDL2 window.
//
// The window shows either the 80 x 25 text screen, drawn with the 9 x 14 font in the shades of
// a monochrome monitor (normal, bright, underlined, blinking and reverse text, the blinking
// cursor in its scan lines), or the 720 x 348 graphics page. Either fills the window at a 4:3
// display aspect, as a PC monitor shows both, with black bars where the window is another
// shape. Each window pixel takes the share of the one or two picture pixels it covers in each
// direction, so pixels stay crisp and evenly sized at any window size, and only the seams
// between them are shaded.
//
// A frame is presented only when the display changed, the window needs it, or something
// blinks, and then only the rectangle that changed is scaled and sent to the window: a
// blinking cursor costs a few thousand pixels, not the whole window. The scaling is done here
// on the CPU into SDL's window surface rather than by a renderer, because on a machine without
// a graphics card the renderer's every frame runs through a software OpenGL and costs far more
// than the little that changed. Waiting sleeps in SDL_WaitEventTimeout and wakes for input; a
// waiting game uses little CPU. Alt+Enter and F11 switch full screen; closing the window, SIGINT,
// SIGTERM and SIGHUP end the run through HostShutdown, and the window goes away in the destructor.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_output.h"
#include "platform/real_host.h"
#include "platform/window/window_keys.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace terno {

struct WindowOptions {
  std::string title = "TERNO";
  // The window's first size in screen pixels; 0 picks a 4:3 size that fits the desktop.
  int width = 0;
  int height = 0;
};

// The picture the window shows before it is scaled: one pixel of the text screen or the page
// per element, 0xRRGGBB.
inline constexpr int kFrameWidth = 720;
inline constexpr int kFrameHeight = 350;  // the text screen; the page uses the top 348 rows
inline constexpr std::uint32_t kShadeOff = 0x000000;
inline constexpr std::uint32_t kShadeNormal = 0xAAAAAA;
inline constexpr std::uint32_t kShadeBright = 0xFFFFFF;

// The blink of the text cursor and of blinking text, as the monochrome card paces them.
inline constexpr std::chrono::milliseconds kCursorBlinkPhase{267};
inline constexpr std::chrono::milliseconds kTextBlinkPhase{533};

// Draws the display into frame (kFrameWidth x kFrameHeight): the text screen with the given
// blink phases, or the page. Pure, for the host and its tests.
void renderDisplay(const Display& display, bool cursorPhaseOn, bool textBlinkPhaseOn,
                   std::vector<std::uint32_t>& frame);

class WindowHost final : public RealHost {
 public:
  // Throws std::runtime_error when no window can be opened (no display, no video driver).
  explicit WindowHost(std::unique_ptr<AudioOutput> audio = nullptr, WindowOptions options = {});
  ~WindowHost() override;

  void sleepUntil(HostTime until, bool wakeOnKey) override;
  Display& display() override { return display_; }

  // Presents the display now if it changed (the game's waits do this on their own).
  void present();

  // Draws the whole window again at the next present, as after it was uncovered.
  void redrawWholeWindow() { windowNeedsFrame_ = true; }
  // What the window shows (after presenting any change), read back from its surface: 0xRRGGBB
  // pixels, row by row, of the window's full drawable area (for the tests).
  std::vector<std::uint32_t> readWindowPixels(int& width, int& height);
  // The unscaled picture last presented.
  const std::vector<std::uint32_t>& frame() const { return frame_; }
  int framesPresented() const { return framesPresented_; }
  bool fullScreen() const { return fullScreen_; }
  std::uint32_t windowId() const;

 private:
  void readInput() override;
  void handleEvent(const SDL_Event& event);
  bool somethingBlinks() const;
  HostTime nextBlinkChange();
  // Scales the picture's rows firstRow..lastRow and columns firstColumn..lastColumn (inclusive)
  // into the window surface and sends that rectangle to the window; the whole window (bars
  // included) when whole is set.
  void drawFrame(bool whole, int firstRow, int lastRow, int firstColumn, int lastColumn);
  void toggleFullScreen();

  Display display_;
  SDL_Window* window_ = nullptr;
  // For each window column (row) of the picture: the first picture column (row) it covers and
  // the share, out of 256, that the next one has in it. Rebuilt when the window's size or the
  // picture's height changes.
  struct Tap {
    int first = 0;
    int nextShare = 0;
  };
  std::vector<Tap> columnTaps_;
  std::vector<Tap> rowTaps_;
  int tapsForWidth_ = 0;
  int tapsForHeight_ = 0;
  int tapsForSourceHeight_ = 0;
  WindowKeyTranslator keyTranslator_;
  std::vector<PcKey> translated_;
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> shown_;  // the picture the window shows now
  HostTime lastPresentTime_{-std::chrono::hours(1)};
  bool windowNeedsFrame_ = true;
  bool lastCursorPhase_ = true;
  bool lastTextBlinkPhase_ = true;
  bool fullScreen_ = false;
  int framesPresented_ = 0;
};

}  // namespace terno
