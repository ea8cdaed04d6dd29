/*
 * Puts a table of TERM values through refuseTerminalType and compares each answer with the exact
 * refusal expected, or with none for a usable type.
 */
#include "platform/terminal/terminal_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace terno {
namespace {

TEST(TerminalType, OnlyAKnownTypeThatAddressesTheCursorWillDo) {
  struct Case {
    const char* term;
    // Empty when the type will do; otherwise the whole message, so a change of its wording must be
    // made here too.
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set; run terno in a terminal emulator such as xterm"},
      {"", "TERM is not set; run terno in a terminal emulator such as xterm"},
      {"dumb",
       "TERM=dumb cannot address the cursor; run terno in a terminal emulator such as xterm"},
      {"no-such-terminal",
       "TERM=no-such-terminal is a terminal type unknown to terminfo; run terno in a terminal "
       "emulator such as xterm, or set TERM to the type of this terminal"},
      {"xterm", std::nullopt},
      {"vt100", std::nullopt},
      {"linux", std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the failing row; a null TERM has no text to show, so it gets a label.
    SCOPED_TRACE(c.term == nullptr ? "(not set)" : c.term);
    EXPECT_EQ(refuseTerminalType(c.term), c.refusal);
  }
}

}  // namespace
}  // namespace terno
