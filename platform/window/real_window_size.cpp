/*
 * Asks the X server for a window's current size through the Xlib already loaded in the process,
 * and gives nothing on another video system or when a step fails.
 */
#include "platform/window/real_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace terno {

std::optional<WindowSize> realWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to know which layout of info the caller has, so it must be set before
  // the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // SDL loads Xlib itself when it draws on X11; the program does not link it a second time.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // RTLD_NOLOAD took no reference here, so there is nothing to close.
  if (xlib == nullptr) return std::nullopt;
  using GetGeometry = Status (*)(::Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                                 unsigned*, unsigned*);
  const auto getGeometry = reinterpret_cast<GetGeometry>(::dlsym(xlib, "XGetGeometry"));
  std::optional<WindowSize> size;
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  // A zero status is Xlib's failure: size stays empty, and the handle is still closed below.
  if (getGeometry != nullptr && getGeometry(info.info.x11.display, info.info.x11.window, &root, &x,
                                            &y, &width, &height, &border, &depth) != 0) {
    size = WindowSize{static_cast<int>(width), static_cast<int>(height)};
  }
  ::dlclose(xlib);
  return size;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace terno
