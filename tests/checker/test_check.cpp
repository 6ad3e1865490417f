// The checker as a library: findings of a text in memory are the lines
// orakel prints for the same file, with the same options; checks are
// independent of each other; a unit's orders are checked in their frame
// with their own line numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "checker/orakel.h"
#include "checker/program.h"
#include "tests/support/scratch_dir.h"

namespace {

using orakel::check_options;
using orakel::check_result;
using orakel::finding_kind;

// One party with a line outside units, two long orders, a misspelt item, a
// new address, a TEMP unit without silver and an unknown order; a second
// party without password ends the first one without NAECHSTER.
const std::string fixture =
    "PARTEI 7 geheim\n"          // 1
    "GIB 5 1 Pferd\n"            // 2
    "EINHEIT 12\n"               // 3
    "ARBEITEN\n"                 // 4
    "LERNE Handeln\n"            // 5
    "GIB 3 2 Schwrt\n"           // 6
    "ADRESSE internet:a@b.de\n"  // 7
    "EINHEIT 13\n"               // 8
    "MACHE TEMP 1\n"             // 9
    "REKRUTIERE 2\n"             // 10
    "LERNE Reiten\n"             // 11
    "ENDE\n"                     // 12
    "XYZ\n"                      // 13
    "; Kommentar\n"              // 14
    "PARTEI 8\n"                 // 15
    "EINHEIT 4\n"                // 16
    "ARBEITEN\n"                 // 17
    "NAECHSTER\n";               // 18

struct program_output {
  int status;
  std::string out, err;
};

// The directory of the files orakel reads here, this process's own.
const std::filesystem::path &scratch() {
  static const Scratch_Dir dir("orakel_check");
  return dir.path();
}

// orakel itself on the text, as a file of the given name.
program_output orakel_on(const std::string &text, const std::string &name,
                         std::vector<std::string> options) {
  const std::string path = (scratch() / name).string();
  std::ofstream(path, std::ios::binary) << text;
  options.insert(options.begin(), "orakel");
  options.push_back(path);
  orakel::outstream out, err;
  program_output r;
  r.status = orakel::run_program(options, out, err);
  r.out = out.text();
  r.err = err.text();
  std::remove(path.c_str());
  return r;
}

std::string joined(const check_result &r) {
  std::string s;
  for (const auto &f : r.findings) s += f.text;
  return s;
}

TEST(CheckerLibrary, FindingsAreTheLinesOrakelPrints) {
  check_options o;
  const check_result r = orakel::check_orders(fixture, o, "orders.txt");
  struct expected {
    finding_kind kind;
    long line;
    std::string message, order;
    int unit;
  };
  const finding_kind E = finding_kind::error, W = finding_kind::warning,
                     I = finding_kind::information;
  const std::vector<expected> rows = {
      {W, 2, "Wird von keiner Einheit ausgefuehrt", "GIB 5 1 Pferd", 0},
      {E, 5, "Einheit 12 hat schon einen langen Befehl auf Zeile 4 (`ARBEITEN')", "LERNE Handeln", 12},
      {E, 6, "Objekt nicht erkannt", "GIB 3 2 Schwrt", 12},
      {I, 7, "Neue email Adresse: a@b.de", "", 12},
      {E, 13, "Befehl nicht erkannt", "XYZ", 13},
      {W, 8, "Einheit 13 hat keinen langen Befehl bekommen", "EINHEIT 13", 13},
      {E, 9, "TEMP 1 benoetigt noch $100", "MACHE TEMP 1", 13},
      {W, 15, "NAECHSTER fehlt", "PARTEI 8", 0},
      {W, 15, "Kein Passwort", "PARTEI 8", 0},
  };
  ASSERT_EQ(r.findings.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].message);
    const auto &f = r.findings[i];
    EXPECT_EQ(f.kind, rows[i].kind);
    EXPECT_EQ(f.line, rows[i].line);
    EXPECT_EQ(f.message, rows[i].message);
    EXPECT_EQ(f.order, rows[i].order);
    EXPECT_EQ(f.unit, rows[i].unit);
  }
  EXPECT_EQ(r.findings[1].text,
            "orders.txt:5: Fehler: Einheit 12 hat schon einen langen Befehl auf Zeile 4 "
            "(`ARBEITEN').\n  `LERNE Handeln'\n");
  EXPECT_EQ(r.findings[3].text, "Neue email Adresse: a@b.de.\n");
  EXPECT_EQ(r.error_count, 4);
  EXPECT_EQ(r.warning_count, 4);
  EXPECT_EQ(r.faction_count, 2);
  EXPECT_EQ(r.unit_count, 3);

  // orakel on the same file: the file line, the findings, the summary.
  const program_output p = orakel_on(fixture, "orders.txt", {"-q"});
  EXPECT_EQ(p.status, r.status());
  const std::string path = (scratch() / "orders.txt").string();
  const check_result named = orakel::check_orders(fixture, o, path);
  EXPECT_EQ(p.err, "Verarbeite Datei `" + path + "'.\n" + joined(named) + named.summary());
}

