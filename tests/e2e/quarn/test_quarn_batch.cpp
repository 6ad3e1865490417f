// quarn --batch as a script runs it: standard input from /dev/null, no
// terminal; the files it leaves, the lines on standard output and standard
// error, and the exit codes (0, 7 for a question without an answer, 8 for
// the checker's findings, 10 for an action that could not be done).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "tests/e2e/program_run.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path Demo_Report = fs::path(QUARN_SOURCE) / "examples/demo/REPORT.TXT";

std::set<std::string> Names(const fs::path& dir) {
  const auto v = e2e::Names_In(dir);
  return {v.begin(), v.end()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

class QuarnBatch : public ::testing::Test {
 public:
  std::string File(const std::string& name) const { return e2e::Read_File(dir_ / name); }

 protected:
  void SetUp() override {
    dir_ = Make_Scratch_Dir(Test_Label("quarn_batch"));
    fs::copy_file(Demo_Report, dir_ / "REPORT.TXT");
  }
  void TearDown() override { Remove_Scratch_Dir(dir_); }

  e2e::Program_Result Run(std::vector<std::string> args, const std::string& locale = "C.UTF-8") {
    args.insert(args.begin(), "--batch");
    return e2e::Run_Captured(QUARN_PATH, args, dir_,
                             {{"TERM", "xterm"}, {"PATH", "/nonexistent"}, {"LC_ALL", locale}});
  }
  // The first start, answered with --yes: the configuration (with the
  // orakel beside quarn as the checker), the map and the comments.
  void First_Start() {
    const auto r = Run({"--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The demo report a turn later, without the block of the region (4,1).
  void Later_Report() const {
    std::string report = e2e::Read_File(Demo_Report);
    const size_t from = report.find("REGION 4 1\r\n"), to = report.find("REGION 5 1\r\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    report.erase(from, to - from);
    const size_t turn = report.find("\r\n25 ;Runde\r\n");
    ASSERT_NE(turn, std::string::npos);
    report.replace(turn, 12, "\r\n26 ;Runde\r\n");
    Write("REPORT.TXT", report);
  }

  fs::path dir_;
};

// The first start asks whether the orakel found should be used: without an
// answer the run ends before it has saved anything.
TEST_F(QuarnBatch, AQuestionEndsTheRunWithNothingSaved) {
  const auto before = Names(dir_);
  const auto r = Run({"--orders", "--png", "w.png"});
  EXPECT_EQ(r.status, 7);
  EXPECT_EQ(r.out, "");
  const auto err = Lines(r.err);
  ASSERT_EQ(err.size(), 1u) << r.err;
  EXPECT_TRUE(std::regex_match(err[0], std::regex("quarn: Folgende Version wurde gefunden: .*orakel Diese Version "
                                                  "installieren\\? -- no answer without a terminal: the run ends, "
                                                  "nothing is saved \\(--yes answers J\\)")))
      << err[0];
  EXPECT_EQ(Names(dir_), before);
}

TEST_F(QuarnBatch, YesAnswersTheQuestionAndTheRunSaves) {
  const auto r = Run({"--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // no version text after a run without a terminal
  const auto err = Lines(r.err);
  ASSERT_EQ(err.size(), 1u) << r.err;
  EXPECT_TRUE(std::regex_match(err[0], std::regex("quarn: Folgende Version wurde gefunden: .*orakel Diese Version "
                                                  "installieren\\? J")))
      << err[0];
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"QUARN.CFG", "QUARN1.DAT", "QUARN3.DAT", "REPORT.TXT"}));
  EXPECT_EQ(fs::file_size(dir_ / "QUARN1.DAT") % 100, 0u);
  // The next start asks nothing.
  const auto again = Run({});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
}

// A later report merges into the map of the earlier turn: a region that it
// leaves out keeps the details and the date of that turn.
TEST_F(QuarnBatch, ALaterReportMergesIntoTheMap) {
  First_Start();
  Later_Report();
  const auto r = Run({"--export", "ex.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "quarn: Regionen exportiert ex.txt\n");
  const std::string ex = cp437::To_Utf8(File("ex.txt"));
  EXPECT_NE(ex.find("Region Graukamm, (4,1), Informationsalter : 0301\r\nTerrain   : Berge\r\n"), std::string::npos)
      << ex;
  EXPECT_NE(ex.find("Region Eisenberg, (3,1), Informationsalter : aktuell (0302)"), std::string::npos) << ex;
  // The merged map was saved: without the report's block, a run with only
  // the map file still knows the region's details.
  const auto again = Run({"--export", "ex2.txt"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(cp437::To_Utf8(File("ex2.txt")).find("Region Graukamm, (4,1), Informationsalter : 0301"),
            std::string::npos);
}

// Each action alone: the files it writes (and no others), its line on
// standard error, nothing on standard output.
TEST_F(QuarnBatch, EachActionWritesItsFile) {
  First_Start();
  struct Case {
    std::vector<std::string> args;
    std::set<std::string> files;
    std::string err;
    std::function<void(const QuarnBatch&)> check;
  };
  const std::vector<Case> cases = {
      {{"/map:"}, {"map.txt"}, "quarn: Karte in Datei MAP.TXT gespeichert.\n",
       [](const QuarnBatch& t) { EXPECT_NE(t.File("map.txt").find("\r\n  B Berge\r\n"), std::string::npos); }},
      {{"--units", "einheiten.txt"}, {"einheiten.txt"}, "",
       [](const QuarnBatch& t) {
         const std::string u = t.File("einheiten.txt");
         EXPECT_EQ(u.rfind("106\tBergleute \r\n", 0), 0u) << u;
         EXPECT_NE(u.find("101\tWache von \r\n"), std::string::npos) << u;
       }},
      {{"--export", "ex.txt"}, {"ex.txt"}, "quarn: Regionen exportiert ex.txt\n",
       [](const QuarnBatch& t) {
         const std::string ex = t.File("ex.txt");
         EXPECT_NE(ex.find("Region Kornau, (3,3), Informationsalter : aktuell (0301)\r\nTerrain   : Ebene\r\n"),
                   std::string::npos);
         EXPECT_NE(ex.find("Bauern"), std::string::npos);
       }},
      {{"--export", "ex.txt", "--reduced"}, {"ex.txt"}, "quarn: Regionen exportiert ex.txt\n",
       [](const QuarnBatch& t) {
         const std::string ex = t.File("ex.txt");
         EXPECT_NE(ex.find("Region Kornau, (3,3), Informationsalter : -\r\nTerrain   : Ebene\r\n\r\n"),
                   std::string::npos);
         EXPECT_EQ(ex.find("Bauern"), std::string::npos);
       }},
      // No region is marked.
      {{"--export", "ex.txt", "--marked"}, {"ex.txt"}, "quarn: Regionen exportiert ex.txt\n",
       [](const QuarnBatch& t) { EXPECT_EQ(t.File("ex.txt").find("Region "), std::string::npos); }},
      {{"--export", "ex.txt", "--marked", "/MarkAll"}, {"ex.txt"}, "quarn: Regionen exportiert ex.txt\n",
       [](const QuarnBatch& t) { EXPECT_NE(t.File("ex.txt").find("Region Kornau, (3,3)"), std::string::npos); }},
      {{"--orders"}, {"BEFEHLE.TXT"}, "quarn: Befehle gespeichert\n",
       [](const QuarnBatch& t) {
         const std::string o = t.File("BEFEHLE.TXT");
         EXPECT_EQ(o.rfind("PARTEI 42 ", 0), 0u) << o;
         EXPECT_NE(o.find("\r\n; Befehle fuer 0/13 Einheiten.\r\n"), std::string::npos) << o;
       }},
      {{"--orders", "--all-units"}, {"BEFEHLE.TXT"}, "quarn: Befehle gespeichert\n",
       [](const QuarnBatch& t) {
         EXPECT_NE(t.File("BEFEHLE.TXT").find("\r\n; Befehle fuer 13/13 Einheiten.\r\n"), std::string::npos);
       }},
      {{"--png", "welt.png"}, {"welt.png"}, "quarn: Weltkarte in Datei welt.png gespeichert.\n",
       [](const QuarnBatch& t) { EXPECT_EQ(t.File("welt.png").substr(0, 8), "\x89PNG\r\n\x1a\n"); }},
      {{"--html", "welt.html"}, {"welt.html"}, "quarn: Weltkarte in Datei welt.html gespeichert.\n",
       [](const QuarnBatch& t) {
         const std::string page = t.File("welt.html");
         EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
         EXPECT_NE(page.find("Kornau"), std::string::npos);
       }},
      // The main screen as the start-up leaves it.
      {{"--screenshot"}, {"quarn-001.txt", "quarn-001.ans"},
       "quarn: Bildschirm gespeichert: quarn-001.txt und quarn-001.ans\n",
       [](const QuarnBatch& t) {
         const auto rows = Lines(t.File("quarn-001.txt"));
         ASSERT_EQ(rows.size(), 50u);
         for (const auto& row : rows) EXPECT_EQ(cp437::From_Utf8(row).size(), 80u) << row;
         EXPECT_NE(rows[8].find("Karte von Atlantis im Januar des Jahres 3"), std::string::npos) << rows[8];
         EXPECT_NE(rows[4].find("Name:  Kornau"), std::string::npos) << rows[4];
         EXPECT_NE(t.File("quarn-001.ans").find("\x1b["), std::string::npos);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    for (const auto& f : c.files) fs::remove(dir_ / f);
    auto expected = Names(dir_);
    expected.insert(c.files.begin(), c.files.end());
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Names(dir_), expected);
    c.check(*this);
  }
}

// Several actions in one run, the orders file first so that the check sees
// what this run wrote: the checker's lines on standard output, exactly as
// it printed them.
TEST_F(QuarnBatch, CheckPrintsWhatTheCheckerSaid) {
  First_Start();
  const auto r = Run({"--orders", "--all-units", "--check", "--units", "u.txt"});
  ASSERT_TRUE(fs::exists(dir_ / "u.txt"));
  const auto orakel = e2e::Run_Captured(ORAKEL_PATH, {"-q", "-s", "-m", "BEFEHLE.TXT"}, dir_);
  std::string expected;
  for (std::string line : Lines(orakel.out)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    expected += cp437::To_Utf8(line) + "\n";
  }
  EXPECT_EQ(r.out, expected);
  EXPECT_NE(r.out.find("Verarbeite Datei `BEFEHLE.TXT'."), std::string::npos) << r.out;
  const bool clean = r.out.size() >= 41 && r.out.substr(r.out.size() - 41) == "Die Befehle scheinen in Ordnung zu sein.\n";
  EXPECT_EQ(r.status, clean ? 0 : 8) << r.out;
}

TEST_F(QuarnBatch, FindingsOfTheCheckerEndWithCodeEight) {
  First_Start();
  Write("BEFEHLE.TXT", "PARTEI 42 \"nordlicht\"     ;Jahr/Monat 0301\r\nEINHEIT 101\r\nFOO BAR\r\nNAECHSTER\r\n");
  const auto before = File("BEFEHLE.TXT");
  const auto r = Run({"--check"});
  EXPECT_EQ(r.status, 8) << r.err;
  EXPECT_NE(r.out.find("Befehl nicht erkannt"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(File("BEFEHLE.TXT"), before);  // checked as it was, not written
  EXPECT_FALSE(fs::exists(dir_ / "QUARN_SX.TMP"));
  // An action that fails as well: that code wins, the findings are printed.
  const auto both = Run({"--check", "--png", "kein/verzeichnis/w.png"});
  EXPECT_EQ(both.status, 10) << both.err;
  EXPECT_EQ(both.out, r.out);
}

// A check that cannot be made is no clean check: the checker has gone, and
// then there is none.
TEST_F(QuarnBatch, ACheckWithoutACheckerFails) {
  fs::copy_file(ORAKEL_PATH, dir_ / "orakel");  // found first, in the current directory
  First_Start();
  fs::remove(dir_ / "orakel");
  auto r = Run({"--check", "--units", "u.txt"});
  EXPECT_EQ(r.status, 10);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::regex_match(r.err, std::regex("quarn: Datei .*/orakel ist nicht mehr vorhanden! ORAKEL wird "
                                                 "deaktiviert.\nquarn: --check: the checker could not check "
                                                 "BEFEHLE.TXT\n")))
      << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "u.txt"));  // the other actions are done all the same
  r = Run({"--check"});
  EXPECT_EQ(r.status, 10);
  EXPECT_EQ(r.err, "quarn: --check: no checker is configured (\"ORAKEL-Datei\" in the configuration, K)\n");
}

TEST_F(QuarnBatch, AFileThatCannotBeWrittenEndsWithCodeTen) {
  First_Start();
  const auto r = Run({"--png", "kein/verzeichnis/w.png", "--html", "w.html"});
  EXPECT_EQ(r.status, 10);
  const auto err = Lines(r.err);
  ASSERT_EQ(err.size(), 2u) << r.err;
  EXPECT_NE(err[0].find("Kann Datei kein/verzeichnis/w.png nicht anlegen!"), std::string::npos) << err[0];
  EXPECT_EQ(err[1], "quarn: Weltkarte in Datei w.html gespeichert.");
}

// An orders file of an earlier turn is overwritten only when the question
// is answered.
TEST_F(QuarnBatch, TheOutdatedOrdersFileQuestion) {
  First_Start();
  const std::string old_orders = "PARTEI 42 \"nordlicht\"\r\nEINHEIT 101\r\nARBEITE\r\nNAECHSTER\r\n";
  Write("BEFEHLE.TXT", old_orders);
  const std::string map = File("QUARN1.DAT"), cfg = File("QUARN.CFG");
  auto r = Run({"--orders"});
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("Trotzdem fortfahren? -- no answer without a terminal"), std::string::npos) << r.err;
  EXPECT_EQ(File("BEFEHLE.TXT"), old_orders);
  EXPECT_EQ(File("QUARN1.DAT"), map);
  EXPECT_EQ(File("QUARN.CFG"), cfg);

  r = Run({"--orders", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Trotzdem fortfahren? J\n"), std::string::npos) << r.err;
  EXPECT_EQ(File("BEFEHLE.TXT").rfind("PARTEI 42 ", 0), 0u);
  EXPECT_EQ(File("BEFEHLE.bak"), old_orders);
}

// A rescue left by a run that was ended from outside is a question like any
// other: without an answer the run ends and the rescue stays; --yes takes it
// over, its orders go into the orders file and the rescue goes.
TEST_F(QuarnBatch, ARescueIsAQuestionThatYesTakesOver) {
  First_Start();
  const std::string rescued =
      "PARTEI 42 \"nordlicht\"     ;Jahr/Monat 0301\r\n\r\nEINHEIT 101\r\n  LERNE Taktik\r\n\r\nNAECHSTER\r\n";
  Write("QUARN_R.TXT", rescued);
  auto r = Run({"--orders"});
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("Eine unterbrochene Sitzung hat ihre Arbeit gerettet: Befehle in QUARN_R.TXT."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(File("QUARN_R.TXT"), rescued);
  EXPECT_FALSE(fs::exists(dir_ / "BEFEHLE.TXT"));

  r = Run({"--orders", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(File("BEFEHLE.TXT").find("EINHEIT 101    ;Wache von Kornau, 20 Pers.\r\n  LERNE Taktik\r\n"),
            std::string::npos)
      << File("BEFEHLE.TXT");
  EXPECT_FALSE(fs::exists(dir_ / "QUARN_R.TXT"));
}

TEST_F(QuarnBatch, DryRunSavesNothing) {
  First_Start();
  Later_Report();
  const std::string map = File("QUARN1.DAT"), cfg = File("QUARN.CFG"), comments = File("QUARN3.DAT");
  const auto r = Run({"--dry-run", "/I:nichtda.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "quarn: Kann Importdatei nichtda.txt nicht lesen!\n");
  EXPECT_EQ(File("QUARN1.DAT"), map);
  EXPECT_EQ(File("QUARN.CFG"), cfg);
  EXPECT_EQ(File("QUARN3.DAT"), comments);
}

// The lines are in the locale's character set, as every message outside
// the screen.
TEST_F(QuarnBatch, TheLinesFollowTheLocale) {
  First_Start();
  for (const auto& [locale, line] : {std::pair<std::string, std::string>{"C.UTF-8", "zu öffnen."},
                                     {"C", "zu oeffnen."}}) {
    const auto r = Run({"NICHTDA.TXT"}, locale);
    EXPECT_EQ(r.status, 0) << locale;
    EXPECT_NE(r.err.find("quarn: Datei NICHTDA.TXT nicht gefunden. Versuche jetzt, Datei REPORT.TXT " + line),
              std::string::npos)
        << locale << ": " << r.err;
  }
}

TEST_F(QuarnBatch, NoReportIsOneLineAndCodeFour) {
  First_Start();
  fs::remove(dir_ / "REPORT.TXT");
  const auto r = Run({});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "quarn: Reportdatei nicht gefunden! Hilfe: QUARN /?\n");
}

// A screen that would wait for a key (the colour editor of "/editcolor")
// cannot be answered either.
TEST_F(QuarnBatch, AScreenThatWaitsEndsTheRun) {
  First_Start();
  const std::string cfg = File("QUARN.CFG");
  const auto r = Run({"/editcolor"});
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("quarn: a screen waits for a key"), std::string::npos) << r.err;
  EXPECT_EQ(File("QUARN.CFG"), cfg);
}

// The batch options are for a run without a terminal only.
TEST_F(QuarnBatch, BatchOptionsWithoutBatchAreAMistake) {
  const auto before = Names(dir_);
  const auto r = e2e::Run_Captured(QUARN_PATH, {"--png", "w.png"}, dir_, {{"PATH", "/nonexistent"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quarn: option '--png' works only with --batch\n");
  EXPECT_EQ(Names(dir_), before);
}

// The loading window's stages are a progress line where standard error is
// a terminal, and nothing where it is not.
TEST_F(QuarnBatch, ProgressOnlyOnATerminal) {
  First_Start();
  const auto r = Run({});
  EXPECT_EQ(r.err.find("Computerreport lesen"), std::string::npos) << r.err;

  if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux_Session tmux("batch");
  for (const char* f : {"REPORT.TXT", "QUARN.CFG", "QUARN1.DAT", "QUARN3.DAT"})
    fs::copy_file(dir_ / f, tmux.Dir() / f);
  tmux.Start("PATH=/nonexistent " + std::string(QUARN_PATH) +
             " --batch </dev/null >out.txt; echo $? > exit.code; sleep 60");
  ASSERT_TRUE(tmux.Wait([&] { return fs::exists(tmux.Dir() / "exit.code"); })) << tmux.Screen();
  EXPECT_EQ(e2e::Read_File(tmux.Dir() / "exit.code"), "0\n");
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("Karte lesen           " + std::string(27, '.')), std::string::npos) << screen;
  EXPECT_NE(screen.find("Computerreport lesen  " + std::string(27, '.')), std::string::npos) << screen;
}

}  // namespace
