// Whole limited-plays games: the plays panel, a drawn game, two lines from one play, and a
// match won in its fifth game.

#include <gtest/gtest.h>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using testing_support::GameplaySession;

// One script serves both modes. X's plan lists 13 cells although six are played, because the
// computer chooses its own cells and may take some that X was to use; the spare entries leave X
// somewhere to go.
TEST(LimitedPlaysGame, ThePanelCountsPairsOfPlaysDownToZeroThenGoes) {
  for (const short mode : {kVersusComputer, kVersusPlayer}) {
    GameplaySession game;
    game.settings().opponentMode = mode;
    game.settings().gameVariation = kVariationLimitedPlays;
    game.settings().playsPerPlayer = 6;
    game.seatX.plan = {5, 8, 12, 18, 19, 20, 1, 2, 3, 4, 6, 7, 9};
    game.seatO.plan = {1, 3, 9, 16, 21, 26};
    std::vector<std::string> shown;
    game.onPoll = [&] { shown.push_back(game.host.textAt(21, 11, 14)); };
    game.runGames(1);
    std::vector<std::string> panel;
    for (const std::string& call : game.recording->callsStartingWith("showPlays")) {
      panel.push_back(call);
    }
    // The panel opens at 6, then one count follows for each of the 12 plays: the plays still to
    // come, halved and rounded up. After the first play 11 remain, which shows 6; after the second
    // 10 remain, which shows 5; the last leaves 0.
    EXPECT_EQ(panel, (std::vector<std::string>{
                         "showPlaysPanel 6", "showPlaysLeft 6", "showPlaysLeft 5",
                         "showPlaysLeft 5", "showPlaysLeft 4", "showPlaysLeft 4", "showPlaysLeft 3",
                         "showPlaysLeft 3", "showPlaysLeft 2", "showPlaysLeft 2", "showPlaysLeft 1",
                         "showPlaysLeft 1", "showPlaysLeft 0"}))
        << "mode " << mode;
    EXPECT_EQ(shown.front(), " 6  ");
    EXPECT_EQ(game.recording->callsStartingWith("clearPlaysPanel").size(), 1U);
    // Six plays a side make 12 marks, so X's longer plan must not carry the game past its limit.
    EXPECT_EQ(game.recording->callsStartingWith("drawMark").size(), 12U) << "mode " << mode;
  }
}

// The plans block or leave open each pair that could grow into a line: X's 19 and 20 need 21,
// which O holds, and X's 5 and 8 need 2, which nobody plays. Changing a cell here can turn the
// draw into a win.
TEST(LimitedPlaysGame, NoLinesOnEitherSideIsACatsGame) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationLimitedPlays;
  game.settings().playsPerPlayer = 6;
  game.seatX.plan = {5, 8, 12, 18, 19, 20};
  game.seatO.plan = {1, 3, 9, 16, 21, 26};
  game.onPoll = [&] {
    // Polls during the moves are passed over, since the result and the games table are only
    // settled at the prompt.
    if (game.state().awaitingStart != 1) return;
    EXPECT_EQ(game.host.textAt(19, 14, 21), "  CATS  ");
    EXPECT_EQ(game.host.textAt(20, 14, 21), "  GAME  ");
    EXPECT_EQ(game.state().catsGames, 1);
    EXPECT_EQ(game.state().gamesWonX + game.state().gamesWonO, 0);
    // Neither heading of the line-count table keeps the highlight; CATS is emphasised.
    for (int column = 11; column <= 21; ++column) {
      EXPECT_EQ(game.host.cellAt(7, column).attribute, makeAttribute(15, 0, false)) << column;
    }
    for (int column = 20; column <= 23; ++column) {
      EXPECT_EQ(game.host.cellAt(14, column).attribute, makeAttribute(0, 7, false)) << column;
    }
    EXPECT_EQ(game.host.textAt(16, 20, 22), " 1 ");
  };
  game.runGames(1);
  EXPECT_EQ(game.recording->callsStartingWith("removeTurnHighlight").size(), 1U);
}