// Every option of the command line means in the library what it means to
// orakel: the same findings, the same echo, the same counts.
TEST(CheckerLibrary, OptionsAsOnTheCommandLine) {
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"-e"}, {"-m"}, {"-m", "-e"}, {"-w"}, {"-b"}, {"-b", "-e"}, {"-w", "-m", "-e"}};
  const std::string name = "orakel_library_options.txt";
  const std::string path = (scratch() / name).string();
  // With the banner as orakel writes it before the echo.
  const std::string banner = orakel_on("", name, {"-q"}).out;
  for (const auto &set : option_sets) {
    std::string joined_options;
    check_options o;
    for (const auto &a : set) {
      joined_options += a + " ";
      ASSERT_EQ(orakel::apply_option(a, o), orakel::option_effect::set);
    }
    SCOPED_TRACE(joined_options);
    std::vector<std::string> args = set;
    args.push_back("-q");
    const program_output p = orakel_on(fixture, name, args);
    const check_result r = orakel::check_orders(fixture, o, path);
    EXPECT_EQ(p.err, "Verarbeite Datei `" + path + "'.\n" + joined(r) + r.summary());
    EXPECT_EQ(p.out, banner + r.echo);
    EXPECT_EQ(p.status, r.status());
    EXPECT_EQ(r.echo.empty(), !o.echo_it);
  }
}

TEST(CheckerLibrary, OptionLettersAsTheProgramReadsThem) {
  struct row {
    std::string argument;
    orakel::option_effect effect;
  };
  const std::vector<row> rows = {
      {"-b", orakel::option_effect::set},     {"-echo", orakel::option_effect::set},
      {"/m", orakel::option_effect::set},     {"-", orakel::option_effect::none},
      {"/", orakel::option_effect::none},     {"-h", orakel::option_effect::help},
      {"-?", orakel::option_effect::help},    {"-x", orakel::option_effect::unknown},
      {"-H", orakel::option_effect::unknown}, {"--", orakel::option_effect::unknown},
  };
  for (const auto &r : rows) {
    check_options o;
    EXPECT_EQ(orakel::apply_option(r.argument, o), r.effect) << r.argument;
  }
  check_options o;
  for (const char *a : {"-b", "-e", "-m", "-q", "-s", "-w"}) orakel::apply_option(a, o);
  EXPECT_TRUE(o.brief && o.echo_it && o.mem_scarce && o.quiet);
  EXPECT_FALSE(o.use_stderr || o.show_warnings);
}

void expect_same(const check_result &a, const check_result &b) {
  ASSERT_EQ(a.findings.size(), b.findings.size());
  for (std::size_t i = 0; i < a.findings.size(); ++i) {
    EXPECT_EQ(a.findings[i].text, b.findings[i].text);
    EXPECT_EQ(a.findings[i].unit, b.findings[i].unit);
  }
  EXPECT_EQ(a.echo, b.echo);
  EXPECT_EQ(a.error_count, b.error_count);
  EXPECT_EQ(a.warning_count, b.warning_count);
  EXPECT_EQ(a.summary(), b.summary());
}

