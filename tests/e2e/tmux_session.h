// A private tmux server for whole-program tests: a session of cols x rows
// cells (80 x 50 unless a test asks for another size) runs a command in a
// UTF-8 locale (a command may set its own); keys go in with send-keys, the
// screen comes back with capture-pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cells.h"
#include "platform/process.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

inline std::string Read_File(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Tmux_Session {
 public:
  // A scratch directory and a socket name of its own.
  explicit Tmux_Session(const std::string& name) {
    dir_ = Make_Scratch_Dir("quarn-" + name);
    socket_ = "quarn-" + name + "-" + std::to_string(getpid()) + "-" + dir_.filename().string();
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
  }
  ~Tmux_Session() {
    Tmux({"kill-server"});
    Remove_Scratch_Dir(dir_);
  }
  Tmux_Session(const Tmux_Session&) = delete;
  Tmux_Session& operator=(const Tmux_Session&) = delete;

  static bool Available() { return !platform::Search_Program("tmux").empty(); }

  const std::filesystem::path& Dir() const { return dir_; }

  // Runs a tmux command on the private server; its output.
  std::string Tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"-L", socket_, "-f", (dir_ / "tmux.conf").string()});
    std::filesystem::path out = dir_ / "tmux.out";
    platform::Run_Program("tmux", args, out.string());
    return Read_File(out);
  }
  // Starts the command (a shell command line) in the scratch directory.
  void Start(const std::string& command, int rows = platform::Screen_Rows, int cols = platform::Screen_Columns) {
    Tmux({"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows), "-s", "t", "-c", dir_.string(),
          "export LC_ALL=C.UTF-8; " + command});
  }
  void Resize(int cols, int rows) {
    Tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
  }
  // Sends bytes as they are (mouse reports, say).
  void Send_Bytes(const std::string& bytes) {
    std::vector<std::string> keys = {"-H"};
    for (char c : bytes) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
      keys.push_back(hex);
    }
    Send(keys);
  }
  void Send(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"send-keys", "-t", "t"});
    Tmux(keys);
  }
  std::string Screen(bool colours = false) {
    return colours ? Tmux({"capture-pane", "-t", "t", "-p", "-e"}) : Tmux({"capture-pane", "-t", "t", "-p"});
  }
  bool Wait_Screen(const std::string& text, int seconds = 10) {
    return Wait([&] { return Screen().find(text) != std::string::npos; }, seconds);
  }
  bool Wait(const std::function<bool()>& done, int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }

 private:
  std::filesystem::path dir_;
  std::string socket_;
};

}  // namespace e2e
