#pragma once
// The pieces every menu screen shares: the double-line frame, the colour roles, the wait for a
// key, the "Incorrect Entry" notice, typing an item's number, and moving a choice marker.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/menu_context.h"
#include "model/game_keys.h"

namespace terno {

// Colour roles of the graphics edition's menus, foreground on background 0. The text edition
// shows everything in the one colour its start-up set.
namespace menu_color {
inline constexpr int kTitle = 15;
inline constexpr int kText = 7;
inline constexpr int kKeys = 15;  // key names inside an instruction, the opponent headings
inline constexpr int kBottomLine = 15;
inline constexpr int kValue = 9;  // the choice marker and typed values
inline constexpr int kNotice = 15;
}  // namespace menu_color

// Sets the foreground of a colour role in the graphics edition; does nothing in the text edition.
void setMenuColor(MenuContext& menu, int foreground);

// Writes text at row, column in the colour of its role, without ending the line.
void printMenuText(MenuContext& menu, int row, int column, std::string_view text, int role);

// "Use ARROW KEYS (↑↓)" followed by the rest of an instruction, starting at row, column: the
// key names in their own colour role.
void printArrowKeysInstruction(MenuContext& menu, int row, int column, std::string_view before,
                               std::string_view after);

// A double-line box on columns 2 to 79 of rows 1 to 25; hides the text cursor. The bottom line
// is written without ending the line, so the screen never scrolls.
void drawMenuFrame(MenuContext& menu);

// Polls until a key comes and returns it. Sleeps between polls.
std::string waitMenuKey(MenuContext& menu);

// The error tone and "Incorrect Entry" on row 24; the notice stays until the screen is cleared.
void showIncorrectEntry(MenuContext& menu);

// The item (1..n) a press of the pointer landed on, where item k stands on the rows from
// itemRows[k - 1] on, rowsPerItem of them, across the frame's inner columns. Nothing when there
// was no press or it landed beside the items.
std::optional<int> menuItemAt(const std::optional<PointerPress>& press,
                              const std::vector<int>& itemRows, int rowsPerItem = 1);

// Reads keys for a numbered menu whose prompt already stands at promptRow, echoing each one
// over the prompt's underscore, until a digit 1..n comes for one of the n items, which stand on
// itemRows; returns that digit. A press of the pointer on an item is its digit; one beside the
// items is no key.
std::string readMenuDigit(MenuContext& menu, int promptRow, const std::vector<int>& itemRows);

struct ChoiceMenuResult {
  int choice = 1;
  std::string key;  // the key that confirmed it: Enter, or F1 where the menu allows it
};

// Moves the "X" marker over the rows of a choice menu with the arrow keys (or 2 and 8), wrapping
// at both ends, until Enter (or F1, if f1Confirms) confirms. Stores nothing itself. A press of
// the pointer on a choice (which takes rowsPerChoice rows from its marker's row) puts the
// marker there, as the arrow keys would; a press on the marked choice is Enter.
ChoiceMenuResult runChoiceMenu(MenuContext& menu, const std::vector<int>& choiceRows,
                               int markerColumn, int currentChoice, bool f1Confirms,
                               int rowsPerChoice = 1);

}  // namespace terno
