// A sound system that never answers must not hold the program: the trial open in a child
// process gives up on one that blocks or grows, and an output opened in the background lets go
// of its opener thread within kAudioLetGo, leaving it behind when it must.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/alsa_audio_output.h"
#include "platform/audio/background_audio_output.h"
#include "platform/audio/trial_open.h"

namespace terno {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Far above what any of these should take; only a wait that never ends comes near it.
constexpr auto kHang = std::chrono::seconds(5);

struct TrialCase {
  const char* name;
  std::function<bool()> open;
  bool opens;
};

void PrintTo(const TrialCase& c, std::ostream* out) {
  *out << c.name;
}

class TrialOpen : public testing::TestWithParam<TrialCase> {};

// Whatever the child's open does, the child ends in the trial: nothing it throws may come back
// up into this test, where the forked copy of the test runner would go on running tests. Such
// a copy writes to `escaped` and ends before it can.
bool trialWithinTest(const std::function<bool()>& open, int escaped) {
  const pid_t runner = ::getpid();
  try {
    return opensInTrial(open, milliseconds(300), -1);
  } catch (...) {
    if (::getpid() == runner) throw;
    const char note = 1;
    [[maybe_unused]] const ssize_t written = ::write(escaped, &note, 1);
    ::_exit(0);
  }
}

TEST_P(TrialOpen, TellsWhetherTheOpenCameBackInTime) {
  int escaped[2];
  ASSERT_EQ(::pipe(escaped), 0);
  const auto start = steady_clock::now();
  EXPECT_EQ(trialWithinTest(GetParam().open, escaped[1]), GetParam().opens);
  EXPECT_LT(steady_clock::now() - start, kHang);
  ::close(escaped[1]);
  char note = 0;
  EXPECT_EQ(::read(escaped[0], &note, 1), 0) << "the child came back out of the trial";
  ::close(escaped[0]);
}

const TrialCase kTrialCases[] = {
    {"Opens", [] { return true; }, true},
    {"FindsNoDevice", [] { return false; }, false},
    {"NeverAnswers",
     [] {
       for (;;) ::pause();
       return true;
     },
     false},
    {"GrowsWithoutEnd",
     [] {
       std::vector<std::unique_ptr<char[]>> blocks;
       for (;;) {
         blocks.push_back(std::make_unique<char[]>(1 << 20));
         blocks.back()[0] = 1;
       }
       return true;
     },
     false},
    {"Throws", []() -> bool { throw std::runtime_error("no such device"); }, false},
    {"Crashes",
     [] {
       std::raise(SIGSEGV);
       return true;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Children, TrialOpen, testing::ValuesIn(kTrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrialOpenCancel, ATrialEndsWhenTheProgramNoLongerWantsIt) {
  int cancel[2];
  ASSERT_EQ(::pipe(cancel), 0);
  std::thread asker([fd = cancel[1]] {
    std::this_thread::sleep_for(milliseconds(50));
    const char note = 1;
    ASSERT_EQ(::write(fd, &note, 1), 1);
  });
  const auto start = steady_clock::now();
  EXPECT_FALSE(opensInTrial(
      [] {
        for (;;) ::pause();
        return true;
      },
      std::chrono::hours(1), cancel[0]));
  EXPECT_LT(steady_clock::now() - start, kHang);
  asker.join();
  ::close(cancel[0]);
  ::close(cancel[1]);
}

// An output that notes what it was given.
class NotingOutput final : public AudioOutput {
 public:
  explicit NotingOutput(std::atomic<int>& tones) : tones_(tones) {}
  void playTone(const Tone&) override { ++tones_; }

 private:
  std::atomic<int>& tones_;
};

bool readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

// Without the resources for a thread (too many processes, too little address space for its
// stack) there is no sound, and the game goes on: no thread, no sound, no end.
class NoThreads : public testing::Test {
 protected:
  // The child starts afresh: a copy of this process would keep the stacks of threads it has
  // ended, and a new thread could take one of them without asking for address space.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Leaves the process a few MiB of address space more than it has, less than a thread's stack.
  static void limitAddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t bytes = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 20);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
};

TEST_F(NoThreads, AnOpenerWhoseDeviceCannotStartItsThreadLeavesTheGameSilent) {
  auto output = openAudioOutputInBackground([](int) -> std::unique_ptr<AudioOutput> {
    throw std::system_error(EAGAIN, std::generic_category(), "the writer thread");
  });
  ASSERT_NE(output, nullptr);
  output->setClock([] { return HostTime::zero(); });
  output->playTone(Tone{440, HostTime::zero(), milliseconds(10)});
  EXPECT_TRUE(output->stopWithin(milliseconds(500)));
}

TEST_F(NoThreads, WithNoThreadToBeHadTheOutputIsSilentAndTheProgramGoesOn) {
  EXPECT_EXIT(
      {
        limitAddressSpace();
        std::atomic<int> tones{0};
        auto output = openAudioOutputInBackground(
            [&tones](int) { return std::make_unique<NotingOutput>(tones); });
        if (output) {
          output->playTone(Tone{440, HostTime::zero(), milliseconds(10)});
          output->stopWithin(milliseconds(500));
        }
        std::_Exit(output == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(NoThreads, TheAlsaWriterThatCannotStartLeavesNoDevice) {
  // A first device keeps its writer (and the library's configuration) while the second one
  // finds no room for another: only the thread is missing. Status 2: the device never opened.
  const std::string device = "file:'/dev/null',raw";
  EXPECT_EXIT(
      {
        const std::unique_ptr<AlsaAudioOutput> first = AlsaAudioOutput::open(device);
        if (first == nullptr) std::_Exit(2);
        limitAddressSpace();
        std::_Exit(AlsaAudioOutput::open(device) == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(BackgroundAudioOutput, AnOpenerThatListensIsStoppedAtOnce) {
  std::atomic<bool> sawCancel{false};
  auto output = openAudioOutputInBackground([&sawCancel](int cancelFd) {
    pollfd wait{cancelFd, POLLIN, 0};
    ::poll(&wait, 1, -1);
    sawCancel = readable(cancelFd);
    return std::unique_ptr<AudioOutput>();
  });
  output->playTone(Tone{440, HostTime::zero(), milliseconds(10)});  // dropped: no device yet
  EXPECT_TRUE(output->stopWithin(kAudioLetGo));
  EXPECT_TRUE(sawCancel);
}

TEST(BackgroundAudioOutput, AnOpenerThatNeverAnswersIsLeftBehind) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto closed = std::make_shared<std::atomic<bool>>(false);
  auto tones = std::make_shared<std::atomic<int>>(0);
  auto output = openAudioOutputInBackground([release, closed, tones](int) {
    while (!*release) std::this_thread::sleep_for(milliseconds(5));
    // A device that turns up after all, when nobody wants it any more.
    struct Late final : AudioOutput {
      explicit Late(std::shared_ptr<std::atomic<bool>> c) : closed(std::move(c)) {}
      ~Late() override { *closed = true; }
      void playTone(const Tone&) override {}
      std::shared_ptr<std::atomic<bool>> closed;
    };
    return std::unique_ptr<AudioOutput>(std::make_unique<Late>(closed));
  });
  const auto start = steady_clock::now();
  EXPECT_FALSE(output->stopWithin(kAudioLetGo));
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, kAudioLetGo);
  EXPECT_LT(waited, kHang);
  output.reset();  // the destructor does not wait again
  EXPECT_LT(steady_clock::now() - start, kHang);

  // The thread left behind closes its device itself when it finally has one.
  *release = true;
  for (int i = 0; i < 500 && !*closed; ++i) std::this_thread::sleep_for(milliseconds(10));
  EXPECT_TRUE(*closed);
}

TEST(BackgroundAudioOutput, TonesReachTheDeviceOnceItIsOpen) {
  std::atomic<int> tones{0};
  std::atomic<bool> opened{false};
  auto output = openAudioOutputInBackground([&](int) {
    opened = true;
    return std::unique_ptr<AudioOutput>(std::make_unique<NotingOutput>(tones));
  });
  while (!opened) std::this_thread::sleep_for(milliseconds(1));
  for (int i = 0; i < 200 && tones == 0; ++i) {
    output->playTone(Tone{440, HostTime::zero(), milliseconds(10)});
    std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_GT(tones, 0);
  EXPECT_TRUE(output->stopWithin(kAudioLetGo));
}

}  // namespace
}  // namespace terno
