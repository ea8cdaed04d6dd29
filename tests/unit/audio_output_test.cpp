// The speaker's tones as samples: through the renderer directly, through SDL to a device that
// plays on the real clock as the graphics edition's audio output writes them, and ALSA's output
// as far as a machine without a sound card lets it go.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/sink_record.h"
#include "heard_tones.h"
#include "platform/audio/alsa_audio_output.h"
#include "platform/audio/background_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/tone_renderer.h"

namespace terno {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing_support::findTones;
using testing_support::HeardTone;

// The 16-bit samples a device wrote to a file, which goes.
std::vector<float> takeSamples(const std::filesystem::path& file) {
  std::vector<float> samples;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::int16_t value = 0; in.read(reinterpret_cast<char*>(&value), sizeof value);) {
      samples.push_back(value / 32767.0f);
    }
  }
  std::filesystem::remove(file);
  return samples;
}

TEST(ToneRenderer, TonesComeOutAtTheirTimesLengthsAndPitches) {
  constexpr int kRate = 48000;
  ToneRenderer renderer(kRate);
  renderer.anchor(milliseconds(1000));  // the first sample stands for host time 1 s
  struct Case {
    double hz;
    int startMs;
    double lengthMs;
  };
  const Case cases[] = {{523, 1010, 437.5},
                        {784, 1510, 218.75},
                        {1047, 1760, 27.344},
                        {110, 1800, 54.688},
                        {800, 1900, 220}};
  for (const Case& c : cases) {
    renderer.add(Tone{c.hz, milliseconds(c.startMs),
                      microseconds(static_cast<long long>(c.lengthMs * 1000))});
  }
  std::vector<float> samples(static_cast<std::size_t>(kRate * 1.2));
  // Fetched in blocks of an awkward size, as a sound device would.
  for (std::size_t at = 0; at < samples.size(); at += 997) {
    renderer.render(
        std::span<float>(samples).subspan(at, std::min<std::size_t>(997, samples.size() - at)));
  }
  EXPECT_TRUE(renderer.idle());

  const std::vector<HeardTone> heard = findTones(samples, kRate);
  ASSERT_EQ(heard.size(), std::size(cases));
  for (std::size_t k = 0; k < heard.size(); ++k) {
    const Case& c = cases[k];
    EXPECT_NEAR(heard[k].startMs, c.startMs - 1000, 0.05) << c.hz;
    EXPECT_NEAR(heard[k].lengthMs, c.lengthMs, 0.05) << c.hz;
    // Whole cycles counted over a short tone: within a cycle.
    EXPECT_NEAR(heard[k].frequencyHz, c.hz, 1.5 * 1000 / c.lengthMs + 0.01 * c.hz) << c.hz;
    EXPECT_LE(heard[k].peak, kToneAmplitude * 1.1f) << c.hz;
  }
}

TEST(ToneRenderer, EdgesFadeInsteadOfClicking) {
  constexpr int kRate = 48000;
  ToneRenderer renderer(kRate);
  renderer.anchor(milliseconds(0));
  renderer.add(Tone{1047, milliseconds(1), milliseconds(50)});
  std::vector<float> samples(kRate / 10);
  renderer.render(samples);
  const std::size_t start = kRate / 1000;
  const std::size_t end = start + static_cast<std::size_t>(kRate / 20);
  // A tenth of a millisecond into the tone and before its end the level is still far down.
  for (std::size_t i = start; i < start + 5; ++i) EXPECT_LT(std::abs(samples[i]), 0.05f) << i;
  for (std::size_t i = end - 5; i < end; ++i) EXPECT_LT(std::abs(samples[i]), 0.05f) << i;
  // In the middle the wave reaches its full level.
  float peak = 0;
  for (std::size_t i = start + kRate / 100; i < end - kRate / 100; ++i) {
    peak = std::max(peak, std::abs(samples[i]));
  }
  EXPECT_NEAR(peak, kToneAmplitude, 0.02f);
}

TEST(ToneRenderer, ALateToneIsHeardWholeAndNeverOverlapsTheNext) {
  constexpr int kRate = 8000;
  ToneRenderer renderer(kRate);
  renderer.anchor(milliseconds(0));
  std::vector<float> samples(kRate / 10);  // 100 ms rendered before the tones arrive
  renderer.render(samples);
  renderer.add(Tone{440, milliseconds(90), milliseconds(40)});   // 10 ms late
  renderer.add(Tone{880, milliseconds(125), milliseconds(20)});  // due inside the first
  std::vector<float> more(kRate / 10);
  renderer.render(more);
  const std::vector<HeardTone> heard = findTones(more, kRate);
  ASSERT_EQ(heard.size(), 1u);  // the two follow each other without a gap
  EXPECT_NEAR(heard[0].startMs, 0, 0.2);
  EXPECT_NEAR(heard[0].lengthMs, 60, 0.3);
}

