#include "platform/real_host.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace terno {
namespace {

constexpr int kTestQuitSignals[] = {SIGHUP, SIGUSR2};

// A RealHost with nothing of a machine: its input is a list the test fills. With a clock of
// its own, its waits jump that clock instead of sleeping, to the deadline or to the next key
// typed at a time the test gave.
class BareHost final : public RealHost {
 public:
  explicit BareHost(std::unique_ptr<AudioOutput> audio = nullptr, bool ownClock = false)
      : RealHost(std::move(audio)), ownClock_(ownClock) {
    listenForSignals(kTestQuitSignals);
    display_.changed = !ownClock;  // the tests of the waits start from a screen already shown
  }
  ~BareHost() override { releaseAudio(); }

  Display& display() override { return display_; }

  using RealHost::inputEndsWait;
  using RealHost::listenForAttentionSignal;
  using RealHost::queueKey;
  using RealHost::queuePointerPress;
  using RealHost::signalWakeFd;
  using RealHost::takeAttention;
  std::vector<PcKey> typed;
  // Keys that come when the clock reaches their time.
  std::vector<std::pair<HostTime, PcKey>> typedAt;
  HostTime clock{0};
  int realWaits = 0;
  // What each present showed: the clock then and the first cell's character.
  std::vector<std::pair<HostTime, std::uint8_t>> presents;

  HostTime realNow() override { return ownClock_ ? clock : RealHost::realNow(); }

 private:
  void readInput() override {
    queueKeys(typed);
    typed.clear();
    while (!typedAt.empty() && typedAt.front().first <= realNow()) {
      queueKey(typedAt.front().second);
      typedAt.erase(typedAt.begin());
    }
  }
  void presentWhileWaiting() override {
    if (!display_.changed) return;
    display_.changed = false;
    presents.emplace_back(realNow(), display_.text.at(1, 1).character);
  }
  void waitForInput(HostTime deadline, bool /*holding*/) override {
    ++realWaits;
    if (!ownClock_) return;
    HostTime next = deadline;
    if (!typedAt.empty()) next = std::min(next, typedAt.front().first);
    clock = std::max(clock, next);
  }

  bool ownClock_;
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

TEST(RealHost, TheFirstOfSeveralQuitSignalsSetsTheStatus) {
  // The one the user sent first is the one the program answers; a second, sent because the
  // first seemed slow, must not change the status it ends with.
  BareHost host;
  std::raise(SIGHUP);
  std::raise(SIGUSR2);
  try {
    host.readKey();
    FAIL() << "the run went on";
  } catch (const HostShutdown& shutdown) {
    EXPECT_EQ(shutdown.exitStatus(), 128 + SIGHUP);
  }
}

TEST(RealHost, TheKeyQueueKeepsAPcsWorthOfTypeAheadAndDropsTheRest) {
  // Sixteen keys wait; the seventeenth and every key after it are dropped, as the PC's buffer
  // dropped them, until the game has read some.
  BareHost host;
  for (int i = 0; i < 40; ++i)
    host.typed.push_back(charKey(static_cast<std::uint8_t>('a' + i % 26)));
  EXPECT_TRUE(host.inputEndsWait(true));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(host.readKey(), charKey(static_cast<std::uint8_t>('a' + i))) << i;
  }
  EXPECT_EQ(host.readKey(), std::nullopt);
  // Room again once read: a press of the pointer takes a place like a key, and is dropped
  // like one when there is none.
  for (int i = 0; i < 15; ++i) host.queueKey(kEnterKey);
  host.queuePointerPress(PointerPress::onText(3, 4));
  host.queuePointerPress(PointerPress::onText(5, 6));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(host.readKey(), kEnterKey);
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.lastPointerPress(), PointerPress::onText(3, 4));
  EXPECT_EQ(host.readKey(), std::nullopt);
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

TEST(RealHost, PressesOfThePointerKeepTheirPlaceAmongTheKeysAndEachTellsItsOwnPlace) {
  BareHost host;
  const PointerPress first = PointerPress::onText(12, 52);
  const PointerPress second = PointerPress::onPage(440, 180);
  host.queueKey(charKey('a'));
  host.queuePointerPress(first);
  host.queueKey(kEnterKey);
  host.queuePointerPress(second);
  host.queuePointerPress(first);
  EXPECT_EQ(host.readKey(), charKey('a'));
  EXPECT_EQ(host.lastPointerPress(), std::nullopt);
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.lastPointerPress(), first);
  EXPECT_EQ(host.readKey(), kEnterKey);
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.lastPointerPress(), second);
  // A wait that a key ends, ends for a press as well.
  EXPECT_TRUE(host.inputEndsWait(true));
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.lastPointerPress(), first);
  EXPECT_EQ(host.readKey(), std::nullopt);
  // The key of a press that came with no place (a key translated to it by mistake) tells none,
  // and the presses after it still tell their own.
  host.queueKey(kPointerKey);
  host.queuePointerPress(second);
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.readKey(), kPointerKey);
  EXPECT_EQ(host.lastPointerPress(), second);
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

