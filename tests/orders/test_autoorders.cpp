// The automatic delivery (the GIB orders it gives, their order states, the
// problem list and what "A" removes), the client commands with their log
// window and marks, $SCOUT and its path search.
#include <gtest/gtest.h>

#include <map>

#include "client/orders/autoorders.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "tests/support/unit_world_test.h"

namespace {

namespace k = platform;
using Lines = std::vector<std::string>;

// Builds small report worlds record by record, runs the delivery, the client commands or the path
// search on them, and reads back order lines, unit states, comment records, the log and the
// screen. Everything goes through the global World and Auto_Orders: Region makes a region, the
// units that follow belong to it, and Comment adds the records the client commands work through.
// Keys are queued before the call. Until_Wait then stops at the first wait for a key, leaving the
// window on the screen to be read, while Run expects the call to return. Table tests start each
// case with Fresh_World, so nothing carries over from the case before.
enum : uint8_t { Befehl = 0, Silber = 10, Holz = 31, Schwerter = 33, Ketten_Hemden = 38, Unterhaltung = 89 };

class Auto_Test : public Unit_World_Test {
 protected:
  void SetUp() override {
    Unit_World_Test::SetUp();
    // The expected scout orders end in "Runde 25", so this number, the one in Fresh_World and
    // those texts have to change together.
    World.Report_Turn = 25;
  }

  // A unit with its lines; orders are lines of the code Befehl.
  static Unit_Spec U(int32_t number, Lines orders, std::vector<std::pair<uint8_t, std::string>> items = {},
                     std::string race = "Menschen", int32_t persons = 1) {
    Unit_Spec s;
    s.number = number;
    s.name = "Einheit " + std::to_string(number);
    s.persons = persons;
    s.race = race;
    // Orders are turned into code page 437 here and back into UTF-8 in Unit_Orders, so the tests
    // can compare plain UTF-8 literals.
    for (auto& o : orders) s.lines.emplace_back(Befehl, cp437::From_Utf8(o));
    // Items follow the orders and are taken as they stand, without conversion, so their text
    // should stay plain ASCII such as "200" or "30 [1]".
    for (auto& i : items) s.lines.push_back(i);
    return s;
  }

  // A region of another kind than a described land region: ocean, known as
  // neighbour only, or with details of an earlier turn.
  static void Other_Region(int x, int y, uint8_t terrain, int16_t status) {
    // Relies on Region leaving the new record current: the terrain is changed in the buffer
    // World.Region and then written back into the list with Replace. Without Replace the list
    // would keep the terrain that Region gave it.
    Region(x, y, terrain == Terrain_Ocean ? "" : "Land", status);
    World.Region.Terrain = terrain;
    World.LRegion->Replace();
  }

  // The order lines of a unit anywhere in the report.
  static Lines Unit_Orders(int32_t number) {
    Lines out;
    // Finding the unit also makes it the current one, whose lines Order_Lines then reads. The
    // failure is added by hand because an ASSERT macro cannot be used in a function that returns a
    // value.
    if (!Find_Unit(number, "")) {
      ADD_FAILURE() << "unit " << number << " not found";
      return out;
    }
    for (const std::string& line : Order_Lines()) out.push_back(cp437::To_Utf8(line));
    return out;
  }
  // Find_Unit moves to the unit, and its state is then read from the current record. The number
  // therefore has to exist; a miss is recorded as a failure, but the function still returns what
  // the buffer holds.
  static uint8_t Unit_State(int32_t number) {
    EXPECT_TRUE(Find_Unit(number, ""));
    return World.Einheit.Order_State;
  }

  // Records are appended, so the client commands meet them, and log them, in the order of the
  // calls.
  void Comment(std::string_view record) {
    World.Bemerkung.Set(cp437::From_Utf8(record));
    World.LBemerkung->Appende();
  }
  // Walks the list from the top and so moves its position; each step brings the next record into
  // World.Bemerkung, from which the text is read.
  static Lines Records() {
    Lines out;
    THMListe* L = World.LBemerkung;
    for (L->GoTop(); !L->Eof(); L->Skip(1)) out.push_back(cp437::To_Utf8(World.Bemerkung.View()));
    return out;
  }

