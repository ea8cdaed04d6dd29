#pragma once
// Reads the items of a text file the way the PC's sequential input does: items are separated
// by commas and line ends (a carriage return, optionally followed by a line feed), a text item
// may be quoted, and an item holds at most 255 characters.
//
// The reader works on the file's bytes in memory, so that it can be tested and fuzzed without
// touching the disk. Reading past the end is an error that names the file. It also keeps what
// a message about an item needs: the line of the file the item began on (lines as an editor
// counts them: neither a comma nor a carriage return alone ends one), a line feed that ended a line
// without a carriage return before it, and a number as it was written.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace terno {

// A help file or other input that cannot be used; the message names the file and the fault.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ItemReader {
 public:
  static constexpr std::size_t kMaxItemLength = 255;

  ItemReader(std::string fileName, std::string bytes);

  // Reads the next item as an integer: the digits (with an optional sign) up to the next blank,
  // comma or line end. Throws FileError at the end of the file.
  int readNumber();

  // Reads the next item as text. Throws FileError at the end of the file.
  std::string readText();

  // Reads the rest of the line as it stands, commas, quotes and blanks included, up to its line
  // end (a carriage return, a line feed or both), which it consumes; for the game's own files,
  // which are read by lines rather than items. Throws FileError at the end of the file.
  std::string readLine();

  bool atEnd() const { return position_ >= bytes_.size(); }
  // True when the last text item stopped at the item limit rather than at a separator: the rest
  // of its line is still to come.
  bool lastItemCut() const { return lastItemCut_; }
  // The line of the file (from 1) on which the last item began.
  int lastItemLine() const { return itemLine_; }
  // The first line that the last item ran past on a line feed alone, or 0 when every line end
  // it met had its carriage return.
  int lastItemLineFeedAloneLine() const { return lineFeedAloneLine_; }
  // The last number's sign and digits as the file writes them, however many; empty when it had
  // no digits.
  const std::string& lastNumberText() const { return numberText_; }
  const std::string& fileName() const { return fileName_; }

 private:
  bool peekIs(char c) const { return position_ < bytes_.size() && bytes_[position_] == c; }
  // The next byte, counting the line ends it passes.
  char take();
  void skipBlanks();
  // Skips the blanks before an item and notes where the item begins.
  void startItem();
  void requireMore();
  // Consumes a comma, or a carriage return with the line feed that follows it, if one is next.
  void consumeSeparator();

  std::string fileName_;
  std::string bytes_;
  std::size_t position_ = 0;
  int line_ = 1;
  char previous_ = '\0';
  int itemLine_ = 0;
  int lineFeedAloneLine_ = 0;
  std::string numberText_;
  bool lastItemCut_ = false;
};

}  // namespace terno
