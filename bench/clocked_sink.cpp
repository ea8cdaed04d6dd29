// A sound device for the benchmarks: an ALSA plugin that plays its samples nowhere, on the real
// clock, and records what was heard and when.
//
// It behaves as a card does: once started, it takes one frame every 1/rate seconds from its
// buffer, wakes a waiting writer when avail_min frames are free, and runs dry (an underrun: the
// stream stops until it is prepared again) when the writer has not kept up. Every frame it
// plays goes into a record file, written when the device is closed, at the place of the moment
// it was played: after a 16-byte header (the monotonic time of the record's first sample in
// nanoseconds, and the rate), frame i of the record was heard at that time plus i / rate.
// Silence and the gaps in which the device did not run read as zeros. Frames written but
// dropped before they were played are not in the record. Each start, underrun and stop is a
// line of FILE.events: its name ("start", "underrun", "stop"), its monotonic time in nanoseconds
// and, for an underrun, how many nanoseconds of silence the device had played before it.
//
// Loaded by the sound library from a configuration such as
//   pcm_type.terno_clocked { lib "/path/to/libasound_module_pcm_terno_clocked.so" }
//   pcm.!default { type terno_clocked file "/tmp/record" }
// 16-bit mono at 48 kHz only: what both of the game's outputs ask for.

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kRateHz = 48000;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr off_t kHeaderBytes = 16;

std::int64_t monotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

class ClockedSink {
 public:
  explicit ClockedSink(const std::string& path) : eventsPath_(path + ".events") {
    record_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    struct stat status {};
    if (record_ >= 0 && ::fstat(record_, &status) == 0 && status.st_size < kHeaderBytes) {
      // The first open of the run fixes the record's time of frame 0.
      const std::int64_t header[2] = {monotonicNs(), kRateHz};
      [[maybe_unused]] const ssize_t written = ::pwrite(record_, header, sizeof header, 0);
    }
    if (record_ >= 0) {
      std::int64_t epoch = 0;
      if (::pread(record_, &epoch, sizeof epoch, 0) == sizeof epoch) epochNs_ = epoch;
    }
  }
  ~ClockedSink() {
    if (running_) stop();
    save();
    if (record_ >= 0) ::close(record_);
    if (timer_ >= 0) ::close(timer_);
  }
  ClockedSink(const ClockedSink&) = delete;  // owns descriptors
  ClockedSink& operator=(const ClockedSink&) = delete;

  bool usable() const { return record_ >= 0 && timer_ >= 0; }
  int timer() const { return timer_; }

  void configure(snd_pcm_uframes_t bufferFrames, snd_pcm_uframes_t availMin) {
    bufferFrames_ = bufferFrames;
    availMin_ = std::max<snd_pcm_uframes_t>(availMin, 1);
  }

  void prepare() {
    if (running_) stop();
    dry_ = false;
    pending_.clear();
    written_ = 0;
    played_ = 0;
  }

  void start() {
    startNs_ = monotonicNs();
    baseFrame_ = (startNs_ - epochNs_) * kRateHz / kNanosecondsPerSecond;
    running_ = true;
    heard_.push_back(Stretch{baseFrame_, {}});
    note("start", startNs_);
  }

  void stop() {
    update(false);
    running_ = false;
    pending_.clear();  // dropped, never heard
    note("stop", monotonicNs());
  }

  // The position the library reads: frames played so far, or an underrun.
  snd_pcm_sframes_t pointer() {
    if (!update() || dry_) return -EPIPE;
    return static_cast<snd_pcm_sframes_t>(played_ % bufferFrames_);
  }

  snd_pcm_uframes_t take(const snd_pcm_channel_area_t& area, snd_pcm_uframes_t offset,
                         snd_pcm_uframes_t frames) {
    const auto* base = static_cast<const char*>(area.addr);
    for (snd_pcm_uframes_t i = 0; i < frames; ++i) {
      const std::size_t bit = area.first + area.step * (offset + i);
      pending_.push_back(*reinterpret_cast<const std::int16_t*>(base + bit / 8));
    }
    written_ += frames;
    return frames;
  }

  // Arms the timer for the moment avail_min frames will be free, or at once if they are.
  void arm() {
    itimerspec when{};
    if (!update() || dry_) {
      when.it_value.tv_nsec = 1;  // an underrun: wake the writer to find it
    } else if (free() >= availMin_) {
      when.it_value.tv_nsec = 1;
    } else if (running_) {
      const std::uint64_t playedBy = written_ + availMin_ - bufferFrames_;
      const std::int64_t at =
          startNs_ + static_cast<std::int64_t>(playedBy) * kNanosecondsPerSecond / kRateHz + 1;
      const std::int64_t wait = std::max<std::int64_t>(at - monotonicNs(), 1);
      when.it_value.tv_sec = wait / kNanosecondsPerSecond;
      when.it_value.tv_nsec = wait % kNanosecondsPerSecond;
    }
    // Prepared with a full buffer: nothing frees room until the stream starts.
    ::timerfd_settime(timer_, 0, &when, nullptr);
  }

