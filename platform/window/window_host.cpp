#include "platform/window/window_host.h"

#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/quiet_standard_error.h"
#include "platform/shown_text.h"
#include "platform/window/changed_rect.h"
#include "platform/window/letterbox.h"
#include "platform/window/real_window_size.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_pointer.h"

namespace terno {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// How long a wait may last when no thread watches the signals' pipe.
constexpr HostTime kSignalCheckWithoutWatcher = std::chrono::milliseconds(100);

// Frames reach the window at most this often.
constexpr HostTime kFrameInterval = std::chrono::milliseconds(16);

WindowSize firstWindowSize() {
  SDL_Rect usable{0, 0, 0, 0};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  return comfortableWindowSize(known ? std::optional(WindowSize{usable.w, usable.h})
                                     : std::nullopt);
}

std::string sdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

bool waylandReachable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return set("WAYLAND_SOCKET") || set("XDG_RUNTIME_DIR") ||
         (display != nullptr && display[0] == '/');
}

// Why SDL found no display, as far as the program can tell: the descriptors it needs for one
// (a connection and SDL's own), the variables that name one, or the display that did not answer.
std::string whyNoDisplay() {
  // A connection to the display server and SDL's own descriptors: a few more than this.
  constexpr long kDescriptorsForAWindow = 8;
  const std::string noDescriptors = "no file descriptors left for a display connection (";
  std::error_code error;
  std::filesystem::directory_iterator entries("/proc/self/fd", error);
  if (error == std::errc::too_many_files_open) {
    return noDescriptors + "opendir: " + error.message() + ")";
  }
  long open = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    ++open;
  }
  --open;  // the directory's own descriptor, open while it is read
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<long>(limit.rlim_cur) - open < kDescriptorsForAWindow) {
    return noDescriptors + std::to_string(open) + " of at most " + std::to_string(limit.rlim_cur) +
           " in use): " + std::strerror(EMFILE);
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x11 != nullptr && *x11 != '\0')
    return "the display " + shownText(x11, 64) + " did not answer";
  if (wayland != nullptr && *wayland != '\0') {
    return "the Wayland display " + shownText(wayland, 64) + " did not answer";
  }
  return "no display (DISPLAY is not set)";
}

}  // namespace

WindowHost::WindowHost(std::unique_ptr<AudioOutput> audio, WindowOptions options)
    : RealHost(std::move(audio)) {
  // The host handles the quit signals itself, so that they end the run like a closed window
  // but with the signal's exit status. SDL_WaitEventTimeout cannot watch the signals' wake
  // pipe, so SignalEvents turns its bytes into events. When the window cannot be opened, the
  // base puts the signals back as the exception leaves.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  listenForSignals(kQuitSignals);
  // Wayland's library, asked for a display it cannot reach for want of XDG_RUNTIME_DIR, says
  // so on standard error, which cannot be kept quiet when the descriptors are short: it is
  // asked only when a Wayland display could be there.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && !waylandReachable()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  {
    // The drivers SDL tries on its way to a display say on standard error what they did not
    // find; what matters is said once, below.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error("cannot open a window: " + whyNoDisplay());
    }
  }
  // With no display SDL falls back to drawing nowhere; a game nobody can see is no use, unless
  // that driver was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + whyNoDisplay());
  }
  WindowSize size{options.width, options.height};
  if (size.width <= 0 || size.height <= 0) size = firstWindowSize();
  {
    const QuietStandardError quiet;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  if (window_ == nullptr) {
    const std::string error = sdlError("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(error);
  }
  realSize_ = realWindowSize(window_);
  SDL_SetWindowMinimumSize(window_, 360, 270);
  SDL_SetWindowMaximumSize(window_, kLargestWindow.width, kLargestWindow.height);
  setWindowIcon(window_);
  // The window's own pixels, written by the host; without the hint SDL would put a renderer
  // behind them, which on a software OpenGL costs more than the whole game.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_) == nullptr) {
    const std::string error = sdlError("cannot draw in the window");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(error);
  }
  SDL_StartTextInput();
  // Without a thread to be had the signals are still noted, and seen at the next pass of a
  // wait, which is kept short for it.
  try {
    signalEvents_ = std::make_unique<SignalEvents>(signalWakeFd());
  } catch (const std::system_error&) {
    signalEvents_.reset();
  }
}

WindowHost::~WindowHost() {
  signalEvents_.reset();
  restoreQuitSignals();
  // Before SDL_Quit, which the sound device's SDL audio still needs. A device still being
  // opened on its thread keeps SDL as it is: the program ends around it.
  const bool audioStopped = releaseAudio();
  SDL_StopTextInput();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (audioStopped) SDL_Quit();
}

std::uint32_t WindowHost::windowId() const {
  return SDL_GetWindowID(window_);
}

