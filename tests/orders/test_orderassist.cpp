// Orders that check themselves: the checker's findings for a unit's orders
// on the lines of the editor, the marks and texts in the orders window
// while the orders are typed, and the completion of order words from the
// checker's vocabulary and the units of the region.
#include "client/orders/orderassist.h"
#include "client/orders/orderedit.h"
#include "tests/support/unit_world_test.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform;

using Lines = std::vector<std::string>;

constexpr uint8_t Befehl = 0, Beschreibung = 1;

std::string Findings(const Lines& orders) {
  std::string out;
  std::vector<std::string> cp;
  for (const auto& o : orders) cp.push_back(cp437::From_Utf8(o));
  for (const TEditor_Finding& f : Check_Order_Lines(cp))
    out += std::to_string(f.line) + (f.error ? " E " : " W ") + f.text + "\n";
  return out;
}

TEST(Check_Order_Lines, FindsWhatOrakelFindsOnTheLinesOfTheOrders) {
  // an unknown order, a misspelt item, two long orders and a temporary
  // unit whose recruits cost more than the silver the check gives it
  const Lines orders = {"ARBEITE",      "FOO BAR",        "GIB 12 5 Schwertr", "LERNE Handeln",
                        "MACHE TEMP 1", "REKRUTIERE 400", "LERNE Taktik",      "ENDE"};
  EXPECT_EQ(Findings(orders),
            "2 E Fehler: Befehl nicht erkannt.\n"
            "3 E Fehler: Objekt nicht erkannt.\n"
            "4 E Fehler: Einheit 1 hat schon einen langen Befehl auf Zeile 1 (`ARBEITE').\n"
            "5 E Fehler: TEMP 1 benoetigt noch $4000.\n");
}

