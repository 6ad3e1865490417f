// Scratch directories of the tests.  Test runs from several clones (or
// several ctest jobs) at once must never meet in one directory, so every
// scratch directory gets a name no other process can have, and it is
// removed after the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A new empty directory in the temporary directory ($TMPDIR, else /tmp):
// the label (other characters than letters, digits, '-' and '_' made '_')
// and six characters chosen by mkdtemp, which make the directory the
// caller's alone.  The label is cut to 32 characters: the program keeps file
// names of at most 78 characters in places, and the tests' paths must stay
// below that.
inline std::filesystem::path Make_Scratch_Dir(std::string_view label) {
  std::string name;
  for (const char c : label.substr(0, 32))
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  std::string path = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
  if (!::mkdtemp(path.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + path);
  return path;
}

// Removes a scratch directory with everything in it; one that is already
// gone is no fault.
inline void Remove_Scratch_Dir(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// "prefix_TestName" of the running test, to tell its scratch directory from
// others while one looks into the temporary directory.
inline std::string Test_Label(std::string_view prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string label(prefix);
  if (info) label += std::string("_") + info->name();
  return label;
}

// A scratch directory for one scope: made at once, removed when the scope
// is left.
class Scratch_Dir {
 public:
  explicit Scratch_Dir(std::string_view label) : path_(Make_Scratch_Dir(label)) {}
  ~Scratch_Dir() { Remove_Scratch_Dir(path_); }
  Scratch_Dir(const Scratch_Dir&) = delete;
  Scratch_Dir& operator=(const Scratch_Dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A file name in the directory.
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
