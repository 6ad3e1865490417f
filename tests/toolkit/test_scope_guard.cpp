// The scope guards: when their clean-up runs and when it does not.
#include "toolkit/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Scope_Guard, ExitRunsOnReturnAndOnException) {
  std::string log;
  {
    const TScope_Exit g([&] { log += "a"; });
    log += "-";
  }
  EXPECT_EQ(log, "-a");
  EXPECT_THROW(
      {
        const TScope_Exit g([&] { log += "b"; });
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(log, "-ab");
}

TEST(Scope_Guard, FailRunsOnlyWhenAnExceptionLeavesTheScope) {
  int runs = 0;
  { const TScope_Fail g([&] { ++runs; }); }
  EXPECT_EQ(runs, 0);
  EXPECT_THROW(
      {
        const TScope_Fail g([&] { ++runs; });
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 1);
}

// A clean-up done while another exception unwinds (in a destructor) that
// itself ends normally is no failure of its own scope; the guards inside
// it are set off only by an exception that leaves them.
struct Unwinding_Work {
  int& fail_runs;
  int& exit_runs;
  ~Unwinding_Work() {
    {
      const TScope_Fail g([&] { ++fail_runs; });
      const TScope_Exit e([&] { ++exit_runs; });
    }
    try {
      const TScope_Fail g([&] { fail_runs += 10; });
      throw std::logic_error("inner");
    } catch (const std::logic_error&) {
    }
  }
};

TEST(Scope_Guard, FailIsNotSetOffByAnExceptionOfAnOuterScope) {
  int fail_runs = 0, exit_runs = 0;
  auto work = [&] {
    Unwinding_Work w{fail_runs, exit_runs};
    throw std::runtime_error("outer");
  };
  EXPECT_THROW(work(), std::runtime_error);
  EXPECT_EQ(exit_runs, 1);
  EXPECT_EQ(fail_runs, 10);  // only the guard the inner exception left
}

}  // namespace
