// Both editions played with presses of the pointer: the setup menus' choices, the moves on the
// board, the numbered menus, the help pages, the variables form and the end-of-game prompt.
// Each press must do what the keys it stands for do, and a press that lands on nothing must do
// nothing at all.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "graphics/board_drawing.h"
#include "graphics/graphics_edition_screen.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using testing_support::trimRight;

constexpr double kClickHz = 659;  // the cursor's click, "L64 N41"

std::string editionName(Edition edition) {
  return edition == Edition::kGraphics ? "Graphics" : "Text";
}

class PointerPlay : public testing::TestWithParam<Edition> {
 protected:
  PointerPlay()
      : session(GetParam(), host,
                [](Console& console, const GameSettings& settings,
                   GameState& state) -> std::unique_ptr<EditionScreen> {
                  if (GetParam() == Edition::kGraphics) {
                    return std::make_unique<GraphicsEditionScreen>(console, settings, state);
                  }
                  return std::make_unique<TextEditionScreen>(console, settings, state);
                },
                {TERNO_HELP_DATA}) {}

  bool graphics() const { return GetParam() == Edition::kGraphics; }

  // A press on a cell of the board as the edition draws it: on the middle of the text cell's
  // mark, or at the middle of the cell's parallelogram on the page.
  PointerPress onCell(int cell) const {
    if (graphics()) return PointerPress::onPage(cellX[cell] + 67, cellY[cell] - 17);
    const CellPosition p = splitCell(cell);
    return PointerPress::onText(3 + 2 * (p.row - 1) + 7 * (p.plane - 1),
                                32 + 5 * (p.column - 1) + 15 * (p.plane - 1));
  }
  // A press on the game screen beside the board.
  PointerPress besideTheBoard() const {
    return graphics() ? PointerPress::onPage(100, 100) : PointerPress::onText(1, 1);
  }

  void run() {
    try {
      session.run();
    } catch (const ScriptFinished&) {
    }
    EXPECT_TRUE(host.scriptDone());
  }

  std::string title() const {
    const std::string text = trimRight(host.textAt(2, 3, 78));
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }
  // The row of the choice marker "X" in its column, or 0 when none stands there.
  int markerRow(int column) const {
    for (int row = 3; row <= 22; ++row) {
      if (host.cellAt(row, column).character == 'X') return row;
    }
    return 0;
  }
  // Cursor clicks and all tones since the last call.
  int clicksSinceLastLook() {
    int clicks = 0;
    for (const Tone& tone : host.tones()) clicks += std::abs(tone.frequencyHz - kClickHz) < 1;
    host.clearTones();
    return clicks;
  }
  std::size_t tonesSinceLastLook() {
    const std::size_t count = host.tones().size();
    host.clearTones();
    return count;
  }

  // Start-up to the first move by presses alone: the title ended by one (graphics edition),
  // player against player chosen in the variations menu, seven games to win.
  void setUpByPresses() {
    if (graphics()) host.press(PointerPress::onText(12, 40));  // a press ends the title
    host.check([this] {
          EXPECT_EQ(title(), "GAME VARIATIONS");
          EXPECT_EQ(markerRow(18), 5);
        })
        .press(PointerPress::onText(15, 60))  // the line under the fourth choice's heading
        .check([this] { EXPECT_EQ(markerRow(18), 14) << "the marker on the fourth choice"; })
        .press(PointerPress::onText(3, 40))   // above the choices: nothing
        .press(PointerPress::onText(14, 79))  // on the frame: nothing
        .check([this] {
          EXPECT_EQ(title(), "GAME VARIATIONS");
          EXPECT_EQ(markerRow(18), 14);
        })
        .press(PointerPress::onText(14, 20))  // the marked choice: Enter
        .check([this] {
          EXPECT_EQ(title(), "SELECT GAMES PER MATCH");
          EXPECT_EQ(markerRow(23), 10);
        })
        .press(PointerPress::onText(12, 50))
        .check([this] { EXPECT_EQ(markerRow(23), 12); })
        .press(PointerPress::onText(12, 30))
        .check([this] {
          EXPECT_EQ(session.settings.opponentMode, kVersusPlayer);
          EXPECT_EQ(session.settings.gameVariation, kVariationFillCube);
          EXPECT_EQ(session.settings.gamesToWin, 7);
          EXPECT_EQ(session.state.turn, Side::X);
          EXPECT_EQ(session.state.cursorCell, kCentreCell);
          host.clearTones();
        });
  }

  HeadlessHost host;
  GameSession session;
};