TEST(Check_Order_Lines, EachFindingOnItsLine) {
  struct Case {
    const char* name;
    Lines orders;
    std::string found;
  } cases[] = {
      {"clean", {"ARBEITE", "; eine Notiz", "", "BENENNE EINHEIT \"Holz\""}, ""},
      {"no long order: on the first line, for the unit", {"BENENNE EINHEIT \"Holz\""},
       "1 W Warnung: Einheit 1 hat keinen langen Befehl bekommen.\n"},
      {"stored umlauts are no mistake", {"LERNE Holzfällen"}, ""},
      {"a capital umlaut stays one", {"LERNE HOLZFÄLLEN"},
       "1 E Fehler: Talent nicht erkannt.\n1 W Warnung: Einheit 1 hat keinen langen Befehl bekommen.\n"},
      {"a temporary unit without persons or a long order",
       {"ARBEITE", "MACHE T 2", "ENDE"},  // "T" names no TEMP for the check's frame
       "2 W Warnung: TEMP 2 hat keinen langen Befehl bekommen.\n"
       "2 E Fehler: TEMP 2 benoetigt noch Personen.\n"},
      {"a second EINHEIT names the frame's line as 0", {"ARBEITE", "EINHEIT 1"},
       "2 E Fehler: Einheit 1 hat schon auf Zeile 0 Befehle bekommen.\n"},
      {"a warning on the order's line", {"ARBEITE", "PASSWORT"}, "2 W Warnung: Passwort geloescht.\n"},
      {"nothing at all", {}, "1 W Warnung: Einheit 1 hat keinen langen Befehl bekommen.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Findings(c.orders), c.found) << c.name;
}

// ------------------------------------------------------------ completion

std::string Completed(const std::string& line, int col = 0) {
  const std::string cp = cp437::From_Utf8(line);
  const TEditor_Completion c = Complete_Order_Word(cp, col ? col : static_cast<int>(cp.size()) + 1, {12, 34, 120});
  std::string out = std::to_string(c.from) + ":";
  for (const auto& w : c.candidates) out += " " + w;
  return out;
}

TEST(Complete_Order_Word, OffersWhatTheOrderTakesWhereTheCursorStands) {
  struct Case {
    std::string line;
    int col;
    std::string shown;
  } cases[] = {
      {"LER", 0, "1: LERNE"},
      {"ler", 0, "1: LERNE"},
      {"  LER", 0, "3: LERNE"},
      {"ARBEITE", 0, "1: ARBEITEN"},  // the abbreviation becomes the full word
      {"B", 0, "1: BENENNE BEKLAUE BELAGERE BESCHREIBE BETRETE BEWACHE BOTSCHAFT"},
      {"LERNE Schw", 0, "7: Schwertkampf"},
      {"LERNE S", 0, "7: Schwertkampf Speerkampf Schiffsbau Segeln Steinbau Strassenbau"},
      {"LERNE Hieb", 0, "7:"},  // no such skill in this edition
      {"GIB 12 5 Schw", 0, "10: Schwerter"},
      {"GIB 12 1 Schw", 0, "10: Schwert"},
      {"GIB 12 5 s", 0, "10: SILBER Steinquader Schwerter Speere Seidenballen Schildsteine"},
      {"GIB TEMP 3 2 Pf", 0, "14: Pferde"},
      {"GIB 12 5 Myr", 0, "10: \"Myrrhe Saeckchen\""},
      {"GIB 12 5 \"Myr", 0, "11: Myrrhe Saeckchen\""},
      {"GIB 1", 0, "5: 12 120"},
      {"GIB ", 0, "5: BAUERN TEMP 12 34 120"},
      {"GIB 12 A", 0, "8: ALLES Adlerauge \"Auge der Nacht\""},
      {"LIEFERE N", 0, "9: NICHT"},
      {"ATTACKIERE 3", 0, "12: 34"},
      {"NACH O W", 0, "8: Westen"},
      {"MACHE L", 0, "7: Langboot"},
      {"MACHE 3 S", 0, "9: Steinquader Schwerter Speere"},
      {"ZAUBERE Feu", 0, "9:"},  // a combat spell is none for ZAUBERE
      {"KAMPFZAUBER Feu", 0, "13: Feuerball"},
      {"KAUFE 5 J", 0, "9: Juwelen"},
      {"VERKAUFE W", 0, "10: \"Weihrauch Kiste\""},
      {"SENDE Z", 0, "7: ZEITUNG ZIPPED"},
      {"BENENNE E", 0, "9: EINHEIT"},
      {"BOTSCHAFT EINHEIT 1", 0, "19: 12 120"},
      {"KAEMPFE H", 0, "9: HINTEN"},
      {"ARBEITE ; LER", 0, "11:"},  // in a comment
      {"LERNE Taktik", 9, "7: Taktik Tarnung"},  // the word before the cursor
      {"XYZ LER", 0, "5:"},  // no order: nothing to offer
  };
  for (const Case& c : cases) EXPECT_EQ(Completed(c.line, c.col), c.shown) << c.line;
}

// ------------------------------------------------------------ in the editor

class Order_Assist_Test : public Unit_World_Test {
 protected:
  // Own unit 12 with its orders and a foreign unit 77 in a region of the
  // current report; unit 12 in the unit buffer, as the unit list leaves it.
  void Units(const Lines& orders) {
    Region(1, 1, "Hochwald");
    Unit_Spec foreign;
    foreign.number = 77;
    foreign.party = 7;
    foreign.lines = {{Beschreibung, "fremd"}};
    Unit(foreign);
    Unit_Spec s;
    s.number = 12;
    s.lines = {{Beschreibung, "eine Beschreibung"}};
    for (const auto& o : orders) s.lines.push_back({Befehl, cp437::From_Utf8(o)});
    Unit(s);
    ASSERT_TRUE(Go_Unit(12));
  }
  void Keys(const std::string& utf8) { hb->Push_Text(cp437::From_Utf8(utf8)); }
  void Ctrl_K(char c) {
    hb->Push_Key(k::C_CTRL_K);
    hb->Push_Key(static_cast<uint8_t>(c));
  }
  void Pause() {
    for (int i = 0; i < 40; ++i) hb->Push_Idle();
  }
  void Save_And_Leave_Keys() { hb->Push_Ext(k::K_F10); }
  // The orders window of size 1: line 1 on row 37, the finding text on
  // row 47, the marks in column 2.
  static std::string Mark(int line) { return Row(36 + line, 2, 2); }
  static std::string Finding_Text() { return Row_Trim(47, 3, 77); }
};

TEST_F(Order_Assist_Test, MarksAppearWhereTheOrdersAreWrongAndGoWhenTheyAreFixed) {
  Settings.checker_path = ORAKEL_PATH;
  Units({"ARBEITE", "FOO", "LERNE Handeln"});
  const std::string frame = "▐";  // the orders window's left edge
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Mark(1), frame) << "no mark on a good line";
  EXPECT_EQ(Mark(2), "!");
  EXPECT_EQ(Mark(3), "!");
  EXPECT_EQ(Attr_At(2, 38), 0x4F);
  EXPECT_EQ(Mark(4), frame);
  const std::string rule = Finding_Text();
  EXPECT_NE(rule.find("─"), std::string::npos) << "the cursor line has no finding: the window's rule stays";

  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Ext(k::K_DOWN);
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Finding_Text(), "Fehler: Befehl nicht erkannt.");
  EXPECT_EQ(Attr_At(3, 47), 0x4F);

  // Both wrong lines go, a long order is typed in their place: when the
  // typing pauses, it is marked as the second long order.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Ext(k::K_DOWN);
  hb->Push_Ext(k::K_DOWN);
  hb->Push_Key(k::C_CTRL_Y);
  hb->Push_Ext(k::K_UP);
  hb->Push_Key(k::C_CTRL_Y);
  Keys("LERNE Taktik");
  Pause();
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Row_Trim(38, 3, 77), "LERNE Taktik");
  EXPECT_EQ(Mark(2), "!");
  EXPECT_EQ(Finding_Text(), "Fehler: Einheit 1 hat schon einen langen Befehl auf Zeile 1 (`ARBEITE').");

  // Fixed: no mark is left, the rule is back.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Ext(k::K_DOWN);
  hb->Push_Key(k::C_CTRL_Y);
  hb->Push_Ext(k::K_UP);
  hb->Push_Key(k::C_CTRL_Y);
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Row_Trim(37, 3, 77), "LERNE Handeln");
  EXPECT_EQ(Mark(1), frame);
  EXPECT_EQ(Mark(2), frame);
  EXPECT_EQ(Finding_Text(), rule);
}

