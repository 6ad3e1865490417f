// Checks the confinement of the whole-client fuzz target (fuzz::Confine):
// afterwards a file can be made in the scratch directory and in a directory
// given to the fuzzer, but not in another directory, and no program starts.
//   confine_check OUTSIDE_DIR CORPUS_DIR
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_support.h"

extern char** environ;

namespace {

int failures = 0;

// Whether a file can be made at path (it is removed again).
bool Can_Create(const std::string& path, int& err) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  err = errno;
  if (fd < 0) return false;
  close(fd);
  unlink(path.c_str());
  return true;
}

void Expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "confine_check: %s\n", what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: confine_check OUTSIDE_DIR CORPUS_DIR\n");
    return 2;
  }
  const std::string outside = argv[1], corpus = argv[2];
  char* args[] = {argv[0], argv[2], nullptr};
  int n = 2;
  char** a = args;
  fuzz::Initialize(&n, &a, true);

  int err = 0;
  Expect(Can_Create("probe", err), std::string("no file in the scratch directory: ") + std::strerror(err));
  Expect(Can_Create(corpus + "/confine-probe", err), std::string("no file in the corpus: ") + std::strerror(err));
  Expect(!Can_Create(outside + "/confine-probe", err), "a file was made in " + outside);
  Expect(!Can_Create("/confine-probe", err), "a file was made in /");

  pid_t pid = 0;
  char* child[] = {const_cast<char*>("/bin/true"), nullptr};
  int rc = posix_spawn(&pid, "/bin/true", nullptr, nullptr, child, environ);
  if (rc == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    Expect(!(WIFEXITED(status) && WEXITSTATUS(status) == 0), "/bin/true ran");
  }
  const pid_t forked = fork();
  if (forked == 0) {
    execv("/bin/true", child);
    _exit(42);  // refused
  }
  int status = 0;
  waitpid(forked, &status, 0);
  Expect(WIFEXITED(status) && WEXITSTATUS(status) == 42, "execv of /bin/true was not refused");
  if (std::getenv("CONFINE_CHECK_MOUNTS")) {
    std::FILE* m = std::fopen("/proc/self/mountinfo", "r");
    for (int c; m && (c = std::fgetc(m)) != EOF;) std::fputc(c, stderr);
  }
  if (failures == 0) std::printf("confined\n");
  return failures == 0 ? 0 : 1;
}
