// What terno makes of the bytes a terminal sends: keys in every form terminals send them, the
// mouse's reports in both forms, and sequences cut anywhere by the way the bytes arrive.

#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

TerminalInput key(PcKey k) {
  return TerminalInput{k, std::nullopt};
}
TerminalInput mouse(int row, int column, bool pressed, bool released) {
  return TerminalInput{std::nullopt, TerminalMouse{row, column, pressed, released}};
}

std::vector<TerminalInput> decode(const std::string& bytes) {
  TerminalInputDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed(bytes, out);
  decoder.giveUp(out);
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<TerminalInput> expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

const Case kCases[] = {
    {"Letter", "a", {key(charKey('a'))}},
    {"ReturnAndLineFeed", "\r\n", {key(kEnterKey), key(kEnterKey)}},
    {"Backspaces", "\x7f\x08", {key(kBackspaceKey), key(kBackspaceKey)}},
    {"OtherControlBytesMeanNothing", "\x01\x02", {}},
    {"UnicodeLetterInCodePage", "\xC3\xA9", {key(charKey(130))}},  // é
    {"UpInNormalCursorMode", "\x1b[A", {key(scanKey(scan::kUp))}},
    {"UpInApplicationCursorMode", "\x1bOA", {key(scanKey(scan::kUp))}},
    {"LeftWithControlHeld", "\x1b[1;5D", {key(scanKey(scan::kLeft))}},
    {"HomeAndEnd", "\x1b[H\x1bOF", {key(scanKey(scan::kHome)), key(scanKey(scan::kEnd))}},
    {"HomeAndEndOfTheVt220",
     "\x1b[1~\x1b[4~",
     {key(scanKey(scan::kHome)), key(scanKey(scan::kEnd))}},
    {"HomeAndEndOfRxvt", "\x1b[7~\x1b[8~", {key(scanKey(scan::kHome)), key(scanKey(scan::kEnd))}},
    {"InsertDeletePages",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {key(scanKey(scan::kInsert)), key(scanKey(scan::kDelete)), key(scanKey(scan::kPageUp)),
      key(scanKey(scan::kPageDown))}},
    {"FunctionKeysOfXterm",
     "\x1bOP\x1bOS\x1b[15~\x1b[21~",
     {key(functionKey(1)), key(functionKey(4)), key(functionKey(5)), key(functionKey(10))}},
    {"FunctionKeysOfTheVt220", "\x1b[11~\x1b[17~", {key(functionKey(1)), key(functionKey(6))}},
    {"FunctionKeysOfTheLinuxConsole", "\x1b[[A\x1b[[E", {key(functionKey(1)), key(functionKey(5))}},
    {"ElevenAndTwelveMeanNothing", "\x1b[23~\x1b[24~", {}},
    {"KeypadDigitsAndEnter",
     "\x1bOq\x1bOy\x1bOM",
     {key(charKey('1')), key(charKey('9')), key(kEnterKey)}},
    {"KeypadCentreWithNumLockOff",
     "\x1b[E\x1bOE\x1b[G",
     {key(scanKey(scan::kCentre)), key(scanKey(scan::kCentre)), key(scanKey(scan::kCentre))}},
    {"EscThenALetter", "\x1bx", {key(kEscKey), key(charKey('x'))}},
    {"TwoEscs", "\x1b\x1b", {key(kEscKey), key(kEscKey)}},
    {"UnknownSequenceIsDropped", "\x1b[99zq", {key(charKey('q'))}},
    {"OverlongSequenceIsDroppedWhole", "\x1b[" + std::string(200, '1') + "Aq", {key(charKey('q'))}},
    {"ControlByteEndsASequence", "\x1b[1\r", {key(kEnterKey)}},
    // The old form: Esc [ M, then the button, column and row, each plus 32; 3 is a release.
    {"OldFormPressAndRelease",
     "\x1b[M !!\x1b[M#!!",
     {mouse(0, 0, true, false), mouse(0, 0, false, true)}},
    {"OldFormFarCell", "\x1b[M ~8", {mouse(23, 93, true, false)}},
    {"OldFormOtherButtonsAndWheel", "\x1b[M!!!\x1b[M`!!\x1b[M@!!", {}},
    // The SGR form: Esc [ < button ; column ; row, M for a press and m for a release.
    {"SgrPressAndRelease",
     "\x1b[<0;10;5M\x1b[<0;10;5m",
     {mouse(4, 9, true, false), mouse(4, 9, false, true)}},
    {"SgrBeyondTheOldFormsReach", "\x1b[<0;300;250M", {mouse(249, 299, true, false)}},
    {"SgrOtherButtonsWheelAndDrags", "\x1b[<1;2;2M\x1b[<64;2;2M\x1b[<32;2;2M", {}},
    {"SgrReleaseOfAnotherButton", "\x1b[<2;2;2m", {}},
    {"SgrWithoutCoordinates", "\x1b[<0M", {}},
};

class TerminalBytes : public testing::TestWithParam<Case> {};

TEST_P(TerminalBytes, DecodeToTheirKeysAndReports) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().expected);
}

TEST_P(TerminalBytes, DecodeAlikeWhereverTheReadCutsThem) {
  // A read may end anywhere: at every cut, the two parts give what the whole gives.
  const std::string& bytes = GetParam().bytes;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    TerminalInputDecoder decoder;
    std::vector<TerminalInput> out;
    decoder.feed(bytes.substr(0, cut), out);
    decoder.feed(bytes.substr(cut), out);
    decoder.giveUp(out);
    EXPECT_EQ(out, GetParam().expected) << "cut after " << cut << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalBytes, testing::ValuesIn(kCases), caseName);

TEST(TerminalInput, APressAndItsReleaseInOneReadAreBothReported) {
  EXPECT_EQ(decode("\x1b[M +%\x1b[M#+%"),
            (std::vector{mouse(4, 10, true, false), mouse(4, 10, false, true)}));
}

TEST(TerminalInput, ASequenceCutShortIsHeldUntilGivenUpAndTheNextBytesAreThemselves) {
  // The report of a terminal that never sends the rest: given up, it is dropped, and what
  // comes next is read afresh, not taken as its coordinates.
  for (const std::string cut : {"\x1b[M", "\x1b[M ", "\x1b[M !", "\x1b[<", "\x1b[<0;12", "\x1b[1;5",
                                "\x1bO", "\x1b[[", "\xC3"}) {
    SCOPED_TRACE(testing::PrintToString(cut));
    TerminalInputDecoder decoder;
    std::vector<TerminalInput> out;
    decoder.feed(cut, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.holding());
    decoder.giveUp(out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(decoder.holding());
    decoder.feed("\x1b[Bq", out);
    EXPECT_EQ(out, (std::vector{key(scanKey(scan::kDown)), key(charKey('q'))}));
  }
}

TEST(TerminalInput, ALoneEscIsTheEscKeyOnceGivenUp) {
  TerminalInputDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed("\x1b", out);
  EXPECT_TRUE(out.empty()) << "an Esc may begin a sequence";
  EXPECT_TRUE(decoder.holding());
  decoder.giveUp(out);
  EXPECT_EQ(out, std::vector{key(kEscKey)});
}

TEST(TerminalInput, OutsideUnicodeABytesIsItsOwnCharacter) {
  TerminalInputDecoder decoder(false);
  std::vector<TerminalInput> out;
  decoder.feed("\xE9", out);
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(out, std::vector{key(charKey(130))});  // é, as Latin-1 has it
}

}  // namespace
}  // namespace terno
