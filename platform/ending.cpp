#include "platform/ending.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal.h"

namespace platform {

namespace {

constexpr int Caught_Signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU};

// Read and written by the handler: only flags and a descriptor.
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t noted_signal = 0;
volatile sig_atomic_t wake_fd = -1;

bool caught = false;
struct sigaction before[NSIG] = {};
bool replaced[NSIG] = {};

extern "C" void On_Ending(int s) {
  const int saved_errno = errno;
  if (requested && noted_signal != 0) {
    // A second signal: the terminal goes back at once and the signal ends
    // the program through what it did before (delivered on return).  One
    // hang-up sends several SIGHUPs (the shell passes it on to its jobs, the
    // system sends it again when the shell has ended), so a SIGHUP is never
    // a second one.
    if (s != SIGHUP) {
      Hand_Back_Terminal_From_Handler();
      sigaction(s, &before[s], nullptr);
      raise(s);
    }
  } else {
    // The first one (also after the terminal went away without a signal).
    noted_signal = s;
    requested = 1;
    if (wake_fd >= 0) {
      const char c = 'E';
      [[maybe_unused]] ssize_t n = ::write(wake_fd, &c, 1);
    }
  }
  errno = saved_errno;
}

}  // namespace

void Catch_Ending_Signals() {
  Clear_Ending();
  if (caught) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  for (int s : Caught_Signals) sigaddset(&sa.sa_mask, s);
  sa.sa_handler = On_Ending;
  for (int s : Caught_Signals) {
    sigaction(s, nullptr, &before[s]);
    if (before[s].sa_handler == SIG_IGN) continue;
    sigaction(s, &sa, nullptr);
    replaced[s] = true;
  }
  caught = true;
}

void Release_Ending_Signals() {
  if (!caught) return;
  for (int s : Caught_Signals)
    if (replaced[s]) {
      sigaction(s, &before[s], nullptr);
      replaced[s] = false;
    }
  caught = false;
}

bool Endings_Caught() { return caught; }

void Request_Ending(int signal) {
  if (requested && (noted_signal != 0 || signal == 0)) return;
  noted_signal = signal;
  requested = 1;
  if (wake_fd >= 0) {
    const char c = 'E';
    [[maybe_unused]] ssize_t n = ::write(wake_fd, &c, 1);
  }
}

bool Ending_Requested() { return requested != 0; }

int Ending_Signal() { return noted_signal; }

void Clear_Ending() {
  requested = 0;
  noted_signal = 0;
}

Program_Exit Ending_Exit() {
  const int s = noted_signal;
  return s > 0 ? Program_Exit{128 + s, s} : Program_Exit{1};
}

void Set_Ending_Wake(int fd) { wake_fd = fd; }

}  // namespace platform