TEST_F(Order_Assist_Test, TheMarksNeverChangeTheOrders) {
  Settings.checker_path = ORAKEL_PATH;
  Units({"ARBEITE", "FOO"});
  Keys("X");
  Pause();
  Save_And_Leave_Keys();
  hb->Push_Key(k::C_ENTER);  // the checker's report when leaving
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"XARBEITE", "FOO"}));
}

TEST_F(Order_Assist_Test, WithoutACheckerNothingIsMarked) {
  Units({"ARBEITE", "FOO"});
  hb->Push_Ext(k::K_DOWN);
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Mark(2), "▐");
  EXPECT_NE(Finding_Text().find("─"), std::string::npos);
}

TEST_F(Order_Assist_Test, MonochromeMarksAreInverseAndBright) {
  Toolkit_Init(50, true);
  Explode.enabled = false;
  Settings.checker_path = ORAKEL_PATH;
  Units({"FOO", "PASSWORT", "ARBEITE"});
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Mark(1), "!");
  EXPECT_EQ(Attr_At(2, 37), 0x70);
  EXPECT_EQ(Mark(2), "?");
  EXPECT_EQ(Attr_At(2, 38), 0x0F);
}

TEST_F(Order_Assist_Test, CompletionFromTheVocabularyAndTheUnitsOfTheRegion) {
  Units({});
  Keys("ler");
  Ctrl_K('E');
  Keys(" Schw");
  Ctrl_K('E');
  hb->Push_Key(k::C_ENTER);
  Keys("GIB 7");
  Ctrl_K('E');
  Keys(" 5 Schw");
  Ctrl_K('E');
  hb->Push_Key(k::C_ENTER);
  hb->Push_Ext(k::K_F6);  // the unit's own description: the unit buffer is the unit's
  Save_And_Leave_Keys();
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12),
            (Lines{"LERNE Schwertkampf", "GIB 77 5 Schwerter", "BESCHREIBE EINHEIT \"", "  eine Beschreibung\""}));
}

TEST_F(Order_Assist_Test, SeveralCandidatesComeInAPickList) {
  Units({});
  Keys("LERNE S");
  Ctrl_K('E');
  Until_Wait([] { Edit_Commands(); });
  EXPECT_TRUE(On_Screen(" Schwertkampf"));
  EXPECT_TRUE(On_Screen(" Strassenbau"));
  // the list below the cursor line
  EXPECT_NE(Row(39).find("Schwertkampf"), std::string::npos) << Row(39);
}

}  // namespace
