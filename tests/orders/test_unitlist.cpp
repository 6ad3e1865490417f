// The unit list: refusals, the windows and their texts in both modes, the
// list lines, the sort orders, the keys and the mouse, the order editing
// behind ENTER, and the way in from the find.
#include "client/views/find.h"
#include "tests/orders/unitlist_fixture.h"
#include "toolkit/picker.h"
#include "toolkit/splash.h"
#include "toolkit/text.h"

namespace units_test {
namespace {

namespace fs = std::filesystem;

// Makes a run of n blanks for padding expected rows. n must not be negative, because the cast to
// size_t would turn it into a huge length.
std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// ------------------------------------------------------------ refusals

TEST_F(Unit_List_Test, RegionsWithoutTheUnitsAskedForAreRefusedWithAMessage) {
  // The status is decided before the counts: 2411 is refused although five own persons are
  // entered. With status 1 the message depends on the kind asked for, so three foreign persons do
  // not help a request for own units.
  struct Case {
    const char* name;
    int16_t status;
    int16_t own_persons, foreign_persons;
    bool own;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"earlier turn with own persons", 2411, 5, 0, true, "Keine Einheitsinformationen über", "diese Region vorhanden!"},
      {"neighbour", 0, 0, 0, false, "Keine Einheitsinformationen über", "diese Region vorhanden!"},
      {"no own units", 1, 0, 3, true, "Keine eigenen Einheiten in dieser Region stationiert!", ""},
      {"no foreign units", 1, 4, 0, false, "Keine fremden Einheiten in dieser Region stationiert!", ""},
  };
  int x = 0;
  for (const Case& c : cases) {
    // The toolkit is set up anew for each case, so that text left by the previous message cannot
    // satisfy the searches below.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    // Each case gets its own region, at (1,1), (2,1) and so on, so the status and counts of an
    // earlier case play no part.
    Region(++x, 1, "Irgendwo", c.status);
    World.Region.Own_Persons = c.own_persons;
    World.Region.Foreign_Persons = c.foreign_persons;
    // The counts were changed only in the current record. Replace writes them back, so that they
    // still hold when the region is read again.
    World.LRegion->Replace();
    Look_At(static_cast<int16_t>(x), 1);
    // No key is queued, so the message is still up when the screen is read.
    Until_Wait([&] { Show_Units(c.own, 1); });
    EXPECT_TRUE(On_Screen(c.line1)) << c.name;
    EXPECT_TRUE(On_Screen(c.line2)) << c.name;
    EXPECT_TRUE(On_Screen("Zurück mit jeder Taste !")) << c.name;
    EXPECT_FALSE(On_Screen("stayon")) << c.name;

    // Answered, the message goes and leaves the map as it was, however
    // often it comes.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Look_At(static_cast<int16_t>(x), 1);
    // The bare map is kept for comparison before any message has covered it.
    const auto map = Scr.cells;
    // Ten rounds make small leftovers add up: one window or splash not taken down per call would
    // show in the depth checks after the loop.
    for (int i = 0; i < 10; ++i) {
      // The answer has to be queued before the call, since Show_Units waits for a key before it
      // returns.
      hb->Push_Key(' ');
      hb->Push_Idle();
      Run([&] { Show_Units(c.own, 1); });
    }
    EXPECT_TRUE(Scr.cells == map) << c.name;
    EXPECT_TRUE(Splash.stack.empty()) << c.name;
    EXPECT_EQ(Window_Depth(), 0) << c.name;
  }
}

// ------------------------------------------------------------ the windows

TEST_F(Unit_List_Test, TheOwnListShowsItsWindowsLinesAndTheFirstUnit) {
  Standard_World();
  Open_Waiting(true);
  // List window: title, header, lines (start order 4: party, then number),
  // the persons of the party, the sort order, the foot.
  EXPECT_NE(Row(3, 3, 52).find("3 eigene Einheiten"), std::string::npos);
  EXPECT_EQ(Row(5, 4, 50), "Einheit(Name)           (Nr)    $   #   B/S Waf");
  // Each expected line fills the 47 columns 4 to 50: name 21, mark 1, number 6, silver 5, persons
  // 4, place 6, weapons 4. For 101 that is 9 letters and 16 blanks before the number, and 10
  // blanks at the end because it has neither place nor weapons.
  EXPECT_EQ(Row(6, 4, 50), "Bergleute" + Sp(16) + "101 $310   8" + Sp(10));
  EXPECT_EQ(Row(7, 4, 50), "Reiter" + Sp(19) + "102  $50   3 B0014   3");
  // 103 carries the mark in column 25. It has no silver line, so the silver column is blank here,
  // although the detail panel gives $0 for it.
  EXPECT_EQ(Row(8, 4, 50), "Alpha" + Sp(16) + "◄   103" + Sp(5) + "   1 S0007    ");
  // The sum over the three own units: 8 + 3 + 1 = 12.
  EXPECT_EQ(Row(28, 4, 46), "Personen der Partei in dieser Region: 12   ");
  EXPECT_EQ(Row(29, 4, 26), "Sortierung: Parteinr.  ");
  EXPECT_NE(Row(31).find("?:Inventory  *:Beschreibung"), std::string::npos);
  EXPECT_NE(Row(32).find("#:Marke toggeln  !:Sortierung  ENTER:Befehle"), std::string::npos);
  // The lower corners of the list window give its width: columns 2 and 53 here, against 2 and 29
  // in inventory mode.
  EXPECT_EQ(Row(33, 2, 2) + Row(33, 53, 53), "██");
  EXPECT_EQ(Bar_Row(), 6);
  // Detail window and lower window.
  EXPECT_NE(Row(3, 57, 77).find("Einheit"), std::string::npos);
  EXPECT_NE(Row(36, 3, 77).find("Befehle"), std::string::npos);
  EXPECT_EQ(Row_Trim(5, 57, 77), "Partei: 42");
  EXPECT_EQ(Row_Trim(38, 3, 77), "MACHE Eisen");
  // 101 has no comment, so the whole comment row, 73 columns from 4 to 76, stays blank.
  EXPECT_EQ(Row(48, 4, 76), Sp(73));
}

TEST_F(Unit_List_Test, TheForeignListShowsPartiesAndDescriptions) {
  Standard_World();
  Open_Waiting(false);
  EXPECT_NE(Row(3, 3, 52).find("2 fremde Einheiten"), std::string::npos);
  EXPECT_NE(Row(36, 3, 77).find("Beschreibung der Einheit"), std::string::npos);
  // Party 0 sorts first in the start order.
  EXPECT_EQ(Row(5, 4, 50), "Einheit(Name)           (Nr) PNr    #   B/S Waf");
  // The foreign list has the party number where the own list has the silver. Party 0 is written as
  // 0 in the list, but as "?" and "unbekannt" in the detail panel.
  EXPECT_EQ(Row(6, 4, 50), "Niemand" + Sp(18) + "202   0    2" + Sp(10));
  EXPECT_EQ(Row(7, 4, 50), "Fremde Wache" + Sp(13) + "201   7   20" + Sp(7) + " 20");
  EXPECT_NE(Row(31).find("?:Inventory      *:Beschreibung"), std::string::npos);
  EXPECT_NE(Row(32).find("#:Marke toggeln  !:Sortierung"), std::string::npos);
  // Orders can be edited only for own units, so the foot of the foreign list must not offer ENTER.
  EXPECT_EQ(Row(32).find("ENTER"), std::string::npos);
  EXPECT_EQ(Row_Trim(5, 57, 77), "Partei: ?");
  EXPECT_EQ(Row_Trim(6, 57, 77), "      unbekannt");
  EXPECT_EQ(Row_Trim(38, 4, 77), "Name   : Niemand");
  EXPECT_EQ(Row_Trim(39, 4, 77), "Partei : unbekannte Partei");

  // The next unit: its description.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Ext(k::K_DOWN);
  Open_Waiting(false);
  EXPECT_EQ(Row_Trim(38, 4, 77), "Name   : Fremde Wache");
  EXPECT_EQ(Row_Trim(39, 4, 77), "Partei : Die Fremden");
  EXPECT_EQ(Row_Trim(40, 4, 77), "Grimmige Gestalten mit Hellebarden");
  EXPECT_EQ(Row_Trim(5, 57, 77), "Partei: 7");
  // The total belongs to the party of the unit under the cursor: party 7 has only unit 201 here,
  // with 20 persons.
  EXPECT_EQ(Row_Trim(28, 4, 50), "Personen der Partei in dieser Region: 20");
}

TEST_F(Unit_List_Test, InventoryModeShowsTheNarrowListAndTheInventoryBoxes) {
  Standard_World();
  // The mode is set before opening, so this covers the narrow layout built directly; switching
  // with '?' in an open list has its own test.
  Settings.inventory_mode = true;
  Open_Waiting(true);
  EXPECT_EQ(Row(33, 2, 2) + Row(33, 29, 29), "██");
  EXPECT_EQ(Row(5, 4, 26), "Einheit(Name)  (Nr) PNr");
  // The narrow line has 23 columns: name 12, mark 1, number 6, party 4. Silver, persons, place and
  // weapons are dropped, and the party number appears even for own units.
  EXPECT_EQ(Row(6, 4, 26), "Bergleute" + Sp(7) + "101  42");
  EXPECT_EQ(Row(8, 4, 26), "Alpha" + Sp(7) + "◄" + Sp(3) + "103  42");
  EXPECT_EQ(Row(29, 4, 26), "Sortierung: Parteinr.  ");
  EXPECT_EQ(Row(28).find("Personen"), std::string::npos);
  EXPECT_NE(Row(31).find("?:Inv. *:Beschr. #:Marke"), std::string::npos);
  EXPECT_NE(Row(32).find("!:Sortier. ENTER:Befehle"), std::string::npos);
  // The raw materials of unit 101 in a box beside the list.
  EXPECT_EQ(Row(2, 31, 52), "█" + std::string() + "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀" + "█");
  // A box is 22 columns wide including its frame at 31 and 52, which leaves 20 columns for the
  // title and the lines.
  EXPECT_EQ(Row(3, 32, 51), Center("Rohstoffe", 20));
  EXPECT_EQ(Row(4, 32, 51), "34 Eisenbarren      ");
  EXPECT_EQ(Row(5, 32, 51), "12 Steinquader      ");
  EXPECT_EQ(Row(6, 31, 52), "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
}

TEST_F(Unit_List_Test, TheInventoryBoxesFollowTheCursorAndCloseWithTheScreen) {
  Standard_World();
  Settings.inventory_mode = true;
  hb->Push_Ext(k::K_DOWN);  // 102: weapons only
  Open_Waiting(true);
  EXPECT_EQ(Row(3, 32, 51), Center("Waffen", 20));
  EXPECT_EQ(Row(4, 32, 51), " 3 Schwerter        ");
  EXPECT_EQ(Unit_Detail.open_boxes, 1);

  Toolkit_Init(50, false);
  Explode.enabled = false;
  // The first half stopped with a box still open and open_boxes at 1. Unit_Detail is shared state,
  // so it is reset before the second run or the count would start wrong.
  Unit_Detail = TUnit_Detail{};
  Look_At(5, 5);
  // The map is drawn first, so that the snapshot holds what must be on the screen again after
  // leaving.
  Redraw_Map();
  const auto map = Scr.cells;
  hb->Push_Ext(k::K_DOWN);
  hb->Push_Ext(k::K_DOWN);  // 103: nothing to show
  Esc();
  Run([] { Show_Units(true, 1); });
  // The box of 102 has to go when the cursor moves on to 103, and leaving must cope with there
  // being no box to close.
  EXPECT_EQ(Unit_Detail.open_boxes, 0);
  EXPECT_EQ(Window_Depth(), 0);
  EXPECT_TRUE(Scr.cells == map);
}

TEST_F(Unit_List_Test, QuestionMarkSwitchesTheInventoryModeBackAndForth) {
  Standard_World();
  Key('?');
  Open_Waiting(true);
  EXPECT_TRUE(Settings.inventory_mode);
  EXPECT_EQ(Row(33, 29, 29), "█");
  EXPECT_EQ(Row(5, 4, 26), "Einheit(Name)  (Nr) PNr");
  EXPECT_EQ(Unit_Detail.open_boxes, 1);  // the raw materials of 101

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Unit_Detail = TUnit_Detail{};
  Look_At(5, 5);
  // The mode set in the first half is still on in Settings, so this '?' starts from inventory mode
  // and leads back to the wide list.
  Key('?');
  Open_Waiting(true);
  EXPECT_FALSE(Settings.inventory_mode);
  EXPECT_EQ(Row(33, 53, 53), "█");
  EXPECT_EQ(Row(5, 4, 50), "Einheit(Name)           (Nr)    $   #   B/S Waf");
  EXPECT_EQ(Unit_Detail.open_boxes, 0);
  EXPECT_EQ(Row_Trim(28, 4, 50), "Personen der Partei in dieser Region: 12");
}

TEST_F(Unit_List_Test, LeavingRestoresTheScreenTheMapPositionAndTheMouse) {
  Standard_World();
  Redraw_Map();
  const auto before = Scr.cells;
  const int16_t left = Map_View.left_x, top = Map_View.top_y;
  const size_t mouse_depth = Input.stack.size();
  // The list is left in another state than it was opened in: '?' changes the window layout, '!'
  // the sort order, and the cursor moves. The screen must be restored all the same.
  Key('?');
  Key('!');
  hb->Push_Ext(k::K_DOWN);
  Open_And_Leave(true);
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_EQ(Map_View.left_x, left);
  EXPECT_EQ(Map_View.top_y, top);
  // The mouse areas are kept on a stack; an entry left behind would go on reacting to clicks after
  // the list has closed.
  EXPECT_EQ(Input.stack.size(), mouse_depth);
  EXPECT_EQ(Window_Depth(), 0);
  EXPECT_FALSE(Unit_Screen.open);
}

TEST_F(Unit_List_Test, WhileOpenTheMapStandsSoThatTheRegionIsRightOfTheWindows) {
  Standard_World();
  Open_Waiting(true);
  // Zoom level 3 shows 6 x 6 cells: the region is in column 5, row 3.
  EXPECT_EQ(Map_View.left_x, 5 - 5 + 1);
  EXPECT_EQ(Map_View.top_y, 5 - 3 + 1);
}

// ------------------------------------------------------------ list lines

TEST(Unit_List_Line, IsBuiltFromTheUnitRecord) {
  TEinheit u;
  u.Name = "Ein sehr langer Einheitsname";
  u.Number = 4711;
  u.Party = 42;
  u.Persons = 1234;
  u.Location = 'B';
  u.Location_No = 3;
  u.Weapons = 12345;
  u.Mark = 1;
  // The name is cut to 21 characters. Counts too wide for their column are given in whole
  // thousands, rounded down: 1234 becomes 1T and 12345 becomes 12T. The place number is padded to
  // four digits. The line is in code page 437, so it is converted before the mark can be compared.
  EXPECT_EQ(cp437::To_Utf8(Unit_List_Line(u, false, false)), "Ein sehr langer Einhe◄  4711  42   1T B0003 12T");
  // The narrow line cuts the name to 12 characters and ends after the party number.
  EXPECT_EQ(cp437::To_Utf8(Unit_List_Line(u, true, false)), "Ein sehr lan◄  4711  42");
  // 'R' stands for neither castle nor ship in the list: its six columns stay blank, and with no
  // weapons four more follow, ten in all.
  u.Location = 'R';
  u.Weapons = 0;
  u.Mark = 0;
  u.Persons = 5;
  EXPECT_EQ(Unit_List_Line(u, false, false), "Ein sehr langer Einhe   4711  42    5" + Sp(10));
  // An own unit without a silver line shows blanks for the silver.
  EXPECT_EQ(Unit_List_Line(u, false, true), "Ein sehr langer Einhe   4711" + Sp(5) + "   5" + Sp(10));
}

// ------------------------------------------------------------ sorting

TEST_F(Unit_List_Test, ExclamationMarkStepsThroughTheSortOrdersAndStoresThem) {
  // The orders follow one another as 4, 5, 1, 2, 3 and then 4 again, so the fifth step also covers
  // the wrap. The bar is expected at row 6 plus the place of unit 101 in the new order: third
  // place gives row 8.
  Standard_World();
  struct Step {
    uint8_t order;
    const char* label;
    std::vector<int> own;
    int bar;  // the cursor stays on unit 101
  } steps[] = {
      {5, "Sortierung: Burg/Schiff", {102, 103, 101}, 8},
      {1, "Sortierung: Report     ", {102, 103, 101}, 8},
      {2, "Sortierung: Name       ", {103, 101, 102}, 7},
      {3, "Sortierung: Einheitsnr.", {101, 102, 103}, 6},
      {4, "Sortierung: Parteinr.  ", {101, 102, 103}, 6},
  };
  int presses = 0;
  for (const Step& s : steps) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Look_At(5, 5);
    // From the start order, one more press each time.
    ++presses;
    // Every round starts from order 4 again, so the presses are counted from there: three of them
    // lead through 5 and 1 to 2.
    for (int i = 0; i < presses; ++i) Key('!');
    Open_Waiting(true, 1);
    EXPECT_EQ(Row(29, 4, 26), s.label) << presses;
    EXPECT_EQ(Numbers_Shown(3), s.own) << presses;
    EXPECT_EQ(Bar_Row(), s.bar) << presses;
    EXPECT_EQ(Unit_Order_Stored(5, 5), s.order) << presses;
    // Each opening starts from what the last one stored: back to order 4.
    Sort_Units(4);
    World.Region.Unit_Order = 4;
    World.LRegion->Go_Node(Index_Find(5, 5));
    World.LRegion->Replace();
  }
}

TEST_F(Unit_List_Test, AnUnsortedRegionOpensInTheConfiguredStartOrder) {
  Standard_World();
  // This unit is added after the others, but its name comes first in the alphabet. By number 201
  // would lead the foreign list and by party 202, so finding 203 first proves the sort by name.
  Unit_Spec late;
  late.number = 203;
  late.name = "Aaron";
  late.party = 7;
  Unit(late);
  Look_At(5, 5);
  Settings.start_sort_order = 2;
  // The configured order applies only to a region that has not been sorted yet; with a stored
  // order the rest of the test would prove nothing.
  ASSERT_EQ(World.Region.Unit_Order, Unit_Order_Unsorted);
  Open_Waiting(true);
  EXPECT_EQ(Row(29, 4, 26), "Sortierung: Name       ");
  EXPECT_EQ(Numbers_Shown(3), (std::vector<int>{103, 101, 102}));
  EXPECT_EQ(Unit_Order_Stored(5, 5), 2);
  // The foreign list is sorted as well.
  THMListe* foreign = World.Region.Foreign_Units;
  // Only the own list was opened, yet the stored order holds for the region as a whole, so the
  // foreign units must be in that order too.
  foreign->Go(1);
  EXPECT_EQ(World.Einheit.Number, 203);
}

TEST(Unit_Sort_Key, OrdersUnitsAsTheSortOrdersSay) {
  // Builds a record with just the fields that the sort orders look at.
  auto unit = [](int32_t number, const char* name, int16_t party, char loc, int16_t loc_no, int32_t seq) {
    TEinheit u;
    u.Number = number;
    u.Name = name;
    u.Party = party;
    u.Location = loc;
    u.Location_No = loc_no;
    u.Seq_No = seq;
    return u;
  };
  // The values are chosen so that comparing plain digits as text would fail: party 150 would come
  // before 3, and castle 40 before castle 9. Two units share party 12, and the names differ only
  // in case in pairs, so the unit number has to break the ties.
  const TEinheit a = unit(7, "beta", 12, 'S', 2, 3), b = unit(123456, "Alpha", 3, 'R', 0, 1),
                 c = unit(99999, "alpha", 12, 'B', 40, 2), d = unit(5, "Beta", 150, 'B', 9, 4);
  struct Case {
    uint8_t order;
    std::vector<int32_t> numbers;
  } cases[] = {
      {1, {123456, 99999, 7, 5}},
      {2, {99999, 123456, 5, 7}},  // names compare without case, then the number
      {3, {5, 7, 99999, 123456}},  // numbers compare by value, also beyond five digits
      {4, {123456, 7, 99999, 5}},
      {5, {5, 99999, 7, 123456}},  // castles by number, ships, then the others
  };
  for (const Case& cs : cases) {
    std::vector<TEinheit> v = {a, b, c, d};
    std::sort(v.begin(), v.end(), [&](const TEinheit& x, const TEinheit& y) {
      // The key keeps the case of the name, so both sides are put in capitals before they are
      // compared.
      return Upper_437(Unit_Sort_Key(x, cs.order)) < Upper_437(Unit_Sort_Key(y, cs.order));
    });
    std::vector<int32_t> got;
    for (const auto& u : v) got.push_back(u.Number);
    EXPECT_EQ(got, cs.numbers) << int(cs.order);
  }
}

// ------------------------------------------------------------ keys

TEST_F(Unit_List_Test, HashTogglesTheMarkInTheRecord) {
  Standard_World();
  Key('#');
  Open_Waiting(true);
  // Column 25 is the mark column: the name takes the 21 columns from 4 to 24.
  EXPECT_EQ(Row(6, 25, 25), "◄");
  // Go_Unit reads the unit again, so the mark is checked in the stored record and not just on the
  // screen.
  ASSERT_TRUE(Go_Unit(101));
  EXPECT_EQ(World.Einheit.Mark, 1);

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Look_At(5, 5);
  // This press finds the mark stored by the first half and must take it away again.
  Key('#');
  Open_And_Leave(true);
  ASSERT_TRUE(Go_Unit(101));
  EXPECT_EQ(World.Einheit.Mark, 0);
}

TEST_F(Unit_List_Test, CursorKeysAndTheMouseBringTheDetailOfAnotherUnit) {
  Standard_World();
  hb->Push_Ext(k::K_DOWN);
  Open_Waiting(true);
  EXPECT_EQ(Bar_Row(), 7);
  EXPECT_EQ(Row_Trim(38, 3, 77), "LERNE Reiten");
  EXPECT_EQ(Row_Trim(39, 3, 77), "BEWACHE");
  EXPECT_EQ(Row_Trim(16, 57, 77), "in Burg    : 14");
  // Positions in the list count from 1, so the second line is 2.
  EXPECT_EQ(Unit_Screen.shown, 2);

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Look_At(5, 5);
  // The list lines begin at row 6, so a click on row 8 picks the third unit, 103.
  hb->Push_Click(10, 8);
  Open_Waiting(true);
  EXPECT_EQ(Bar_Row(), 8);
  EXPECT_EQ(Row_Trim(17, 57, 77), "auf Schiff : 7");
  EXPECT_EQ(Row_Trim(38, 3, 77), "");
  EXPECT_EQ(Unit_Screen.shown, 3);
}

TEST_F(Unit_List_Test, TheListCountsWeaponsOnceAndKeepsTheCountInTheRecord) {
  Standard_World();
  Open_And_Leave(true);
  // The counts are read after the list has closed, from the records. The three swords of 102 count
  // as 3; the iron and stone of 101 are no weapons and give 0.
  for (auto [number, weapons] : {std::pair{101, 0}, {102, 3}, {103, 0}}) {
    ASSERT_TRUE(Go_Unit(number));
    EXPECT_EQ(World.Einheit.Weapons, weapons) << number;
  }
}

TEST_F(Unit_List_Test, StarEditsTheCommentAndPlusTogglesTheStar) {
  Standard_World();
  Key('*');
  Keys("Erzsucher");
  Enter();
  Open_Waiting(true);
  // The comment is centred in the 73 columns of row 48, and the edit must reach both the stored
  // comment and the order state.
  EXPECT_EQ(Row(48, 4, 76), Center("Erzsucher", 73));
  EXPECT_EQ(Attr_At(40, 48), Colors.Emphasis());
  EXPECT_EQ(Unit_Comment(101), "Erzsucher");
  EXPECT_EQ(State_Of(101), Orders_Comment);

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Look_At(5, 5);
  hb->Push_Ext(k::K_DOWN);
  Key('+');
  Open_Waiting(true);
  // Centring one character in 73 columns leaves (73 - 1) / 2 = 36 blanks before it.
  EXPECT_EQ(Row_Trim(48, 4, 76), Sp(36) + "*");
  EXPECT_EQ(Unit_Comment(102), "*");
  EXPECT_EQ(State_Of(102), Orders_None);  // the star leaves the order state
}

TEST_F(Unit_List_Test, CtrlNGoesToTheNextUnitWithAPlainComment) {
  Standard_World();
  // Each comment record starts with the unit number. 101 has a plain comment as well, but the
  // cursor stands on it and the search begins with the unit after it.
  for (const char* c : {"102 \"ARBEITE\"", "103 $Auftrag", "101 Anfang"}) {
    World.Bemerkung = c;
    World.LBemerkung->Appende();
  }
  Key(k::C_CTRL_N);
  Open_Waiting(true);
  EXPECT_EQ(Bar_Row(), 8);  // 103: a client command counts, the standing order of 102 does not
  EXPECT_EQ(hb->Tones(), 0);

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Look_At(5, 5);
  // Tones are compared with the count taken here, so only the one sounded by the failed search
  // matters.
  const int tones = hb->Tones();
  // From the last unit the search does not wrap round, although 101 at the top has a plain comment
  // that would match.
  hb->Push_Ext(k::K_END);
  Key(k::C_CTRL_N);
  Open_Waiting(true);
  EXPECT_EQ(Bar_Row(), 8);  // nothing after the last: the cursor stays
  EXPECT_EQ(hb->Tones(), tones + 1);
}

TEST_F(Unit_List_Test, CtrlNInTheForeignListSearchesTheForeignUnits) {
  Standard_World();
  World.Bemerkung = "201 Vorsicht";
  World.LBemerkung->Appende();
  Key(k::C_CTRL_N);
  Open_Waiting(false);
  // 201 is on the second line, row 7, because party 0 sorts before party 7.
  EXPECT_EQ(Bar_Row(), 7);
  EXPECT_EQ(Row(48, 4, 76), Center("Vorsicht", 73));
}

TEST_F(Unit_List_Test, LessAndGreaterShowThePartyOverviewOfTheUnitUnderTheCursor) {
  Standard_World();
  std::vector<std::pair<int, bool>> calls;
  // The hook only records its arguments, so the list can be tested without opening the overview.
  Unit_Hooks.party_overview = [&](int16_t party, bool whole) { calls.push_back({party, whole}); };
  Key('<');
  hb->Push_Ext(k::K_DOWN);
  Key('>');
  Open_And_Leave(false);
  // '<' passes false and '>' passes true, each with the party under the cursor at that moment: 0
  // for unit 202, then 7 for unit 201. Party 0 is passed on like any other.
  EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, false}, {7, true}}));
}

