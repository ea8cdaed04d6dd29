// A whole game against each level of the computer in each variation, on the headless host: every
// O is the cell the level's choice gives for the board, drawing the game's own random numbers in
// order, and every level walks the cursor there with the classic computer's pauses, clicks and
// mark cue.

#include <gtest/gtest.h>

#include "core/computer_levels.h"
#include "core/computer_opponent.h"
#include "core/strong_opponent.h"
#include "support/gameplay_session.h"
#include "support/walked_cells.h"

namespace terno {
namespace {

using testing_support::GameplaySession;
using testing_support::ScreenCall;

struct LevelGameCase {
  const char* name;
  ComputerLevel level;
  short variation;
  short playsPerPlayer;
};

class LevelGame : public testing::TestWithParam<LevelGameCase> {};

bool isCursorCall(const ScreenCall& call) {
  return call.call.starts_with("hideCursor") || call.call.starts_with("showCursor");
}

const Tone* toneAt(const std::vector<Tone>& tones, HostTime at) {
  for (const Tone& tone : tones) {
    if (tone.start == at) return &tone;
  }
  return nullptr;
}

TEST_P(LevelGame, PlaysTheLevelsCellsWithTheGamesRandomNumbersAndTheClassicWalk) {
  const LevelGameCase& c = GetParam();
  GameplaySession game;
  game.settings().gameVariation = c.variation;
  game.settings().playsPerPlayer = c.playsPerPlayer;
  game.session.context.options.computer = c.level;
  game.seatX.plan = {1,  27, 2, 26, 3, 25, 5, 23, 7,  21, 9,  19, 11, 17,
                     13, 15, 4, 24, 6, 22, 8, 20, 10, 18, 12, 16, 14};
  constexpr int kSeed = 7;
  game.runGames(1, kSeed);

  // The game's random numbers again, from the same seed: only the computer draws on them.
  HeadlessHost replayHost;
  Console replay(replayHost, {TERNO_HELP_DATA});
  replay.seedRandom(kSeed);
  // The strong level plays by one strong computer the whole game, with the book.
  StrongComputer strong(readOpeningBook(replay));
  const LevelSources sources{[&replay] { return replay.randomUnit(); },
                             [&strong]() -> StrongComputer& { return strong; }};
  const bool limited = c.variation == kVariationLimitedPlays;
  const int plays = limited ? 2 * c.playsPerPlayer : kCellCount;
  const HostTime pause = 7 * game.settings().speed * kDelayUnit;
  const std::vector<ScreenCall>& calls = game.recording->calls();
  const std::vector<Tone>& tones = game.host.tones();

  Board cells{};
  int marks = 0;
  int cursor = kCentreCell;
  std::size_t turnEnd = 0;  // the last call of the game's own between the marks
  std::optional<Tone> markCueO;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    int cell = 0;
    int mark = 0;
    if (isCursorCall(calls[i])) continue;
    if (std::sscanf(calls[i].call.c_str(), "drawMark %d %d", &cell, &mark) != 2) {
      turnEnd = i;
      continue;
    }
    const int pliesLeft = std::min(plays - marks, kCellCount - marks);
    if (mark == kMarkO) {
      SCOPED_TRACE("play " + std::to_string(marks + 1));
      EXPECT_EQ(cell, chooseLevelCell(c.level, cells, Side::O, pliesLeft, sources));
      // Three pauses, then the cursor hidden; each step hidden, clicked and shown, a pause
      // after it; shown once more, and the O drawn with its cue.
      std::vector<ScreenCall> walk(calls.begin() + static_cast<std::ptrdiff_t>(turnEnd) + 1,
                                   calls.begin() + static_cast<std::ptrdiff_t>(i));
      const std::vector<int> path = walkedCells(cursor, cell);
      ASSERT_EQ(walk.size(), 2 + 2 * path.size());
      EXPECT_EQ(walk.front().call, "hideCursor " + std::to_string(cursor));
      EXPECT_EQ(walk.front().at, calls[turnEnd].at + 3 * pause);
      HostTime stepped = walk.front().at;
      for (std::size_t s = 0; s < path.size(); ++s) {
        const ScreenCall& hide = walk[1 + 2 * s];
        const ScreenCall& show = walk[2 + 2 * s];
        EXPECT_EQ(hide.at, s == 0 ? stepped : stepped + pause) << "step " << s + 1;
        const Tone* click = toneAt(tones, hide.at);
        ASSERT_NE(click, nullptr) << "a click at step " << s + 1;
        EXPECT_EQ(show.call, "showCursor " + std::to_string(path[s]));
        EXPECT_EQ(show.at, hide.at + click->length) << "step " << s + 1;
        stepped = show.at;
      }
      EXPECT_EQ(walk.back().call, "showCursor " + std::to_string(cell));
      EXPECT_EQ(walk.back().at, stepped + pause);
      EXPECT_EQ(calls[i].at, walk.back().at);
      const Tone* cue = toneAt(tones, calls[i].at);
      ASSERT_NE(cue, nullptr) << "the mark cue";
      if (!markCueO) markCueO = *cue;
      EXPECT_EQ(*cue, (Tone{markCueO->frequencyHz, calls[i].at, markCueO->length}))
          << "the same cue after every O";
    }
    cells[cell] = static_cast<short>(mark);
    cursor = cell;
    ++marks;
  }
  EXPECT_EQ(marks, plays);
  EXPECT_TRUE(markCueO.has_value());
  EXPECT_EQ(game.recording->callsStartingWith("showGameResult").size(), 1U);
}

std::vector<LevelGameCase> levelGames() {
  struct Named {
    const char* name;
    ComputerLevel level;
  };
  struct NamedVariation {
    const char* name;
    short variation;
    short playsPerPlayer;
  };
  static const Named levels[] = {{"Easy", ComputerLevel::kEasy},
                                 {"Classic", ComputerLevel::kClassic},
                                 {"Good", ComputerLevel::kGood},
                                 {"Strong", ComputerLevel::kStrong}};
  static const NamedVariation variations[] = {{"FillTheCube", kVariationFillCube, 10},
                                              {"Timed", kVariationTimed, 10},
                                              {"LimitedSix", kVariationLimitedPlays, 6},
                                              {"LimitedEight", kVariationLimitedPlays, 8},
                                              {"LimitedTen", kVariationLimitedPlays, 10}};
  static std::vector<std::string> names;
  std::vector<LevelGameCase> cases;
  names.reserve(std::size(levels) * std::size(variations));
  for (const Named& level : levels) {
    for (const NamedVariation& v : variations) {
      names.push_back(std::string(level.name) + v.name);
      cases.push_back({names.back().c_str(), level.level, v.variation, v.playsPerPlayer});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndVariations, LevelGame, testing::ValuesIn(levelGames()),
                         [](const testing::TestParamInfo<LevelGameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace terno
