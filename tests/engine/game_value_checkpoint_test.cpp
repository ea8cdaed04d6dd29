// bench_game_value's checkpoint (bench/game_value_checkpoint.h): what it reads back is only what
// the tool itself would have written, and it writes only into a file it made. The top of its
// proof (bench/game_proof_file.h) reads back as written, and a line of it that is not a
// position of the game in its canonical form is refused.

#include "bench/game_value_checkpoint.h"

#include "bench/game_proof_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace terno::game_value {
namespace {

// X at cell 2, O at cell 1, X to move with 4 plays left: a board of the tool's own limited:2.
// The lines of version 1 (exact values only) and of version 2 (exact values and bounds).
const std::string kHeader = headerLine(1);
// The fields are the packed board, the side to move (0 for X), the plays left, the value, the
// nodes and the seconds. The board packs X's cells in the low 27 bits and O's in the next 27, cell
// c at bit c - 1: X at 2 gives 2, O at 1 gives 134217728, together 134217730.
const std::string kGood = "solved 134217730 0 4 0 221 0.000\n";
const std::string kHeader2 = headerLine();
// Version 2 puts one field more between the value and the nodes: the play that reaches the value,
// here 3, or 0 where none is given. The first word tells an exact value from a bound.
const std::string kExact2 = "exact 134217730 0 4 0 3 221 0.000\n";

// X holds 1 2 4 5 7 and O 3 6 8 9 13 (a board of ten marks); its canonical form.
std::string formOfTenMarks() {
  // Five marks each make it X's turn, so the cases that use this board give side 0. The form goes
  // through canonicalForm because a board written in any other of its images is refused.
  MarkBits marks{};
  for (const int cell : {1, 2, 4, 5, 7}) marks.x |= cellBit(cell);
  for (const int cell : {3, 6, 8, 9, 13}) marks.o |= cellBit(cell);
  return std::to_string(canonicalForm(marks));
}

struct TextCase {
  const char* name;
  std::string text;
  const char* refusal;  // nullptr: read, with `positions` solved
  // Counts positions, not lines: two bounds on one board make 1. It is compared only when the text
  // is read, so the refused cases leave it at 0.
  std::size_t positions;
};

// GoogleTest finds this overload by the argument's namespace and prints the name for a failing
// case, in place of the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class CheckpointText : public testing::TestWithParam<TextCase> {};

TEST_P(CheckpointText, IsReadOrRefusedForItsReason) {
  const TextCase& c = GetParam();
  SolvedPositions solved;
  // An empty optional means the whole text was read; otherwise it holds the reason for the
  // refusal.
  const std::optional<std::string> refused = readCheckpointText(c.text, solved);
  if (c.refusal == nullptr) {
    // The streamed message is evaluated only when the check fails, and then the optional holds a
    // reason, so the dereference never meets an empty one.
    EXPECT_FALSE(refused) << *refused;
    EXPECT_EQ(solved.size(), c.positions);
  } else {
    // This must be an ASSERT: the next line dereferences the reason, which would be undefined on
    // an empty optional.
    ASSERT_TRUE(refused);
    // Only a part of the message is compared, so its other words may change, but the fragments in
    // the table must stay in it.
    EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
  }
}

const std::string kTen = formOfTenMarks();

// Some numbers are chosen by their bits or just past a limit. 134217729 is 2^27 + 1, both sides on
// cell 1; 67108864 is 2^26, X alone on cell 27, a corner that can be turned to cell 1. Two marks
// leave 25 cells, so 26 plays are one too many; 18446744073709551616 is 2^64, one past the largest
// 64-bit count. A value of 50 fails the range for any board, while 30 passes that range and is
// refused for what this board leaves open.
INSTANTIATE_TEST_SUITE_P(
    Checkpoint, CheckpointText,
    testing::Values(
        TextCase{"header alone", kHeader, nullptr, 0},
        TextCase{"version 2: header alone", kHeader2, nullptr, 0},
        TextCase{"version 2: an exact value", kHeader2 + kExact2, nullptr, 1},
        TextCase{
            "version 2: two bounds of one position",
            kHeader2 + "atleast 134217730 0 4 -1 3 5 0.1\n" + "atmost 134217730 0 4 1 0 5 0.1\n",
            nullptr, 1},
        TextCase{"version 2: bounds that meet",
                 kHeader2 + "atleast 134217730 0 4 0 3 5 0.1\n" +
                     "atmost 134217730 0 4 0 0 5 0.1\n" + kExact2,
                 nullptr, 1},
        TextCase{
            "version 2: bounds that cross",
            kHeader2 + "atleast 134217730 0 4 1 3 5 0.1\n" + "atmost 134217730 0 4 0 0 5 0.1\n",
            "contradicts", 0},
        TextCase{"version 2: an exact value beyond a bound",
                 kHeader2 + "atmost 134217730 0 4 -1 0 5 0.1\n" + kExact2, "contradicts", 0},
        TextCase{"version 2: a line of version 1", kHeader2 + kGood, "not a line", 0},
        TextCase{"version 1: a line of version 2", kHeader + kExact2, "not a line", 0},
        TextCase{"version 1: a bound", kHeader + "atleast 134217730 0 4 0 221 0.000\n",
                 "not a line", 0},
        TextCase{"version 2: an unknown kind", kHeader2 + "about 134217730 0 4 0 3 221 0.000\n",
                 "not a line", 0},
        TextCase{"version 2: a play on a marked cell",
                 kHeader2 + "exact 134217730 0 4 0 2 221 0.000\n", "not free", 0},
        TextCase{"version 2: a play beyond the cells",
                 kHeader2 + "exact 134217730 0 4 0 28 221 0.000\n", "not a number in range", 0},
        TextCase{"one solved position", kHeader + kGood, nullptr, 1},
        TextCase{"the same line twice", kHeader + kGood + kGood, nullptr, 1},
        TextCase{"empty file", "", "not a checkpoint", 0},
        TextCase{"some other file", "hello\nworld\n", "not a checkpoint", 0},
        TextCase{"the old header", "# bench_game_value checkpoint\n" + kGood, "not a checkpoint",
                 0},
        TextCase{"version 99", "terno-game-value-checkpoint 99\n" + kGood, "version", 0},
        TextCase{"version of words", "terno-game-value-checkpoint one\n", "version", 0},
        TextCase{"last line cut short", kHeader + "solved 134217730 0 4 0 2", "cut short", 0},
        TextCase{"a field missing", kHeader + "solved 134217730 0 4 0 221\n", "line 2", 0},
        TextCase{"a field too many", kHeader + "solved 134217730 0 4 0 221 0.0 7\n", "line 2", 0},
        TextCase{"the smallest int as value", kHeader + "solved 134217730 0 4 -2147483648 1 0\n",
                 "not a number in range", 0},
        TextCase{"a value beyond every line", kHeader + "solved 134217730 0 4 50 1 0\n",
                 "not a number in range", 0},
        TextCase{"nodes of -1", kHeader + "solved 134217730 0 4 0 -1 0\n", "not a number in range",
                 0},
        TextCase{"nodes beyond 64 bits",
                 kHeader + "solved 134217730 0 4 0 18446744073709551616 0\n",
                 "not a number in range", 0},
        TextCase{"a number with a plus", kHeader + "solved 134217730 0 4 +0 1 0\n",
                 "not a number in range", 0},
        TextCase{"seconds in exponents", kHeader + "solved 134217730 0 4 0 1 1e3\n",
                 "not a number in range", 0},
        TextCase{"a side of 2", kHeader + "solved 134217730 2 4 0 1 0\n", "not a number in range",
                 0},
        TextCase{"O to move on X's turn", kHeader + "solved 134217730 1 4 0 1 0\n", "side to move",
                 0},
        TextCase{"X and O on one cell", kHeader + "solved 134217729 0 4 0 1 0\n", "not a board", 0},
        TextCase{"not the canonical image", kHeader + "solved 67108864 1 4 0 1 0\n", "canonical",
                 0},
        TextCase{"more plays than cells", kHeader + "solved 134217730 0 26 0 1 0\n", "more plays",
                 0},
        TextCase{"a value the board allows", kHeader + "solved " + kTen + " 0 4 1 1 0\n", nullptr,
                 1},
        TextCase{"more lines than are open to it", kHeader + "solved " + kTen + " 0 4 30 1 0\n",
                 "cannot have", 0},
        TextCase{"solved twice with two values",
                 kHeader + kGood + "solved 134217730 0 4 1 221 0.000\n", "another value", 0}));

class CheckpointFileTest : public testing::Test {
 protected:
  // The process id keeps test programs running side by side out of each other's folder. Tests
  // within one process share the name, so each relies on the removal after the one before it.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("terno-checkpoint-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed ASSERT in the test body too, so no half-made file is left to be found by
  // the next test.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }
  // A file that cannot be opened gives an empty string, which then fails the comparison with the
  // expected text.
  static std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(CheckpointFileTest, ANewPathIsMadeWithItsHeaderAndSolvedPositionsAreAppended) {
  const std::string file = path("new");
  {
    // The inner scope ends this object before the file is read and opened again, so the second
    // half sees what a later run would see.
    CheckpointFile checkpoint;
    SolvedPositions solved;
    ASSERT_FALSE(checkpoint.open(file, solved));
    EXPECT_TRUE(solved.empty());
    // The braces follow the structs' order, not the line's: value, nodes, seconds, kind, play. In
    // the file the kind comes first and the play 3 stands before the 221 nodes.
    ASSERT_FALSE(checkpoint.append({134217730, 0, 4}, {0, 221, 0.0, ValueKind::exact, 3}));
  }
  EXPECT_EQ(contents(file), kHeader2 + kExact2);
  {
    CheckpointFile checkpoint;
    SolvedPositions solved;
    ASSERT_FALSE(checkpoint.open(file, solved));
    ASSERT_EQ(solved.size(), 1u);
    EXPECT_EQ(solved.begin()->second.nodes, 221u);
    // A position already known is still written as a further line; the file is only added to, and
    // reading it folds the repeated line into one position.
    ASSERT_FALSE(checkpoint.append({134217730, 0, 4}, {0, 221, 0.0, ValueKind::exact, 3}));
  }
  // The earlier lines are kept as they were: the new one goes after them.
  EXPECT_EQ(contents(file), kHeader2 + kExact2 + kExact2);
}

// What the lines of one position say together: the bounds narrow, and an exact value closes
// them; version 1's values are exact, with no play.
TEST(CheckpointKnown, TheLinesOfAPositionNarrowItsValue) {
  SolvedPositions solved;
  ASSERT_FALSE(readCheckpointText(kHeader2 + "atleast 134217730 0 4 -1 3 5 0.1\n" +
                                      "atmost 134217730 0 4 1 0 6 0.2\n" +
                                      "atleast 134217730 0 4 0 4 7 0.3\n",
                                  solved));
  // The highest lower bound wins: of -1 and 0 it is 0, and its line's play 4 replaces the 3 of the
  // weaker bound. The one upper bound, 1, stays, so a gap is left and the value is not exact.
  const Known known = solved.at({134217730, 0, 4});
  EXPECT_EQ(known.lower, 0);
  EXPECT_EQ(known.upper, 1);
  EXPECT_EQ(known.play, 4);
  EXPECT_FALSE(known.exact());
  // The work of all three lines is added up, 5 + 6 + 7, whether or not a line narrowed the value.
  EXPECT_EQ(known.nodes, 18u);

  SolvedPositions old;
  int version = 0;
  ASSERT_FALSE(readCheckpointText(kHeader + kGood, old, &version));
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(old.at({134217730, 0, 4}).exact());
  EXPECT_EQ(old.at({134217730, 0, 4}).lower, 0);
  // A version 1 line has no field for the play, so 0 stands for none.
  EXPECT_EQ(old.at({134217730, 0, 4}).play, 0);
}

TEST_F(CheckpointFileTest, AFileOfVersionOneTakesExactValuesInItsOwnFormOnly) {
  const std::string file = path("old");
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the checkpoint opens it.
  std::ofstream(file) << kHeader + kGood;
  CheckpointFile checkpoint;
  SolvedPositions solved;
  ASSERT_FALSE(checkpoint.open(file, solved));
  EXPECT_EQ(checkpoint.version(), 1);
  // A version 1 line has no word for a bound; written there, this would read back as an exact 0.
  Solved bound{0, 5, 0.0, ValueKind::atLeast, 3};
  const std::optional<std::string> refused = checkpoint.append({134217730, 0, 4}, bound);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("exact values only"), std::string::npos) << *refused;
  // Kind and play are left to their defaults, which have to count as an exact value for this
  // append to be taken.
  ASSERT_FALSE(checkpoint.append({134217730, 0, 4}, {0, 221, 0.0}));
  // Exactly one line was added, so the refused bound left no trace in the file.
  EXPECT_EQ(contents(file), kHeader + kGood + kGood);
}

TEST_F(CheckpointFileTest, WhatIsNotItsOwnCheckpointIsRefusedAndLeftAlone) {
  const std::string other = path("notes.txt");
  std::ofstream(other) << "my notes\n";
  const std::string folder = path("folder");
  std::filesystem::create_directory(folder);
  const std::string fifo = path("fifo");
  // Opening a FIFO for reading or writing alone normally waits for the other end, and nobody opens
  // it here: a checkpoint that did so before looking at the kind of file would hang this test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* refusal;
  };
  // "Is a directory" is the system's own text for that error, unlike the other refusals. /dev/null
  // is a device that would accept writes, so being writable is not enough.
  for (const Case& c :
       {Case{other, "not a checkpoint"}, Case{folder, "Is a directory"},
        Case{fifo, "not a regular file"}, Case{"/dev/null", "not a regular file"}}) {
    CheckpointFile checkpoint;
    SolvedPositions solved;
    const std::optional<std::string> refused = checkpoint.open(c.path, solved);
    ASSERT_TRUE(refused) << c.path;
    EXPECT_NE(refused->find(c.refusal), std::string::npos) << c.path << ": " << *refused;
  }
  // A refusal must also leave the path as it was: neither emptied, nor given a header, nor
  // replaced by a regular file.
  EXPECT_EQ(contents(other), "my notes\n");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(ProofFile, LinesReadBackAsWrittenAndOthersAreRefused) {
  // X in the centre and O in a corner (canonical: O at 1), X to move with its best plays.
  ProofLine reply;
  // X's bits come first, then O's. The side is not set for this line, and the text expected below
  // shows that it defaults to X.
  reply.marks = {cellBit(14), cellBit(1)};
  reply.plies = 25;
  reply.kind = ValueKind::exact;
  reply.value = 0;
  reply.best = {5, 11, 13};
  ProofLine bound;
  bound.marks = {cellBit(1), 0};
  bound.side = Side::O;
  bound.plies = 26;
  bound.kind = ValueKind::atLeast;
  bound.value = -1;
  const std::string text = "# a comment\n" + proofLineText(reply) + proofLineText(bound);
  // One character for each cell in order, so the 14th is the X of the centre; then the side, the
  // plays left, the value with its sign of kind, and the best cells, or "-" for none.
  EXPECT_EQ(proofLineText(reply), "O............X............. X 25 =0 5,11,13\n");
  EXPECT_EQ(proofLineText(bound), "X.......................... O 26 >=-1 -\n");
  std::vector<ProofLine> lines;
  ASSERT_FALSE(readProofText(text, lines));
  // The comment line at the top of the text is skipped and adds no entry.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].marks, reply.marks);
  EXPECT_EQ(lines[0].best, reply.best);
  EXPECT_EQ(lines[1].side, Side::O);
  EXPECT_EQ(lines[1].kind, ValueKind::atLeast);
  EXPECT_EQ(lines[1].value, -1);
  EXPECT_TRUE(lines[1].best.empty());

  struct Refused {
    const char* why;
    const char* line;
  };
  // The lines are variations on the good one above. The image case, for instance, is the same
  // position turned so that O stands on 27 instead of 1, and with one mark each it can only be X's
  // turn.
  for (const Refused& r : {
           Refused{"a cell short", "O...........X............. X 25 =0 5"},
           Refused{"not the canonical image", ".............X............O X 25 =0 5"},
           Refused{"the wrong side to move", "O............X............. O 25 =0 5"},
           Refused{"more plays than cells", "O............X............. X 26 =0 5"},
           Refused{"no kind of value", "O............X............. X 25 0 5"},
           Refused{"a best cell taken", "O............X............. X 25 =0 14"},
           Refused{"a best cell twice", "O............X............. X 25 =0 5,5"},
           Refused{"a field too many", "O............X............. X 25 =0 5 6"},
           Refused{"a mark of a third kind", "Z............X............. X 25 =0 5"},
       }) {
    std::vector<ProofLine> none;
    // Each text is a single line, and its refusal gives 1, where a text read in full gives no
    // value.
    EXPECT_EQ(readProofText(std::string(r.line) + "\n", none), 1) << r.why;
  }
}

// The top of fill the cube's proof as shipped: every line a position of the game, and the
// values one another's minimax: the start's value is its best first play's, every other first
// play is worth at most that to X, and O's value after the best first play is the best of its
// replies.
TEST(ProofFile, TheShippedTopOfFillTheCubeHoldsTogether) {
  // If the file cannot be opened the text stays empty, no line is found for the start, and the
  // test fails instead of passing over nothing.
  std::ifstream in(TERNO_PROOF_FILE);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ProofLine> lines;
  ASSERT_EQ(readProofText(text.str(), lines), std::nullopt);
  // Both sides of the comparison are brought to canonical form, so a caller may ask for any image
  // of a position. The pointer leads into `lines`, which must not change while it is in use.
  const auto lineOf = [&](MarkBits marks) -> const ProofLine* {
    const std::uint64_t form = canonicalForm(marks);
    for (const ProofLine& line : lines) {
      if (canonicalForm(line.marks) == form) return &line;
    }
    return nullptr;
  };
  const ProofLine* start = lineOf({});
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->plies, kCellCount);
  ASSERT_EQ(start->kind, ValueKind::exact);
  ASSERT_FALSE(start->best.empty());
  // A corner, an edge, the centre of a face and the centre of the cube: by the cube's symmetry
  // every first play is an image of one of these.
  for (const int first : {1, 2, 5, 14}) {
    const ProofLine* after = lineOf({cellBit(first), 0});
    ASSERT_NE(after, nullptr) << "X at " << first;
    // O's value there is minus X's.
    if (first == start->best.front()) {
      EXPECT_EQ(after->kind, ValueKind::exact) << "X at " << first;
      // A first mark completes no line, so the value only changes sign with the side to move: 1
      // for X at the start would be -1 for O here.
      EXPECT_EQ(-after->value, start->value) << "X at " << first;
    } else {
      // An upper bound on O's value would leave X's value open above, so only an exact value or a
      // lower bound can show that this play is no better for X.
      EXPECT_NE(after->kind, ValueKind::atMost) << "X at " << first;
      EXPECT_GE(after->value, -start->value) << "X at " << first;
    }
  }
  // After the best first play, the reply of each kind leaves X its value; O takes the least.
  const ProofLine* best = lineOf({cellBit(start->best.front()), 0});
  ASSERT_NE(best, nullptr);
  // No value can exceed the number of lines, so the first reply read sets the minimum.
  int least = kLineCount;
  int replies = 0;
  for (int reply = 1; reply <= kCellCount; ++reply) {
    if (reply == start->best.front()) continue;
    // All 26 cells are tried, though replies that are images of one another find the same line.
    const ProofLine* line = lineOf({cellBit(start->best.front()), cellBit(reply)});
    ASSERT_NE(line, nullptr) << "O at " << reply;
    // The minimum needs exact values: a bound could hide a reply that is better for O.
    ASSERT_EQ(line->kind, ValueKind::exact) << "O at " << reply;
    EXPECT_FALSE(line->best.empty()) << "O at " << reply;
    least = std::min(least, line->value);
    ++replies;
  }
  // These values are X's, who is to move after the reply, and O's first mark completes no line
  // either. If the least were 1, O's value would be -1.
  EXPECT_EQ(-least, best->value);
  EXPECT_GT(replies, 0);
}

TEST(CheckpointArguments, NumbersOnlyInTheirRange) {
  EXPECT_EQ(wholeNumber<int>("13", 1, 13), 13);
  // The check is for a missing result, not for zero. 0 and 14 lie just outside the range; " 1",
  // "+1" and "1x" hold a number that a lenient parser would take.
  for (const char* text : {"", "abc", "-3", "14", "0", "1x", " 1", "+1", "99999999999999999999"}) {
    EXPECT_FALSE(wholeNumber<int>(text, 1, 13)) << text;
  }
  EXPECT_EQ(secondsOf("2.5"), 2.5);
  // Exponents, "nan" and "inf" are forms the standard library's own parsing accepts, so they must
  // be turned away here. The last text is digits alone and is still refused.
  for (const char* text :
       {"", ".", "-1", "1e3", "1.2.3", "nan", "inf", "200004444444444444444401"}) {
    EXPECT_FALSE(secondsOf(text)) << text;
  }
}

}  // namespace
}  // namespace terno::game_value
