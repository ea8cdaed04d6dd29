#include "console/fence.h"

#include "console/console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "console/regular_file.h"
#include "platform/shown_text.h"

namespace terno {
namespace {

// The help files are a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxInputFileBytes = 1 << 20;

// The absolute form of a directory, without detours or a trailing separator, as messages
// name it.
std::filesystem::path fullPath(const std::filesystem::path& directory) {
  std::filesystem::path full = std::filesystem::absolute(directory).lexically_normal();
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return full;
}

std::string twoDigits(long long n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

Console::Console(Host& host, std::vector<std::filesystem::path> searchDirectories)
    : host_(host), searchDirectories_(std::move(searchDirectories)) {
  placeCursor();
}

Console::~Console() = default;

void Console::setTextMode() {
  // The 80 x 25 screen is the only text mode there is; selecting it starts from a blank page.
  clearScreen();
}

void Console::hideKeyLegend() {
  // No legend is ever drawn: row 25 is an ordinary row.
}

void Console::clearScreen() {
  TextScreen& screen = host_.display().text;
  const TextCell blank{' ', makeAttribute(foreground_ & 0x0F, background_, false)};
  screen.cells.fill(blank);
  row_ = 1;
  column_ = 1;
  placeCursor();
  touch();
}

void Console::setColor(int foreground, std::optional<int> background, std::optional<int> border) {
  foreground_ = std::clamp(foreground, 0, 31);
  if (background) background_ = std::clamp(*background, 0, 7);
  if (border) border_ = std::clamp(*border, 0, 15);
}

void Console::setPrintPosition(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  placeCursor();
}

void Console::setTextCursor(bool visible, int firstScanLine, int lastScanLine) {
  TextCursor& cursor = host_.display().text.cursor;
  cursor.visible = visible;
  cursor.firstScanLine = firstScanLine;
  cursor.lastScanLine = lastScanLine;
  placeCursor();
  touch();
}

void Console::placeCursor() {
  TextCursor& cursor = host_.display().text.cursor;
  if (cursor.row != row_ || cursor.column != std::min(column_, kScreenColumns)) {
    cursor.row = row_;
    cursor.column = std::min(column_, kScreenColumns);
    if (cursor.visible) touch();
  }
}

void Console::printText(std::string_view text, bool endLine) {
  TextScreen& screen = host_.display().text;
  const std::uint8_t attribute = makeAttribute(foreground_ & 0x0F, background_, foreground_ >= 16);
  for (const char c : text) {
    // Nothing the game prints runs past column 80; anything that would is cut off, never
    // wrapped, so that the screen cannot scroll.
    if (column_ <= kScreenColumns) {
      screen.at(row_, column_) = TextCell{static_cast<std::uint8_t>(c), attribute};
    }
    ++column_;
  }
  if (endLine) {
    column_ = 1;
    row_ = std::min(row_ + 1, kScreenRows);
  }
  column_ = std::min(column_, kScreenColumns + 1);
  placeCursor();
  touch();
}

std::string Console::numberText(double number) {
  std::string text = number < 0 ? "-" : " ";
  const double magnitude = std::fabs(number);
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    text += std::to_string(static_cast<long long>(magnitude));
  } else {
    // Seven significant digits, as a PC prints a single-precision number.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", magnitude);
    text += digits;
  }
  return text;
}

void Console::printNumber(double number, bool endLine) {
  printText(numberText(number) + " ", endLine);
}

std::string Console::formatNumbers(std::string_view format, std::initializer_list<int> values) {
  std::string out;
  auto value = values.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '#') {
      out += format[i++];
      continue;
    }
    std::size_t width = 0;
    while (i < format.size() && format[i] == '#') {
      ++width;
      ++i;
    }
    if (value == values.end()) {
      out.append(width, ' ');
      continue;
    }
    std::string digits = std::to_string(*value++);
    // A value wider than its field is shown whole, as the PC's formatter does.
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    out += digits;
  }
  return out;
}

void Console::printFormatted(std::string_view format, int first, bool endLine) {
  printText(formatNumbers(format, {first}), endLine);
}

void Console::printFormatted(std::string_view format, int first, int second, bool endLine) {
  printText(formatNumbers(format, {first, second}), endLine);
}

void Console::setFunctionKeyText(int key, std::string text) {
  if (key >= 1 && key <= 10) functionKeyTexts_[key - 1] = std::move(text);
}

