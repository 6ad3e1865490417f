// Order editing: the scratch file written and read back (umlauts, empty
// lines, a file that cannot be written or read), the editor run with its
// window, F10 and ESC, the F5, F6 and F8 keys, the check of the edited
// orders, one order for all units of a region, and the orders box.
#include <sys/stat.h>

#include "client/orders/orderedit.h"
#include "toolkit/text.h"
#include "tests/support/unit_world_test.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform;

using Lines = std::vector<std::string>;

// Kinds of a unit's lines. The kind is the first byte of the stored text, which is why Other_Lines
// shows the silver line of One_Unit as "10:100".
constexpr uint8_t Befehl = 0, Beschreibung = 1, Silber = 10;

// Fixture for tests that queue their input first and then run the editor or a box, which takes the
// queued keys. What counts afterwards is read from the unit's lines, the screen and the scratch
// file in the working directory.
class Order_Edit_Test : public Unit_World_Test {
 protected:
  // One own unit 12 in a region of the current report; the unit is in the
  // unit buffer and its list stands on it, as the unit list leaves them.
  void One_Unit(const Lines& orders, char location = 'R', int16_t hidden = -1,
                const Lines& description = {"eine Beschreibung"}) {
    Region(1, 1, "Hochwald");
    Unit_Spec s;
    s.number = 12;
    s.name = "Holzfaeller";
    s.location = location;
    // A unit that is not at 'R' needs the number of the castle or ship it is in; 3 is arbitrary.
    s.location_no = location == 'R' ? 0 : 3;
    s.party_hidden = hidden;
    // The lines go in as description, orders, silver. The orders thus stand between lines of other
    // kinds, and a replacement that takes too much on either side shows up in Other_Lines.
    for (const auto& d : description) s.lines.push_back({Beschreibung, cp437::From_Utf8(d)});
    for (const auto& o : orders) s.lines.push_back({Befehl, cp437::From_Utf8(o)});
    s.lines.push_back({Silber, "100"});
    Unit(s);
    ASSERT_TRUE(Go_Unit(12));
  }
  // The lines of the unit that are no orders, in list order.
  static Lines Other_Lines(int32_t number) {
    Lines out;
    // This moves the unit buffer to the given unit, so a test that calls it no longer stands where
    // it stood before.
    EXPECT_TRUE(Go_Unit(number));
    THMListe* a = World.Einheit.Lines;
    // Moving through the list brings the current line into World.Attribut. Lines with the kind
    // byte 0 are orders and are left out; the size is tested first because an empty line has no
    // kind byte to read.
    for (a->GoTop(); !a->Eof(); a->Skip(1))
      if (World.Attribut.size() > 0 && World.Attribut.text[0] != '\0')
        out.push_back(std::to_string(static_cast<uint8_t>(World.Attribut.text[0])) + ":" +
                      std::string(World.Attribut.View().substr(1)));
    return out;
  }
  // The editor works on CP437 bytes while the test sources are UTF-8, so an umlaut must be
  // converted or it would arrive as two keys.
  void Keys(const std::string& utf8) { hb->Push_Text(cp437::From_Utf8(utf8)); }
  void Enter() { hb->Push_Key(k::C_ENTER, k::S_ENTER); }
  void Esc() { hb->Push_Key(k::C_ESC, k::S_ESC); }
  // F10 leaves the editor only if there was something to save. A test that changes nothing has to
  // queue an Esc after it.
  void Save_And_Leave() { hb->Push_Ext(k::K_F10); }
};

// ------------------------------------------------------------ order texts

