// Whole files in the scratch directories of the platform tests, read and
// written past the layer under test.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Write(const std::filesystem::path& p, const std::string& bytes,
                  std::filesystem::perms mode = std::filesystem::perms(0644)) {
  std::ofstream(p, std::ios::binary) << bytes;
  std::filesystem::permissions(p, mode);
}
