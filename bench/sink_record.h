#pragma once
// What the clocked sink (clocked_sink.cpp) heard, read back from its files, and the sound
// library's configuration that makes it the default device. For the audio benchmark and the
// audio outputs' tests; TERNO_CLOCKED_SINK names the plugin's file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// Longer than any silence within a cue, shorter than the half second after which an output
// lets its device run dry or stops it.
inline constexpr long long kLongSilenceNs = 400'000'000;

// The samples from the monotonic time `epochNs` on, one every 1 / rateHz seconds, and what
// befell the device.
struct SinkRecord {
  std::int64_t epochNs = 0;
  int rateHz = 0;
  std::vector<std::int16_t> samples;
  int starts = 0;
  int underruns = 0;     // while there was sound: a tone cut, or moved
  int dryInSilence = 0;  // after a long silence: an output that let its device rest
};

inline SinkRecord readSinkRecord(const std::filesystem::path& file) {
  SinkRecord record;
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
    long long silentNs = 0;
    events >> atNs >> silentNs;
    if (word == "start") ++record.starts;
    if (word == "underrun") ++(silentNs > kLongSilenceNs ? record.dryInSilence : record.underruns);
  }
  return record;
}

// Writes a configuration into `directory` that makes the sink, recording into `file`, the
// default device; its path, for ALSA_CONFIG_PATH.
inline std::filesystem::path writeSinkConfiguration(const std::filesystem::path& directory,
                                                    const std::filesystem::path& file) {
  const std::filesystem::path config = directory / "asound.conf";
  std::ofstream out(config);
  out << "pcm_type.terno_clocked { lib \"" << TERNO_CLOCKED_SINK << "\" }\n"
      << "pcm.!default { type terno_clocked file \"" << file.string() << "\" }\n";
  return config;
}

}  // namespace bench
