// x11_redraw_window WINDOW-ID: asks the X window to draw itself again whole, as when a window
// that covered it goes away (an Expose of its whole area), and exits 0 when that was asked.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "x11_redraw_window: %s is not a window id\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_redraw_window: cannot open the display\n");
    return 1;
  }
  // A width and height of 0 reach to the window's edges; True sends the Expose events.
  XClearArea(display, window, 0, 0, 0, 0, True);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
