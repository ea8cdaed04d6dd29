#pragma once
// The help menu: the rules of the variation in force, how to select a box, or back to the game.
// It comes back after every page and stays until the player chooses item 3.

#include "menus/help_pages.h"
#include "menus/menu_context.h"

namespace terno {

void runHelpMenu(MenuContext& menu, HelpPages& pages);

}  // namespace terno
