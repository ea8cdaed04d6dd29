// The escape menu and the help menu: their screens, the digits and function keys that choose an
// item, the keys they refuse, and the function keys given back on every way out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/escape_menu.h"
#include "menus/help_menu.h"
#include "support/menu_run.h"
#include "support/screen_fixture.h"

namespace terno {
namespace {

using testing_support::MenuRun;
using testing_support::readFixture;

MenuResult runEscape(MenuRun& run) {
  return runEscapeMenu(run.menu(), run.menus.helpPages());
}
void runHelp(MenuRun& run) {
  runHelpMenu(run.menu(), run.menus.helpPages());
}

// What the function keys deliver once a menu has returned.
std::vector<std::string> functionKeyTexts(MenuRun& run, int last) {
  for (int key = 1; key <= last; ++key) run.host.key(functionKey(key));
  std::vector<std::string> texts;
  for (int key = 1; key <= last; ++key) texts.push_back(run.console.pollKey());
  return texts;
}

const std::vector<std::string> kGameFunctionKeys = {"\xB1", "\x1B", "\x1B", "\x1B", "\x1B",
                                                    "\x1B", "\x1B", "\x1B", "\x1B", "\xB2"};

TEST(NumberedMenus, ScreensStandAtTheirCells) {
  {
    MenuRun run;
    run.host.check([&] { EXPECT_EQ(run.screen(), readFixture("menus_escape.txt")); }).keys("4");
    static_cast<void>(runEscape(run));
  }
  {
    MenuRun run;
    run.host.check([&] { EXPECT_EQ(run.screen(), readFixture("menus_help.txt")); }).keys("3");
    runHelp(run);
  }
}

// A key the escape menu refuses: the notice, the echo over the prompt's underscore, and the
// menu still waiting for a digit.
struct WrongKey {
  const char* name;
  PcKey key;
  std::string echo;  // as the screen shows it, in UTF-8
};

class EscapeMenuWrongKey : public testing::TestWithParam<WrongKey> {};

TEST_P(EscapeMenuWrongKey, IsAnIncorrectEntryAndTheMenuWaits) {
  const WrongKey& c = GetParam();
  MenuRun run;
  run.host.key(c.key).check([&] {
    EXPECT_EQ(run.host.textAt(24, 33, 47), "Incorrect Entry");
    EXPECT_EQ(run.host.textAt(23, 48, 49), c.echo + " ");
  });
  // The notice stays while the player tries again; the menu then takes a digit as usual.
  run.host.keys("9").check([&] {
    EXPECT_EQ(run.host.textAt(24, 33, 47), "Incorrect Entry");
    EXPECT_EQ(run.host.textAt(23, 48, 48), "9");
  });
  run.host.keys("4");
  EXPECT_EQ(runEscape(run), MenuResult::kKeepPlaying);
  EXPECT_EQ(run.titles, std::vector<std::string>{"ESCAPE MENU"});
  EXPECT_TRUE(run.host.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeMenuWrongKey,
                         testing::Values(WrongKey{"Zero", charKey('0'), "0"},
                                         WrongKey{"Six", charKey('6'), "6"},
                                         WrongKey{"Letter", charKey('a'), "a"},
                                         WrongKey{"Esc", kEscKey, " "},
                                         WrongKey{"UpArrow", scanKey(scan::kUp), " "},
                                         WrongKey{"F6DeliversEsc", functionKey(6), " "},
                                         WrongKey{"F10DeliversItsShade", functionKey(10), "▓"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The error tone always sounds, whatever the sound setting: 800 Hz for 0.22 s.
TEST(NumberedMenus, TheErrorToneSoundsForAWrongEntry) {
  for (const short soundOn : {1, 0}) {
    MenuRun run;
    run.settings.soundOn = soundOn;
    run.host.key(kEscKey).check([&] {
      ASSERT_EQ(run.host.tones().size(), 1u) << "sound " << soundOn;
      EXPECT_EQ(run.host.tones()[0].frequencyHz, 800) << "sound " << soundOn;
      EXPECT_EQ(run.host.tones()[0].length, std::chrono::milliseconds(220)) << "sound " << soundOn;
    });
    run.host.check([&] { run.host.clearTones(); }).keys("4");
    static_cast<void>(runEscape(run));
    EXPECT_TRUE(run.host.tones().empty()) << "a digit of the menu sounds nothing";
  }
}

TEST(NumberedMenus, F4LeavesTheEscapeMenuAndTheGameKeysAreBack) {
  MenuRun run;
  run.host.key(functionKey(4));
  EXPECT_EQ(runEscape(run), MenuResult::kKeepPlaying);
  EXPECT_TRUE(run.host.scriptDone());
  EXPECT_EQ(functionKeyTexts(run, 10), std::vector<std::string>(kGameFunctionKeys));
}

TEST(NumberedMenus, F1InTheEscapeMenuOpensTheHelpMenuWhoseItem3GoesBackToTheGame) {
  MenuRun run;
  run.host.key(functionKey(1)).check([&] { EXPECT_EQ(run.titles.back(), "Help Menu"); });
  run.host.key(functionKey(4)).check([&] {
    EXPECT_EQ(run.host.textAt(24, 33, 47), "Incorrect Entry");  // the help menu has no item 4
  });
  run.host.key(functionKey(3));
  static_cast<void>(runEscape(run));
  EXPECT_EQ(run.titles, (std::vector<std::string>{"ESCAPE MENU", "Help Menu"}));
  EXPECT_EQ(functionKeyTexts(run, 10), std::vector<std::string>(kGameFunctionKeys));
}

TEST(NumberedMenus, TheHelpMenuComesBackAfterEveryPage) {
  MenuRun run;
  run.settings.gameVariation = kVariationLimitedPlays;
  // While a page is shown the help menu's digit keys stay: F2 on the page is just a key.
  run.host.keys("1").key(functionKey(2)).keys("2").keys("x").keys("3");
  runHelp(run);
  EXPECT_EQ(run.titles, (std::vector<std::string>{"Help Menu", "RULES: LIMITED PLAYS", "Help Menu",
                                                  "HOW TO SELECT A BOX", "Help Menu"}));
  EXPECT_EQ(functionKeyTexts(run, 10), std::vector<std::string>(kGameFunctionKeys));
}

TEST(NumberedMenus, EscapeItems2And3OpenTheSetupMenusAndTheVariablesForm) {
  {
    MenuRun run;
    run.host.keys("2\r\r");  // keeping every choice still shows every menu of the sequence
    EXPECT_EQ(runEscape(run), MenuResult::kKeepPlaying);
    EXPECT_EQ(run.titles, (std::vector<std::string>{"ESCAPE MENU", "GAME VARIATIONS",
                                                    "SELECT GAMES PER MATCH"}));
  }
  {
    MenuRun run;
    run.host.keys("3\r");
    static_cast<void>(runEscape(run));
    EXPECT_EQ(run.titles, (std::vector<std::string>{"ESCAPE MENU", "CHANGE GAME VARIABLES"}));
  }
}

// Each way out of the escape menu and what it answers the game, which acts on nothing else.
struct EscapeOutcome {
  const char* name;
  std::vector<PcKey> keys;
  MenuResult result;
};

class EscapeMenuResult : public testing::TestWithParam<EscapeOutcome> {};

TEST_P(EscapeMenuResult, IsWhatTheChoiceDecided) {
  MenuRun run;
  for (const PcKey& key : GetParam().keys) run.host.key(key);
  EXPECT_EQ(runEscape(run), GetParam().result);
  EXPECT_TRUE(run.host.scriptDone());
}

const PcKey kDownKey = scanKey(scan::kDown);
const PcKey kUpKey = scanKey(scan::kUp);

INSTANTIATE_TEST_SUITE_P(
    Choices, EscapeMenuResult,
    testing::Values(
        EscapeOutcome{"HelpMenu", {charKey('1'), charKey('3')}, MenuResult::kKeepPlaying},
        EscapeOutcome{
            "VariationsKept", {charKey('2'), kEnterKey, kEnterKey}, MenuResult::kKeepPlaying},
        // Fill the cube to the timed variation: a new game.
        EscapeOutcome{"AnotherVariation",
                      {charKey('2'), kDownKey, kEnterKey, kEnterKey, kEnterKey},
                      MenuResult::kNewGame},
        // Player vs Computer to Player vs Player: a new match.
        EscapeOutcome{"AnotherOpponent",
                      {charKey('2'), kUpKey, kUpKey, kUpKey, kEnterKey, kEnterKey},
                      MenuResult::kNewMatch},
        EscapeOutcome{"AnotherMatchLength",
                      {charKey('2'), kEnterKey, kDownKey, kEnterKey},
                      MenuResult::kNewMatch},
        EscapeOutcome{
            "VariablesForm", {charKey('3'), charKey('0'), kEnterKey}, MenuResult::kKeepPlaying},
        EscapeOutcome{"ReturnToTheGame", {charKey('4')}, MenuResult::kKeepPlaying},
        EscapeOutcome{"ExitToDos", {charKey('5')}, MenuResult::kQuit}),
    [](const auto& info) { return std::string(info.param.name); });

class ExitToDos : public testing::TestWithParam<Edition> {};

TEST_P(ExitToDos, Item5LeavesABlankScreen) {
  MenuRun run(GetParam());
  run.host.keys("5");
  EXPECT_EQ(runEscape(run), MenuResult::kQuit);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(testing_support::trimRight(run.host.textAt(row, 1, kScreenColumns)), "") << row;
  }
  const TextCursor& cursor = run.host.display().text.cursor;
  if (GetParam() == Edition::kGraphics) {
    // An underline cursor at the top left, as the operating system expects to find it.
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, 1);
    EXPECT_EQ(cursor.column, 1);
    EXPECT_EQ(cursor.firstScanLine, 12);
    EXPECT_EQ(cursor.lastScanLine, 13);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, ExitToDos, testing::Values(Edition::kText, Edition::kGraphics),
                         [](const testing::TestParamInfo<Edition>& info) {
                           return info.param == Edition::kText ? "Text" : "Graphics";
                         });

TEST(NumberedMenus, TheGraphicsEditionColoursItsRoles) {
  MenuRun run(Edition::kGraphics);
  run.host.keys("0").check([&] {
    EXPECT_EQ(run.host.cellAt(1, 2).attribute, makeAttribute(15, 0, false));   // frame
    EXPECT_EQ(run.host.cellAt(2, 35).attribute, makeAttribute(15, 0, false));  // title
    EXPECT_EQ(run.host.cellAt(7, 20).attribute, makeAttribute(7, 0, false));   // an item
    EXPECT_EQ(run.host.cellAt(23, 20).attribute, makeAttribute(7, 0, false));  // the prompt
    // The notice stands one column further left than in the text edition, in bright white.
    EXPECT_EQ(run.host.textAt(24, 32, 46), "Incorrect Entry");
    EXPECT_EQ(run.host.cellAt(24, 32).attribute, makeAttribute(15, 0, false));
  });
  run.host.keys("4");
  static_cast<void>(runEscape(run));
}

TEST(NumberedMenus, TheTextEditionKeepsOneColour) {
  MenuRun run;
  run.console.setColor(15, 0, 0);  // as its start-up leaves it
  run.host.keys("0").check([&] {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(run.host.cellAt(row, column).attribute, makeAttribute(15, 0, false))
            << row << ", " << column;
      }
    }
  });
  run.host.keys("4");
  static_cast<void>(runEscape(run));
}

}  // namespace
}  // namespace terno
