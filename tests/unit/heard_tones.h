#pragma once
// Tones found again in rendered samples, for the tests of the audio outputs.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace terno::testing_support {

// A stretch of samples where a tone sounds, as found in the output.
struct HeardTone {
  double startMs = 0;
  double lengthMs = 0;
  double frequencyHz = 0;
  float peak = 0;
};

// Splits samples into tones: runs of sound separated by at least a millisecond of silence.
inline std::vector<HeardTone> findTones(const std::vector<float>& samples, int rateHz) {
  std::vector<HeardTone> tones;
  const std::size_t gap = static_cast<std::size_t>(rateHz / 1000);
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0.0f) {
      ++i;
      continue;
    }
    // A tone's first sample is zero by its phase, so it starts one sample before the first
    // sound; it ends with the last sound before a gap.
    const std::size_t first = i == 0 ? 0 : i - 1;
    std::size_t last = i;
    std::size_t silent = 0;
    int risingEdges = 0;
    float peak = 0;
    for (std::size_t j = i; j < samples.size() && silent < gap; ++j) {
      if (samples[j] == 0.0f) {
        ++silent;
        continue;
      }
      silent = 0;
      if (j > 0 && samples[j - 1] < 0.0f && samples[j] > 0.0f) ++risingEdges;
      peak = std::max(peak, std::abs(samples[j]));
      last = j;
    }
    const double lengthS = static_cast<double>(last + 1 - first) / rateHz;
    tones.push_back(HeardTone{1000.0 * static_cast<double>(first) / rateHz, 1000.0 * lengthS,
                              risingEdges / lengthS, peak});
    i = last + 1;
  }
  return tones;
}

}  // namespace terno::testing_support
