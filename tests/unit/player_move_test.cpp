// The meaning of each key during a move, for the keys as a player presses them: through the
// console, with the function-key texts the game sets. Where each cursor key takes the cursor
// is shown on the board by the player-move scenarios.

#include "core/player_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "core/menus_from_game.h"
#include "platform/headless/headless_host.h"

namespace terno {
namespace {

// What the game reads when the player presses the key during a game.
std::string delivered(PcKey key) {
  HeadlessHost host;
  Console console{host, {}};
  setGameFunctionKeys(console);
  host.key(key);
  return console.pollKey();
}

struct KeypadKey {
  const char* name;
  PcKey numLockOff;
  PcKey numLockOn;
};

void PrintTo(const KeypadKey& k, std::ostream* out) {
  *out << k.name;
}

class KeypadKeys : public testing::TestWithParam<KeypadKey> {};

TEST_P(KeypadKeys, MeanTheSameWithNumLockOnOrOff) {
  const MoveKey off = classifyMoveKey(delivered(GetParam().numLockOff));
  const MoveKey on = classifyMoveKey(delivered(GetParam().numLockOn));
  EXPECT_TRUE(off.action == MoveKeyAction::kStep || off.action == MoveKeyAction::kCentre);
  EXPECT_EQ(on.action, off.action);
  if (off.action == MoveKeyAction::kStep) {
    EXPECT_EQ(on.direction, off.direction);
  }
}

INSTANTIATE_TEST_SUITE_P(CursorKeys, KeypadKeys,
                         testing::Values(KeypadKey{"Up", scanKey(scan::kUp), charKey('8')},
                                         KeypadKey{"Down", scanKey(scan::kDown), charKey('2')},
                                         KeypadKey{"Left", scanKey(scan::kLeft), charKey('4')},
                                         KeypadKey{"Right", scanKey(scan::kRight), charKey('6')},
                                         KeypadKey{"PageUp", scanKey(scan::kPageUp), charKey('9')},
                                         KeypadKey{"PageDown", scanKey(scan::kPageDown),
                                                   charKey('3')},
                                         KeypadKey{"Home", scanKey(scan::kHome), charKey('7')}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OtherKey {
  const char* name;
  PcKey key;
  MoveKeyAction action;
};

void PrintTo(const OtherKey& k, std::ostream* out) {
  *out << k.name;
}

class OtherKeys : public testing::TestWithParam<OtherKey> {};

TEST_P(OtherKeys, OpenTheMenusPlaceTheMarkOrAreNotRecognised) {
  EXPECT_EQ(classifyMoveKey(delivered(GetParam().key)).action, GetParam().action);
}

// F1 opens the help menu, F10 the help pages and F2 to F9 deliver Esc; the letters of the
// scan codes, the digits without a direction, keypad 5, End and keys the game has no use for
// mean nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, OtherKeys,
    testing::Values(OtherKey{"Esc", kEscKey, MoveKeyAction::kMenus},
                    OtherKey{"F1", functionKey(1), MoveKeyAction::kMenus},
                    OtherKey{"F2", functionKey(2), MoveKeyAction::kMenus},
                    OtherKey{"F9", functionKey(9), MoveKeyAction::kMenus},
                    OtherKey{"F10", functionKey(10), MoveKeyAction::kMenus},
                    OtherKey{"Enter", kEnterKey, MoveKeyAction::kPlace},
                    OtherKey{"LetterH", charKey('H'), MoveKeyAction::kUnrecognised},
                    OtherKey{"LetterM", charKey('M'), MoveKeyAction::kUnrecognised},
                    OtherKey{"LetterS", charKey('S'), MoveKeyAction::kUnrecognised},
                    OtherKey{"Digit5", charKey('5'), MoveKeyAction::kUnrecognised},
                    OtherKey{"Digit0", charKey('0'), MoveKeyAction::kUnrecognised},
                    OtherKey{"Digit1", charKey('1'), MoveKeyAction::kUnrecognised},
                    OtherKey{"KeypadCentre", scanKey(scan::kCentre), MoveKeyAction::kUnrecognised},
                    OtherKey{"End", scanKey(scan::kEnd), MoveKeyAction::kUnrecognised},
                    OtherKey{"Insert", scanKey(scan::kInsert), MoveKeyAction::kUnrecognised},
                    OtherKey{"Backspace", kBackspaceKey, MoveKeyAction::kUnrecognised},
                    OtherKey{"F11", functionKey(11), MoveKeyAction::kUnrecognised}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyMoveKey, NoKeyMeansNothing) {
  EXPECT_EQ(classifyMoveKey("").action, MoveKeyAction::kUnrecognised);
}

}  // namespace
}  // namespace terno
