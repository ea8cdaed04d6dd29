// Prints how terno behaves on a terminal: the time from start to its first screen, the time
// from a key to the first byte of the screen's answer and to the completed answer (the cursor
// drawn at its new cell), the bytes it writes per blink cycle of the cursor while it
// waits, and its peak memory; with --sound, the time from each cursor step's answer on the
// screen to its click being heard.
//
//   bench_terminal [--cwd DIR] [--runs N] [--keys N] [--blink-seconds N] [--sound] PROGRAM
//
// The program runs on a pseudo-terminal of 80 x 25 in a UTF-8 locale. Enter is pressed until
// the board shows (its box characters come through), then the program is left to blink, and
// then 4 and 6 (cursor left and right) are typed one at a time, each once the screen is quiet.
// With --sound its default sound device is the clocked sink (clocked_sink.cpp), which records
// when each sample was played; a click is heard at the first sound after the answer reached
// the terminal.

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_program.h"
#include "bench/sink_record.h"

namespace {

using bench::Clock;
using bench::Milliseconds;
using bench::PtyProgram;

// U+2564, the tee of the board's top edge: seen only once the board is drawn.
constexpr std::string_view kBoardMark = "\xE2\x95\xA4";

struct Options {
  std::string directory;
  std::string program;
  int runs = 5;
  int keys = 40;
  int blinkSeconds = 6;
  bool sound = false;
};

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

void measureStartUp(const Options& options) {
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int run = 0; run < options.runs; ++run) {
    PtyProgram program(options.program, options.directory);
    if (!program.started()) break;
    const std::string screen = program.readUntilQuiet(Milliseconds(150), Milliseconds(5000));
    if (screen.empty() || !program.running()) {
      std::printf("start-up to first screen: the program wrote nothing or ended\n");
      return;
    }
    times.push_back(Milliseconds(program.lastByte() - program.startTime()).count());
    bytes = screen.size();
    program.stop();
  }
  if (times.empty()) return;
  std::printf("start-up to first screen: median %.1f ms, slowest %.1f ms (%zu runs, %zu bytes)\n",
              percentile(times, 0.5), percentile(times, 1.0), times.size(), bytes);
}

bool reachBoard(PtyProgram& program) {
  std::string seen = program.readUntilQuiet(Milliseconds(300), Milliseconds(5000));
  for (int press = 0; press < 8; ++press) {
    if (seen.find(kBoardMark) != std::string::npos) return true;
    program.type("\r");
    seen += program.readUntilQuiet(Milliseconds(300), Milliseconds(3000));
  }
  return seen.find(kBoardMark) != std::string::npos;
}

// Every change of the cursor is one burst of output; on and off make one cycle.
void measureBlink(PtyProgram& program, int seconds) {
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::size_t bytes = 0;
  int bursts = 0;
  Clock::time_point last{};
  while (Clock::now() < end) {
    const std::optional<std::string> chunk = program.readSome(Milliseconds(end - Clock::now()));
    if (!chunk) break;
    if (chunk->empty()) continue;
    if (bursts == 0 || program.lastByte() - last > std::chrono::milliseconds(30)) ++bursts;
    last = program.lastByte();
    bytes += chunk->size();
  }
  if (bursts < 2) {
    std::printf("bytes per blink cycle:    no blinking seen in %d s (%zu bytes)\n", seconds, bytes);
    return;
  }
  std::printf("bytes per blink cycle:    %.1f (%d changes in %d s, %zu bytes)\n",
              2.0 * static_cast<double>(bytes) / bursts, bursts, seconds, bytes);
}

void waitQuiet(PtyProgram& program, Milliseconds quiet) {
  for (int i = 0; i < 100; ++i) {
    const std::optional<std::string> chunk = program.readSome(quiet);
    if (!chunk || chunk->empty()) return;
  }
}

// The last byte of an answer: output goes on in bursts closer together than this.
constexpr auto kAnswerQuiet = std::chrono::milliseconds(60);

