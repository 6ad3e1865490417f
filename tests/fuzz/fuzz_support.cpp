/*
 * Gives the fuzz targets their surroundings: a private working directory, rebuilt client state, a
 * built-in report, text comparison and, on request, a process that can hardly write or start
 * anything. Start-up goes in a fixed order: arguments are made absolute while the process still
 * stands where it was started, then it is confined if asked, then it moves into the scratch
 * directory. For an input, a target empties that directory, writes its files there, builds a fresh
 * client and passes its reader to Run, which disposes the world lists again. A second pass
 * therefore needs a fresh world first.
 */
#include "tests/fuzz/fuzz_support.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sanitizer/common_interface_defs.h>
#include <sched.h>
#include <stddef.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/shell/client_state.h"
#include "client/views/loading.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Empty until the first Clear_Scratch, which uses that to tell its first call from later ones.
fs::path scratch;

// Runs as an exit handler. Errors go into `ec`, because an exception leaving such a handler would
// end the process through std::terminate.
void Remove_Scratch() {
  if (scratch.empty()) return;
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(scratch, ec);
}

}  // namespace

// The first call makes the directory and returns at once, as a new directory has nothing to clear.
// Later calls delete the entries but keep the directory itself, which is the working directory
// and, in a confined process, a mount point.
void Clear_Scratch() {
  if (scratch.empty()) {
    // The readers save with the atomic writer, which syncs every file: in
    // memory (/dev/shm) that costs nothing, on a disk it would be most of
    // the time of an input.
    std::string base = "/tmp";
    // Each later line overrides the ones before: QUARN_FUZZ_TMP wins over /dev/shm, that over
    // TMPDIR, and /tmp is left when none applies. A variable that is set but empty counts as
    // unset.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
    if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    if (const char* dir = std::getenv("QUARN_FUZZ_TMP"); dir && *dir) base = dir;
    std::string tmpl = base + "/quarn-fuzz-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so `tmpl` holds the real name afterwards.
    if (!mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    scratch = tmpl;
    fs::current_path(scratch);
    std::atexit(Remove_Scratch);
    return;
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratch, ec)) fs::remove_all(entry.path(), ec);
}

// Both vectors are static because the caller's argv points into them after the return: `ptrs` is
// the new argv, and its entries point into the strings of `args`.
void Initialize(int* argc, char*** argv, bool confine) {
  static std::vector<std::string> args;
  static std::vector<char*> ptrs;
  args.assign(*argv, *argv + *argc);
  for (size_t i = 1; i < args.size(); ++i) {
    std::string& a = args[i];
    if (a.empty()) continue;
    if (a[0] != '-') {
      a = fs::absolute(a).string();
      continue;
    }
    for (const char* key : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir=",
                            "-seed_inputs="}) {
      const size_t n = std::strlen(key);
      // Started in /work, "-dict=words.txt" becomes "-dict=/work/words.txt". An empty value or one
      // that begins with '@' stays as it is.
      if (a.compare(0, n, key) == 0 && a.size() > n && a[n] != '@') {
        const bool dir = a.back() == '/';
        a = key + fs::absolute(a.substr(n)).string() + (dir ? "/" : "");
      }
    }
  }
  // Findings go where the fuzzer was started, not into the scratch
  // directory.
  bool prefix = false;
  for (const auto& a : args) prefix = prefix || a.rfind("-artifact_prefix=", 0) == 0 || a.rfind("-exact_artifact_path=", 0) == 0;
  // libFuzzer puts the file name straight behind the prefix, so the slash is what makes it a
  // directory. Confine reads it the same way.
  if (!prefix) args.push_back("-artifact_prefix=" + fs::current_path().string() + "/");
  *argc = static_cast<int>(args.size());
  // Taken only now, since adding an argument above can move the strings and leave older pointers
  // dangling.
  ptrs.clear();
  for (auto& a : args) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  *argv = ptrs.data();
  // A process that only starts and watches fuzzing workers (-jobs, -fork)
  // runs no input itself; the workers get the same arguments.
  for (const auto& a : args)
    for (const char* parent : {"-jobs=", "-fork="})
      if (a.rfind(parent, 0) == 0 && std::atoi(a.c_str() + std::strlen(parent)) > 0) return;
  // Confine counts the directory it is called in as writable, so it must run before the process
  // moves away. It makes the scratch directory itself; the call below then only empties it.
  if (confine) Confine(*argc, *argv);
  Clear_Scratch();
}

