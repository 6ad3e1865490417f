// Runs a program without a terminal, as a script would: in a directory of
// the caller's choice, with some environment variables changed, standard
// output and standard error kept apart.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

struct Program_Result {
  int status = -1;  // the exit status, 128 + the signal, or -1 when it did not start
  std::string out, err;
};

inline Program_Result Run_Captured(const std::string& program, const std::vector<std::string>& args,
                                   const std::filesystem::path& dir,
                                   const std::vector<std::pair<std::string, std::string>>& env = {}) {
  // The output goes to files of this run's own, outside `dir`.
  auto unique_file = [] {
    std::string name = (std::filesystem::temp_directory_path() / "quarn_run_XXXXXX").string();
    int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return std::filesystem::path(name);
  };
  const std::filesystem::path out = unique_file(), err = unique_file();
  Program_Result r;
  pid_t pid = fork();
  if (pid < 0) {
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    int in_fd = open("/dev/null", O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = Read_File(out);
  r.err = Read_File(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

// The names in a directory (not its sub-directories), sorted.
inline std::vector<std::string> Names_In(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
