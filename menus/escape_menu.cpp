/*
 * Shows a five-item menu, waits for one valid choice and turns it into the MenuResult the game
 * acts on. The chosen screen runs inside the call, so control comes back to the caller only after
 * that screen is done.
 */
#include "console/fence.h"

#include "menus/escape_menu.h"

#include "menus/help_menu.h"
#include "menus/menu_conventions.h"
#include "menus/numbered_menu_keys.h"
#include "menus/setup_menus.h"
#include "menus/variables_form.h"

namespace terno {
namespace {

// The screen the program leaves behind.
MenuResult exitToDos(MenuContext& menu) {
  Console& console = menu.console;
  console.clearScreen();
  if (menu.graphics()) {
    console.setPrintPosition(1, 1);
    console.setTextCursor(true, 12, 13);
  }
  return MenuResult::kQuit;
}

}  // namespace

MenuResult runEscapeMenu(MenuContext& menu, HelpPages& pages) {
  Console& console = menu.console;
  console.clearScreen();
  setDigitFunctionKeys(console, 5);
  drawMenuFrame(menu);
  printMenuText(menu, 2, 35, "ESCAPE MENU", menu_color::kTitle);
  printMenuText(menu, 5, 20, "Select One of the Following:", menu_color::kText);
  printMenuText(menu, 7, 20, "1 - Display Help Menu", menu_color::kText);
  printMenuText(menu, 9, 20, "2 - Change Game Variations", menu_color::kText);
  printMenuText(menu, 11, 20, "3 - Change Game Variables", menu_color::kText);
  printMenuText(menu, 13, 20, "4 - Return to the Game", menu_color::kText);
  printMenuText(menu, 15, 20, "5 - Exit to DOS", menu_color::kText);
  printMenuText(menu, 23, 20, "Enter Your Selection Here ->_", menu_color::kText);

  // The rows must match those the items are printed on above, since a pointer press is turned into
  // a digit by its place in this list: row 11 is the third entry and gives "3".
  const std::string digit = readMenuDigit(menu, 23, {7, 9, 11, 13, 15});
  // Done before the choice is acted on, so that it covers the branches that return early too.
  restoreGameFunctionKeys(console, 5);
  if (digit == "1") {
    runHelpMenu(menu, pages);
  } else if (digit == "2") {
    return runVariationsMenu(menu, pages);
  } else if (digit == "3") {
    runVariablesScreen(menu);
  } else if (digit == "5") {
    return exitToDos(menu);
  }
  // Items 1 and 3 end here after their screens, and "4" matches no branch and comes straight here.
  return MenuResult::kKeepPlaying;
}

}  // namespace terno
