/*
 * Runs the form by switching between two field loops until one of them sees Enter. Both loops take
 * their keys from waitFieldKey and leave on an up or down arrow, which passes control to the other
 * field. A sound digit goes straight into the settings, while speed digits collect in a SpeedEntry
 * that runVariablesScreen owns and stores only after the last field is left.
 */
#include "console/fence.h"

#include "menus/variables_form.h"

#include "menus/menu_conventions.h"

namespace terno {
namespace {

constexpr int kSoundRow = 11;
constexpr int kSpeedRow = 13;
constexpr int kNewValueColumn = 67;
// Used both to draw the continue line and to recognise a press on it, so the two stay together.
constexpr int kBottomRow = 24;

bool isVerticalArrow(const std::string& key) {
  return key == game_key::kUp || key == game_key::kDown;
}

void drawVariablesScreen(MenuContext& menu) {
  Console& console = menu.console;
  const bool text = !menu.graphics();
  console.clearScreen();
  drawMenuFrame(menu);
  printMenuText(menu, 2, 30, "CHANGE GAME VARIABLES", menu_color::kTitle);
  printArrowKeysInstruction(menu, 5, text ? 24 : 14, "Use ", " to position cursor, Enter value.");
  printMenuText(menu, 8, 10, "Item", menu_color::kText);
  printMenuText(menu, 8, 50, "Present Value  New Value", menu_color::kText);
  printMenuText(menu, kSoundRow, 10, "Sound (1 = ON; 0 = OFF)", menu_color::kText);
  console.setPrintPosition(kSoundRow, 56);
  console.printNumber(menu.settings.soundOn);
  printMenuText(menu, kSpeedRow, 10, "Speed (999 = Slowest; 1 = Fastest)", menu_color::kText);
  console.setPrintPosition(kSpeedRow, 56);
  console.printNumber(menu.settings.speed);
  printMenuText(menu, 17, 15, "Speed controls cursor's blink rate", menu_color::kText);
  printMenuText(menu, 18, 15, "and speed of game.", menu_color::kText);
  printMenuText(menu, kBottomRow, text ? 28 : 30, "Press RETURN to continue",
                menu_color::kBottomLine);
  // Comes last because each printMenuText sets its own colour; what the fields print afterwards
  // takes this one.
  setMenuColor(menu, menu_color::kValue);
}

enum class FieldExit { kFinish, kOtherField };

// A press of the pointer on the bottom line, "Press RETURN to continue", is Enter: on a screen
// without a keyboard it is the way on. A press anywhere else is no key.
std::string waitFieldKey(MenuContext& menu) {
  for (;;) {
    const std::string key = waitMenuKey(menu);
    if (key != game_key::kPointer) return key;
    if (menuItemAt(menu.console.pointerPress(), {kBottomRow})) return std::string(game_key::kEnter);
  }
}

FieldExit runSoundField(MenuContext& menu) {
  Console& console = menu.console;
  console.setPrintPosition(kSoundRow, kNewValueColumn);
  // The speed field does not switch the cursor on itself; it relies on this call, as the form
  // starts in the sound field.
  console.setTextCursor(true, 0, 13);
  for (;;) {
    const std::string key = waitFieldKey(menu);
    if (key == game_key::kEnter) return FieldExit::kFinish;
    if (isVerticalArrow(key)) return FieldExit::kOtherField;
    if (key == "1" || key == "0") {
      menu.settings.soundOn = static_cast<short>(key.front() - '0');
      console.printText(key);
    }
    console.setPrintPosition(kSoundRow, kNewValueColumn);
  }
}

FieldExit runSpeedField(MenuContext& menu, SpeedEntry& entry) {
  Console& console = menu.console;
  console.setPrintPosition(kSpeedRow, kNewValueColumn);
  for (;;) {
    const std::string key = waitFieldKey(menu);
    if (key == game_key::kEnter) return FieldExit::kFinish;
    if (isVerticalArrow(key)) return FieldExit::kOtherField;
    if (key.size() == 1 && key.front() >= '0' && key.front() <= '9') {
      entry.type(key.front());
    } else if (key == game_key::kBackspace) {
      entry.backspace();
    }
    console.setPrintPosition(kSpeedRow, kNewValueColumn);
    // Backspace leaves a blank in the entry, and printing it wipes the old digit: 12 becomes 1 and
    // a blank.
    console.printText(entry.shown());
    // Places 1 to 4 map to columns 67 to 70, so after two digits the cursor waits at column 69.
    console.setPrintPosition(kSpeedRow, kNewValueColumn - 1 + entry.position());
  }
}

}  // namespace

// Position 4 means that all three places are full, so a fourth digit is refused. The character is
// not checked here; runSpeedField passes digits only.
bool SpeedEntry::type(char digit) {
  if (position_ > 3) return false;
  places_[static_cast<std::size_t>(position_ - 1)] = digit;
  ++position_;
  return true;
}

bool SpeedEntry::backspace() {
  if (position_ <= 1) return false;
  --position_;
  places_[static_cast<std::size_t>(position_ - 1)] = ' ';
  return true;
}

std::optional<short> SpeedEntry::value() const {
  if (places_[0] == '\0' || places_[0] == ' ') return std::nullopt;
  // The number is formed by the digits before the next place; a blank left behind by Backspace
  // can stand only at or after it.
  short speed = 0;
  // After 4 and 5 the position is 3, so places 1 and 2 give 10 * 4 + 5 = 45; three digits reach at
  // most 999, which fits a short.
  for (int place = 1; place < position_; ++place) {
    const char c = places_[static_cast<std::size_t>(place - 1)];
    if (c < '0' || c > '9') break;
    speed = static_cast<short>(10 * speed + (c - '0'));
  }
  return speed;
}

std::string SpeedEntry::shown() const {
  std::string text;
  for (const char c : places_) {
    if (c != '\0') text += c;
  }
  return text;
}

void runVariablesScreen(MenuContext& menu) {
  drawVariablesScreen(menu);
  // Lives outside the loop so that digits typed before a move to the sound field are still there
  // on return.
  SpeedEntry entry;
  bool inSound = true;
  for (;;) {
    const FieldExit fieldExit = inSound ? runSoundField(menu) : runSpeedField(menu, entry);
    if (fieldExit == FieldExit::kFinish) break;
    inSound = !inSound;
  }
  if (const std::optional<short> speed = entry.value()) menu.settings.speed = *speed;
  menu.console.setPrintPosition(5, 5);
  menu.console.setTextCursor(false, 0, 0);
  setMenuColor(menu, 15);
}

}  // namespace terno
