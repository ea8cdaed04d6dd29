#pragma once
// Helpers for pixel tests of the graphics page: a spare page to draw the expected picture on,
// region comparisons, and PBM files for fixtures and for looking at a failing picture.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics_page.h"
#include "platform/display.h"

namespace terno::testing_support {

// A page of its own, to draw what another page should hold.
struct SparePage {
  Display display;
  GraphicsPage page{display};

  SparePage() { page.clearGraphics(); }
  const GraphicsBits& bits() const { return display.graphics; }
  void line(int x1, int y1, int x2, int y2) {
    page.moveTo(x1, y1);
    page.lineTo(x2, y2);
  }
  void polyline(const std::vector<std::pair<int, int>>& points) {
    page.moveTo(points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i) page.lineTo(points[i].first, points[i].second);
  }
};

struct Region {
  int left = 0;
  int top = 0;
  int right = kPageWidth - 1;
  int bottom = kPageHeight - 1;
};

inline constexpr Region kWholePage{};

// The pixels in which the two pages differ inside the region, as (x, y).
inline std::vector<std::pair<int, int>> differences(const GraphicsBits& a, const GraphicsBits& b,
                                                    Region r = kWholePage) {
  std::vector<std::pair<int, int>> out;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      // Whole bytes that agree are passed over at once.
      const int byte = y * GraphicsBits::kBytesPerRow + x / 8;
      if (x % 8 == 0 && x + 7 <= r.right && a.bytes[byte] == b.bytes[byte]) {
        x += 7;
        continue;
      }
      if (a.pixel(x, y) != b.pixel(x, y)) out.emplace_back(x, y);
    }
  }
  return out;
}

inline std::vector<std::pair<int, int>> litPixels(const GraphicsBits& bits, Region r = kWholePage) {
  return differences(bits, GraphicsBits{}, r);
}

// "(x,y) (x,y) ..." for the first few pixels, to make a failure readable.
inline std::string describe(const std::vector<std::pair<int, int>>& pixels) {
  std::ostringstream out;
  out << pixels.size() << " pixel(s):";
  for (std::size_t i = 0; i < pixels.size() && i < 12; ++i) {
    out << " (" << pixels[i].first << "," << pixels[i].second << ")";
  }
  return out.str();
}

// A plain (P4) PBM of the whole page; a set bit is a lit pixel, as in the page itself.
inline void writePbm(const GraphicsBits& bits, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << kPageWidth << ' ' << kPageHeight << '\n';
  out.write(reinterpret_cast<const char*>(bits.bytes.data()),
            static_cast<std::streamsize>(bits.bytes.size()));
}

// Reads a P4 PBM of the page's size; false when the file is missing or malformed.
inline bool readPbm(const std::string& path, GraphicsBits& bits) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  if (!(in >> magic >> width >> height) || magic != "P4" || width != kPageWidth ||
      height != kPageHeight) {
    return false;
  }
  in.get();  // the single white space after the header
  in.read(reinterpret_cast<char*>(bits.bytes.data()),
          static_cast<std::streamsize>(bits.bytes.size()));
  return static_cast<bool>(in);
}

}  // namespace terno::testing_support
