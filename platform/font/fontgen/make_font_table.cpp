// make_font_table: builds the 9 x 14 glyph table of the game from PC console fonts.
//
//   make_font_table OUTPUT FONT.psf [FONT.psf ...]
//
// Each font is an uncompressed PSF1 font, 8 pixels wide and 14 high, with a Unicode table. For
// every code-page-437 character the first font that has a glyph for its Unicode code point
// gives it; the later fonts only fill the gaps of the earlier ones. The ninth column of the cell
// is blank, except for the line-drawing codes 192 to 223, which repeat the eighth column so that
// horizontal lines run on into the next cell, as on the PC's monochrome card.
//
// The output is C++ text for platform/font/font.cpp: the table kGlyphs and the flags kHasGlyph. The
// program fails, naming the characters, when a character the game cannot do without is missing.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kHeight = 14;

struct PsfFont {
  std::string name;
  std::vector<std::array<std::uint8_t, kHeight>> glyphs;
  std::map<char32_t, int> glyphOfCodePoint;
};

bool readFont(const std::string& path, PsfFont& font, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    error = path + " is not a PSF1 console font";
    return false;
  }
  const int mode = data[2];
  const int height = data[3];
  const int count = (mode & 0x01) != 0 ? 512 : 256;
  if (height != kHeight) {
    error = path + " has glyphs " + std::to_string(height) + " pixels high, not 14";
    return false;
  }
  if ((mode & 0x02) == 0) {
    error = path + " has no Unicode table";
    return false;
  }
  std::size_t at = 4;
  if (data.size() < at + static_cast<std::size_t>(count) * kHeight) {
    error = path + " is cut short";
    return false;
  }
  font.name = path.substr(path.find_last_of('/') + 1);
  font.glyphs.resize(count);
  for (auto& glyph : font.glyphs) {
    for (int row = 0; row < kHeight; ++row) glyph[row] = data[at++];
  }
  // The Unicode table: for each glyph in turn, 16-bit little-endian code points, then 0xFFFE
  // before any combining sequences, ended by 0xFFFF.
  bool inSequence = false;
  for (int glyph = 0; glyph < count && at + 1 < data.size(); at += 2) {
    const unsigned value = data[at] | (data[at + 1] << 8);
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      font.glyphOfCodePoint.emplace(static_cast<char32_t>(value), glyph);
    }
  }
  return true;
}

// Other code points that show the same character, for fonts that file it under a neighbour.
char32_t alternative(char32_t codePoint) {
  switch (codePoint) {
    case U'\u25BA':  // black right-pointing pointer
      return U'\u25B6';
    case U'\u25C4':  // black left-pointing pointer
      return U'\u25C0';
    case U'\u2219':  // bullet operator
      return U'\u00B7';
    case U'\u00B7':
      return U'\u2219';
    case U'\u00A0':  // no-break space
      return U' ';
    default:
      return 0;
  }
}

// Characters without which the game cannot be shown: printable ASCII, the shades, box and block
// characters, the arrows of the title and the check mark.
bool essential(int code) {
  return (code >= 32 && code <= 126) || (code >= 174 && code <= 223) || code == 251;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT FONT.psf [FONT.psf ...]\n", argv[0]);
    return 2;
  }
  std::vector<PsfFont> fonts;
  for (int i = 2; i < argc; ++i) {
    PsfFont font;
    std::string error;
    if (!readFont(argv[i], font, error)) {
      std::fprintf(stderr, "make_font_table: %s\n", error.c_str());
      return 1;
    }
    fonts.push_back(std::move(font));
  }

  std::array<std::array<std::uint16_t, kHeight>, 256> table{};
  std::array<bool, 256> found{};
  std::array<std::string, 256> source{};
  for (int code = 0; code < 256; ++code) {
    const char32_t codePoint = terno::cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (codePoint == U' ' || code == 0) {
      found[code] = true;  // a blank cell is a blank's glyph
      continue;
    }
    for (const PsfFont& font : fonts) {
      auto glyph = font.glyphOfCodePoint.find(codePoint);
      if (glyph == font.glyphOfCodePoint.end() && alternative(codePoint) != 0) {
        glyph = font.glyphOfCodePoint.find(alternative(codePoint));
      }
      if (glyph == font.glyphOfCodePoint.end()) continue;
      const bool extendRight = code >= 192 && code <= 223;
      for (int row = 0; row < kHeight; ++row) {
        const std::uint8_t bits = font.glyphs[glyph->second][row];
        table[code][row] =
            static_cast<std::uint16_t>((bits << 1) | (extendRight ? (bits & 0x01) : 0));
      }
      found[code] = true;
      source[code] = font.name;
      break;
    }
  }

  std::string missing;
  std::string missingEssential;
  for (int code = 0; code < 256; ++code) {
    if (found[code]) continue;
    missing += " " + std::to_string(code);
    if (essential(code)) missingEssential += " " + std::to_string(code);
  }
  if (!missingEssential.empty()) {
    std::fprintf(stderr, "make_font_table: the fonts have no glyph for the characters%s\n",
                 missingEssential.c_str());
    return 1;
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "make_font_table: no glyph (shown blank) for%s\n", missing.c_str());
  }

  std::ostringstream out;
  out << "// Generated by make_font_table from";
  for (const PsfFont& font : fonts) out << ' ' << font.name;
  out << ". Do not edit.\n";
  out << "// One glyph per code-page-437 character: 14 rows from the top, 9 bits each, the\n"
         "// leftmost pixel in bit 8.\n";
  out << "constexpr std::array<Glyph, 256> kGlyphs = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    for (int row = 0; row < kHeight; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%03X", table[code][row]);
      out << (row == 0 ? "" : ", ") << hex;
    }
    out << "}},  // " << code << (source[code].empty() ? "" : " " + source[code]) << '\n';
  }
  out << "}};\n\n";
  out << "constexpr std::array<bool, 256> kHasGlyph = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << (code % 16 == 0 ? "    " : " ") << (found[code] ? "true," : "false,");
    if (code % 16 == 15) out << '\n';
  }
  out << "}};\n";

  const std::string text = out.str();
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::fprintf(stderr, "make_font_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
