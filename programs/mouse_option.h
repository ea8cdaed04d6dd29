#pragma once
// terno --mouse: the mouse plays as well as the keys (platform/terminal/terminal_mouse.h). A
// terminal that reports the mouse keeps its clicks for the program and so takes the player's
// text selection away; without the option terno asks the terminal for nothing. gterno and the
// web page always take the pointer: a window's or a page's clicks cost the player nothing.

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace terno {

inline constexpr std::string_view kMouseOption = "--mouse";

inline bool mouseAskedFor(std::span<const std::string_view> arguments) {
  return std::find(arguments.begin(), arguments.end(), kMouseOption) != arguments.end();
}

inline bool mouseAskedFor(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  return mouseAskedFor(arguments);
}

}  // namespace terno
