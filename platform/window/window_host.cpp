#include "platform/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/font/font.h"

namespace terno {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal is noticed within this time even when no event wakes the wait.
constexpr HostTime kLongestWait = std::chrono::milliseconds(50);

// Frames reach the window at most this often.
constexpr HostTime kFrameInterval = std::chrono::milliseconds(16);

// The underline of emphasised text, on the second scan line from the bottom.
constexpr int kUnderlineScanLine = 12;

// How a text attribute looks on a monochrome monitor.
struct Shades {
  std::uint32_t ink = kShadeNormal;
  std::uint32_t paper = kShadeOff;
  bool underline = false;
};

Shades shadesOf(const TextCell& cell) {
  const int foreground = cell.foreground();
  const int background = cell.background();
  Shades shades;
  if (background != 0) {
    // Reverse video: dark characters on a lit cell.
    shades.paper = kShadeNormal;
    shades.ink =
        (foreground & 0x07) == 0 ? kShadeOff : (foreground >= 8 ? kShadeBright : kShadeNormal);
    return shades;
  }
  if ((foreground & 0x07) == 0) {
    shades.ink = kShadeOff;  // black on black: nothing shows
    return shades;
  }
  shades.ink = foreground >= 8 ? kShadeBright : kShadeNormal;
  // The monochrome card underlines the colour blue (1 and 9).
  shades.underline = (foreground & 0x07) == 1;
  return shades;
}

void renderText(const TextScreen& screen, bool cursorPhaseOn, bool textBlinkPhaseOn,
                std::vector<std::uint32_t>& frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TextCell& cell = screen.at(row, column);
      const Shades shades = shadesOf(cell);
      const bool showInk = !cell.blinking() || textBlinkPhaseOn;
      const Glyph& glyph = glyphFor(cell.character);
      const int left = (column - 1) * kGlyphWidth;
      const int top = (row - 1) * kGlyphHeight;
      for (int line = 0; line < kGlyphHeight; ++line) {
        std::uint32_t* out = &frame[(top + line) * kFrameWidth + left];
        const bool underlined = shades.underline && line == kUnderlineScanLine;
        for (int x = 0; x < kGlyphWidth; ++x) {
          const bool inked = showInk && (underlined || (glyph[line] & (0x100 >> x)) != 0);
          out[x] = inked ? shades.ink : shades.paper;
        }
      }
    }
  }
  const TextCursor& cursor = screen.cursor;
  if (!cursor.visible || !cursorPhaseOn) return;
  if (cursor.row < 1 || cursor.row > kScreenRows || cursor.column < 1 ||
      cursor.column > kScreenColumns) {
    return;
  }
  const Shades shades = shadesOf(screen.at(cursor.row, cursor.column));
  const std::uint32_t ink = shades.ink == shades.paper ? kShadeNormal : shades.ink;
  const int first = std::clamp(cursor.firstScanLine, 0, 31);
  const int last = std::clamp(cursor.lastScanLine, 0, 31);
  const int left = (cursor.column - 1) * kGlyphWidth;
  const int top = (cursor.row - 1) * kGlyphHeight;
  for (int line = 0; line < kGlyphHeight; ++line) {
    // A start below the end wraps round through the bottom of the cell, as on the PC.
    const bool lit =
        first <= last ? (line >= first && line <= last) : (line >= first || line <= last);
    if (!lit) continue;
    std::fill_n(&frame[(top + line) * kFrameWidth + left], kGlyphWidth, ink);
  }
}

void renderPage(const GraphicsBits& page, std::vector<std::uint32_t>& frame) {
  for (int y = 0; y < kPageHeight; ++y) {
    std::uint32_t* out = &frame[y * kFrameWidth];
    const std::uint8_t* bits = &page.bytes[y * GraphicsBits::kBytesPerRow];
    for (int x = 0; x < kPageWidth; ++x) {
      out[x] = (bits[x / 8] & (0x80 >> (x % 8))) != 0 ? kShadeBright : kShadeOff;
    }
  }
  std::fill(frame.begin() + kPageHeight * kFrameWidth, frame.end(), kShadeOff);
}

// The largest 4:3 window of a few comfortable sizes that fits on the desktop.
void chooseWindowSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 0, 0};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  constexpr int kWidths[] = {1440, 1200, 960, 720};
  width = 960;
  height = 720;
  if (!known) return;
  for (const int candidate : kWidths) {
    if (candidate <= usable.w * 9 / 10 && candidate * 3 / 4 <= usable.h * 9 / 10) {
      width = candidate;
      height = candidate * 3 / 4;
      return;
    }
  }
  width = 720;
  height = 540;
}

std::string sdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

}  // namespace

