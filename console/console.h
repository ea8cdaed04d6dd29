#pragma once
// The PC console as the game sees it: an 80 x 25 screen of code-page-437 characters with
// colours, a print position and a text cursor; the keyboard with programmable function keys,
// polled without waiting; the time of day; a seeded random sequence; pauses counted in delay
// units; the help files read item by item; and the way back to the operating system.
//
// Texts are code-page-437 byte strings. A key is returned as the PC gives it: one character,
// or a NUL character followed by the scan code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/item_reader.h"
#include "platform/host.h"

namespace terno {

// Thrown by exitToSystem and caught in main(), so that every destructor runs on the way out
// and the host gives the terminal back.
struct ExitToSystem {};

// Pacing. The game counts delay units and polling passes; these are their lengths on the
// host clock, chosen so that the default speeds feel right: at speed 50 the cursor blinks about
// once a second and the computer takes a second or two over a move.
inline constexpr HostTime kDelayUnit{500};
inline constexpr HostTime kPollPass{2000};
inline constexpr HostTime kEmptyLoopPass{2500};
// An empty loop of any count takes at least this long: the end-of-game frame it paces then
// moves at most about twelve steps a second, which the eye still follows.
inline constexpr HostTime kShortestEmptyLoop{80000};
// Polling passes are slept this much at a time.
inline constexpr HostTime kPollBatch{20000};

class Console {
 public:
  // searchDirectories: where openInputFile looks for a file, in order; it takes the first
  // readable file of the name.
  Console(Host& host, std::vector<std::filesystem::path> searchDirectories);
  Console(const Console&) = delete;  // holds the host and the open files
  Console& operator=(const Console&) = delete;
  ~Console();

  // Screen.
  void setTextMode();
  void hideKeyLegend();
  void clearScreen();
  void setColor(int foreground, std::optional<int> background = {}, std::optional<int> border = {});
  void setPrintPosition(int row, int column);
  void setTextCursor(bool visible, int firstScanLine, int lastScanLine);
  void printText(std::string_view text, bool endLine = false);
  void printNumber(double number, bool endLine = false);
  void printFormatted(std::string_view format, int first, bool endLine = false);
  void printFormatted(std::string_view format, int first, int second, bool endLine = false);
  static std::string numberText(double number);
  static std::string formatNumbers(std::string_view format, std::initializer_list<int> values);

  // Keyboard.
  void setFunctionKeyText(int key, std::string text);
  std::string pollKey();
  // Where the press of the pointer landed that pollKey last returned as a NUL and scan code
  // scan::kPointer; nothing when none came.
  std::optional<PointerPress> pointerPress() { return host_.lastPointerPress(); }

  // Clock and random numbers.
  std::string timeOfDay();
  void seedRandom(int seed);
  double randomUnit();

  // Pauses. delayUnits waits without reading keys; waitPollPass is the length of one pass of a
  // polling loop and ends early when a key is waiting; emptyLoop paces the end-of-game
  // animation by count passes of an empty loop. A key ends emptyLoop early too, so that it can
  // be answered at once and gives false; a call with restOfPhase then waits out the rest of
  // that phase. It gives true once the whole phase has passed.
  void delayUnits(int count);
  void waitPollPass();
  bool emptyLoop(int count, bool restOfPhase = false);

  // Files.
  void openInputFile(int slot, const std::string& fileName);
  int readNumberItem(int slot);
  std::string readTextItem(int slot);
  // The rest of the slot's current line, whole (ItemReader::readLine).
  std::string readTextLine(int slot);
  // Whether the last text item of the slot ended at the item limit, before its line did.
  bool lastTextItemCut(int slot);
  // The slot's reader, for what it knows of the file (its full path) and of the last item read
  // (where it began, how its lines ended), which a message about the file needs.
  const ItemReader& inputFile(int slot);
  void closeFile(int slot);

  [[noreturn]] void exitToSystem();

  // What the screen holds now (for the hosts and the tests).
  const TextScreen& screen() const { return host_.display().text; }
  int currentForeground() const { return foreground_; }
  int currentBackground() const { return background_; }
  int printRow() const { return row_; }
  int printColumn() const { return column_; }
  // The display, for the graphics page that draws its picture there; the host presents it.
  Display& display() { return host_.display(); }

 private:
  void touch() { host_.display().changed = true; }
  void placeCursor();
  ItemReader& reader(int slot);

  Host& host_;
  std::vector<std::filesystem::path> searchDirectories_;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  int row_ = 1;
  int column_ = 1;
  std::array<std::string, 10> functionKeyTexts_{};
  std::string pendingKeyText_;
  std::uint64_t randomState_ = 0;
  HostTime pendingPollTime_{0};
  HostTime emptyLoopEnd_{0};  // the end of the last phase begun
  std::map<int, std::unique_ptr<ItemReader>> files_;
};

}  // namespace terno