// The stream is a temporary, closed at the end of the statement, so a reader can open the file
// right after. An existing file of that name is replaced.
void Write_File(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

platform::Headless_Backend& Fresh_Client(std::string_view answers) {
  auto be = std::make_unique<platform::Headless_Backend>(platform::Screen_Rows);
  platform::Headless_Backend& b = *be;
  // "NN" queues pause, N, pause, N.
  for (char c : answers) {
    b.Push_Idle();
    b.Push_Key(static_cast<uint8_t>(c));
  }
  platform::Install_Backend(std::move(be));
  platform::Use_Manual_Clock(true);
  platform::Set_Country_Settings(platform::Country{});
  Toolkit_Init(platform::Screen_Rows, false);
  Fresh_World();
  return b;
}

void Fresh_World() {
  Reset_Client_State();
  Create_World_Lists();
}

// Clean-up follows a normal return and the two caught exceptions; any other exception skips it and
// reaches the fuzzer. The caller isn't told which way the reader ended, so targets set a flag
// inside it. World returns to its defaults, so settings such as Mark_All must be made again before
// another run.
void Run(const std::function<void()>& reader) {
  try {
    reader();
  } catch (const platform::Program_Exit&) {
  } catch (const platform::Input_Exhausted&) {
  }
  Close_Loading_Window();
  Dispose_World_Lists();
  World = TWorld{};
}

namespace {

// Three regions: an ocean, a plain with two own units (one in a castle) and
// a foreign unit, a forest with two own units (one on a ship) and a foreign
// one; the own units have talents and items.
const char* const Small_Game[] = {
    "VERSION 6.0", "PARTEI 42", "25 ;Runde", "\"Samstag\"", "\"geheim\"",
    "MELDUNGEN", "\"Eine Meldung.\"",
    "REGION 0 0", "\"Ozean\"", "\"\"", "\"Ozean\"", "0", "0", "0", "0", "0", "11", "0", "0", "0", "0", "0", "0",
    "\"Ozean\"", "\"Ozean\"", "\"Kornau\"", "\"Ebene\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"",
    "REGION 0 1", "\"Kornau\"", "\"Ein Dorf.\"", "\"Ebene\"", "20", "1000", "20000", "30", "0",
    "12", "0", "1000", "0", "0", "10", "25",
    "\"Ozean\"", "\"Ozean\"", "\"Tann\"", "\"Wald\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"",
    "PREISE", "5", "-6", "7", "8", "9", "10", "11",
    "EINHEIT 101", "\"Wache\"", "\"\"", "42", "\"Nordlichter\"", "10", "\"Menschen\"", "7", "0", "1",
    "500", "1", "\"ARBEITE\"",
    "TALENTE", "0", "0", "0", "3", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0",
    "0", "0", "0",
    "GEGENSTAENDE", "0", "0", "0", "2", "0", "0", "5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "MAGISCHES", "1 \"Amulett der Heilung\"",
    "EINHEIT 102", "\"Haendler\"", "\"Kauft ein.\"", "42", "\"Nordlichter\"", "2", "\"Menschen\"", "0", "0", "0",
    "100", "2", "\"KAUFE 5 Balsam\"",
    "EINHEIT 201", "\"Fremde\"", "\"\"", "7", "\"Bund\"", "3", "\"Elfen\"", "0", "0", "0",
    "BURG 7", "\"Feste\"", "\"Alt.\"", "300", "101", "42",
    "REGION 1 1", "\"Tann\"", "\"\"", "\"Wald\"", "400", "200", "3000", "0", "0",
    "11", "0", "200", "0", "0", "5", "10",
    "\"Kornau\"", "\"Ebene\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"", "\"Ozean\"", "\"Kornau\"", "\"Ebene\"",
    "EINHEIT 103", "\"Seeleute\"", "\"\"", "42", "\"Nordlichter\"", "4", "\"Menschen\"", "0", "9", "0",
    "0", "1", "\"LERNE Segeln\"",
    "EINHEIT 104", "\"Holzfaeller\"", "\"\"", "42", "\"Nordlichter\"", "3", "\"Zwerge\"", "0", "0", "0",
    "30", "1", "\"\"",
    "EINHEIT 202", "\"Schatten\"", "\"\"", "13", "\"Klan\"", "1", "\"Untote\"", "0", "0", "1",
    "SCHIFF 9", "\"Moewe\"", "\"\"", "\"Boot\"", "100", "103", "42",
};

}  // namespace

// Joined once, each array element becoming a line ended by CR LF. Callers get a copy, so no input
// can change the report for the next.
std::string Small_Game_Report() {
  static const std::string bytes = [] {
    std::string b;
    for (const char* line : Small_Game) b += std::string(line) + "\r\n";
    return b;
  }();
  return bytes;
}

// The report comes from memory; no REPORT.TXT is written to the scratch directory.
void Read_Small_Game() {
  Reader.file.Open_Bytes(Small_Game_Report());
  Reader.file_name = "REPORT.TXT";
  Read_Report_File();
}

void Expect_Same(std::string_view what, std::string_view first, std::string_view second) {
  if (first == second) return;
  size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
  // The search starts before the differing byte, so a line end at that byte isn't taken for the
  // start of its line. For "ab\ncd" and "ab\ncx", `at` is 4, the line end is found at 2, and both
  // texts are shown from byte 3.
  const size_t line = first.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = line == std::string_view::npos ? 0 : line + 1;
  auto show = [&](std::string_view s) {
    std::string out;
    for (char c : s.substr(from, 120)) {
      // Unsigned, so that a byte such as 0xe4 prints as \xe4 and isn't sign-extended to a longer
      // number.
      const unsigned char u = static_cast<unsigned char>(c);
      if (u >= 32 && u < 127) out += c;
      else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", u);
        out += hex;
      }
    }
    return out;
  };
  std::fprintf(stderr, "fuzz: %.*s differs at byte %zu (%zu and %zu bytes)\n  first:  %s\n  second: %s\n",
               static_cast<int>(what.size()), what.data(), at, first.size(), second.size(), show(first).c_str(),
               show(second).c_str());
  // QUARN_FUZZ_DUMP=prefix: both texts in prefix.first and prefix.second.
  if (const char* dump = std::getenv("QUARN_FUZZ_DUMP")) {
    std::ofstream(std::string(dump) + ".first", std::ios::binary).write(first.data(), static_cast<std::streamsize>(first.size()));
    std::ofstream(std::string(dump) + ".second", std::ios::binary).write(second.data(), static_cast<std::streamsize>(second.size()));
  }
  __builtin_trap();
}

