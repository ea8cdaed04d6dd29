#pragma once
// While a numbered menu is shown, F1 to Fn deliver the digits 1 to n, so that a function key
// chooses the item of its number; on the way out they get back their texts of the game: F1 the
// help menu, F2 and on Esc. F6 to F10 are never changed.

#include <string>

#include "console/console.h"
#include "menus/menu_conventions.h"

namespace terno {

inline void setDigitFunctionKeys(Console& console, int count) {
  for (int key = 1; key <= count; ++key) {
    console.setFunctionKeyText(key, std::string(1, static_cast<char>('0' + key)));
  }
}

inline void restoreGameFunctionKeys(Console& console, int count) {
  console.setFunctionKeyText(1, std::string(menu_key::kHelpMenu));
  for (int key = 2; key <= count; ++key) {
    console.setFunctionKeyText(key, std::string(menu_key::kEscape));
  }
}

}  // namespace terno