  void Enter() { hb->Push_Key(k::C_ENTER, k::S_ENTER); }
  void Esc() { hb->Push_Key(k::C_ESC, k::S_ESC); }

  // A map around (5, 5) drawn as rows: 'C' the unit's region (described),
  // '~' ocean, 'k' described in this report, 'o' details of an earlier turn,
  // 'n' known only as neighbour, '.' no region.
  static void Draw_Map_Rows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the rows of a drawing must be equally long.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // Integer division puts the middle character on (5, 5). In a drawing of 3 by 3, column 2
        // of row 1 becomes (6, 5), the east; row 0 becomes y = 4, the north. A single "C" lands on
        // (5, 5) as well.
        const int x = 5 + i - w / 2, y = 5 + j - h / 2;
        switch (rows[j][i]) {
          case 'C':
          // 'C' and 'k' make the same kind of region. Only the position handed to Scout_Direction
          // tells the start from the others.
          case 'k': Region(x, y, "Land"); break;
          case '~': Other_Region(x, y, Terrain_Ocean, Status_Neighbour); break;
          case 'o': Region(x, y, "Alt", 301); break;
          case 'n': Region(x, y, "Nachbar", Status_Neighbour); break;
          default: break;
        }
      }
  }

  // An empty world of the own party 42 on a fresh screen, for the next case
  // of a table.
  static void Fresh_World() {
    Empty_World();
    World.Own_Party = 42;
    World.Report_Turn = 25;
    // A new screen, so that On_Screen cannot find a text left by the case before.
    Toolkit_Init(50, false);
    Explode.enabled = false;
  }
};

// ------------------------------------------------------------ delivery

TEST_F(Auto_Test, RequestOnTempLineIsGivenByAnotherUnitToTheTempUnit) {
  Region(5, 5, "Hafen");
  // Unit 11 is the giver: 150 of its 200 silver go out. The 5 silver of unit 10 do not count,
  // because the request stands on the MACHE TEMP line and so already belongs to TEMP 3 and not to
  // the unit that creates it.
  Unit(U(11, {"LERNE Reiten"}, {{Silber, "200"}}));
  Unit(U(10, {"MACHE TEMP 3                    ;AG 150 SILBER", "  BENENNE EINHEIT \"?\"", "ENDE"}, {{Silber, "5"}}));
  Until_Wait([] { Auto_Generation(false); });
  EXPECT_TRUE(On_Screen("Autogeneration erfolgreich"));
  EXPECT_TRUE(On_Screen("abgeschlossen"));
  EXPECT_EQ(Unit_Orders(11), (Lines{"LERNE Reiten", "GIB TEMP 3 150 Silber ;AGC"}));
  EXPECT_EQ(Unit_State(11), Orders_Delivery);
  EXPECT_EQ(Unit_Orders(10),
            (Lines{"MACHE TEMP 3                    ;AG 150 SILBER", "  BENENNE EINHEIT \"?\"", "ENDE"}));
  // Asking leaves the state alone; only a unit that got a GIB line changes to Orders_Delivery.
  EXPECT_EQ(Unit_State(10), Orders_None);
}

// A unit without an entry in `generated` must keep both its lines and Orders_None. Empty
// `problems` means that the success message is expected in place of the problem list.
struct Delivery_Case {
  std::string name;
  std::vector<Unit_Spec> units;
  std::map<int32_t, Lines> generated;  // the GIB orders each giver gets
  Lines problems;                      // after the region header
};