TEST(Order_Text, SpellsOutLowerCaseUmlautsAndMarksEmptyLines) {
  // Only small umlauts and ß are spelled out, and a line that is empty or all blanks becomes ";".
  // For the length check after the table: 0x81 is ü in CP437, so 200 of them would grow to 400
  // characters as "ue", and the result has to stop at 254.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"MACHE Holz", "MACHE Holz"},
      {"BENENNE EINHEIT \"Müller\"", "BENENNE EINHEIT \"Mueller\""},
      {"bär öl süß", "baer oel suess"},
      {"Über Ärger Öl", "Über Ärger Öl"},  // capitals stay
      {"  LERNE Taktik  ", "  LERNE Taktik  "},
      {"", ";"},
      {"    ", ";"},
      {"; Notiz", "; Notiz"},
  };
  // Input and result are converted on the way in and out, so the table can be written in readable
  // UTF-8.
  for (const Case& c : cases)
    EXPECT_EQ(cp437::To_Utf8(Order_Text(cp437::From_Utf8(c.in))), c.out) << c.in;
  // The expansion never makes a line longer than an order line holds.
  EXPECT_EQ(Order_Text(std::string(200, static_cast<char>(0x81))).size(), 254u);
}

TEST(Silver_Request, IsTheRequestOfTheDeliveryOrOnlyItsMark) {
  // Zero and negative sums give the bare mark, which ends in a blank. A positive sum is put after
  // that blank and followed by " S".
  EXPECT_EQ(Silver_Request(0), "  ;AG ");
  EXPECT_EQ(Silver_Request(-5), "  ;AG ");
  EXPECT_EQ(Silver_Request(250), "  ;AG 250 S");
  EXPECT_EQ(Silver_Request(99999), "  ;AG 99999 S");
}

// ------------------------------------------------------------ the scratch file

TEST_F(Order_Edit_Test, TheScratchFileHoldsTheOrdersOnePerLine) {
  One_Unit({"ARBEITE", "", "LERNE Taktik"});
  ASSERT_TRUE(Write_Edit_File());
  // An empty order is written as an empty line, not as ";". The semicolon comes in only when the
  // file is read back.
  EXPECT_EQ(Read_File("QUARN2.TMP"), "ARBEITE\r\n\r\nLERNE Taktik\r\n");
  // The file replaces one written before.
  One_Unit({});
  // A unit without orders still gets a file, an empty one. If the old content were not cut off,
  // the orders of the first call would be read back as this unit's.
  ASSERT_TRUE(Write_Edit_File());
  EXPECT_EQ(Read_File("QUARN2.TMP"), "");
}

TEST_F(Order_Edit_Test, ReadingBackReplacesTheOrdersAndDeletesTheFile) {
  One_Unit({"ALT"});
  // Six lines: an order, a blank, an order and three blanks. The first blank has an order after it
  // and becomes ";", the last three are dropped, and the ö is spelled out as "oe".
  Write_File("QUARN2.TMP", cp437::From_Utf8("ARBEITE\r\n\r\nLERNE Höhlenbau\r\n  \r\n\r\n   \r\n"));
  ASSERT_TRUE(Read_Edit_File());
  // A blank line between orders stays as ";", the blank lines at the end go.
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE", ";", "LERNE Hoehlenbau"}));
  // Only lines of the order kind are replaced; the description before them and the silver after
  // them stay.
  EXPECT_EQ(Other_Lines(12), (Lines{"1:eine Beschreibung", "10:100"}));
  EXPECT_FALSE(fs::exists("QUARN2.TMP"));
}

TEST_F(Order_Edit_Test, ReadingBackTakesLinesEndedByLineFeedAndALastLineWithoutEnd) {
  One_Unit({});
  // Lines may end in a bare line feed, and text after the last line end still counts as an order.
  Write_File("QUARN2.TMP", "ARBEITE\nLERNE Taktik");
  ASSERT_TRUE(Read_Edit_File());
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE", "LERNE Taktik"}));
}

TEST_F(Order_Edit_Test, AFileOfBlankLinesLeavesNoOrders) {
  One_Unit({"ALT"});
  // With no order in the file every line is a blank at the end, so not even a ";" is left and the
  // old order is gone.
  Write_File("QUARN2.TMP", "\r\n  \r\n\r\n");
  ASSERT_TRUE(Read_Edit_File());
  EXPECT_TRUE(Orders_Of(12).empty());
}

