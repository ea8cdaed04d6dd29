#pragma once
// Reads the items of a text file the way the PC's sequential input does: items are separated
// by commas and line ends (a carriage return, optionally followed by a line feed), a text item
// may be quoted, and an item holds at most 255 characters.
//
// The reader works on the file's bytes in memory, so that it can be tested and fuzzed without
// touching the disk. Reading past the end is an error that names the file.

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

  bool atEnd() const { return position_ >= bytes_.size(); }
  // True when the last text item stopped at the item limit rather than at a separator: the rest
  // of its line is still to come.
  bool lastItemCut() const { return lastItemCut_; }
  const std::string& fileName() const { return fileName_; }

 private:
  bool peekIs(char c) const { return position_ < bytes_.size() && bytes_[position_] == c; }
  void skipBlanks();
  void requireMore();
  // Consumes a comma, or a carriage return with the line feed that follows it, if one is next.
  void consumeSeparator();

  std::string fileName_;
  std::string bytes_;
  std::size_t position_ = 0;
  bool lastItemCut_ = false;
};

}  // namespace terno
