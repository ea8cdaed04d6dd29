// The soak test: a random player drives whole runs of each edition on the headless host for a
// million keys. After every key the shared records must still hold values the game can hold,
// and the memory in use must not grow from one run to the next or within a run. "5 - Exit to
// DOS" ends a run; the next one starts fresh, as a player starting the program again would.
//
// TERNO_SOAK_KEYS, TERNO_SOAK_SECONDS and TERNO_SOAK_SEED change the number of keys per edition,
// the wall-clock cap and the player's seed.

#include <malloc.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "graphics/graphics_edition_screen.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using WallClock = std::chrono::steady_clock;

long environmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The keys the player draws from, with their weights.
enum class Kind { kKey, kWait, kAnyCharacter };
struct Choice {
  Kind kind;
  PcKey key;
  double weight;
};
constexpr Choice key(PcKey k, double weight) {
  return {Kind::kKey, k, weight};
}
constexpr Choice digit(char c, double weight) {
  return {Kind::kKey, charKey(static_cast<std::uint8_t>(c)), weight};
}
constexpr auto kChoices = std::to_array<Choice>({
    key(kEnterKey, 24),
    key(scanKey(scan::kLeft), 4),
    key(scanKey(scan::kRight), 4),
    key(scanKey(scan::kUp), 4),
    key(scanKey(scan::kDown), 4),
    key(scanKey(scan::kPageUp), 3),
    key(scanKey(scan::kPageDown), 3),
    key(scanKey(scan::kHome), 1),
    digit('4', 2),
    digit('6', 2),
    digit('8', 2),
    digit('2', 2),
    digit('9', 1),
    digit('3', 1.5),
    digit('7', 1),
    digit('1', 2),
    digit('5', 1.5),
    digit('0', 0.5),
    digit('S', 3),
    digit('s', 1),
    key(kEscKey, 0.4),
    key(functionKey(1), 0.2),
    key(functionKey(10), 0.2),
    key(functionKey(2), 0.05),
    key(functionKey(5), 0.05),
    key(functionKey(9), 0.05),
    key(kBackspaceKey, 0.5),
    key(scanKey(scan::kCentre), 0.1),
    key(scanKey(scan::kEnd), 0.1),
    key(scanKey(scan::kInsert), 0.05),
    key(scanKey(scan::kDelete), 0.05),
    key(scanKey(69), 0.05),  // keys the game has no use for: Num Lock, Esc's scan code alone
    key(scanKey(1), 0.05),
    {Kind::kAnyCharacter, {}, 0.5},
    {Kind::kWait, {}, 0.4},
    digit('y', 0.1),
});

// The player: keys drawn by weight, so that games progress (Enter and the cursor keys most
// often, S to start the next game) while every menu is reached now and then. Sometimes it
// stops typing for a while, so that blinking, the game clocks and the move clock run.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint32_t seed) : random_(seed) {
    std::vector<double> weights;
    for (const Choice& choice : kChoices) weights.push_back(choice.weight);
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }

  // A key, or nothing while the player waits.
  std::optional<PcKey> next() {
    if (quietPolls_ > 0) {
      --quietPolls_;
      return std::nullopt;
    }
    const Choice& choice = kChoices[pick_(random_)];
    if (choice.kind == Kind::kWait) {
      quietPolls_ = std::uniform_int_distribution<int>(1, 6000)(random_);
      return std::nullopt;
    }
    if (choice.kind == Kind::kAnyCharacter) {
      return charKey(
          static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random_)));
    }
    return choice.key;
  }

  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
  std::discrete_distribution<std::size_t> pick_;
  int quietPolls_ = 0;
};

// Where a key poll finds the program: in a game, or in the menus, whose frame stands on the
// text screen while it is shown. The menus may change a setting the game's counters depend on
// (the match length, the variation) and the game acts on it only when they are left.
bool inMenus(HeadlessHost& host) {
  return host.display().mode == DisplayMode::kText && host.cellAt(1, 2).character == 0xC9;
}

