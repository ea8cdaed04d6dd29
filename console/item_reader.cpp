#include "console/fence.h"

#include "console/item_reader.h"

#include <utility>

namespace terno {

ItemReader::ItemReader(std::string fileName, std::string bytes)
    : fileName_(std::move(fileName)), bytes_(std::move(bytes)) {}

void ItemReader::skipBlanks() {
  while (peekIs(' ')) ++position_;
}

void ItemReader::requireMore() {
  if (atEnd()) throw FileError(fileName_ + ": the file ends before all its items were read");
}

void ItemReader::consumeSeparator() {
  if (peekIs(',')) {
    ++position_;
  } else if (peekIs('\r')) {
    ++position_;
    if (peekIs('\n')) ++position_;
  }
}

int ItemReader::readNumber() {
  skipBlanks();
  requireMore();
  constexpr long kLimit = 1'000'000;  // far beyond any count a file holds; keeps the sum in range
  long value = 0;
  bool negative = false;
  bool inDigits = true;
  bool started = false;
  while (!atEnd()) {
    const char c = bytes_[position_];
    if (c == ' ' || c == ',' || c == '\r') break;
    ++position_;
    if (!inDigits) continue;
    if (c >= '0' && c <= '9') {
      started = true;
      if (value < kLimit) value = value * 10 + (c - '0');
    } else if ((c == '-' || c == '+') && !started) {
      negative = c == '-';
      started = true;
    } else if (c != '\n' && c != '\0') {
      inDigits = false;  // the number is what came before the first stray character
    }
  }
  if (peekIs(' ')) {
    // A number ended by a blank also takes the blanks after it and then a separator.
    skipBlanks();
  }
  consumeSeparator();
  return static_cast<int>(negative ? -value : value);
}

std::string ItemReader::readText() {
  lastItemCut_ = false;
  skipBlanks();
  requireMore();
  std::string item;
  if (peekIs('"')) {
    ++position_;
    while (!atEnd() && !peekIs('"')) {
      const char c = bytes_[position_++];
      if (c == '\0') continue;
      if (item.size() < kMaxItemLength) {
        item += c;
      } else {
        lastItemCut_ = true;  // a quoted item beyond the limit loses its tail
      }
    }
    if (peekIs('"')) ++position_;
    skipBlanks();
    consumeSeparator();
    return item;
  }
  while (!atEnd()) {
    const char c = bytes_[position_];
    if (c == ',' || c == '\r') {
      consumeSeparator();
      return item;
    }
    if (item.size() == kMaxItemLength) {
      lastItemCut_ = true;  // the rest of the line is the next item
      return item;
    }
    ++position_;
    if (c != '\n' && c != '\0') item += c;
  }
  return item;
}

}  // namespace terno