// Both parts are views into the input's bytes and live only as long as those do. "a|b|c" split at
// "|" gives "a" and "b|c". A missing mark and one at the very end both leave `rest` empty.
void Split(std::string_view input, std::string_view mark, std::string_view& first, std::string_view& rest) {
  size_t at = input.find(mark);
  if (at == std::string_view::npos) {
    first = input;
    rest = {};
    return;
  }
  first = input.substr(0, at);
  rest = input.substr(at + mark.size());
}

namespace {

// Prints errno, so it belongs directly after the call that failed. _Exit skips exit handlers and
// destructors.
[[noreturn]] void Confine_Failed(const char* what) {
  std::fprintf(stderr, "fuzz: cannot confine the target (%s: %s); it would write and run what its input names\n",
               what, std::strerror(errno));
  std::_Exit(1);
}

// The directory a path lies in, as an absolute path.
fs::path Absolute_Dir(const std::string& path, bool is_dir) {
  // An empty path stands for the working directory. Without `is_dir` the last part is dropped:
  // /work/out/run- gives /work/out. Links are resolved because Confine compares the result with
  // mount points as plain text; a path that can't be resolved stays merely absolute.
  fs::path p = fs::absolute(path.empty() ? fs::path(".") : fs::path(path));
  if (!is_dir) p = p.parent_path();
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? p : c;
}

// The mounts of this namespace, from /proc/self/mountinfo: the mount point
// (field 5) and its per-mount options (field 6), in mount order.
struct Mount {
  std::string point, options;
};
std::vector<Mount> Mounts() {
  std::vector<Mount> out;
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string id, parent, dev, root, point, options;
    if (!(f >> id >> parent >> dev >> root >> point >> options)) continue;
    // Octal escapes of blanks and the like.
    std::string plain;
    for (size_t i = 0; i < point.size(); ++i) {
      // "/a\040b" becomes "/a b": the three digits are read as octal 40, which is 32, and skipped.
      if (point[i] == '\\' && i + 3 < point.size()) {
        plain += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        plain += point[i];
      }
    }
    out.push_back({plain, options});
  }
  return out;
}

// The flags a remount must keep (a user namespace may not drop them).
unsigned long Kept_Flags(const std::string& options) {
  // "ro,nosuid,relatime" gives MS_NOSUID | MS_RELATIME; "ro" and "rw" are passed over, as the
  // caller sets MS_RDONLY itself.
  unsigned long flags = 0;
  std::istringstream f(options);
  for (std::string o; std::getline(f, o, ',');) {
    if (o == "nosuid") flags |= MS_NOSUID;
    else if (o == "nodev") flags |= MS_NODEV;
    else if (o == "noexec") flags |= MS_NOEXEC;
    else if (o == "noatime") flags |= MS_NOATIME;
    else if (o == "nodiratime") flags |= MS_NODIRATIME;
    else if (o == "relatime") flags |= MS_RELATIME;
  }
  return flags;
}