// What the shared records and the screen may hold at a key poll; the first fault found, or
// nothing.
std::optional<std::string> findFault(const GameSettings& settings, const GameState& state,
                                     const EditionScreen& screen, bool menusShown) {
  std::string fault;
  const auto in = [](int value, std::initializer_list<int> allowed) {
    for (const int a : allowed) {
      if (value == a) return true;
    }
    return false;
  };
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  const auto flag = [&](int value) { return in(value, {0, 1}); };

  if (!in(settings.opponentMode, {kVersusComputer, kVersusPlayer})) fault += "opponentMode ";
  if (!in(settings.gameVariation, {kVariationFillCube, kVariationTimed, kVariationLimitedPlays})) {
    fault += "gameVariation ";
  }
  if (!in(settings.gameSeconds, {180, 90, 45})) fault += "gameSeconds ";
  if (!in(settings.moveSeconds, {10, 7, 5})) fault += "moveSeconds ";
  if (!in(settings.playsPerPlayer, {10, 8, 6})) fault += "playsPerPlayer ";
  if (!in(settings.gamesToWin, {5, 7, 10})) fault += "gamesToWin ";
  if (!flag(settings.soundOn)) fault += "soundOn ";
  if (!within(settings.speed, 0, 999)) fault += "speed ";

  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (!in(state.cells[cell], {kEmpty, kMarkX, kMarkO}))
      fault += "cells[" + std::to_string(cell) + "] ";
  }
  if (!within(state.linesX, 0, kLineCount)) fault += "linesX ";
  if (!within(state.linesO, 0, kLineCount)) fault += "linesO ";
  for (const short cell : state.completedLine) {
    if (!within(cell, 0, kCellCount)) fault += "completedLine ";
  }
  if (!within(state.cursorPlane, 1, 3) || !within(state.cursorRow, 1, 3) ||
      !within(state.cursorColumn, 1, 3)) {
    fault += "cursor coordinates ";
  }
  if (!within(state.cursorCell, 1, kCellCount) ||
      state.cursorCell != cellNumber(state.cursorPlane, state.cursorRow, state.cursorColumn)) {
    fault += "cursorCell ";
  }
  if (state.turn != Side::X && state.turn != Side::O) fault += "turn ";
  // Between moves the turn highlight stands on the side to move; only the end-of-game prompt
  // shows the result there instead.
  if (state.awaitingStart == 0 && screen.highlightedSide() != state.turn) {
    fault += "highlightedSide ";
  }
  if (!within(state.secondsLeftX, 0, 180) || !within(state.secondsLeftO, 0, 180)) {
    fault += "secondsLeft ";
  }
  if (!within(state.moveSecondsLeft, 0, 10)) fault += "moveSecondsLeft ";
  for (const short value : {state.gameTimeExpired, state.moveTimedOut, state.awaitingStart}) {
    if (!flag(value)) fault += "a flag ";
  }
  if (!state.lastClockText.empty() && state.lastClockText.size() != 8) fault += "lastClockText ";
  if (!within(state.catsGames, 0, 32767)) fault += "catsGames ";
  if (!menusShown) {
    // A menu change of the match length is acted on once the menus are left.
    if (!within(state.gamesWonX, 0, settings.gamesToWin)) fault += "gamesWonX ";
    if (!within(state.gamesWonO, 0, settings.gamesToWin)) fault += "gamesWonO ";
    // Turns without a mark happen only when the move clock runs out.
    const int turns =
        settings.gameVariation == kVariationTimed ? 2 * 180 + kCellCount : kCellCount + 1;
    if (!within(state.moveNumber, 0, turns)) fault += "moveNumber ";
  }
  if (fault.empty()) return std::nullopt;
  return "out of range: " + fault;
}

std::string describe(const GameSettings& settings, const GameState& state,
                     const EditionScreen& screen) {
  std::ostringstream out;
  out << "settings: mode " << settings.opponentMode << ", variation " << settings.gameVariation
      << ", " << settings.gameSeconds << "/" << settings.moveSeconds << " s, plays "
      << settings.playsPerPlayer << ", games " << settings.gamesToWin << ", sound "
      << settings.soundOn << ", speed " << settings.speed << "\nstate: cells";
  for (int cell = 1; cell <= kCellCount; ++cell) out << ' ' << state.cells[cell];
  out << "\n  lines " << state.linesX << "/" << state.linesO << ", won " << state.gamesWonX << "/"
      << state.gamesWonO << ", cats " << state.catsGames << ", cursor " << state.cursorPlane
      << state.cursorRow << state.cursorColumn << "=" << state.cursorCell << ", turn "
      << sideLetter(state.turn) << ", highlight " << sideLetter(screen.highlightedSide())
      << ", move " << state.moveNumber << ", clocks " << state.secondsLeftX << "/"
      << state.secondsLeftO << "/" << state.moveSecondsLeft << ", flags " << state.gameTimeExpired
      << state.moveTimedOut << state.awaitingStart << ", status shown " << screen.statusShown()
      << "\n";
  return out.str();
}

