// File services: safe replacement of files, names found case-insensitively,
// whole files and their lines, directories.  Names come in and go out as
// CP437 and reach the system through Os_Name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <strings.h>

#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/posix_io.h"
#include "platform/process.h"

namespace platform {

namespace {

std::string Dir_Of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}


// Opens a file for reading without ever waiting for it: only a regular file
// is opened, and O_NONBLOCK keeps a FIFO that takes the place of one (after
// the check) from blocking the open.  A directory fails with EISDIR, every
// other kind of file (FIFO, device, socket) with EINVAL, before it is opened.
int Open_Regular(const std::string& os_path) {
  struct stat st {};
  if (stat(os_path.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  int fd = open(os_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = e;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

mode_t Default_Mode() {
  // The mode a newly created file gets, as open(..., 0666) would give it.
  mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

namespace {

std::vector<std::string> Notes;

void Add_Note(std::string line) {
  if (std::find(Notes.begin(), Notes.end(), line) == Notes.end()) Notes.push_back(std::move(line));
}

// The file that a write to `path` reaches.  Symbolic links are followed, so
// that a player may put a file of the game elsewhere, but like the kernel's
// rule for links in shared directories only those of this user, and only to
// a file of this user: otherwise a link that someone else planted would make
// the program overwrite a file outside the game.  A link whose chain ends in
// a missing file is itself the file written (it is replaced, whoever made
// it), so that no file is created where a link points.  False, with errno
// EACCES and a note for standard error, when a link is refused.
bool Write_Target(const std::string& path, std::string& target) {
  const uid_t me = geteuid();
  std::string cur = path;
  std::string foreign_link;  // the first link on the way of another user
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (lstat(cur.c_str(), &st) != 0) {
      target = path;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!foreign_link.empty()) {
        Add_Note(path + " nicht geschrieben: die Verknüpfung " + (foreign_link != path ? foreign_link + " " : "") +
                 "gehört einem anderen Benutzer.");
        errno = EACCES;
        return false;
      }
      if (hops > 0 && st.st_uid != me) {
        Add_Note(path + " nicht geschrieben: die Verknüpfung zeigt auf eine Datei eines anderen Benutzers (" + cur +
                 ").");
        errno = EACCES;
        return false;
      }
      target = cur;
      return true;
    }
    if (st.st_uid != me && foreign_link.empty()) foreign_link = cur;
    if (hops >= 40) {
      errno = ELOOP;
      return false;
    }
    std::vector<char> buf(PATH_MAX);
    ssize_t n = readlink(cur.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) {
      target = path;
      return true;
    }
    std::string link(buf.data(), static_cast<size_t>(n));
    cur = link[0] == '/' ? link : Dir_Of(cur) + "/" + link;
  }
}

}  // namespace

std::vector<std::string> Take_Notes() {
  std::vector<std::string> out;
  out.swap(Notes);
  return out;
}

bool Write_File_Atomic(const std::string& cp437_path, const std::string& bytes) {
  const std::string path = Os_Name(cp437_path);
  // A symbolic link stays a link: its target is replaced.
  std::string target;
  if (!Write_Target(path, target)) return false;

  struct stat old {};
  bool had_old = stat(target.c_str(), &old) == 0;
  // Only a regular file is replaced: a link to a device or a FIFO in the
  // place of a data file is never swapped for a file of its own.
  if (had_old && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // A file the user made read-only is not replaced behind that protection:
  // renaming over it would succeed where writing to it is refused.
  if (had_old && access(target.c_str(), W_OK) != 0) return false;
  mode_t mode = had_old ? static_cast<mode_t>(old.st_mode & 07777) : Default_Mode();

  std::string dir = Dir_Of(target);
  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmpl = (dir == "/" ? std::string("/") : dir + "/") + "." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The temporary file stays locked until it has its new name or is gone
  // (through a second descriptor, which outlives the close below), so that a
  // start in the same directory never takes it for what a killed save left.
  flock(fd, LOCK_EX | LOCK_NB);
  struct Lock_Holder {
    int fd;
    ~Lock_Holder() {
      if (fd >= 0) close(fd);
    }
  } lock{fcntl(fd, F_DUPFD_CLOEXEC, 0)};

  auto fail = [&]() {
    int e = errno;
    close(fd);
    unlink(name.data());
    errno = e;
    return false;
  };
  if (!Write_All(fd, bytes)) return fail();
  if (fchmod(fd, mode) != 0) return fail();
  if (had_old) {
    // Keep the group where allowed; a failure here changes nothing that matters.
    [[maybe_unused]] int r = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (fsync(fd) != 0) return fail();
  if (close(fd) != 0) {
    int e = errno;
    unlink(name.data());
    errno = e;
    return false;
  }
  if (rename(name.data(), target.c_str()) != 0) {
    int e = errno;
    unlink(name.data());
    errno = e;
    return false;
  }
  // The rename itself reaches the disk with the directory.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

namespace {

// The name of a temporary file of Write_File_Atomic for the file `base`:
// "." + base + "." and the six letters or digits of mkstemp; the base
// compared without regard to the case of ASCII letters.
bool Is_Temporary_Of(const std::string& entry, const std::string& base) {
  if (entry.size() != base.size() + 8 || entry[0] != '.' || entry[base.size() + 1] != '.') return false;
  if (strncasecmp(entry.c_str() + 1, base.c_str(), base.size()) != 0) return false;
  for (size_t i = base.size() + 2; i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

}  // namespace

int Remove_Leftover_Temporaries(const std::string& cp437_dir, const std::vector<std::string>& names,
                                int min_age_seconds) {
  const std::string dir = Os_Name(cp437_dir.empty() ? std::string(".") : cp437_dir);
  std::vector<std::string> bases;
  for (const std::string& n : names)
    if (!n.empty() && n.find('/') == std::string::npos) bases.push_back(Os_Name(n));
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> found;
  while (dirent* e = readdir(d)) {
    const std::string entry = e->d_name;
    for (const std::string& b : bases)
      if (Is_Temporary_Of(entry, b)) {
        found.push_back(entry);
        break;
      }
  }
  closedir(d);
  const time_t now = time(nullptr);
  int removed = 0;
  for (const std::string& entry : found) {
    const std::string path = dir + "/" + entry;
    struct stat st {};
    // Only a file of this user, not a link, and not one that was made a
    // moment ago (a save may be about to lock it).
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    if (now - st.st_mtime < min_age_seconds) continue;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {};
    // A save that is running holds its file locked; and the name must still
    // be the file that was opened.
    const bool leftover = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && lstat(path.c_str(), &st) == 0 &&
                      held.st_dev == st.st_dev && held.st_ino == st.st_ino;
    if (leftover && unlink(path.c_str()) == 0) ++removed;
    close(fd);
  }
  return removed;
}

std::string Find_File_Os(const std::string& path) {
  if (path.empty()) return {};
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return {};
  // Names are compared in CP437, where the umlauts have their upper case; a
  // name without a CP437 form (only from outside the program) by its ASCII
  // letters alone.
  std::string base_cp, entry_cp;
  const bool as_cp437 = Cp437_Name(base, base_cp);
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  // Of several names that differ only in case the smallest is taken, so that
  // the choice does not depend on the directory's order.
  std::string best;
  while (dirent* e = readdir(d)) {
    bool same = as_cp437 ? Cp437_Name(e->d_name, entry_cp) && Same_Name_Ignoring_Case(entry_cp, base_cp)
                         : strcasecmp(e->d_name, base.c_str()) == 0;
    if (same && (best.empty() || best > e->d_name)) best = e->d_name;
  }
  closedir(d);
  if (best.empty()) return {};
  return slash == std::string::npos ? best : path.substr(0, slash + 1) + best;
}

std::string Find_File(const std::string& path) {
  // The directory part converts back exactly and only entries with a CP437
  // name match, so the way back cannot fail.
  std::string found = Find_File_Os(Os_Name(path)), name;
  return Cp437_Name(found, name) ? name : std::string();
}

bool File_Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(Os_Name(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A read that fails (a directory of the name, a disk error) is a file that
// cannot be read, not a shorter file.
bool Read_File(const std::string& path, std::string& bytes) {
  std::string whole;
  if (!Read_File(path, whole, SIZE_MAX)) return false;
  bytes.swap(whole);
  return true;
}

bool Read_File(const std::string& path, std::string& bytes, size_t most) {
  bytes.clear();
  int fd = Open_Regular(Os_Name(path));
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(std::min(most, static_cast<size_t>(st.st_size)));
  char buf[1 << 16];
  while (bytes.size() < most) {
    ssize_t n = read(fd, buf, std::min(sizeof buf, most - bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool Write_File(const std::string& path, std::string_view bytes) {
  std::string target;
  if (!Write_Target(Os_Name(path), target)) return false;
  int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = Write_All(fd, bytes);
  int e = errno;
  if (close(fd) != 0 && ok) return false;
  errno = e;
  return ok;
}

std::FILE* Open_File(const std::string& path, const char* mode) {
  const std::string_view m(mode);
  if (m.empty() || m[0] != 'r' || m.find('+') != std::string_view::npos) {
    // Writing: through links of this user only.
    std::string target;
    if (!Write_Target(Os_Name(path), target)) return nullptr;
    return std::fopen(target.c_str(), mode);
  }
  // Reading: only a regular file, opened without waiting.
  int fd = Open_Regular(Os_Name(path));
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, mode);
  if (!f) {
    int e = errno;
    close(fd);
    errno = e;
  }
  return f;
}

File_Kind Kind_Of(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(Os_Name(path).c_str(), &st) != 0) return File_Kind::None;
  if (S_ISREG(st.st_mode)) return File_Kind::Regular;
  if (S_ISDIR(st.st_mode)) return File_Kind::Directory;
  return File_Kind::Other;
}

bool Same_File(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (a.empty() || b.empty() || stat(Os_Name(a).c_str(), &sa) != 0 || stat(Os_Name(b).c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int64_t File_Size(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(Os_Name(path).c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool Is_Executable(const std::string& path) {
  const std::string os = Os_Name(path);
  struct stat st {};
  return stat(os.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(os.c_str(), X_OK) == 0;
}

bool Remove_File(const std::string& path) { return unlink(Os_Name(path).c_str()) == 0; }

bool Rename_File(const std::string& from, const std::string& to) {
  return rename(Os_Name(from).c_str(), Os_Name(to).c_str()) == 0;
}

int64_t Free_Space(const std::string& dir) {
  struct statvfs v {};
  if (statvfs(Os_Name(dir.empty() ? std::string(".") : dir).c_str(), &v) != 0) return -1;
  return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}

std::vector<std::string> List_Directory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(Os_Name(dir.empty() ? std::string(".") : dir).c_str());
  if (!d) return names;
  std::string name;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (Cp437_Name(e->d_name, name)) names.push_back(name);
  }
  closedir(d);
  return names;
}

namespace {

std::string Os_Current_Dir() {
  std::vector<char> buf(PATH_MAX);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

std::string Current_Dir() {
  std::string name;
  return Cp437_Name(Os_Current_Dir(), name) && !name.empty() ? name : std::string(".");
}

bool Change_Dir(const std::string& dir) { return chdir(Os_Name(dir).c_str()) == 0; }

Dir_Mark Dir_Mark::Here() {
  Dir_Mark mark;
  mark.os_dir_ = Os_Current_Dir();
  return mark;
}

bool Dir_Mark::Return() const { return !os_dir_.empty() && chdir(os_dir_.c_str()) == 0; }

std::string Absolute_Name(const std::string& name) {
  if (name.empty()) return name;
  std::filesystem::path p(name);
  if (p.is_relative()) p = std::filesystem::path(Current_Dir()) / p;
  return p.lexically_normal().string();
}

std::string Program_Dir() {
  std::vector<char> buf(PATH_MAX);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  std::string exe(buf.data(), static_cast<size_t>(n)), name;
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos || !Cp437_Name(exe.substr(0, slash), name)) return {};
  return name;
}

// The data directory relative to the program's, as the install lays them
// out; the build sets it from its install directories.
#ifndef QUARN_DATA_FROM_BIN
#define QUARN_DATA_FROM_BIN "../share/quarn"
#endif

std::vector<std::string> Installed_Data_Dirs() {
  std::vector<std::string> dirs;
  const std::string exe_dir = Program_Dir();
  if (exe_dir.empty()) return dirs;
  dirs.push_back(exe_dir);
  std::string data = (std::filesystem::path(exe_dir) / QUARN_DATA_FROM_BIN).lexically_normal().string();
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  if (data != exe_dir && Kind_Of(data) == File_Kind::Directory) dirs.push_back(data);
  return dirs;
}

std::string Temp_Dir() {
  std::string dir;
  if (Cp437_Name(Get_Env("TMPDIR"), dir) && Kind_Of(dir) == File_Kind::Directory) return dir;
  return "/tmp";
}

std::string Create_Unique_File(const std::string& name_template, int suffix_len) {
  std::string os = Os_Name(name_template);
  std::vector<char> buf(os.begin(), os.end());
  buf.push_back('\0');
  // The six characters replaced are ASCII, so the name converts back.
  int fd = mkostemps(buf.data(), suffix_len, O_CLOEXEC);
  if (fd < 0) return {};
  close(fd);
  std::string name;
  if (!Cp437_Name(buf.data(), name)) {
    unlink(buf.data());
    return {};
  }
  return name;
}

std::vector<std::string_view> Text_Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

bool Write_All(int fd, std::string_view s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
