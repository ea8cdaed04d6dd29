// Prints how closely the audio output keeps the speaker's note lengths, and its latency.
//
//   bench_audio_timing [--device]
//
// Every cue of the game is played in real time through the speaker and SDL's audio output, on
// the disk driver, whose samples are read back: each heard note's length and its distance from
// the note before are compared with the lengths the music strings ask for (goal: within 1 ms a
// note). With --device the machine's own sound device is used instead; its samples cannot be
// read back, so only the latency is printed.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "console/console.h"
#include "platform/audio/sdl_audio_output.h"
#include "sound/sound_cues.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

// The real clock, no screen and no keys: just enough machine for the speaker.
class BenchHost final : public Host {
 public:
  explicit BenchHost(SdlAudioOutput& audio) : audio_(audio) {
    audio_.setClock([this] { return now(); });
  }
  HostTime now() override {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start_);
  }
  HostTime timeOfDayAtStart() override { return HostTime::zero(); }
  void sleepUntil(HostTime until, bool) override {
    std::this_thread::sleep_until(start_ + until);
    const HostTime late = now() - until;
    lateWakeMaxUs_ = std::max<long long>(lateWakeMaxUs_, late.count());
    noteLead();
  }
  std::optional<PcKey> readKey() override { return std::nullopt; }
  Display& display() override { return display_; }
  void playTone(const Tone& tone) override {
    tones_.push_back(tone);
    audio_.playTone(tone);
  }

  const std::vector<Tone>& tones() const { return tones_; }
  long long lateWakeMaxUs() const { return lateWakeMaxUs_; }
  // How far behind the host clock the device was rendering, each time the program woke.
  const std::vector<double>& leadsMs() const { return leadsMs_; }

 private:
  void noteLead() {
    const ToneStream::FillMark mark = audio_.lastCallback();
    if (mark.position > 0) leadsMs_.push_back((mark.hostTime - mark.sampleTime).count() / 1000.0);
  }

  SdlAudioOutput& audio_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  Display display_;
  std::vector<Tone> tones_;
  long long lateWakeMaxUs_ = 0;
  std::vector<double> leadsMs_;
};

// Every cue once, as the game plays them.
void playEveryCue(SoundCues& cues, Speaker& speaker) {
  for (int step = 0; step < 5; ++step) cues.playCursorClick();
  cues.playMarkCue(kTurnX);
  cues.playMarkCue(kTurnO);
  const NoteMark noMark = [](int) {};
  cues.playLineCue(kTurnX, noMark);
  cues.playLineCue(kTurnO, noMark);
  cues.playGameOverTune(noMark);
  cues.playMoveWarning();
  cues.playMoveTimeUp();
  for (int step = 1; step <= 15; ++step) cues.playOpeningNote(step);
  speaker.beep();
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

int run(bool useDevice) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("terno_audio_timing_" + std::to_string(::getpid()));
  if (!useDevice) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  std::unique_ptr<SdlAudioOutput> audio = SdlAudioOutput::open();
  if (!audio) {
    std::printf("no audio device could be opened\n");
    return 1;
  }
  const int rate = audio->sampleRateHz();
  const int bufferFrames = audio->bufferFrames();
  std::printf("audio: %d Hz, %d frames a buffer (%.1f ms), %s\n", rate, audio->bufferFrames(),
              1000.0 * audio->bufferFrames() / rate, useDevice ? "sound device" : "disk driver");

  std::vector<Tone> tones;
  long long lateWakeMaxUs = 0;
  std::vector<double> leads;
  {
    BenchHost host(*audio);
    Console console(host, {});
    GameSettings settings = GameSettings::startValues(Edition::kText);
    GameState state;
    Speaker speaker(host);
    SoundCues cues(speaker, settings);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the device starts up
    playEveryCue(cues, speaker);
    host.sleepUntil(speaker.busyUntil() + audio->renderLead() * 3, false);
    tones = host.tones();
    lateWakeMaxUs = host.lateWakeMaxUs();
    leads = host.leadsMs();
    const int reanchors = audio->reanchorCount();
    audio.reset();
    std::printf("notes played: %zu, device timeline re-tied %d times\n", tones.size(), reanchors);
  }
  std::printf("program woke up to %.3f ms late from a wait\n", lateWakeMaxUs / 1000.0);

  // The schedule the speaker made on the host clock: each note starts where the last ended.
  double scheduleErrorMs = 0;
  for (std::size_t k = 1; k < tones.size(); ++k) {
    const HostTime gap = tones[k].start - tones[k - 1].start;
    // A note's whole length is its sounding part and one seventh of that again (to a
    // microsecond, as the sounding part is rounded).
    const double wantedMs = std::round(tones[k - 1].length.count() * 8.0 / 7.0) / 1000.0;
    scheduleErrorMs = std::max(scheduleErrorMs, std::abs(gap.count() / 1000.0 - wantedMs));
  }
  std::printf("speaker schedule: largest note-start error %.3f ms\n", scheduleErrorMs);

  std::sort(leads.begin(), leads.end());
  if (!leads.empty()) {
    const double bufferMs = 1000.0 * bufferFrames / rate;
    const double medianMs = leads[leads.size() / 2];
    std::printf(
        "output latency: about %.1f ms (samples rendered %.1f ms behind the host clock, "
        "median of %.1f..%.1f, then one device buffer of %.1f ms)\n",
        medianMs + bufferMs, medianMs, leads.front(), leads.back(), bufferMs);
  }
  if (useDevice) return 0;

  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> samples;
  for (std::int16_t value = 0; in.read(reinterpret_cast<char*>(&value), sizeof value);) {
    samples.push_back(value);
  }
  std::filesystem::remove(file);
  const std::vector<Heard> heard = findTones(samples, rate);
  if (heard.size() != tones.size()) {
    std::printf("heard %zu notes, expected %zu\n", heard.size(), tones.size());
    return 1;
  }
  double lengthErrorMaxMs = 0;
  double lengthErrorSumMs = 0;
  double startErrorMaxMs = 0;
  for (std::size_t k = 0; k < heard.size(); ++k) {
    const double heardMs =
        1000.0 * static_cast<double>(heard[k].endSample - heard[k].firstSample) / rate;
    const double lengthError = std::abs(heardMs - tones[k].length.count() / 1000.0);
    lengthErrorMaxMs = std::max(lengthErrorMaxMs, lengthError);
    lengthErrorSumMs += lengthError;
    if (k == 0) continue;
    const double heardGapMs =
        1000.0 * static_cast<double>(heard[k].firstSample - heard[k - 1].firstSample) / rate;
    const double wantedGapMs = (tones[k].start - tones[k - 1].start).count() / 1000.0;
    startErrorMaxMs = std::max(startErrorMaxMs, std::abs(heardGapMs - wantedGapMs));
  }
  std::printf("heard note lengths: largest error %.3f ms, mean %.3f ms (goal: within 1 ms)\n",
              lengthErrorMaxMs, lengthErrorSumMs / static_cast<double>(heard.size()));
  std::printf("heard note starts: largest error against the schedule %.3f ms\n", startErrorMaxMs);
  return lengthErrorMaxMs <= 1.0 && startErrorMaxMs <= 1.0 ? 0 : 2;
}

}  // namespace
}  // namespace terno

int main(int argc, char** argv) {
  bool useDevice = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--device") == 0) {
      useDevice = true;
    } else {
      std::fprintf(stderr, "usage: %s [--device]\n", argv[0]);
      return 64;
    }
  }
  return terno::run(useDevice);
}
