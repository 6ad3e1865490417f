// Swap files, on the system's names and descriptors.
#include "platform/swap_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

bool Swap_File::Create(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Returning before close keeps errno as open set it, so the caller can tell EEXIST from other
  // failures.
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Swap_File::Swap_File(const std::string& name, Access access) {
  int mode = access == Read ? O_RDONLY : access == Write ? O_WRONLY : O_RDWR;
  fd_ = ::open(name.c_str(), mode | O_CLOEXEC | O_NOFOLLOW);
}

void Swap_File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

size_t Swap_File::Read_At(unsigned char* p, size_t n, int64_t pos) {
  size_t got = 0;
  while (got < n) {
    // pread takes its own position, so no file offset is shared between calls. If 60 of 100 bytes
    // arrive from position 200, the next round asks for 40 bytes at 260.
    ssize_t r = pread(fd_, p + got, n - got, static_cast<off_t>(pos) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    // Zero means the end of the file. An error ends the loop too, and the caller sees just the
    // short count.
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool Swap_File::Write_At(const unsigned char* p, size_t n, int64_t pos) {
  while (n > 0) {
    ssize_t w = pwrite(fd_, p, n, static_cast<off_t>(pos));
    if (w < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, since the loop would otherwise repeat without
    // progress.
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
    pos += w;
  }
  return true;
}

bool Swap_File::Truncate(int64_t size) { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

std::string Swap_File_Path(const std::string& name) {
  std::string path = name;
  if (path.empty() || path[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + name;
  }
  return path;
}

bool Remove_Swap_File(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace platform
