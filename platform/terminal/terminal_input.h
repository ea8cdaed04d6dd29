#pragma once
// The bytes a terminal sends, decoded by the host itself: characters, the cursor, editing,
// function and keypad keys in the forms terminals send them, and the mouse's reports in both
// forms (the old one, Esc [ M and three bytes, and the SGR one, Esc [ < ... M or m).
//
// The decoder never waits: it takes what a read brought and keeps the start of a sequence that
// a read cut off until the next read. A sequence whose rest never comes is given up by the
// host after the Esc delay, as an Esc is told from the start of a key: a lone Esc is then the
// Esc key, anything longer is dropped, and the bytes after it are read afresh. Pure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_key.h"

namespace terno {

// A report of the mouse's first button going down, or of a button coming up (the old form
// does not say which), at a terminal cell counted from 0.
struct TerminalMouse {
  int row = 0;
  int column = 0;
  bool pressed = false;
  bool released = false;
  friend bool operator==(const TerminalMouse&, const TerminalMouse&) = default;
};

// One thing the terminal sent: a key, or a report of the mouse.
struct TerminalInput {
  std::optional<PcKey> key;
  std::optional<TerminalMouse> mouse;
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

class TerminalInputDecoder {
 public:
  // With unicode, characters come in UTF-8; without, each byte is a character of its own.
  explicit TerminalInputDecoder(bool unicode = true) : unicode_(unicode) {}

  // Decodes what a read brought, adding to out what it makes; keeps a cut-off sequence.
  void feed(std::string_view bytes, std::vector<TerminalInput>& out);
  // Whether the start of a sequence waits for its rest.
  bool holding() const { return !held_.empty() || skipping_; }
  // The rest of the held sequence will not come: a lone Esc is the Esc key, the rest dropped.
  void giveUp(std::vector<TerminalInput>& out);

 private:
  // How many bytes at the start of rest the next key or report takes, adding it to out; 0
  // when rest is only the start of one.
  std::size_t takeEscape(std::string_view rest, std::vector<TerminalInput>& out);
  std::size_t takeCharacter(std::string_view rest, std::vector<TerminalInput>& out) const;
  // Skips what is left of an overlong sequence; false when the input ran out first.
  bool skipOverlong(std::string_view& bytes);

  bool unicode_;
  std::string held_;
  bool skipping_ = false;  // inside a sequence too long to hold, dropped to its end
};

}  // namespace terno