std::string keyName(PcKey key) {
  if (key.code != 0) return "c" + std::to_string(key.code);
  return "s" + std::to_string(key.scan);
}

// Heap bytes in use (glibc's own count, exact to the byte).
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct SoakFinished {};
struct SoakFault {
  std::string message;
};

struct EditionCase {
  const char* name;
  Edition edition;
  ScreenFactory makeScreen;
};
void PrintTo(const EditionCase& edition, std::ostream* out) {
  *out << edition.name;
}

class Soak : public testing::TestWithParam<EditionCase> {};

TEST_P(Soak, RandomKeysKeepTheStateConsistentAndTheMemoryFlat) {
  const EditionCase& edition = GetParam();
  const long targetKeys = environmentNumber("TERNO_SOAK_KEYS", 1'000'000);
  const auto wallCap = std::chrono::seconds(environmentNumber("TERNO_SOAK_SECONDS", 240));
  const auto seed = static_cast<std::uint32_t>(environmentNumber("TERNO_SOAK_SEED", 20240611));
  RandomPlayer player(seed + static_cast<std::uint32_t>(edition.edition));

  const WallClock::time_point started = WallClock::now();
  long keys = 0;
  long polls = 0;
  int runs = 0;
  bool cappedByWallClock = false;
  std::deque<PcKey> recentKeys;
  // Games that reached their end, by (opponent mode, variation); and the settings seen at all.
  long gamesEnded[2][4] = {};
  long settingsSeen[2][4] = {};
  // The heap in use as a run starts: after the first few runs, and in the latest one. (Only
  // these two are kept, so that the measuring itself does not grow.)
  constexpr int kWarmUpRuns = 4;
  std::size_t heapAfterWarmUp = 0;
  std::size_t heapLatest = 0;
  std::size_t worstGrowthWithinRun = 0;
  const long residentAtStart = residentKiB();

  while (keys < targetKeys && !cappedByWallClock) {
    HeadlessHost host;
    // No run comes near a virtual month; a program that sleeps on without polling does.
    host.setVirtualTimeLimit(std::chrono::hours(24 * 30));
    GameSession session(edition.edition, host, edition.makeScreen, {TERNO_HELP_DATA});
    const std::size_t heapAtRunStart = heapInUse();
    bool firstPoll = true;
    short wasAwaitingStart = 0;

    host.setPollObserver([&] {
      ++polls;
      host.clearTones();  // what was sounded is not kept across a million keys
      GameSettings& settings = session.settings;
      const GameState& state = session.state;
      if (firstPoll) {
        // As a player who sets a fast speed in the variables form, so that pauses and blinks
        // take few polls; the menus may change it again.
        firstPoll = false;
        settings.speed = std::array<short, 5>{0, 0, 0, 1, 3}[player.random()() % 5];
        settings.soundOn = static_cast<short>(player.random()() % 2);
      }
      if (const std::optional<std::string> fault =
              findFault(settings, state, *session.screen, inMenus(host))) {
        std::ostringstream message;
        message << *fault << "\nafter key " << keys << " of run " << runs + 1 << "; last keys:";
        for (const PcKey key : recentKeys) message << ' ' << keyName(key);
        message << '\n' << describe(settings, state, *session.screen) << "screen:\n";
        for (const std::string& line : host.screenLines()) message << "  |" << line << "|\n";
        throw SoakFault{message.str()};
      }
      ++settingsSeen[settings.opponentMode][settings.gameVariation];
      if (state.awaitingStart == 1 && wasAwaitingStart == 0) {
        ++gamesEnded[settings.opponentMode][settings.gameVariation];
      }
      wasAwaitingStart = state.awaitingStart;
      if (polls % 65536 == 0) {
        const std::size_t inUse = heapInUse();
        if (inUse > heapAtRunStart) {
          worstGrowthWithinRun = std::max(worstGrowthWithinRun, inUse - heapAtRunStart);
        }
      }
    });
    host.setKeySource([&]() -> std::optional<PcKey> {
      if (keys >= targetKeys) throw SoakFinished{};
      const std::optional<PcKey> key = player.next();
      if (!key) return key;
      ++keys;
      recentKeys.push_back(*key);
      if (recentKeys.size() > 24) recentKeys.pop_front();
      if (keys % 4096 == 0 && WallClock::now() - started > wallCap) {
        cappedByWallClock = true;
        throw SoakFinished{};
      }
      return key;
    });

    try {
      session.run();
    } catch (const ExitToSystem&) {
    } catch (const SoakFinished&) {
    } catch (const SoakFault& fault) {
      FAIL() << edition.name << ": " << fault.message;
    } catch (const VirtualTimeLimit&) {
      FAIL() << edition.name << ": the program went on for a virtual month without a key poll"
             << " after key " << keys << "\n"
             << describe(session.settings, session.state, *session.screen);
    } catch (const std::exception& error) {
      FAIL() << edition.name << ": the run ended with \"" << error.what() << "\" after key "
             << keys;
    }
    ++runs;
    if (runs == kWarmUpRuns) heapAfterWarmUp = heapAtRunStart;
    heapLatest = heapAtRunStart;
  }

  const double seconds = std::chrono::duration<double>(WallClock::now() - started).count();
  std::printf("%s: %ld keys, %ld polls, %d runs in %.1f s (seed %u)%s\n", edition.name, keys, polls,
              runs, seconds, seed,
              cappedByWallClock ? ", stopped early by the wall-clock cap" : "");
  std::printf("  games ended by (opponent mode, variation):");
  long allGames = 0;
  int settingsUsed = 0;
  for (int mode = kVersusComputer; mode <= kVersusPlayer; ++mode) {
    for (int variation = kVariationFillCube; variation <= kVariationLimitedPlays; ++variation) {
      std::printf(" (%d,%d) %ld", mode, variation, gamesEnded[mode][variation]);
      allGames += gamesEnded[mode][variation];
      if (settingsSeen[mode][variation] > 0) ++settingsUsed;
    }
  }
  std::printf("\n  resident memory %ld KiB at the start, %ld KiB at the end\n", residentAtStart,
              residentKiB());
  if (cappedByWallClock) {
    RecordProperty("stopped_by_wall_clock", "true");
  }

  // Once the menus change the settings and games reach their end, every opponent mode and
  // variation must have been played to the end of a game.
  if (allGames > 0 && settingsUsed > 1) {
    for (int mode = kVersusComputer; mode <= kVersusPlayer; ++mode) {
      for (int variation = kVariationFillCube; variation <= kVariationLimitedPlays; ++variation) {
        EXPECT_GT(gamesEnded[mode][variation], 0)
            << "no game ended with opponent mode " << mode << " and variation " << variation;
      }
    }
  }

  // The heap in use when a run starts is the same from run to run once the first few have set
  // up what lives for the whole process; a run may use memory while it lasts, but a bounded
  // amount.
  constexpr std::size_t kSlackBytes = 64 * 1024;
  if (runs > kWarmUpRuns + 1) {
    EXPECT_LE(heapLatest, heapAfterWarmUp + kSlackBytes)
        << "the heap in use as a run starts grew from " << heapAfterWarmUp << " to " << heapLatest
        << " bytes over " << runs - kWarmUpRuns << " runs";
  }
  EXPECT_LE(worstGrowthWithinRun, 4u * 1024 * 1024)
      << "a run grew its heap by " << worstGrowthWithinRun << " bytes";
}

std::unique_ptr<EditionScreen> makeTextScreen(Console& console, const GameSettings& settings,
                                              GameState& state) {
  return std::make_unique<TextEditionScreen>(console, settings, state);
}

std::unique_ptr<EditionScreen> makeGraphicsScreen(Console& console, const GameSettings& settings,
                                                  GameState& state) {
  return std::make_unique<GraphicsEditionScreen>(console, settings, state);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, Soak,
    testing::Values(EditionCase{"text", Edition::kText, makeTextScreen},
                    EditionCase{"graphics", Edition::kGraphics, makeGraphicsScreen}),
    [](const testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terno
