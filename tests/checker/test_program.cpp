// The command line, the files of a run, the summary and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::from_processing;
using orakel_test::scratch;

namespace {

// Runs the program with real arguments and files and compares its exit status, standard output and
// standard error. Each test writes its orders files into a scratch folder, runs the program there
// and, where the banner does not matter, cuts it off with `from_processing`. The usage text built
// here opens with the path the program was started by, and the clean file and its summary below
// serve as the faultless case throughout.
std::string usage_text() {
  return std::string("Benutzung: ") + ORAKEL_PATH +
         " [Optionen] Befehlsdatei\n"
         "-  Verwendet stdin anstelle einer input datei.\n"
         "-b unterdrueckt Warnungen und Fehler (brief)\n"
         "-e schreibt die gepruefte Datei auf stdout (echo)\n"
         "-h zeigt diese kleine Hilfe an (help)\n"
         "-m findet weniger Fehler, spart aber Speicher (low mem)\n"
         "-q unterdrueckt den Vorspann (quiet)\n"
         "-s verwendet kein stderr fuer Warnungen, Fehler etc.\n"
         "-w unterdrueckt alle Warnungen (no warnings)\n";
}

// Has a password, an order that fills the unit's turn and a closing NAECHSTER; without any one of
// these the checker would warn and the summary below would no longer fit.
const char clean_file[] = "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nNAECHSTER\n";
// The leading line feed is the empty line before the summary. The second sentence needs at least
// one unit besides the absence of errors and warnings.
const char clean_summary[] =
    "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
    "Die Befehle scheinen in Ordnung zu sein.\n";

// An empty command line differs both from -h, which prints the same text with status 1, and from
// options without a file, which make the program read standard input.
TEST(CheckerCommandLine, NoArgumentAtAllPrintsUsageOnStandardErrorAndSucceeds) {
  scratch s;
  auto r = s.run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, usage_text());
  EXPECT_EQ(r.out, "");
}

TEST(CheckerCommandLine, HelpAndUnknownOptionsEndTheRunBeforeTheBanner) {
  struct row {
    std::vector<std::string> args;
    std::string out, err;
  };
  const std::string u = usage_text();
  // Arguments are taken from left to right, so -s redirects only what is printed after it. The
  // rows with f.txt in front of or behind the option show that no file is touched before all
  // options have been looked at.
  const std::vector<row> rows = {
      {{"-h"}, "", u},
      {{"-?"}, "", u},
      {{"-help", "f.txt"}, "", u},  // only the second character counts
      {{"-s", "-h"}, u, ""},        // -s before -h: on standard output
      {{"-h", "-s"}, "", u},        // -s after it comes too late
      {{"/h"}, "", u},
      {{"-x"}, "", "Option '-x' unbekannt.\n"},
      {{"f.txt", "-xyz"}, "", "Option '-xyz' unbekannt.\n"},
      {{"-s", "/Q"}, "Option '/Q' unbekannt.\n", ""},
      {{"-q", "-H"}, "", "Option '-H' unbekannt.\n"},  // letters are case-sensitive
  };
  for (const auto &row : rows) {
    std::string joined;
    for (const auto &a : row.args) joined += a + " ";
    SCOPED_TRACE(joined);
    scratch s;
    // A faultless file, so that status 1 can come from the option alone.
    s.write("f.txt", clean_file);
    auto r = s.run(row.args);
    EXPECT_EQ(r.status, 1);
    // Both streams are compared whole, so a banner or a processing line would fail the row.
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
  }
}

// What --help adds to the usage text.
const char help_rest[] =
    "-? wie -h\n"
    "--help zeigt diese Hilfe auf stdout an\n"
    "--version zeigt Name und Version an\n"
    "Optionen gelten fuer alle Dateien, wo sie auch stehen; nur ihr zweites\n"
    "Zeichen zaehlt (-echo ist -e), /x wirkt wie -x.  Ohne Datei wird stdin\n"
    "gelesen.  Fehler und Warnungen stehen auf stderr (mit -s auf stdout).\n"
    "Exit-Status: die Zahl der Fehler (hoechstens 255); 1 nach -h, einer\n"
    "unbekannten Option oder ohne freien Speicher; 2, wenn eine Datei nicht\n"
    "gelesen werden kann; 0 nach --help, --version oder ohne Argumente.\n";