TEST_F(Auto_Test, DeliveriesFollowTheListOrderAndTheStockOfTheGivers) {
  // Two of the cases in numbers: of 150 wood, unit 13 gets its 100 and unit 14 the other 50, so 50
  // are reported. A request for 50 silver takes 30 from unit 50 and 20 from unit 51, after which
  // wood starts at unit 50 again. The GIB lines follow the item kinds and not the requests, which
  // is why the swords come before the mail that was asked for first. A blank between ";AG" and the
  // parenthesis makes the request illegal.
  const std::vector<Delivery_Case> cases = {
      {"own stock covers the own request",
       {U(10, {";AG 50 S"}, {{Silber, "100"}}), U(11, {}, {{Silber, "300"}})},
       {},
       {}},
      {"own stock first, the next giver the rest",
       {U(10, {";AG 50 S"}, {{Silber, "30"}}), U(11, {}, {{Silber, "300"}})},
       {{11, {"GIB 10 20 Silber ;AGC"}}},
       {}},
      {"two requests for wood, one giver of 150",
       {U(12, {"MACHE Holz"}, {{Holz, "150"}}), U(13, {"  ;AG 100 HOLZ"}), U(14, {"ARBEITE ;AG 100 Holzstaemme"})},
       {{12, {"GIB 13 100 Holzstaemme ;AGC", "GIB 14 50 Holzstaemme ;AGC"}}},
       {"Nicht ausgeführt: Einheit 14 \"50 Holzstaemme\""}},
      {"illusions and undead never give",
       {U(20, {}, {{Silber, "500"}}, "Illusionen"), U(21, {}, {{Silber, "500"}}, "untote"),
        U(22, {}, {{Silber, "40"}}), U(23, {";AG 60 S"})},
       {{22, {"GIB 23 40 Silber ;AGC"}}},
       {"Nicht ausgeführt: Einheit 23 \"20 Silber\""}},
      {"abbreviated names, requesters in parentheses, illegal requests",
       {U(30, {}, {{Silber, "500"}, {Schwerter, "10"}, {Ketten_Hemden, "5"}}),
        U(31, {";ag(temp 7) 2 ketten h", ";AG(99) 3 schw", ";AG (99) 3 schw", ";AG 1 XYZ"})},
       {{30, {"GIB 99 3 Schwerter ;AGC", "GIB TEMP 7 2 Ketten Hemden ;AGC"}}},
       {"Illegal AG: Einheit 31 \"3 SCHW\"", "Illegal AG: Einheit 31 \"XYZ\""}},
      {"an unclosed parenthesis is no requester",
       {U(32, {}, {{Silber, "500"}}), U(33, {";AG(34 5 S"})},
       {},
       {"Illegal AG: Einheit 34 5 S \"\""}},
      {"a request without an item name is illegal",
       {U(35, {"5 Tage warten"}, {{Silber, "500"}}), U(36, {";AG 50", ";AG(12)  7 "})},
       {},
       {"Illegal AG: Einheit 36 \"\"", "Illegal AG: Einheit 12 \"\""}},
      {"MACH TEMP and END change who requests",
       {U(40, {"MACH TEMP 2", "  REKRUTIERE 1 ;AG 50 S", "END", "LERNE Reiten ;AG 10 S"}),
        U(41, {}, {{Silber, "100"}})},
       {{41, {"GIB TEMP 2 50 Silber ;AGC", "GIB 40 10 Silber ;AGC"}}},
       {}},
      {"the stock carries over, each item kind starts again at the first unit",
       {U(50, {}, {{Silber, "30"}, {Holz, "5"}}), U(51, {}, {{Silber, "100"}}), U(52, {";AG 50 S", ";AG 5 H"})},
       {{50, {"GIB 52 30 Silber ;AGC", "GIB 52 5 Holzstaemme ;AGC"}}, {51, {"GIB 52 20 Silber ;AGC"}}},
       {}},
  };
  for (const Delivery_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh_World();
    Region(5, 5, "Hafen");
    // The order of the table is the order of the unit list, and with it the order in which givers
    // are asked.
    for (const Unit_Spec& s : c.units) Unit(s);

    Until_Wait([] { Auto_Generation(false); });
    if (c.problems.empty()) {
      EXPECT_TRUE(On_Screen("Autogeneration erfolgreich"));
    } else {
      // With a problem the list takes the place of the success message, even where some GIB orders
      // were given in the same run.
      EXPECT_TRUE(On_Screen("Undurchführbare Anforderungen"));
      EXPECT_TRUE(On_Screen("ENTER: Positionierung    ESC: Zurück"));
      EXPECT_TRUE(On_Screen("----- Hafen ----------"));
      for (const std::string& p : c.problems) EXPECT_TRUE(On_Screen(p)) << p;
      EXPECT_FALSE(On_Screen("Autogeneration erfolgreich"));
    }
    for (const Unit_Spec& s : c.units) {
      Lines expected;
      // Item lines are left out by their code, since Unit_Orders returns order lines only. The
      // generated lines are then expected behind the unit's own orders, which stay unchanged and
      // in their order.
      for (const auto& [code, text] : s.lines)
        if (code == Befehl) expected.push_back(cp437::To_Utf8(text));
      auto g = c.generated.find(s.number);
      if (g != c.generated.end()) expected.insert(expected.end(), g->second.begin(), g->second.end());
      EXPECT_EQ(Unit_Orders(s.number), expected) << s.number;
      EXPECT_EQ(Unit_State(s.number), g != c.generated.end() ? Orders_Delivery : Orders_None) << s.number;
    }
  }
}

