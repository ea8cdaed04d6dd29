#include "programs/web_words.h"

#include <algorithm>

#include "platform/cp437.h"

namespace terno {
namespace {

// Box-drawing, block and shading characters of code page 437: the frames, not the words.
bool isFrame(std::uint8_t code) {
  return code >= 176 && code <= 223;
}

std::string place(short plane, short row, short column) {
  return "plane " + std::to_string(plane) + ", row " + std::to_string(row) + ", column " +
         std::to_string(column);
}

std::string cellPlace(int cell) {
  const int index = cell - 1;
  return place(static_cast<short>(index / 9 + 1), static_cast<short>(index % 9 / 3 + 1),
               static_cast<short>(index % 3 + 1));
}

const char* sideName(Side side) {
  return side == Side::X ? "X" : "O";
}

std::string lineCounts(const GameState& state) {
  const auto lines = [](short count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
  };
  return "X " + lines(state.linesX) + ", O " + lines(state.linesO);
}

void addSentence(std::string& words, const std::string& sentence) {
  if (sentence.empty()) return;
  if (!words.empty()) words += ' ';
  words += sentence;
  if (words.back() != '.' && words.back() != '?' && words.back() != '!') words += '.';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A line with a word in it, two letters or more: one of marks, digits or symbols alone (a
// row of the cube, a count, a row of ticks) is no news to tell.
bool hasWords(const std::string& line) {
  return std::adjacent_find(line.begin(), line.end(), [](char first, char second) {
           return isLetter(first) && isLetter(second);
         }) != line.end();
}

// The rows with words that differ from those of `before`.
std::vector<std::size_t> rowsChanged(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& before) {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const bool same = row < before.size() && before[row] == lines[row];
    if (!same && hasWords(lines[row])) rows.push_back(row);
  }
  return rows;
}

// The rows, in order, as sentences: rows one under the other make one sentence, as the screen
// breaks a message into short lines ("COMPUTER" above "WINS").
std::string rowsTold(const std::vector<std::string>& lines, const std::vector<std::size_t>& rows) {
  std::string words;
  std::string sentence;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i] != rows[i - 1] + 1) {
      addSentence(words, sentence);
      sentence.clear();
    }
    if (!sentence.empty()) sentence += ' ';
    sentence += lines[rows[i]];
  }
  addSentence(words, sentence);
  return words;
}

// A new screen is told by its first two lines: a menu's title and its first choice.
std::string firstLines(const std::vector<std::string>& lines) {
  std::string words;
  int told = 0;
  for (const std::string& line : lines) {
    if (line.empty() || told == 2) continue;
    addSentence(words, line);
    ++told;
  }
  return words;
}

}  // namespace

std::string boardWords(const GameState& state) {
  std::string words;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const short mark = state.cells[static_cast<std::size_t>(cell)];
    if (mark == kEmpty) continue;
    words += words.empty() ? "Marks: " : "; ";
    words += std::string(mark == kMarkX ? "X" : "O") + " at " + cellPlace(cell);
  }
  return words.empty() ? words : words + '.';
}

std::vector<std::string> screenLines(const Display& display) {
  std::vector<std::string> lines;
  if (display.mode != DisplayMode::kText) return lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    bool space = false;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t code = display.text.at(row, column).character;
      if (code == ' ' || code == 0 || isFrame(code)) {
        space = !line.empty();
        continue;
      }
      if (space) line += ' ';
      space = false;
      line += cp437ToUtf8(code);
    }
    lines.push_back(line);
  }
  return lines;
}

std::string GameWords::update(const GameState& state, const Display& display) {
  std::string words;
  std::vector<std::string> lines = screenLines(display);
  if (first_) {
    first_ = false;
    last_ = state;
    lines_ = lines;
    beforeMark_ = lines;
    return firstLines(lines);
  }
  // The board: marks placed, lines completed, the cursor and the turn. A mark is told together
  // with what it led to: its lines and the next turn, so the words wait for the turn to pass
  // (or the game to end) a few looks at most.
  const bool placed = state.cells != last_.cells;
  if (placed && state.turn == last_.turn && state.awaitingStart == 0 &&
      ++heldLooks_ < kMostHeldLooks) {
    return words;
  }
  heldLooks_ = 0;
  bool played = false;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const short mark = state.cells[static_cast<std::size_t>(cell)];
    if (mark == kEmpty || mark == last_.cells[static_cast<std::size_t>(cell)]) continue;
    addSentence(words, std::string(mark == kMarkX ? "X" : "O") + " played " + cellPlace(cell));
    played = true;
  }
  if (state.linesX > last_.linesX) addSentence(words, "X completed a line; " + lineCounts(state));
  if (state.linesO > last_.linesO) addSentence(words, "O completed a line; " + lineCounts(state));
  const bool moved = state.cursorCell != last_.cursorCell || state.turn != last_.turn;
  if ((moved || played) && state.awaitingStart == 0) {
    addSentence(words, std::string(sideName(state.turn)) + " to move, cursor at " +
                           place(state.cursorPlane, state.cursorRow, state.cursorColumn));
  }
  // The screen. At the game's end: the result and the prompt, all that has words and differs
  // from the screen as it stood before the last mark (which may have come with them). Else a
  // new screen is told by its first lines (a menu's title and what follows); lines that came
  // where there were none by all of them; a change of a line or two (the marked choice) by the
  // line that has it now. While the board speaks for itself its own lines are not told.
  if (played) beforeMark_ = lines_;
  if (state.awaitingStart != 0 && last_.awaitingStart == 0) {
    addSentence(words, rowsTold(lines, rowsChanged(lines, beforeMark_)));
  } else if (!played && !moved && lines != lines_) {
    std::vector<std::size_t> changed;
    std::vector<std::size_t> appeared;
    std::size_t shown = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
      if (!lines[row].empty()) ++shown;
      const std::string before = row < lines_.size() ? lines_[row] : std::string();
      if (lines[row] == before || !hasWords(lines[row])) continue;
      changed.push_back(row);
      if (before.empty()) appeared.push_back(row);
    }
    if (changed.size() * 2 > shown) {
      addSentence(words, firstLines(lines));
    } else if (!appeared.empty()) {
      addSentence(words, rowsTold(lines, appeared));
    } else if (changed.size() == 1) {
      addSentence(words, lines[changed[0]]);
    } else if (!changed.empty()) {
      // A marker that moved from one choice to another: the choice that has it now is the row
      // that grew.
      std::size_t told = changed[0];
      for (const std::size_t row : changed) {
        if (row < lines_.size() && lines[row].size() > lines_[row].size()) told = row;
      }
      addSentence(words, lines[told]);
    }
  }
  last_ = state;
  lines_ = std::move(lines);
  return words;
}

}  // namespace terno
