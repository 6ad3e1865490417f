// Processes, the search path, the environment and the printer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/cp437.h"
#include "platform/filenames.h"
#include "platform/posix_io.h"
#include "platform/printer.h"
#include "platform/process.h"

// Finds programs along the search path, starts them with posix_spawn and waits for them, and sends
// print jobs to a command or a file. Run_Program and Print_Text share the same steps: Along_Path
// resolves the first word, Argv builds the argument array, File_Actions wires the descriptors,
// Spawn_Attr resets the signals and Wait_Child collects the status. Names are looked up in the
// file system's encoding, and the public searches convert what they find back to CP437.
extern char** environ;

namespace platform {

// Unset and empty look the same to callers, so both lead to the fallback in Along_Path and in
// Printer_Setting.
std::string Get_Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool Stderr_Is_Terminal() { return isatty(2) == 1; }

// ------------------------------------------------------------ search path

namespace {

bool Is_Regular(const std::string& os_path, bool executable) {
  struct stat st {};
  // stat follows symbolic links, so a link to a program counts. Directories must be refused here
  // because their search permission would satisfy X_OK.
  if (stat(os_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return !executable || access(os_path.c_str(), X_OK) == 0;
}

// The search on the system's names.  With `cp437_only` a directory of PATH
// whose name has no CP437 form is passed over, because the name found is
// given to the program; starting a program needs no such care.
std::string Along_Path(const std::string& name, bool executable, bool cp437_only) {
  if (name.empty()) return {};
  // A name with a slash bypasses PATH, and cp437_only plays no part in this branch.
  if (name.find('/') != std::string::npos) {
    std::string f = Find_File_Os(name);
    return !f.empty() && Is_Regular(f, executable) ? f : std::string();
  }
  std::string path = Get_Env("PATH");
  if (path.empty()) {
    // With no PATH the system's default path is used. confstr counts the terminating null in its
    // result, so the last byte is cut off again after the copy.
    size_t n = confstr(_CS_PATH, nullptr, 0);
    if (n > 0) {
      path.resize(n);
      confstr(_CS_PATH, path.data(), n);
      path.resize(n - 1);
    }
  }
  size_t start = 0;
  std::string unused;
  for (;;) {
    // Empty entries count wherever they stand: ":/bin" gives "." and "/bin", and "/bin:" gives
    // "/bin" and ".".
    size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";  // an empty entry is the current directory
    if (!cp437_only || Cp437_Name(dir, unused)) {
      std::string f = Find_File_Os(dir + "/" + name);
      if (!f.empty() && Is_Regular(f, executable)) return f;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

std::string Search_For_Program(const std::string& cp437_name, bool executable) {
  std::string found = Along_Path(Os_Name(cp437_name), executable, true), name;
  return Cp437_Name(found, name) ? name : std::string();
}

// Child processes get the default signal handling and an empty mask, whatever
// the terminal backend installed.
struct Spawn_Attr {
  posix_spawnattr_t attr;
  Spawn_Attr() {
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Ignored signals and the signal mask would otherwise survive the exec. Both sets take effect
    // only through the flags set below.
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~Spawn_Attr() { posix_spawnattr_destroy(&attr); }
};

struct File_Actions {
  posix_spawn_file_actions_t fa;
  File_Actions() { posix_spawn_file_actions_init(&fa); }
  ~File_Actions() { posix_spawn_file_actions_destroy(&fa); }
};

// Returns the exit status, or 128 plus the signal number: a child ended by signal 9 gives 137. A
// child may also exit with 137 itself, and only signal_out tells the two apart. It is written only
// for a signal, so the caller must clear it first.
int Wait_Child(pid_t pid, int* signal_out) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    if (signal_out) *signal_out = WTERMSIG(status);
    return 128 + WTERMSIG(status);
  }
  return -1;
}

// The pointers lead into the strings of `words`, which must outlive the array and stay unchanged
// until the spawn. The closing null is the end mark that exec expects.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::string Search_Path(const std::string& name) { return Search_For_Program(name, false); }
std::string Search_Program(const std::string& name) { return Search_For_Program(name, true); }

// --------------------------------------------------------------- processes

int Run_Program(const std::string& program, const std::vector<std::string>& args,
                const std::string& output_file, int* errno_out, int* signal_out) {
  if (errno_out) *errno_out = 0;
  if (signal_out) *signal_out = 0;
  std::vector<std::string> words;
  words.push_back(Os_Name(program));
  // Only the program name is converted; the arguments are copied byte for byte.
  words.insert(words.end(), args.begin(), args.end());
  std::string exe = Along_Path(words[0], true, false);
  if (exe.empty()) {
    if (errno_out) *errno_out = ENOENT;
    return -1;
  }
  std::vector<char*> argv = Argv(words);
  const std::string output = Os_Name(output_file);

  File_Actions fa;
  // The child reads nothing from the terminal the program has handed over.
  posix_spawn_file_actions_addopen(&fa.fa, 0, "/dev/null", O_RDONLY, 0);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&fa.fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Must follow the open of descriptor 1, so that errors go into the same file through the same
    // file offset.
    posix_spawn_file_actions_adddup2(&fa.fa, 1, 2);
  }
  Spawn_Attr sa;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa.fa, &sa.attr, argv.data(), environ);
  // posix_spawn returns the error number instead of setting errno.
  if (rc != 0) {
    if (errno_out) *errno_out = rc;
    return -1;
  }
  int status = Wait_Child(pid, signal_out);
  if (status < 0 && errno_out) *errno_out = errno;
  return status;
}

// ----------------------------------------------------------------- printer

namespace {

// What goes to a printer is read by people on this system: CP437 characters
// become UTF-8; control characters (line ends, form feeds) pass unchanged.
std::string Printable(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += cp437::Glyph_Utf8(c);
  }
  return out;
}


// Runs of blanks count as one separator and quotes have no special meaning: "lpr  -P x" gives
// "lpr", "-P" and "x". A text of blanks alone gives no words, so callers check before using
// words[0].
std::vector<std::string> Split_Blanks(const std::string& s) {
  std::vector<std::string> words;
  std::string w;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

std::string Printer_Setting() {
  std::string setting = Get_Env("QUARN_PRINTER");
  return setting.empty() ? std::string("lpr") : setting;
}

}  // namespace

bool Printer_Available() {
  std::string setting = Printer_Setting();
  // "file:" is five characters long, so a longer setting has a name after it.
  if (setting.rfind("file:", 0) == 0) return setting.size() > 5;
  std::vector<std::string> words = Split_Blanks(setting);
  return !words.empty() && !Along_Path(words[0], true, false).empty();
}

bool Print_Text(const std::string& bytes) {
  std::string setting = Printer_Setting();
  std::string text = Printable(bytes);

  if (setting.rfind("file:", 0) == 0) {
    std::string name = setting.substr(5);
    if (name.empty()) return false;
    // O_APPEND adds each job after the earlier ones.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = Write_All(fd, text);
    // close comes first in the condition so that it runs even after a failed write; it can also
    // report a write error that was delayed.
    ok = (close(fd) == 0) && ok;
    return ok;
  }

  // The command is split on blanks and started directly: the setting never
  // reaches a shell.
  std::vector<std::string> words = Split_Blanks(setting);
  if (words.empty()) return false;
  std::string exe = Along_Path(words[0], true, false);
  if (exe.empty()) return false;
  std::vector<char*> argv = Argv(words);

  int p[2];
  // Close-on-exec keeps the child from inheriting the write end, which would stop it from ever
  // seeing the end of its input. The copy made on descriptor 0 does not carry the flag.
  if (pipe2(p, O_CLOEXEC) != 0) return false;
  File_Actions fa;
  posix_spawn_file_actions_adddup2(&fa.fa, p[0], 0);
  posix_spawn_file_actions_addopen(&fa.fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa.fa, 1, 2);
  Spawn_Attr sa;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa.fa, &sa.attr, argv.data(), environ);
  // With the parent's read end closed, writing to a command that has quit fails with EPIPE instead
  // of blocking on a full pipe.
  close(p[0]);
  if (rc != 0) {
    close(p[1]);
    return false;
  }
  // A command that stops reading must not kill the program with SIGPIPE.
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  bool ok = Write_All(p[1], text);
  // Ends the child's input. This must precede Wait_Child, or a command reading to the end and this
  // program would wait for each other.
  close(p[1]);
  if (!ok) {
    timespec zero{0, 0};
    // Takes the pending SIGPIPE away before the old mask returns, since unblocking would deliver
    // it. The zero timeout makes the loop stop as soon as none is pending.
    while (sigtimedwait(&pipe_set, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  // The child is waited for even after a failed write, so that it does not remain as a zombie.
  int status = Wait_Child(pid, nullptr);
  return ok && status == 0;
}

}  // namespace platform
