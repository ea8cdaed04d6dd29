#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <array>

#include "platform/terminal/terminal_keys.h"

namespace terno {
namespace {

constexpr char kEsc = '\x1b';
// No key or report a terminal sends is longer; a longer sequence is dropped to its end.
constexpr std::size_t kLongestSequence = 64;
// What takeEscape answers for a sequence longer than that.
constexpr std::size_t kOverlong = static_cast<std::size_t>(-1);

bool isParameterOrIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool isFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// The numbers of a sequence's parameters, as far as they are numbers; each kept below a
// bound that no terminal reaches.
std::vector<int> numbersOf(std::string_view parameters) {
  std::vector<int> numbers(1, 0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1'000'000);
    } else {
      return {};
    }
  }
  return numbers;
}

// The cursor keys and the keypad's centre, by the final byte they share in both forms.
std::optional<PcKey> cursorKey(char finalByte) {
  switch (finalByte) {
    case 'A':
      return scanKey(scan::kUp);
    case 'B':
      return scanKey(scan::kDown);
    case 'C':
      return scanKey(scan::kRight);
    case 'D':
      return scanKey(scan::kLeft);
    case 'H':
      return scanKey(scan::kHome);
    case 'F':
      return scanKey(scan::kEnd);
    case 'E':
    case 'G':  // the Linux console's keypad 5
      return scanKey(scan::kCentre);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return functionKey(finalByte - 'P' + 1);
    default:
      return std::nullopt;
  }
}

// Esc [ number ~: the editing keys and the function keys of the VT220 and its followers.
std::optional<PcKey> tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return scanKey(scan::kHome);
    case 2:
      return scanKey(scan::kInsert);
    case 3:
      return scanKey(scan::kDelete);
    case 4:
    case 8:
      return scanKey(scan::kEnd);
    case 5:
      return scanKey(scan::kPageUp);
    case 6:
      return scanKey(scan::kPageDown);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return functionKey(number - 10);
  if (number >= 17 && number <= 21) return functionKey(number - 11);
  return std::nullopt;
}

// The mouse's button byte, as both forms give it less 32 in the old one: the low two bits
// name the button (3, in the old form, a release), 4, 8 and 16 the Shift, Meta and Control
// keys, 32 a drag, 64 the wheel.
constexpr int kModifierBits = 4 | 8 | 16;
bool firstButton(int button) {
  return (button & ~kModifierBits) == 0;
}

void addMouse(std::vector<TerminalInput>& out, int row, int column, bool pressed, bool released) {
  if (row < 0 || column < 0) return;
  out.push_back({std::nullopt, TerminalMouse{row, column, pressed, released}});
}

void addKey(std::vector<TerminalInput>& out, std::optional<PcKey> key) {
  if (key) out.push_back({key, std::nullopt});
}

// A control sequence, Esc [ parameters final, without the Esc [.
void decodeControlSequence(std::string_view parameters, char finalByte,
                           std::vector<TerminalInput>& out) {
  if (!parameters.empty() && parameters.front() == '<') {
    const std::vector<int> numbers = numbersOf(parameters.substr(1));
    if (numbers.size() != 3 || (finalByte != 'M' && finalByte != 'm')) return;
    if (!firstButton(numbers[0])) return;
    addMouse(out, numbers[2] - 1, numbers[1] - 1, finalByte == 'M', finalByte == 'm');
    return;
  }
  const std::vector<int> numbers = numbersOf(parameters);
  if (numbers.empty()) return;  // a private form no key takes
  if (finalByte == '~') {
    addKey(out, tildeKey(numbers[0]));
    return;
  }
  addKey(out, cursorKey(finalByte));
}

}  // namespace

void TerminalInputDecoder::feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  held_.append(bytes);
  std::string_view rest(held_);
  while (!rest.empty()) {
    if (skipping_) {
      if (!skipOverlong(rest)) break;
      continue;
    }
    const std::size_t taken =
        rest.front() == kEsc ? takeEscape(rest, out) : takeCharacter(rest, out);
    if (taken == 0) break;
    if (taken == kOverlong) {
      // Too long to be a key: dropped, and the rest of it skipped as it comes.
      skipping_ = true;
      rest.remove_prefix(kLongestSequence);
      continue;
    }
    rest.remove_prefix(taken);
  }
  held_.erase(0, held_.size() - rest.size());
}

