/*
 * Chooses a help page by number, reads it from its text file and shows it until a key is pressed.
 * The public show methods set requestedPage_ and call showHelpPage, which has loadHelpPage fill
 * page_ before drawing from it. The page last read stays in memory, so asking for it again does
 * not touch the file.
 */
#include "console/fence.h"

#include "menus/help_pages.h"

#include <algorithm>

#include "menus/menu_conventions.h"

namespace terno {
namespace {

constexpr int kHelpFileSlot = 1;

// The console's input slot as a source of a page's items.
struct ConsoleItems {
  Console& console;
  int readNumber() { return console.readNumberItem(kHelpFileSlot); }
  std::string readText() { return console.readTextItem(kHelpFileSlot); }
  bool lastItemCut() { return console.lastTextItemCut(kHelpFileSlot); }
  int lastItemLine() { return console.inputFile(kHelpFileSlot).lastItemLine(); }
  int lastItemLineFeedAloneLine() {
    return console.inputFile(kHelpFileSlot).lastItemLineFeedAloneLine();
  }
  std::string lastNumberText() { return console.inputFile(kHelpFileSlot).lastNumberText(); }
};

// The result is a view into text, which must outlive it; a text shorter than width comes back
// whole.
std::string_view clipped(const std::string& text, int width) {
  return std::string_view(text).substr(0, static_cast<std::size_t>(width));
}

}  // namespace

std::string helpFileName(int page) {
  // Only the last character of the number is used, so page 4 gives TERNO4.TXT, and page numbers
  // must stay single digits to name different files.
  const std::string number = Console::numberText(page);
  return "TERNO" + number.substr(number.size() - 1) + ".TXT";
}

// Drops the first character of the line and turns each 0xCD byte back into a comma; an empty line
// stays empty.
std::string restoreHelpLine(std::string line) {
  if (!line.empty()) line.erase(0, 1);
  std::replace(line.begin(), line.end(), '\xCD', ',');
  return line;
}

void HelpPages::loadHelpPage() {
  if (requestedPage_ == loadedPage_) return;
  Console& console = menu_.console;
  console.openInputFile(kHelpFileSlot, helpFileName(requestedPage_));
  ConsoleItems items{console};
  HelpPageText page;
  try {
    // Messages name the file by the path that was read: it may be one of several.
    page = readHelpPageText(items, console.inputFile(kHelpFileSlot).fileName());
  } catch (...) {
    // The slot is freed before the error travels on. page_ and loadedPage_ are still untouched
    // here, so the page before remains valid and a later request tries the file again.
    console.closeFile(kHelpFileSlot);
    throw;
  }
  console.closeFile(kHelpFileSlot);
  // Entries beyond the new count keep the lines of the page before, as the buffer always did;
  // they are never shown.
  for (int k = 1; k <= page.count; ++k) {
    page_.lines[static_cast<std::size_t>(k)] = std::move(page.lines[static_cast<std::size_t>(k)]);
  }
  page_.count = page.count;
  loadedPage_ = requestedPage_;
}

void drawHelpPageText(MenuContext& menu, const HelpPageText& page) {
  Console& console = menu.console;
  const std::string_view title = clipped(page.lines[1], kHelpTitleWidth);
  setMenuColor(menu, menu_color::kTitle);
  // Centres the title on column 40 after clipping: 20 characters start at column 30.
  console.setPrintPosition(2, 40 - static_cast<int>(title.size()) / 2);
  console.printText(title, true);
  setMenuColor(menu, menu_color::kText);
  // Line k is printed on row k + 1, so the last line that fits is one less than the last body row;
  // further lines are not shown.
  const int lastLine = std::min(page.count, kHelpLastBodyRow - 1);
  for (int k = 2; k <= lastLine; ++k) {
    console.setPrintPosition(k + 1, kHelpBodyColumn);
    console.printText(clipped(page.lines[static_cast<std::size_t>(k)], kHelpBodyWidth), true);
  }
  setMenuColor(menu, menu_color::kBottomLine);
  console.setPrintPosition(24, 28);
  console.printText("Press any key to Continue");
}

void HelpPages::showHelpPage() {
  Console& console = menu_.console;
  if (menu_.graphics()) console.setColor(15, 0);
  console.clearScreen();
  drawMenuFrame(menu_);
  loadHelpPage();
  drawHelpPageText(menu_, page_);
  waitMenuKey(menu_);
}

void HelpPages::showRulesPage() {
  // Pages 1 to 3 are used by the methods below, so the rules start after them: variation 1 reads
  // page 4.
  requestedPage_ = menu_.settings.gameVariation + 3;
  showHelpPage();
}

void HelpPages::showBoxHelpPage() {
  requestedPage_ = 3;
  showHelpPage();
}

void HelpPages::showPagesOneAndTwo() {
  requestedPage_ = 1;
  showHelpPage();
  requestedPage_ = 2;
  showHelpPage();
}

}  // namespace terno
