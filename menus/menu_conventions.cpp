/*
 * Gives the text-screen menus their shared frame, coloured printing and input loops. Both loops,
 * one for typed digits and one for a marker moved among rows, take their keys from waitMenuKey and
 * pass pointer presses through menuItemAt. A press that counts as a selection is rewritten as the
 * matching key and then follows the keyboard's path. Colours are set only in the graphics edition,
 * so the same calls serve both.
 */
#include "console/fence.h"

#include "menus/menu_conventions.h"

namespace terno {
namespace {

// The inner area of the frame, where the menus' texts stand.
constexpr int kInnerFirstColumn = 3;
constexpr int kInnerLastColumn = 78;

}  // namespace

void setMenuColor(MenuContext& menu, int foreground) {
  if (menu.graphics()) menu.console.setColor(foreground);
}

void printMenuText(MenuContext& menu, int row, int column, std::string_view text, int role) {
  setMenuColor(menu, role);
  menu.console.setPrintPosition(row, column);
  menu.console.printText(text);
}

// The position is set once and the three pieces follow one another on the row; only the colour
// changes between them.
void printArrowKeysInstruction(MenuContext& menu, int row, int column, std::string_view before,
                               std::string_view after) {
  Console& console = menu.console;
  console.setPrintPosition(row, column);
  setMenuColor(menu, menu_color::kText);
  console.printText(before);
  setMenuColor(menu, menu_color::kKeys);
  console.printText("ARROW KEYS (\x18\x19)");
  setMenuColor(menu, menu_color::kText);
  console.printText(after);
}

void drawMenuFrame(MenuContext& menu) {
  Console& console = menu.console;
  if (menu.graphics()) console.setColor(15, 0);
  console.setPrintPosition(1, 2);
  console.setTextCursor(false, 0, 0);
  // One corner, 76 bars and the other corner make 78 characters, which fill columns 2 to 79 and
  // meet the side bars drawn below.
  console.printText("\xC9" + std::string(76, '\xCD') + "\xBB", true);
  for (int row = 2; row <= 24; ++row) {
    console.setPrintPosition(row, 2);
    console.printText("\xBA");
    console.setPrintPosition(row, 79);
    console.printText("\xBA");
  }
  console.setPrintPosition(25, 2);
  console.printText("\xC8" + std::string(76, '\xCD') + "\xBC");
}

// An empty string from pollKey means that no key is waiting. The result is therefore never empty,
// which readMenuDigit relies on when it takes the key's first character.
std::string waitMenuKey(MenuContext& menu) {
  std::string key = menu.console.pollKey();
  while (key.empty()) {
    menu.console.waitPollPass();
    key = menu.console.pollKey();
  }
  return key;
}

void showIncorrectEntry(MenuContext& menu) {
  Console& console = menu.console;
  if (menu.graphics()) {
    menu.speaker.beep();
    console.setPrintPosition(24, 32);
    console.setColor(menu_color::kNotice);
    console.printText("Incorrect Entry");
  } else {
    console.setPrintPosition(24, 33);
    console.printText("Incorrect Entry");
    menu.speaker.beep();
  }
}

namespace {

// What the prompt shows for a key: the character itself, or a blank for a control character or
// a key without one, which would otherwise print a stray glyph or a second column.
char echoOf(const std::string& key) {
  if (key.size() != 1) return ' ';
  // Where char is signed, codes from 128 up would be negative and pass for control characters
  // without this cast.
  const auto code = static_cast<unsigned char>(key.front());
  return code < 32 ? ' ' : key.front();
}

}  // namespace

// Gives the 1-based number of the pressed item, or nothing for a press on the graphics page,
// outside the frame's inner columns or between items. With rows 7, 9, 11 and one row per item, row
// 9 gives 2 and row 8 gives nothing.
std::optional<int> menuItemAt(const std::optional<PointerPress>& press,
                              const std::vector<int>& itemRows, int rowsPerItem) {
  if (!press || press->surface != DisplayMode::kText) return std::nullopt;
  if (press->column < kInnerFirstColumn || press->column > kInnerLastColumn) return std::nullopt;
  for (std::size_t i = 0; i < itemRows.size(); ++i) {
    if (press->row >= itemRows[i] && press->row < itemRows[i] + rowsPerItem) {
      return static_cast<int>(i) + 1;
    }
  }
  return std::nullopt;
}

std::string readMenuDigit(MenuContext& menu, int promptRow, const std::vector<int>& itemRows) {
  Console& console = menu.console;
  // Five rows give '5'. The scheme holds for at most nine items, because a choice is a single
  // digit.
  const auto highest = static_cast<unsigned char>('0' + itemRows.size());
  for (;;) {
    std::string key = waitMenuKey(menu);
    if (key == game_key::kPointer) {
      const std::optional<int> item = menuItemAt(console.pointerPress(), itemRows);
      // A press beside the items is passed over silently, without the error tone a wrong key gets.
      if (!item) continue;
      key = std::string(1, static_cast<char>('0' + *item));
    }
    // Column 48 is where the escape menu's prompt, 29 characters from column 20, has its
    // underscore. The key is echoed before it is checked, so a refused one shows as well.
    console.setPrintPosition(promptRow, 48);
    console.printText(std::string(1, echoOf(key)));
    // Keys of two characters begin with NUL and so compare below "1", like Esc and the shade
    // characters of F1 and F10.
    const auto first = static_cast<unsigned char>(key.front());
    if (key.size() == 1 && first >= '1' && first <= highest) return key;
    showIncorrectEntry(menu);
  }
}

// Returns the marked choice together with the key that confirmed it. currentChoice must lie in 1
// to the number of rows, as it is used as an index unchecked.
ChoiceMenuResult runChoiceMenu(MenuContext& menu, const std::vector<int>& choiceRows,
                               int markerColumn, int currentChoice, bool f1Confirms,
                               int rowsPerChoice) {
  Console& console = menu.console;
  const int count = static_cast<int>(choiceRows.size());
  int choice = currentChoice;
  auto writeMarker = [&](int which, bool on) {
    console.setPrintPosition(choiceRows[static_cast<std::size_t>(which - 1)], markerColumn);
    console.printText(on ? "X" : " ");
  };
  // Printing the marker moves the print position on, so this puts it back on the marked row after
  // each change.
  auto standOnMarker = [&] {
    console.setPrintPosition(choiceRows[static_cast<std::size_t>(choice - 1)], markerColumn);
  };

  setMenuColor(menu, menu_color::kValue);
  for (int which = 1; which <= count; ++which) writeMarker(which, which == choice);
  console.setTextCursor(true, 0, 13);
  standOnMarker();

  for (;;) {
    std::string key = waitMenuKey(menu);
    if (key == game_key::kPointer) {
      const std::optional<int> pressed =
          menuItemAt(console.pointerPress(), choiceRows, rowsPerChoice);
      if (!pressed) continue;
      if (*pressed != choice) {
        // Where the arrow keys would take it, one row at a time, silently.
        writeMarker(choice, false);
        choice = *pressed;
        writeMarker(choice, true);
        standOnMarker();
        continue;
      }
      // A press on the row already marked confirms it, just as Enter does; a press on another row
      // only moves the marker there.
      key = std::string(game_key::kEnter);
    }
    if (key == game_key::kEnter || (f1Confirms && key == game_key::kHelpMenu)) {
      if (!menu.graphics()) console.setTextCursor(false, 0, 0);
      return {choice, key};
    }
    int step = 0;
    if (key == game_key::kDown || key == "2") step = 1;
    if (key == game_key::kUp || key == "8") step = -1;
    if (step == 0) continue;
    writeMarker(choice, false);
    // Wraps at both ends; adding count keeps the remainder from going negative. With three
    // choices, up from 1 gives (0 - 1 + 3) % 3 + 1 = 3, and down from 3 gives (2 + 1 + 3) % 3 + 1
    // = 1.
    choice = (choice - 1 + step + count) % count + 1;
    writeMarker(choice, true);
    standOnMarker();
  }
}

}  // namespace terno
