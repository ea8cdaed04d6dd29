// The tie between a device's buffers and the host clock: tones land on their samples however
// unevenly the device asks, and a device clock that wanders is tied again between tones only.

#include "platform/audio/tone_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "heard_tones.h"

namespace terno {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing_support::findTones;
using testing_support::HeardTone;

constexpr int kRate = 48000;
constexpr std::size_t kPeriod = 960;  // 20 ms
constexpr HostTime kPeriodTime{20000};

// A sound device that asks for one period after another, at host times a function gives.
struct FakeDevice {
  ToneStream stream{kRate};
  std::vector<float> heard;
  // For each period: how far the stream's samples stood from where that period wanted them.
  std::vector<HostTime> apart;

  void run(int periods, const std::function<HostTime(int)>& askedAt) {
    std::vector<std::int16_t> buffer(kPeriod);
    for (int k = 0; k < periods; ++k) {
      const HostTime at = askedAt(k);
      stream.fillAt(buffer, at);
      apart.push_back(stream.lastFill().sampleTime - (at - kPeriodTime - kRenderMargin));
      for (const std::int16_t sample : buffer) heard.push_back(sample / 32767.0f);
    }
  }
};

TEST(ToneStream, TonesLandOnTheirSamplesHoweverUnevenlyTheDeviceAsks) {
  struct Case {
    const char* name;
    std::vector<int> jitterMs;  // how late each period is asked for, in turn
  };
  const Case cases[] = {
      {"even", {0}}, {"uneven", {0, 4, -3, 9, -6, 1}}, {"late now and then", {0, 0, 0, 14, 0}}};
  for (const Case& c : cases) {
    FakeDevice device;
    device.stream.add(Tone{523, milliseconds(150), milliseconds(100)});
    device.stream.add(Tone{880, milliseconds(300), microseconds(54'688)});
    device.run(30, [&](int k) {
      return milliseconds(100) + kPeriodTime * k +
             milliseconds(c.jitterMs[static_cast<std::size_t>(k) % c.jitterMs.size()]);
    });
    EXPECT_EQ(device.stream.reanchorCount(), 0) << c.name;
    // The first period, asked for at 100 ms, stands for the 20 ms up to the margin before it.
    const double firstMs = 100.0 - 20.0 - static_cast<double>(kRenderMargin.count()) / 1000.0;
    const std::vector<HeardTone> heard = findTones(device.heard, kRate);
    ASSERT_EQ(heard.size(), 2u) << c.name;
    EXPECT_NEAR(heard[0].startMs, 150 - firstMs, 0.03) << c.name;
    EXPECT_NEAR(heard[0].lengthMs, 100, 0.03) << c.name;
    EXPECT_NEAR(heard[1].startMs, 300 - firstMs, 0.03) << c.name;
    EXPECT_NEAR(heard[1].lengthMs, 54.688, 0.03) << c.name;
    EXPECT_NEAR(heard[0].frequencyHz, 523, 15) << c.name;
    EXPECT_NEAR(heard[0].peak, kToneAmplitude, 0.01f) << c.name;
  }
}

TEST(ToneStream, AWanderingDeviceClockIsTiedAgainOnlyBetweenTones) {
  // A device whose clock runs 3 % slow or fast against the host's drifts past the limit in
  // well under a second; the long tone must sound whole all the same.
  for (const double rate : {0.97, 1.03}) {
    FakeDevice device;
    device.stream.add(Tone{440, milliseconds(100), milliseconds(1500)});
    device.run(120, [&](int k) {
      return HostTime{static_cast<std::int64_t>(20000.0 * k / rate)} + milliseconds(100);
    });
    const std::vector<HeardTone> heard = findTones(device.heard, kRate);
    ASSERT_EQ(heard.size(), 1u) << rate;
    EXPECT_NEAR(heard[0].lengthMs, 1500, 0.03) << rate;
    EXPECT_GE(device.stream.reanchorCount(), 1) << rate;
    // While the tone sounds the tie is kept, though the clocks have gone far apart.
    const std::size_t toneEnd = static_cast<std::size_t>((heard[0].startMs + 1500) / 20);
    HostTime widest{0};
    for (std::size_t k = 0; k < toneEnd; ++k) {
      widest =
          std::max(widest, device.apart[k] < HostTime::zero() ? -device.apart[k] : device.apart[k]);
    }
    EXPECT_GT(widest, kDriftLimit) << rate;
    // Once it has ended, the samples never stray past the limit for long.
    for (std::size_t k = toneEnd + 2; k < device.apart.size(); ++k) {
      EXPECT_LE(device.apart[k], kDriftLimit + kPeriodTime) << rate << " period " << k;
      EXPECT_GE(device.apart[k], -kDriftLimit - kPeriodTime * 2) << rate << " period " << k;
    }
  }
}

TEST(ToneStream, ANewClockTiesTheSamplesAfresh) {
  ToneStream stream(kRate);
  std::vector<std::int16_t> buffer(kPeriod);
  HostTime now = milliseconds(1000);
  stream.setClock([&now] { return now; });
  stream.fill(buffer);
  EXPECT_EQ(stream.lastFill().sampleTime, milliseconds(1000) - kPeriodTime - kRenderMargin);
  now = milliseconds(9000);  // a host of another clock
  stream.setClock([&now] { return now; });
  stream.add(Tone{440, milliseconds(9000), milliseconds(10)});
  stream.fill(buffer);
  EXPECT_EQ(stream.lastFill().sampleTime, milliseconds(9000) - kPeriodTime - kRenderMargin);
  EXPECT_EQ(stream.reanchorCount(), 0);  // a fresh tie, not a correction
  now += kPeriodTime;
  stream.fill(buffer);
  // The tone at 9 s starts a period and the margin into what the two buffers stand for: the
  // margin into the second.
  int firstSound = -1;
  for (std::size_t i = 0; i < buffer.size() && firstSound < 0; ++i) {
    if (buffer[i] != 0) firstSound = static_cast<int>(i);
  }
  EXPECT_EQ(firstSound, kRenderMargin.count() * kRate / 1'000'000 + 1);
}

}  // namespace
}  // namespace terno