TEST_F(Order_Edit_Test, AScratchFileThatCannotBeReadKeepsTheOldOrders) {
  One_Unit({"ARBEITE", "LERNE Taktik"});
  // No scratch file was written, so opening it fails and the message waits for a key. The old
  // orders may be deleted only once the file could be read.
  Until_Wait([] { Read_Edit_File(); });
  EXPECT_TRUE(On_Screen("Kann Datei QUARN2.TMP nicht lesen!"));
  EXPECT_TRUE(On_Screen("Zurück mit jeder Taste !"));
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE", "LERNE Taktik"}));
}

TEST_F(Order_Edit_Test, AScratchFileThatCannotBeWrittenStartsNoEditor) {
  One_Unit({"ARBEITE"});
  // The state is set in the unit buffer and Replace puts it into the list. Starting from a state
  // other than Orders_Edited lets the last check show that the failed attempt did not mark the
  // unit.
  World.Einheit.Order_State = Orders_From_File;
  World.Region.Own_Units->Replace();
  fs::create_directory("QUARN2.TMP");  // nothing can be written under that name
  Until_Wait([] { Edit_Commands(); });
  EXPECT_TRUE(On_Screen("Kann Datei QUARN2.TMP nicht beschreiben!"));
  EXPECT_TRUE(On_Screen("Fehler : 5"));  // access denied
  // This text belongs to the editor's key line, so its absence shows that no editor was opened.
  EXPECT_FALSE(On_Screen("F5:temp.Einheit"));
  // The second run goes through the same failure, now with a key that dismisses the message, to
  // see what is left after the return.
  hb->Push_Key(' ');
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
  EXPECT_EQ(State_Of(12), Orders_From_File);
}

// ------------------------------------------------------------ the editor

TEST_F(Order_Edit_Test, EditedOrdersReplaceTheOldOnesAndMarkTheUnitEdited) {
  One_Unit({"ARBEITE"});
  // The cursor starts before ARBEITE. Enter pushes that order to the second line, where the ü is
  // typed in front of it and read back as "ue".
  Keys("LERNE Hiebwaffen");
  Enter();
  Keys("ü");
  Save_And_Leave();
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"LERNE Hiebwaffen", "ueARBEITE"}));
  EXPECT_EQ(State_Of(12), Orders_Edited);  // the record in the list, not only the buffer
  EXPECT_EQ(Other_Lines(12), (Lines{"1:eine Beschreibung", "10:100"}));
  EXPECT_FALSE(fs::exists("QUARN2.TMP"));
  // The orders box shows the new orders.
  EXPECT_EQ(Row_Trim(38, 3, 77), "LERNE Hiebwaffen");
  EXPECT_EQ(Row_Trim(39, 3, 77), "ueARBEITE");
}

TEST_F(Order_Edit_Test, LeavingWithoutChangesStillMarksTheUnitEdited) {
  One_Unit({});
  // Nothing was typed, so Esc leaves without a question. The unit counts as edited all the same.
  Esc();
  Run([] { Edit_Commands(); });
  EXPECT_TRUE(Orders_Of(12).empty());
  EXPECT_EQ(State_Of(12), Orders_Edited);
}

TEST_F(Order_Edit_Test, EscapeAfterChangesAsksAndKeepsTheOrdersAsTheyWere) {
  One_Unit({"ARBEITE"});
  Keys("LERNE Taktik");
  // After a change Esc asks first, and the J answers that question. The typed text is lost and the
  // order is unchanged.
  Esc();
  hb->Push_Key('J');  // leave the file unchanged
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
}