  // Whether a writer may go on: room for avail_min frames, or an underrun to learn of.
  bool ready() {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = ::read(timer_, &expirations, sizeof expirations);
    if (!update() || dry_ || free() >= availMin_) return true;
    arm();
    return false;
  }

 private:
  snd_pcm_uframes_t free() const { return bufferFrames_ - (written_ - played_); }

  // Plays the frames whose time has come into the record; false when the device ran dry.
  bool update(bool noteDry = true) {
    if (!running_) return true;
    const std::uint64_t due =
        static_cast<std::uint64_t>((monotonicNs() - startNs_) * kRateHz / kNanosecondsPerSecond);
    const std::uint64_t playable = std::min<std::uint64_t>(due, written_);
    if (playable > played_) {
      const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(playable - played_);
      for (auto frame = pending_.begin(); frame != end; ++frame) {
        if (*frame != 0)
          lastSoundNs_ =
              startNs_ + static_cast<std::int64_t>(
                             (played_ + static_cast<std::uint64_t>(frame - pending_.begin())) *
                             kNanosecondsPerSecond / kRateHz);
      }
      heard_.back().frames.insert(heard_.back().frames.end(), pending_.begin(), end);
      pending_.erase(pending_.begin(), end);
      played_ = playable;
    }
    // A card runs dry once it has played everything it was given.
    if (due >= written_) {
      running_ = false;
      dry_ = true;  // until the stream is prepared again
      const std::int64_t dryNs =
          startNs_ + static_cast<std::int64_t>(written_) * kNanosecondsPerSecond / kRateHz;
      // Not when it is being stopped: a writer that stops writing first, as SDL does, has not
      // let it run dry while it played.
      if (noteDry) note("underrun", dryNs, dryNs - lastSoundNs_);
      return false;
    }
    return true;
  }

  void note(const char* what, std::int64_t atNs, std::int64_t silentNs = 0) {
    events_.push_back(Event{what, atNs, silentNs});
  }

  // The record goes to its files only when the device is closed, so that no write to a disk
  // holds up the writer while it plays.
  void save() {
    for (const Stretch& stretch : heard_) {
      const off_t at = kHeaderBytes + static_cast<off_t>(stretch.firstFrame * 2);
      if (at < kHeaderBytes || stretch.frames.empty()) continue;
      [[maybe_unused]] const ssize_t put = ::pwrite(
          record_, stretch.frames.data(), stretch.frames.size() * sizeof(std::int16_t), at);
    }
    heard_.clear();
    if (events_.empty()) return;
    std::FILE* events = std::fopen(eventsPath_.c_str(), "ae");
    if (events == nullptr) return;
    for (const Event& event : events_) {
      std::fprintf(events, "%s %lld %lld\n", event.what, static_cast<long long>(event.atNs),
                   static_cast<long long>(event.silentNs));
    }
    std::fclose(events);
    events_.clear();
  }

  // Frames heard one after another from a frame of the record on.
  struct Stretch {
    std::int64_t firstFrame = 0;
    std::vector<std::int16_t> frames;
  };
  struct Event {
    const char* what;
    std::int64_t atNs;
    std::int64_t silentNs;  // for how long nothing had been heard
  };

  std::string eventsPath_;
  int record_ = -1;
  int timer_ = -1;
  std::int64_t epochNs_ = 0;
  snd_pcm_uframes_t bufferFrames_ = 1;
  snd_pcm_uframes_t availMin_ = 1;
  bool running_ = false;
  bool dry_ = false;
  std::int64_t startNs_ = 0;
  std::int64_t baseFrame_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t played_ = 0;
  std::int64_t lastSoundNs_ = 0;
  std::deque<std::int16_t> pending_;
  std::vector<Stretch> heard_;
  std::vector<Event> events_;
};

struct Plugin {
  snd_pcm_ioplug_t io{};
  std::unique_ptr<ClockedSink> sink;
};

ClockedSink& sinkOf(snd_pcm_ioplug_t* io) {
  return *static_cast<Plugin*>(io->private_data)->sink;
}

int onStart(snd_pcm_ioplug_t* io) {
  sinkOf(io).start();
  return 0;
}