void WindowHost::readInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
  keyTranslator_.endOfEvents(translated_);
  queueKeys(translated_);
  translated_.clear();
}

void WindowHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HostShutdown("the window was closed", 0);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        throw HostShutdown("the window was closed", 0);
      }
      windowNeedsFrame_ = true;  // shown, exposed, resized, restored: draw it again
      // Asked here, not for every frame: each question is a round trip to the server.
      realSize_ = realWindowSize(window_);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      windowNeedsFrame_ = true;
      break;
    case SDL_KEYDOWN: {
      const WindowKeyAction action =
          keyTranslator_.keyDown(event.key.keysym.sym, event.key.keysym.mod, translated_);
      if (action == WindowKeyAction::kToggleFullScreen && event.key.repeat == 0) {
        toggleFullScreen();
      }
      break;
    }
    case SDL_TEXTINPUT:
      keyTranslator_.textInput(event.text.text, translated_);
      break;
    case SDL_MOUSEBUTTONDOWN:  // a touch, too: SDL makes a mouse press of it
      if (event.button.button == SDL_BUTTON_LEFT) pressPointer(event.button.x, event.button.y);
      break;
    default:
      break;
  }
}

void WindowHost::toggleFullScreen() {
  const bool wanted = !fullScreen_;
  // On a screen larger than the largest there are, full screen would make the window's pixels
  // as many as the screen's: the window stays a window.
  SDL_Rect screen{0, 0, 0, 0};
  if (wanted && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0 &&
      withinLargestWindow(WindowSize{screen.w, screen.h}) != WindowSize{screen.w, screen.h}) {
    return;
  }
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = wanted;
  }
  realSize_ = realWindowSize(window_);
  windowNeedsFrame_ = true;
}

bool WindowHost::somethingBlinks() const {
  if (display_.mode != DisplayMode::kText) return false;
  if (display_.text.cursor.visible) return true;
  return std::any_of(display_.text.cells.begin(), display_.text.cells.end(),
                     [](const TextCell& cell) { return cell.blinking(); });
}

HostTime WindowHost::nextBlinkChange() {
  const HostTime t = realNow();
  const HostTime cursorPhase = kCursorBlinkPhase;
  const HostTime textPhase = kTextBlinkPhase;
  return std::min((t / cursorPhase + 1) * cursorPhase, (t / textPhase + 1) * textPhase);
}

void WindowHost::presentWhileWaiting() {
  // Animations that step every few milliseconds are shown at the pace of a monitor; the steps
  // in between are never sent to the window. A change waiting for its turn is shown by a later
  // pass of this wait, which wakes for it.
  if (realNow() - lastPresentTime_ >= kFrameInterval) present();
}