TEST_F(Order_Edit_Test, TheEditorWindowGrowsWithTheConfiguredSize) {
  struct Case {
    uint8_t size;
    int top;
  } cases[] = {{1, 35}, {10, 26}, {34, 2}};
  // The window is anchored at the bottom, with its last row on 49, and grows upwards: the top is
  // 36 minus the size, so 10 gives 26. The hidden status line follows on 37 minus the size and the
  // text on 38 minus the size, 27 and 28 for that case.
  for (const Case& c : cases) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    One_Unit({"ARBEITE"});
    Settings.edit_window = c.size;
    const uint8_t frame = Colors.Frame();
    Until_Wait([] { Edit_Commands(); });
    EXPECT_EQ(Row(c.top, 2, 2), "█") << int(c.size);
    EXPECT_EQ(Attr_At(2, c.top), frame) << int(c.size);
    EXPECT_EQ(Row(49, 2, 2), "█") << int(c.size);
    EXPECT_NE(Row(48).find("F5:temp.Einheit  F6:Beschr.  F8:AG  F9/SF9:Suche  F10:Save  ESC:Abbruch"),
              std::string::npos)
        << int(c.size);
    // The text starts on the row below the status line, which does not show.
    EXPECT_EQ(Row(38 - c.size, 3, 9), "ARBEITE") << int(c.size);
    // Foreground and background are the same color, which makes the status line invisible.
    EXPECT_EQ(Attr_At(40, 37 - c.size), Attr(Colors.screen_bg, Colors.screen_bg)) << int(c.size);
    // The run ended while the editor was waiting for a key, so its scratch file can still be there
    // and must not reach the next case.
    fs::remove("QUARN2.TMP");
  }
}

TEST_F(Order_Edit_Test, TheEditorSettingsOfTheOrdersAreGivenBackAfterwards) {
  One_Unit({});
  // Editor_Config and Editor_Ext_Keys are global. The values are noted before the run, because
  // settings left over from the orders would change the next use of the editor.
  const uint8_t f10 = Editor_Ext_Keys[k::K_F10];
  const int x1 = Editor_Config.x1, y1 = Editor_Config.y1, frame = Editor_Config.frame;
  uint8_t colors[11];
  std::memcpy(colors, Editor_Config.colors, sizeof colors);
  Esc();
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Editor_Ext_Keys[k::K_F10], f10);
  EXPECT_EQ(Editor_Config.x1, x1);
  EXPECT_EQ(Editor_Config.y1, y1);
  EXPECT_EQ(Editor_Config.frame, frame);
  EXPECT_EQ(std::memcmp(colors, Editor_Config.colors, sizeof colors), 0);
  EXPECT_FALSE(Editor_Config.handlers[k::K_F5]);
  EXPECT_FALSE(Editor_Config.handlers[k::K_F8]);
}

TEST_F(Order_Edit_Test, AConfiguredCheckerChecksTheEditedOrdersBeforeTheyAreReadBack) {
  One_Unit({"ARBEITE"});
  // A stand-in checker: keeps the file it is given and finds nothing.
  const fs::path script = dir / "checker";
  // The loop leaves the last argument in f, so the script copies the file named last on its
  // command line. The echoed sentence is the report of a check without findings.
  Write_File(script, "#!/bin/sh\nfor a; do f=$a; done\ncp \"$f\" seen.txt\n"
                     "echo 'Die Befehle scheinen in Ordnung zu sein.'\n");
  ::chmod(script.c_str(), 0755);
  Settings.checker_path = script.string();
  Keys("LERNE Taktik");
  Enter();
  Save_And_Leave();
  Run([] { Edit_Commands(); });
  // The checker gets the edited orders inside a frame of PARTEI, EINHEIT and NAECHSTER, and the
  // unit is called 1 there, not 12.
  EXPECT_EQ(Read_File("seen.txt"), "PARTEI 1 wolke\r\nEINHEIT 1\r\nLERNE Taktik\r\nARBEITE\r\nNAECHSTER\r\n");
  EXPECT_EQ(Orders_Of(12), (Lines{"LERNE Taktik", "ARBEITE"}));
  EXPECT_FALSE(fs::exists("QUARN2.TMP"));
  EXPECT_FALSE(fs::exists("QUARN.TMP"));
}

// ------------------------------------------------------------ F5, F6, F8