// X's fifth play, cell 5, joins 2 and 8 as well as 1 and 9, so both lines fall to a single mark.
// No other play of either side completes a line, which keeps the log down to these two
// presentations.
TEST(LimitedPlaysGame, APlayCompletingTwoLinesPresentsThemInTableOrder) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationLimitedPlays;
  game.settings().playsPerPlayer = 6;
  game.seatX.plan = {1, 9, 2, 8, 5, 12};
  game.seatO.plan = {19, 20, 22, 24, 26, 27};
  game.runGames(1);

  const auto& calls = game.recording->calls();
  std::vector<std::string> presented;
  std::vector<HostTime> highlightTimes;
  for (const auto& c : calls) {
    // The highlight also swaps after ordinary plays, so swaps count only once a line has been
    // presented; otherwise those of the earlier plays would come ahead of the expected list. The
    // cap of 20 merely keeps later swaps from piling up.
    if (c.call.rfind("setLineHighlight", 0) == 0 || c.call.rfind("showLineCount", 0) == 0 ||
        c.call.rfind("showLineCheck", 0) == 0 || c.call == "clearLineChecks" ||
        (c.call == "swapTurnHighlight" && !presented.empty() && presented.size() < 20)) {
      presented.push_back(c.call);
      if (c.call.rfind("setLineHighlight", 0) == 0) highlightTimes.push_back(c.at);
    }
  }
  // Each line runs through its whole presentation before the next begins, and the turn highlight
  // moves to O only after both. The running count rises line by line, from 1 to 2, rather than
  // jumping to the total.
  const std::vector<std::string> expected = {"setLineHighlight 2 5 8 on",
                                             "showLineCount X 1",
                                             "showLineCheck 1",
                                             "showLineCheck 2",
                                             "showLineCheck 3",
                                             "clearLineChecks",
                                             "setLineHighlight 2 5 8 off",
                                             "setLineHighlight 1 5 9 on",
                                             "showLineCount X 2",
                                             "showLineCheck 1",
                                             "showLineCheck 2",
                                             "showLineCheck 3",
                                             "clearLineChecks",
                                             "setLineHighlight 1 5 9 off",
                                             "swapTurnHighlight"};
  // This must stop the test on a short log, because the comparison below builds a range of
  // expected.size() entries from its start.
  ASSERT_GE(presented.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(presented.begin(), presented.begin() + expected.size()),
            expected);
  // Each line stands highlighted for the pause of 14 x speed delay units.
  ASSERT_EQ(highlightTimes.size(), 4U);
  // The recorded times alternate on and off, so 0 and 1 bracket the first line, 2 and 3 the
  // second. The pause is a lower bound, as the count and the checks are also shown in between.
  const HostTime pause = kDelayUnit * 14 * game.settings().speed;
  EXPECT_GE(highlightTimes[1] - highlightTimes[0], pause);
  EXPECT_GE(highlightTimes[3] - highlightTimes[2], pause);
  EXPECT_EQ(game.recording->callsStartingWith("showGameResult"),
            (std::vector<std::string>{"showGameResult X"}));
}