TEST_F(Unit_List_Test, ScreensOpenedFromTheListDoNotInheritItsPickerKeys) {
  // A list opened from there (the party overview, the editor's file list)
  // would otherwise end on '+', '*' or '#' instead of searching.
  Standard_World();
  Pick.extra_keys.clear();
  // Pick is shared by every picker. These are the caller's settings, which the list has to put
  // back before it calls a hook and again when it closes.
  Pick.keep_screen = true;
  std::vector<std::pair<size_t, bool>> seen;
  // The settings are noted during the call, since checking them only after leaving would miss keys
  // still set while the other screen is open.
  Unit_Hooks.party_overview = [&](int16_t, bool) { seen.push_back({Pick.extra_keys.size(), Pick.keep_screen}); };
  Key('<');
  Key('>');
  Open_And_Leave(false);
  EXPECT_EQ(seen, (std::vector<std::pair<size_t, bool>>{{0, true}, {0, true}}));
  EXPECT_TRUE(Pick.extra_keys.empty());
  EXPECT_TRUE(Pick.keep_screen);
}

TEST_F(Unit_List_Test, EnterEditsTheOrdersOfAnOwnUnit) {
  Standard_World();
  hb->Push_Ext(k::K_DOWN);
  Enter();
  Keys("ARBEITE");
  // ENTER ends the typed line, which pushes the old first order down; F10 then leaves the editor
  // and returns to the list.
  Enter();
  hb->Push_Ext(k::K_F10);
  Open_Waiting(true);
  // Back in the list, the box shows the new orders.
  EXPECT_EQ(Row_Trim(38, 3, 77), "ARBEITE");
  EXPECT_EQ(Row_Trim(39, 3, 77), "LERNE Reiten");
  EXPECT_EQ(Bar_Row(), 7);
  // The stored orders are checked besides the box, with the new line first and the two old ones
  // unchanged behind it.
  EXPECT_EQ(Orders_Of(102), (std::vector<std::string>{"ARBEITE", "LERNE Reiten", "BEWACHE"}));
  EXPECT_EQ(State_Of(102), Orders_Edited);
  // No QUARN2.TMP may stay behind in the working directory once editing is over.
  EXPECT_FALSE(fs::exists("QUARN2.TMP"));
}

