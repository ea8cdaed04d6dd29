/*
 * Draws the setup menus, lets runChoiceMenu move the marker, and turns the confirmed choice into
 * values in the shared settings. runVariationsMenu leads: it stores opponent and variation, then
 * calls the time or moves menu if the new variation has one, and the games-per-match menu in every
 * case. Each menu compares the choice with the old setting before overwriting it, and the results
 * are merged with combine, so the strongest request reaches the caller.
 */
#include "console/fence.h"

#include "menus/setup_menus.h"

#include <string>
#include <vector>

#include "menus/menu_conventions.h"

namespace terno {
namespace {

// The three limit menus share their rows and the marker column.
const std::vector<int> kLimitRows = {10, 12, 14};
// Two columns left of the choice texts, which the limit menus print from column 25.
constexpr int kLimitMarkerColumn = 23;

void startMenuScreen(MenuContext& menu) {
  menu.console.clearScreen();
  drawMenuFrame(menu);
}

void printSelectInstruction(MenuContext& menu) {
  printArrowKeysInstruction(menu, 5, 21, "Use ", " to select choice.");
}

// The choice (1..3) whose value equals the setting; the first if none does.
int choiceOf(short value, const short (&values)[3]) {
  // With 90 in force among the game times, the loop stops at i = 1 and returns 2. A setting
  // outside the list puts the marker on the first choice, and Enter then counts as a change: from
  // 60 seconds, confirming 180 asks for a new game.
  for (int i = 0; i < 3; ++i) {
    if (values[i] == value) return i + 1;
  }
  return 1;
}

// The result of confirming a value: a new game or match when it differs from the one in force.
MenuResult resultOfChange(bool changed, MenuResult invalidates) {
  return changed ? invalidates : MenuResult::kKeepPlaying;
}

}  // namespace

MenuResult runVariationsMenu(MenuContext& menu, HelpPages& pages) {
  GameSettings& settings = menu.settings;

  startMenuScreen(menu);
  printMenuText(menu, 2, 33, "GAME VARIATIONS", menu_color::kTitle);
  static constexpr const char* kVariationTexts[3] = {
      "Play until entire game cube is filled.",
      "Play until game cube filled or time expires.",
      "Play with limited number of moves.",
  };
  std::vector<int> rows;
  for (int choice = 1; choice <= 6; ++choice) {
    // Headings fall on rows 5, 8, 11, 14, 17 and 20, each with its text one row below; the same
    // rows go to runChoiceMenu, so the marker follows the drawing.
    const int row = 3 * choice + 2;
    rows.push_back(row);
    printMenuText(menu, row, 20, choice <= 3 ? "Player vs Computer" : "Player vs Player",
                  menu_color::kKeys);
    printMenuText(menu, row + 1, 23, kVariationTexts[(choice - 1) % 3], menu_color::kText);
  }
  printMenuText(menu, 24, 9, "Use ARROW KEYS (\x18\x19) to select choice, Press RETURN to continue",
                menu_color::kBottomLine);

  // A choice is its heading and the line under it.
  const ChoiceMenuResult result = runChoiceMenu(
      menu, rows, 18, variationChoice(settings.opponentMode, settings.gameVariation), false, 2);
  setMenuColor(menu, 15);
  const short opponent = opponentOfChoice(result.choice);
  const short variation = variationOfChoice(result.choice);
  // Both comparisons need the old settings, so they stand before the assignments. Going from
  // choice 2 to choice 6 changes opponent 0 to 1 and variation 2 to 3; the pair gives kNewMatch,
  // which outranks kNewGame.
  MenuResult decided =
      combine(resultOfChange(opponent != settings.opponentMode, MenuResult::kNewMatch),
              resultOfChange(variation != settings.gameVariation, MenuResult::kNewGame));
  settings.opponentMode = opponent;
  settings.gameVariation = variation;

  // Tests the variation just stored, so the follow-up menu fits the new choice and not the one the
  // player came in with.
  if (settings.gameVariation == kVariationTimed) decided = combine(decided, runGameTimeMenu(menu));
  if (settings.gameVariation == kVariationLimitedPlays) {
    decided = combine(decided, runMovesMenu(menu));
  }
  decided = combine(decided, runGamesPerMatchMenu(menu, pages));
  if (!menu.graphics()) menu.console.setTextCursor(false, 0, 0);
  return decided;
}

MenuResult runGameTimeMenu(MenuContext& menu) {
  static constexpr short kGameSeconds[3] = {180, 90, 45};
  static constexpr short kMoveSeconds[3] = {10, 7, 5};
  GameSettings& settings = menu.settings;

  startMenuScreen(menu);
  printMenuText(menu, 2, 33, "SELECT GAME TIME", menu_color::kTitle);
  printSelectInstruction(menu);
  printMenuText(menu, 8, 25, std::string(15, ' ') + "TIME FOR GAME  TIME FOR MOVE",
                menu_color::kText);
  printMenuText(menu, 9, 25,
                std::string(15, ' ') + std::string(13, '\xC4') + "  " + std::string(13, '\xC4'),
                menu_color::kText);
  printMenuText(menu, 10, 25, "Beginner       <180 seconds>   <10 seconds>", menu_color::kText);
  printMenuText(menu, 12, 25, "Intermediate   <90  seconds>   <7 seconds>", menu_color::kText);
  printMenuText(menu, 14, 25, "Expert         <45  seconds>   <5 seconds>", menu_color::kText);
  printMenuText(menu, 24, 28, "Press RETURN to continue", menu_color::kBottomLine);

  const int choice = runChoiceMenu(menu, kLimitRows, kLimitMarkerColumn,
                                   choiceOf(settings.gameSeconds, kGameSeconds), false)
                         .choice;
  // One index picks from both tables, so their entries must stay paired and in the order of the
  // printed rows: choice 2 gives 90 seconds for the game and 7 for a move. Only the game time is
  // compared; it is enough to tell the three pairs apart.
  const auto index = static_cast<std::size_t>(choice - 1);
  const MenuResult decided =
      resultOfChange(kGameSeconds[index] != settings.gameSeconds, MenuResult::kNewGame);
  settings.gameSeconds = kGameSeconds[index];
  settings.moveSeconds = kMoveSeconds[index];
  return decided;
}

MenuResult runMovesMenu(MenuContext& menu) {
  static constexpr short kPlays[3] = {10, 8, 6};
  GameSettings& settings = menu.settings;

  startMenuScreen(menu);
  printMenuText(menu, 2, 27, "SELECT LEVEL OF GAME MOVES", menu_color::kTitle);
  printSelectInstruction(menu);
  printMenuText(menu, 10, 25, "Beginner        <10 Moves>", menu_color::kText);
  printMenuText(menu, 12, 25, "Intermediate    <8  Moves>", menu_color::kText);
  printMenuText(menu, 14, 25, "Expert          <6  Moves>", menu_color::kText);
  printMenuText(menu, 24, 28, "Press RETURN to continue", menu_color::kBottomLine);

  const int choice = runChoiceMenu(menu, kLimitRows, kLimitMarkerColumn,
                                   choiceOf(settings.playsPerPlayer, kPlays), false)
                         .choice;
  // kPlays follows the printed rows from top to bottom, so choice 3, Expert, gives 6 plays.
  const short plays = kPlays[static_cast<std::size_t>(choice - 1)];
  const MenuResult decided = resultOfChange(plays != settings.playsPerPlayer, MenuResult::kNewGame);
  settings.playsPerPlayer = plays;
  return decided;
}

MenuResult runGamesPerMatchMenu(MenuContext& menu, HelpPages& pages) {
  static constexpr short kGames[3] = {5, 7, 10};
  GameSettings& settings = menu.settings;
  // Kept outside the loop so that a change confirmed with F1 still counts: from 5 games, F1 on 7
  // and then Enter on 5 stores 5 again but returns kNewMatch.
  MenuResult decided = MenuResult::kKeepPlaying;

  for (;;) {
    // Each pass redraws the whole menu, because the rules page has used the screen, and reads
    // gamesToWin again, so the marker returns to the value F1 confirmed.
    startMenuScreen(menu);
    printMenuText(menu, 2, 30, "SELECT GAMES PER MATCH", menu_color::kTitle);
    printSelectInstruction(menu);
    printMenuText(menu, 8, 38, "First to win:", menu_color::kText);
    printMenuText(menu, 9, 38, std::string(13, '\xC4'), menu_color::kText);
    printMenuText(menu, 10, 25, "Beginner        <5  games>", menu_color::kText);
    printMenuText(menu, 12, 25, "Intermediate    <7  games>", menu_color::kText);
    printMenuText(menu, 14, 25, "Expert          <10 games>", menu_color::kText);
    printMenuText(menu, 24, 21, "Press RETURN to continue, F1 for help", menu_color::kBottomLine);

    const ChoiceMenuResult result = runChoiceMenu(menu, kLimitRows, kLimitMarkerColumn,
                                                  choiceOf(settings.gamesToWin, kGames), true);
    const short games = kGames[static_cast<std::size_t>(result.choice - 1)];
    decided = combine(decided, resultOfChange(games != settings.gamesToWin, MenuResult::kNewMatch));
    settings.gamesToWin = games;
    if (result.key != game_key::kHelpMenu) break;
    pages.showRulesPage();
  }
  setMenuColor(menu, 15);
  return decided;
}

}  // namespace terno