void renderDisplay(const Display& display, bool cursorPhaseOn, bool textBlinkPhaseOn,
                   std::vector<std::uint32_t>& frame) {
  frame.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  if (display.mode == DisplayMode::kGraphics) {
    renderPage(display.graphics, frame);
  } else {
    renderText(display.text, cursorPhaseOn, textBlinkPhaseOn, frame);
  }
}

WindowHost::WindowHost(std::unique_ptr<AudioOutput> audio, WindowOptions options)
    : RealHost(std::move(audio)) {
  // The host handles the quit signals itself, so that they end the run like a closed window
  // but with the signal's exit status. SDL_WaitEventTimeout cannot watch the signals' wake
  // pipe, so a wait looks at them at least every kLongestWait. When the window cannot be
  // opened, the base puts the signals back as the exception leaves.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  listenForSignals(kQuitSignals);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(sdlError("cannot open a window (is there a display?)"));
  }
  // With no display SDL falls back to drawing nowhere; a game nobody can see is no use, unless
  // that driver was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no display (is DISPLAY set?)");
  }
  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) chooseWindowSize(width, height);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    const std::string error = sdlError("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(error);
  }
  SDL_SetWindowMinimumSize(window_, 360, 270);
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

  frame_.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, kShadeOff);
  shown_ = frame_;
}

WindowHost::~WindowHost() {
  restoreQuitSignals();
  releaseAudio();  // before SDL_Quit, which the sound device's SDL audio still needs
  SDL_StopTextInput();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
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
    default:
      break;
  }
}

void WindowHost::toggleFullScreen() {
  const bool wanted = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = wanted;
  }
  windowNeedsFrame_ = true;
}

bool WindowHost::somethingBlinks() const {
  if (display_.mode != DisplayMode::kText) return false;
  if (display_.text.cursor.visible) return true;
  return std::any_of(display_.text.cells.begin(), display_.text.cells.end(),
                     [](const TextCell& cell) { return cell.blinking(); });
}

HostTime WindowHost::nextBlinkChange() {
  const HostTime t = now();
  const HostTime cursorPhase = kCursorBlinkPhase;
  const HostTime textPhase = kTextBlinkPhase;
  return std::min((t / cursorPhase + 1) * cursorPhase, (t / textPhase + 1) * textPhase);
}

void WindowHost::sleepUntil(HostTime until, bool wakeOnKey) {
  for (;;) {
    if (inputEndsWait(wakeOnKey)) return;
    // Animations that step every few milliseconds are shown at the pace of a monitor; the
    // steps in between are never sent to the window. A change waiting for its turn is shown
    // by a later pass of this wait or of the next one, which the game always comes to soon.
    HostTime current = now();
    const bool due = current - lastPresentTime_ >= kFrameInterval;
    if (due) present();
    current = now();
    if (until <= current) return;
    HostTime wait = std::min(until - current, kLongestWait);
    if (somethingBlinks()) wait = std::min(wait, nextBlinkChange() - current);
    if (!due && display_.changed)
      wait = std::min(wait, lastPresentTime_ + kFrameInterval - current);
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<long long>(1, milliseconds)));
  }
}

void WindowHost::present() {
  const HostTime t = now();
  const bool cursorPhase = (t / HostTime(kCursorBlinkPhase)) % 2 == 0;
  const bool textPhase = (t / HostTime(kTextBlinkPhase)) % 2 == 0;
  const bool blinkChanged =
      (cursorPhase != lastCursorPhase_ || textPhase != lastTextBlinkPhase_) && somethingBlinks();
  lastCursorPhase_ = cursorPhase;
  lastTextBlinkPhase_ = textPhase;
  if (!display_.changed && !windowNeedsFrame_ && !blinkChanged) return;
  renderDisplay(display_, cursorPhase, textPhase, frame_);
  display_.changed = false;
  const int sourceHeight = display_.mode == DisplayMode::kGraphics ? kPageHeight : kFrameHeight;
  const bool whole = windowNeedsFrame_ || sourceHeight != tapsForSourceHeight_;
  windowNeedsFrame_ = false;

  // The rectangle of the picture that differs from what the window shows.
  int firstRow = kFrameHeight;
  int lastRow = -1;
  int firstColumn = kFrameWidth;
  int lastColumn = -1;
  if (!whole) {
    for (int row = 0; row < kFrameHeight; ++row) {
      const std::uint32_t* now = &frame_[static_cast<std::size_t>(row) * kFrameWidth];
      const std::uint32_t* before = &shown_[static_cast<std::size_t>(row) * kFrameWidth];
      if (std::equal(now, now + kFrameWidth, before)) continue;
      firstRow = std::min(firstRow, row);
      lastRow = row;
      const auto left = std::mismatch(now, now + kFrameWidth, before).first - now;
      int right = kFrameWidth - 1;
      while (now[right] == before[right]) --right;
      firstColumn = std::min(firstColumn, static_cast<int>(left));
      lastColumn = std::max(lastColumn, right);
    }
    if (lastRow < 0) return;  // redrawn, but the same picture: nothing to send
  }
  drawFrame(whole, firstRow, lastRow, firstColumn, lastColumn);
  shown_ = frame_;
  lastPresentTime_ = now();
  ++framesPresented_;
}