TEST_F(Order_Edit_Test, F5TypesTheOrdersOfANewTemporaryUnit) {
  // The first case recruits 3 persons and requests 150 silver, 50 for each. Given persons add a
  // GIB TEMP order before MACHE. A location other than 'R' adds VERLASSE, and a hidden party adds
  // TARNE PARTEI. Counts below zero add neither REKRUTIERE nor GIB.
  struct Case {
    const char* name;
    const char* recruit;
    const char* give;
    char location;
    int16_t hidden;
    int16_t temp;
    Lines orders;
  } cases[] = {
      {"recruits outside castle and ship", "3", "0", 'R', -1, 1,
       {"ARBEITE", "MACHE TEMP 1                    ;AG 150 SILBER", "  BENENNE EINHEIT \"?\"",
        "  BESCHREIBE EINHEIT \"?\"", "  REKRUTIERE 3", "  LERNE ?", "  ENDE"}},
      {"persons given in a castle, party hidden", "0", "2", 'B', 1, 5,
       {"ARBEITE", "GIB TEMP 5 2 PERSONEN", "MACHE TEMP 5", "  BENENNE EINHEIT \"?\"",
        "  BESCHREIBE EINHEIT \"?\"", "  LERNE ?", "  VERLASSE", "  TARNE PARTEI", "  ENDE"}},
      {"negative numbers count as none", "-4", "-1", 'S', -1, 12,
       {"ARBEITE", "MACHE TEMP 12", "  BENENNE EINHEIT \"?\"", "  BESCHREIBE EINHEIT \"?\"", "  LERNE ?",
        "  VERLASSE", "  ENDE"}},
  };
  for (const Case& c : cases) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    One_Unit({"ARBEITE"}, c.location, c.hidden);
    Orders.next_temp_unit = c.temp;
    // On a new line after the orders, where the player types new ones.
    hb->Push_Ext(k::K_END);
    Enter();
    hb->Push_Ext(k::K_F5);
    Keys(c.recruit);
    Enter();
    Keys(c.give);
    Enter();
    hb->Push_Idle();
    Save_And_Leave();
    Run([] { Edit_Commands(); });
    EXPECT_EQ(Orders_Of(12), c.orders) << c.name;
    // The number is used up by the new unit, so the next F5 gets the following one.
    EXPECT_EQ(Orders.next_temp_unit, c.temp + 1) << c.name;
  }
}

TEST_F(Order_Edit_Test, F5ShowsItsBoxAndEscapeThereChangesNothing) {
  One_Unit({"ARBEITE"});
  hb->Push_Ext(k::K_F5);
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Row(11, 21, 44), Center("Neue Einheit erstellen", 24));
  EXPECT_EQ(Row(13, 22, 39), "rekrutieren : 0   ");
  EXPECT_EQ(Row(14, 22, 39), "geben       : 0   ");
  EXPECT_TRUE(On_Screen("Bitte die Anzahl der"));
  EXPECT_TRUE(On_Screen("Personen angeben!"));

  Toolkit_Init(50, false);
  Explode.enabled = false;
  One_Unit({"ARBEITE"});
  hb->Push_Ext(k::K_F5);
  Esc();
  hb->Push_Idle();
  Save_And_Leave();
  Esc();  // nothing was changed: F10 saved nothing, so leave
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
  // Leaving the box with Esc must not use up a number.
  EXPECT_EQ(Orders.next_temp_unit, 1);
}

TEST_F(Order_Edit_Test, F6TypesTheDescriptionAsABeschreibeOrder) {
  // Each piece of the description gets its own line, indented by two blanks, and the closing quote
  // follows the last piece. Without a description a single "." stands between the quotes on the
  // order's own line.
  struct Case {
    const char* name;
    Lines description;
    Lines orders;
  } cases[] = {
      {"two pieces", {"Ein alter", "Haudegen"}, {"ARBEITE", "BESCHREIBE EINHEIT \"", "  Ein alter", "  Haudegen\""}},
      {"one piece", {"Jung"}, {"ARBEITE", "BESCHREIBE EINHEIT \"", "  Jung\""}},
      {"none", {}, {"ARBEITE", "BESCHREIBE EINHEIT \".\""}},
  };
  for (const Case& c : cases) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    One_Unit({"ARBEITE"}, 'R', -1, c.description);
    hb->Push_Ext(k::K_END);
    Enter();
    hb->Push_Ext(k::K_F6);
    Save_And_Leave();
    Run([] { Edit_Commands(); });
    EXPECT_EQ(Orders_Of(12), c.orders) << c.name;
  }
}

