// Prints how the two audio outputs sound a game's cues through a sound device that plays on the
// real clock: how long after the game plays a tone it is heard, how exactly each music string
// starts after the last one's silence, and how often the device ran dry.
//
//   bench_audio_timing [--moves N] [--busy] [--output alsa|sdl]
//
// The device is a plugin of the sound library's (clocked_sink.cpp, built beside this program)
// that takes its samples as a card does and records each one at the time it was played. Both
// outputs play into it in turn: terno's ALSA writer directly, and gterno's SDL output through
// SDL's ALSA driver. The game's sounds are those of a short game played in real time: the
// opening notes, then for each move a few cursor clicks, the person's mark, a pause for the
// computer (now and then long enough for the output to stop its device) and its mark, two line
// cues, the move clock's notes and the game-over tune. --busy keeps every core busy meanwhile
// with as many spinning threads as there are cores.
//
// The game shows a change on the screen when it next waits, which it does at once after
// playing the cursor click: the click's delay from the moment it was played is the delay from
// the screen change to the sound. A music string starts where the last one's silence ends;
// each such start is compared with the schedule (goal: within 1 ms). With TERNO_KEEP_RECORD
// set in the environment the records are left in the temporary directory it names.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/alsa_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "sound/sound_cues.h"

namespace terno {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t monotonicNs(Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// The real clock, no screen and no keys: just enough machine for the speaker. It keeps every
// tone it is given, and what kind of sound it belongs to.
class BenchHost final : public Host {
 public:
  explicit BenchHost(AudioOutput& audio) : audio_(audio) {
    audio_.setClock([this] { return now(); });
  }
  HostTime now() override { return std::chrono::duration_cast<HostTime>(Clock::now() - start_); }
  HostTime timeOfDayAtStart() override { return HostTime::zero(); }
  void sleepUntil(HostTime until, bool) override { std::this_thread::sleep_until(start_ + until); }
  std::optional<PcKey> readKey() override { return std::nullopt; }
  Display& display() override { return display_; }
  void playTone(const Tone& tone) override {
    tones_.push_back(Played{tone, kind_});
    audio_.playTone(tone);
  }

  struct Played {
    Tone tone;
    bool click = false;
  };
  void playingClicks(bool click) { kind_ = click; }
  void pause(std::chrono::milliseconds length) { sleepUntil(now() + length, false); }
  const std::vector<Played>& tones() const { return tones_; }
  std::int64_t startNs() const { return monotonicNs(start_); }

 private:
  AudioOutput& audio_;
  Clock::time_point start_ = Clock::now();
  Display display_;
  std::vector<Played> tones_;
  bool kind_ = false;
};

// The sounds of a short game, in real time.
void playAGame(BenchHost& host, int moves) {
  const GameSettings settings = GameSettings::startValues(Edition::kText);
  Speaker speaker(host);
  SoundCues cues(speaker, settings);
  const NoteMark noMark = [](int) {};
  host.pause(std::chrono::milliseconds(700));
  for (int step = 1; step <= 15; ++step) cues.playOpeningNote(step);
  host.pause(std::chrono::milliseconds(900));
  for (int move = 0; move < moves; ++move) {
    host.playingClicks(true);
    for (int step = 0; step < 3; ++step) {
      cues.playCursorClick();
      host.pause(std::chrono::milliseconds(140 + 60 * step));
    }
    host.playingClicks(false);
    cues.playMarkCue(kTurnX);
    // The computer's walk: now shorter, now longer than the output's half second before it
    // stops its device.
    host.pause(std::chrono::milliseconds(move % 2 == 0 ? 300 : 900));
    cues.playMarkCue(kTurnO);
    if (move == moves / 2) cues.playLineCue(kTurnX, noMark);
    if (move == moves - 1) cues.playLineCue(kTurnO, noMark);
    host.pause(std::chrono::milliseconds(400));
  }
  cues.playMoveWarning();
  host.pause(std::chrono::milliseconds(600));
  cues.playMoveTimeUp();
  cues.playGameOverTune(noMark);
  speaker.beep();
  host.pause(std::chrono::milliseconds(800));
}

// What the sink heard: its samples from the monotonic time `epochNs` on, and its events.
struct Record {
  std::int64_t epochNs = 0;
  int rateHz = 0;
  std::vector<std::int16_t> samples;
  int starts = 0;
  int underruns = 0;
};

Record readRecord(const std::filesystem::path& file) {
  Record record;
  std::ifstream in(file, std::ios::binary);
  std::int64_t header[2] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return record;
  record.epochNs = header[0];
  record.rateHz = static_cast<int>(header[1]);
  for (std::int16_t value = 0; in.read(reinterpret_cast<char*>(&value), sizeof value);) {
    record.samples.push_back(value);
  }
  std::ifstream events(file.string() + ".events");
  for (std::string word; events >> word;) {
    long long atNs = 0;
    events >> atNs;
    if (word == "start") ++record.starts;
    if (word == "underrun") ++record.underruns;
  }
  return record;
}

struct Heard {
  std::int64_t firstSample = 0;
  std::int64_t endSample = 0;
};

// Tones in the samples: runs of sound apart by at least a millisecond of silence. A tone's
// first sample is zero by its phase, so it begins one sample before the first sound.
std::vector<Heard> findTones(const std::vector<std::int16_t>& samples, int rateHz) {
  std::vector<Heard> heard;
  const std::int64_t gap = rateHz / 1000;
  std::int64_t lastSound = -gap - 1;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(samples.size()); ++i) {
    if (samples[static_cast<std::size_t>(i)] == 0) continue;
    if (i - lastSound > gap) heard.push_back(Heard{std::max<std::int64_t>(i - 1, 0), i + 1});
    heard.back().endSample = i + 1;
    lastSound = i;
  }
  return heard;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

// Keeps every core busy while it lives.
class BusyMachine {
 public:
  explicit BusyMachine(bool busy) {
    if (!busy) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      spinners_.emplace_back([this] {
        while (!stop_) {
        }
      });
    }
  }
  ~BusyMachine() {
    stop_ = true;
    for (std::thread& spinner : spinners_) spinner.join();
  }
  BusyMachine(const BusyMachine&) = delete;  // owns its threads
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

// Points the sound library's default device at the sink, recording into `file`.
void useSink(const std::filesystem::path& directory, const std::filesystem::path& file) {
  const std::filesystem::path config = directory / "asound.conf";
  std::ofstream out(config);
  out << "pcm_type.terno_clocked { lib \"" << TERNO_CLOCKED_SINK << "\" }\n"
      << "pcm.!default { type terno_clocked file \"" << file.string() << "\" }\n";
  out.close();
  ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
}

// Plays a game's sounds through one output and prints what was heard; false when it could not.
bool measure(const char* name, bool throughSdl, const std::filesystem::path& directory, int moves,
             bool busy) {
  const std::filesystem::path file = directory / (std::string(name) + ".raw");
  useSink(directory, file);
  std::unique_ptr<AudioOutput> output;
  std::string setup;
  if (throughSdl) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::unique_ptr<SdlAudioOutput> sdl = SdlAudioOutput::open();
    if (sdl) {
      setup = std::to_string(sdl->bufferFrames()) + " frames a buffer";
      output = std::move(sdl);
    }
  } else {
    std::unique_ptr<AlsaAudioOutput> alsa = AlsaAudioOutput::open("default");
    if (alsa) {
      setup = std::to_string(alsa->periodFrames()) + " frames a period, " +
              std::to_string(alsa->bufferFrames()) + " a buffer";
      output = std::move(alsa);
    }
  }
  std::printf("%s output: ", name);
  if (!output) {
    std::printf("the sink could not be opened\n");
    return false;
  }
  std::printf("%s\n", setup.c_str());

  std::vector<BenchHost::Played> played;
  std::int64_t hostStartNs = 0;
  {
    const BusyMachine machine(busy);
    BenchHost host(*output);
    playAGame(host, moves);
    played = host.tones();
    hostStartNs = host.startNs();
    output.reset();
  }
  const Record record = readRecord(file);
  if (record.rateHz <= 0) {
    std::printf("%s: nothing was recorded\n", name);
    return false;
  }
  const std::vector<Heard> heard = findTones(record.samples, record.rateHz);
  const double msPerSample = 1000.0 / record.rateHz;
  // A tone is heard at the first run of sound that begins after it was played.
  const auto heardAtMs = [&](const Heard& run) {
    return (static_cast<double>(record.epochNs - hostStartNs) / 1e6) +
           static_cast<double>(run.firstSample) * msPerSample;
  };
  std::vector<double> clicks;
  std::vector<double> all;
  double boundaryError = 0;
  int boundaries = 0;
  double lengthError = 0;
  std::size_t next = 0;
  std::size_t matched = 0;
  const Heard* previousHeard = nullptr;
  const BenchHost::Played* previous = nullptr;
  for (const BenchHost::Played& tone : played) {
    const double playedMs = static_cast<double>(tone.tone.start.count()) / 1000.0;
    while (next < heard.size() && heardAtMs(heard[next]) < playedMs - 0.5) ++next;
    if (next == heard.size()) break;
    const Heard& run = heard[next++];
    ++matched;
    const double latency = heardAtMs(run) - playedMs;
    all.push_back(latency);
    if (tone.click) clicks.push_back(latency);
    lengthError = std::max(
        lengthError, std::abs(static_cast<double>(run.endSample - run.firstSample) * msPerSample -
                              static_cast<double>(tone.tone.length.count()) / 1000.0));
    // Where a note starts as the last one's silence ends, the heard gap must be the scheduled.
    if (previous != nullptr) {
      const HostTime whole{static_cast<std::int64_t>(
          std::llround(static_cast<double>(previous->tone.length.count()) * 8.0 / 7.0))};
      const HostTime gap = tone.tone.start - previous->tone.start;
      if (std::chrono::abs(gap - whole) <= HostTime{2}) {
        const double heardGap =
            static_cast<double>(run.firstSample - previousHeard->firstSample) * msPerSample;
        boundaryError =
            std::max(boundaryError, std::abs(heardGap - static_cast<double>(gap.count()) / 1000.0));
        ++boundaries;
      }
    }
    previous = &tone;
    previousHeard = &run;
  }
  std::printf("%s tones: %zu played, %zu heard, %zu matched\n", name, played.size(), heard.size(),
              matched);
  std::printf("%s click latency: median %.1f ms, slowest %.1f ms (%zu cursor clicks)\n", name,
              percentile(clicks, 0.5), percentile(clicks, 1.0), clicks.size());
  std::printf("%s tone latency: fastest %.1f ms, median %.1f ms, slowest %.1f ms (every tone)\n",
              name, percentile(all, 0.0), percentile(all, 0.5), percentile(all, 1.0));
  std::printf("%s string starts: largest error %.3f ms (%d starts after a silence; goal 1 ms)\n",
              name, boundaryError, boundaries);
  std::printf("%s note lengths: largest error %.3f ms\n", name, lengthError);
  std::printf("%s underruns: %d (the device was started %d times)%s\n", name, record.underruns,
              record.starts, busy ? ", every core busy" : "");
  return matched == played.size() && heard.size() == played.size();
}

}  // namespace
}  // namespace terno

int main(int argc, char** argv) {
  int moves = 6;
  bool busy = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--busy") == 0) {
      busy = true;
    } else if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc) {
      moves = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--moves N] [--busy] [--output alsa|sdl]\n", argv[0]);
      return 64;
    }
  }
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("terno_audio_timing_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  bool heardAll = true;
  if (only.empty() || only == "alsa") {
    heardAll &= terno::measure("terno", false, directory, moves, busy);
  }
  if (only.empty() || only == "sdl") {
    heardAll &= terno::measure("gterno", true, directory, moves, busy);
  }
  if (std::getenv("TERNO_KEEP_RECORD") == nullptr) {
    std::filesystem::remove_all(directory);
  } else {
    std::printf("records kept in %s\n", directory.c_str());
  }
  return heardAll ? 0 : 1;
}
