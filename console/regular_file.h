#pragma once
// Reading a whole file that must be a regular one, without a race: the file is opened first
// (without waiting, without becoming the controlling terminal, closed on exec), the opened
// descriptor is asked what it is, and only a regular file is read. A name swapped for a FIFO,
// a device or a directory between a look and the open can therefore neither block the program
// nor be read; looking at the name first and opening it afterwards could be raced.

#include <cstdint>
#include <filesystem>
#include <string>

namespace terno {

struct RegularFile {
  enum class Outcome {
    kRead,      // bytes holds the whole file
    kNotFound,  // nothing of that name
    kRefused,   // fault says why: not a regular file, not readable, a read that failed
    kTooLarge,  // larger than the limit; fault gives its size
  };
  Outcome outcome = Outcome::kNotFound;
  std::string bytes;
  std::string fault;
};

RegularFile readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace terno
