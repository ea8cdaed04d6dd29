#include "platform/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/window/window_pointer.h"

extern "C" {
// web_glue.js
void terno_web_draw(const void* pixels, int canvasWidth, int canvasHeight, int x, int y, int width,
                    int height);
int terno_web_chosen_edition();
void terno_web_show_run(int running);
void terno_web_toggle_full_screen();
}

namespace terno {
namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas is drawn at most this often: an animation's steps in between are never seen.
constexpr HostTime kFrameInterval = std::chrono::milliseconds(16);
// A wait looks at the page (its size, the chosen edition) at least this often.
constexpr HostTime kLongestSleep = std::chrono::milliseconds(50);
// How often the page between two runs looks for the key or click that starts the next.
constexpr HostTime kNextRunLook = std::chrono::milliseconds(50);

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  const WebKeyModifiers modifiers{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0,
                                  event->metaKey != 0};
  const bool keep =
      static_cast<WebHost*>(host)->keyDown(event->code, event->key, modifiers, event->repeat != 0);
  return keep ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void* host) {
  if (event->button == 0) {
    static_cast<WebHost*>(host)->pointerDown(static_cast<double>(event->targetX),
                                             static_cast<double>(event->targetY));
  }
  return EM_FALSE;  // the canvas takes the focus as usual
}

// A touch is a press where the finger came down. The browser is kept from making a mouse press
// of it as well, which would be a second press of the same cell.
EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* event, void* host) {
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (touch.isChanged == 0) continue;
    static_cast<WebHost*>(host)->pointerDown(static_cast<double>(touch.targetX),
                                             static_cast<double>(touch.targetY));
  }
  return EM_TRUE;
}

}  // namespace

WebHost::WebHost(std::unique_ptr<AudioOutput> audio) : RealHost(std::move(audio)) {
  emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, onKeyDown);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouseDown);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouchStart);
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  releaseAudio();
}

PageEdition WebHost::chosenEdition() const {
  return terno_web_chosen_edition() == 1 ? PageEdition::kGraphics : PageEdition::kText;
}

void WebHost::startRun(PageEdition edition) {
  display_ = Display{};
  running_ = edition;
  inRun_ = true;
  clicked_ = false;
  while (readKey()) {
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
    sleepUntil(now() + kNextRunLook, true);
    if (readKey() || clicked_ || chosenEdition() != running_) return;
  }
}

bool WebHost::keyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers,
                      bool repeat) {
  const WebKeyMeaning meaning = translateWebKey(code, key, modifiers);
  // A held F11 switches once, as in the graphics edition's window.
  if (meaning.toggleFullScreen && !repeat) terno_web_toggle_full_screen();
  if (meaning.key) queueKey(*meaning.key);
  return meaning.keepFromBrowser();
}

void WebHost::pointerDown(double x, double y) {
  clicked_ = true;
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
  // is the page's choice of edition.
  if (inRun_ && chosenEdition() != running_) {
    inRun_ = false;
    throw HostShutdown("another edition was chosen", 0);
  }
}

void WebHost::present() {
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  const std::optional<CanvasRect> rect = picture_.update(display_, now(), width, height);
  if (!rect) return;
  terno_web_draw(picture_.pixels().data(), picture_.width(), picture_.height(), rect->x, rect->y,
                 rect->width, rect->height);
  lastDrawTime_ = now();
}

void WebHost::presentWhileWaiting() {
  if (now() - lastDrawTime_ >= kFrameInterval) present();
}

void WebHost::waitForInput(HostTime deadline, bool) {
  const HostTime left = deadline - now();
  if (left <= HostTime{0}) return;
  const auto milliseconds =
      std::chrono::ceil<std::chrono::milliseconds>(std::min(left, kLongestSleep)).count();
  emscripten_sleep(static_cast<unsigned>(std::max<long long>(1, milliseconds)));
}

void WebHost::sleepUntil(HostTime until, bool wakeOnKey) {
  for (;;) {
    if (inputEndsWait(wakeOnKey)) return;
    HostTime current = now();
    const bool due = current - lastDrawTime_ >= kFrameInterval;
    if (due) present();
    current = now();
    const HostTime left = until - current;
    HostTime sleep = pacer_.sleepFor(left);
    if (sleep <= HostTime{0}) return;
    sleep = std::min(sleep, kLongestSleep);
    if (const auto blink = CanvasPicture::nextBlinkChange(display_, current)) {
      sleep = std::min(sleep, *blink - current);
    }
    if (!due && display_.changed) sleep = std::min(sleep, lastDrawTime_ + kFrameInterval - current);
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(sleep).count();
    const HostTime planned = current + std::chrono::milliseconds(milliseconds);
    emscripten_sleep(static_cast<unsigned>(std::max<long long>(1, milliseconds)));
    pacer_.overran(now() - planned);
  }
}

}  // namespace terno