TEST_P(PointerPlay, APressTakesTheCursorToItsCellWithOneClickAndASecondPlacesTheMark) {
  GameState& state = session.state;
  setUpByPresses();
  host.press(onCell(1))
      .check([&] {
        EXPECT_EQ(state.cursorCell, 1);
        EXPECT_EQ((CellPosition{state.cursorPlane, state.cursorRow, state.cursorColumn}),
                  splitCell(1));
        EXPECT_EQ(clicksSinceLastLook(), 1) << "two planes and a row away, yet one click";
        EXPECT_EQ(state.cells[1], kEmpty);
      })
      .press(onCell(1))
      .check([&] {
        EXPECT_EQ(state.cells[1], kMarkX);
        EXPECT_EQ(state.turn, Side::O);
        EXPECT_EQ(clicksSinceLastLook(), 0);
      })
      .press(onCell(27))
      .press(onCell(27))
      .check([&] {
        EXPECT_EQ(state.cells[27], kMarkO);
        EXPECT_EQ(state.turn, Side::X);
        EXPECT_EQ(state.cursorCell, 27);
        host.clearTones();
      })
      // X's move begins on O's cell: a press there is Enter on a full cell.
      .press(onCell(27))
      .check([&] {
        EXPECT_TRUE(session.screen->statusShown()) << "Box Occupied";
        EXPECT_EQ(state.turn, Side::X);
      })
      // Beside the board a press is no key: the message stays.
      .press(besideTheBoard())
      .check([&] {
        EXPECT_TRUE(session.screen->statusShown());
        EXPECT_EQ(tonesSinceLastLook(), 0u);
      })
      // Nor does it count between two unrecognised keys: the second still shows the hint.
      .keys("z")
      .check([&] { EXPECT_FALSE(session.screen->statusShown()); })
      .press(besideTheBoard())
      .keys("z")
      .check([&] { EXPECT_TRUE(session.screen->statusShown()) << "For Help, Press ESC"; })
      // A press that moves the cursor is a cursor key: it clears the message and the count.
      .press(onCell(14))
      .check([&] {
        EXPECT_FALSE(session.screen->statusShown());
        EXPECT_EQ(state.cursorCell, 14);
      })
      .keys("z")
      .check([&] {
        EXPECT_FALSE(session.screen->statusShown()) << "one unrecognised key after the move";
      });
  run();
}

TEST_P(PointerPlay, PressesChooseTheItemsOfTheMenusAndTurnTheHelpPages) {
  const std::string emptyNotice(15, ' ');
  setUpByPresses();
  host.key(kEscKey)
      .check([&] { EXPECT_EQ(title(), "ESCAPE MENU"); })
      .press(PointerPress::onText(8, 30))   // between two items
      .press(PointerPress::onText(23, 30))  // on the prompt
      .check([&] {
        EXPECT_EQ(title(), "ESCAPE MENU");
        EXPECT_EQ(host.textAt(24, 30, 48), std::string(19, ' ')) << "no Incorrect Entry";
        EXPECT_EQ(tonesSinceLastLook(), 0u) << "no error tone";
      })
      .press(PointerPress::onText(7, 60))  // "1 - Display Help Menu", far right of its text
      .check([&] { EXPECT_EQ(title(), "Help Menu"); })
      .press(PointerPress::onText(11, 22))  // "2 - How to Select a Box"
      .check([&] { EXPECT_NE(title(), "Help Menu") << "a help page"; })
      .press(PointerPress::onText(20, 5))  // anywhere: a key
      .check([&] { EXPECT_EQ(title(), "Help Menu"); })
      .press(PointerPress::onText(13, 21))  // "3 - Return to the Game"
      .check([&] {
        EXPECT_EQ(host.display().mode, graphics() ? DisplayMode::kGraphics : DisplayMode::kText);
        EXPECT_EQ(session.state.awaitingStart, 0);
      })
      .key(kEscKey)
      .press(PointerPress::onText(11, 40))  // "3 - Change Game Variables"
      .check([&] { EXPECT_EQ(title(), "CHANGE GAME VARIABLES"); })
      .press(PointerPress::onText(11, 20))  // the sound's line: no key
      .press(PointerPress::onText(13, 20))  // the speed's line: no key
      .check([&] { EXPECT_EQ(title(), "CHANGE GAME VARIABLES"); })
      .press(PointerPress::onText(24, 40))  // "Press RETURN to continue": Enter
      .check([&] {
        EXPECT_NE(title(), "CHANGE GAME VARIABLES");
        EXPECT_EQ(session.settings.soundOn, 1);
      })
      .key(kEscKey)
      .press(PointerPress::onText(13, 20))  // "4 - Return to the Game"
      .check([&] {
        EXPECT_EQ(host.display().mode, graphics() ? DisplayMode::kGraphics : DisplayMode::kText);
      });
  run();
}

TEST_P(PointerPlay, AWholeGameOfPressesEndsAtThePromptWhereAPressStartsTheNext) {
  GameState& state = session.state;
  setUpByPresses();
  int gamesBefore = -1;
  int presses = 0;
  // Every person plays the first empty cell: a press to take the cursor there unless it stands
  // there already, then a press to place the mark. At the prompt a press beside the board.
  host.setKeySource([&]() -> std::optional<PcKey> {
    // Two presses a move at most, and one at the prompt.
    if (++presses > 2 * kCellCount + 1) {
      ADD_FAILURE() << "the presses do not play the game";
      throw ScriptFinished{};
    }
    if (state.awaitingStart == 1) {
      if (gamesBefore >= 0) ADD_FAILURE() << "a second press was needed at the prompt";
      gamesBefore = state.gamesWonX + state.gamesWonO + state.catsGames;
      host.notePointerPress(besideTheBoard());
      return kPointerKey;
    }
    if (gamesBefore >= 0) throw ScriptFinished{};  // the next game's first move
    int target = 1;
    while (state.cells[target] != kEmpty) ++target;
    host.notePointerPress(onCell(target));
    return kPointerKey;
  });
  run();
  ASSERT_GE(gamesBefore, 0) << "the game never came to its prompt";
  EXPECT_EQ(state.gamesWonX + state.gamesWonO + state.catsGames, 1);
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(state.cells[cell], kEmpty) << cell;
}

INSTANTIATE_TEST_SUITE_P(Editions, PointerPlay, testing::Values(Edition::kText, Edition::kGraphics),
                         [](const testing::TestParamInfo<Edition>& info) {
                           return editionName(info.param);
                         });

}  // namespace
}  // namespace terno
