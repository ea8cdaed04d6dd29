// The game variables form: the sound field, the speed entry with Backspace and the move between
// the fields, and when each value takes effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/variables_form.h"
#include "support/menu_run.h"
#include "support/screen_fixture.h"

namespace terno {
namespace {

using testing_support::MenuRun;
using testing_support::readFixture;

constexpr PcKey kDown = scanKey(scan::kDown);
constexpr PcKey kUp = scanKey(scan::kUp);
constexpr PcKey kBackspace = kBackspaceKey;

// A key script and the two settings expected after it. The cases that leave a field alone expect
// sound 1 and speed 50, the values a fresh MenuRun holds, so a change of those defaults breaks
// them.
struct FormCase {
  const char* name;
  std::vector<PcKey> keys;  // Enter at the end is added
  short soundOn;
  short speed;
};

class VariablesForm : public testing::TestWithParam<FormCase> {};

// The whole script, with its closing Enter, is queued before the form runs, because the form call
// returns only once it has been left. The scriptDone check then catches a form that ends early and
// leaves keys unread.
TEST_P(VariablesForm, StoresWhatWasTyped) {
  const FormCase& c = GetParam();
  MenuRun run;
  for (const PcKey& key : c.keys) run.host.key(key);
  run.host.key(kEnterKey);
  runVariablesScreen(run.menu());
  EXPECT_TRUE(run.host.scriptDone());
  EXPECT_EQ(run.settings.soundOn, c.soundOn);
  EXPECT_EQ(run.settings.speed, c.speed);
  EXPECT_FALSE(run.host.display().text.cursor.visible);
}

// The cast goes through an unsigned byte so that a character above 127 does not turn negative
// where char is signed.
std::vector<PcKey> chars(const std::string& text) {
  std::vector<PcKey> keys;
  for (const char c : text) keys.push_back(charKey(static_cast<std::uint8_t>(c)));
  return keys;
}

// Joins key lists so that a case can mix named keys with typed text. The left operand is taken by
// value and extended, so the caller's list stays as it was. A bare brace list cannot stand beside
// +, which is why the cases spell out std::vector<PcKey>{kDown}.
std::vector<PcKey> operator+(std::vector<PcKey> a, const std::vector<PcKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The last case traces the whole form: Down, then 1 and 2 make the entry 12; Up and 0 turn the
// sound off; Down and 5 append to the kept 12, and Enter stores 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariablesForm,
    testing::Values(
        FormCase{"EnterAtOnceChangesNothing", {}, 1, 50}, FormCase{"SoundOff", chars("0"), 0, 50},
        FormCase{"SoundOnThenOff", chars("10"), 0, 50},
        FormCase{"SevenIsIgnored", chars("7"), 1, 50},
        // In the sound field 2 and 8 are values, not cursor keys, so the digits after them
        // stay in the sound field too.
        FormCase{"DigitsTwoAndEightDoNotMove", chars("2") + chars("8") + chars("0"), 0, 50},
        FormCase{"FourthDigitIgnored", std::vector<PcKey>{kDown} + chars("1259"), 1, 125},
        FormCase{"BackspaceToABlankKeepsTheSpeed",
                 std::vector<PcKey>{kDown, charKey('4'), kBackspace}, 1, 50},
        FormCase{
            "BackspaceThenAnotherDigit",
            std::vector<PcKey>{kDown} + chars("25") + std::vector<PcKey>{kBackspace} + chars("0"),
            1, 20},
        FormCase{"BackspaceOnTheFirstPlaceDoesNothing",
                 std::vector<PcKey>{kDown, kBackspace, kBackspace} + chars("7"), 1, 7},
        FormCase{"SpeedZero", std::vector<PcKey>{kDown} + chars("0"), 1, 0},
        FormCase{"TypedDigitStaysWhenLeavingTheField",
                 std::vector<PcKey>{kDown} + chars("3") + std::vector<PcKey>{kUp}, 1, 3},
        // Back in the speed field the next digit goes after the ones already typed.
        FormCase{"EntryKeptAcrossBothFields",
                 std::vector<PcKey>{kDown} + chars("12") + std::vector<PcKey>{kUp} + chars("0") +
                     std::vector<PcKey>{kDown} + chars("5"),
                 0, 125}),
    [](const auto& info) { return std::string(info.param.name); });

// The checks are queued between the keys and run while the form is open, so each sees the screen
// as the keys before it left it. Nothing happens until the form is started near the end.
TEST(VariablesFormScreen, ShowsThePresentValuesAndEchoesTheNewOnes) {
  MenuRun run;
  run.settings.speed = 7;
  const auto cursorAt = [&](int row, int column) {
    const TextCursor& cursor = run.host.display().text.cursor;
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, row);
    EXPECT_EQ(cursor.column, column);
  };
  run.host.check([&] {
    EXPECT_EQ(run.screen(), readFixture("menus_variables.txt"));
    cursorAt(11, 67);
  });
  // A refused digit leaves no echo: the entry cell stays blank until a valid 0 arrives.
  run.host.keys("7").check([&] { EXPECT_EQ(run.host.textAt(11, 67, 67), " "); });
  run.host.keys("0").check([&] {
    EXPECT_EQ(run.host.textAt(11, 67, 67), "0");
    EXPECT_EQ(run.settings.soundOn, 0);  // at once, before the form is left
    cursorAt(11, 67);
  });
  run.host.key(kDown).check([&] { cursorAt(13, 67); });
  // The entry starts at column 67 and the cursor stands after the last digit, so two digits put it
  // at 67 + 2 = 69 and Backspace brings it to 68.
  run.host.keys("25").check([&] {
    EXPECT_EQ(run.host.textAt(13, 67, 69), "25 ");
    cursorAt(13, 69);
    EXPECT_EQ(run.settings.speed, 7);  // the speed waits for Enter
  });
  run.host.key(kBackspace).check([&] {
    EXPECT_EQ(run.host.textAt(13, 67, 69), "2  ");
    cursorAt(13, 68);
  });
  // Enter stores what is left of the entry: 25 less its last digit gives 2, replacing the 7 set at
  // the start.
  run.host.key(kEnterKey);
  runVariablesScreen(run.menu());
  EXPECT_EQ(run.settings.speed, 2);
}

TEST(VariablesFormScreen, TheGraphicsEditionPlacesTwoTextsElsewhereAndColoursTheValues) {
  MenuRun run(Edition::kGraphics);
  run.host.check([&] {
    EXPECT_EQ(run.host.textAt(5, 14, 17), "Use ");
    EXPECT_EQ(run.host.cellAt(5, 14).foreground(), 7);
    EXPECT_EQ(run.host.cellAt(5, 18).foreground(), 15);  // "ARROW KEYS"
    EXPECT_EQ(run.host.textAt(24, 30, 53), "Press RETURN to continue");
    EXPECT_EQ(run.host.cellAt(24, 30).foreground(), 15);
    EXPECT_EQ(run.host.cellAt(11, 57).foreground(), 7);  // the present value
  });
  // The echo of a typed value has its own colour, 9, unlike the present value at column 57, which
  // is drawn in 7.
  run.host.keys("0").check([&] { EXPECT_EQ(run.host.cellAt(11, 67).foreground(), 9); });
  run.host.key(kEnterKey);
  runVariablesScreen(run.menu());
  // Though the form draws in 7 and 9 as well, it must leave the console's foreground at 15 for
  // whatever is written next.
  EXPECT_EQ(run.console.currentForeground(), 15);
}

}  // namespace
}  // namespace terno
