#pragma once
// Names for the cases of parameterised tests, so that every build lists the same test names
// and a failing case can be run again by its name.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace terno::testing_support {

// For cases that carry their own name in a `name` member.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

// For cases named by a text that may hold anything: its number among the cases, then its
// letters and digits, each run of other characters one underscore.
inline std::string numberedTextName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  bool gap = true;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

}  // namespace terno::testing_support
