#pragma once
// The help pages: six small text files, "TERNO1.TXT" to "TERNO6.TXT", one page each, read when
// a page is first wanted and kept in a buffer of one page, then shown on a framed screen until
// the player presses a key.
//
// A file holds the number of page lines on its first line, then one line per page line: the
// title first, then the body. Every line starts with a marker character that protects leading
// blanks from the item reader and is dropped after reading; a comma would end an item, so the
// files write character 205 where the page shows a comma.
//
// A file that cannot be used stops the program with a FileError naming the file and the fault:
// missing, ending before its lines, a count outside 2..30, a line that ends in a line feed
// without its carriage return, an empty line, or a line longer than the reader's 255
// characters; a line is named by its number in the file. What is read is shown only as far as
// it fits the frame.

#include <array>
#include <concepts>
#include <string>

#include "console/item_reader.h"
#include "menus/menu_context.h"

namespace terno {

inline constexpr int kHelpPageCount = 6;
inline constexpr int kMaxHelpLines = 30;  // the buffer's size
inline constexpr int kMinHelpLines = 2;   // a title and at least one body line
inline constexpr int kHelpLastBodyRow = 23;
inline constexpr int kHelpBodyColumn = 15;
inline constexpr int kHelpBodyWidth = 64;   // columns 15 to 78, inside the frame
inline constexpr int kHelpTitleWidth = 75;  // centred on column 40, it still clears the frame

// "TERNO" followed by the page's digit and ".TXT".
std::string helpFileName(int page);

// A line as read, without its marker and with every character 205 turned back into a comma.
std::string restoreHelpLine(std::string line);

// One page as it stands in the files: the title is lines[1], the body lines[2..count].
struct HelpPageText {
  std::array<std::string, kMaxHelpLines + 1> lines{};
  int count = 0;
};

// Where the page's items come from: the console's input slot, or a reader in memory.
// Besides the items, it tells where the last one began and how its lines ended, and the last
// number as written, for the messages (see ItemReader).
template <typename Items>
concept HelpItemSource = requires(Items items) {
  { items.readNumber() } -> std::convertible_to<int>;
  { items.readText() } -> std::convertible_to<std::string>;
  { items.lastItemCut() } -> std::convertible_to<bool>;
  { items.lastItemLine() } -> std::convertible_to<int>;
  { items.lastItemLineFeedAloneLine() } -> std::convertible_to<int>;
  { items.lastNumberText() } -> std::convertible_to<std::string>;
};

// Reads and checks one page's items; throws FileError naming fileName and the fault.
template <HelpItemSource Items>
HelpPageText readHelpPageText(Items& items, const std::string& fileName);

// Writes a loaded page on a framed screen: the title centred on row 2, the body from row 3 at
// column 15, the prompt on row 24. Whatever does not fit the frame is left out.
void drawHelpPageText(MenuContext& menu, const HelpPageText& page);

class HelpPages {
 public:
  explicit HelpPages(MenuContext& menu) : menu_(menu) {}
  HelpPages(const HelpPages&) = delete;  // holds a back-reference to the menus' context
  HelpPages& operator=(const HelpPages&) = delete;

  // Makes the buffer hold requestedPage; a page already loaded is not read again.
  void loadHelpPage();
  // Shows requestedPage and returns after the player's key.
  void showHelpPage();
  // The rules of the variation in force: page 4, 5 or 6.
  void showRulesPage();
  void showBoxHelpPage();
  void showPagesOneAndTwo();

  void requestPage(int page) { requestedPage_ = page; }
  int loadedPage() const { return loadedPage_; }
  int helpLineCount() const { return page_.count; }
  const std::string& helpLine(int k) const { return page_.lines[static_cast<std::size_t>(k)]; }

 private:
  MenuContext& menu_;
  HelpPageText page_;
  int loadedPage_ = 0;
  int requestedPage_ = 0;
};

// ---------------------------------------------------------------------------------------------

template <HelpItemSource Items>
HelpPageText readHelpPageText(Items& items, const std::string& fileName) {
  // Without their carriage returns the lines run together into one item; that is the fault to
  // report, not the length or the count the run-together item happens to give.
  const auto refuseLineFeedsAlone = [&] {
    if (const int line = items.lastItemLineFeedAloneLine()) {
      throw FileError(fileName + ": line " + std::to_string(line) +
                      " ends in a line feed alone; lines must end in CR LF");
    }
  };
  HelpPageText page;
  const int count = items.readNumber();
  refuseLineFeedsAlone();
  if (count < kMinHelpLines || count > kMaxHelpLines) {
    const std::string written = items.lastNumberText();
    throw FileError(fileName + ": line " + std::to_string(items.lastItemLine()) + " gives " +
                    (written.empty() ? std::string("no number of") : written) +
                    " page lines; a help page has " + std::to_string(kMinHelpLines) + " to " +
                    std::to_string(kMaxHelpLines));
  }
  for (int k = 1; k <= count; ++k) {
    std::string line = items.readText();
    refuseLineFeedsAlone();
    const std::string fileLine = std::to_string(items.lastItemLine());
    if (line.empty()) {
      throw FileError(fileName + ": line " + fileLine + " is empty; every page line starts " +
                      "with a marker character");
    }
    if (items.lastItemCut()) {
      throw FileError(fileName + ": line " + fileLine + " is longer than " +
                      std::to_string(ItemReader::kMaxItemLength) + " characters");
    }
    page.lines[static_cast<std::size_t>(k)] = restoreHelpLine(std::move(line));
  }
  page.count = count;
  return page;
}

}  // namespace terno
