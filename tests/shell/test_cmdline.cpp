#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "client/shell/cmdline.h"
#include "tests/support/param_name.h"

namespace {

struct Case {
  const char* what;
  std::vector<std::string> params;
  std::string sw;
  std::optional<std::string> value;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SwitchTest : public ::testing::TestWithParam<Case> {};

TEST_P(SwitchTest, PrefixAnyCaseFirstCounts) {
  const auto& c = GetParam();
  Set_Command_Line(c.params);
  EXPECT_EQ(Switch_Value(c.sw), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cmdline, SwitchTest,
    ::testing::Values(Case{"small letters", {"/r:rep.txt"}, "/R:", "rep.txt"},
                      Case{"the first of two", {"/R:a", "/R:b"}, "/R:", "a"},
                      Case{"the rest of the word is the value", {"/MarkAllPlease"}, "/MarkAll", "Please"},
                      Case{"the whole word in small letters", {"/markall"}, "/MarkAll", ""},
                      Case{"a shorter word is not the switch", {"/Mark"}, "/MarkAll", std::nullopt},
                      Case{"a value of coordinates", {"/map(0,-1,2,1)"}, "/map", "(0,-1,2,1)"},
                      Case{"after a plain parameter", {"report.txt", "/c:befehle.txt"}, "/C:", "befehle.txt"},
                      Case{"no parameters", {}, "/debug", std::nullopt}),
    [](const auto& info) { return Param_Name(info.param.what); });

TEST(Cmdline, PlainParameterIsTheFirstNonSwitch) {
  Set_Command_Line({"/debug", "first.txt", "second.txt"});
  EXPECT_EQ(Plain_Parameter(), "first.txt");
  Set_Command_Line({"/debug"});
  EXPECT_EQ(Plain_Parameter(), "");
}

TEST(Cmdline, AbsolutePathCountsAsPlainParameterWhenItExists) {
  std::string path = ::testing::TempDir() + "quarn_cmdline_report.txt";
  std::ofstream(path) << "x";
  ASSERT_EQ(path[0], '/');
  Set_Command_Line({"/debug", path});
  EXPECT_EQ(Plain_Parameter(), path);
  // A name that does not exist stays an (unknown) switch.
  Set_Command_Line({"/no/such/file.txt"});
  EXPECT_EQ(Plain_Parameter(), "");
  std::remove(path.c_str());
}

TEST(Cmdline, AnExistingPathThatBeginsLikeASwitchIsTheReport) {
  // Only a directory at the root can begin like a switch.
  const std::string dir = "/mapdata-quarn-cmdline-test";
  if (mkdir(dir.c_str(), 0700) != 0) GTEST_SKIP() << "the root directory is not writable here";
  const std::string path = dir + "/report.txt";
  std::ofstream(path) << "x";
  Set_Command_Line({path, "/debug"});
  EXPECT_EQ(Plain_Parameter(), path);
  EXPECT_FALSE(Has_Switch("/map"));
  EXPECT_TRUE(Has_Switch("/debug"));
  // As long as the file is not there, it is the switch with its value.
  std::remove(path.c_str());
  EXPECT_EQ(Switch_Value("/map"), "data-quarn-cmdline-test/report.txt");
  EXPECT_EQ(Plain_Parameter(), "");
  rmdir(dir.c_str());
}

TEST(Cmdline, VersionTextCentredIn79Columns) {
  std::string t = Version_Text(false);
  EXPECT_EQ(t.substr(0, 1), "\n");
  std::string line = "QUARN  Version 2.02s";
  std::string expect = std::string((79 - line.size()) / 2, ' ') + line + "\n";
  EXPECT_NE(t.find("\n" + expect), std::string::npos);
  EXPECT_EQ(t.find("Usage"), std::string::npos);
  std::string u = Version_Text(true);
  EXPECT_NE(u.find("\n\nUsage : QUARN [/?] [[/R:]<file>] [/C:<file>] [/I:<file>] \n"), std::string::npos);
  EXPECT_NE(u.find("\n /NoExplode : quick windows \n"), std::string::npos);
}

}  // namespace
