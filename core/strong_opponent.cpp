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
  const int left = 2 * settings.playsPerPlayer - (state.moveNumber - 1);
  return left < empty ? left : empty;
}

std::shared_ptr<const OpeningBook> readOpeningBook(Console& console) {
  // The console reads items, which end at commas and line ends: the items of one line of the
  // file are put together again.
  std::vector<std::string> lines;
  try {
    console.openInputFile(kBookFileSlot, kBookFileName);
    int line = 0;
    while (!console.inputFile(kBookFileSlot).atEnd()) {
      std::string item = console.readTextItem(kBookFileSlot);
      const int itemLine = console.inputFile(kBookFileSlot).lastItemLine();
      if (itemLine != line || lines.empty()) {
        lines.push_back(std::move(item));
        line = itemLine;
      } else {
        lines.back() += "," + item;
      }
    }
    console.closeFile(kBookFileSlot);
  } catch (const FileError&) {
    return nullptr;
  }
  std::optional<OpeningBook> book = OpeningBook::fromLines(lines, nullptr);
  if (!book) return nullptr;
  return std::make_shared<const OpeningBook>(std::move(*book));
}

StrongComputer& runStrongComputer(RunContext& run) {
  if (!run.strongComputer) {
    run.strongComputer = std::make_unique<StrongComputer>(readOpeningBook(run.console));
  }
  return *run.strongComputer;
}

int chooseStrongCell(RunContext& run) {
  const int plies = pliesLeftInGame(run.settings, run.state);
  return runStrongComputer(run).choose(run.state.cells, run.state.turn, plies < 1 ? 1 : plies).cell;
}

}  // namespace terno
