// What a fresh start offers before the player has chosen anything: every setup menu's marker on
// its first choice (player against the computer filling the cube, 180 seconds, ten moves, five
// games), the sound on, and the edition's own speed in the variables form.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_edition_screen.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using testing_support::trimRight;

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : trimRight(text.substr(first));
}

// The row of the choice marker "X" in its column, or 0 when none stands there.
int markerRow(const HeadlessHost& host, int column) {
  for (int row = 3; row <= 22; ++row) {
    if (host.cellAt(row, column).character == 'X') return row;
  }
  return 0;
}

struct StartCase {
  const char* name;
  Edition edition;
  std::string speed;  // as the variables form shows it
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

// Start-up, then the escape menu twice from the game: once into the variations for the game
// time menu, which the first pass did not show, once into the variables form.
class StartValues : public testing::TestWithParam<StartCase> {
 protected:
  StartValues()
      : session(GetParam().edition, host,
                [](Console& console, const GameSettings& settings,
                   GameState& state) -> std::unique_ptr<EditionScreen> {
                  if (GetParam().edition == Edition::kGraphics) {
                    return std::make_unique<GraphicsEditionScreen>(console, settings, state);
                  }
                  return std::make_unique<TextEditionScreen>(console, settings, state);
                },
                {TERNO_HELP_DATA}) {
    host.setKeySource([this] { return nextKey(); });
  }

  // What each menu showed, one note per visit (by its title).
  std::map<std::string, std::vector<std::string>> seen;
  HeadlessHost host;
  GameSession session;

 private:
  std::optional<PcKey> nextKey() {
    const std::string title = trimmed(host.textAt(2, 3, 78));
    const bool newScreen = title != lastTitle_;
    lastTitle_ = title;
    if (newScreen) onScreen(title);
    if (queued_.empty()) return std::nullopt;
    const PcKey key = queued_.front();
    queued_.pop_front();
    return key;
  }

  void onScreen(const std::string& title) {
    const PcKey down = scanKey(scan::kDown);
    const PcKey up = scanKey(scan::kUp);
    std::vector<std::string>& notes = seen[title];
    if (title == "GAME VARIATIONS") {
      notes.push_back("marker row " + std::to_string(markerRow(host, 18)));
      // First the limited plays, the second time the timed variation.
      queued_ = notes.size() == 1 ? std::deque<PcKey>{down, down, kEnterKey}
                                  : std::deque<PcKey>{up, kEnterKey};
    } else if (title == "SELECT LEVEL OF GAME MOVES" || title == "SELECT GAME TIME" ||
               title == "SELECT GAMES PER MATCH") {
      notes.push_back("marker row " + std::to_string(markerRow(host, 23)));
      queued_ = {kEnterKey};
    } else if (title == "ESCAPE MENU") {
      notes.push_back("opened");
      queued_ = {charKey(escapeVisits_++ == 0 ? '2' : '3')};
    } else if (title == "CHANGE GAME VARIABLES") {
      notes.push_back("sound " + trimmed(host.textAt(11, 56, 60)));
      notes.push_back("speed " + trimmed(host.textAt(13, 56, 60)));
      queued_ = {kEnterKey};
    } else if (inGameScreen()) {
      // Back at the game after the variables form: done.
      if (seen.count("CHANGE GAME VARIABLES") != 0) throw ScriptFinished{};
      queued_ = {kEscKey};
    }
  }

  bool inGameScreen() {
    if (GetParam().edition == Edition::kGraphics) {
      return host.display().mode == DisplayMode::kGraphics;
    }
    return host.cellAt(2, 30).character == 0xC9;  // the board's top-left corner
  }

  std::string lastTitle_;
  std::deque<PcKey> queued_;
  int escapeVisits_ = 0;
};

TEST_P(StartValues, EveryMenuOffersItsFirstChoiceAndTheSpeedIsTheEditions) {
  EXPECT_THROW(session.run(), ScriptFinished);
  using Notes = std::vector<std::string>;
  // The variations marker first stands on player against the computer filling the cube (row
  // 5); the second time on the limited plays chosen at start-up.
  EXPECT_EQ(seen["GAME VARIATIONS"], (Notes{"marker row 5", "marker row 11"}));
  EXPECT_EQ(seen["SELECT LEVEL OF GAME MOVES"], Notes{"marker row 10"});  // ten moves
  EXPECT_EQ(seen["SELECT GAME TIME"], Notes{"marker row 10"});            // 180 seconds
  EXPECT_EQ(seen["SELECT GAMES PER MATCH"], (Notes{"marker row 10", "marker row 10"}));
  EXPECT_EQ(seen["ESCAPE MENU"], (Notes{"opened", "opened"}));
  EXPECT_EQ(seen["CHANGE GAME VARIABLES"], (Notes{"sound 1", "speed " + GetParam().speed}));
}

INSTANTIATE_TEST_SUITE_P(Editions, StartValues,
                         testing::Values(StartCase{"Text", Edition::kText, "50"},
                                         StartCase{"Graphics", Edition::kGraphics, "40"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terno
