#pragma once
// While a numbered menu is shown, F1 to Fn deliver the digits 1 to n, so that a function key
// chooses the item of its number; on the way out they get back their texts of the game: F1 the
// help menu, F2 and on Esc. F6 to F10 are never changed.

#include <string>

#include "console/console.h"
#include "model/game_keys.h"

namespace terno {

inline void setDigitFunctionKeys(Console& console, int count) {
  for (int key = 1; key <= count; ++key) {
    console.setFunctionKeyText(key, std::string(1, static_cast<char>('0' + key)));
  }
}

inline void restoreGameFunctionKeys(Console& console, int count) {
  for (int key = 1; key <= count; ++key) {
    console.setFunctionKeyText(key, std::string(game_key::functionKeyText(key)));
  }
}

}  // namespace terno
