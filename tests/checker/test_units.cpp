// The bookkeeping of units: repeated units, long orders, deliveries, TEMP
// units and their mothers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::check;
using orakel_test::E;
using orakel_test::messages;
using orakel_test::one_unit;
using orakel_test::W;

namespace {

TEST(CheckerBookkeeping, RepeatedUnitInOneParty) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nARBEITEN\nEINHEIT 6\nARBEITEN\nEINHEIT 5\nLERNE Reiten\n"
      "NAECHSTER\nPARTEI 2 pw\nEINHEIT 5\nARBEITEN\nNAECHSTER\n";
  // The repeated block's orders count against unit 5, whose long order is on line 3.
  EXPECT_EQ(messages(file),
            E(6, "Einheit 5 hat schon auf Zeile 2 Befehle bekommen", "EINHEIT 5") +
                E(7, "Einheit 5 hat schon einen langen Befehl auf Zeile 3 (`ARBEITEN')",
                  "LERNE Reiten"));
  // With -m even the repeated header goes unreported, since that message needs the records too.
  EXPECT_EQ(messages(file, {"-m"}), "");
}

TEST(CheckerBookkeeping, UnitWithoutLongOrderIsWarnedOnItsHeader) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nBEWACHE\nEINHEIT 6\nXYZ\nNAECHSTER\n"
      "PARTEI 2 pw\nEINHEIT 7\nARBEITEN\nNAECHSTER\n";
  auto r = check(file, {"-e"});
  // The whole text is compared, not just the messages, because the place of each warning among the
  // echoed orders is what this test pins. XYZ gets an error and no echo line, and it does not
  // count as a long order, so unit 6 is warned as well. That makes one error and two warnings in
  // the closing lines.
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

TEST(CheckerBookkeeping, TempUnitsLongOrdersAndDeliveries) {
  struct row {
    const char *name;
    std::vector<std::string> lines;  // orders of unit 1, from line 3 on
    std::string expected;
  };
  // The order has 81 characters, 11 before the run of x. Once a message has quoted it, 60
  // characters and three dots are left, and the later complaint about ARBEITEN must quote that
  // shortened form.
  const std::string lost = "NACH links " + std::string(70, 'x');
  const std::string lost_short = lost.substr(0, 60) + "...";
  std::string lehre = "LEHRE";
  // 5 characters of LEHRE and 509 times 2 for each blank and digit make 1023.
  for (int i = 0; i < 509; ++i) lehre += " 1";  // 1023 characters
  // The text before the quoted order takes 54 characters, so only the first 969 characters of the
  // order fit into 1023; the closing quote and bracket are lost.
  const std::string quoted_lehre =
      ("Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`" + lehre + "')").substr(0, 1023);
  // A recruit costs $50 here: REKRUTIERE 2 asks for $100, and 60 given leaves $40 open. Silver and
  // persons are settled only after the whole block, so a GIB counts whether it stands before or
  // after MACHE TEMP. An error about a TEMP unit carries the line that first names it, be that GIB
  // or MACHE. In the row giving ALLES, unit 1 has no long order and yet gets no warning.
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
  // Pieces of the messages that depend on records. Under -m the rows may still give other errors,
  // such as an unknown direction, so the test looks for these pieces instead of demanding empty
  // output.
  const char *bookkeeping_words[] = {"benoetigt", "erzeugt", "schon", "keinen langen",
                                     "ist eine TEMP"};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    const std::string file = one_unit(r.lines);
    EXPECT_EQ(messages(file), r.expected);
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
  // Each TEMP unit recruits one person and gets exactly the $50 this costs, so no complaint about
  // silver can hide or mimic a wrong return.
  EXPECT_EQ(messages(file), "");
}

}  // namespace