TEST(LimitedPlaysGame, AMatchIsWonInTheFifthWonGameAndTheNextStartsFromNothing) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationLimitedPlays;
  game.settings().playsPerPlayer = 6;
  game.settings().gamesToWin = 5;
  // X completes line 1 in every game, O never a line.
  game.seatX.plan = {1, 2, 3, 10, 12, 20};
  game.seatO.plan = {19, 21, 5, 7, 24, 26};
  std::vector<std::string> starters;
  std::vector<std::string> prompts;
  bool wasAtPrompt = true;
  game.onPoll = [&] {
    const GameState& state = game.state();
    // Starting with wasAtPrompt true makes the first poll of the first game look like a change
    // from prompt to play, so its starter is recorded too.
    if (state.awaitingStart == 0 && wasAtPrompt) {
      starters.push_back(game.host.textAt(23, 12, 19));
      if (game.finishedGames == 5) {
        // The sixth game: a new match, nothing in the games table.
        EXPECT_EQ(state.gamesWonX + state.gamesWonO + state.catsGames, 0);
        EXPECT_EQ(game.host.textAt(16, 11, 24), "   │   │      ");
        throw ScriptFinished{};
      }
    }
    if (state.awaitingStart == 1 && !wasAtPrompt) {
      prompts.push_back(game.host.textAt(19, 14, 21) + "|" + game.host.textAt(20, 14, 21) + "|" +
                        game.host.textAt(23, 12, 23) + "|" + game.host.textAt(24, 12, 23) + "|" +
                        game.host.textAt(25, 12, 20));
      // finishedGames goes up only after this poll, so 3 here means that the fourth game has just
      // ended, and the table already shows X's fourth win.
      if (game.finishedGames == 3) {
        EXPECT_EQ(game.host.textAt(16, 11, 12), " 4");
      }
    }
    wasAtPrompt = state.awaitingStart == 1;
  };
  game.runGames(6);
  // Starters alternate within a match. The sixth game would fall to O by that rule, but it opens a
  // new match, and so X starts again.
  EXPECT_EQ(starters, (std::vector<std::string>{"X STARTS", "O STARTS", "X STARTS", "O STARTS",
                                                "X STARTS", "X STARTS"}));
  const std::string nextGame = "PLAYER X|  WINS  |Press 'S'   |to Start    |New Game ";
  // The fifth win replaces the game result with the match result, so only the last entry differs.
  EXPECT_EQ(prompts,
            (std::vector<std::string>{nextGame, nextGame, nextGame, nextGame,
                                      " X WINS | MATCH  |Press 'S'   |to start    |New Match"}));
  EXPECT_EQ(game.recording->callsStartingWith("showMatchResult"),
            (std::vector<std::string>{"showMatchResult X"}));
}

}  // namespace
}  // namespace terno

namespace terno {
namespace {

TEST(EndOfGamePrompt, IgnoresOtherKeysAndGoesOnAfterSOrAMenu) {
  // Against a second person, so that each new game shows who starts it.
  struct Case {
    PcKey leave;
    const char* what;
  };
  for (const Case& c : {Case{charKey('s'), "s"}, Case{kEscKey, "Esc"}, Case{functionKey(1), "F1"},
                        Case{functionKey(10), "F10"}, Case{functionKey(5), "F5"}}) {
    testing_support::GameplaySession game;
    game.settings().opponentMode = kVersusPlayer;
    game.settings().gameVariation = kVariationLimitedPlays;
    game.settings().playsPerPlayer = 6;
    game.seatX.plan = {5, 8, 12, 18, 19, 20};
    game.seatO.plan = {1, 3, 9, 16, 21, 26};
    const std::vector<PcKey> ignored = {charKey('x'), kEnterKey, charKey('5'), scanKey(scan::kUp),
                                        kBackspaceKey};
    std::size_t pressed = 0;
    int promptPolls = 0;
    bool sawNextGame = false;
    // The value of pressed tells the stages apart: 0 to 4 sends the next ignored key, 5 sends the
    // leaving key, and 6 means that it has been sent. During the first game it is still 0, so no
    // key is returned and the plans play on.
    game.interject = [&]() -> std::optional<PcKey> {
      const GameState& state = game.state();
      if (state.awaitingStart == 1) {
        ++promptPolls;
        if (pressed < ignored.size()) return ignored[pressed++];
        if (pressed == ignored.size()) {
          // Counting the leaving key as well lets a further poll at the prompt fall through to the
          // failure below instead of sending the key again.
          ++pressed;
          return c.leave;
        }
        ADD_FAILURE() << c.what << " did not end the prompt";
        throw ScriptFinished{};
      }
      if (pressed > ignored.size()) {
        // The next game, on a fresh screen, started by O after the drawn first game.
        sawNextGame = true;
        EXPECT_EQ(game.host.textAt(23, 12, 19), "O STARTS") << c.what;
        EXPECT_EQ(game.host.textAt(18, 11, 24), std::string(14, ' ')) << c.what;  // no frame
        EXPECT_EQ(state.catsGames, 1) << c.what;
        throw ScriptFinished{};
      }
      return std::nullopt;
    };
    game.runGames(2);
    EXPECT_TRUE(sawNextGame) << c.what;
    // Five ignored keys and the leaving key take one prompt poll each, six in all; an ignored key
    // that ended the prompt early would make this fall short.
    EXPECT_EQ(promptPolls, static_cast<int>(ignored.size()) + 1) << c.what;
  }
}

}  // namespace
}  // namespace terno