// --help and --version answer on standard output and succeed, wherever they
// stand, before any file is read; options before them have been taken in
// order, so an unknown one still ends the run first.
TEST(CheckerCommandLine, HelpAndVersionOnStandardOutput) {
  struct row {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  const std::string help = usage_text() + help_rest;
  // The two long options must match in full; --helpme falls back to the rule for single letters
  // and is unknown. Whichever comes first decides: -x after --help is never reached, while -x
  // before it ends the run with status 1.
  const std::vector<row> rows = {
      {{"--help"}, 0, help, ""},
      {{"-s", "f.txt", "--help"}, 0, help, ""},
      {{"--help", "-x"}, 0, help, ""},
      {{"-x", "--help"}, 1, "", "Option '-x' unbekannt.\n"},
      {{"--version"}, 0, "ORAKEL 4.2\n", ""},
      {{"-q", "--version", "f.txt"}, 0, "ORAKEL 4.2\n", ""},
      // Other long arguments keep their meaning: an option letter '-'.
      {{"--helpme"}, 1, "", "Option '--helpme' unbekannt.\n"},
      {{"--"}, 1, "", "Option '--' unbekannt.\n"},
  };
  for (const auto &row : rows) {
    std::string joined;
    for (const auto &a : row.args) joined += a + " ";
    SCOPED_TRACE(joined);
    scratch s;
    // Holds an error on purpose: if the file were read, its message and a status of 1 would show.
    // The text given as standard input would likewise leave a summary behind.
    s.write("f.txt", "PARTEI 1 pw\nEINHEIT 1\nXYZ\nNAECHSTER\n");
    auto r = s.run(row.args, "PARTEI 1 pw\n");
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
  }
}

// The help names every option the program takes.
TEST(CheckerCommandLine, HelpNamesEveryOption) {
  scratch s;
  const std::string help = s.run({"--help"}).out;
  // Goes through the printable ASCII characters from '!' to '~'. The blank is left out.
  for (int c = 33; c < 127; ++c) {
    const std::string option = std::string("-") + static_cast<char>(c);
    // f.txt is never written in this test, so a harmless option ends in the cannot-read line,
    // which does not contain the word searched for below.
    const auto r = s.run({"-q", option, "f.txt"});
    // Taken unless unknown (then the run ends on the unknown-option line).
    const bool known = r.err.find("unbekannt") == std::string::npos;
    // Works in both directions: an option that is taken but not in the help fails, and so does one
    // that the help lists but the program refuses. The line feed and the blank around the option
    // make sure that it starts a help line, as letters are also mentioned inside sentences.
    EXPECT_EQ(known, help.find("\n" + option + " ") != std::string::npos) << option;
  }
  // The loop builds options of one character only, so the long ones are looked up here.
  EXPECT_NE(help.find("\n--help "), std::string::npos);
  EXPECT_NE(help.find("\n--version "), std::string::npos);
}

TEST(CheckerCommandLine, ReportStreamIsStandardErrorUnlessDashS) {
  scratch s;
  s.write("f.txt", clean_file);
  auto r = s.run({"-q", "f.txt"});
  EXPECT_EQ(r.status, 0);
  // Comparing all of standard error also shows that the banner does not go there.
  EXPECT_EQ(r.err, std::string("Verarbeite Datei `f.txt'.\n") + clean_summary);
  EXPECT_EQ(r.out.find("Verarbeite"), std::string::npos);
  EXPECT_NE(r.out.find("ORAKEL 4.2"), std::string::npos);  // the banner is on standard output

  auto r2 = s.run({"f.txt", "-s", "-q"});  // options after the file still count
  EXPECT_EQ(r2.err, "");
  EXPECT_EQ(from_processing(r2.out), std::string("Verarbeite Datei `f.txt'.\n") + clean_summary);
}

TEST(CheckerCommandLine, QuietLeavesOutTheLicenceNotice) {
  scratch s;
  s.write("f.txt", clean_file);
  auto loud = s.run({"-s", "f.txt"});
  auto quiet = s.run({"-s", "-q", "f.txt"});
  EXPECT_NE(loud.out.find("WARRANTY"), std::string::npos);
  EXPECT_EQ(quiet.out.find("WARRANTY"), std::string::npos);
  // Apart from the notice, -q must change nothing in the result.
  EXPECT_EQ(from_processing(loud.out), from_processing(quiet.out));
  // With position 0, rfind can match only at the start, so this asks whether the output begins
  // with the name and version, which -q keeps.
  EXPECT_EQ(quiet.out.rfind("ORAKEL 4.2", 0), 0u);
}

TEST(CheckerCommandLine, StandardInputIsReadOnlyWithoutFileArguments) {
  const std::string bad = "PARTEI 1 pw\nEINHEIT 1\nXYZ\nNAECHSTER\n";
  scratch s;
  // Lies in the folder unnamed during the first three runs; only the last one passes it as an
  // argument.
  s.write("f.txt", clean_file);
  // Only options (and a lone "-"): standard input is read, no file line.
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"-s", "-q", "-m"}, {"-s", "-q", "-m", "-"}, {"-s", "/", "-q", "-m"}}) {
    // Unit 1 holds nothing but the bad line; -m keeps out the extra warning about a unit without a
    // long order.
    auto r = s.run(args, bad);
    EXPECT_EQ(r.status, 1);
    // No file line: what follows the banner's empty line is the check.
    EXPECT_EQ(r.out.substr(r.out.find("\n\n") + 2),
              "stdin:3: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"
              "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
              "Es wurde ein Fehler entdeckt.\n");
  }
  // A file beside the lone "-": standard input is not read.
  auto r = s.run({"-s", "-q", "-", "f.txt"}, bad);
  // Reading `bad` as well would have given status 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(from_processing(r.out), std::string("Verarbeite Datei `f.txt'.\n") + clean_summary);
}