// Becomes root of a new user namespace (for a user without the right to
// make mount namespaces).
bool Enter_User_Namespace() {
  // Read before unshare, because inside the new namespace the ids have no mapping until the files
  // below are written.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // The explicit flush makes a refused write show in the result instead of being lost in the
  // destructor.
  auto put = [](const char* file, const std::string& text) {
    std::ofstream f(file);
    f << text;
    return static_cast<bool>(f.flush());
  };
  // The kernel takes a gid_map from an unprivileged process only after setgroups is denied. The
  // result can be ignored here: where the denial was needed and failed, writing gid_map fails too.
  put("/proc/self/setgroups", "deny");
  return put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") &&
         put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n");
}

// The filter loads the call number and compares it twice. execve jumps over the second test to the
// EPERM return, execveat falls through to it, and any other number skips it and is allowed. A
// refused call thus fails with an error and the process goes on. The filter can't be taken off
// again and passes to child processes.
void Refuse_Exec() {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execve, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execveat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog prog = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  // Without this the kernel accepts a filter only from a process with CAP_SYS_ADMIN.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) Confine_Failed("no_new_privs");
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) Confine_Failed("seccomp");
}

}  // namespace

// The order matters: directories are collected and the scratch directory made while everything is
// still writable, then the mounts are changed and checked, and execve is refused last.
void Confine(int argc, char** argv) {
  std::set<std::string> writable;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("-artifact_prefix=", 0) == 0) {
      std::string v = a.substr(17);
      writable.insert(Absolute_Dir(v, !v.empty() && v.back() == '/'));
    } else if (a.rfind("-exact_artifact_path=", 0) == 0) {
      writable.insert(Absolute_Dir(a.substr(21), false));
    } else if (!a.empty() && a[0] != '-' && fs::is_directory(a)) {
      // Only directories count; a single input file named as an argument makes nothing writable.
      writable.insert(Absolute_Dir(a, true));
    }
  }
  writable.insert(Absolute_Dir(".", true));  // artifacts without a prefix
  // The stack symbolizer runs as a program; it is started now, while
  // programs may still be started, and stays for the crash reports.
  char sym[256];
  // Any code address would do. The text in `sym` isn't used; the call is made for the program it
  // starts.
  __sanitizer_symbolize_pc(__builtin_return_address(0), "%p %F %L", sym, sizeof sym);
  Clear_Scratch();
  writable.insert(fs::current_path().string());
  if (std::getenv("QUARN_FUZZ_UNCONFINED")) {
    std::fprintf(stderr, "fuzz: QUARN_FUZZ_UNCONFINED set, the target is not confined\n");
    return;
  }
  // The user namespace is tried only when the plain mount namespace is refused.
  if (unshare(CLONE_NEWNS) != 0 && !Enter_User_Namespace()) Confine_Failed("unshare");
  // Private first, or the mounts below could spread to the namespace the process came from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) Confine_Failed("mount private");
  // Read-only is a property of a mount, so each directory is bound onto itself to become a mount
  // of its own. Otherwise it would turn read-only together with the file system it lies in.
  for (const auto& dir : writable)
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) Confine_Failed("bind");
  for (const auto& m : Mounts()) {
    if (writable.count(m.point)) continue;
    // With MS_BIND the remount changes this mount alone, not the file system for other users of
    // it. The result isn't looked at, since a mount hidden under another can't be reached by its
    // path; the check below decides.
    mount(nullptr, m.point.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | Kept_Flags(m.options), nullptr);
  }
  // The working directory was taken before its bind mount: enter it again
  // through the mount.
  fs::current_path(fs::current_path());
  // Every mount that is seen (the last one at each point) is read-only now,
  // but for the writable directories.
  std::map<std::string, std::string> seen;
  for (const auto& m : Mounts()) seen[m.point] = m.options;
  // "ro" or "ro,nosuid" passes, "rw,relatime" ends the process.
  for (const auto& [point, options] : seen)
    if (!writable.count(point) && options.compare(0, 3, "ro,") != 0 && options != "ro") {
      // No call has failed here, so errno is given a value for the message.
      errno = EROFS;
      std::fprintf(stderr, "fuzz: %s stays writable\n", point.c_str());
      Confine_Failed("read-only mounts");
    }
  Refuse_Exec();
}

}  // namespace fuzz
