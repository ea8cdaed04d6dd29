#include "platform/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/window/window_pointer.h"

extern "C" {
// web_glue.js
void terno_web_draw(const void* pixels, int canvasWidth, int canvasHeight, int x, int y, int width,
                    int height);
int terno_web_chosen_edition();
void terno_web_show_run(int running);
void terno_web_toggle_full_screen();
int terno_web_page_setting(int which);
void terno_web_show_game(int soundOn, int speed, int inProgress, int secondsX, int secondsO,
                         int moveSeconds);
void terno_web_host_ready(void* host, char* names, int size);
void terno_web_announce(const char* words);
void terno_web_screen_text(const char* text);
int terno_web_wait(int milliseconds);
void terno_web_blink(const void* pixels, int x, int y, int width, int height, int otherNow,
                     const double* turns, int count);
int terno_web_blink_over_canvas();

// Called by the page (web_glue.js hands it the host).
// The key's names are in the host's buffer (web_glue.js writes them).
EMSCRIPTEN_KEEPALIVE int terno_web_key_down(void* host, int modifiers, int repeat) {
  const terno::WebKeyModifiers held{(modifiers & 1) != 0, (modifiers & 2) != 0,
                                    (modifiers & 4) != 0, (modifiers & 8) != 0};
  return static_cast<terno::WebHost*>(host)->keyDownNamed(held, repeat != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void terno_web_pointer_down(void* host, double x, double y) {
  static_cast<terno::WebHost*>(host)->pointerDown(x, y);
}
EMSCRIPTEN_KEEPALIVE void terno_web_page_hidden(void* host, int hidden) {
  static_cast<terno::WebHost*>(host)->pageHidden(hidden != 0);
}
}

namespace terno {
namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas is drawn at most this often: an animation's steps in between are never seen.
constexpr HostTime kFrameInterval = std::chrono::milliseconds(16);
// A delay's sleeps are at most this long, so that the pacing of its late timers stays fine.
constexpr HostTime kLongestSleep = std::chrono::milliseconds(50);
// The page wakes the game for everything it has for it (a key, a press, a new size, a changed
// setting, the page hidden or shown); a wait with nothing to show looks at the page at least
// this often all the same. As long as the game runs ahead: a waiting move then sleeps through.
constexpr HostTime kLongestWait = kRunAheadLimit;
// How often the page's settings are looked at while the game runs.
constexpr HostTime kPageLook = std::chrono::milliseconds(100);
// How often a hidden page looks whether it has been shown again (its timers are held back
// to about once a second anyway).
constexpr HostTime kHiddenLook = std::chrono::milliseconds(500);

// Sleeps this long, or less when the page wakes the game: true then.
bool sleepFor(HostTime wait) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return terno_web_wait(static_cast<int>(std::clamp<long long>(milliseconds, 1, 1'000'000'000))) !=
         0;
}

}  // namespace

WebHost::WebHost(std::unique_ptr<AudioOutput> audio) : RealHost(nullptr) {
  // The tones are placed on the game's clock, which stands still while the page is hidden: the
  // sound keeps that clock too, or every tone after a hidden spell would lie that far in its
  // past and go unheard. The page has one thread, so the clock is read on the game's own.
  AudioOutput* output = audio.get();
  takeAudio(std::move(audio));
  if (output) output->setClock([this] { return realNow(); });
  picture_.setSteady(pageSetting(PageSetting::kSteadyCursor) != 0);
  blinkOverCanvas_ = terno_web_blink_over_canvas() != 0;
}

bool WebHost::keyDownNamed(WebKeyModifiers modifiers, bool repeat) {
  const std::string_view code(keyNames_.data());
  const std::string_view key(keyNames_.data() + code.size() + 1);
  return keyDown(code, key, modifiers, repeat);
}

WebHost::~WebHost() {
  terno_web_host_ready(nullptr, nullptr, 0);
  releaseAudio();
}

int WebHost::pageSetting(PageSetting which) const {
  return terno_web_page_setting(static_cast<int>(which));
}

void WebHost::showGame(const PageGameView& game) {
  terno_web_show_game(game.soundOn, game.speed, game.inProgress ? 1 : 0, game.secondsLeftX,
                      game.secondsLeftO, game.moveSecondsLeft);
}

void WebHost::announce(const std::string& words) {
  terno_web_announce(words.c_str());
}

void WebHost::setScreenText(const std::string& text) {
  if (text == screenText_) return;
  screenText_ = text;
  terno_web_screen_text(text.c_str());
}

void WebHost::pageHidden(bool hidden) {
  if (hidden == hidden_) return;
  const HostTime clock = RealHost::realNow();
  if (hidden) {
    hiddenSince_ = clock;
  } else {
    timeHidden_ += clock - hiddenSince_;
  }
  hidden_ = hidden;
  dropBlink();
}

HostTime WebHost::realNow() {
  // The clock stands still while the page is hidden.
  const HostTime clock = hidden_ ? hiddenSince_ : RealHost::realNow();
  return clock - timeHidden_;
}

PageEdition WebHost::chosenEdition() const {
  return terno_web_chosen_edition() == 1 ? PageEdition::kGraphics : PageEdition::kText;
}

void WebHost::startRun(PageEdition edition) {
  picture_.dropTurns(display_);
  display_ = Display{};
  showBlink();
  // The last run may have ended ahead of the clock: this one begins by it.
  backToClock();
  running_ = edition;
  choice_ = pageSetting(PageSetting::kChoice);
  inRun_ = true;
  clicked_ = false;
  while (readKey()) {
  }
  // The page gives its input from the first run on: the keys and presses made while the game
  // loaded come first.
  if (!connected_) {
    terno_web_host_ready(this, keyNames_.data(), static_cast<int>(keyNames_.size() - 1));
    connected_ = true;
  }
  terno_web_show_run(1);
}

void WebHost::waitForNextRun() {
  inRun_ = false;
  present();
  terno_web_show_run(0);
  clicked_ = false;
  while (readKey()) {
  }
  for (;;) {
    if (readKey() || clicked_ || choiceChanged()) return;
    sleepFor(kLongestWait);
  }
}

bool WebHost::keyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers,
                      bool repeat) {
  const WebKeyMeaning meaning = translateWebKey(code, key, modifiers);
  // A held F11 switches once, as in the graphics edition's window.
  if (meaning.toggleFullScreen && !repeat) terno_web_toggle_full_screen();
  if (meaning.key) {
    queueKey(*meaning.key);
    dropBlink();
  }
  return meaning.keepFromBrowser();
}

void WebHost::dropBlink() {
  // The game is brought back to the clock: the blink it ran ahead with is not shown out, and
  // the display is shown as it stands.
  picture_.dropTurns(display_);
  showBlink();
}

void WebHost::showBlink() {
  const std::vector<HostTime>& turns = picture_.turns();
  if (turns.size() == blinkTurnsShown_) return;
  blinkTurnsShown_ = turns.size();
  if (turns.empty()) {
    terno_web_blink(nullptr, 0, 0, 0, 0, 0, nullptr, 0);
    return;
  }
  // The turns still to come, in milliseconds from now, and the look the page shows now.
  const HostTime current = realNow();
  const auto next = std::upper_bound(turns.begin(), turns.end(), current);
  std::vector<double> comingTurns;
  for (auto turn = next; turn != turns.end(); ++turn) {
    comingTurns.push_back(std::chrono::duration<double, std::milli>(*turn - current).count());
  }
  const bool otherNow = (next - turns.begin()) % 2 == 1;
  const CanvasRect& rect = picture_.otherRect();
  terno_web_blink(picture_.otherPixels().data(), rect.x, rect.y, rect.width, rect.height,
                  otherNow ? 1 : 0, comingTurns.data(), static_cast<int>(comingTurns.size()));
}

void WebHost::pointerDown(double x, double y) {
  clicked_ = true;
  dropBlink();
  // The canvas's backing store has its own pixels, one per device pixel; the events count CSS
  // pixels.
  int width = 0;
  int height = 0;
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return;
  const int canvasX = static_cast<int>(std::floor(x * width / cssWidth));
  const int canvasY = static_cast<int>(std::floor(y * height / cssHeight));
  if (const auto press =
          pointerPressAt(canvasX, canvasY, WindowSize{width, height}, display_.mode)) {
    queuePointerPress(*press);
  }
}

void WebHost::readInput() {
  // The keys are queued as their events come, while the game sleeps; what is left to look at
  // is the page's settings and its choice of edition.
  // The page's settings change by the player's hand: a look every so often is soon enough,
  // and at once when the page woke the game.
  lookDue_ = true;
  if (woken_ || realNow() - lastPageLook_ >= kPageLook) {
    woken_ = false;
    lookDue_ = false;
    lastPageLook_ = realNow();
    picture_.setSteady(pageSetting(PageSetting::kSteadyCursor) != 0);
    if (watcher_) watcher_();
  }
  if (inRun_ && choiceChanged()) {
    inRun_ = false;
    throw HostShutdown("another edition or computer was chosen", 0);
  }
}

void WebHost::present() {
  // By the clock: what the game changed ahead of it is shown only when the clock gets there.
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  const std::optional<CanvasRect> rect = picture_.update(display_, realNow(), width, height);
  if (rect) {
    terno_web_draw(picture_.pixels().data(), picture_.width(), picture_.height(), rect->x, rect->y,
                   rect->width, rect->height);
    lastDrawTime_ = realNow();
  }
  // The blink over the canvas goes once the canvas shows what it came to.
  if (picture_.turns().empty()) showBlink();
}

void WebHost::presentWhileWaiting() {
  if (realNow() - lastDrawTime_ >= kFrameInterval) present();
}

void WebHost::waitForInput(HostTime deadline, bool holding) {
  // The page sleeps until the deadline, the blink's next edge or the next frame of a change,
  // unless the page wakes it first; a change held back wakes nothing.
  const HostTime current = realNow();
  if (deadline <= current && !hidden_) return;
  showBlink();
  HostTime wait = std::min(deadline - current, kLongestWait);
  // A look put off is taken before a long sleep: what the game changed (the variables form's
  // sound and speed) reaches the page in its time.
  if (lookDue_) wait = std::min(wait, std::max(lastPageLook_ + kPageLook - current, HostTime{0}));
  woken_ = sleepFor(holding ? wait : untilPictureChanges(wait, current));
}

HostTime WebHost::untilPictureChanges(HostTime wait, HostTime current) const {
  if (hidden_) return kHiddenLook;  // the clock stands still: nothing is due
  const auto blink =
      picture_.steady() ? std::nullopt : CanvasPicture::nextBlinkChange(display_, current);
  if (blink) wait = std::min(wait, *blink - current);
  if (display_.changed) wait = std::min(wait, lastDrawTime_ + kFrameInterval - current);
  return wait;
}

void WebHost::sleepUntil(HostTime until, bool wakeOnKey) {
  // A wait that a key ends runs ahead of the clock, as on the native hosts: the game's polling
  // passes cost no wake of the page.
  if (wakeOnKey) {
    // The game's own blink, changed ahead of the clock, is shown by the page at its time.
    if (display_.changed && !hidden_ && blinkOverCanvas_ && now() > realNow()) {
      picture_.takeTurn(display_, now());
    }
    RealHost::sleepUntil(until, true);
    return;
  }
  // A delay: the clock is first brought up to the game's time, with what the game changed
  // ahead of it shown on time; then the delay's sleeps, paced so that their late timers add
  // nothing on the whole.
  if (now() > realNow()) RealHost::sleepUntil(now(), false);
  for (;;) {
    if (inputEndsWait(false)) return;
    if (realNow() - lastDrawTime_ >= kFrameInterval) present();
    const HostTime current = realNow();
    HostTime sleep = pacer_.sleepFor(until - current);
    if (sleep <= HostTime{0}) return;
    sleep = untilPictureChanges(std::min(sleep, kLongestSleep), current);
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(sleep).count();
    const HostTime planned = current + std::chrono::milliseconds(milliseconds);
    sleepFor(sleep);
    pacer_.overran(realNow() - planned);
  }
}

}  // namespace terno
