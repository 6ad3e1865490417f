// The quarn binary's command line as a script meets it: no terminal, the
// text on standard output or standard error, the exit code, and nothing
// read or written in the directory it runs in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/e2e/program_run.h"
#include "tests/e2e/readme.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class QuarnCommandLineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make_Scratch_Dir(Test_Label("quarn_cmdline"));
    // A report that a start would read.
    fs::copy_file(fs::path(QUARN_SOURCE) / "examples/demo/REPORT.TXT", dir_ / "REPORT.TXT");
  }
  void TearDown() override { Remove_Scratch_Dir(dir_); }
  // Runs quarn without a terminal; none of these runs may create, change
  // or remove a file in its directory.
  e2e::Program_Result Run(const std::vector<std::string>& args) {
    const auto before = e2e::Names_In(dir_);
    const std::string report = e2e::Read_File(dir_ / "REPORT.TXT");
    auto r = e2e::Run_Captured(QUARN_PATH, args, dir_, {{"TERM", "xterm"}, {"PATH", "/nonexistent"}});
    EXPECT_EQ(e2e::Names_In(dir_), before);
    EXPECT_EQ(e2e::Read_File(dir_ / "REPORT.TXT"), report);
    return r;
  }
  fs::path dir_;
};

struct Mistake {
  std::string name;
  std::vector<std::string> args;
  std::string named;  // the argument the message names
};
void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

class UnknownLongOption : public QuarnCommandLineRun, public ::testing::WithParamInterface<Mistake> {};

// An unknown long option is not a report name: one line on standard error
// naming it and --help, exit code 2, no file touched.
TEST_P(UnknownLongOption, IsAnErrorBeforeAnythingElse) {
  const auto r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find("'" + GetParam().named + "'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    QuarnCommandLine, UnknownLongOption,
    ::testing::Values(Mistake{"Alone", {"--foo"}, "--foo"},
                      Mistake{"AfterAReportName", {"REPORT.TXT", "--no-explode"}, "--no-explode"},
                      Mistake{"HelpInCapitals", {"--HELP"}, "--HELP"},
                      Mistake{"HelpWithAValue", {"--help=all"}, "--help=all"},
                      Mistake{"TwoDashesOnly", {"--"}, "--"},
                      Mistake{"BeforeTheUsageSwitch", {"--foo", "/?"}, "--foo"},
                      Mistake{"AfterASwitch", {"/debug", "--versions"}, "--versions"}),
    [](const auto& info) { return info.param.name; });

TEST_F(QuarnCommandLineRun, HelpIsTheUsageTextFollowedByEverySwitch) {
  const auto r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The usage text of "/?" comes first, unchanged.
  const auto usage = Run({"/?"});
  EXPECT_EQ(usage.status, 0);
  ASSERT_EQ(r.out.rfind(usage.out, 0), 0u) << r.out;
  // Every switch of the README's table follows, at the start of a line
  // (switches are found in any letter case; the value after ':' is shown as
  // a placeholder).
  const std::string list = e2e::Lower(r.out.substr(usage.out.size()));
  const auto rows = e2e::First_Cells(e2e::Markdown_Section(e2e::Readme(), "## quarn"), "| switch |");
  ASSERT_GT(rows.size(), 15u);
  for (const auto& row : rows)
    for (std::string sw : e2e::Code_Spans(row)) {
      if (sw == "file") sw = "<file>";
      sw = e2e::Lower(sw.substr(0, sw.find(':') == std::string::npos ? sw.size() : sw.find(':') + 1));
      EXPECT_NE(list.find("\n " + sw), std::string::npos) << sw << "\n" << list;
    }
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST_F(QuarnCommandLineRun, VersionIsOneLine) {
  const auto r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "quarn 2.02s\n");
  EXPECT_EQ(r.err, "");
}

// Without a terminal a start ends at once with its own message and code.
TEST_F(QuarnCommandLineRun, AStartWithoutATerminalFailsWithCodeOne) {
  const auto r = Run({"/noexplode"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("kein Terminal"), std::string::npos) << r.err;
}

}  // namespace
