#pragma once
// WebHost: the machine of the game in a browser tab.
//
// The page (web/) holds one canvas, the choice of edition and the notices round the game; this
// host is the game's side of it. The clock is the browser's monotonic clock (the steady clock
// of RealHost), the keys are the canvas's key-down events (web_keys.h), the picture is drawn
// on the canvas (canvas_picture.h) and the tones go to Web Audio (web_audio_output.h).
//
// The game is blocking code and a page must never block, so the build makes the game's waits
// resumable (Emscripten's Asyncify): sleepUntil sleeps with emscripten_sleep, the page runs
// meanwhile — the keys come in, the sound is rendered, the canvas is shown — and the game goes
// on where it stood. A wait draws the canvas when the display changed or a blink turned, at
// most once a frame, and otherwise draws nothing; the page asks for no animation frames.
//
// Between the game's runs the host carries the page's own states: a run starts in the edition
// chosen on the page, a change of that choice ends it (HostShutdown with status 0), and after
// a run has ended the page says so until a key or a click asks for the next one.

#include <memory>
#include <string_view>

#include "platform/audio_output.h"
#include "platform/real_host.h"
#include "platform/web/canvas_picture.h"
#include "platform/web/wait_pacer.h"
#include "platform/web/web_keys.h"

namespace terno {

enum class PageEdition { kText = 0, kGraphics = 1 };

class WebHost final : public RealHost {
 public:
  explicit WebHost(std::unique_ptr<AudioOutput> audio);
  ~WebHost() override;

  void sleepUntil(HostTime until, bool wakeOnKey) override;
  Display& display() override { return display_; }

  // The edition chosen on the page now.
  PageEdition chosenEdition() const;
  // A run of the game in that edition begins on a fresh display.
  void startRun(PageEdition edition);
  // The run has ended: the page says so, and this waits until a key or a click asks for the
  // next run, or another edition is chosen.
  void waitForNextRun();

  // From the canvas's events. keyDown tells whether the browser must leave the key alone;
  // repeat is set for the key's auto-repeat. pointerDown is a click or a touch at (x, y) in
  // the canvas's CSS pixels.
  bool keyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers, bool repeat);
  void pointerDown(double x, double y);

 private:
  void readInput() override;
  // The page's waits are sleepUntil's own, each giving the browser its turn; these two serve
  // the shared waits of RealHost in the same way.
  void presentWhileWaiting() override;
  void waitForInput(HostTime deadline, bool holding) override;
  void present();

  Display display_;
  CanvasPicture picture_;
  WaitPacer pacer_;
  HostTime lastDrawTime_{-std::chrono::hours(1)};
  PageEdition running_ = PageEdition::kText;
  bool inRun_ = false;
  bool clicked_ = false;
};

}  // namespace terno
