#pragma once
// WebHost: the machine of the game in a browser tab.
//
// The page (web/) holds one canvas, the choice of edition and the notices round the game; this
// host is the game's side of it. The clock is the browser's monotonic clock (the steady clock
// of RealHost, standing still while the page is hidden), the keys are the page's key-down
// events (web_keys.h), the picture is drawn on the canvas (canvas_picture.h) and the tones go
// to Web Audio (web_audio_output.h).
//
// The game is blocking code and a page must never block, so the build makes the game's waits
// resumable (Emscripten's Asyncify): a wait sleeps in the page's own resumable wait, the page
// runs meanwhile — the keys come in, the sound is rendered, the canvas is shown — and the game
// goes on where it stood, at the wait's end or as soon as the page has something for it (a
// key, a press, a new size, a changed setting). A wait that a key ends runs ahead of the
// clock as on the native hosts (RealHost::sleepUntil), so the game's polling costs the page
// no wake: it sleeps until the blink's next edge, a key or a tap. A wait draws the canvas when
// the display changed or a blink turned, at most once a frame, and otherwise draws nothing;
// the page asks for no animation frames. While a move waits not even that: the game's own
// blink of its cursor, which it runs ahead with, is shown by the page over the canvas at its
// times (canvas_picture.h), so the page sleeps until a key, a tap or a real change. Where the
// browser gives no worker a canvas to draw, the blink is drawn on the canvas by the clock.
//
// Between the game's runs the host carries the page's own states: a run starts in the edition
// chosen on the page, a change of that choice ends it (HostShutdown with status 0), and after
// a run has ended the page says so until a key or a click asks for the next one.
//
// The page's settings panel is read here (pageSetting), and the page is told the game's sound
// and speed and whether a game is in progress (showGame); the program that runs the game
// brings them into line with its records by a watcher the host calls at every look at the
// input (watchRun).
//
// A hidden page is a paused game: from the moment the page is hidden until it is shown again
// the host's clock stands still, so every wait and the timed game's clocks go on afterwards
// where they stood.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_output.h"
#include "platform/real_host.h"
#include "platform/web/canvas_picture.h"
#include "platform/web/wait_pacer.h"
#include "platform/web/web_keys.h"

namespace terno {

// The settings of the page's panel, numbered as web_glue.js numbers them.
enum class PageSetting {
  kChoice = 0,        // counts the player's changes of edition or computer
  kComputer = 1,      // the computer's level: 0 easy, 1 classic, 2 good, 3 strong
  kHints = 2,         // 0 or 1
  kSound = 3,         // 0 or 1, or -1 when the panel has none yet
  kSpeed = 4,         // 0..999, or -1 for the edition's own
  kSteadyCursor = 5,  // 0 or 1
};

// What the page is told of the game.
struct PageGameView {
  int soundOn = 1;
  int speed = 0;
  bool inProgress = false;
  int secondsLeftX = 0;  // the timed variation's clocks
  int secondsLeftO = 0;
  int moveSecondsLeft = 0;
};

enum class PageEdition { kText = 0, kGraphics = 1 };

class WebHost final : public RealHost {
 public:
  explicit WebHost(std::unique_ptr<AudioOutput> audio);
  ~WebHost() override;

  void sleepUntil(HostTime until, bool wakeOnKey) override;
  Display& display() override { return display_; }

  // The edition chosen on the page now.
  PageEdition chosenEdition() const;
  // Whether the player has chosen another edition or computer since the run began.
  bool choiceChanged() const { return pageSetting(PageSetting::kChoice) != choice_; }
  // A run of the game in that edition begins on a fresh display.
  void startRun(PageEdition edition);
  // The run has ended: the page says so, and this waits until a key or a click asks for the
  // next run, or another edition is chosen.
  void waitForNextRun();

  int pageSetting(PageSetting which) const;
  // Tells the page the game's sound and speed, whether a game is in progress and the clocks.
  void showGame(const PageGameView& game);
  // For a screen reader: words for the page's live region, and the screen's text on request.
  void announce(const std::string& words);
  void setScreenText(const std::string& text);
  // Called at every look at the input until it is given another (or nothing).
  void watchRun(std::function<void()> watcher) { watcher_ = std::move(watcher); }

  // The page has been hidden or shown again.
  void pageHidden(bool hidden);

  // From the page's events (keys typed anywhere on the page that no control of it wants, and
  // the canvas's presses, those made while the game loaded among them, in order). keyDown
  // tells whether the browser must leave the key alone; repeat is set for the key's
  // auto-repeat. pointerDown is a click or a touch at (x, y) in
  // the canvas's CSS pixels.
  bool keyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers, bool repeat);
  void pointerDown(double x, double y);
  // keyDown with the key's code and key as the page wrote them into the host's buffer.
  bool keyDownNamed(WebKeyModifiers modifiers, bool repeat);

 private:
  void readInput() override;
  // The shared waits of RealHost: the canvas shown by the clock, and the page's own wait.
  void presentWhileWaiting() override;
  void waitForInput(HostTime deadline, bool holding) override;
  void present();
  // The blink the game ran ahead with, shown by the page over the canvas (canvas_picture.h):
  // the page is told the turns to come whenever they changed, or that there are none.
  void showBlink();
  void dropBlink();
  // `wait`, or less when the picture changes sooner (a blink's edge, the next frame of a
  // change); a hidden page's look for being shown again.
  HostTime untilPictureChanges(HostTime wait, HostTime current) const;
  HostTime realNow() override;

  Display display_;
  CanvasPicture picture_;
  WaitPacer pacer_;
  HostTime lastDrawTime_{-std::chrono::hours(1)};
  std::size_t blinkTurnsShown_ = 0;
  PageEdition running_ = PageEdition::kText;
  bool inRun_ = false;
  bool connected_ = false;  // the page gives its input
  int choice_ = 0;
  bool clicked_ = false;
  std::function<void()> watcher_;
  HostTime lastPageLook_{-std::chrono::hours(1)};
  bool woken_ = false;    // the last wait was ended by the page
  bool lookDue_ = false;  // the last look at the input put off its look at the page
  std::string screenText_;
  std::array<char, 64> keyNames_{};  // code, a zero, key, a zero
  HostTime hiddenSince_{0};
  HostTime timeHidden_{0};  // in all, up to the last time the page was shown
  bool hidden_ = false;
  // Whether the page can show the blink over the canvas; where it cannot, the canvas shows it.
  bool blinkOverCanvas_ = false;
};

}  // namespace terno
