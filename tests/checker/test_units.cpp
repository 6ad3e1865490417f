// Party and unit blocks, the echo's levels, and the bookkeeping of units:
// repeated units, long orders, deliveries, TEMP units and their mothers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::between;
using orakel_test::from_processing;
using orakel_test::one_unit;
using orakel_test::scratch;

namespace {

struct run_out {
  int status;
  std::string text;  // from the processing line on
};

// Runs the checker on the text as f.txt. The options are taken by value because the list is
// extended here: -s and -q go in front and the file name last, so {"-m", "-e"} becomes -s -q -m -e
// f.txt.
run_out check(const std::string &file, std::vector<std::string> options) {
  scratch s;
  s.write("f.txt", file);
  options.insert(options.begin(), {"-s", "-q"});
  options.push_back("f.txt");
  auto r = s.run(options);
  return {r.status, from_processing(r.out)};
}

// The message lines alone, without the file line and the summary.
std::string messages(const std::string &file, std::vector<std::string> options = {}) {
  // The empty line before the summary belongs to the end mark, so a run without messages gives ""
  // and otherwise the text ends with the last message's own line feed.
  return between(check(file, std::move(options)).text, "Verarbeite Datei `f.txt'.\n",
                 "\nEs wurden Befehle");
}

// Builds the two lines of one message: place, kind and text, then the order concerned in quotes.
// The full stop is added here, so callers leave it out. E(3, "TEMP 1 benoetigt noch $100", "MACHE
// TEMP 1") gives "f.txt:3: Fehler: TEMP 1 benoetigt noch $100." and below it the quoted order.
std::string msg(int line, const std::string &kind, const std::string &message,
                const std::string &text) {
  return "f.txt:" + std::to_string(line) + ": " + kind + ": " + message + ".\n  `" + text + "'\n";
}
std::string E(int line, const std::string &message, const std::string &text) {
  return msg(line, "Fehler", message, text);
}
std::string W(int line, const std::string &message, const std::string &text) {
  return msg(line, "Warnung", message, text);
}

TEST(CheckerBlocks, PartiesUnitsAndWhatLiesOutside) {
  const std::string file =
      "ARBEITEN\n"          // 1: before the first party: ignored
      "PARTEI 3 pw\n"       // 2
      "GIB 5 1 Pferd\n"     // 3: in the party, outside a unit
      "EINHEIT\n"           // 4: no number: an error, still counted
      "ARBEITEN\n"          // 5: so this belongs to no unit
      "EINHEIT 4\n"         // 6
      "NA o\n"              // 7: in a unit block keywords come first: NACH
      "P neu\n"             // 8: PASSWORT
      "E\n"                 // 9: ENDE
      "NA\n"                // 10: NACH again, not NAECHSTER
      "EINHEIT 9\n"         // 11
      "XYZ\n"               // 12
      "PARTEI\n"            // 13: the block before lacks NAECHSTER; no number
      "EINHEIT 10\n"        // 14: outside a party: not counted
      "XYZ\n"               // 15: ignored
      "PARTEI 4 pw\n"       // 16
      "EINHEIT 11\n"        // 17
      "ARBEITEN\n";         // 18, then the end of the file without NAECHSTER
  // Unit 9 has no valid order at all, so without -m a warning about its missing long order would
  // be added.
  auto r = check(file, {"-m", "-e"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.text,
            "Verarbeite Datei `f.txt'.\n"
            "PARTEI 3 \"pw\"\n" +
                W(3, "Wird von keiner Einheit ausgefuehrt", "GIB 5 1 Pferd") +
                E(4, "Keine Einheitsnummer", "EINHEIT") +
                W(5, "Wird von keiner Einheit ausgefuehrt", "ARBEITEN") +
                "    EINHEIT 4\n"
                "        NACH \"Osten\"\n"
                "        PASSWORT \"neu\"\n"
                "        ENDE\n" +
                E(10, "Richtung nicht erkannt", "NA") +
                "        NACH\n"
                "    EINHEIT 9\n" +
                E(12, "Befehl nicht erkannt", "XYZ") + W(13, "NAECHSTER fehlt", "PARTEI") +
                E(13, "Keine Parteinummer", "PARTEI") +
                "PARTEI\n"
                "PARTEI 4 \"pw\"\n"
                "    EINHEIT 11\n"
                "        ARBEITEN\n" +
                W(18, "NAECHSTER fehlt", "") +
                "\nEs wurden Befehle fuer 3 Parteien und 4 Einheiten gelesen.\n"
                "Es wurden 4 Fehler entdeckt.\n"
                "Es wurden 4 Warnungen entdeckt.\n");
}

// Unit 2 is neither counted nor its XYZ reported, because no party is open after the first
// NAECHSTER. The second NAECHSTER is still echoed, so that word is recognised outside a party too.
TEST(CheckerBlocks, AfterNaechsterEverythingIsIgnored) {
  auto r = check("PARTEI 1 pw\nEINHEIT 1\nARBEITEN\nNAECHSTER\nEINHEIT 2\nXYZ\nNAECHSTER\n",
                 {"-e"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text,
            "Verarbeite Datei `f.txt'.\n"
            "PARTEI 1 \"pw\"\n"
            "    EINHEIT 1\n"
            "        ARBEITEN\n"
            "NAECHSTER\n"
            "NAECHSTER\n"
            "\nEs wurden Befehle fuer 1 Partei und 1 Einheit gelesen.\n"
            "Die Befehle scheinen in Ordnung zu sein.\n");
}

// Unit headers are echoed 4 blanks deep, orders 8 and the orders of a TEMP unit 12. MACHE TEMP
// already stands at the deeper level and ENDE is back at 8. The block of TEMP 2 is left open on
// purpose: the next EINHEIT must reset the level without an ENDE. TEMP units are not among the 3
// units counted.
TEST(CheckerBlocks, EchoLevelsFollowTempUnits) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nMACHE TEMP 1\nREKRUTIERE 1\nLERNE Reiten\nENDE\n"
      "GIB TEMP 1 50 SILBER\nARBEITEN\nEINHEIT 6\nMACHE TEMP 2\nARBEITEN\n"
      "EINHEIT 7\nARBEITEN\nNAECHSTER\n";
  // TEMP 2 gets no persons and unit 6 no long order, so -m is needed to keep those messages out of
  // the echo.
  auto r = check(file, {"-e", "-m"});
  EXPECT_EQ(r.text,
            "Verarbeite Datei `f.txt'.\n"
            "PARTEI 1 \"pw\"\n"
            "    EINHEIT 5\n"
            "            MACHE TEMP 1\n"
            "            REKRUTIERE 1\n"
            "            LERNE \"Reiten\"\n"
            "        ENDE\n"
            "        GIB TEMP 1 50 SILBER\n"
            "        ARBEITEN\n"
            "    EINHEIT 6\n"
            "            MACHE TEMP 2\n"
            "            ARBEITEN\n"
            "    EINHEIT 7\n"
            "        ARBEITEN\n"
            "NAECHSTER\n"
            "\nEs wurden Befehle fuer 1 Partei und 3 Einheiten gelesen.\n"
            "Die Befehle scheinen in Ordnung zu sein.\n");
}

// Units are compared within one party only: unit 5 of party 2 causes no message, although party 1
// has used the number twice.
TEST(CheckerBookkeeping, RepeatedUnitInOneParty) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nARBEITEN\nEINHEIT 6\nARBEITEN\nEINHEIT 5\nLERNE Reiten\n"
      "NAECHSTER\nPARTEI 2 pw\nEINHEIT 5\nARBEITEN\nNAECHSTER\n";
  // The repeated block's orders count against unit 5, whose long order is on line 3.
  EXPECT_EQ(messages(file),
            E(6, "Einheit 5 hat schon auf Zeile 2 Befehle bekommen", "EINHEIT 5") +
                E(7, "Einheit 5 hat schon einen langen Befehl auf Zeile 3 (`ARBEITEN')",
                  "LERNE Reiten"));
  // With -m no records of units are kept, so neither the repeated header nor the second long order
  // can be noticed.
  EXPECT_EQ(messages(file, {"-m"}), "");
}

TEST(CheckerBookkeeping, UnitWithoutLongOrderIsWarnedOnItsHeader) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nBEWACHE\nEINHEIT 6\nXYZ\nNAECHSTER\n"
      "PARTEI 2 pw\nEINHEIT 7\nARBEITEN\nNAECHSTER\n";
  auto r = check(file, {"-e"});
  EXPECT_EQ(r.text,
            "Verarbeite Datei `f.txt'.\n"
            "PARTEI 1 \"pw\"\n"
            "    EINHEIT 5\n"
            "        BEWACHE\n" +
                W(2, "Einheit 5 hat keinen langen Befehl bekommen", "EINHEIT 5") +
                "    EINHEIT 6\n" + E(5, "Befehl nicht erkannt", "XYZ") +
                "NAECHSTER\n" +  // does not bring the check of unit 6 forward
                W(4, "Einheit 6 hat keinen langen Befehl bekommen", "EINHEIT 6") +
                "PARTEI 2 \"pw\"\n"
                "    EINHEIT 7\n"
                "        ARBEITEN\n"
                "NAECHSTER\n"
                "\nEs wurden Befehle fuer 2 Parteien und 3 Einheiten gelesen.\n"
                "Es wurde ein Fehler entdeckt.\n"
                "Es wurden 2 Warnungen entdeckt.\n");
}

