#pragma once
// The menus as the game reaches them: the title screen, the setup sequence, the escape and help
// menus and the help pages. Each entry draws its own screens on the text screen and returns
// when the player is done; none of them calls back into a game. Those that may change the
// game or the match answer with what the player decided, for the game to act on.

#include <string>

#include "menus/help_pages.h"
#include "menus/menu_context.h"
#include "menus/menu_result.h"

namespace terno {

class Menus {
 public:
  explicit Menus(MenuContext context);
  Menus(const Menus&) = delete;  // holds back-references
  Menus& operator=(const Menus&) = delete;

  // The graphics edition's opening screen; returns the key that ended it, if one did.
  std::string showTitleScreen();

  // The variations menu and its follow-up menus (game time, level of moves, games per match).
  MenuResult runVariationsMenu();

  MenuResult runEscapeMenu();
  void runHelpMenu();
  void showPagesOneAndTwo();

  // The text edition reads help page 1 at start-up, so that a missing file shows at once.
  void loadFirstHelpPage();

  MenuContext& context() { return context_; }
  HelpPages& helpPages() { return pages_; }

 private:
  MenuContext context_;
  HelpPages pages_{context_};  // after context_, which it refers to
};

}  // namespace terno
