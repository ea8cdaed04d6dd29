#pragma once
// The escape menu, the player's way out of a running game: the help menu, the game setup
// menus, the game variables form, back to the game, or out of the program.

#include "menus/help_pages.h"
#include "menus/menu_context.h"
#include "menus/menu_result.h"

namespace terno {

// Returns once the chosen screen has been used: what the game variations asked for after item
// 2, to keep playing after items 1, 3 and 4. Item 5 clears the screen for the way out and
// answers kQuit; the caller ends the program.
MenuResult runEscapeMenu(MenuContext& menu, HelpPages& pages);

}  // namespace terno