// SDL's environment for one test, put back afterwards.
class SdlEnvironment {
 public:
  explicit SdlEnvironment(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    if (driver != nullptr) {
      ::setenv("SDL_AUDIODRIVER", driver, 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
  }
  ~SdlEnvironment() {
    if (saved_.empty()) {
      ::unsetenv("SDL_AUDIODRIVER");
    } else {
      ::setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

// ALSA's configuration for one test, put back afterwards.
class AlsaConfiguration {
 public:
  explicit AlsaConfiguration(const std::filesystem::path& file) {
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) saved_ = old;
    ::setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
  }
  ~AlsaConfiguration() {
    if (saved_) {
      ::setenv("ALSA_CONFIG_PATH", saved_->c_str(), 1);
    } else {
      ::unsetenv("ALSA_CONFIG_PATH");
    }
  }
  AlsaConfiguration(const AlsaConfiguration&) = delete;
  AlsaConfiguration& operator=(const AlsaConfiguration&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The clocked sink (bench/clocked_sink.cpp) as the default device, for SDL through its ALSA
// driver: a device that plays on the real clock, as a card does, and records what was heard.
class SinkDevice {
 public:
  SinkDevice()
      : directory_(std::filesystem::temp_directory_path() /
                   ("terno_sink_" + std::to_string(::getpid()))),
        sdl_("alsa"),
        alsa_((std::filesystem::create_directories(directory_),
               bench::writeSinkConfiguration(directory_, directory_ / "record"))) {}
  ~SinkDevice() { std::filesystem::remove_all(directory_); }
  SinkDevice(const SinkDevice&) = delete;  // owns the directory
  SinkDevice& operator=(const SinkDevice&) = delete;

  // Once the output is closed.
  bench::SinkRecord record() const { return bench::readSinkRecord(directory_ / "record"); }
  static std::vector<float> levels(const bench::SinkRecord& record) {
    std::vector<float> samples;
    for (const std::int16_t value : record.samples) samples.push_back(value / 32767.0f);
    return samples;
  }

 private:
  std::filesystem::path directory_;
  SdlEnvironment sdl_;
  AlsaConfiguration alsa_;
};

HostClock steadyClockFromNow() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
}

TEST(SdlAudioOutput, ADeviceOnTheRealClockGetsTheTonesAtTheirLengthsPitchesAndPlaces) {
  const SinkDevice sink;
  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
  ASSERT_NE(output, nullptr) << "the sink should always open";
  const HostClock clock = steadyClockFromNow();
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(60));  // the device fills up and settles
  const HostTime first = clock();
  output->playTone(Tone{523, first, microseconds(218'750)});
  output->playTone(Tone{784, first + milliseconds(250), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(250 + 55) + output->renderLead() * 4 +
                              milliseconds(100));
  output.reset();

  const bench::SinkRecord record = sink.record();
  const std::vector<HeardTone> heard = findTones(SinkDevice::levels(record), record.rateHz);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].lengthMs, 218.75, 0.1);
  EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.1);
  EXPECT_NEAR(heard[1].startMs - heard[0].startMs, 250, 0.1);
  EXPECT_NEAR(heard[0].frequencyHz, 523, 6);
  EXPECT_NEAR(heard[1].frequencyHz, 784, 25);
}

// After a silence SDL's thread is held instead of streaming silence, and the device runs dry;
// the next tones come out whole, each in its place after the last, however the device filled
// up again.
TEST(SdlAudioOutput, TheThreadRestsInASilenceAndTheNextTonesKeepTheirPlaces) {
  const SinkDevice sink;
  // Long buffers: a device that fills them at once when it starts again would be rendering
  // well ahead of the clock, and a tone played at its time would come late.
  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open(1024);
  ASSERT_NE(output, nullptr);
  const HostClock clock = steadyClockFromNow();
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(60));
  output->playTone(Tone{523, clock(), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(1200));
  EXPECT_GE(output->restCount(), 1);
  // As the speaker plays a music string: each note when the last one's silence ends.
  const HostTime second = clock();
  const auto playAtItsTime = [&](const Tone& tone) {
    while (clock() < tone.start) std::this_thread::sleep_for(microseconds(100));
    output->playTone(tone);
  };
  playAtItsTime(Tone{784, second, microseconds(27'344)});
  playAtItsTime(Tone{1047, second + microseconds(31'250), microseconds(27'344)});
  playAtItsTime(Tone{784, second + microseconds(62'500), microseconds(218'750)});
  std::this_thread::sleep_for(milliseconds(300) + output->renderLead() * 4);
  output.reset();

  const bench::SinkRecord record = sink.record();
  EXPECT_GE(record.dryInSilence, 1) << "the device should have run dry in the silence";
  EXPECT_EQ(record.underruns, 0);
  const std::vector<HeardTone> heard = findTones(SinkDevice::levels(record), record.rateHz);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_NEAR(heard[1].lengthMs, 27.344, 0.1);
  EXPECT_NEAR(heard[2].startMs - heard[1].startMs, 31.25, 0.1);
  EXPECT_NEAR(heard[3].startMs - heard[1].startMs, 62.5, 0.1);
  EXPECT_NEAR(heard[3].lengthMs, 218.75, 0.1);
}

// A device that never blocks: ALSA's file plugin over its null one takes every write at once.
// SDL's thread would fill it as fast as it can; the output paces itself by the clock instead,
// so the thread costs little, the tone is heard whole, and no more sound is written than time
// has passed.
TEST(SdlAudioOutput, ADeviceThatNeverBlocksCostsLittleAndHearsTheToneWhole) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("terno_never_blocks_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::filesystem::path samplesFile = directory / "samples";
  {
    std::ofstream config(directory / "asound.conf");
    config << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
           << samplesFile.string() << "\"\n  format raw\n}\n";
  }
  const SdlEnvironment sdl("alsa");
  const AlsaConfiguration alsa(directory / "asound.conf");
  const auto cpuSeconds = [] {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + used.tv_nsec / 1e9;
  };
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
  ASSERT_NE(output, nullptr) << "the file device should always open";
  const int rateHz = output->sampleRateHz();
  const HostClock clock = steadyClockFromNow();
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(60));
  const double cpuBefore = cpuSeconds();
  output->playTone(Tone{523, clock() + milliseconds(10), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(1500));  // the tone, then a waiting move
  const double cpuUsed = cpuSeconds() - cpuBefore;
  const int rests = output->restCount();
  output.reset();
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_LT(cpuUsed, 0.15) << "seconds of CPU in 1.5 s";
  EXPECT_GE(rests, 1) << "the thread should rest once the tone has sounded";
  const std::vector<float> samples = takeSamples(samplesFile);
  EXPECT_LT(static_cast<double>(samples.size()) / rateHz,
            std::chrono::duration<double>(elapsed).count() + 0.5);
  const std::vector<HeardTone> heard = findTones(samples, rateHz);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].lengthMs, 54.688, 0.1);
  EXPECT_NEAR(heard[0].frequencyHz, 523, 25);  // a short tone: a coarse count
  std::filesystem::remove_all(directory);
}

TEST(SdlAudioOutput, WithoutADeviceThereIsNoOutputAndNothingOnStandardError) {
  for (const char* driver : {"no-such-driver", static_cast<const char*>(nullptr)}) {
    const SdlEnvironment environment(driver);
    testing::internal::CaptureStderr();
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
    if (output) output->playTone(Tone{800, HostTime::zero(), milliseconds(10)});
    output.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
        << (driver != nullptr ? driver : "the machine's own driver");
    if (driver != nullptr) {
      EXPECT_EQ(output, nullptr);
    }
  }
}

TEST(AlsaAudioOutput, WithoutADeviceThereIsNoOutputAndNothingOnStandardError) {
  // No machine has this card; "default" opens only where there is a sound system.
  for (const char* device : {"hw:31,0", "default"}) {
    testing::internal::CaptureStderr();
    std::unique_ptr<AlsaAudioOutput> output = AlsaAudioOutput::open(device);
    if (output) output->playTone(Tone{800, HostTime::zero(), milliseconds(10)});
    output.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << device;
    if (std::string_view(device) != "default") {
      EXPECT_EQ(output, nullptr) << device;
    }
  }
}

TEST(AlsaAudioOutput, OpenedInTheBackgroundWithoutADeviceTonesAndClockAreDropped) {
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<AudioOutput> output =
        openAudioOutputInBackground([](int) { return AlsaAudioOutput::open("hw:31,0"); });
    output->setClock([] { return HostTime::zero(); });
    output->playTone(Tone{800, HostTime::zero(), milliseconds(10)});
    std::this_thread::sleep_for(milliseconds(20));
    output->playTone(Tone{800, milliseconds(10), milliseconds(10)});
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ALSA's file device writes every sample to a file and never makes the writer wait: the writer
// holds itself to the real clock, and the tones come out whole.
TEST(AlsaAudioOutput, TheFileDeviceGetsTheTonesAtTheirLengthsAndPitches) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("terno_alsa_" + std::to_string(::getpid()));
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<AlsaAudioOutput> output =
      AlsaAudioOutput::open("file:'" + file.string() + "',raw");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->sampleRateHz(), 48000);
  EXPECT_NEAR(output->periodFrames(), 144, 16);
  EXPECT_GE(output->bufferFrames(), 2 * output->periodFrames());
  const int rate = output->sampleRateHz();

  const auto clock = [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(60));
  const HostTime first = clock() + milliseconds(10);
  output->playTone(Tone{523, first, microseconds(218'750)});
  output->playTone(Tone{784, first + milliseconds(250), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(250 + 55 + 10) + output->renderLead() * 2 +
                              milliseconds(100));
  EXPECT_TRUE(output->writing());
  output.reset();  // the writer is joined: a hang here is the fault
  const auto elapsed = std::chrono::steady_clock::now() - start;

  const std::vector<float> samples = takeSamples(file);
  // Not much more sound than time has passed: a writer spinning on this device would have
  // written seconds of it.
  EXPECT_LT(static_cast<double>(samples.size()) / rate,
            std::chrono::duration<double>(elapsed).count() + 1.0);
  const std::vector<HeardTone> heard = findTones(samples, rate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].lengthMs, 218.75, 0.1);
  EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.1);
  EXPECT_NEAR(heard[1].startMs - heard[0].startMs, 250, 0.1);
  EXPECT_NEAR(heard[0].frequencyHz, 523, 6);
  EXPECT_NEAR(heard[1].frequencyHz, 784, 25);
}

// Between tones the writer stops the device instead of writing silence for ever, and starts
// it again for the next tone, which is heard whole.
TEST(AlsaAudioOutput, TheDeviceStopsInASilenceAndStartsAgainForTheNextTone) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("terno_alsa_pause_" + std::to_string(::getpid()));
  std::unique_ptr<AlsaAudioOutput> output =
      AlsaAudioOutput::open("file:'" + file.string() + "',raw");
  ASSERT_NE(output, nullptr);
  const int rate = output->sampleRateHz();
  const auto start = std::chrono::steady_clock::now();
  const auto clock = [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(output->pauseCount(), 1) << "nothing is written before the first tone";
  output->playTone(Tone{523, clock(), microseconds(218'750)});
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_EQ(output->pauseCount(), 2) << "stopped in the silence after it";
  output->playTone(Tone{784, clock(), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_EQ(output->underrunCount(), 0);
  output.reset();

  const std::vector<float> samples = takeSamples(file);
  // Two tones and the silence up to each pause, written a little ahead on this device: less
  // than the two seconds that passed, which a writer that never stops would have written.
  EXPECT_LT(static_cast<double>(samples.size()) / rate, 2.0);
  const std::vector<HeardTone> heard = findTones(samples, rate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].lengthMs, 218.75, 0.1);
  EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.1);
}

// A writer held up longer than its device's buffer lasts lets the device run dry. It starts it
// again behind the usual silence, so that the tones after it are heard as long after they are
// played as the ones before, not later by all the time the device went without.
TEST(AlsaAudioOutput, AfterAnUnderrunTheTonesAreHeardAsSoonAfterTheyArePlayedAsBefore) {
  const SinkDevice sink;
  std::unique_ptr<AlsaAudioOutput> output = AlsaAudioOutput::open("default");
  ASSERT_NE(output, nullptr) << "the sink should always open";
  const auto start = std::chrono::steady_clock::now();
  // The writer asks the clock for the time as it fills each period: a clock that keeps it
  // waiting once holds the writer up there, longer than the device's buffer lasts but not so
  // long that the samples are tied to the clock again for having drifted.
  std::atomic<bool> holdUp{false};
  output->setClock([start, &holdUp] {
    if (holdUp.exchange(false)) std::this_thread::sleep_for(milliseconds(16));
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  });
  const auto now = [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
  std::this_thread::sleep_for(milliseconds(50));
  std::vector<HostTime> played;
  const auto play = [&](double hz) {
    played.push_back(now());
    output->playTone(Tone{hz, played.back(), microseconds(54'688)});
    std::this_thread::sleep_for(milliseconds(150));
  };
  play(523);
  play(659);
  holdUp = true;
  play(784);
  play(1047);
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_GE(output->underrunCount(), 1) << "the writer should have been held past its buffer";
  output.reset();

  const bench::SinkRecord record = sink.record();
  const std::vector<HeardTone> heard = findTones(SinkDevice::levels(record), record.rateHz);
  ASSERT_EQ(heard.size(), played.size());
  const double startMs =
      static_cast<double>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count() -
          record.epochNs) /
      1e6;
  const auto delayMs = [&](std::size_t k) {
    return heard[k].startMs - (startMs + static_cast<double>(played[k].count()) / 1000.0);
  };
  EXPECT_NEAR(delayMs(3), delayMs(0), 0.5) << "the tone after the underrun came late";
}

}  // namespace
}  // namespace terno
