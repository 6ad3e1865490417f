// File services: safe replacement of files, names found case-insensitively,
// whole files and their lines.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <strings.h>

#include "platform/platform.h"
#include "platform/posix_io.h"

namespace platform {

namespace {

std::string Dir_Of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}


mode_t Default_Mode() {
  // The mode a newly created file gets, as open(..., 0666) would give it.
  mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool Write_File_Atomic(const std::string& path, const std::string& bytes) {
  // A symbolic link stays a link: its target is replaced.
  std::string target = path;
  char resolved[PATH_MAX];
  struct stat lst {};
  if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && realpath(path.c_str(), resolved))
    target = resolved;

  struct stat old {};
  bool had_old = stat(target.c_str(), &old) == 0;
  mode_t mode = had_old ? static_cast<mode_t>(old.st_mode & 07777) : Default_Mode();

  std::string dir = Dir_Of(target);
  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmpl = (dir == "/" ? std::string("/") : dir + "/") + "." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;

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

std::string Find_File(const std::string& path) {
  if (path.empty()) return {};
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return {};
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  // Of several names that differ only in case the smallest is taken, so that
  // the choice does not depend on the directory's order.
  std::string best;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, base.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
  }
  closedir(d);
  if (best.empty()) return {};
  return slash == std::string::npos ? best : path.substr(0, slash + 1) + best;
}

bool File_Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}


bool Read_File(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
