#pragma once
// AlsaAudioOutput: the speaker's tones through the machine's sound device, by ALSA directly.
//
// A writer thread of its own waits until the device has room for a period, has a ToneStream
// fill it and writes it, silence included; it waits in the sound system, never by spinning, and
// gets over an underrun by preparing the device afresh (and counts it). The periods are short,
// so that a tone is heard a few milliseconds after the game plays it. Once nothing has sounded
// for a while the writer stops the device and sleeps until the next tone comes; it then starts
// the device again behind the same amount of silence as ever, so that the tone keeps its place
// on the host clock. A device that takes samples without ever making the writer wait is held to
// the real clock. Where there is no device nothing opens and nothing is printed.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/tone_stream.h"
#include "platform/audio_output.h"

typedef struct _snd_pcm snd_pcm_t;  // as the sound library declares it

namespace terno {

class AlsaAudioOutput final : public AudioOutput {
 public:
  // Opens the named device for 16-bit mono; nothing when it cannot be opened. The sound
  // library's own complaints are kept off the terminal.
  static std::unique_ptr<AlsaAudioOutput> open(const std::string& device = "default");
  // The default device, opened only after a trial open in a child process has come back in
  // time (trial_open.h): a sound system that never answers leaves the game silent instead of
  // stuck. For openAudioOutputInBackground.
  static std::unique_ptr<AudioOutput> openAfterTrial(int cancelFd);
  // Whether the default device opens within kTrialOpenLimit, tried in a child process.
  static bool defaultDeviceAnswers(int cancelFd);
  ~AlsaAudioOutput() override;
  AlsaAudioOutput(const AlsaAudioOutput&) = delete;  // the writer thread refers to it
  AlsaAudioOutput& operator=(const AlsaAudioOutput&) = delete;

  void playTone(const Tone& tone) override;
  void setClock(HostClock clock) override;

  int sampleRateHz() const { return stream_.sampleRateHz(); }
  int periodFrames() const { return periodFrames_; }
  int bufferFrames() const { return bufferFrames_; }
  // How far behind the host clock the samples are rendered; what is heard comes later still by
  // the rest of the device's buffer.
  HostTime renderLead() const { return stream_.renderLead(periodFrames_); }
  ToneStream::FillMark lastPeriod() const { return stream_.lastFill(); }
  int reanchorCount() const { return stream_.reanchorCount(); }
  // False once the device has failed for good (unplugged, say): tones are dropped from then on.
  bool writing() const { return writing_; }
  // Times the device ran dry while it played, and times it was stopped for want of sound.
  int underrunCount() const { return underruns_; }
  int pauseCount() const { return pauses_; }

 private:
  AlsaAudioOutput(snd_pcm_t* pcm, int sampleRateHz, int periodFrames, int bufferFrames);
  void write();
  // Waits until the device has room for a period or stopping is asked for; false when the
  // device cannot go on.
  bool waitForRoom();
  // Stops the device and sleeps until a tone comes or stopping is asked for; true for a tone.
  bool pauseUntilATone();
  // Gets over an error of the device; false when it cannot go on.
  bool recover(int error);

  snd_pcm_t* pcm_;
  ToneStream stream_;
  int periodFrames_;
  int bufferFrames_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> writing_{true};
  std::atomic<int> underruns_{0};
  std::atomic<int> pauses_{0};
  std::mutex wakeMutex_;
  std::condition_variable wake_;  // a tone came, or stopping is asked for
  std::thread writer_;            // last: it starts once everything it touches exists
};

}  // namespace terno
