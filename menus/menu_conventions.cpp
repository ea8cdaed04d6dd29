#include "menus/menu_conventions.h"

namespace terno {

void drawMenuFrame(MenuContext& menu) {
  Console& console = menu.console;
  if (menu.graphics()) console.setColor(15, 0);
  console.setPrintPosition(1, 2);
  console.setTextCursor(false, 0, 0);
  console.printText("\xC9" + std::string(76, '\xCD') + "\xBB", true);
  for (int row = 2; row <= 24; ++row) {
    console.setPrintPosition(row, 2);
    console.printText("\xBA");
    console.setPrintPosition(row, 79);
    console.printText("\xBA");
  }
  console.setPrintPosition(25, 2);
  console.printText("\xC8" + std::string(76, '\xCD') + "\xBC");
}

std::string waitMenuKey(MenuContext& menu) {
  std::string key = menu.console.pollKey();
  while (key.empty()) {
    menu.console.waitPollPass();
    key = menu.console.pollKey();
  }
  menu.state.lastKey = key;
  return key;
}

}  // namespace terno
