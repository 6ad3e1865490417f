// Every order: its arguments, messages and echo (unit bookkeeping off), and
// which orders are long orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orakel_run.h"

using orakel_test::one_unit;
using orakel_test::scratch;
using orakel_test::unit1_output;

namespace {

// Message lines for an order on line 3; `text` defaults to the order itself.
std::string E(const std::string &message, const std::string &text) {
  return "f.txt:3: Fehler: " + message + ".\n  `" + text + "'\n";
}
// Same layout as E with the other severity word, so a row also pins down whether a problem counts
// as an error or as a warning.
std::string W(const std::string &message, const std::string &text) {
  return "f.txt:3: Warnung: " + message + ".\n  `" + text + "'\n";
}
// Orders are echoed eight spaces deep, four more than the EINHEIT line they belong to.
std::string echo2(const std::string &line) { return "        " + line + "\n"; }

// An order that draws several messages lists them in the order they are printed, with the echo
// last.
struct row {
  std::string order;
  std::string expected;  // messages and echo of the order
};

// Each row is a separate run of the program on a file with this single order, so rows cannot
// influence each other. unit1_output passes -m, which keeps the missing long order from adding a
// warning, and -s, which puts messages and echo on one stream so that their sequence can be
// compared.
void check_rows(const std::vector<row> &rows) {
  for (const auto &r : rows) {
    SCOPED_TRACE(r.order);
    EXPECT_EQ(unit1_output(one_unit({r.order})), r.expected);
  }
}

// An unrecognised order is not echoed, so the error is the whole expected text. BURG is a known
// object word, as in BETRETE BURG, but that does not make it an order.
TEST(CheckerOrders, NotAKeyword) {
  check_rows({
      {"BURG 5", E("Befehl nicht erkannt", "BURG 5")},
      {"XYZ", E("Befehl nicht erkannt", "XYZ")},
      {"ARBEITENX", E("Befehl nicht erkannt", "ARBEITENX")},  // longer than the keyword
  });
}

// The echo writes out the full keyword, so the abbreviation ARB comes back as ARBEITEN, and the
// words after it are dropped.
TEST(CheckerOrders, OrdersWithoutArguments) {
  check_rows({
      {"ARBEITEN", echo2("ARBEITEN")},
      {"ARB egal was", echo2("ARBEITEN")},  // arguments after those named are not examined
      {"UNTERHALTEN", echo2("UNTERHALTEN")},
      {"VERLASSE", echo2("VERLASSE")},
      {"ZERSTOEREN", echo2("ZERSTOEREN")},
      {"ENDE", echo2("ENDE")},
  });
}

// Numbers wrap at 16 bits: 70000 - 65536 = 4464. A word that is no number gives unit 0 with a
// warning, whereas a missing argument is an error and leaves the echo without a number. T is short
// for TEMP, and TEMP without a number after it counts as missing too.
TEST(CheckerOrders, UnitArguments) {
  // LEHRE reads units until the first word that is none, so in "5 x 6" the x ends the list without
  // a message and the 6 is lost.
  check_rows({
      {"ATTACKIERE 12", echo2("ATTACKIERE 12")},
      {"ATTACKIERE", E("Einheit fehlt", "ATTACKIERE") + echo2("ATTACKIERE")},
      {"ATTACKIERE x", W("Einheit 0 verwendet", "ATTACKIERE x") + echo2("ATTACKIERE 0")},
      {"ATTACKIERE TEMP 3", echo2("ATTACKIERE TEMP 3")},
      {"ATTACKIERE T", E("Einheit fehlt", "ATTACKIERE T") + echo2("ATTACKIERE TEMP")},
      {"ATTACKIERE BAUERN", echo2("ATTACKIERE BAUERN")},
      {"ATTACKIERE -7", echo2("ATTACKIERE -7")},  // no floor for unit numbers
      {"ATTACKIERE 70000", echo2("ATTACKIERE 4464")},
      {"BEKLAUE 5", echo2("BEKLAUE 5")},
      {"FOLGE 5", echo2("FOLGE 5")},
      {"FOLGE", E("Einheit fehlt", "FOLGE") + echo2("FOLGE")},
      {"KONTAKTIERE 5", echo2("KONTAKTIERE 5")},
      {"LEHRE 5 6 TEMP 7", echo2("LEHRE 5 6 TEMP 7")},
      {"LEHRE 5 x 6", echo2("LEHRE 5")},
      {"LEHRE", E("Einheit fehlt", "LEHRE") + echo2("LEHRE")},
      {"LEHRE TEMP", E("Einheit fehlt", "LEHRE TEMP") + echo2("LEHRE TEMP")},
  });
}

// Party 0 is warned about whether it was written as 0 or came from a word such as x. As with
// units, a negative number passes unchanged.
TEST(CheckerOrders, PartyArguments) {
  check_rows({
      {"FINDE ALLES", echo2("FINDE ALLES")},
      {"FINDE 12", echo2("FINDE 12")},
      {"FINDE -3", echo2("FINDE -3")},
      {"FINDE", E("Partei fehlt", "FINDE") + echo2("FINDE")},
      {"FINDE x", W("Partei 0 verwendet", "FINDE x") + echo2("FINDE 0")},
      {"HELFE 7", echo2("HELFE 7")},
      {"HELFE 7 NICHT", echo2("HELFE 7 NICHT")},
      {"HELFE 0 N", W("Partei 0 verwendet", "HELFE 0 N") + echo2("HELFE 0 NICHT")},
      {"HELFE", E("Partei fehlt", "HELFE") + echo2("HELFE")},
  });
}

// An unknown word after BEWACHE or KAEMPFE is ignored without a message, while SAMMEL and SENDE
// insist on a valid parameter. Parameters may be shortened and written in either case, as h for
// HINTEN and zip for ZIPPED show.
TEST(CheckerOrders, SimpleParameters) {
  // NICHT is still read after an unknown SENDE option, so the echo keeps it although the option
  // itself is gone. SAMMEL treats a negative amount like a missing one.
  check_rows({
      {"BEWACHE", echo2("BEWACHE")},
      {"BEWACHE NICHT", echo2("BEWACHE NICHT")},
      {"BEWACHE bitte", echo2("BEWACHE")},
      {"KAEMPFE", echo2("KAEMPFE")},
      {"KAEMPFE HINTEN", echo2("KAEMPFE HINTEN")},
      {"KAEMPFE h", echo2("KAEMPFE HINTEN")},
      {"KAEMPFE NICHT", echo2("KAEMPFE NICHT")},
      {"KAEMPFE VORNE", echo2("KAEMPFE")},
      {"SAMMEL ALLES", echo2("SAMMEL ALLES")},
      {"SAMMEL BEUTE", echo2("SAMMEL BEUTE")},
      {"SAMMEL 100", echo2("SAMMEL 100 SILBER")},
      {"SAMMEL -5", E("Silber-Betrag fehlt", "SAMMEL -5") + echo2("SAMMEL")},
      {"SAMMEL", E("Silber-Betrag fehlt", "SAMMEL") + echo2("SAMMEL")},
      {"SENDE ZEITUNG", echo2("SENDE \"ZEITUNG\"")},
      {"SENDE zip NICHT", echo2("SENDE \"ZIPPED\" NICHT")},
      {"SENDE Post", E("Option unbekannt", "SENDE Post") + echo2("SENDE")},
      {"SENDE Post NICHT", E("Option unbekannt", "SENDE Post NICHT") + echo2("SENDE NICHT")},
      {"STIRB geheim", echo2("STIRB \"geheim\"")},
      {"STIRB", echo2("STIRB \"\"")},
  });
}

// Castle numbers wrap like unit numbers, 70000 becoming 4464, but a negative one counts as
// missing. Digits are read up to the first other character, so 12abc is 12. When the number is
// missing, REKRUTIERE echoes a 0 and BELAGERE echoes nothing.
TEST(CheckerOrders, Numbers) {
  // TREIBE rounds down to whole tens: 125 becomes 120, and 5 becomes 0, which is echoed like an
  // order without an amount.
  check_rows({
      {"BELAGERE 7", echo2("BELAGERE 7")},
      {"BELAGERE", E("Nummer der Burg fehlt", "BELAGERE") + echo2("BELAGERE")},
      {"BELAGERE -5", E("Nummer der Burg fehlt", "BELAGERE -5") + echo2("BELAGERE")},
      {"BELAGERE 70000", echo2("BELAGERE 4464")},
      {"BELAGERE 12abc", echo2("BELAGERE 12")},
      {"FORSCHEN", echo2("FORSCHEN")},
      {"FORSCHEN 3", echo2("FORSCHEN 3")},
      {"REKRUTIERE 3", echo2("REKRUTIERE 3")},
      {"REKRUTIERE", E("Anzahl Rekruten fehlt", "REKRUTIERE") + echo2("REKRUTIERE 0")},
      {"TREIBE 125", echo2("TREIBE 120 SILBER AN STEUERN EIN")},
      {"TREIBE 5", echo2("TREIBE STEUERN EIN")},
      {"TREIBE", echo2("TREIBE STEUERN EIN")},
  });
}

// Two different errors are kept apart: a word that is no object at all (Haus, Ding), and a known
// object that the order cannot be used on (BAUERN for BENENNE, PARTEI for BESCHREIBE, REGION for
// BETRETE). In both cases the echo stops after the keyword. A missing name is an error, but a
// missing password is just a warning, since PASSWORT alone deletes it.
TEST(CheckerOrders, ObjectsAndNames) {
  // One character over the limit of 80. The message shows the first 60 characters of the order, 15
  // for "BENENNE SCHIFF " and 45 of the name, while the echo still carries all 81: the limit warns
  // but does not cut the text.
  const std::string long_name(81, 'n');
  check_rows({
      {"BENENNE EINHEIT Hugo", echo2("BENENNE EINHEIT \"Hugo\"")},
      {"BENENNE P \"Die Roten\"", echo2("BENENNE PARTEI \"Die Roten\"")},
      {"BENENNE BURG", E("Text fehlt", "BENENNE BURG") + echo2("BENENNE BURG \"\"")},
      {"BENENNE BAUERN x", E("Objekt kann nicht umbenannt werden", "BENENNE BAUERN x") +
                               echo2("BENENNE")},
      {"BENENNE Haus x", E("Objekt nicht erkannt", "BENENNE Haus x") + echo2("BENENNE")},
      {"BENENNE SCHIFF " + long_name,
       W("Text zu lang (max. 80)", "BENENNE SCHIFF " + std::string(45, 'n') + "...") +
           echo2("BENENNE SCHIFF \"\n" + long_name + "\"")},
      {"BESCHREIBE SCHIFF \"Ein schnelles Schiff\"",
       echo2("BESCHREIBE SCHIFF \"Ein schnelles Schiff\"")},
      {"BESCHREIBE PARTEI x",
       E("Objekt kann nicht beschrieben werden", "BESCHREIBE PARTEI x") + echo2("BESCHREIBE")},
      {"BESCHREIBE Ding x", E("Objekt nicht erkannt", "BESCHREIBE Ding x") + echo2("BESCHREIBE")},
      {"BETRETE BURG 12", echo2("BETRETE BURG 12")},
      {"BETRETE SCHIFF", E("Nummer des Objektes fehlt", "BETRETE SCHIFF") +
                             echo2("BETRETE SCHIFF")},
      {"BETRETE REGION 5",
       E("Objekt kann nicht beschrieben werden", "BETRETE REGION 5") + echo2("BETRETE")},
      {"BETRETE Haus 5", E("Objekt nicht erkannt", "BETRETE Haus 5") + echo2("BETRETE")},
      {"PASSWORT", W("Passwort geloescht", "PASSWORT") + echo2("PASSWORT")},
      {"PASSWORT geheim", echo2("PASSWORT \"geheim\"")},
  });
}

// The echo puts a text too long for its line on new lines after the opening quote and breaks it at
// white space.
TEST(CheckerOrders, LongTextsAreWrappedInTheEcho) {
  std::string words, wrapped;  // 20 words of 9 letters: lines of 59, 59, 59 and 19 characters
  for (int i = 0; i < 20; ++i) {
    if (i) words += ' ';
    // Six words with their five spaces make 59 characters; a seventh would bring the line to 69,
    // past the 68 that are searched for a break. So the break falls before words 6, 12 and 18,
    // counted from 0.
    if (i) wrapped += (i % 6 == 0) ? '\n' : ' ';
    words += "abcdefghi";
    wrapped += "abcdefghi";
  }
  // Longer than 68 characters without a space, so the first possible break is the space before yy.
  std::string unbroken(70, 'x');
  check_rows({
      {"BESCHREIBE REGION \"" + words + "\"",
       echo2("BESCHREIBE REGION \"\n" + wrapped + "\"")},
      // No white space in the first 68 characters: the line runs on to the next one.
      {"BESCHREIBE REGION \"" + unbroken + " yy\"",
       echo2("BESCHREIBE REGION \"\n" + unbroken + "\nyy\"")},
      // Short enough for the echo line: not broken.
      {"BESCHREIBE REGION \"abc def\"", echo2("BESCHREIBE REGION \"abc def\"")},
  });
}

// AN may be left out and is put back in the echo. The quotes around a text are optional on input
// as well. EINHEIT takes a list of numbers, and the first word that is no number starts the text.
TEST(CheckerOrders, Messages) {
  // With an unknown recipient the text is dropped, and the echo ends in the space that follows AN.
  // That trailing space is part of the expected output.
  check_rows({
      {"BOTSCHAFT AN EINHEIT 12 34 \"Hallo ihr\"", echo2("BOTSCHAFT AN EINHEIT 12 34 \"Hallo ihr\"")},
      {"BOTSCHAFT PARTEI 7 Hallo", echo2("BOTSCHAFT AN PARTEI 7 \"Hallo\"")},
      {"BOTSCHAFT REGION \"An alle\"", echo2("BOTSCHAFT AN REGION \"An alle\"")},
      {"BOTSCHAFT AN REGION Hallo", echo2("BOTSCHAFT AN REGION \"Hallo\"")},
      {"BOTSCHAFT AN Hans Hallo", E("Empfaenger fehlt", "BOTSCHAFT AN Hans Hallo") +
                                      echo2("BOTSCHAFT AN ")},
      {"BOTSCHAFT EINHEIT 12", E("Text fehlt", "BOTSCHAFT EINHEIT 12") +
                                   echo2("BOTSCHAFT AN EINHEIT 12 \"\"")},
  });
}

// A text counts as an email address when it begins with internet: in upper or lower case and has a
// usable address after it, possibly in angle brackets behind a name. Anything else is kept as a
// postal address, with a warning that email delivery ends. The line naming the new address carries
// no file name or line number, so it is written out here without E or W.
TEST(CheckerOrders, Address) {
  // Makes a text of 9 + 200 + 1 + 250 = 460 characters, over the limit of 400, around an address
  // of 451.
  const std::string local(200, 'a'), domain(250, 'b');
  const std::string too_long = "internet:" + local + "@" + domain;
  // Cut at 60 characters again: 17 for "ADRESSE internet:" and 43 of the local part. The first
  // message shortens the order, so the two that follow show the same text.
  const std::string shown = "ADRESSE internet:" + std::string(43, 'a') + "...";
  // Messages show the order in its inner form, where the quotes are gone and spaces inside them
  // have become underscores; the echo turns them back. An underscore meant as such is written with
  // a backslash, as in the hans\_w row.
  check_rows({
      {"ADRESSE \"internet: foo.bar@example.com\"",
       "Neue email Adresse: foo.bar@example.com.\n" +
           echo2("ADRESSE \"internet: foo.bar@example.com\"")},
      {"ADRESSE Internet:<hans\\_w@mail-x.de>",
       "Neue email Adresse: hans_w@mail-x.de.\n" + echo2("ADRESSE \"Internet:<hans_w@mail-x.de>\"")},
      {"ADRESSE \"internet: Hans W <hw@x.de>\"",
       "Neue email Adresse: hw@x.de.\n" + echo2("ADRESSE \"internet: Hans W <hw@x.de>\"")},
      {"ADRESSE \"Hans Meier, Dorfstrasse 1\"",
       W("Keine Zustellung per email mehr", "ADRESSE Hans_Meier,_Dorfstrasse_1") +
           echo2("ADRESSE \"Hans Meier, Dorfstrasse 1\"")},
      {"ADRESSE INTERNET:ohne-at", W("Keine Zustellung per email mehr", "ADRESSE INTERNET:ohne-at") +
                                       echo2("ADRESSE \"INTERNET:ohne-at\"")},
      {"ADRESSE", E("Text fehlt", "ADRESSE") + W("Keine Zustellung per email mehr", "ADRESSE") +
                      echo2("ADRESSE \"\"")},
      {"ADRESSE " + too_long, W("Text zu lang (max. 400)", shown) + E("Adresse zu lang", shown) +
                                  W("Keine Zustellung per email mehr", shown) +
                                  echo2("ADRESSE \"\n" + too_long + "\"")},
  });
}

// Combat spells belong to KAMPFZAUBER and the others to ZAUBERE; using the wrong order names the
// spell in the error and leaves it out of the echo. ZEIGE accepts both kinds and gives no message
// for an unknown one. Names may be shortened and are echoed in full, so schw gives Schwarzer Wind.
TEST(CheckerOrders, Spells) {
  // Teleportation needs a target and at least one more unit. BAUERN is echoed but does not count
  // as a unit: alone it draws both errors, while after 5 and TEMP 2 the need is already met and
  // just the error about BAUERN remains. KAMPFZAUBER ALLES is reported as unknown, yet ALLES still
  // appears in the echo.
  check_rows({
      {"KAMPFZAUBER Feuerball", echo2("KAMPFZAUBER \"Feuerball\"")},
      {"KAMPFZAUBER schw", echo2("KAMPFZAUBER \"Schwarzer Wind\"")},
      {"KAMPFZAUBER Heilung", E("\"Heilung\" ist kein Kampfzauber", "KAMPFZAUBER Heilung") +
                                  echo2("KAMPFZAUBER")},
      {"KAMPFZAUBER Quatsch", E("Zauberspruch nicht erkannt", "KAMPFZAUBER Quatsch") +
                                  echo2("KAMPFZAUBER")},
      {"KAMPFZAUBER ALLES", E("Zauberspruch nicht erkannt", "KAMPFZAUBER ALLES") +
                                echo2("KAMPFZAUBER ALLES")},
      {"ZAUBERE Heilung", echo2("ZAUBERE \"Heilung\"")},
      {"ZAUBERE Hain", echo2("ZAUBERE \"Hain der 1000 jaehrigen Eichen\"")},
      {"ZAUBERE Feuerball", E("\"Feuerball\" ist ein Kampfzauber", "ZAUBERE Feuerball") +
                                echo2("ZAUBERE")},
      {"ZAUBERE", E("Zauberspruch nicht erkannt", "ZAUBERE") + echo2("ZAUBERE")},
      {"ZAUBERE Teleportation 5 6", echo2("ZAUBERE \"Teleportation\" 5 6")},
      {"ZAUBERE Teleportation 5",
       E("Weitere Einheit fehlt", "ZAUBERE Teleportation 5") + echo2("ZAUBERE \"Teleportation\" 5")},
      {"ZAUBERE Teleportation", E("Ziel-Einheit und eine weitere Einheit fehlen", "ZAUBERE Teleportation") +
                                    echo2("ZAUBERE \"Teleportation\"")},
      {"ZAUBERE Teleportation BAUERN",
       E("Bauern koennen nicht teleportiert werden", "ZAUBERE Teleportation BAUERN") +
           E("Ziel-Einheit und eine weitere Einheit fehlen", "ZAUBERE Teleportation BAUERN") +
           echo2("ZAUBERE \"Teleportation\" BAUERN")},
      {"ZAUBERE Teleportation 5 TEMP 2 BAUERN",
       E("Bauern koennen nicht teleportiert werden", "ZAUBERE Teleportation 5 TEMP 2 BAUERN") +
           echo2("ZAUBERE \"Teleportation\" 5 TEMP 2 BAUERN")},
      {"ZAUBERE Donnerbeben 7", echo2("ZAUBERE \"Donnerbeben\" 7")},
      {"ZAUBERE Donner", E("Burg fehlt", "ZAUBERE Donner") + echo2("ZAUBERE \"Donnerbeben\"")},
      {"ZAUBERE Totenruf Geist \"Ein alter Geist\"",
       echo2("ZAUBERE \"Totenruf\" \"Geist\" \"Ein alter Geist\"")},
      {"ZAUBERE Schattenritter", echo2("ZAUBERE \"Schattenritter\"")},
      {"ZEIGE Feuerball", echo2("ZEIGE \"Feuerball\"")},
      {"ZEIGE Heilung", echo2("ZEIGE \"Heilung\"")},
      {"ZEIGE Teleportation 5", echo2("ZEIGE \"Teleportation\"")},  // no arguments of its own
      {"ZEIGE ALLES", echo2("ZEIGE ALLES")},
      {"ZEIGE Quatsch", echo2("ZEIGE")},
  });
}

// The item name follows the amount: Schwert for 1 or 0, Schwerter for 2, whichever form was
// written. PERSONEN stays plural even for 1. An amount of zero or less is an error, but the order
// is still echoed in full.
TEST(CheckerOrders, Giving) {
  // Reported as an error although the order goes on with the replacement, which is why the echo
  // names Bogen or Boegen according to the amount.
  const std::string bow = "'Langbogen' wurde durch 'Bogen' ersetzt.";
  // A bare GIB runs through each of its checks, so the missing unit, the zero amount and the
  // missing item are reported one after the other. K could begin KOMMANDO as well, but the spell
  // wins. Langschwert shares just its first letters with Langbogen and so stays an unknown object,
  // while lang, being a beginning of it, is replaced.
  check_rows({
      {"GIB 5 ZAUBERBUCH", echo2("GIB 5 ZAUBERBUCH")},
      {"GIB 5 ALLES", echo2("GIB 5 ALLES")},
      {"GIB 5 K", echo2("GIB 5 \"Klauen der Tiefe\"")},  // a spell before an amount
      {"GIB 5 Teleportation 7", echo2("GIB 5 \"Teleportation\"")},
      {"GIB 5 KOMMANDO", echo2("GIB 5 KOMMANDO")},
      {"GIB 5 EINHEIT", echo2("GIB 5 EINHEIT")},
      {"GIB 5 10 SILBER", echo2("GIB 5 10 SILBER")},
      {"GIB 5 2 PERSONEN", echo2("GIB 5 2 PERSONEN")},
      {"GIB TEMP 2 1 PERSON", echo2("GIB TEMP 2 1 PERSONEN")},
      {"GIB BAUERN 10 SILBER", echo2("GIB BAUERN 10 SILBER")},
      {"GIB 5 2 Schwert", echo2("GIB 5 2 \"Schwerter\"")},
      {"GIB 5 1 Schwert", echo2("GIB 5 1 \"Schwert\"")},
      {"GIB 5 1 Schwerter", echo2("GIB 5 1 \"Schwert\"")},
      {"GIB 5 0 Schwert", E("Kein Effekt", "GIB 5 0 Schwert") + echo2("GIB 5 0 \"Schwert\"")},
      {"GIB 5 -3 SILBER", E("Kein Effekt", "GIB 5 -3 SILBER") + echo2("GIB 5 -3 SILBER")},
      {"GIB 5 3 Dings", E("Objekt nicht erkannt", "GIB 5 3 Dings") + echo2("GIB 5 3")},
      {"GIB 5 3 BURG", E("Objekt nicht erkannt", "GIB 5 3 BURG") + echo2("GIB 5 3")},
      {"GIB", E("Einheit fehlt", "GIB") + E("Kein Effekt", "GIB") +
                  E("Objekt nicht erkannt", "GIB") + echo2("GIB 0")},
      {"LIEFERE NICHT", echo2("LIEFERE NICHT")},
      {"LIEFERE 5 100 SILBER", echo2("LIEFERE 5 100 SILBER")},
      {"LIEFERE 5 ALLES", echo2("LIEFERE 5 ALLES")},
      {"GIB NICHT 1 Pferd", W("Einheit 0 verwendet", "GIB NICHT 1 Pferd") +
                                echo2("GIB 0 1 \"Pferd\"")},  // NICHT cancels LIEFERE only
      // The Langbogen rule: any beginning of the word, or a word beginning with it.
      {"GIB 5 2 Langbogen", E(bow, "GIB 5 2 Langbogen") + echo2("GIB 5 2 \"Boegen\"")},
      {"GIB 5 2 LANGBOEGEN", E(bow, "GIB 5 2 LANGBOEGEN") + echo2("GIB 5 2 \"Boegen\"")},
      {"GIB 5 1 lang", E(bow, "GIB 5 1 lang") + echo2("GIB 5 1 \"Bogen\"")},
      {"GIB 5 1 L", E(bow, "GIB 5 1 L") + echo2("GIB 5 1 \"Bogen\"")},
      {"GIB 5 1 Langbogenschuetze", E(bow, "GIB 5 1 Langbogenschuetze") + echo2("GIB 5 1 \"Bogen\"")},
      {"GIB 5 1 Langschwert", E("Objekt nicht erkannt", "GIB 5 1 Langschwert") + echo2("GIB 5 1")},
  });
}

// One line can hold several purchases and sales, joined by UND or by a further KAUFE or VERKAUFE,
// and the echo keeps the joining word. Without an amount the plural is used. After UND another
// luxury must follow; if it does not, the error comes after the first part has been accepted.
TEST(CheckerOrders, Luxuries) {
  check_rows({
      {"KAUFE 5 Juwel", echo2("KAUFE 5 \"Juwelen\"")},
      {"KAUFE 1 Juwel UND 3 Oel", echo2("KAUFE 1 \"Juwel\" UND 3 \"Oel Amphoren\"")},
      {"KAUFE 2 Balsam KAUFE 3 Seide", echo2("KAUFE 2 \"Balsamtoepfe\" KAUFE 3 \"Seidenballen\"")},
      {"KAU 2 Myrrhe VERK 2 Weihrauch",
       echo2("KAUFE 2 \"Myrrhe Saeckchen\" VERKAUFE 2 \"Weihrauch Kisten\"")},
      {"VERKAUFE 4 Weihrauch", echo2("VERKAUFE 4 \"Weihrauch Kisten\"")},
      {"VERKAUFE Gewuerz", echo2("VERKAUFE \"Gewuerzballen\"")},
      {"KAUFE", E("Kein Luxusgut", "KAUFE") + echo2("KAUFE")},
      {"KAUFE 5 Schwert", E("Kein Luxusgut", "KAUFE 5 Schwert") + echo2("KAUFE 5")},
      {"KAUFE 5 Juwel UND", E("Kein Luxusgut", "KAUFE 5 Juwel UND") +
                                echo2("KAUFE 5 \"Juwelen\" UND")},
  });
}

// A message shortens the order in place to 60 characters and "...": what
// stood behind is not read any more.
TEST(CheckerOrders, AMessageCutsTheRestOfTheOrder) {
  // KAUFE and nine times " 1 Juwel" make 5 + 9 * 8 = 77 characters, so the faulty word lies well
  // behind the cut at 60. The cut itself falls inside the seventh item: 5 + 6 * 8 = 53, and seven
  // more characters end in "Juwe".
  std::string order = "KAUFE", echo = "KAUFE";
  for (int i = 0; i < 9; ++i) order += " 1 Juwel", echo += " 1 \"Juwel\"";
  order += " 1 Schwert";  // past the cut, the last word
  echo += " 1";
  // The echo has all nine items and the last amount, since these were read before the error
  // shortened the order.
  check_rows({{order, E("Kein Luxusgut", order.substr(0, 60) + "...") + echo2(echo)}});
}

// Some words mean something else here than after GIB: Lang finds the ship Langboot before the
// Langbogen rule is tried, and B gives Boot. An item without an amount is echoed in the plural.
TEST(CheckerOrders, Making) {
  // Expected when nothing is named to be made. It is a warning, unlike the error for Juwel, which
  // is known but cannot be made.
  const std::string castle = "Einheit muss in einer Burg oder einem Schiff sein";
  // MACHE TEMP with a number is echoed twelve spaces deep, so that row spells out its indentation
  // instead of using echo2. Without the number the line goes back to the usual eight. A direction
  // after STRASSEN is not kept.
  check_rows({
      {"MACHE BURG", echo2("MACHE BURG")},
      {"MACHE BURG 12", echo2("MACHE BURG 12")},
      {"MACHE S 4", echo2("MACHE SCHIFF 4")},
      {"MACHE STRASSEN Norden", echo2("MACHE STRASSEN")},
      {"MACHE TEMP 4", "            MACHE TEMP 4\n"},
      {"MACHE TEMP", W("Keine Einheitsnummer", "MACHE TEMP") + echo2("MACHE TEMP")},
      {"MACHE B", echo2("MACHE \"Boot\"")},  // B is BAUERN, which MACHE leaves to the ship types
      {"MACHE Lang", echo2("MACHE \"Langboot\"")},
      {"MACHE Schwert", echo2("MACHE \"Schwerter\"")},
      {"MACHE 3 Schwert", echo2("MACHE 3 \"Schwerter\"")},
      {"MACHE Langbogen", E("'Langbogen' wurde durch 'Bogen' ersetzt.", "MACHE Langbogen") +
                              echo2("MACHE \"Boegen\"")},
      {"MACHE", W(castle, "MACHE") + echo2("MACHE")},
      {"MACHE 3", W(castle, "MACHE 3") + echo2("MACHE 3")},
      {"MACHE Juwel", E("Nicht machbar", "MACHE Juwel") + echo2("MACHE")},
      {"MACHE 3 Juwel", E("Nicht machbar", "MACHE 3 Juwel") + echo2("MACHE 3")},
  });
}

// At least one direction is required, but once one has been read an unknown word just ends the
// list. So "O x W" keeps Osten and drops the rest without a message, while "links" in first place
// is an error.
TEST(CheckerOrders, Directions) {
  check_rows({
      {"NACH N S O W", echo2("NACH \"Norden\" \"Sueden\" \"Osten\" \"Westen\"")},
      {"NACH links", E("Richtung nicht erkannt", "NACH links") + echo2("NACH")},
      {"NACH", E("Richtung nicht erkannt", "NACH") + echo2("NACH")},
      {"NACH O x W", echo2("NACH \"Osten\"")},
  });
}

// Skills are matched from their beginning without regard to case and echoed under their full name.
TEST(CheckerOrders, Skills) {
  check_rows({
      {"LERNE Reiten", echo2("LERNE \"Reiten\"")},
      {"LERNE tak", echo2("LERNE \"Taktik\"")},
      {"LERNE Wa", echo2("LERNE \"Waffenbau\"")},
      {"LERNE Fliegen", E("Talent nicht erkannt", "LERNE Fliegen") + echo2("LERNE")},
  });
}

// With bookkeeping on, an order after ARBEITEN (line 3) is reported as a
// second long order exactly when it is a long order.
TEST(CheckerOrders, WhichOrdersAreLong) {
  // The expected answer sits beside the order itself, because several orders are long with one
  // argument and not with another.
  struct long_row {
    std::string order;
    bool is_long;
  };
  // GIB and LIEFERE are long with ALLES but not with an amount. A failed order is not ruled out
  // either: BELAGERE without a number and LERNE with an unknown skill do not count, whereas NACH
  // links, a bare VERKAUFE and ZAUBERE with a combat spell do, in spite of their errors.
  const std::vector<long_row> rows = {
      {"ARBEITEN", true},         {"BEKLAUE 5", true},        {"BELAGERE 7", true},
      {"BELAGERE", false},        {"FOLGE 5", true},          {"FORSCHEN", true},
      {"GIB 5 ALLES", true},      {"GIB 5 10 SILBER", false}, {"GIB 5 KOMMANDO", false},
      {"KAUFE 1 Juwel", true},    {"VERKAUFE", true},         {"LEHRE 5", true},
      {"LERNE Reiten", true},     {"LERNE Fliegen", false},   {"LIEFERE 5 ALLES", true},
      {"LIEFERE 5 1 Pferd", false}, {"MACHE BURG", true},     {"MACHE STRASSEN", true},
      {"MACHE Boot", true},       {"MACHE 3 Schwert", true},  {"MACHE", true},
      {"MACHE Juwel", false},     {"NACH O", true},           {"NACH links", true},
      {"TREIBE", true},           {"UNTERHALTEN", true},      {"ZAUBERE Heilung", true},
      {"ZAUBERE Feuerball", true}, {"ATTACKIERE 5", false},   {"REKRUTIERE 2", false},
      {"ZEIGE Heilung", false},   {"KAMPFZAUBER Feuerball", false}, {"SAMMEL 5", false},
  };
  const std::string second =
      "f.txt:4: Fehler: Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`ARBEITEN').\n";
  for (const auto &r : rows) {
    SCOPED_TRACE(r.order);
    scratch s;
    s.write("f.txt", one_unit({"ARBEITEN", r.order}));
    // Calls run directly because unit1_output passes -m, which turns off the bookkeeping this
    // message depends on.
    auto out = s.run({"-s", "-q", "f.txt"}).out;
    // Compares both ways, so a short order that draws the message fails just like a long one that
    // does not. Other messages in the output are ignored.
    EXPECT_EQ(out.find(second) != std::string::npos, r.is_long);
  }
}

}  // namespace