// A check leaves nothing behind for the next one: the same text gives the
// same result after other checks, with other options, and side by side.
TEST(CheckerLibrary, ChecksAreIndependent) {
  check_options echo;
  echo.echo_it = true;
  const check_result first = orakel::check_orders(fixture, echo);
  check_options other;
  other.mem_scarce = true;
  other.brief = true;
  const check_result between = orakel::check_orders("PARTEI 3 x\nEINHEIT 12\nXYZ\n", other);
  EXPECT_TRUE(between.findings.empty());
  EXPECT_EQ(between.error_count, 1);
  expect_same(orakel::check_orders(fixture, echo), first);

  std::vector<check_result> results(4);
  std::vector<std::thread> threads;
  for (auto &r : results)
    threads.emplace_back([&r, &echo] {
      for (int i = 0; i < 20; ++i) r = orakel::check_orders(fixture, echo);
    });
  for (auto &t : threads) t.join();
  for (const auto &r : results) expect_same(r, first);
}

TEST(CheckerLibrary, RunningOutOfMemoryEndsTheCheck) {
  std::string text = "PARTEI 1 pw\n";
  for (int i = 1; i <= 200; ++i) text += "EINHEIT " + std::to_string(i) + "\nARBEITEN\n";
  check_options o;
  o.memory_limit = 1000;
  const check_result r = orakel::check_orders(text, o);
  EXPECT_TRUE(r.out_of_memory);
  EXPECT_EQ(r.status(), 1);
  o.mem_scarce = true;
  EXPECT_FALSE(orakel::check_orders(text, o).out_of_memory);
}

// The orders of one unit as the client checks them: in the frame of a file
// of their own, the findings with the lines of the unit's orders.
TEST(CheckerLibrary, OneUnitInItsFrame) {
  const std::vector<std::string_view> lines = {
      "LERNE Hieb",       // 1: no such skill
      "MACHE TEMP 2",     // 2
      "REKRUTIERE 1",     // 3
      "GIB 5 1 Schwrt",   // 4: no such item, in the TEMP unit's orders
      "ENDE",             // 5
      "BOTSCHAFT REGION \"zwei\nZeilen\"",  // 6: one line of the editor holding two
      "XYZ",              // 7
  };
  const std::vector<int> temps = {2};
  const check_result r = orakel::check_unit(lines, temps);
  // The frame the client writes for the checker, checked as a file.
  const std::string framed =
      "PARTEI 1 wolke\nEINHEIT 1\nLERNE Hieb\nMACHE TEMP 2\nREKRUTIERE 1\nGIB 5 1 Schwrt\nENDE\n"
      "BOTSCHAFT REGION \"zwei\nZeilen\"\nXYZ\nGIB TEMP 2 1 PERSON\nGIB TEMP 2 16000 SILBER\n"
      "NAECHSTER\n";
  const check_result file = orakel::check_orders(framed, {}, "QUARN.TMP");
  ASSERT_EQ(joined(r), joined(file));
  struct expected {
    long line, unit_line;
    std::string message;
  };
  const std::vector<expected> rows = {
      {3, 1, "Talent nicht erkannt"},
      {6, 4, "TEMP 2 ist eine TEMP Einheit"},
      {6, 4, "Objekt nicht erkannt"},
      {4, 2, "TEMP 2 hat keinen langen Befehl bekommen"},
      {10, 7, "Befehl nicht erkannt"},  // after the two file lines of the message
      {2, 0, "Einheit 1 hat keinen langen Befehl bekommen"},
  };
  ASSERT_EQ(r.findings.size(), rows.size()) << joined(r);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].message);
    EXPECT_EQ(r.findings[i].line, rows[i].line);
    EXPECT_EQ(r.findings[i].unit_line, rows[i].unit_line);
    EXPECT_EQ(r.findings[i].message, rows[i].message);
    EXPECT_EQ(r.findings[i].unit, 1);
  }
  // Without TEMP numbers the TEMP unit lacks persons; the frame's lines
  // were what gave them.
  const check_result bare = orakel::check_unit(lines, {});
  ASSERT_FALSE(bare.findings.empty());
  EXPECT_EQ(bare.findings.back().message, "TEMP 2 benoetigt noch $50");
  EXPECT_EQ(bare.findings.back().unit_line, 2);
}

}  // namespace
