#pragma once
// What the benchmarks that set computers against each other share: the variations they play,
// the headless session a batch of games runs in, and the threads the batches are shared out
// among. Each batch is a session of its own, so the batches run side by side.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/game_options.h"
#include "core/main_loop.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace terno::computer_games {

struct Variation {
  const char* name;
  short gameVariation;
  short playsPerPlayer;
};

inline constexpr Variation kVariations[] = {
    {"fill the cube", kVariationFillCube, 10}, {"timed", kVariationTimed, 10},
    {"limited 6", kVariationLimitedPlays, 6},  {"limited 7", kVariationLimitedPlays, 7},
    {"limited 8", kVariationLimitedPlays, 8},  {"limited 10", kVariationLimitedPlays, 10},
};

// A text-edition session on `host` for games of the variation at speed 0, with the computer of
// `level` playing O and the game's random numbers seeded from `seed`. Its files are the source
// tree's data, so the strong computer plays with the book it ships with. The virtual clock may
// run for a year: a batch of timed games takes hours of game time.
inline std::unique_ptr<GameSession> makeSession(HeadlessHost& host, const Variation& variation,
                                                ComputerLevel level, unsigned seed) {
  auto session = std::make_unique<GameSession>(
      Edition::kText, host,
      [](Console& console, const GameSettings& settings,
         GameState& state) -> std::unique_ptr<EditionScreen> {
        return std::make_unique<TextEditionScreen>(console, settings, state);
      },
      std::vector<std::filesystem::path>{TERNO_BENCH_DATA});
  session->settings.gameVariation = variation.gameVariation;
  session->settings.playsPerPlayer = variation.playsPerPlayer;
  session->settings.speed = 0;
  session->settings.gameSeconds = 180;
  session->settings.moveSeconds = 10;
  session->context.options.computer = level;
  session->console.seedRandom(static_cast<int>(seed % 30000));
  host.setVirtualTimeLimit(std::chrono::hours(24 * 365));
  return session;
}

// Plays the session's games until its key source throws ScriptFinished.
inline void playUntilFinished(GameSession& session) {
  try {
    session.screen->enterGameScreen();
    runMainLoop(session.context);
  } catch (const ScriptFinished&) {
  }
}

// Runs work(0) .. work(count - 1) on `threads` threads, each taking the next job left.
inline void runJobs(int threads, std::size_t count, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t j = next++; j < count; j = next++) work(j);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace terno::computer_games
