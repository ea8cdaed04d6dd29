/*
 * Drives a Console on a HeadlessHost, whose script of keys and pauses and whose own clock take the
 * place of a user and real time. Output goes from the console into the host's text cells and is
 * read back from there; waits are checked by comparing host.now() before and after, mostly for
 * exact equality. Scripted events are taken in the order they were queued, so the order of polls
 * and waits in a test matters. The input file tests build real directories under the system's
 * temporary directory and check both which file is read and the wording of the errors.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/headless/headless_host.h"

namespace terno {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class ConsoleTest : public testing::Test {
 protected:
  // Rows and columns count from 1 and both ends are included: columns 10 to 15 give six
  // characters.
  std::string rowText(int row, int first, int last) { return host.textAt(row, first, last); }

  // The host must stay declared before the console, which is built from it; members are
  // constructed in the order of declaration and destroyed in reverse.
  HeadlessHost host;
  Console console{host, {}};
};

TEST(NumberText, LeadingBlankOrMinusAndNoZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // Negative zero must come out like zero: it compares equal to 0, so a test for less than zero
  // gives the blank, while a test of the sign bit would give a minus.
  for (const Case c : {Case{0, " 0"}, Case{7, " 7"}, Case{-7, "-7"}, Case{180, " 180"},
                       Case{12.0, " 12"}, Case{-0.0, " 0"}}) {
    EXPECT_EQ(Console::numberText(c.value), c.text) << c.value;
  }
}

TEST(FormatNumbers, RightAlignsInTheFields) {
  EXPECT_EQ(Console::formatNumbers("###", {7}), "  7");
  EXPECT_EQ(Console::formatNumbers("##", {10}), "10");
  // Each run of # is a field of its own and the blank between them is copied: " 45", one blank,
  // then "  9".
  EXPECT_EQ(Console::formatNumbers("### ###", {45, 9}), " 45   9");
  EXPECT_EQ(Console::formatNumbers("###", {180}), "180");
}

// Two characters of number and one blank, twice, fill columns 10 to 15, which leaves the position
// at 16.
TEST_F(ConsoleTest, PrintNumberAddsOneBlankAfter) {
  console.setPrintPosition(3, 10);
  console.printNumber(7);
  console.printNumber(-7);
  EXPECT_EQ(rowText(3, 10, 15), " 7 -7 ");
  EXPECT_EQ(console.printColumn(), 16);
}

TEST_F(ConsoleTest, PrintFormattedAddsNothing) {
  console.setPrintPosition(1, 1);
  console.printFormatted("### ###", 45, 9);
  // The format fills columns 1 to 7 exactly, so the bar shows in column 8 that no blank was added.
  console.printText("|");
  EXPECT_EQ(rowText(1, 1, 8), " 45   9|");
}

TEST_F(ConsoleTest, PrintTextUsesTheCurrentColoursAndEndsLines) {
  console.setColor(15, 0);
  console.setPrintPosition(24, 5);
  console.printText("ab", true);
  EXPECT_EQ(console.printRow(), 25);
  EXPECT_EQ(console.printColumn(), 1);
  console.setColor(0, 7);
  console.setPrintPosition(25, 79);
  // Columns 79 and 80 take x and y, and z is dropped. Had the screen scrolled, the attribute
  // looked up at row 24 below would have moved away with its text.
  console.printText("xyz");  // runs off the screen: cut, never wrapped or scrolled
  EXPECT_EQ(host.cellAt(24, 5).attribute, makeAttribute(15, 0, false));
  EXPECT_EQ(host.cellAt(25, 79).attribute, makeAttribute(0, 7, false));
  EXPECT_EQ(rowText(25, 79, 80), "xy");
  EXPECT_EQ(rowText(1, 1, 3), "   ");
}

TEST_F(ConsoleTest, ColoursAboveFifteenBlink) {
  // 30 is 16 + 14: the part above fifteen turns into the blink flag and 14 stays as the
  // foreground.
  console.setColor(30, 0);
  console.printText("T");
  EXPECT_TRUE(host.cellAt(1, 1).blinking());
  EXPECT_EQ(host.cellAt(1, 1).foreground(), 14);
}

TEST_F(ConsoleTest, ClearScreenBlanksInTheBackgroundAndHomesThePosition) {
  console.setPrintPosition(10, 10);
  console.printText("junk");
  console.setColor(15, 0);
  console.clearScreen();
  EXPECT_EQ(rowText(10, 10, 13), "    ");
  EXPECT_EQ(console.printRow(), 1);
  EXPECT_EQ(console.printColumn(), 1);
}

TEST_F(ConsoleTest, TextCursorFollowsThePrintPosition) {
  console.setPrintPosition(11, 67);
  console.setTextCursor(true, 0, 13);
  // This is a reference into the host's display, not a copy, so the last check sees
  // setPrintPosition move the cursor without another setTextCursor.
  const TextCursor& cursor = host.display().text.cursor;
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 11);
  EXPECT_EQ(cursor.column, 67);
  EXPECT_EQ(cursor.lastScanLine, 13);
  console.setPrintPosition(13, 67);
  EXPECT_EQ(cursor.row, 13);
}

TEST_F(ConsoleTest, KeysComeAsCharactersOrNulAndScanCode) {
  host.key(charKey('8')).key(scanKey(scan::kUp)).key(kEnterKey).key(functionKey(3));
  EXPECT_EQ(console.pollKey(), "8");
  // The string is built from a list of characters because a literal starting with NUL would be
  // taken as empty. An arrow key gives two characters in one poll.
  EXPECT_EQ(console.pollKey(), std::string({'\0', 'H'}));
  EXPECT_EQ(console.pollKey(), "\r");
  EXPECT_EQ(console.pollKey(), std::string({'\0', ';' + 2}));  // F3 unassigned: scan code 61
}

TEST_F(ConsoleTest, FunctionKeyTextsAreDeliveredOneCharacterPerPoll) {
  console.setFunctionKeyText(2, "\x1B");
  // An assigned key gives its text in place of NUL and scan code. Two characters need two polls,
  // although the x is already queued behind them.
  console.setFunctionKeyText(1, "12");
  host.key(functionKey(2)).key(functionKey(1)).key(charKey('x'));
  EXPECT_EQ(console.pollKey(), "\x1B");
  EXPECT_EQ(console.pollKey(), "1");
  EXPECT_EQ(console.pollKey(), "2");  // pending before any later key
  EXPECT_EQ(console.pollKey(), "x");
}

TEST_F(ConsoleTest, PollKeyNeverWaits) {
  // The key lies behind a pause of five seconds, so a poll that waited would move the clock and
  // return "a" instead of an empty string.
  host.pause(seconds(5)).key(charKey('a'));
  const HostTime before = host.now();
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_EQ(host.now(), before);
}

TEST(TimeOfDay, ChangesExactlyOncePerSecond) {
  // The start is 400 ms into a second so that no change falls on the first or last step. From
  // 23:59:58.400, three seconds lead to 00:00:01.400, passing :59, :00 and :01, hence three
  // changes.
  HeadlessHost host(std::chrono::hours(23) + std::chrono::minutes(59) + seconds(58) +
                    milliseconds(400));
  Console console(host, {});
  EXPECT_EQ(console.timeOfDay(), "23:59:58");
  std::set<std::string> seen;
  std::string last = console.timeOfDay();
  int changes = 0;
  for (int step = 0; step < 300; ++step) {  // 3 s in 10 ms steps
    host.sleepUntil(host.now() + milliseconds(10), false);
    const std::string now = console.timeOfDay();
    if (now != last) ++changes;
    last = now;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(last, "00:00:01");  // midnight wraps
}

TEST(RandomUnit, SameSeedSameSequenceInRange) {
  HeadlessHost host;
  // Both consoles share one host, and the draws alternate between them. Equal values therefore
  // show that each console keeps a sequence of its own; with a shared one, b would get the number
  // after a's.
  Console a(host, {});
  Console b(host, {});
  a.seedRandom(42);
  b.seedRandom(42);
  for (int i = 0; i < 1000; ++i) {
    const double value = a.randomUnit();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    ASSERT_EQ(value, b.randomUnit());
  }
  // Both are seeded anew so that the first numbers of the two sequences are compared, not numbers
  // from different depths.
  b.seedRandom(43);
  a.seedRandom(42);
  EXPECT_NE(a.randomUnit(), b.randomUnit());
}

TEST_F(ConsoleTest, DelayUnitsTakeTheirTimeAndZeroTakesNone) {
  HostTime start = host.now();
  console.delayUnits(700);
  EXPECT_EQ(host.now() - start, kDelayUnit * 700);
  start = host.now();
  console.delayUnits(0);
  EXPECT_EQ(host.now(), start);
}

TEST_F(ConsoleTest, EmptyLoopNeverSpinsEvenAtSpeedZero) {
  // The key is a second away, so it is not what ends the loop; even a count of zero has to take at
  // least one poll pass.
  host.pause(seconds(1)).key(charKey('a'));
  const HostTime start = host.now();
  console.emptyLoop(0);
  EXPECT_GE(host.now() - start, kPollPass);
}

// A key cuts the phase short so that it can be answered at once; the rest of the phase is then
// waited out, so that the frame keeps its pace.
TEST_F(ConsoleTest, AKeyEndsAnEmptyLoopAndTheRestOfThePhaseIsKept) {
  using std::chrono::milliseconds;
  // The x arrives in the middle of the first phase, and the y lies far enough behind it to leave
  // the later loops undisturbed.
  host.pause(milliseconds(100)).key(charKey('x')).pause(seconds(10)).key(charKey('y'));
  const HostTime start = host.now();
  EXPECT_EQ(console.pollKey(), "");  // the pause begins
  // False means that a key ended the wait, here 100 ms into the phase. The key itself is still
  // there for the next poll.
  EXPECT_FALSE(console.emptyLoop(999));
  EXPECT_EQ(host.now() - start, milliseconds(100));
  EXPECT_EQ(console.pollKey(), "x");
  // With true as second argument the loop resumes the phase that was cut short: it ends 999 passes
  // after the original start, not 999 passes after the key.
  EXPECT_TRUE(console.emptyLoop(999, true));
  EXPECT_EQ(host.now() - start, kEmptyLoopPass * 999);
  // A new phase starts from now.
  EXPECT_TRUE(console.emptyLoop(999));
  EXPECT_EQ(host.now() - start, kEmptyLoopPass * 999 * 2);
}

// Leaving is done by an exception, so objects on the stack are destroyed on the way to whoever
// catches it.
TEST_F(ConsoleTest, ExitToSystemUnwinds) {
  EXPECT_THROW(console.exitToSystem(), ExitToSystem);
}

class InputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, which keeps the directories of different tests apart
    // when they run at the same time.
    first = std::filesystem::temp_directory_path() /
            ("terno-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // The second directory lies inside the first, so removing the first in TearDown takes both.
    second = first / "installed";
    std::filesystem::create_directories(second);
  }
  void TearDown() override { std::filesystem::remove_all(first); }
  void write(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a console opens it. Binary mode keeps the \r\n pairs as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path first;
  std::filesystem::path second;
  HeadlessHost host;
};

TEST_F(InputFileTest, TakesTheFirstDirectoryThatHoldsTheFile) {
  write(second / "TERNO1.TXT", "1\r\n.installed\r\n");
  Console console(host, {first, second});
  console.openInputFile(1, "TERNO1.TXT");
  EXPECT_EQ(console.readNumberItem(1), 1);
  EXPECT_EQ(console.readTextItem(1), ".installed");
  // The file number is released here because the next open uses 1 again.
  console.closeFile(1);

  // Now both directories hold the file, and the earlier one in the list wins.
  write(first / "TERNO1.TXT", "1\r\n.local\r\n");
  console.openInputFile(1, "TERNO1.TXT");
  console.readNumberItem(1);
  EXPECT_EQ(console.readTextItem(1), ".local");
  console.closeFile(1);

  // A directory of the file's name is no file: the search goes on past it.
  std::filesystem::create_directory(first / "TERNO2.TXT");
  write(second / "TERNO2.TXT", "1\r\n.second\r\n");
  console.openInputFile(1, "TERNO2.TXT");
  console.readNumberItem(1);
  EXPECT_EQ(console.readTextItem(1), ".second");
}

// What a file that cannot be opened is reported as: why, for each place it was looked for.
TEST_F(InputFileTest, AFileThatCannotBeOpenedIsReportedWithWhyAndWhereItWasLookedFor) {
  const std::string inFirst = (first / "TERNO6.TXT").string();
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string message;
  };
  // The cases run in this order on the same directories, so each starts from what the one before
  // it left behind.
  const Case cases[] = {
      {"missing everywhere", [] {},
       "TERNO6.TXT cannot be opened: not found in " + first.string() + ", " + second.string()},
      {"a directory in the first place",
       [&] { std::filesystem::create_directory(first / "TERNO6.TXT"); },
       "TERNO6.TXT cannot be opened: " + inFirst + " is a directory; not found in " +
           second.string()},
      // Nobody writes to it: it is refused at once, not waited on.
      {"a FIFO in the first place",
       [&] {
         // Takes away the directory made by the previous case; mkfifo fails if the name exists.
         std::filesystem::remove(first / "TERNO6.TXT");
         // A failed ASSERT_EQ returns from this lambda only; the loop would still go on to open
         // the file.
         ASSERT_EQ(::mkfifo((first / "TERNO6.TXT").c_str(), 0600), 0);
       },
       "TERNO6.TXT cannot be opened: " + inFirst + " is not a regular file; not found in " +
           second.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    Console console(host, {first, second});
    try {
      console.openInputFile(1, "TERNO6.TXT");
      ADD_FAILURE() << "opened";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST_F(InputFileTest, AFileThatMayNotBeReadIsReportedSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "every file may be read by root";
  write(first / "TERNO6.TXT", "1\r\n.x\r\n");
  // Taking all permissions from the file does not hinder TearDown, since deleting a file needs
  // write permission on its directory.
  std::filesystem::permissions(first / "TERNO6.TXT", std::filesystem::perms::none);
  Console console(host, {first, second});
  try {
    console.openInputFile(1, "TERNO6.TXT");
    ADD_FAILURE() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "TERNO6.TXT cannot be opened: " + (first / "TERNO6.TXT").string() +
                  " is not readable (open: Permission denied); not found in " + second.string());
  }
}

TEST_F(InputFileTest, APathWithControlBytesIsShownEscaped) {
  const std::filesystem::path odd = first / "\x1b]2;owned\x07";
  // A directory under the file's own name forces the error that quotes the path. The escape byte
  // must appear as \e and the bell as \x07, so that a terminal showing the message does not act on
  // them.
  std::filesystem::create_directories(odd / "TERNO6.TXT");
  Console console(host, {odd});
  try {
    console.openInputFile(1, "TERNO6.TXT");
    ADD_FAILURE() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "TERNO6.TXT cannot be opened: " + first.string() +
                                             "/\\e]2;owned\\x07/TERNO6.TXT is a directory");
  }
}

TEST_F(InputFileTest, MessagesAboutAFileNameTheFullPathThatWasRead) {
  // Given as a path relative to the current directory, and with a detour in it.
  const std::filesystem::path relative =
      std::filesystem::relative(second, std::filesystem::current_path()) / ".." / "installed";
  // The file holds two items, so the third read below runs past its end.
  write(second / "TERNO3.TXT", "3\r\n.T\r\n");
  // 2 << 20 is 2,097,152 bytes; this file must be refused while it is being opened.
  write(second / "TERNO4.TXT", std::string(2 << 20, 'x'));
  Console console(host, {relative});
  console.openInputFile(1, "TERNO3.TXT");
  console.readNumberItem(1);
  console.readTextItem(1);
  try {
    console.readTextItem(1);
    ADD_FAILURE() << "read past the end";
  } catch (const FileError& error) {
    // rfind with position 0 can match only at the start, so this fixes the full path and the colon
    // as a prefix and leaves the rest of the message free.
    EXPECT_EQ(std::string(error.what()).rfind((second / "TERNO3.TXT").string() + ": ", 0), 0u)
        << error.what();
  }
  try {
    console.openInputFile(1, "TERNO4.TXT");
    ADD_FAILURE() << "opened a file of 2 MiB";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind((second / "TERNO4.TXT").string() + ": ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace terno

namespace terno {
namespace {

TEST(PollPasses, AverageTheirLengthAndEndEarlyForAKey) {
  HeadlessHost host;
  Console console(host, {});
  host.pause(std::chrono::seconds(10)).key(charKey('a'));
  const HostTime start = host.now();
  for (int pass = 0; pass < 100; ++pass) console.waitPollPass();
  // Only the sum over 100 passes is fixed, which leaves single passes free to differ in length.
  EXPECT_EQ(host.now() - start, kPollPass * 100);

  HeadlessHost keyed;
  Console keyedConsole(keyed, {});
  keyed.key(charKey('a'));
  // Nothing polls the key, so it goes on waiting and cuts short every one of the hundred passes.
  for (int pass = 0; pass < 100; ++pass) keyedConsole.waitPollPass();
  EXPECT_EQ(keyed.now(), HostTime::zero());  // a waiting key: no pass sleeps
}

}  // namespace
}  // namespace terno
