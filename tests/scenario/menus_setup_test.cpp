// The game setup menus: which menus the sequence shows, what each confirmed choice stores, and
// which change raises which request flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/setup_menus.h"
#include "support/menu_run.h"
#include "support/screen_fixture.h"

namespace terno {
namespace {

using testing_support::MenuRun;
using testing_support::readFixture;

// Plays scripted keys through the setup menus and compares the titles shown, the stored settings,
// the request flags, the cells and the cursor with what is expected. A test builds a MenuRun, puts
// starting values into its settings, queues keys and checks on its host, and then calls
// runSequence. A check runs at its place in the queue, so it sees the screen as the earlier keys
// left it. The script has to be complete before runSequence, which comes back after the last menu
// is left. RequestFlags works from a table and looks at the end result; the other tests also look
// at the menus midway.
constexpr PcKey kDown = scanKey(scan::kDown);
constexpr PcKey kUp = scanKey(scan::kUp);
constexpr PcKey kF1 = functionKey(1);

// Compared whole with the entries of run.titles, so these must match the menus' titles letter for
// letter. Rules pages opened by F1 appear in the same list.
const std::string kVariations = "GAME VARIATIONS";
const std::string kGameTime = "SELECT GAME TIME";
const std::string kMoves = "SELECT LEVEL OF GAME MOVES";
const std::string kGamesPerMatch = "SELECT GAMES PER MATCH";

// What the sequence answers the game; the screens' tests leave it aside.
MenuResult runSequence(MenuRun& run) {
  return runVariationsMenu(run.menu(), run.menus.helpPages());
}

// Has no move time on purpose of the table's reading: moveSeconds keeps the value MenuRun starts
// with, which the cases expect as 7 wherever no menu stores another.
struct SettingsBefore {
  short opponentMode = kVersusComputer;
  short gameVariation = kVariationFillCube;
  short gameSeconds = 180;
  short playsPerPlayer = 10;
  short gamesToWin = 5;
};

struct FlagCase {
  const char* name;
  SettingsBefore before;
  std::vector<PcKey> keys;
  std::vector<std::string> titles;  // the menus shown, in order
  short opponentMode, gameVariation, gameSeconds, moveSeconds, playsPerPlayer, gamesToWin;
  short newGame, newMatch;  // whether the changes invalidate the game and the match
};

// A change of the match is a new match, which begins a new game as well.
MenuResult resultOf(const FlagCase& c) {
  if (c.newMatch == 1) return MenuResult::kNewMatch;
  return c.newGame == 1 ? MenuResult::kNewGame : MenuResult::kKeepPlaying;
}

class RequestFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(RequestFlags, FollowTheChangesMade) {
  const FlagCase& c = GetParam();
  MenuRun run;
  run.settings.opponentMode = c.before.opponentMode;
  run.settings.gameVariation = c.before.gameVariation;
  run.settings.gameSeconds = c.before.gameSeconds;
  run.settings.playsPerPlayer = c.before.playsPerPlayer;
  run.settings.gamesToWin = c.before.gamesToWin;
  for (const PcKey& key : c.keys) run.host.key(key);
  EXPECT_EQ(runSequence(run), resultOf(c));
  EXPECT_TRUE(run.host.scriptDone());
  EXPECT_EQ(run.titles, c.titles);
  EXPECT_EQ(run.settings.opponentMode, c.opponentMode);
  EXPECT_EQ(run.settings.gameVariation, c.gameVariation);
  EXPECT_EQ(run.settings.gameSeconds, c.gameSeconds);
  EXPECT_EQ(run.settings.moveSeconds, c.moveSeconds);
  EXPECT_EQ(run.settings.playsPerPlayer, c.playsPerPlayer);
  EXPECT_EQ(run.settings.gamesToWin, c.gamesToWin);
  EXPECT_FALSE(run.host.display().text.cursor.visible);
}

// Takes the defaults above: against the computer, fill the cube, 180 seconds, 10 plays, 5 games.
const SettingsBefore kStart;
// 90 seconds is the middle game time, so one Down reaches Expert (45) and one Up would reach
// Beginner (180).
const SettingsBefore kTimed{kVersusComputer, kVariationTimed, 90, 10, 5};
const SettingsBefore kLimited{kVersusPlayer, kVariationLimitedPlays, 180, 8, 7};

// The first two numbers after the titles are opponent (0 computer, 1 player) and variation (1 fill
// the cube, 2 timed, 3 limited plays). The variations menu lists the three variations against the
// computer, then the three against a player, so three Downs change the opponent alone. In
// DigitsMoveTheMarker, 2, 2, 8 go from choice 1 to 2, 3 and back to 2, the timed game; the next 8
// wraps from Beginner to Expert, giving 45 and 5 seconds. Fill the cube has no menu of its own
// between the variations and the games per match.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestFlags,
    testing::Values(
        // Keeping every choice stores nothing new and raises nothing.
        FlagCase{"KeepFillTheCube",
                 kStart,
                 {kEnterKey, kEnterKey},
                 {kVariations, kGamesPerMatch},
                 0,
                 1,
                 180,
                 7,
                 10,
                 5,
                 0,
                 0},
        FlagCase{"KeepTimed",
                 kTimed,
                 {kEnterKey, kEnterKey, kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 90,
                 7,
                 10,
                 5,
                 0,
                 0},
        FlagCase{"KeepLimited",
                 kLimited,
                 {kEnterKey, kEnterKey, kEnterKey},
                 {kVariations, kMoves, kGamesPerMatch},
                 1,
                 3,
                 180,
                 7,
                 8,
                 7,
                 0,
                 0},
        // Another opponent with the same variation: a new match only.
        FlagCase{"OpponentOnly",
                 kStart,
                 {kDown, kDown, kDown, kEnterKey, kEnterKey},
                 {kVariations, kGamesPerMatch},
                 1,
                 1,
                 180,
                 7,
                 10,
                 5,
                 0,
                 1},
        // Another variation with the same opponent: a new game only. The game-time menu
        // keeping Beginner still sets the move time that goes with it.
        FlagCase{"VariationOnly",
                 kStart,
                 {kDown, kEnterKey, kEnterKey, kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 180,
                 10,
                 10,
                 5,
                 1,
                 0},
        FlagCase{"ExpertGameTime",
                 kTimed,
                 {kEnterKey, kDown, kEnterKey, kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 45,
                 5,
                 10,
                 5,
                 1,
                 0},
        FlagCase{"BeginnerToExpertGameTime",
                 kStart,
                 {kDown, kEnterKey, kDown, kDown, kEnterKey, kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 45,
                 5,
                 10,
                 5,
                 1,
                 0},
        FlagCase{"FewerMoves",
                 kLimited,
                 {kEnterKey, kDown, kEnterKey, kEnterKey},
                 {kVariations, kMoves, kGamesPerMatch},
                 1,
                 3,
                 180,
                 7,
                 6,
                 7,
                 1,
                 0},
        FlagCase{"MoreGamesPerMatch",
                 kStart,
                 {kEnterKey, kDown, kDown, kEnterKey},
                 {kVariations, kGamesPerMatch},
                 0,
                 1,
                 180,
                 7,
                 10,
                 10,
                 0,
                 1},
        // Up from the first choice wraps to the last: player against player, limited moves.
        FlagCase{"UpWrapsToTheLastChoice",
                 kStart,
                 {kUp, kEnterKey, kEnterKey, kEnterKey},
                 {kVariations, kMoves, kGamesPerMatch},
                 1,
                 3,
                 180,
                 7,
                 10,
                 5,
                 1,
                 1},
        // The digits 2 and 8 move the marker like Down and Up.
        FlagCase{"DigitsMoveTheMarker",
                 kStart,
                 {charKey('2'), charKey('2'), charKey('8'), kEnterKey, charKey('8'), kEnterKey,
                  kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 45,
                 5,
                 10,
                 5,
                 1,
                 0},
        // F1 confirms nothing in the first three menus; other keys are ignored too.
        FlagCase{"F1AndOtherKeysIgnoredOutsideGamesPerMatch",
                 kStart,
                 {kF1, charKey('x'), kEscKey, kDown, kF1, kEnterKey, kF1, kEnterKey, kEnterKey},
                 {kVariations, kGameTime, kGamesPerMatch},
                 0,
                 2,
                 180,
                 10,
                 10,
                 5,
                 1,
                 0},
        // A flag once raised stays raised though a later menu brings the old value back.
        FlagCase{"RaisedFlagStaysWhenTheValueComesBack",
                 kStart,
                 {kEnterKey, kDown, kF1, kEnterKey, kUp, kEnterKey},
                 {kVariations, kGamesPerMatch, "RULES: FILL THE CUBE", kGamesPerMatch},
                 0,
                 1,
                 180,
                 7,
                 10,
                 5,
                 0,
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GamesPerMatch, F1StoresTheChoiceShowsTheRulesOfTheNewVariationAndComesBack) {
  MenuRun run;
  // Timed, then F1 on Intermediate in the games-per-match menu.
  run.host.key(kDown).key(kEnterKey).key(kEnterKey).key(kDown).key(kF1).check([&] {
    EXPECT_EQ(run.settings.gamesToWin, 7);
    EXPECT_EQ(run.titles.back(), "RULES: TIMED GAME");
  });
  run.host.keys("x").check([&] {
    // The menu again, its marker on the choice just stored.
    EXPECT_EQ(run.titles.back(), kGamesPerMatch);
    EXPECT_EQ(run.host.textAt(12, 23, 23), "X");
    EXPECT_EQ(run.host.textAt(10, 23, 23), " ");
  });
  run.host.key(kEnterKey);
  // The new variation asks for a new game, the new match length for a new match.
  EXPECT_EQ(runSequence(run), MenuResult::kNewMatch);
  EXPECT_EQ(run.settings.gamesToWin, 7);
}

// Each menu's screen, cell by cell, with the marker on the choice in force.
TEST(SetupMenus, ScreensStandAtTheirCells) {
  MenuRun run;
  run.settings.gameVariation = kVariationTimed;
  run.settings.gameSeconds = 90;
  run.host.check([&] { EXPECT_EQ(run.screen(), readFixture("menus_variations.txt")); });
  run.host.key(kEnterKey).check(
      [&] { EXPECT_EQ(run.screen(), readFixture("menus_game_time.txt")); });
  run.host.key(kEnterKey).check(
      [&] { EXPECT_EQ(run.screen(), readFixture("menus_games_per_match.txt")); });
  run.host.key(kEnterKey);
  static_cast<void>(runSequence(run));

  MenuRun moves;
  moves.settings.gameVariation = kVariationLimitedPlays;
  moves.settings.playsPerPlayer = 6;
  moves.host.key(kEnterKey).check(
      [&] { EXPECT_EQ(moves.screen(), readFixture("menus_moves.txt")); });
  moves.host.key(kEnterKey).key(kEnterKey);
  static_cast<void>(runSequence(moves));
}

TEST(SetupMenus, TheMarkerWrapsAndTheBlockCursorStandsOnIt) {
  MenuRun run;
  const auto markerAt = [&](int row) {
    const TextCursor& cursor = run.host.display().text.cursor;
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.firstScanLine, 0);
    EXPECT_EQ(cursor.lastScanLine, 13);
    EXPECT_EQ(cursor.row, row);
    EXPECT_EQ(cursor.column, 23);
    for (const int choiceRow : {10, 12, 14}) {
      EXPECT_EQ(run.host.textAt(choiceRow, 23, 23), choiceRow == row ? "X" : " ") << choiceRow;
    }
  };
  run.host.key(kEnterKey).check([&] { markerAt(10); });
  run.host.key(kDown).key(kDown).check([&] { markerAt(14); });
  run.host.key(kDown).check([&] { markerAt(10); });
  run.host.key(kUp).check([&] { markerAt(14); });
  run.host.key(kEnterKey);
  static_cast<void>(runSequence(run));
  EXPECT_EQ(run.settings.gamesToWin, 10);
}

TEST(SetupMenus, TheGraphicsEditionColoursItsRoles) {
  MenuRun run(Edition::kGraphics);
  run.host.check([&] {
    EXPECT_EQ(run.host.cellAt(2, 33).foreground(), 15);  // title
    EXPECT_EQ(run.host.cellAt(5, 20).foreground(), 15);  // opponent heading
    EXPECT_EQ(run.host.cellAt(6, 23).foreground(), 7);   // variation text
    EXPECT_EQ(run.host.cellAt(24, 9).foreground(), 15);  // bottom line
    EXPECT_EQ(run.host.cellAt(5, 18).foreground(), 9);   // marker
  });
  run.host.key(kEnterKey).check([&] {
    EXPECT_EQ(run.host.cellAt(5, 21).foreground(), 7);   // "Use "
    EXPECT_EQ(run.host.cellAt(5, 25).foreground(), 15);  // "ARROW KEYS"
    EXPECT_EQ(run.host.cellAt(5, 43).foreground(), 7);   // " to select choice."
    EXPECT_EQ(run.host.cellAt(10, 23).foreground(), 9);  // marker
    EXPECT_EQ(run.host.cellAt(10, 25).foreground(), 7);  // item text
  });
  run.host.key(kEnterKey);
  static_cast<void>(runSequence(run));
  EXPECT_EQ(run.console.currentForeground(), 15);
}

}  // namespace
}  // namespace terno
