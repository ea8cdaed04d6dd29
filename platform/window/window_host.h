#pragma once
// WindowHost: the machine of the graphics edition, in one SDL2 window.
//
// The window shows either the 80 x 25 text screen in the shades of a monochrome monitor or the
// 720 x 348 graphics page (monochrome_render.h). Either fills the window at a 4:3 display
// aspect, as a PC monitor shows both, with black bars where the window is another shape
// (letterbox.h), and is scaled so that pixels stay crisp and evenly sized at any window size
// (scaler.h).
//
// A frame is presented only when the display changed, the window needs it, or something
// blinks, and then only the rectangle that changed (changed_rect.h) is scaled and sent to the
// window: a blinking cursor costs a few thousand pixels, not the whole window. The scaling is
// done on the CPU into SDL's window surface rather than by a renderer, because on a machine
// without a graphics card the renderer's every frame runs through a software OpenGL and costs
// far more than the little that changed. Waiting sleeps in SDL_WaitEventTimeout and wakes for
// input; a waiting game uses little CPU. Alt+Enter and F11 switch full screen; closing the
// window, SIGINT, SIGTERM and SIGHUP end the run through HostShutdown, and the window goes
// away in the destructor. This file keeps the events, the presenting and the waiting.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_output.h"
#include "platform/real_host.h"
#include "platform/window/letterbox.h"
#include "platform/window/monochrome_render.h"
#include "platform/window/scaler.h"
#include "platform/window/signal_events.h"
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

class WindowHost final : public RealHost {
 public:
  // Throws std::runtime_error when no window can be opened (no display, no video driver).
  explicit WindowHost(std::unique_ptr<AudioOutput> audio = nullptr, WindowOptions options = {});
  ~WindowHost() override;

  Display& display() override { return display_; }

  // Presents the display now if it changed (the game's waits do this on their own).
  void present();

  // Draws the whole window again at the next present, as after it was uncovered.
  void redrawWholeWindow() { windowNeedsFrame_ = true; }
  // What the window shows (after presenting any change), read back from its surface: 0xRRGGBB
  // pixels, row by row, of the window's full drawable area (for the tests).
  std::vector<std::uint32_t> readWindowPixels(int& width, int& height);
  // The unscaled picture last presented.
  const std::vector<std::uint32_t>& frame() const { return renderer_.frame(); }
  int framesPresented() const { return framesPresented_; }
  bool fullScreen() const { return fullScreen_; }
  std::uint32_t windowId() const;

 private:
  void readInput() override;
  void presentWhileWaiting() override;
  // Sleeps in SDL_WaitEventTimeout, waking also for the next blink and for a change that waits
  // for its turn to be shown.
  void waitForInput(HostTime deadline, bool holding) override;
  void handleEvent(const SDL_Event& event);
  bool somethingBlinks() const;
  HostTime nextBlinkChange();
  // A press at (x, y) in the window's points, queued where it lands on the display shown.
  void pressPointer(int x, int y);
  // Scales the changed part of the picture into the window surface and sends that rectangle
  // to the window; the whole window (bars included) when whole is set.
  void drawFrame(bool whole, const FrameRect& changed);
  // The picture last presented, drawn again whole at the window's size: what the window needs
  // while a change of the game's waits for its turn.
  void redrawShownPicture();
  void toggleFullScreen();
  // The part of the window surface the picture is drawn in: the window's real size where the
  // display server tells it (real_window_size.h), within the surface.
  WindowSize drawnSize(WindowSize surface) const;
  // False when the window was larger than kLargestWindow (full screen or not) and has been asked
  // to shrink: nothing may be drawn into it before then.
  bool keepWithinLargestWindow();

  Display display_;
  SDL_Window* window_ = nullptr;
  FrameScaler scaler_;
  WindowKeyTranslator keyTranslator_;
  std::vector<PcKey> translated_;
  FrameRenderer renderer_;  // the picture the window shows now, drawn again where it changed
  std::vector<std::uint32_t> scaledRow_;  // one window row on its way to the surface
  HostTime lastPresentTime_{-std::chrono::hours(1)};
  bool windowNeedsFrame_ = true;
  bool lastCursorPhase_ = true;
  bool lastTextBlinkPhase_ = true;
  bool fullScreen_ = false;
  // The window's size as the display server has it, asked again after every window event.
  std::optional<WindowSize> realSize_;
  int shownSourceHeight_ = 0;  // the frame's rows the picture shows: the page's or the text's
  int framesPresented_ = 0;
  std::unique_ptr<SignalEvents> signalEvents_;
};

}  // namespace terno
