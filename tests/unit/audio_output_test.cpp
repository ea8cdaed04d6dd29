// The speaker's tones as samples: through the renderer directly, through SDL's disk driver as
// the graphics edition's audio output writes them, and ALSA's output as far as a machine
// without a sound card lets it go.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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

TEST(SdlAudioOutput, TheDiskDriverGetsTheTonesAtTheirLengthsAndPitches) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("terno_audio_" + std::to_string(::getpid()));
  const SdlEnvironment environment("disk");
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
  ASSERT_NE(output, nullptr) << "the disk driver should always open";
  const int rate = output->sampleRateHz();

  const auto start = std::chrono::steady_clock::now();
  const auto clock = [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
  output->setClock(clock);
  std::this_thread::sleep_for(milliseconds(60));  // let the device's timeline settle on ours
  const HostTime first = clock();
  output->playTone(Tone{523, first, microseconds(218'750)});
  output->playTone(Tone{784, first + milliseconds(250), microseconds(54'688)});
  std::this_thread::sleep_for(milliseconds(250 + 55) + output->renderLead() * 2 +
                              milliseconds(100));
  output.reset();

  const std::vector<float> samples = takeSamples(file);
  const std::vector<HeardTone> heard = findTones(samples, rate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].lengthMs, 218.75, 0.1);
  EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.1);
  EXPECT_NEAR(heard[1].startMs - heard[0].startMs, 250, 0.1);
  EXPECT_NEAR(heard[0].frequencyHz, 523, 6);
  EXPECT_NEAR(heard[1].frequencyHz, 784, 25);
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
  // Two tones and the silence up to each pause, written up to half a second ahead on this
  // device: less than the two seconds that passed, which a writer that never stops would have
  // written, and half a second more.
  EXPECT_LT(static_cast<double>(samples.size()) / rate, 2.0);
  const std::vector<HeardTone> heard = findTones(samples, rate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].lengthMs, 218.75, 0.1);
  EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.1);
}

}  // namespace
}  // namespace terno
