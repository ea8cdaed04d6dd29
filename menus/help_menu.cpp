/*
 * Loops over a three-item menu, redrawing it from a cleared screen on each pass because a help
 * page has replaced it. Only the last branch leaves the loop.
 */
#include "console/fence.h"

#include "menus/help_menu.h"

#include "menus/menu_conventions.h"
#include "menus/numbered_menu_keys.h"

namespace terno {

void runHelpMenu(MenuContext& menu, HelpPages& pages) {
  Console& console = menu.console;
  for (;;) {
    console.clearScreen();
    // The digit keys stay while a page is shown: the menu comes back to itself afterwards.
    setDigitFunctionKeys(console, 3);
    drawMenuFrame(menu);
    printMenuText(menu, 2, 35, "Help Menu", menu_color::kTitle);
    printMenuText(menu, 5, 20, "Select One of the Following:", menu_color::kText);
    printMenuText(menu, 9, 20, "1 - Rules of the Game", menu_color::kText);
    printMenuText(menu, 11, 20, "2 - How to Select a Box", menu_color::kText);
    printMenuText(menu, 13, 20, "3 - Return to the Game", menu_color::kText);
    printMenuText(menu, 17, 20, "Enter Your Selection Here ->_", menu_color::kText);

    const std::string digit = readMenuDigit(menu, 17, {9, 11, 13});
    if (digit == "1") {
      pages.showRulesPage();
    } else if (digit == "2") {
      pages.showBoxHelpPage();
    } else {
      // Every digit other than 1 or 2 ends up here. The count matches the 3 given to
      // setDigitFunctionKeys, and this is the only return, so the keys are put back once, on
      // leaving.
      restoreGameFunctionKeys(console, 3);
      return;
    }
  }
}

}  // namespace terno