TEST_F(Order_Edit_Test, F8AppendsASilverRequestToTheCurrentLine) {
  // The cursor is still at the start of ARBEITE when F8 is pressed, yet the request goes to the
  // end of that line. For the sum 0 only the mark is added, and its final blank no longer shows in
  // the order.
  struct Case {
    const char* sum;
    const char* line;
  } cases[] = {{"250", "ARBEITE  ;AG 250 S"}, {"0", "ARBEITE  ;AG"}};
  for (const Case& c : cases) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    One_Unit({"ARBEITE", "LERNE Taktik"});
    hb->Push_Ext(k::K_F8);
    Keys(c.sum);
    Enter();
    hb->Push_Idle();
    Save_And_Leave();
    Run([] { Edit_Commands(); });
    EXPECT_EQ(Orders_Of(12), (Lines{c.line, "LERNE Taktik"})) << c.sum;
  }
}

TEST_F(Order_Edit_Test, F8ShowsItsBoxAndEscapeThereTypesNothing) {
  One_Unit({"ARBEITE"});
  hb->Push_Ext(k::K_F8);
  Until_Wait([] { Edit_Commands(); });
  EXPECT_EQ(Row(11, 21, 44), Center("Silber zuteilen", 24));
  EXPECT_EQ(Row(13, 22, 35), "Silber : 0    ");
  EXPECT_TRUE(On_Screen("Bitte eine Summe"));

  Toolkit_Init(50, false);
  Explode.enabled = false;
  One_Unit({"ARBEITE"});
  hb->Push_Ext(k::K_F8);
  Esc();
  hb->Push_Idle();
  // One Esc is enough to leave here. Had the box typed anything, the editor would ask first and
  // the run would need another key.
  Esc();
  Run([] { Edit_Commands(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
}

// ------------------------------------------------------------ one order for all

class Order_For_All_Test : public Order_Edit_Test {
 protected:
  // Unit 12 has an order, unit 13 has none but is marked as read from the file, and unit 50
  // belongs to another party. The state of 13 has to be set after Go_Unit, since it is written
  // through the unit buffer.
  void Two_Units() {
    Region(1, 1, "Hochwald");
    Unit_Spec a;
    a.number = 12;
    a.lines = {{Befehl, "ARBEITE"}};
    Unit(a);
    Unit_Spec b;
    b.number = 13;
    Unit(b);
    ASSERT_TRUE(Go_Unit(13));
    World.Einheit.Order_State = Orders_From_File;
    World.Region.Own_Units->Replace();
    Unit_Spec f;
    f.number = 50;
    f.party = 7;
    Unit(f);
  }
};

TEST_F(Order_For_All_Test, TheOrderGoesToEveryOwnUnitOfTheRegion) {
  Two_Units();
  Until_Wait([] { Command_For_All(); });
  EXPECT_TRUE(On_Screen("Befehl fuer alle Einheiten: :"));

  Toolkit_Init(50, false);
  Keys("LERNE Taktik");
  Enter();
  Run([] { Command_For_All(); });
  // The order is added after those a unit already has.
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE", "LERNE Taktik"}));
  EXPECT_EQ(Orders_Of(13), (Lines{"LERNE Taktik"}));
  EXPECT_TRUE(Orders_Of(50).empty());
  // A unit without orders of this run counts as edited; orders from the file
  // stay orders from the file.
  EXPECT_EQ(State_Of(12), Orders_Edited);
  EXPECT_EQ(State_Of(13), Orders_From_File);
}

TEST_F(Order_For_All_Test, TheOrderReachesTheOrdersFileForEveryOwnUnit) {
  // Unit 12 has only its order from the report: given the order for all, it
  // must be written with it, not just show it in its orders box.
  Two_Units();
  Keys("LERNE Taktik");
  Enter();
  Run([] { Command_For_All(); });
  int written = 0;
  const std::string file = Build_Commands(false, &written);
  EXPECT_EQ(written, 2);
  EXPECT_NE(file.find("EINHEIT 12    ;"), std::string::npos) << file;
  // The blank line right after LERNE Taktik shows that the order was written once and ends the
  // unit's block.
  EXPECT_NE(file.find("\r\n  ARBEITE\r\n  LERNE Taktik\r\n\r\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("EINHEIT 50"), std::string::npos) << file;
}

TEST_F(Order_For_All_Test, AnEmptyAnswerOrEscapeGivesNoOrder) {
  Two_Units();
  // An answer of blanks counts as empty. The second run types real text, but Esc throws it away.
  Keys("   ");
  Enter();
  Run([] { Command_For_All(); });
  Keys("LERNE");
  Esc();
  Run([] { Command_For_All(); });
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
  EXPECT_TRUE(Orders_Of(13).empty());
}

TEST_F(Order_For_All_Test, ARegionWithoutOwnUnitsIsAskedAndGivesNoOrder) {
  // The question comes whatever the region; only its own units take the order.
  Two_Units();
  // Region 2 holds only a foreign unit and region 3 none at all, so neither has a unit that could
  // take the order.
  Region(2, 1, "Leer");
  Unit_Spec f;
  f.number = 60;
  f.party = 7;
  Unit(f);
  Region(3, 1, "Alt", 2411);
  for (int x : {2, 3}) {
    Toolkit_Init(50, false);
    ASSERT_GT(Index_Find(static_cast<int16_t>(x), 1), 0);
    World.LRegion->Go(Index_Find(static_cast<int16_t>(x), 1));
    Until_Wait([] { Command_For_All(); });
    EXPECT_TRUE(On_Screen("Befehl fuer alle Einheiten: :")) << x;

    Toolkit_Init(50, false);
    Keys("LERNE Taktik");
    Enter();
    Run([] { Command_For_All(); });
    // The question's window must be closed again even though no unit took the order.
    EXPECT_EQ(Window_Depth(), 0) << x;
  }
  // The region list is moved to the region of the units before their orders are looked up.
  World.LRegion->Go(Index_Find(2, 1));
  EXPECT_TRUE(Orders_Of(60).empty());
  World.LRegion->Go(Index_Find(1, 1));
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
  EXPECT_TRUE(Orders_Of(13).empty());
}

// ------------------------------------------------------------ the orders box

TEST_F(Order_Edit_Test, TheOrdersBoxShowsTheFirstNineOrdersCut) {
  Lines orders;
  for (int i = 1; i <= 11; ++i) orders.push_back("ORDER " + std::to_string(i));
  // The third order is 101 characters long and belongs on row 40. The box is 75 columns wide, so
  // the 20 characters up to the quote and 55 of the x remain.
  orders[2] = "BESCHREIBE EINHEIT \"" + std::string(80, 'x') + "\"";
  One_Unit(orders);
  // The rows are filled with '#' from one above the box to one below it, so that anything cleared
  // outside rows 38 to 46 and columns 3 to 77 would show.
  for (int row = 37; row <= 47; ++row) Say_Attr(1, row, std::string(80, '#'), 0x07);
  Show_Commands();
  EXPECT_EQ(Row(38, 3, 77), "ORDER 1" + std::string(68, ' '));
  EXPECT_EQ(Row(40, 3, 77), ("BESCHREIBE EINHEIT \"" + std::string(80, 'x')).substr(0, 75));
  EXPECT_EQ(Row_Trim(46, 3, 77), "ORDER 9");
  // Only the box is cleared.
  EXPECT_EQ(Row(37), std::string(80, '#'));
  EXPECT_EQ(Row(47), std::string(80, '#'));
  // Columns 1 and 2 on the left and 78 to 80 on the right make five untouched marks.
  EXPECT_EQ(Row(40, 1, 2) + Row(40, 78, 80), "#####");

  // Only the party in the unit buffer is changed. For a foreign unit the box shows the message in
  // place of the orders and clears the rows the earlier orders had filled.
  World.Einheit.Party = 7;
  Show_Commands();
  EXPECT_EQ(Row_Trim(38, 3, 77), "Nicht verfügbar!");
  EXPECT_EQ(Row_Trim(39, 3, 77), "");
}

}  // namespace