void WindowHost::waitForInput(HostTime deadline, bool holding) {
  // What the window itself asks for (a new size, a move, full screen, an uncovered part) is
  // drawn at once, even while a change of the game's is held back: the picture already shown,
  // whole, at the window's new size.
  if (windowNeedsFrame_ && holding) redrawShownPicture();
  const HostTime current = realNow();
  if (deadline <= current) return;
  HostTime wait = deadline - current;
  if (somethingBlinks() && !holding) wait = std::min(wait, nextBlinkChange() - current);
  // A window event that came too soon after the last frame is drawn by a later pass, which
  // must not be the one after the next key: a resize comes as several events.
  if ((display_.changed || windowNeedsFrame_) && !holding) {
    wait = std::min(wait, lastPresentTime_ + kFrameInterval - current);
  }
  if (!signalEvents_) wait = std::min(wait, kSignalCheckWithoutWatcher);
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  SDL_WaitEventTimeout(nullptr,
                       static_cast<int>(std::clamp<long long>(milliseconds, 1, 1'000'000'000)));
}

void WindowHost::present() {
  const HostTime t = realNow();
  const bool cursorPhase = (t / HostTime(kCursorBlinkPhase)) % 2 == 0;
  const bool textPhase = (t / HostTime(kTextBlinkPhase)) % 2 == 0;
  const bool blinkChanged =
      (cursorPhase != lastCursorPhase_ || textPhase != lastTextBlinkPhase_) && somethingBlinks();
  lastCursorPhase_ = cursorPhase;
  lastTextBlinkPhase_ = textPhase;
  if (!display_.changed && !windowNeedsFrame_ && !blinkChanged) return;
  std::optional<FrameRect> changed = renderer_.render(display_, cursorPhase, textPhase);
  display_.changed = false;
  const int sourceHeight = display_.mode == DisplayMode::kGraphics ? kPageHeight : kFrameHeight;
  const bool whole = windowNeedsFrame_ || sourceHeight != shownSourceHeight_;
  shownSourceHeight_ = sourceHeight;
  if (whole) changed = FrameRect{0, kFrameHeight - 1, 0, kFrameWidth - 1};
  if (!changed) return;  // the same picture: nothing to send
  drawFrame(whole, *changed);
  lastPresentTime_ = realNow();
  ++framesPresented_;
}

void WindowHost::redrawShownPicture() {
  drawFrame(true, FrameRect{0, kFrameHeight - 1, 0, kFrameWidth - 1});
  lastPresentTime_ = realNow();
  ++framesPresented_;
}

WindowSize WindowHost::drawnSize(WindowSize surface) const {
  if (!realSize_) return surface;
  return WindowSize{std::min(surface.width, realSize_->width),
                    std::min(surface.height, realSize_->height)};
}

bool WindowHost::keepWithinLargestWindow() {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  const WindowSize kept = withinLargestWindow(size);
  if (kept == size) return true;
  // Full screen on a screen that grew beyond the largest size: a window again.
  if (fullScreen_ && SDL_SetWindowFullscreen(window_, 0) == 0) fullScreen_ = false;
  // Asked for by someone who is not a window manager, which would have refused it: the window
  // is shrunk back before its pixels are made, and drawn once it has its new size.
  SDL_SetWindowSize(window_, kept.width, kept.height);
  windowNeedsFrame_ = true;
  return false;
}

void WindowHost::drawFrame(bool whole, const FrameRect& changed) {
  // Until the window has been drawn whole at its present size, it still needs it.
  if (whole) windowNeedsFrame_ = true;
  if (shownSourceHeight_ == 0) return;  // nothing rendered yet
  if (!keepWithinLargestWindow()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const PictureRect picture = letterbox(drawnSize(WindowSize{surface->w, surface->h}));
  if (picture.empty()) return;
  if (scaler_.fit(picture.width, picture.height, shownSourceHeight_)) whole = true;
  if (whole) windowNeedsFrame_ = false;

  WindowRect reached{0, picture.width - 1, 0, picture.height - 1};
  if (!whole) {
    const std::optional<WindowRect> reach = scaler_.reach(changed);
    if (!reach) return;
    reached = *reach;
  }

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  scaledRow_.resize(static_cast<std::size_t>(reached.lastX - reached.firstX + 1));
  for (int y = reached.firstY; y <= reached.lastY; ++y) {
    scaler_.scaleRow(renderer_.frame(), y, reached.firstX, reached.lastX, scaledRow_.data());
    auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(picture.top + y) * surface->pitch +
                static_cast<std::ptrdiff_t>(picture.left + reached.firstX) * bytesPerPixel;
    if (direct) {
      auto* out = reinterpret_cast<std::uint32_t*>(row);
      for (const std::uint32_t rgb : scaledRow_) *out++ = 0xFF000000u | rgb;
      continue;
    }
    for (const std::uint32_t rgb : scaledRow_) {
      const std::uint32_t mapped =
          SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      std::memcpy(row, &mapped, static_cast<std::size_t>(bytesPerPixel));
      row += bytesPerPixel;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect rect{picture.left + reached.firstX, picture.top + reached.firstY,
                        reached.lastX - reached.firstX + 1, reached.lastY - reached.firstY + 1};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

std::vector<std::uint32_t> WindowHost::readWindowPixels(int& width, int& height) {
  present();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) throw std::runtime_error(sdlError("cannot read the window back"));
  width = surface->w;
  height = surface->h;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    throw std::runtime_error(sdlError("cannot read the window back"));
  }
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < width; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                  surface->format->BytesPerPixel);
      std::uint8_t r = 0;
      std::uint8_t g = 0;
      std::uint8_t b = 0;
      SDL_GetRGB(value, surface->format, &r, &g, &b);
      pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return pixels;
}

void WindowHost::pressPointer(int x, int y) {
  // The keys of the events before this one go first, so that the press keeps its place.
  queueKeys(translated_);
  translated_.clear();
  // Events count the window's points, the picture its pixels: on a dense screen they differ.
  WindowSize points;
  WindowSize pixels;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  SDL_GetWindowSizeInPixels(window_, &pixels.width, &pixels.height);
  // Where the server's size is known, the picture was drawn for it, and it counts in pixels.
  if (realSize_) {
    pixels = drawnSize(pixels);
    points = pixels;
  }
  if (points.width <= 0 || points.height <= 0) return;
  const int pixelX = static_cast<int>(static_cast<long long>(x) * pixels.width / points.width);
  const int pixelY = static_cast<int>(static_cast<long long>(y) * pixels.height / points.height);
  if (const auto press = pointerPressAt(pixelX, pixelY, pixels, display_.mode)) {
    queuePointerPress(*press);
  }
}

}  // namespace terno
