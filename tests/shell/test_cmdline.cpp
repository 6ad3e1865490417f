/*
 * Checks how the command line is taken apart into slash switches, long options for a run without a
 * terminal, and the report name. Each test hands a parameter list to Set_Command_Line and then
 * asks the query functions or reads the global Command_Line that the call filled. Long options and
 * their file names are taken out first, and what remains goes to the switches and the plain
 * parameter. Because a Unix path begins with the same slash as a switch, some tests create real
 * files to settle which of the two a parameter is.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "client/shell/cmdline.h"
#include "tests/support/param_name.h"
#include "tests/support/scratch_dir.h"

namespace {

// A value of nullopt means the switch is absent, while an empty string means it is there with
// nothing behind it. The two must not be mixed up: "/markall" gives "", "/Mark" gives nullopt.
struct Case {
  const char* what;
  std::vector<std::string> params;
  std::string sw;
  std::optional<std::string> value;
};

// GoogleTest finds this overload by the argument's type and prints the text in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SwitchTest : public ::testing::TestWithParam<Case> {};

TEST_P(SwitchTest, PrefixAnyCaseFirstCounts) {
  const auto& c = GetParam();
  Set_Command_Line(c.params);
  EXPECT_EQ(Switch_Value(c.sw), c.value);
}

// The value is whatever follows the switch text, with no separator of its own: "/MarkAllPlease"
// less the 8 characters of "/MarkAll" leaves "Please". That is why "/R:" is asked for with its
// colon and "/map" without one. GoogleTest accepts only unique names of letters, digits and
// underscores, so each description has to yield a different name.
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

// With no plain parameter the answer is an empty string, so callers test for emptiness, not for a
// missing value.
TEST(Cmdline, PlainParameterIsTheFirstNonSwitch) {
  Set_Command_Line({"/debug", "first.txt", "second.txt"});
  EXPECT_EQ(Plain_Parameter(), "first.txt");
  Set_Command_Line({"/debug"});
  EXPECT_EQ(Plain_Parameter(), "");
}

TEST(Cmdline, AbsolutePathCountsAsPlainParameterWhenItExists) {
  const Scratch_Dir scratch("quarn_cmdline");
  const std::string path = scratch / "report.txt";
  std::ofstream(path) << "x";
  // The rest proves something only if the path could be mistaken for a switch, so the test stops
  // here if it does not begin with a slash.
  ASSERT_EQ(path[0], '/');
  Set_Command_Line({"/debug", path});
  EXPECT_EQ(Plain_Parameter(), path);
  // A name that does not exist stays an (unknown) switch.
  Set_Command_Line({"/no/such/file.txt"});
  EXPECT_EQ(Plain_Parameter(), "");
}

TEST(Cmdline, AnExistingPathThatBeginsLikeASwitchIsTheReport) {
  // Only a directory at the root can begin like a switch; mkdtemp gives it a
  // name of this run's own.
  std::string dir = "/mapdata-quarn-XXXXXX";
  // mkdtemp writes the final name over the X's in place, so dir holds the real directory name from
  // here on. Creating it at the root usually takes special rights, hence the skip.
  if (!mkdtemp(dir.data())) GTEST_SKIP() << "the root directory is not writable here";
  const std::string path = dir + "/report.txt";
  std::ofstream(path) << "x";
  Set_Command_Line({path, "/debug"});
  EXPECT_EQ(Plain_Parameter(), path);
  EXPECT_FALSE(Has_Switch("/map"));
  EXPECT_TRUE(Has_Switch("/debug"));
  // As long as the file is not there, it is the switch with its value.
  std::remove(path.c_str());
  // No new Set_Command_Line comes before this, so the file's existence is looked up when the
  // question is asked and not when the line is stored. substr(4) drops "/map", so
  // "/mapdata-quarn-abc123" leaves "data-quarn-abc123" as the start of the value.
  EXPECT_EQ(Switch_Value("/map"), dir.substr(4) + "/report.txt");
  EXPECT_EQ(Plain_Parameter(), "");
  // rmdir removes only an empty directory, so the report file has to be gone by now.
  rmdir(dir.c_str());
}

TEST(Cmdline, VersionTextCentredIn79Columns) {
  std::string t = Version_Text(false);
  EXPECT_EQ(t.substr(0, 1), "\n");
  std::string line = "QUARN  Version 2.02s";
  // The line has 20 characters, so (79 - 20) / 2 gives 29 blanks in front; the odd one is dropped
  // by the integer division.
  std::string expect = std::string((79 - line.size()) / 2, ' ') + line + "\n";
  // The leading newline pins the start of the line; without it a line with too many blanks would
  // match as well.
  EXPECT_NE(t.find("\n" + expect), std::string::npos);
  EXPECT_EQ(t.find("Usage"), std::string::npos);
  std::string u = Version_Text(true);
  EXPECT_NE(u.find("\n\nUsage : QUARN [/?] [[/R:]<file>] [/C:<file>] [/I:<file>] \n"), std::string::npos);
  EXPECT_NE(u.find("\n /NoExplode : quick windows \n"), std::string::npos);
}

}  // namespace

namespace {

// The long options of a run without a terminal: what they ask for, and the
// parameters left for the switches and the report name.
struct Long_Case {
  std::string name;
  std::vector<std::string> params;
  // Looks only at the fields its case is about, so a new field in TBatch_Request does not disturb
  // the existing cases.
  std::function<bool(const TBatch_Request&)> asks;
  // What is left, in the given order, once the long options and their file names are taken out.
  std::vector<std::string> classic;
};
void PrintTo(const Long_Case& c, std::ostream* os) { *os << c.name; }

class LongOptionTest : public ::testing::TestWithParam<Long_Case> {};

TEST_P(LongOptionTest, AreTakenWithTheirFileNames) {
  const auto& c = GetParam();
  Set_Command_Line(c.params);
  EXPECT_EQ(Command_Line.mistake, "");
  EXPECT_TRUE(c.asks(Command_Line.batch));
  EXPECT_EQ(Command_Line.classic, c.classic);
}

INSTANTIATE_TEST_SUITE_P(
    Cmdline, LongOptionTest,
    ::testing::Values(
        Long_Case{"FlagsAlone",
                  {"--batch", "--yes", "--dry-run", "--screenshot"},
                  [](const TBatch_Request& b) {
                    // The options not given are checked too, so that one flag cannot switch on
                    // another unnoticed.
                    return b.batch && b.yes && b.dry_run && b.screenshot && !b.orders && !b.check && b.png.empty();
                  },
                  {}},
        Long_Case{"OrdersOfAllUnitsAndTheCheck",
                  {"--batch", "--orders", "--all-units", "--check"},
                  [](const TBatch_Request& b) { return b.orders && b.all_units && b.check && !b.yes; },
                  {}},
        // A file name after an option is not the report, and one that begins
        // like a switch is not that switch.
        Long_Case{"FileNamesAreNotReportsNorSwitches",
                  {"report.txt", "--batch", "--png", "/map.png", "--html", "welt.html", "/debug"},
                  [](const TBatch_Request& b) { return b.png == "/map.png" && b.html == "welt.html"; },
                  {"report.txt", "/debug"}},
        Long_Case{"ValueAfterAnEqualsSign",
                  {"--batch", "--units=einheiten.txt", "--export=ex.txt", "--marked", "--reduced"},
                  [](const TBatch_Request& b) {
                    // The file name may stand behind an equals sign or be the next parameter; both
                    // spellings fill the same field.
                    return b.units == "einheiten.txt" && b.export_file == "ex.txt" && b.marked && b.reduced;
                  },
                  {}},
        Long_Case{"HelpAndVersionAreNoSwitches",
                  {"--help", "/C:b.txt", "--version"},
                  [](const TBatch_Request& b) { return !b.batch; },
                  {"/C:b.txt"}}),
    [](const auto& info) { return info.param.name; });

// "x.png" comes before "plain.txt" but belongs to --png, so it must not be taken for the report.
TEST(Cmdline, LongOptionsDoNotHideTheSwitchesAndTheReport) {
  Set_Command_Line({"--batch", "--png", "x.png", "/r:rep.txt", "plain.txt"});
  EXPECT_EQ(Switch_Value("/R:"), "rep.txt");
  EXPECT_EQ(Plain_Parameter(), "plain.txt");
  EXPECT_FALSE(Has_Switch("/map"));
}

struct Mistake_Case {
  std::string name;
  std::vector<std::string> params;
  std::string mistake;
};
void PrintTo(const Mistake_Case& c, std::ostream* os) { *os << c.name; }

class LongOptionMistake : public ::testing::TestWithParam<Mistake_Case> {};

// What cannot be done is said before anything is read or written.
TEST_P(LongOptionMistake, IsNamed) {
  Set_Command_Line(GetParam().params);
  // The whole text is compared, so rewording a message means changing the cases below.
  EXPECT_EQ(Command_Line.mistake, GetParam().mistake);
}

// A following long option is never swallowed as a file name: "--units --check" reports --units. An
// unknown option is quoted in full, as in '--batch=yes', whereas a known one is named without its
// equals sign, as in '--html'. Giving an option twice is a mistake even when the two spellings
// differ.
INSTANTIATE_TEST_SUITE_P(
    Cmdline, LongOptionMistake,
    ::testing::Values(
        Mistake_Case{"Unknown", {"--batch", "--pdf", "x"}, "unknown option '--pdf' (quarn --help lists the switches)"},
        Mistake_Case{"AValueForAFlag", {"--batch=yes"}, "unknown option '--batch=yes' (quarn --help lists the switches)"},
        Mistake_Case{"NoFileNameAtTheEnd", {"--batch", "--png"}, "option '--png' needs a file name"},
        Mistake_Case{"AnOptionInPlaceOfTheFileName", {"--batch", "--units", "--check"},
                     "option '--units' needs a file name"},
        Mistake_Case{"AnEmptyFileName", {"--batch", "--html="}, "option '--html' needs a file name"},
        Mistake_Case{"GivenTwice", {"--batch", "--png", "a.png", "--png=b.png"}, "option '--png' is given twice"},
        Mistake_Case{"WithoutBatch", {"--orders"}, "option '--orders' works only with --batch"},
        Mistake_Case{"YesWithoutBatch", {"REPORT.TXT", "--yes"}, "option '--yes' works only with --batch"},
        Mistake_Case{"MarkedWithoutExport", {"--batch", "--marked"}, "option '--marked' goes with --export"},
        Mistake_Case{"ReducedWithoutExport", {"--batch", "--png", "p", "--reduced"},
                     "option '--reduced' goes with --export"},
        Mistake_Case{"AllUnitsWithoutOrders", {"--batch", "--all-units", "--check"},
                     "option '--all-units' goes with --orders"},
        // The first mistake of the line is the one named.
        Mistake_Case{"TheFirstOneCounts", {"--foo", "--png"}, "unknown option '--foo' (quarn --help lists the switches)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
