#pragma once
// The size the window really has on the screen, as the display server counts it.
//
// SDL takes the size it asked for as the window's: in full screen that is the screen's size,
// whether or not something made the window that large. With no window manager to do it on X11,
// nothing does, and a picture drawn for SDL's size would be cut off at the window's real edges.
// So the host asks the X server itself, through the Xlib that SDL has loaded.

#include <optional>

#include "platform/window/letterbox.h"

struct SDL_Window;

namespace terno {

// The window's size in pixels as the X server has it; nothing where the window is not an X11
// one or the server could not be asked.
std::optional<WindowSize> realWindowSize(SDL_Window* window);

}  // namespace terno
