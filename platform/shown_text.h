#pragma once
// Outside text (a path, a variable's value, an argument) as a message may show it on a
// terminal: every control byte comes out escaped (\e for Esc, \xHH for the others, the C1
// controls and bytes that are not UTF-8 among them), so that the text cannot move the cursor,
// set the title or switch screens; and a long text is cut after kShownTextLimit bytes, marked
// with "...".

#include <cstddef>
#include <string>
#include <string_view>

namespace terno {

inline constexpr std::size_t kShownTextLimit = 200;

namespace shown_text_detail {

// The length of the UTF-8 character that starts text, when it is a whole one and no control;
// else 0.
inline std::size_t printableCharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(index) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid =
      code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  // The C1 controls, U+0080 to U+009F, act as controls on many terminals.
  return valid && code >= 0xA0 ? length : 0;
}

}  // namespace shown_text_detail

inline std::string shownText(std::string_view text, std::size_t limit = kShownTextLimit) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  std::size_t index = 0;
  while (index < text.size()) {
    std::string piece;
    const std::size_t length = shown_text_detail::printableCharacterLength(text.substr(index));
    if (length > 0) {
      piece = text.substr(index, length);
      index += length;
    } else {
      const auto byte = static_cast<unsigned char>(text[index++]);
      piece = byte == 0x1B ? std::string("\\e")
                           : std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    if (shown.size() + piece.size() > limit) return shown + "...";
    shown += piece;
  }
  return shown;
}

}  // namespace terno
