#pragma once
// The keys the game and its menus test, as the console's pollKey returns them: one character,
// or a NUL character followed by the scan code. The function keys deliver texts of their own
// while a game runs: F1 a character that opens the help menu, F2 to F9 Esc, F10 a character
// that opens help pages 1 and 2. The numbered menus lend F1 to F5 out as digits and give them
// these texts back.

#include <string_view>

#include "platform/pointer.h"

namespace terno::game_key {

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1B";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kUp{"\0H", 2};
inline constexpr std::string_view kDown{"\0P", 2};
inline constexpr std::string_view kHelpMenu = "\xB1";   // what F1 delivers
inline constexpr std::string_view kHelpPages = "\xB2";  // what F10 delivers
// A press of the pointer, in its place among the keys; Console::pointerPress tells where it
// landed. Every loop that reads keys turns it into the key or move it stands for there.
inline constexpr char kPointerText[] = {'\0', static_cast<char>(scan::kPointer)};
inline constexpr std::string_view kPointer{kPointerText, 2};

inline constexpr int kFunctionKeyCount = 10;

// The text function key n (1..10) delivers while a game runs.
constexpr std::string_view functionKeyText(int n) {
  if (n == 1) return kHelpMenu;
  if (n == kFunctionKeyCount) return kHelpPages;
  return kEscape;
}

// Esc, F1 and F10 leave a move or the end-of-game prompt for the menus.
constexpr bool opensMenus(std::string_view key) {
  return key == kEscape || key == kHelpMenu || key == kHelpPages;
}

}  // namespace terno::game_key
