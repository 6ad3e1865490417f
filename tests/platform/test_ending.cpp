// Endings asked for from outside: which signals are caught, what is noted,
// and what a second one does.  Each case runs in a child process, as the
// signals are real.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/ending.h"

using namespace platform;

namespace {

// Runs the case in a child; its exit status (0: every check held), or 128 +
// the signal that ended it.
int In_Child(const std::function<bool()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Handler_Is(int s, void (*h)(int)) {
  struct sigaction now {};
  sigaction(s, nullptr, &now);
  return now.sa_handler == h;
}

}  // namespace

TEST(Ending, ASignalIsNotedOnceAndEndsTheProgramWithItsCode) {
  EXPECT_EQ(In_Child([] {
              Catch_Ending_Signals();
              if (Ending_Requested() || Ending_Signal() != 0) return false;
              raise(SIGTERM);
              const Program_Exit e = Ending_Exit();
              return Ending_Requested() && Ending_Signal() == SIGTERM && e.code == 143 && e.signal == SIGTERM;
            }),
            0);
  // Another signal after the first ends the program by that signal.
  EXPECT_EQ(In_Child([] {
              Catch_Ending_Signals();
              raise(SIGHUP);
              raise(SIGINT);
              return true;
            }),
            128 + SIGINT);
}

TEST(Ending, TheTerminalGoneIsAnEndingThatASignalStillFollows) {
  // The terminal went away (no signal): code 1; the hang-up that comes after
  // it is the ending's signal, not a second one.
  EXPECT_EQ(In_Child([] {
              Catch_Ending_Signals();
              Request_Ending(0);
              if (Ending_Exit().code != 1 || Ending_Exit().signal != 0) return false;
              raise(SIGHUP);
              return Ending_Signal() == SIGHUP && Ending_Exit().code == 129;
            }),
            0);
}

TEST(Ending, IgnoredSignalsStayIgnoredAndReleasingPutsBackWhatWasThere) {
  EXPECT_EQ(In_Child([] {
              signal(SIGHUP, SIG_IGN);
              Catch_Ending_Signals();
              if (!Endings_Caught() || !Handler_Is(SIGHUP, SIG_IGN) || Handler_Is(SIGTERM, SIG_DFL)) return false;
              raise(SIGHUP);
              if (Ending_Requested()) return false;
              Release_Ending_Signals();
              return !Endings_Caught() && Handler_Is(SIGHUP, SIG_IGN) && Handler_Is(SIGTERM, SIG_DFL) &&
                     Handler_Is(SIGXCPU, SIG_DFL);
            }),
            0);
  // A new catching forgets what was noted before.
  EXPECT_EQ(In_Child([] {
              Catch_Ending_Signals();
              raise(SIGTERM);
              Catch_Ending_Signals();
              return !Ending_Requested() && Ending_Signal() == 0;
            }),
            0);
}
