// make_png_icon: writes TERNO's icon at one size as a PNG file, for the desktop's icon theme.
//
//   make_png_icon SIZE OUTPUT.png
//
// The picture is the window's own (platform/window/window_icon), so the theme's icons and the
// window's cannot drift apart.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/window_icon.h"

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void appendChunk(std::vector<std::uint8_t>& out, const char* type,
                 const std::vector<std::uint8_t>& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// An 8-bit RGBA PNG, every row unfiltered, without any time or text chunk, so that the same
// picture always gives the same file.
std::vector<std::uint8_t> encodePng(const terno::IconImage& image) {
  const auto side = static_cast<std::uint32_t>(image.sizePx);
  std::vector<std::uint8_t> rows;
  for (std::uint32_t row = 0; row < side; ++row) {
    rows.push_back(0);
    const auto* start = image.rgba.data() + static_cast<std::size_t>(row) * side * 4;
    rows.insert(rows.end(), start, start + side * 4);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) !=
      Z_OK) {
    return {};
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> header;
  appendBigEndian(header, side);
  appendBigEndian(header, side);
  // 8 bits a channel, RGBA, deflate, the standard filters, no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_png_icon SIZE OUTPUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_png_icon: the size must be from 16 to 1024 pixels, not %s\n",
                 argv[1]);
    return 2;
  }
  const std::vector<std::uint8_t> png = encodePng(terno::drawIcon(size));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out.flush()) {
    std::fprintf(stderr, "make_png_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