TEST(CheckerCommandLine, SeveralFilesAddUpAndRestartLineNumbers) {
  scratch s;
  s.write("a.txt", "PARTEI 1 pw\nEINHEIT 1\nXYZ\nNAECHSTER\n");
  s.write("b.txt", "PARTEI 2 pw\nEINHEIT 2\nEINHEIT 3\nQQQ\nNAECHSTER\n");
  auto r = s.run({"-s", "-q", "-m", "a.txt", "b.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(from_processing(r.out),
            "Verarbeite Datei `a.txt'.\n"
            "a.txt:3: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"
            "Verarbeite Datei `b.txt'.\n"
            "b.txt:4: Fehler: Befehl nicht erkannt.\n  `QQQ'\n"
            "\nEs wurden Befehle fuer 2 Parteien und 3 Einheiten gelesen.\n"
            "Es wurden 2 Fehler entdeckt.\n");
}

TEST(CheckerCommandLine, UnreadableFileEndsTheRunWithStatusTwoAndNoSummary) {
  scratch s;
  s.write("a.txt", "PARTEI 1 pw\nEINHEIT 1\nXYZ\nNAECHSTER\n");
  // The first file has one error, so status 2 cannot be the error count. The third argument is
  // readable but must not be processed any more, and the message already printed for the first
  // file stays.
  auto r = s.run({"-s", "-q", "-m", "a.txt", "nope.txt", "a.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(from_processing(r.out),
            "Verarbeite Datei `a.txt'.\n"
            "a.txt:3: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"
            "Kann Datei `nope.txt' nicht lesen.\n");

  auto first = s.run({"-q", "nope.txt", "a.txt"});
  EXPECT_EQ(first.status, 2);
  // No processing line comes before the message, so that line is printed only once the file has
  // proved readable.
  EXPECT_EQ(first.err, "Kann Datei `nope.txt' nicht lesen.\n");

  auto dir = s.run({"-q", "."});  // a folder opens but cannot be read
  EXPECT_EQ(dir.status, 2);
  EXPECT_EQ(dir.err, "Kann Datei `.' nicht lesen.\n");
}

// Standard input that cannot be read is no empty orders file: like a file
// it ends the run with the cannot-read line and status 2, without summary.
TEST(CheckerCommandLine, UnreadableStandardInputEndsTheRunWithStatusTwo) {
  scratch s;
  auto r = s.run_stdin_from({"-q", "-m"}, s.dir());  // a folder opens but cannot be read
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Kann Datei `stdin' nicht lesen.\n");
  // The banner may be on standard output, but a summary of zero parties would pass the failure off
  // as an empty file.
  EXPECT_EQ(r.out.find("Es wurden Befehle"), std::string::npos);
}

TEST(CheckerCommandLine, AbsolutePathIsAFileNotAnOption) {
  scratch s;
  s.write("f.txt", clean_file);
  // Starts with '/', the character that also introduces options such as /h.
  const std::string path = s.dir() + "/f.txt";
  auto r = s.run({"-s", "-q", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(from_processing(r.out), "Verarbeite Datei `" + path + "'.\n" + clean_summary);
}

TEST(CheckerSummary, CountsFormsAndTheInOrderLine) {
  struct row {
    const char *name;
    // Put between "-s -q" and the file name, so a row can add -w, -b or -m.
    std::vector<std::string> options;
    std::string file;
    std::string output;  // from the processing line on
    int status;
  };
  // Covers singular and plural of each count and the cases where the closing sentence is missing:
  // with no unit read, nothing is said to be in order. Warnings never raise the status, and hiding
  // messages changes neither counts nor status: the -b row still ends with 3 for its three bad
  // lines. EINHEIT 2 in that row follows NAECHSTER and is not counted.
  const std::vector<row> rows = {
      {"empty file", {}, "", "\nEs wurden Befehle fuer 0 Parteien und 0 Einheiten gelesen.\n", 0},
      {"party without units", {}, "PARTEI 1 pw\nNAECHSTER\n",
       "\nEs wurden Befehle fuer 1 Partei und 0 Einheiten gelesen.\n", 0},
      {"clean", {}, clean_file, clean_summary, 0},
      {"two parties, two units", {},
       "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nNAECHSTER\nPARTEI 2 pw\nEINHEIT 2\nARBEITEN\nNAECHSTER\n",
       "\nEs wurden Befehle fuer 2 Parteien und 2 Einheiten gelesen.\n"
       "Die Befehle scheinen in Ordnung zu sein.\n",
       0},
      {"warnings shown", {}, "PARTEI 1\nEINHEIT 1\nNAECHSTER\n",
       "f.txt:1: Warnung: Kein Passwort.\n  `PARTEI 1'\n"
       "f.txt:2: Warnung: Einheit 1 hat keinen langen Befehl bekommen.\n  `EINHEIT 1'\n"
       "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
       "Es wurden 2 Warnungen entdeckt.\n",
       0},
      {"warnings hidden by -w but counted", {"-w"}, "PARTEI 1\nEINHEIT 1\nNAECHSTER\n",
       "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
       "Es wurden 2 Warnungen entdeckt.\n",
       0},
      {"errors and warnings hidden by -b but counted", {"-b"},
       "PARTEI 1 pw\nEINHEIT 1\nXYZ\nBURG\nQ\nNAECHSTER\nEINHEIT 2\n",
       "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
       "Es wurden 3 Fehler entdeckt.\n"
       "Es wurde eine Warnung entdeckt.\n",
       3},
      {"one error, one warning", {"-m"}, "PARTEI 1\nEINHEIT 1\nXYZ\nNAECHSTER\n",
       "f.txt:1: Warnung: Kein Passwort.\n  `PARTEI 1'\n"
       "f.txt:3: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"
       "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
       "Es wurde ein Fehler entdeckt.\n"
       "Es wurde eine Warnung entdeckt.\n",
       1},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    scratch s;
    s.write("f.txt", row.file);
    std::vector<std::string> args = {"-s", "-q"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back("f.txt");
    auto r = s.run(args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(from_processing(r.out), "Verarbeite Datei `f.txt'.\n" + row.output);
  }
}

TEST(CheckerSummary, ExitStatusIsTheErrorCountKeptBelow256) {
  scratch s;
  std::string file = "PARTEI 1 pw\nEINHEIT 1\n";
  // An exit status keeps only eight bits on POSIX systems, so 256 errors passed on as they are
  // would arrive as 0 and look like success. This is the smallest count that shows it.
  for (int i = 0; i < 256; ++i) file += "XYZ\n";
  s.write("f.txt", file + "NAECHSTER\n");
  auto r = s.run({"-s", "-q", "-m", "-b", "f.txt"});
  EXPECT_EQ(r.status, 255);
  // Only the status is capped; the summary still gives the true number.
  EXPECT_NE(r.out.find("Es wurden 256 Fehler entdeckt.\n"), std::string::npos);
}

}  // namespace
