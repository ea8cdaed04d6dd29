#define TERNO_FENCE_ALLOWS_FILES  // the help files are opened and read here
#include "console/fence.h"

#include "console/regular_file.h"

namespace terno {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

RegularFile refused(std::string fault) {
  return {RegularFile::Outcome::kRefused, {}, std::move(fault)};
}

std::string because(const char* call, int error) {
  return std::string(call) + ": " + std::strerror(error);
}

}  // namespace

RegularFile readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // O_NONBLOCK: opening a FIFO with no writer, or some devices, would wait here otherwise.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {};
    // A directory may be opened for reading on some systems and not on others; say what it is.
    if (error == EISDIR) return refused("is a directory");
    return refused("is not readable (" + because("open", error) + ")");
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return refused("cannot be looked at (" + because("fstat", errno) + ")");
  }
  if (S_ISDIR(status.st_mode)) return refused("is a directory");
  if (!S_ISREG(status.st_mode)) return refused("is not a regular file");
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > maxBytes) {
    return {RegularFile::Outcome::kTooLarge, {}, std::to_string(size) + " bytes"};
  }
  // The file may grow while it is read: the buffer grows with it up to one byte past the
  // limit, which tells a file that became too large.
  const std::size_t limit = static_cast<std::size_t>(maxBytes) + 1;
  std::string bytes(std::min(static_cast<std::size_t>(size) + 1, limit), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() == limit) break;
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return refused("cannot be read (" + because("read", errno) + ")");
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) {
    return {
        RegularFile::Outcome::kTooLarge, {}, "more than " + std::to_string(maxBytes) + " bytes"};
  }
  bytes.resize(filled);
  return {RegularFile::Outcome::kRead, std::move(bytes), {}};
}

}  // namespace terno
