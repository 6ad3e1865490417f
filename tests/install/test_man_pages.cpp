// The manual pages: they render without a warning, and they name every
// switch, file, environment variable and exit code that the README names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>

#include "platform/process.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/readme.h"

namespace fs = std::filesystem;

namespace {

const fs::path Man_Dir = fs::path(QUARN_SOURCE) / "man";

// A page as man shows it on a terminal of 80 columns; `err` keeps what man
// and groff said about the page.
e2e::Program_Result Render(const std::string& page) {
  const std::string man = platform::Search_Program("man");
  if (man.empty()) return {};
  return e2e::Run_Captured(man, {"--warnings", "-l", (Man_Dir / page).string()}, fs::temp_directory_path(),
                           {{"LC_ALL", "C.UTF-8"}, {"MANROFFSEQ", ""}, {"MANWIDTH", "80"}, {"MANPAGER", "cat"}});
}

// The rendered text with words split at a line end joined again and every
// run of blanks made one blank.
std::string Flat(const std::string& rendered) {
  std::string s = std::regex_replace(rendered, std::regex("\xE2\x80\x90\n *"), "");
  return std::regex_replace(s, std::regex("[ \n]+"), " ");
}

// One section of a rendered page: from its heading (at the start of a line)
// to the next heading.
std::string Page_Section(const std::string& rendered, const std::string& heading) {
  size_t at = rendered.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  static const std::regex next_heading("\n[A-Z]");
  std::smatch m;
  std::string rest = rendered.substr(at + heading.size() + 2);
  if (std::regex_search(rest, m, next_heading)) rest = rest.substr(0, static_cast<size_t>(m.position(0)));
  return Flat(rest);
}

class ManPage : public ::testing::TestWithParam<std::string> {};

TEST_P(ManPage, RendersWithoutWarnings) {
  ASSERT_FALSE(platform::Search_Program("man").empty()) << "man (man-db) is not installed";
  ASSERT_FALSE(platform::Search_Program("groff").empty()) << "groff is not installed";
  const auto r = Render(GetParam());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string name = GetParam().substr(0, GetParam().find('.'));
  EXPECT_EQ(Page_Section(r.out, "NAME").rfind(" " + name + " - ", 0), 0u) << r.out;
  for (const char* heading : {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS"})
    EXPECT_FALSE(Page_Section(r.out, heading).empty()) << heading;
  // groff itself, with every warning switched on.
  const auto g = e2e::Run_Captured(platform::Search_Program("groff"), {"-ww", "-man", "-z", (Man_Dir / GetParam()).string()},
                                   fs::temp_directory_path());
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.err, "");
}

INSTANTIATE_TEST_SUITE_P(Install, ManPage, ::testing::Values("quarn.1", "orakel.1"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

// Each name of a README table is found in a section of the page, in any
// letter case where the program does not care about it.
struct Agreement {
  std::string name;
  std::string page, readme_section, table_header, page_section;
  bool any_case;
};
void PrintTo(const Agreement& a, std::ostream* os) { *os << a.name; }

class ManPageAgreesWithReadme : public ::testing::TestWithParam<Agreement> {};

TEST_P(ManPageAgreesWithReadme, NamesEveryEntryOfTheTable) {
  const auto& a = GetParam();
  const auto r = Render(a.page);
  ASSERT_EQ(r.status, 0) << "man (man-db) is needed";
  std::string section = Page_Section(r.out, a.page_section);
  if (a.any_case) section = e2e::Lower(section);
  const auto rows = e2e::First_Cells(e2e::Markdown_Section(e2e::Readme(), a.readme_section), a.table_header);
  ASSERT_GT(rows.size(), 5u) << "the README's table was not found";
  for (const auto& row : rows)
    for (std::string entry : e2e::Code_Spans(row)) {
      entry.erase(std::remove(entry.begin(), entry.end(), '*'), entry.end());  // hm*n*.tmp
      if (a.any_case) entry = e2e::Lower(entry);
      EXPECT_NE(section.find(entry), std::string::npos) << entry << " of \"" << row << "\"\n" << section;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Install, ManPageAgreesWithReadme,
    ::testing::Values(Agreement{"QuarnSwitches", "quarn.1", "## quarn", "| switch |", "OPTIONS", true},
                      Agreement{"QuarnFiles", "quarn.1", "## Files", "| file |", "FILES", false},
                      Agreement{"QuarnEnvironment", "quarn.1", "## Environment variables", "| variable |",
                                "ENVIRONMENT", false},
                      Agreement{"OrakelOptions", "orakel.1", "## orakel", "| option |", "OPTIONS", false}),
    [](const auto& info) { return info.param.name; });

// Every exit code of the README's table has its entry in the page.
TEST(ManPageExitCodes, AreThoseOfTheReadme) {
  const auto r = Render("quarn.1");
  ASSERT_EQ(r.status, 0) << "man (man-db) is needed";
  const std::string section = " " + Page_Section(r.out, "EXIT STATUS") + " ";
  const auto rows = e2e::First_Cells(e2e::Markdown_Section(e2e::Readme(), "## quarn"), "| code |");
  ASSERT_GT(rows.size(), 10u) << "the README's table was not found";
  static const std::regex number("[0-9]+");
  for (const auto& row : rows)
    for (std::sregex_iterator it(row.begin(), row.end(), number), end; it != end; ++it) {
      const std::string code = it->str();
      EXPECT_TRUE(std::regex_search(section, std::regex("[ ,]" + code + "[ ,]"))) << code << "\n" << section;
    }
}

}  // namespace