TEST_F(Auto_Test, ProblemListHoldsARegionHeaderBeforeTheFirstProblemOfEachRegion) {
  Region(5, 5, "Hafen");
  Unit(U(10, {";AG 10 S"}));
  Region(6, 5, "Ruhig");
  // The 10 silver of unit 20 cover its own request, so this region between the two others has no
  // problem and must get no header.
  Unit(U(20, {";AG 10 S"}, {{Silber, "10"}}));
  Region(7, 5, "Bucht");
  Unit(U(30, {";AG 10 Q"}));
  Until_Wait([] { Auto_Generation(false); });
  // The whole screen as one text, top row first, so that a smaller position means further up in
  // the list.
  const std::string screen = Text(1, 1, 80, 50);
  const size_t h1 = screen.find("----- Hafen -------"), p1 = screen.find("Nicht ausgeführt: Einheit 10 \"10 Silber\"");
  const size_t h3 = screen.find("----- Bucht -------"), p3 = screen.find("Illegal AG: Einheit 30 \"Q\"");
  ASSERT_NE(h1, std::string::npos);
  ASSERT_NE(h3, std::string::npos);
  EXPECT_LT(h1, p1);
  EXPECT_LT(p1, h3);
  EXPECT_LT(h3, p3);
  EXPECT_EQ(screen.find("----- Ruhig"), std::string::npos);  // no problem there
}

TEST_F(Auto_Test, RunningTwiceGivesTheSameOrdersAndRemovingLeavesTheRequests) {
  Region(5, 5, "Hafen");
  // The unit starts with an old delivery line, its mark in lower case. It must be gone before the
  // new lines are added, or unit 13 would be given wood twice.
  Unit(U(12, {"MACHE Holz", "GIB 13 1 Holz ;agc"}, {{Holz, "150"}}));
  Unit(U(13, {"  ;AG 100 HOLZ"}));
  Unit(U(14, {";AG 100 HOLZ"}));
  const Lines once = {"MACHE Holz", "GIB 13 100 Holzstaemme ;AGC", "GIB 14 50 Holzstaemme ;AGC"};
  for (int run = 0; run < 2; ++run) {
    // Queued before the call because unit 14 lacks 50 wood: the problem list opens in both runs
    // and Run needs the key to come back.
    Esc();  // leaves the problem list
    Run([] { Auto_Generation(false); });
    EXPECT_EQ(Unit_Orders(12), once) << run;
  }
  // With true the marked lines are only taken out and nothing new is given. What remains is what
  // the players wrote, including the requests, so a later run can deliver again.
  Until_Wait([] { Auto_Generation(true); });
  EXPECT_TRUE(On_Screen("Alle AGCs gelöscht!"));
  EXPECT_EQ(Unit_Orders(12), (Lines{"MACHE Holz"}));
  EXPECT_EQ(Unit_Orders(13), (Lines{"  ;AG 100 HOLZ"}));
  EXPECT_EQ(Unit_Orders(14), (Lines{";AG 100 HOLZ"}));
}

