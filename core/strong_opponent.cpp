/*
 * Connects the engine's strong computer to the current run. A choice first works out how many
 * plays remain, then uses the one computer kept in RunContext, creating it and trying the book
 * file if this is the first request.
 */
#include "console/fence.h"

#include "core/strong_opponent.h"

#include <string>
#include <vector>

#include "engine/strong_choice.h"

namespace terno {
namespace {

// The help pages read through slot 1.
constexpr int kBookFileSlot = 2;

}  // namespace

int pliesLeftInGame(const GameSettings& settings, const GameState& state) {
  int empty = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) empty += state.cells[cell] == kEmpty;
  if (settings.gameVariation != kVariationLimitedPlays) return empty;
  // With 10 plays each and moveNumber 6, five plays are done and 20 - 5 = 15 remain, fewer than
  // the 22 empty cells.
  const int left = 2 * settings.playsPerPlayer - (state.moveNumber - 1);
  return left < empty ? left : empty;
}

std::shared_ptr<const OpeningBook> readOpeningBook(Console& console) {
  std::vector<std::string> lines;
  try {
    console.openInputFile(kBookFileSlot, kBookFileName);
    while (!console.inputFile(kBookFileSlot).atEnd()) {
      lines.push_back(console.readTextLine(kBookFileSlot));
    }
    console.closeFile(kBookFileSlot);
  } catch (const FileError&) {
    return nullptr;
  }
  std::optional<OpeningBook> book = OpeningBook::fromLines(lines, nullptr);
  if (!book || book->size() == 0) return nullptr;
  return std::make_shared<const OpeningBook>(std::move(*book));
}

StrongComputer& runStrongComputer(RunContext& run) {
  if (!run.strongComputer) {
    // A null book is passed on as it is, and since the computer is kept, the file is not tried
    // again.
    run.strongComputer = std::make_unique<StrongComputer>(readOpeningBook(run.console));
  }
  return *run.strongComputer;
}

int chooseStrongCell(RunContext& run) {
  const int plies = pliesLeftInGame(run.settings, run.state);
  // The engine is asked for at least one ply even when the count has reached zero.
  return runStrongComputer(run).choose(run.state.cells, run.state.turn, plies < 1 ? 1 : plies).cell;
}

LevelSources levelSources(RunContext& run) {
  // Both functions hold a reference to run, so it must outlive them; the strong computer is made
  // only if the second is called.
  return {[&run] { return run.console.randomUnit(); },
          [&run]() -> StrongComputer& { return runStrongComputer(run); }};
}

}  // namespace terno