std::string Console::pollKey() {
  if (pendingKeyText_.empty()) {
    const std::optional<PcKey> key = host_.readKey();
    if (!key) return {};
    if (key->code != 0) return std::string(1, static_cast<char>(key->code));
    if (key->scan >= scan::kF1 && key->scan <= scan::kF10 &&
        !functionKeyTexts_[key->scan - scan::kF1].empty()) {
      pendingKeyText_ = functionKeyTexts_[key->scan - scan::kF1];
    } else {
      return std::string{'\0', static_cast<char>(key->scan)};
    }
  }
  std::string next(1, pendingKeyText_.front());
  pendingKeyText_.erase(0, 1);
  return next;
}

std::string Console::timeOfDay() {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const long long total =
      duration_cast<seconds>(host_.timeOfDayAtStart() + host_.now()).count() % 86400;
  return twoDigits(total / 3600) + ":" + twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
}

void Console::seedRandom(int seed) {
  randomState_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
}

double Console::randomUnit() {
  // splitmix64: small, fast, and the same sequence for the same seed on every machine.
  std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void Console::delayUnits(int count) {
  if (count <= 0) return;
  host_.sleepUntil(host_.now() + kDelayUnit * count, false);
}

void Console::waitPollPass() {
  // Passes are slept in batches: waking the machine five hundred times a second costs more CPU
  // than the game itself, while a batch of a few passes is far below what the eye can see in
  // the blink. A key still ends the wait at once.
  pendingPollTime_ += kPollPass;
  if (pendingPollTime_ < kPollBatch) return;
  host_.sleepUntil(host_.now() + pendingPollTime_, true);
  pendingPollTime_ = HostTime::zero();
}

bool Console::emptyLoop(int count, bool restOfPhase) {
  // The count paces the end-of-game frame, one phase for each loop. Its passes grow at low
  // counts so that a phase stands long enough to be seen as a step (and an empty count never
  // spins); from a count of 32 up they keep their own length.
  if (!restOfPhase) {
    emptyLoopEnd_ = host_.now() + std::max(kEmptyLoopPass * count, kShortestEmptyLoop);
  }
  host_.sleepUntil(emptyLoopEnd_, true);
  return host_.now() >= emptyLoopEnd_;
}

void Console::openInputFile(int slot, const std::string& fileName) {
  // Why each place that was looked at has no file to give, in the order they were looked at.
  std::vector<std::string> faults;
  std::vector<std::string> notFoundIn;
  std::vector<std::filesystem::path> looked;
  for (const std::filesystem::path& given : searchDirectories_) {
    const std::filesystem::path directory = fullPath(given);
    if (std::find(looked.begin(), looked.end(), directory) != looked.end()) continue;
    looked.push_back(directory);
    const std::filesystem::path path = directory / fileName;
    // Opened, then asked what it is: nothing can stand in for the file between the two.
    RegularFile file = readRegularFile(path, kMaxInputFileBytes);
    switch (file.outcome) {
      case RegularFile::Outcome::kNotFound:
        notFoundIn.push_back(shownText(directory.string()));
        continue;
      case RegularFile::Outcome::kRefused:
        faults.push_back(shownText(path.string()) + " " + file.fault);
        continue;
      case RegularFile::Outcome::kTooLarge:
        throw FileError(shownText(path.string()) + ": the file is too large (" + file.fault +
                        "; a help file is a few kilobytes)");
      case RegularFile::Outcome::kRead:
        break;
    }
    files_[slot] = std::make_unique<ItemReader>(shownText(path.string()), std::move(file.bytes));
    return;
  }
  std::string message = shownText(fileName) + " cannot be opened: ";
  for (const std::string& fault : faults) message += fault + "; ";
  if (!notFoundIn.empty()) {
    message += "not found in ";
    for (const std::string& directory : notFoundIn) message += directory + ", ";
  } else if (faults.empty()) {
    message += "there is nowhere to look for it, ";
  }
  message.resize(message.size() - 2);
  throw FileError(message);
}

ItemReader& Console::reader(int slot) {
  const auto it = files_.find(slot);
  if (it == files_.end()) throw FileError("no file is open in slot " + std::to_string(slot));
  return *it->second;
}

int Console::readNumberItem(int slot) {
  return reader(slot).readNumber();
}

std::string Console::readTextItem(int slot) {
  return reader(slot).readText();
}

std::string Console::readTextLine(int slot) {
  return reader(slot).readLine();
}

bool Console::lastTextItemCut(int slot) {
  return reader(slot).lastItemCut();
}

const ItemReader& Console::inputFile(int slot) {
  return reader(slot);
}

void Console::closeFile(int slot) {
  files_.erase(slot);
}

void Console::exitToSystem() {
  throw ExitToSystem{};
}

}  // namespace terno