bool TerminalInputDecoder::skipOverlong(std::string_view& bytes) {
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (isParameterOrIntermediate(byte)) {
      bytes.remove_prefix(1);
      continue;
    }
    if (isFinal(byte)) bytes.remove_prefix(1);
    skipping_ = false;
    return true;
  }
  return false;
}

void TerminalInputDecoder::giveUp(std::vector<TerminalInput>& out) {
  if (held_.size() == 1 && held_.front() == kEsc) addKey(out, kEscKey);
  held_.clear();
  skipping_ = false;
}

std::size_t TerminalInputDecoder::takeEscape(std::string_view rest,
                                             std::vector<TerminalInput>& out) {
  if (rest.size() < 2) return 0;
  if (rest[1] == 'O') {
    // SS3: the cursor and function keys in the terminal's application modes, and the keypad.
    if (rest.size() < 3) return 0;
    std::size_t end = 2;
    while (end < rest.size() && end < 4 && rest[end] >= '0' && rest[end] <= '9') ++end;
    if (end == rest.size()) return 0;
    const auto finalByte = static_cast<unsigned char>(rest[end]);
    if (!isFinal(finalByte)) return end;  // no key: the byte after it is read afresh
    const char final = static_cast<char>(finalByte);
    const std::optional<PcKey> keypad = translateKeypadFinal(final);
    addKey(out, keypad ? keypad : cursorKey(final));
    return end + 1;
  }
  if (rest[1] != '[') {
    addKey(out, kEscKey);  // Esc on its own, and the byte after it a key of its own
    return 1;
  }
  if (rest.size() < 3) return 0;
  if (rest[2] == 'M') {
    // The old form of the mouse's report: three bytes, each its value plus 32.
    if (rest.size() < 6) return 0;
    const int button = static_cast<unsigned char>(rest[3]) - 32;
    const int column = static_cast<unsigned char>(rest[4]) - 33;
    const int row = static_cast<unsigned char>(rest[5]) - 33;
    const bool released = (button & 3) == 3 && (button & (32 | 64)) == 0;
    if (firstButton(button) || released) addMouse(out, row, column, !released, released);
    return 6;
  }
  if (rest[2] == '[') {
    // The Linux console's F1 to F5: Esc [ [ and a letter.
    if (rest.size() < 4) return 0;
    const char letter = rest[3];
    if (letter >= 'A' && letter <= 'E') {
      addKey(out, functionKey(letter - 'A' + 1));
      return 4;
    }
    return 3;
  }
  for (std::size_t end = 2; end < rest.size(); ++end) {
    if (end >= kLongestSequence) return kOverlong;
    const auto byte = static_cast<unsigned char>(rest[end]);
    if (isParameterOrIntermediate(byte)) continue;
    if (!isFinal(byte)) return end;  // cut by a byte no sequence holds: that byte afresh
    decodeControlSequence(rest.substr(2, end - 2), static_cast<char>(byte), out);
    return end + 1;
  }
  return 0;
}

std::size_t TerminalInputDecoder::takeCharacter(std::string_view rest,
                                                std::vector<TerminalInput>& out) const {
  const auto lead = static_cast<unsigned char>(rest.front());
  if (!unicode_ || lead < 0x80) {
    addKey(out, translateTerminalCharacter(lead));
    return 1;
  }
  std::size_t length = 0;
  char32_t character = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    character = lead & 0x07;
  } else {
    return 1;  // not the start of a character
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= rest.size()) return 0;
    const auto next = static_cast<unsigned char>(rest[i]);
    if ((next & 0xC0) != 0x80) return i;  // broken off: what follows is read afresh
    character = (character << 6) | (next & 0x3F);
  }
  addKey(out, translateTerminalCharacter(character));
  return length;
}

}  // namespace terno