// The game's polling passes as the console paces them: ten of 2 ms to a wait that a key ends.
// The game changes the first cell at the game times given, as the cursor's blink does.
struct PassRun {
  PassRun(BareHost& on, std::vector<HostTime> at) : host(on), changes(std::move(at)) {}

  BareHost& host;
  std::vector<HostTime> changes;
  std::size_t nextChange = 0;
  std::optional<PcKey> key;

  // Runs passes until the game time reaches `end` or a key comes.
  void until(HostTime end) {
    while (host.now() < end) {
      if ((key = host.readKey())) return;
      if (nextChange < changes.size() && host.now() >= changes[nextChange]) {
        host.display().text.at(1, 1).character = static_cast<std::uint8_t>('a' + nextChange);
        host.display().changed = true;
        ++nextChange;
      }
      host.sleepUntil(host.now() + std::chrono::milliseconds(20), true);
    }
  }
};

using std::chrono::milliseconds;

TEST(RealHostRunAhead, ChangesMadeAheadOfTheClockAreShownAtTheirTimeAndWaitsAreFew) {
  BareHost host(nullptr, true);
  PassRun run(host, {milliseconds(600), milliseconds(900), milliseconds(1500)});
  run.until(milliseconds(2000));
  ASSERT_EQ(host.presents.size(), 3u);
  EXPECT_EQ(host.presents[0], std::pair(HostTime(milliseconds(600)), std::uint8_t{'a'}));
  EXPECT_EQ(host.presents[1], std::pair(HostTime(milliseconds(900)), std::uint8_t{'b'}));
  EXPECT_EQ(host.presents[2], std::pair(HostTime(milliseconds(1500)), std::uint8_t{'c'}));
  // One wait for each change, none for the passes between: the run ends ahead of the clock.
  EXPECT_EQ(host.realWaits, 3);
  EXPECT_LE(host.clock, milliseconds(1500));
}

TEST(RealHostRunAhead, AKeyEndsAHeldChangeAtOnceAndBringsTheGameBackToTheClock) {
  BareHost host(nullptr, true);
  host.typedAt = {{milliseconds(250), charKey('x')}};
  PassRun run(host, {milliseconds(600)});
  run.until(milliseconds(2000));
  ASSERT_EQ(run.key, charKey('x'));
  EXPECT_EQ(host.clock, milliseconds(250));
  EXPECT_EQ(host.now(), milliseconds(250));
  // The change is shown by the next wait, with whatever the key made of the screen.
  EXPECT_TRUE(host.presents.empty());
  host.sleepUntil(host.now() + milliseconds(20), true);
  ASSERT_EQ(host.presents.size(), 1u);
  EXPECT_EQ(host.presents[0].first, milliseconds(250));
}

TEST(RealHostRunAhead, AMenuWaitingForAKeyWakesOnceInTheLongestRun) {
  BareHost host(nullptr, true);
  PassRun run(host, {});
  run.until(kRunAheadLimit * 3);
  EXPECT_LE(host.realWaits, 4);
  EXPECT_TRUE(host.presents.empty());
}

TEST(RealHostRunAhead, TheTimeOfDayIsNeverRunPastItsNextSecondOnceRead) {
  BareHost host(nullptr, true);
  const auto second = std::chrono::duration_cast<HostTime>(std::chrono::seconds(1));
  const HostTime firstTurn = second - host.timeOfDayAtStart() % second;
  PassRun run(host, {});
  for (int pass = 0; pass < 200; ++pass) {
    host.timeOfDayAtStart();  // as the console does for every look at the time of day
    run.until(host.now() + milliseconds(20));
    if (host.now() > firstTurn) {
      EXPECT_GE(host.clock, firstTurn) << pass;
    }
  }
  EXPECT_GT(host.now(), firstTurn);
}

TEST(RealHostRunAhead, AWaitThatNoKeyEndsIsRealAndKeysWaitForTheNextPoll) {
  BareHost host(nullptr, true);
  host.typedAt = {{milliseconds(10), charKey('x')}};
  host.sleepUntil(milliseconds(100), false);
  EXPECT_EQ(host.clock, milliseconds(100));
  EXPECT_EQ(host.readKey(), charKey('x'));
}

}  // namespace
}  // namespace terno
