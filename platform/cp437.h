#pragma once
// Code page 437, the character set of the PC screen, as Unicode and as a plain-ASCII fallback.

#include <cstdint>
#include <string>

namespace terno {

// The Unicode code point that shows the code-page-437 character; 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// The same character encoded in UTF-8.
std::string cp437ToUtf8(std::uint8_t code);

// A whole code-page-437 text as UTF-8 (for captures, fixtures and messages).
std::string cp437TextToUtf8(const std::string& text);

// The nearest printable ASCII character, for terminals without Unicode: box lines become
// '-', '|', '=' and '+', blocks '#', the check mark 'v', arrows their ASCII look-alikes.
char cp437ToAscii(std::uint8_t code);

// The code-page-437 code of a Unicode code point, or nothing when the page has none.
// (Used by tests that write fixtures in UTF-8.)
int unicodeToCp437(char32_t codePoint);

}  // namespace terno