int onStop(snd_pcm_ioplug_t* io) {
  sinkOf(io).stop();
  return 0;
}

snd_pcm_sframes_t onPointer(snd_pcm_ioplug_t* io) {
  return sinkOf(io).pointer();
}

snd_pcm_sframes_t onTransfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                             snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
  return static_cast<snd_pcm_sframes_t>(sinkOf(io).take(areas[0], offset, size));
}

int onClose(snd_pcm_ioplug_t* io) {
  std::unique_ptr<Plugin> plugin(static_cast<Plugin*>(io->private_data));
  return 0;
}

int onSwParams(snd_pcm_ioplug_t* io, snd_pcm_sw_params_t* params) {
  snd_pcm_uframes_t availMin = 1;
  snd_pcm_sw_params_get_avail_min(params, &availMin);
  sinkOf(io).configure(io->buffer_size, availMin);
  return 0;
}

int onHwParams(snd_pcm_ioplug_t* io, snd_pcm_hw_params_t*) {
  sinkOf(io).configure(io->buffer_size, io->period_size);
  return 0;
}

int onPrepare(snd_pcm_ioplug_t* io) {
  sinkOf(io).prepare();
  return 0;
}

int onPollCount(snd_pcm_ioplug_t*) {
  return 1;
}

int onPollDescriptors(snd_pcm_ioplug_t* io, pollfd* fds, unsigned int space) {
  if (space < 1) return 0;
  sinkOf(io).arm();
  fds[0] = pollfd{sinkOf(io).timer(), POLLIN, 0};
  return 1;
}

int onPollRevents(snd_pcm_ioplug_t* io, pollfd*, unsigned int, unsigned short* revents) {
  *revents = sinkOf(io).ready() ? POLLOUT : 0;
  return 0;
}

const snd_pcm_ioplug_callback_t kCallbacks = [] {
  snd_pcm_ioplug_callback_t callbacks{};
  callbacks.start = onStart;
  callbacks.stop = onStop;
  callbacks.pointer = onPointer;
  callbacks.transfer = onTransfer;
  callbacks.close = onClose;
  callbacks.hw_params = onHwParams;
  callbacks.sw_params = onSwParams;
  callbacks.prepare = onPrepare;
  callbacks.poll_descriptors_count = onPollCount;
  callbacks.poll_descriptors = onPollDescriptors;
  callbacks.poll_revents = onPollRevents;
  return callbacks;
}();

int limit(snd_pcm_ioplug_t* io) {
  const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
  const unsigned format[] = {SND_PCM_FORMAT_S16_LE};
  int error = 0;
  if ((error = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 1, access)) < 0 ||
      (error = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 1, format)) < 0 ||
      (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 1)) < 0 ||
      (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, kRateHz, kRateHz)) < 0 ||
      (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 32, 1 << 16)) <
          0 ||
      (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64)) < 0 ||
      (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 64, 1 << 18)) <
          0) {
    return error;
  }
  return 0;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(terno_clocked) {
  (void)root;
  std::string path;
  snd_config_iterator_t i = nullptr;
  snd_config_iterator_t next = nullptr;
  snd_config_for_each(i, next, conf) {
    snd_config_t* entry = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(entry, &id) < 0) continue;
    const std::string key = id;
    if (key == "comment" || key == "type" || key == "hint") continue;
    const char* value = nullptr;
    if (key == "file" && snd_config_get_string(entry, &value) >= 0) {
      path = value;
      continue;
    }
    SNDERR("Unknown field %s", id);
    return -EINVAL;
  }
  if (path.empty()) {
    SNDERR("terno_clocked needs a file");
    return -EINVAL;
  }
  auto plugin = std::make_unique<Plugin>();
  plugin->sink = std::make_unique<ClockedSink>(path);
  if (!plugin->sink->usable()) return -errno;
  plugin->io.version = SND_PCM_IOPLUG_VERSION;
  plugin->io.name = "clocked sink";
  plugin->io.flags = SND_PCM_IOPLUG_FLAG_MONOTONIC;
  plugin->io.callback = &kCallbacks;
  plugin->io.private_data = plugin.get();
  plugin->io.poll_fd = plugin->sink->timer();
  plugin->io.poll_events = POLLIN;
  int error = snd_pcm_ioplug_create(&plugin->io, name, stream, mode);
  if (error < 0) return error;
  Plugin* owned = plugin.release();  // the close callback takes it back
  if ((error = limit(&owned->io)) < 0) {
    snd_pcm_ioplug_delete(&owned->io);
    return error;
  }
  *pcmp = owned->io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(terno_clocked)

}  // extern "C"
