/*
 * Passes each menu call on to a free function or to the help pages, lending them the one context
 * and page object held here.
 */
#include "console/fence.h"

#include "menus/menus.h"

#include "menus/escape_menu.h"
#include "menus/help_menu.h"
#include "menus/setup_menus.h"
#include "menus/title_screen.h"

namespace terno {

Menus::Menus(MenuContext context) : context_(context) {}

std::string Menus::showTitleScreen() {
  return terno::showTitleScreen(context_);
}

MenuResult Menus::runVariationsMenu() {
  return terno::runVariationsMenu(context_, pages_);
}

MenuResult Menus::runEscapeMenu() {
  return terno::runEscapeMenu(context_, pages_);
}

void Menus::runHelpMenu() {
  terno::runHelpMenu(context_, pages_);
}

void Menus::showPagesOneAndTwo() {
  pages_.showPagesOneAndTwo();
}

void Menus::loadFirstHelpPage() {
  // The page is requested first, since the load takes no page number of its own.
  pages_.requestPage(1);
  pages_.loadHelpPage();
}

}  // namespace terno
