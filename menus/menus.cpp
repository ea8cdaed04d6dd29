#include "menus/menus.h"

#include "menus/menu_conventions.h"
#include "menus/title_screen.h"

namespace terno {

Menus::Menus(MenuContext context) : context_(context) {}

// The screens behind these entries arrive with the menus work; until then the game plays with
// the start values of its settings and every menu key returns straight to the game.
void Menus::showTitleScreen() {
  terno::showTitleScreen(context_);
}
void Menus::runVariationsMenu() {}
void Menus::runEscapeMenu() {}
void Menus::runHelpMenu() {}
void Menus::showPagesOneAndTwo() {}
void Menus::loadFirstHelpPage() {}

}  // namespace terno