// Silver and persons of a TEMP unit are settled when the block is over, so it makes no difference
// whether the GIB stands before or after MACHE TEMP. Each recruit costs 50: REKRUTIERE 2 needs
// 100, and 60 given leave "noch $40". The message goes to the line that first names the TEMP unit,
// be it a GIB or the MACHE.
TEST(CheckerBookkeeping, TempUnitsLongOrdersAndDeliveries) {
  struct row {
    const char *name;
    std::vector<std::string> lines;  // orders of unit 1, from line 3 on
    std::string expected;
  };
  // 11 + 70 = 81 characters, more than the 60 that a message quotes. The error about the direction
  // cuts the order, and the record of the long order is made afterwards, so the later message can
  // only quote the cut form.
  const std::string lost = "NACH links " + std::string(70, 'x');
  const std::string lost_short = lost.substr(0, 60) + "...";
  std::string lehre = "LEHRE";
  // 5 + 509 * 2 = 1023, the longest order that the reader delivers.
  for (int i = 0; i < 509; ++i) lehre += " 1";  // 1023 characters
  // The words up to the opening quote take 54 characters, which leaves room for 969 of the order.
  // The closing quote and bracket are lost; the full stop that msg adds comes after the cut.
  const std::string quoted_lehre =
      ("Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`" + lehre + "')").substr(0, 1023);
  // Several rows rest on the order of the checks. When a block ends with a TEMP unit open, the
  // long order of the TEMP unit is checked first, then that of its mother, and only then silver
  // and persons. A unit that gives ALLES away needs no long order: that row has no ARBEITEN and
  // still expects no message.
  const std::vector<row> rows = {
      {"recruits without silver",
       {"MACHE TEMP 1", "REKRUTIERE 2", "LERNE Reiten", "ENDE", "ARBEITEN"},
       E(3, "TEMP 1 benoetigt noch $100", "MACHE TEMP 1")},
      {"silver given before",
       {"GIB TEMP 1 100 SILBER", "MACHE TEMP 1", "REKRUTIERE 2", "LERNE Reiten", "ENDE", "ARBEITEN"},
       ""},
      {"silver given after",
       {"MACHE TEMP 1", "REKRUTIERE 2", "LERNE Reiten", "ENDE", "GIB TEMP 1 100 SILBER", "ARBEITEN"},
       ""},
      {"too little silver, named before it is made: on the naming line",
       {"GIB TEMP 1 60 SILBER", "MACHE TEMP 1", "REKRUTIERE 2", "LERNE Reiten", "ENDE", "ARBEITEN"},
       E(3, "TEMP 1 benoetigt noch $40", "GIB TEMP 1 60 SILBER")},
      {"no persons", {"MACHE TEMP 1", "LERNE Reiten", "ENDE", "ARBEITEN"},
       E(3, "TEMP 1 benoetigt noch Personen", "MACHE TEMP 1")},
      {"persons given",
       {"MACHE TEMP 1", "LERNE Reiten", "ENDE", "GIB TEMP 1 1 PERSONEN", "ARBEITEN"}, ""},
      {"everything given", {"MACHE TEMP 1", "LERNE Reiten", "ENDE", "GIB TEMP 1 ALLES"}, ""},
      {"named but never made", {"GIB TEMP 3 50 SILBER", "ARBEITEN"},
       E(3, "TEMP 3 benoetigt noch Personen", "GIB TEMP 3 50 SILBER") +
           E(3, "TEMP 3 wurde nicht erzeugt", "GIB TEMP 3 50 SILBER")},
      {"made twice",
       {"MACHE TEMP 2", "REKRUTIERE 1", "LERNE Reiten", "ENDE", "ARBEITEN", "GIB TEMP 2 50 SILBER",
        "MACHE TEMP 2"},
       E(9, "`TEMP 2' wurde auf Zeile 3 schon gebraucht", "MACHE TEMP 2")},
      {"a TEMP unit naming other units",
       {"MACHE TEMP 1", "REKRUTIERE 1", "ATTACKIERE 7", "GIB 7 1 Pferd", "LERNE Reiten", "ENDE",
        "ARBEITEN", "GIB TEMP 1 50 SILBER"},
       W(5, "TEMP 1 ist eine TEMP Einheit", "ATTACKIERE 7") +
           W(6, "TEMP 1 ist eine TEMP Einheit", "GIB 7 1 Pferd")},
      {"block ends with the TEMP unit open", {"MACHE TEMP 1", "REKRUTIERE 1"},
       W(3, "TEMP 1 hat keinen langen Befehl bekommen", "MACHE TEMP 1") +
           W(2, "Einheit 1 hat keinen langen Befehl bekommen", "EINHEIT 1") +
           E(3, "TEMP 1 benoetigt noch $50", "MACHE TEMP 1")},
      {"final checks newest first",
       {"MACHE TEMP 1", "LERNE Reiten", "ENDE", "MACHE TEMP 2", "LERNE Reiten", "ENDE", "ARBEITEN"},
       E(6, "TEMP 2 benoetigt noch Personen", "MACHE TEMP 2") +
           E(3, "TEMP 1 benoetigt noch Personen", "MACHE TEMP 1")},
      {"second long order of a TEMP unit",
       {"GIB TEMP 1 1 PERSONEN", "MACHE TEMP 1", "LERNE Reiten", "NACH O", "ENDE", "ARBEITEN"},
       E(6, "TEMP 1 hat schon einen langen Befehl auf Zeile 5 (`LERNE Reiten')", "NACH O")},
      {"third long order quotes the first",
       {"ARBEITEN", "LERNE Reiten", "NACH O"},
       E(4, "Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`ARBEITEN')", "LERNE Reiten") +
           E(5, "Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`ARBEITEN')", "NACH O")},
      {"two deliveries", {"LIEFERE 7 10 SILBER", "LIEFERE NICHT", "ARBEITEN"},
       E(4, "Einheit 1 hat schon einen LIEFERE Befehl auf Zeile 3 (`LIEFERE 7 10 SILBER')",
         "LIEFERE NICHT")},
      {"two deliveries of a TEMP unit",
       {"GIB TEMP 1 1 PERSONEN", "MACHE TEMP 1", "LIEFERE 7 1 SILBER", "LIEFERE 8 1 SILBER",
        "LERNE Reiten", "ENDE", "ARBEITEN"},
       W(5, "TEMP 1 ist eine TEMP Einheit", "LIEFERE 7 1 SILBER") +
           E(6, "TEMP 1 hat schon einen LIEFERE Befehl auf Zeile 5 (`LIEFERE 7 1 SILBER')",
             "LIEFERE 8 1 SILBER") +
           W(6, "TEMP 1 ist eine TEMP Einheit", "LIEFERE 8 1 SILBER")},
      {"ENDE outside a TEMP block checks at once and again at the end", {"ENDE"},
       W(2, "Einheit 1 hat keinen langen Befehl bekommen", "EINHEIT 1") +
           W(2, "Einheit 1 hat keinen langen Befehl bekommen", "EINHEIT 1")},
      {"a message shortens the order before it is stored", {lost, "ARBEITEN"},
       E(3, "Richtung nicht erkannt", lost_short) +
           E(4, "Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`" + lost_short + "')",
             "ARBEITEN")},
      {"a message quoting a very long order is cut to its buffer", {lehre, "ARBEITEN"},
       E(4, quoted_lehre, "ARBEITEN")},
  };
  // One piece of each bookkeeping message expected in the table. Messages about a single order,
  // such as an unknown direction, are not listed because they remain under -m.
  const char *bookkeeping_words[] = {"benoetigt", "erzeugt", "schon", "keinen langen",
                                     "ist eine TEMP"};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    const std::string file = one_unit(r.lines);
    EXPECT_EQ(messages(file), r.expected);
    // The same file again with -m. Only the absence of bookkeeping messages is checked, so a row
    // needs no second expected text.
    const std::string low = messages(file, {"-m"});
    for (const char *w : bookkeeping_words) EXPECT_EQ(low.find(w), std::string::npos) << w;
  }
}

TEST(CheckerBookkeeping, NestedTempUnitsReturnToTheirMothers) {
  // MACHE TEMP within a TEMP unit's orders: each ENDE returns to the unit
  // that made the TEMP unit, so the outer unit's long order is its own.
  const std::string file = one_unit({"MACHE TEMP 1", "REKRUTIERE 1", "MACHE TEMP 2",
                                     "REKRUTIERE 1", "LERNE Reiten", "ENDE", "LERNE Tarnung",
                                     "ENDE", "ARBEITEN", "GIB TEMP 1 50 SILBER",
                                     "GIB TEMP 2 50 SILBER"});
  // An empty result needs the silver to be right as well: each TEMP unit recruits one person and
  // is given exactly 50.
  EXPECT_EQ(messages(file), "");
}

}  // namespace