TEST_F(Auto_Test, EnterOnAProblemOpensTheUnitListOfTheNamedUnit) {
  struct Case {
    int downs;
    bool opens;
  };
  // The list has three lines: the header of Bucht, unit 61 with 40 silver short, and TEMP 4. Only
  // the second names a unit that stands in the report, so Enter opens the unit list there and
  // nowhere else.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.downs);
    Fresh_World();
    Map_View_Init();
    Region(0, 0, "Start");
    Region(3, 2, "Bucht");
    // These 10 silver are too few for either request: they go to unit 61, which asks first, so
    // both it and TEMP 4 end up in the list.
    Unit(U(60, {}, {{Silber, "10"}}));
    Unit(U(61, {";AG 50 S"}));
    Unit(U(62, {";AG(TEMP 4) 5 S"}));
    ASSERT_TRUE(Goto_Region(0, 0));
    Centre_View(0, 0);
    Put_Cursor(0, 0);

    int calls = 0, start = 0;
    bool own = false;
    // Stands in for the unit list and keeps what it was called with. The lambda refers to locals
    // of this loop pass and is only called inside the Run below.
    Map_Hooks.show_units = [&](bool o, int s) {
      ++calls;
      own = o;
      start = s;
    };
    for (int i = 0; i < c.downs; ++i) hb->Push_Ext(k::K_DOWN);
    Enter();
    Run([] { Auto_Generation(false); });
    EXPECT_EQ(calls, c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_TRUE(own);
      // Positions count from 1: unit 61 is the second unit of its region.
      EXPECT_EQ(start, 2);
      EXPECT_EQ(Map_View.cursor_x, 3);
      EXPECT_EQ(Map_View.cursor_y, 2);
    } else {
      EXPECT_EQ(Map_View.cursor_x, 0);
      EXPECT_EQ(World.Region.X, 0);  // the cursor region is current again
    }
  }
}

// ------------------------------------------------------------ client commands

TEST_F(Auto_Test, ClientCommandsReportWhatTheyCannotRunAndMarkIt) {
  Region(5, 5, "Hafen");
  Unit(U(10, {"LERNE Reiten"}, {{Silber, "1000"}}));
  Unit(U(11, {"ARBEITE"}, {{Silber, "1000"}}));
  Unit_Spec f = U(70, {}, {{Silber, "1000"}});
  f.party = 7;
  Unit(f);
  // Six records, four kinds of outcome. An unknown command and an unknown unit are logged and
  // marked. A foreign unit and a "$" with a blank behind it are logged but stay as written. A "$"
  // behind other text is a plain note, and a record without "$" is passed over even though unit 12
  // does not exist; neither is logged.
  Comment("10 $XYZ abc");
  Comment("70   $SCOUT");
  Comment("99 $SCOUT n");
  Comment("11 $ SCOUT");
  Comment("11 Notiz $SCOUT");
  Comment("12 *");
  Until_Wait([] { Client_Commands(); });
  const Lines log = {"Kommando nicht erkannt: XYZ",
                     "$SCOUT nur fuer eigene Einheiten: 70",
                     "Einheit nicht gefunden: 99, deaktiviere QUARN Kommando!",
                     "Kommando fuer $ fehlt",
                     "",
                     "Kommandobearbeitung abgeschlossen."};
  EXPECT_EQ(Auto_Orders.log, log);
  EXPECT_NE(Row(4, 5, 75).find("QUARN-Kommandos"), std::string::npos);
  EXPECT_NE(Row(46, 5, 75).find("Weiter mit jeder Taste"), std::string::npos);
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(Row_Trim(6 + static_cast<int>(i), 7, 73), log[i]);
  // The mark goes between the number and the "$", so the command no longer comes first in its
  // record.
  EXPECT_EQ(Records(), (Lines{"10 *ungueltiger Befehl* $XYZ abc", "70   $SCOUT", "99 *nicht gefunden*$SCOUT n",
                              "11 $ SCOUT", "11 Notiz $SCOUT", "12 *"}));
  EXPECT_EQ(Unit_Orders(10), (Lines{"LERNE Reiten"}));
  EXPECT_EQ(Unit_Orders(11), (Lines{"ARBEITE"}));
  EXPECT_EQ(Unit_State(10), Orders_None);

  // A key closes the window.
  Toolkit_Init(50, false);
  // The key has to be queued before the call, as Run does not stop at the window.
  hb->Push_Key('x');
  Run([] { Client_Commands(); });
  EXPECT_FALSE(On_Screen("QUARN-Kommandos"));
}

