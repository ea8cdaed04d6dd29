#pragma once
// The menus as the game reaches them: the title screen, the setup sequence, the escape and help
// menus and the help pages. Each entry draws its own screens on the text screen and returns
// when the player is done; none of them calls back into a game. Changes that invalidate the
// game or the match raise newGameRequested or newMatchRequested for the main loop.

#include "menus/help_pages.h"
#include "menus/menu_context.h"

namespace terno {

class Menus {
 public:
  explicit Menus(MenuContext context);
  Menus(const Menus&) = delete;  // holds back-references
  Menus& operator=(const Menus&) = delete;

  // The graphics edition's opening screen.
  void showTitleScreen();

  // The variations menu and its follow-up menus (game time, level of moves, games per match).
  void runVariationsMenu();

  void runEscapeMenu();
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
