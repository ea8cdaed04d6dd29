#pragma once
// Small helpers for comparing the text screen with fixture files: a fixture is a UTF-8 text
// file holding one screen row per line; trailing blanks are ignored on both sides.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"

namespace terno::testing_support {

inline std::string trimRight(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

inline std::vector<std::string> readFixture(const std::string& name) {
  std::ifstream in(std::string(TERNO_TEST_DATA) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(trimRight(line));
  return lines;
}

// Rows first..last, columns firstColumn..80, as trimmed UTF-8 lines.
inline std::vector<std::string> screenRegion(const HeadlessHost& host, int firstRow, int lastRow,
                                             int firstColumn) {
  std::vector<std::string> lines;
  for (int row = firstRow; row <= lastRow; ++row) {
    lines.push_back(trimRight(host.textAt(row, firstColumn, kScreenColumns)));
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << '\n';
  return out.str();
}

}  // namespace terno::testing_support
