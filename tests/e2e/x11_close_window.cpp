// x11_close_window NAME: asks the X window called NAME to close, as a window manager's close
// button does (a WM_DELETE_WINDOW message), and exits 0 when the message was sent.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Finds a window by its exact name and sends it a close request. The search goes depth first from
// the root window, testing a window before its children, and the first match wins; 0 means none
// was found. main exits with 2 on wrong usage and with 1 when the display or the window is
// missing.
Window findByName(Display* display, Window window, const char* name) {
  char* windowName = nullptr;
  if (XFetchName(display, window, &windowName) != 0 && windowName != nullptr) {
    const bool same = std::strcmp(windowName, name) == 0;
    XFree(windowName);
    if (same) return window;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // A window that cannot be queried counts as having no match, so the search goes on with its
  // siblings.
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = findByName(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-NAME\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_close_window: cannot open the display\n");
    return 1;
  }
  const Window window = findByName(display, DefaultRootWindow(display), argv[1]);
  if (window == 0) {
    std::fprintf(stderr, "x11_close_window: no window called %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs, which is why the atom goes into data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Xlib buffers requests; this waits until the server has processed the event.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