TEST_F(Auto_Test, LogWindowScrollsAndContinuesLongLines) {
  Region(5, 5, "Hafen");
  Unit(U(10, {}));
  Comment("10 $" + std::string(60, 'Q'));
  for (int n = 1000; n < 1040; ++n) Comment(std::to_string(n) + " $SCOUT");
  Until_Wait([] { Client_Commands(); });
  // One unknown command, 40 units not found, the empty line and the closing line make 43 entries.
  // The first needs two rows, hence 44 rows on the screen.
  ASSERT_EQ(Auto_Orders.log.size(), 43u);
  // 44 rows written into 39: the first five have scrolled away.
  EXPECT_EQ(Row_Trim(6, 7, 73), "Einheit nicht gefunden: 1003, deaktiviere QUARN Kommando!");
  EXPECT_EQ(Row_Trim(42, 7, 73), "Einheit nicht gefunden: 1039, deaktiviere QUARN Kommando!");
  EXPECT_EQ(Row_Trim(43, 7, 73), "");
  EXPECT_EQ(Row_Trim(44, 7, 73), "Kommandobearbeitung abgeschlossen.");

  // The long line alone: its end goes into the next row.
  Fresh_World();
  Region(5, 5, "Hafen");
  Unit(U(10, {}));
  Comment("10 $" + std::string(60, 'Q'));
  Until_Wait([] { Client_Commands(); });
  // The text in front has 24 characters, which makes 84 with the 60 letters. Columns 7 to 73 hold
  // 67, so 17 go into the next row, the empty line takes row 8 and the closing line row 9.
  const std::string line = "Kommando nicht erkannt: " + std::string(60, 'Q');
  EXPECT_EQ(Row_Trim(6, 7, 73), line.substr(0, 67));
  EXPECT_EQ(Row_Trim(7, 7, 73), line.substr(67));
  EXPECT_EQ(Row_Trim(9, 7, 73), "Kommandobearbeitung abgeschlossen.");
}

struct Scout_Case {
  std::string name;
  std::vector<std::pair<uint8_t, std::string>> items;
  int32_t persons;
  std::string command;
  Lines orders, log;
  std::string record;  // the comment afterwards
};

// Silver counts per person: 39 for two is below 20 and leaves the orders alone, 50 for two means
// work or entertaining, 60 for two sends the unit off. The command may be shortened to "$S" and
// written in lower case, but the wished direction counts only in lower case: "N" is ignored and
// the draw picks west.
TEST_F(Auto_Test, ScoutWorksExploresOrWaitsByTheSilverPerPerson) {
  const std::string r = "  ;QUARN Runde 25";
  const std::vector<Scout_Case> cases = {
      {"no silver", {}, 2, "$SCOUT", {"LERNE Reiten"}, {"Einheit    10 hat weniger als $20/Person"},
       "10 *< 20 Silber* $SCOUT"},
      {"39 silver for 2", {{Silber, "39"}}, 2, "$scout", {"LERNE Reiten"},
       {"Einheit    10 hat weniger als $20/Person"}, "10 *< 20 Silber* $scout"},
      {"25 a person, entertainer, north wanted", {{Silber, "50"}, {Unterhaltung, "30 [1]"}}, 2, "$SCOUT n",
       {"unterhalte" + r}, {"Einheit    10 unterhaelt"}, "10 $SCOUT n"},
      {"25 a person, no entertainer", {{Silber, "50"}}, 2, "$S", {"arbeite" + r}, {"Einheit    10 arbeitet."},
       "10 *arbeitet* $S"},
      {"30 a person, north wanted", {{Silber, "60"}}, 2, "$SCOUT  nord", {"nach Norden" + r},
       {"Einheit    10: nach Norden"}, "10 $SCOUT  nord"},
      {"capital letter is no wish", {{Silber, "60"}}, 2, "$SCO N", {"nach Westen" + r},
       {"Einheit    10: nach Westen"}, "10 $SCO N"},
      {"east wanted", {{Silber, "30"}}, 1, "$SCOUT o", {"nach Osten" + r}, {"Einheit    10: nach Osten"},
       "10 $SCOUT o"},
  };
  for (const Scout_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh_World();
    Region(5, 5, "Hafen");
    Unit(U(10, {"LERNE Reiten"}, c.items, "Menschen", c.persons));
    Comment("10 " + c.command);
    Auto_Orders.pick = [](int) { return 0; };  // the first of the nearest: west
    Until_Wait([] { Client_Commands(); });
    Lines log = c.log;
    log.insert(log.end(), {"", "Kommandobearbeitung abgeschlossen."});
    EXPECT_EQ(Auto_Orders.log, log);
    // A scout order replaces the unit's former order; only the unit with too little silver keeps
    // LERNE Reiten.
    EXPECT_EQ(Unit_Orders(10), c.orders);
    // The state changes in every case here, also where the orders stayed as they were.
    EXPECT_EQ(Unit_State(10), Orders_Client);
    EXPECT_EQ(Records(), Lines{c.record});
  }
}