TEST_F(Unit_List_Test, EnterOnAForeignUnitAndLeftOrRightDoNothing) {
  Standard_World();
  Enter();
  hb->Push_Ext(k::K_LEFT);
  hb->Push_Ext(k::K_RIGHT);
  Open_Waiting(false);
  EXPECT_FALSE(fs::exists("QUARN2.TMP"));
  EXPECT_EQ(Bar_Row(), 6);
  // The lower window still has the title for descriptions, so ENTER did not bring up an order box
  // for the foreign unit.
  EXPECT_NE(Row(36, 3, 77).find("Beschreibung der Einheit"), std::string::npos);
}

// ------------------------------------------------------------ from the map

TEST_F(Unit_List_Test, TheFindOpensTheListOnTheUnitFound) {
  Region(1, 1, "Leer");
  Standard_World();
  // The search starts in another region, so it has to move the map cursor to (5,5) as well as open
  // the list.
  Look_At(1, 1);
  Unit_Screens_Init();
  Map_Hooks.find_unit = Find_Unit_Position;
  // By party Reiter would be second, by name it is third. The place of the unit found must
  // therefore be the one it has after sorting, which puts the bar on row 8.
  Settings.start_sort_order = 2;
  Keys("Reiter");
  Enter();
  Until_Wait([] { Find_Dialog(); });
  EXPECT_TRUE(Unit_Screen.open);
  EXPECT_EQ(Map_View.cursor_x, 5);
  EXPECT_EQ(Numbers_Shown(3), (std::vector<int>{103, 101, 102}));
  EXPECT_EQ(Bar_Row(), 8);
  EXPECT_EQ(Row_Trim(38, 3, 77), "LERNE Reiten");
}

TEST_F(Unit_List_Test, TheMapHooksOpenAndSortTheUnitLists) {
  Standard_World();
  Unit_Screens_Init();
  ASSERT_TRUE(Map_Hooks.show_units && Map_Hooks.sort_units);
  Settings.start_sort_order = 3;
  // Sorting through the hook stores the order for the region without opening a list.
  Map_Hooks.sort_units();
  EXPECT_EQ(Unit_Order_Stored(5, 5), 3);
  Esc();
  Run([] { Map_Hooks.show_units(false, 2); });
  // The second argument of show_units is the place to start on, and the unit shown last is still
  // recorded after leaving.
  EXPECT_EQ(Unit_Screen.shown, 2);
}

}  // namespace
}  // namespace units_test
