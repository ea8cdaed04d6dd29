// Any bytes at all, read as a help page and shown: either the page is refused with a FileError,
// or it is drawn without touching the frame and with nothing past row 24.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "menus/help_pages.h"
#include "menus/menu_conventions.h"
#include "platform/headless/headless_host.h"
#include "sound/speaker.h"

namespace {

// Compares the cells with the code page 437 double-line box: corners at columns 2 and 79 of rows 1
// and 25, edges between them. What stands inside, columns 3 to 78 of rows 2 to 24, is not looked
// at.
bool frameIntact(const terno::TextScreen& screen) {
  if (screen.at(1, 2).character != 0xC9 || screen.at(1, 79).character != 0xBB) return false;
  if (screen.at(25, 2).character != 0xC8 || screen.at(25, 79).character != 0xBC) return false;
  for (int column = 3; column <= 78; ++column) {
    if (screen.at(1, column).character != 0xCD || screen.at(25, column).character != 0xCD) {
      return false;
    }
  }
  // The blank columns 1 and 80 catch text that wraps or runs past a side, even where the border
  // itself survives.
  for (int row = 2; row <= 24; ++row) {
    if (screen.at(row, 2).character != 0xBA || screen.at(row, 79).character != 0xBA) return false;
    if (screen.at(row, 1).character != ' ' || screen.at(row, 80).character != ' ') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace terno;
  ItemReader reader("TERNO1.TXT", std::string(reinterpret_cast<const char*>(data), size));
  HelpPageText page;
  try {
    // Only a FileError counts as a refusal; any other exception escapes and ends the run as a
    // failure.
    page = readHelpPageText(reader, "TERNO1.TXT");
  } catch (const FileError&) {
    return 0;
  }
  if (page.count < kMinHelpLines || page.count > kMaxHelpLines) std::abort();
  for (int k = 1; k <= page.count; ++k) {
    // Lines count from 1, and each must be strictly shorter than the longest item the reader may
    // return.
    if (page.lines[static_cast<std::size_t>(k)].size() >= ItemReader::kMaxItemLength) std::abort();
  }

  HeadlessHost host;
  Console console(host, {});
  GameSettings settings = GameSettings::startValues(Edition::kText);
  Speaker speaker(host);
  MenuContext menu{console, settings, speaker, Edition::kText};
  console.clearScreen();
  // The frame goes first, so that page text straying onto it overwrites a cell that frameIntact
  // compares.
  drawMenuFrame(menu);
  drawHelpPageText(menu, page);
  if (!frameIntact(host.display().text)) std::abort();
  return 0;
}
