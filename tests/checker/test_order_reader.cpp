// How lines of an orders file become orders and words: quotation marks,
// comments, white space, underscores, DOS text, limits and line numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::from_processing;
using orakel_test::one_unit;
using orakel_test::scratch;

namespace {

// Feeds small orders files to the checker and compares what it prints, character by character. Two
// of the three tables wrap their orders into a single unit and go through `checked`, so they see
// that unit's echo and messages mixed in one text. The table on the end of a file runs the program
// itself, since there the warnings and the summary matter and the closing lines must be under its
// own control.
std::string checked(const std::string &file) { return orakel_test::unit1_output(file); }

TEST(CheckerReader, LinesBecomeOrdersAndWords) {
  struct row {
    const char *name;
    std::string file;  // the lines of unit 1
    // Echo lines, indented by eight blanks, and messages stand here in the order they are printed.
    std::string expected;
  };
  // Longest word kept: the rows with 600 and 1100 letters both come back with 511.
  const std::string y511(511, 'y');
  // 1023 characters: KAUFE and 170 luxuries, the last one abbreviated; its
  // echo is longer than the 1023 characters of the echo line.
  std::string kaufe_line = "KAUFE", kaufe_echo = "KAUFE";
  // Adds up to the limit exactly: 5 for KAUFE, 169 times 6, then 4 for " Juw" make 1023, so the "
  // XYZ" appended in the row no longer fits.
  for (int i = 0; i < 169; ++i) kaufe_line += " Juwel";
  kaufe_line += " Juw";
  // Each echoed word takes 8 characters with blank and quotes, so the full echo would be 5 + 170 *
  // 8 = 1365 long; the row compares its first 1023.
  for (int i = 0; i < 170; ++i) kaufe_echo += " \"Juwel\"";
  const std::vector<row> rows = {
      {"runs of white space", "  GIB\t 12   10\t\fSILBER  \n",
       "        GIB 12 10 SILBER\n"},
      {"quoted name is one word", "GIB 12 2 \"Myrrhe Saeckchen\"\n",
       "        GIB 12 2 \"Myrrhe Saeckchen\"\n"},
      {"underscore joins words", "GIB 12 2 Myrrhe_Saeckchen\n",
       "        GIB 12 2 \"Myrrhe Saeckchen\"\n"},
      {"blanks after the opening quote vanish", "GIB 12 2 \"  Myrrhe \t  Saeckchen\"\n",
       "        GIB 12 2 \"Myrrhe Saeckchen\"\n"},
      {"comment after an order", "GIB 12 10 SILBER ; danke\n", "        GIB 12 10 SILBER\n"},
      {"comment line is an empty order", "; nur ein Kommentar\nARBEITEN\n", "        ARBEITEN\n"},
      {"semicolon inside quotes is text", "BOTSCHAFT REGION \"a;b\"\n",
       "        BOTSCHAFT AN REGION \"a;b\"\n"},
      {"carriage returns are dropped", "GIB 12\r 10 SIL\rBER\r\n", "        GIB 12 10 SILBER\n"},
      {"backslash underscore is an underscore", "BOTSCHAFT REGION a\\_b_c\n",
       "        BOTSCHAFT AN REGION \"a_b c\"\n"},
      {"last underscore of an order is dropped", "BOTSCHAFT REGION abc_\n",
       "        BOTSCHAFT AN REGION \"abc\"\n"},
      {"quotation over two lines", "BOTSCHAFT REGION \"Hallo\n   Welt\"\nXYZ\n",
       "        BOTSCHAFT AN REGION \"Hallo Welt\"\n"
       "f.txt:5: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"},
      {"empty line ends an open quotation", "BOTSCHAFT REGION \"Hallo\n\nXYZ\n",
       "        BOTSCHAFT AN REGION \"Hallo\"\n"
       "f.txt:5: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"},
      {"trailing blank stays in the order", "   XYZ   \n",
       "f.txt:3: Fehler: Befehl nicht erkannt.\n  `XYZ '\n"},
      {"byte 255 at a line's start is an ordinary byte", "\xff\nARBEITEN\n",
       "f.txt:3: Fehler: Befehl nicht erkannt.\n  `\xff'\n        ARBEITEN\n"},
      {"real umlaut never matches", "LERNE Stra\xe1\x65nbau\n",
       "f.txt:3: Fehler: Talent nicht erkannt.\n  `LERNE Stra\xe1\x65nbau'\n        LERNE\n"},
      {"case of ASCII letters is ignored", "lErNe sTrAsSeNbAu\n", "        LERNE \"Strassenbau\"\n"},
      {"a word holds at most 511 characters",
       "BOTSCHAFT REGION " + std::string(600, 'y') + "\nXYZ\n",
       "f.txt:3: Warnung: Text zu lang (max. 400).\n  `BOTSCHAFT REGION " + std::string(43, 'y') +
           "...'\n"
           "        BOTSCHAFT AN REGION \"\n" +
           y511 + "\"\nf.txt:4: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"},
      {"an order holds at most 1023 characters; the rest of its line is skipped",
       kaufe_line + " XYZ\nQQQ\n",
       "        " + kaufe_echo.substr(0, 1023) + "\nf.txt:4: Fehler: Befehl nicht erkannt.\n  `QQQ'\n"},
      {"a full quotation is skipped up to its closing mark",
       "BOTSCHAFT REGION \"" + std::string(1100, 'x') + "\n" + std::string(50, 'x') +
           "\" XYZ\nQQQ\n",
       "f.txt:3: Warnung: Text zu lang (max. 400).\n  `BOTSCHAFT REGION " +
           std::string(43, 'x') + "...'\n        BOTSCHAFT AN REGION \"\n" +
           std::string(511, 'x') +
           "\"\nf.txt:4: Fehler: Befehl nicht erkannt.\n  `XYZ'\n"
           "f.txt:5: Fehler: Befehl nicht erkannt.\n  `QQQ'\n"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(checked("PARTEI 1 pw\nEINHEIT 1\n" + row.file + "NAECHSTER\n"), row.expected);
  }
}

TEST(CheckerReader, EndOfTheFile) {
  struct row {
    const char *name;
    std::string file;
    std::string expected;  // from the processing line on
  };
  const std::string summary_1_1 = "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n";
  const std::vector<row> rows = {
      {"last line without line feed is not checked", "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nXYZ",
       "f.txt:3: Warnung: NAECHSTER fehlt.\n  `'\n" + summary_1_1 +
           "Es wurde eine Warnung entdeckt.\n"},
      {"Ctrl-Z ends the file", "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\n\x1aXYZ\nNAECHSTER\n",
       "f.txt:3: Warnung: NAECHSTER fehlt.\n  `'\n" + summary_1_1 +
           "Es wurde eine Warnung entdeckt.\n"},
      {"comment on the last line", "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nNAECHSTER ; ende",
       "f.txt:3: Warnung: NAECHSTER fehlt.\n  `'\n" + summary_1_1 +
           "Es wurde eine Warnung entdeckt.\n"},
      {"quotation open until the end", "PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nSTIRB \"x\nNAECHSTER\n",
       "f.txt:5: Warnung: NAECHSTER fehlt.\n  `'\n" + summary_1_1 +
           "Es wurde eine Warnung entdeckt.\n"},
      {"DOS line ends", "PARTEI 1 pw\r\nEINHEIT 1\r\nARBEITEN\r\nNAECHSTER\r\n",
       summary_1_1 + "Die Befehle scheinen in Ordnung zu sein.\n"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    scratch s;
    s.write("f.txt", row.file);
    // With -s the messages join standard output, so one string holds all that is compared.
    auto r = s.run({"-s", "-q", "-m", "f.txt"});
    EXPECT_EQ(from_processing(r.out), "Verarbeite Datei `f.txt'.\n" + row.expected);
  }
}

TEST(CheckerReader, AbbreviationsTakeTheEarliestEntry) {
  struct row {
    std::string order, echo;
  };
  // The amount picks the form of a item's name: Holzstaemme is echoed as Holzstamm for 1 and stays
  // plural for 2. One letter more can change the match, as Sch gives Schwert but Schi gives
  // Schildstein.
  const std::vector<row> rows = {
      {"B EINHEIT x", "BENENNE EINHEIT \"x\""},
      {"BE EINHEIT x", "BENENNE EINHEIT \"x\""},
      {"K", "KAEMPFE"},
      {"KA N", "KAEMPFE NICHT"},
      {"L 5", "LEHRE 5"},
      {"S A", "SAMMEL ALLES"},
      {"NA o w", "NACH \"Osten\" \"Westen\""},
      {"E", "ENDE"},  // in a unit block a keyword, not EINHEIT
      {"GIB 5 2 S", "GIB 5 2 \"Steinquader\""},
      {"GIB 5 2 Holzstaemme", "GIB 5 2 \"Holzstaemme\""},
      {"GIB 5 1 Holzstaemme", "GIB 5 1 \"Holzstamm\""},
      {"GIB 5 1 Schi", "GIB 5 1 \"Schildstein\""},
      {"GIB 5 1 Sch", "GIB 5 1 \"Schwert\""},
      {"BEWACHE N", "BEWACHE NICHT"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.order);
    EXPECT_EQ(checked(one_unit({row.order})), "        " + row.echo + "\n");
  }
}

}  // namespace
