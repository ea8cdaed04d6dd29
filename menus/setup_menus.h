#pragma once
// The game setup menus, always run as one sequence: the variations menu (opponent and
// variation in one list of six), then the game-time menu after the timed variation or the
// level-of-moves menu after the limited-plays variation, then the games-per-match menu.
//
// Each menu shows the choice in force, stores the confirmed one, and answers a new game or a
// new match when the change invalidates the game or the match; the sequence answers the most
// any of its menus asked for, even if a later menu brings the old value back.

#include "menus/help_pages.h"
#include "menus/menu_context.h"
#include "menus/menu_result.h"

namespace terno {

MenuResult runVariationsMenu(MenuContext& menu, HelpPages& pages);
MenuResult runGameTimeMenu(MenuContext& menu);
MenuResult runMovesMenu(MenuContext& menu);
// F1 confirms as well and then shows the rules page of the variation now in force.
MenuResult runGamesPerMatchMenu(MenuContext& menu, HelpPages& pages);

// The variations menu's choice 1..6 for a setting, and back.
inline int variationChoice(short opponentMode, short gameVariation) {
  return 3 * opponentMode + gameVariation;
}
inline short opponentOfChoice(int choice) {
  return choice >= 4 ? 1 : 0;
}
inline short variationOfChoice(int choice) {
  return static_cast<short>((choice - 1) % 3 + 1);
}

}  // namespace terno