void WindowHost::drawFrame(bool whole, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const int outputWidth = surface->w;
  const int outputHeight = surface->h;
  const int sourceHeight = display_.mode == DisplayMode::kGraphics ? kPageHeight : kFrameHeight;

  // The largest 4:3 picture the window holds, centred.
  int width = outputWidth;
  int height = outputWidth * 3 / 4;
  if (height > outputHeight) {
    height = outputHeight;
    width = outputHeight * 4 / 3;
  }
  if (width <= 0 || height <= 0) return;
  const int left = (outputWidth - width) / 2;
  const int top = (outputHeight - height) / 2;

  // Each window pixel covers 1/scale picture pixels; where that span crosses into the next
  // picture pixel, the next one gets its share. Smaller than the picture, it takes the pixel
  // under its centre.
  auto buildTaps = [](std::vector<Tap>& taps, int outputs, int inputs) {
    taps.assign(static_cast<std::size_t>(outputs), Tap{});
    for (int out = 0; out < outputs; ++out) {
      const long long start = static_cast<long long>(out) * inputs;  // in 1/outputs pixels
      const long long end = start + inputs;
      Tap& tap = taps[static_cast<std::size_t>(out)];
      if (outputs < inputs) {
        tap.first = static_cast<int>((start + end) / 2 / outputs);
        continue;
      }
      tap.first = static_cast<int>(start / outputs);
      const long long boundary = static_cast<long long>(tap.first + 1) * outputs;
      if (end > boundary && tap.first + 1 < inputs) {
        tap.nextShare = static_cast<int>(((end - boundary) * 256 + inputs / 2) / inputs);
      }
    }
  };
  if (width != tapsForWidth_ || height != tapsForHeight_ || sourceHeight != tapsForSourceHeight_) {
    buildTaps(columnTaps_, width, kFrameWidth);
    buildTaps(rowTaps_, height, sourceHeight);
    tapsForWidth_ = width;
    tapsForHeight_ = height;
    tapsForSourceHeight_ = sourceHeight;
    whole = true;
  }

  // The window pixels that the changed picture pixels reach, with one to spare on each side.
  int x0 = 0;
  int x1 = width - 1;
  int y0 = 0;
  int y1 = height - 1;
  if (!whole) {
    lastRow = std::min(lastRow, sourceHeight - 1);
    if (firstRow > lastRow) return;
    x0 = std::max(0,
                  static_cast<int>(static_cast<long long>(firstColumn) * width / kFrameWidth) - 1);
    x1 = std::min(
        width - 1,
        static_cast<int>(static_cast<long long>(lastColumn + 1) * width / kFrameWidth) + 1);
    y0 =
        std::max(0, static_cast<int>(static_cast<long long>(firstRow) * height / sourceHeight) - 1);
    y1 =
        std::min(height - 1,
                 static_cast<int>(static_cast<long long>(lastRow + 1) * height / sourceHeight) + 1);
  }

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  auto put = [&](int x, int y, std::uint32_t rgb) {
    auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(y) * surface->pitch;
    if (direct) {
      reinterpret_cast<std::uint32_t*>(row)[x] = 0xFF000000u | rgb;
      return;
    }
    const std::uint32_t mapped =
        SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel, &mapped,
                surface->format->BytesPerPixel);
  };
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  auto blend = [](std::uint32_t a, std::uint32_t b, int share) {
    if (share == 0 || a == b) return a;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int ca = static_cast<int>((a >> shift) & 0xFF);
      const int cb = static_cast<int>((b >> shift) & 0xFF);
      out |= static_cast<std::uint32_t>((ca * (256 - share) + cb * share) >> 8) << shift;
    }
    return out;
  };
  for (int y = y0; y <= y1; ++y) {
    const Tap& rowTap = rowTaps_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = &frame_[static_cast<std::size_t>(rowTap.first) * kFrameWidth];
    const std::uint32_t* lower = rowTap.nextShare > 0 ? upper + kFrameWidth : upper;
    for (int x = x0; x <= x1; ++x) {
      const Tap& columnTap = columnTaps_[static_cast<std::size_t>(x)];
      const int c = columnTap.first;
      const int d = columnTap.nextShare > 0 ? c + 1 : c;
      const std::uint32_t above = blend(upper[c], upper[d], columnTap.nextShare);
      const std::uint32_t below = blend(lower[c], lower[d], columnTap.nextShare);
      put(left + x, top + y, blend(above, below, rowTap.nextShare));
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect changed{left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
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

}  // namespace terno
