#include "platform/real_host.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace terno {
namespace {

constexpr int kTestQuitSignals[] = {SIGHUP, SIGUSR2};

// A RealHost with nothing of a machine: its input is a list the test fills.
class BareHost final : public RealHost {
 public:
  explicit BareHost(std::unique_ptr<AudioOutput> audio = nullptr) : RealHost(std::move(audio)) {
    listenForSignals(kTestQuitSignals);
  }
  ~BareHost() override { releaseAudio(); }

  void sleepUntil(HostTime, bool wakeOnKey) override { inputEndsWait(wakeOnKey); }
  Display& display() override { return display_; }

  using RealHost::inputEndsWait;
  using RealHost::listenForAttentionSignal;
  using RealHost::signalWakeFd;
  using RealHost::takeAttention;
  std::vector<PcKey> typed;

 private:
  void readInput() override {
    queueKeys(typed);
    typed.clear();
  }

  Display display_;
};

bool wakePipeHasANote(int fd) {
  pollfd wake{fd, POLLIN, 0};
  return ::poll(&wake, 1, 0) > 0;
}

TEST(RealHost, AQuitSignalEndsTheRunOnceWithItsStatusAndWakesTheWait) {
  for (const int signal : kTestQuitSignals) {
    BareHost host;
    std::raise(signal);
    EXPECT_TRUE(wakePipeHasANote(host.signalWakeFd())) << signal;
    try {
      host.readKey();
      FAIL() << "the run went on after signal " << signal;
    } catch (const HostShutdown& shutdown) {
      EXPECT_EQ(shutdown.exitStatus(), 128 + signal);
    }
    EXPECT_NO_THROW(host.sleepUntil(host.now(), false)) << "the note is taken once";
  }
  // Gone with the host: the signals do what they did before.
  struct sigaction now {};
  ::sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The handler that was there before the host; a test has no host to give it either.
volatile std::sig_atomic_t earlierHandlerCalls = 0;
void earlierHandler(int) {
  earlierHandlerCalls = earlierHandlerCalls + 1;
}
void earlierInfoHandler(int, siginfo_t*, void*) {
  earlierHandlerCalls = earlierHandlerCalls + 1;
}

TEST(RealHost, EverySignalThatWouldEndTheProgramEndsTheRunInstead) {
  // The signals whose default action ends a process without a fault of its own: the host must
  // end the run by unwinding, so that the terminal or the window is given back, whatever the
  // host asked for besides.
  for (const int signal :
       {SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
        SIGPIPE, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(::strsignal(signal));
    // A handler of the test's own stands in for the default action, which would end the test
    // program; it must have the signal again once the host is gone.
    ASSERT_NE(std::signal(signal, earlierHandler), SIG_ERR);
    earlierHandlerCalls = 0;
    {
      BareHost host;
      std::raise(signal);
      EXPECT_EQ(earlierHandlerCalls, 0) << "the signal went past the host";
      try {
        host.readKey();
        ADD_FAILURE() << "the run went on";
      } catch (const HostShutdown& shutdown) {
        EXPECT_EQ(shutdown.exitStatus(), 128 + signal);
      }
    }
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &earlierHandler) << "the handler before the host was not put back";
    std::signal(signal, SIG_DFL);
  }
}

TEST(RealHost, KeysComeInTheOrderTypedAndEndAWaitForOne) {
  BareHost host;
  EXPECT_FALSE(host.inputEndsWait(true));
  host.typed = {charKey('a'), kEnterKey, scanKey(72)};
  EXPECT_FALSE(host.inputEndsWait(false));
  EXPECT_EQ(host.readKey(), charKey('a'));
  EXPECT_TRUE(host.inputEndsWait(true));
  EXPECT_EQ(host.readKey(), kEnterKey);
  EXPECT_EQ(host.readKey(), scanKey(72));
  EXPECT_EQ(host.readKey(), std::nullopt);
}

TEST(RealHost, AnAttentionSignalIsNotedAndStillReachesTheHandlerBeforeIt) {
  // As curses' own resize handler must go on recording the terminal's new size.
  for (const bool withInfo : {false, true}) {
    SCOPED_TRACE(withInfo ? "SA_SIGINFO handler" : "plain handler");
    struct sigaction earlier {};
    sigemptyset(&earlier.sa_mask);
    if (withInfo) {
      earlier.sa_flags = SA_SIGINFO;
      earlier.sa_sigaction = earlierInfoHandler;
    } else {
      earlier.sa_handler = earlierHandler;
    }
    ASSERT_EQ(::sigaction(SIGWINCH, &earlier, nullptr), 0);
    earlierHandlerCalls = 0;
    {
      BareHost host;
      host.listenForAttentionSignal(SIGWINCH);
      EXPECT_FALSE(host.takeAttention());
      std::raise(SIGWINCH);
      EXPECT_EQ(earlierHandlerCalls, 1);
      EXPECT_TRUE(wakePipeHasANote(host.signalWakeFd()));
      EXPECT_TRUE(host.takeAttention());
      EXPECT_FALSE(host.takeAttention()) << "taken once";
      EXPECT_NO_THROW(host.readKey()) << "attention is no reason to stop";
    }
    // Without the host the earlier handler has the signal to itself again.
    std::raise(SIGWINCH);
    EXPECT_EQ(earlierHandlerCalls, 2);
  }
  std::signal(SIGWINCH, SIG_DFL);
}

// Keeps what the host gives a sound device, past the device's own end.
struct Heard {
  HostClock clock;
  std::vector<Tone> tones;
};
class RecordingOutput final : public AudioOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<Heard> heard) : heard_(std::move(heard)) {}
  void playTone(const Tone& tone) override { heard_->tones.push_back(tone); }
  void setClock(HostClock clock) override { heard_->clock = std::move(clock); }

 private:
  std::shared_ptr<Heard> heard_;
};

TEST(RealHost, TheSoundDeviceGetsTheTonesAndAClockThatOutlivesTheHost) {
  const auto heard = std::make_shared<Heard>();
  HostTime deviceTime{0};
  {
    BareHost host(std::make_unique<RecordingOutput>(heard));
    ASSERT_TRUE(heard->clock);
    const HostTime before = host.now();
    deviceTime = heard->clock();
    EXPECT_GE(deviceTime, before);
    EXPECT_LE(deviceTime, host.now());
    const Tone tone{440, std::chrono::milliseconds(5), std::chrono::milliseconds(100)};
    host.playTone(tone);
    EXPECT_EQ(heard->tones, std::vector<Tone>{tone});
  }
  // The device's thread may read the clock while the host is going away.
  EXPECT_GE(heard->clock(), deviceTime);
}

TEST(RealHost, TheTimeOfDayAtTheClocksZeroPlusTheClockIsTheWallClock) {
  BareHost host;
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long long wallSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const long long hostSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(host.timeOfDayAtStart() + host.now())
          .count();
  // Within a second, or a second either side of midnight.
  const long long difference = (hostSeconds - wallSeconds + 86400) % 86400;
  EXPECT_TRUE(difference <= 1 || difference == 86399) << hostSeconds << " vs " << wallSeconds;
}

}  // namespace
}  // namespace terno