TEST_F(Auto_Test, ScoutWithOceanOnAllSidesWorksAndIsNotRunAgain) {
  Region(5, 5, "Insel");
  Unit(U(10, {"LERNE Reiten"}, {{Silber, "100"}}));
  // Ocean in the north, south, west and east, so there is neither the wished way nor another one,
  // and both are logged.
  for (auto [x, y] : {std::pair{5, 4}, {5, 6}, {4, 5}, {6, 5}}) Other_Region(x, y, Terrain_Ocean, Status_Neighbour);
  Comment("10 $SCOUT n");
  Until_Wait([] { Client_Commands(); });
  EXPECT_EQ(Auto_Orders.log, (Lines{"Einheit    10 geht nicht in gewuenschte Richtung (Norden).",
                                    "Einheit    10: KEINEN WEG GEFUNDEN!", "", "Kommandobearbeitung abgeschlossen."}));
  EXPECT_EQ(Unit_Orders(10), (Lines{"arbeite  ;QUARN Runde 25"}));
  EXPECT_EQ(Records(), (Lines{"10 *kein Weg* $SCOUT n"}));

  // The marked comment is no command any more.
  Toolkit_Init(50, false);
  // The mark put the "$" behind other text, so the second run logs nothing but its end.
  Until_Wait([] { Client_Commands(); });
  EXPECT_EQ(Auto_Orders.log, (Lines{"", "Kommandobearbeitung abgeschlossen."}));
  EXPECT_EQ(Records(), (Lines{"10 *kein Weg* $SCOUT n"}));
}

TEST_F(Auto_Test, ScoutNotInTheWantedDirectionSaysSoAndGoesAnotherWay) {
  Region(5, 5, "Hafen");
  Unit(U(10, {"LERNE Reiten", "MACHE Holz"}, {{Silber, "100"}}));
  Other_Region(5, 4, Terrain_Ocean, Status_Neighbour);
  Comment("10 $SCOUT n");
  std::vector<int> counts;
  // Keeps the size of each draw. With the north closed, three places are equally near, and the
  // last of them is the east.
  Auto_Orders.pick = [&](int n) {
    counts.push_back(n);
    return n - 1;  // the last of west, south, east
  };
  Until_Wait([] { Client_Commands(); });
  EXPECT_EQ(counts, std::vector<int>{3});
  EXPECT_EQ(Auto_Orders.log, (Lines{"Einheit    10 geht nicht in gewuenschte Richtung (Norden).",
                                    "Einheit    10: nach Osten", "", "Kommandobearbeitung abgeschlossen."}));
  // One order takes the place of both former ones.
  EXPECT_EQ(Unit_Orders(10), (Lines{"nach Osten  ;QUARN Runde 25"}));
  // The record stays without a mark, so the command will run again, unlike the one that found no
  // way at all.
  EXPECT_EQ(Records(), (Lines{"10 $SCOUT n"}));
}

// ------------------------------------------------------------ path search

