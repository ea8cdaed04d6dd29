#include "console/fence.h"

#include "console/item_reader.h"

#include <utility>

namespace terno {

ItemReader::ItemReader(std::string fileName, std::string bytes)
    : fileName_(std::move(fileName)), bytes_(std::move(bytes)) {}

char ItemReader::take() {
  const char c = bytes_[position_++];
  // Lines are counted as an editor counts them, by their line feeds: a carriage return alone
  // ends an item but not a line.
  if (c == '\n') {
    if (previous_ != '\r' && lineFeedAloneLine_ == 0) lineFeedAloneLine_ = line_;
    ++line_;
  }
  previous_ = c;
  return c;
}

void ItemReader::skipBlanks() {
  while (peekIs(' ')) take();
}

void ItemReader::startItem() {
  skipBlanks();
  itemLine_ = line_;
  lineFeedAloneLine_ = 0;
}

void ItemReader::requireMore() {
  if (atEnd()) throw FileError(fileName_ + ": the file ends before all its items were read");
}

void ItemReader::consumeSeparator() {
  if (peekIs(',')) {
    take();
  } else if (peekIs('\r')) {
    take();
    if (peekIs('\n')) take();
  }
}

int ItemReader::readNumber() {
  startItem();
  requireMore();
  constexpr long kLimit = 1'000'000;  // far beyond any count a file holds; keeps the sum in range
  long value = 0;
  bool negative = false;
  bool inDigits = true;
  bool started = false;
  std::string written;
  bool anyDigit = false;
  while (!atEnd()) {
    const char c = bytes_[position_];
    if (c == ' ' || c == ',' || c == '\r') break;
    take();
    if (!inDigits) continue;
    if (c >= '0' && c <= '9') {
      started = true;
      anyDigit = true;
      written += c;
      if (value < kLimit) value = value * 10 + (c - '0');
    } else if ((c == '-' || c == '+') && !started) {
      negative = c == '-';
      started = true;
      written += c;
    } else if (c != '\n' && c != '\0') {
      inDigits = false;  // the number is what came before the first stray character
    }
  }
  numberText_ = anyDigit ? std::move(written) : std::string();
  if (peekIs(' ')) {
    // A number ended by a blank also takes the blanks after it and then a separator.
    skipBlanks();
  }
  consumeSeparator();
  return static_cast<int>(negative ? -value : value);
}

std::string ItemReader::readText() {
  lastItemCut_ = false;
  startItem();
  requireMore();
  std::string item;
  if (peekIs('"')) {
    take();
    while (!atEnd() && !peekIs('"')) {
      const char c = take();
      if (c == '\0') continue;
      if (item.size() < kMaxItemLength) {
        item += c;
      } else {
        lastItemCut_ = true;  // a quoted item beyond the limit loses its tail
      }
    }
    if (peekIs('"')) take();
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
    take();
    if (c != '\n' && c != '\0') item += c;
  }
  return item;
}

std::string ItemReader::readLine() {
  lastItemCut_ = false;
  requireMore();
  itemLine_ = line_;
  std::string line;
  while (!atEnd() && !peekIs('\r') && !peekIs('\n')) {
    const char c = take();
    if (c != '\0') line += c;
  }
  if (peekIs('\r')) take();
  if (peekIs('\n')) take();
  return line;
}

}  // namespace terno