// When the answer to each key began to reach the terminal (the old cursor erased) and when it
// was complete (the cursor drawn at its new cell, after the cursor click, which holds the
// program first as every cue does). Returns the first bytes' times, for the clicks.
std::vector<Clock::time_point> measureKeys(PtyProgram& program, int keys) {
  std::vector<Clock::time_point> answers;
  std::vector<double> firstBytes;
  std::vector<double> completed;
  int unanswered = 0;
  for (int key = 0; key < keys; ++key) {
    waitQuiet(program, Milliseconds(40));
    if (!program.type(key % 2 == 0 ? "6" : "4")) break;
    const auto typed = Clock::now();
    std::optional<std::string> answer;
    while ((answer = program.readSome(Milliseconds(1000))) && answer->empty() &&
           Clock::now() - typed < std::chrono::seconds(1)) {
    }
    if (!answer) break;
    if (answer->empty()) {
      ++unanswered;
      continue;
    }
    const Clock::time_point first = program.lastByte();
    firstBytes.push_back(Milliseconds(first - typed).count());
    answers.push_back(first);
    // The rest of the answer: every burst until the output has been quiet for a while.
    Clock::time_point last = first;
    while ((answer = program.readSome(Milliseconds(kAnswerQuiet))) && !answer->empty()) {
      last = program.lastByte();
    }
    completed.push_back(Milliseconds(last - typed).count());
    waitQuiet(program, Milliseconds(100));
  }
  if (firstBytes.empty()) {
    std::printf("key to screen:            no answer to %d keys\n", keys);
    return answers;
  }
  std::printf(
      "key to screen:            median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms"
      " (%zu keys, %d unanswered; the first byte of the answer)\n",
      percentile(firstBytes, 0.5), percentile(firstBytes, 0.9), percentile(firstBytes, 1.0),
      firstBytes.size(), unanswered);
  std::printf(
      "key to completed answer:  median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms"
      " (the cursor drawn at its new cell)\n",
      percentile(completed, 0.5), percentile(completed, 0.9), percentile(completed, 1.0));
  return answers;
}

// The first sound heard after each answer, within a tenth of a second.
void reportClicks(const std::vector<Clock::time_point>& answers,
                  const std::filesystem::path& record) {
  const bench::SinkRecord heard = bench::readSinkRecord(record);
  if (heard.rateHz <= 0) {
    std::printf("screen to sound:          nothing was heard\n");
    return;
  }
  std::vector<double> delays;
  for (const Clock::time_point answer : answers) {
    const std::int64_t answerNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(answer.time_since_epoch()).count();
    const std::int64_t from =
        std::max<std::int64_t>(0, (answerNs - heard.epochNs) * heard.rateHz / 1'000'000'000);
    const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(heard.samples.size()),
                                                   from + heard.rateHz / 10);
    for (std::int64_t i = from; i < to; ++i) {
      if (heard.samples[static_cast<std::size_t>(i)] == 0) continue;
      // A tone's first sample is zero by its phase: it began one sample earlier.
      delays.push_back(1000.0 * static_cast<double>(i - 1 - from) / heard.rateHz);
      break;
    }
  }
  if (delays.empty()) {
    std::printf("screen to sound:          no click heard after %zu answers\n", answers.size());
    return;
  }
  std::printf(
      "screen to sound:          median %.1f ms, slowest %.1f ms (%zu of %zu cursor steps "
      "heard; %d underruns while sounding)\n",
      percentile(delays, 0.5), percentile(delays, 1.0), delays.size(), answers.size(),
      heard.underruns);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int at = 1;
  for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
    const std::string name = argv[at];
    const char* value = argv[at + 1];
    if (name == "--cwd") {
      options.directory = value;
    } else if (name == "--runs") {
      options.runs = std::max(1, std::atoi(value));
    } else if (name == "--keys") {
      options.keys = std::max(1, std::atoi(value));
    } else if (name == "--blink-seconds") {
      options.blinkSeconds = std::max(1, std::atoi(value));
    } else {
      break;
    }
  }
  if (at < argc - 1 && std::string(argv[at]) == "--sound") {
    options.sound = true;
    ++at;
  }
  if (at != argc - 1) {
    std::fprintf(stderr,
                 "usage: %s [--cwd DIR] [--runs N] [--keys N] [--blink-seconds N] [--sound] "
                 "PROGRAM\n",
                 argv[0]);
    return 2;
  }
  options.program = argv[at];
  std::printf("program:                  %s\n", options.program.c_str());

  measureStartUp(options);

  const std::filesystem::path soundDirectory =
      std::filesystem::temp_directory_path() / ("terno_bench_sound_" + std::to_string(::getpid()));
  std::vector<std::string> environment;
  if (options.sound) {
    std::filesystem::create_directories(soundDirectory);
    environment.push_back(
        "ALSA_CONFIG_PATH=" +
        bench::writeSinkConfiguration(soundDirectory, soundDirectory / "record").string());
  }
  PtyProgram program(options.program, options.directory, environment);
  if (!program.started()) {
    std::perror("forkpty");
    return 1;
  }
  if (!reachBoard(program)) {
    std::printf("the board did not show; nothing more measured\n");
    return 1;
  }
  program.drain(Milliseconds(1000));
  measureBlink(program, options.blinkSeconds);
  const std::vector<Clock::time_point> answers = measureKeys(program, options.keys);
  const long peakKiB = program.stop();
  if (peakKiB >= 0) {
    std::printf("peak memory:              %ld KiB%s\n", peakKiB,
                options.sound ? " (the sink and its record in it)" : "");
  }
  if (options.sound) {
    reportClicks(answers, soundDirectory / "record");
    std::filesystem::remove_all(soundDirectory);
  }
  return 0;
}