TEST_F(Auto_Test, PathSearchTakesTheFirstStepTowardsTheNearestUnexploredPlace) {
  struct Case {
    std::string name;
    std::vector<std::string> rows;
    uint8_t wanted;
    int pick;
    uint8_t direction;
    int count;  // targets drawn from (0: no draw)
  };
  const std::vector<std::string> alone = {"C"};
  const std::vector<std::string> corner = {".k.", "~Ck", ".~."};
  const std::vector<std::string> old_ring = {".n.", "oCo", ".o."};
  // In `corner` five unknown places are two steps away, sorted by x and then y: (4,4), (5,3),
  // (6,4), (6,6), (7,5). Pick 2 is (6,4), reachable from both sides but first found through the
  // north; pick 3 is (6,6), through the east. With east wanted only the last two remain. A single
  // candidate is taken without a draw, hence the count 0.
  const std::vector<Case> cases = {
      {"alone, first of the nearest by x then y", alone, Dir_None, 0, Dir_West, 4},
      {"alone, second", alone, Dir_None, 1, Dir_North, 4},
      {"alone, third", alone, Dir_None, 2, Dir_South, 4},
      {"alone, fourth", alone, Dir_None, 3, Dir_East, 4},
      {"alone, south wanted", alone, Dir_South, 3, Dir_South, 0},
      {"only east is open", {".~.", "~Ck", ".~."}, Dir_None, 2, Dir_East, 3},
      {"a place reached first from the north keeps north", corner, Dir_None, 2, Dir_North, 5},
      {"the same place's neighbours from the east", corner, Dir_None, 3, Dir_East, 5},
      {"east wanted in the corner", corner, Dir_East, 1, Dir_East, 2},
      {"west wanted, blocked: no wish", corner, Dir_West, 0, Dir_North, 5},
      {"known as neighbour counts, older details do not", old_ring, Dir_None, 0, Dir_North, 0},
      {"all ocean", {"~~~", "~C~", "~~~"}, Dir_None, 0, Dir_None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh_World();
    Draw_Map_Rows(c.rows);
    std::vector<int> counts;
    Auto_Orders.pick = [&](int n) {
      counts.push_back(n);
      return c.pick;
    };
    EXPECT_EQ(Scout_Direction(5, 5, c.wanted), c.direction);
    // Compares the whole list of draws, so a second draw fails as well as one of the wrong size.
    EXPECT_EQ(counts, c.count ? std::vector<int>{c.count} : std::vector<int>{});
  }
}

TEST_F(Auto_Test, PathSearchReachesTenStepsAndNoFurther) {
  // A corridor to the east between two rows of ocean, closed in the west;
  // its first `known` places are explored.
  for (int known : {8, 9, 10}) {
    SCOPED_TRACE(known);
    Fresh_World();
    Region(0, 0, "Start");
    for (int dx = -10; dx <= 10; ++dx) {
      Other_Region(dx, -1, Terrain_Ocean, Status_Neighbour);
      Other_Region(dx, 1, Terrain_Ocean, Status_Neighbour);
    }
    Other_Region(-1, 0, Terrain_Ocean, Status_Neighbour);
    for (int dx = 1; dx <= known; ++dx) Other_Region(dx, 0, '-', 301);
    // With 9 explored places the first unknown one is the tenth step and is still found; with 10
    // it would be the eleventh. The wish for north is blocked by ocean and falls back to the open
    // way.
    EXPECT_EQ(Scout_Direction(0, 0, Dir_North), known < 10 ? Dir_East : Dir_None);
  }
}

TEST_F(Auto_Test, PathSearchGoesBeyondTenStepsOnlyToKnownRegions) {
  // Every place of the ten-step diamond is explored; beyond it an unknown
  // place is out of reach, a region known only as neighbour is not.
  for (bool neighbour : {false, true}) {
    SCOPED_TRACE(neighbour);
    Fresh_World();
    Region(0, 0, "Start");
    // Fills the diamond except for the start, which keeps its own record; places further out get
    // none.
    for (int dx = -10; dx <= 10; ++dx)
      for (int dy = -10; dy <= 10; ++dy)
        if ((dx || dy) && std::abs(dx) + std::abs(dy) <= 10) Other_Region(dx, dy, '-', 301);
    // (6, 5) is 6 + 5 = 11 steps away, one beyond the diamond. Ways starting east and south are
    // equally short, and south is the one expected.
    if (neighbour) Other_Region(6, 5, '-', Status_Neighbour);
    EXPECT_EQ(Scout_Direction(0, 0, Dir_None), neighbour ? Dir_South : Dir_None);
  }
}

TEST_F(Auto_Test, PathSearchLeavesTheRegionPositionAsItWas) {
  Draw_Map_Rows({".k.", "~Ck", ".~."});
  // Puts the list on a chosen record first, so that a search that moves through the regions
  // without coming back would show.
  World.LRegion->Go(3);
  const TRegion before = World.Region;
  Auto_Orders.pick = [](int) { return 0; };
  Scout_Direction(5, 5, Dir_None);
  EXPECT_EQ(World.LRegion->RecNo(), 3);
  EXPECT_EQ(World.Region.X, before.X);
  EXPECT_EQ(World.Region.Y, before.Y);
}

}  // namespace
