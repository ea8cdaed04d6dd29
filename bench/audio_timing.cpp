// Prints how the two audio outputs sound a game's cues through a sound device that plays on the
// real clock: how long after the game plays a tone it is heard, how exactly each music string
// starts after the last one's silence, and how often the device ran dry.
//
//   bench_audio_timing [--moves N] [--busy] [--ordinary] [--output alsa|sdl]
//
// The device is a plugin of the sound library's (clocked_sink.cpp, built beside this program)
// that takes its samples as a card does and records each one at the time it was played. Both
// outputs play into it in turn: terno's ALSA writer directly, and gterno's SDL output through
// SDL's ALSA driver. The game's sounds are those of a short game played in real time: the
// opening notes, then for each move a few cursor clicks, the person's mark, a pause for the
// computer (now and then long enough for the output to stop its device) and its mark, two line
// cues, the move clock's notes and the game-over tune. --busy keeps every core busy meanwhile
// with as many spinning threads as there are cores. Both outputs ask for real-time priority for
// their threads where the system allows it; --ordinary gives that right up first, as an
// ordinary user has it not.
//
// The game shows a change on the screen when it next waits, which it does at once after
// playing the cursor click: the click's delay from the moment it was played is the delay from
// the screen change to the sound. A music string starts where the last one's silence ends;
// each such start is compared with the schedule (goal: within 1 ms). With TERNO_KEEP_RECORD
// set in the environment the records are left in the temporary directory it names.

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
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
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/sink_record.h"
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
    cues.playMarkCue(Side::X);
    // The computer's walk: now shorter, now longer than the output's half second before it
    // stops its device.
    host.pause(std::chrono::milliseconds(move % 2 == 0 ? 300 : 900));
    cues.playMarkCue(Side::O);
    if (move == moves / 2) cues.playLineCue(Side::X, noMark);
    if (move == moves - 1) cues.playLineCue(Side::O, noMark);
    host.pause(std::chrono::milliseconds(400));
  }
  cues.playMoveWarning();
  host.pause(std::chrono::milliseconds(600));
  cues.playMoveTimeUp();
  cues.playGameOverTune(noMark);
  speaker.beep();
  host.pause(std::chrono::milliseconds(800));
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

// Gives up real-time scheduling for this process and its threads: no limit for it, and no
// right to pass the limit.
bool giveUpRealTime() {
  const rlimit none{0, 0};
  if (::setrlimit(RLIMIT_RTPRIO, &none) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned bit = 1u << (CAP_SYS_NICE % 32);
  data[CAP_SYS_NICE / 32].effective &= ~bit;
  data[CAP_SYS_NICE / 32].permitted &= ~bit;
  data[CAP_SYS_NICE / 32].inheritable &= ~bit;
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Plays a game's sounds through one output and prints what was heard; false when it could not,
// or when a tone was not heard at all.
bool measure(const char* name, bool throughSdl, const std::filesystem::path& directory, int moves,
             bool busy) {
  const std::filesystem::path file = directory / (std::string(name) + ".raw");
  ::setenv("ALSA_CONFIG_PATH", bench::writeSinkConfiguration(directory, file).c_str(), 1);
  std::unique_ptr<AudioOutput> output;
  std::string setup;
  std::function<bool()> realTime;
  if (throughSdl) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::unique_ptr<SdlAudioOutput> sdl = SdlAudioOutput::open();
    if (sdl) {
      setup = std::to_string(sdl->bufferFrames()) + " frames a buffer";
      realTime = [device = sdl.get()] { return device->realTime(); };
      output = std::move(sdl);
    }
  } else {
    std::unique_ptr<AlsaAudioOutput> alsa = AlsaAudioOutput::open("default");
    if (alsa) {
      setup = std::to_string(alsa->periodFrames()) + " frames a period, " +
              std::to_string(alsa->bufferFrames()) + " a buffer";
      realTime = [device = alsa.get()] { return device->realTime(); };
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
    std::printf("%s output's thread: %s\n", name,
                realTime() ? "real-time priority" : "ordinary priority");
    played = host.tones();
    hostStartNs = host.startNs();
    output.reset();
  }
  const bench::SinkRecord record = bench::readSinkRecord(file);
  if (record.rateHz <= 0) {
    std::printf("%s: nothing was recorded\n", name);
    return false;
  }
  const std::vector<Heard> heard = findTones(record.samples, record.rateHz);
  const double msPerSample = 1000.0 / record.rateHz;
  const auto heardAtMs = [&](const Heard& run) {
    return (static_cast<double>(record.epochNs - hostStartNs) / 1e6) +
           static_cast<double>(run.firstSample) * msPerSample;
  };
  // The output's own delay: the shortest from a tone's playing to the first sound after it.
  double delayMs = 1e9;
  for (std::size_t k = 0, next = 0; k < played.size(); ++k) {
    const double playedMs = static_cast<double>(played[k].tone.start.count()) / 1000.0;
    while (next < heard.size() && heardAtMs(heard[next]) < playedMs - 0.5) ++next;
    if (next < heard.size()) delayMs = std::min(delayMs, heardAtMs(heard[next]) - playedMs);
  }
  // Each tone is the sound that begins nearest to that delay after it was played; a tone cut
  // in two by an underrun leaves a piece nearer to no tone.
  const auto heardFor = [&](double playedMs, std::size_t& from) -> const Heard* {
    const Heard* best = nullptr;
    double bestApart = 20.0;  // ms: farther than that is no match
    for (std::size_t j = from; j < heard.size(); ++j) {
      const double apart = heardAtMs(heard[j]) - (playedMs + delayMs);
      if (apart > bestApart) break;
      if (std::abs(apart) < bestApart) {
        bestApart = std::abs(apart);
        best = &heard[j];
        from = j + 1;
      }
    }
    return best;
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
    const Heard* found = heardFor(playedMs, next);
    if (found == nullptr) {
      previous = nullptr;
      continue;
    }
    const Heard& run = *found;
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
  std::printf(
      "%s underruns: %d while sounding (the device was started %d times, and ran dry %d times "
      "after a long silence)%s\n",
      name, record.underruns, record.starts, record.dryInSilence, busy ? ", every core busy" : "");
  // A tone cut in two by an underrun leaves a piece over; that is counted above, not failed.
  return matched == played.size();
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
    } else if (std::strcmp(argv[i], "--ordinary") == 0) {
      if (!terno::giveUpRealTime()) {
        std::fprintf(stderr, "cannot give up real-time scheduling\n");
        return 1;
      }
    } else if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc) {
      moves = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--moves N] [--busy] [--ordinary] [--output alsa|sdl]\n",
                   argv[0]);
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
