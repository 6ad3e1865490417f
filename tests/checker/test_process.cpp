// Party and unit blocks: what lies inside and outside them, and the echo's
// levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::check;
using orakel_test::E;
using orakel_test::W;

namespace {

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

TEST(CheckerBlocks, EchoLevelsFollowTempUnits) {
  const std::string file =
      "PARTEI 1 pw\nEINHEIT 5\nMACHE TEMP 1\nREKRUTIERE 1\nLERNE Reiten\nENDE\n"
      "GIB TEMP 1 50 SILBER\nARBEITEN\nEINHEIT 6\nMACHE TEMP 2\nARBEITEN\n"
      "EINHEIT 7\nARBEITEN\nNAECHSTER\n";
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

}  // namespace
