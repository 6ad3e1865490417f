// The statistics screen: the totals page, the castle and ship pages, how
// the pages turn and close, and the type names.
#include <gtest/gtest.h>

#include "tests/views/stats_fixture.h"

namespace stats_test {
namespace {

// Runs Show_Statistics on hand-made report data and reads the finished pages back from the text
// cells. Keys and clicks are queued before the call, since the screen takes its input from that
// queue while it runs. Until_Wait serves the tests that inspect a page still open, Run those in
// which the queued input must close the screen. Silver, persons, castles and ships are set
// directly in World.Stats, while the land and ocean counts are expected to match the regions
// created. The closing tests compare screen, window depth, input stack and current region with
// their state before the call.
class Statistics : public Stats_Test {
 protected:
  // Three land regions (one of unknown terrain, one of an older turn) and
  // two ocean regions; report totals as the reader would leave them.
  void Standard_World() {
    Region_With(1, 1, "Hochland", Status_Current, [](TRegion& r) { r.Terrain = '^'; });
    Region_With(2, 1, "", Status_Neighbour, [](TRegion& r) { r.Terrain = Terrain_Ocean; });
    Region_With(3, 1, "Nebel", Status_Neighbour, [](TRegion& r) { r.Terrain = Terrain_Unknown; });
    Region_With(4, 1, "", Status_Neighbour, [](TRegion& r) { r.Terrain = Terrain_Ocean; });
    // Regions of an older turn count too: together with (1, 1) and (3, 1) this one makes up the 3
    // land regions expected on row 32.
    Region_With(5, 1, "Altwald", 305, [](TRegion& r) { r.Terrain = 0x05; });
    TReport_Stats& s = World.Stats;
    s.Own_Silver = 4711;
    s.Own_Persons = 57;
    s.Own_Units = 6;
    // Illusions and undead share one figure on the page, so 1 + 1 must appear as "2 Illus."; a
    // page that used just one of the two fields would show 1.
    s.Illusion_Persons = 1;
    s.Undead_Persons = 1;
    s.Foreign_Persons = 1234;
    s.Foreign_Units = 80;
    // The first index is 0 for own and 1 for foreign, the second is the type, with the sum in type
    // 0. The sums are set by hand and must agree with the rest: 2 own castles are one of type 3
    // and one of type 4.
    s.Castles[0][0] = 2;
    s.Castles[0][3] = 1;
    s.Castles[0][4] = 1;
    s.Castles[1][0] = 3;
    s.Castles[1][1] = 3;
    s.Ships[0][0] = 1;
    s.Ships[0][5] = 1;
    s.Ships[1][0] = 4;
    s.Ships[1][2] = 2;
    s.Ships[1][6] = 2;
  }
};

TEST_F(Statistics, FirstPageShowsTheReportTotals) {
  Standard_World();
  Until_Wait([] { Show_Statistics(); });
  EXPECT_NE(Row(16, 11, 69).find("Statistik"), std::string::npos);
  EXPECT_NE(Row(36, 11, 69).find("ESC: Zurück   Space: Weiter"), std::string::npos);
  EXPECT_EQ(Cell_At(10, 15).ch, 0xDB) << "the window's top left corner";
  EXPECT_EQ(Cell_At(70, 37).ch, 0xDB) << "its bottom right corner";
  const std::pair<int, std::string> rows[] = {
      {18, "Gesamtsilber           : $4711"},
      {19, ""},
      // two illusion persons written over the end of the line from column 53
      {20, "Anzahl eigene Personen :    57  (    6 Ei. /     2 Illus.)"},
      {21, "Anzahl fremde Personen :  1234  (   80 Einheiten)"},
      {23, "Anzahl eigener Burgen  :     2"},
      {24, "Anzahl fremder Burgen  :     3"},
      {26, "-"},
      {27, "-"},
      {29, "Anzahl eigener Schiffe :     1"},
      {30, "Anzahl fremder Schiffe :     4"},
      // unknown terrain counts as land
      {32, "Anzahl Landregionen    :     3"},
      {33, "Anzahl Ozeanregionen   :     2"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(Row_Trim(row, 12, 69), text) << "row " << row;
  // In the full line this cell holds the "n" of "Einheiten"; the full stop proves that the shorter
  // ending starts exactly here.
  EXPECT_EQ(Cell_At(53, 20).ch, '.');
}

// Both counts have to be 0 for the long form, because either one alone makes their sum positive
// and brings the shortened ending back.
TEST_F(Statistics, WithoutIllusionsTheOwnLineIsWhole) {
  Standard_World();
  World.Stats.Illusion_Persons = 0;
  World.Stats.Undead_Persons = 0;
  Until_Wait([] { Show_Statistics(); });
  EXPECT_EQ(Row_Trim(20, 12, 69), "Anzahl eigene Personen :    57  (    6 Einheiten)");
}

TEST_F(Statistics, NoReportGivesZeroTotals) {
  Until_Wait([] { Show_Statistics(); });
  // The dollar sign belongs to the right-aligned number: "$0" is padded to the five columns that
  // "$4711" fills completely.
  EXPECT_EQ(Row_Trim(18, 12, 69), "Gesamtsilber           :    $0");
  EXPECT_EQ(Row_Trim(20, 12, 69), "Anzahl eigene Personen :     0  (    0 Einheiten)");
  EXPECT_EQ(Row_Trim(33, 12, 69), "Anzahl Ozeanregionen   :     0");
}

TEST_F(Statistics, SecondPageListsCastlesByType) {
  Standard_World();
  Key(' ');
  Until_Wait([] { Show_Statistics(); });
  EXPECT_EQ(Row_Trim(18, 12, 69), " ----- Typ -----      eigen      fremd");
  // each name centred in 15 from column 13, the counts centred in 5 under
  // "eigen" (columns 34 to 38) and "fremd" (45 to 49)
  const std::string rows[] = {
      Placed(13, {{15, "Alle Burgen"}, {36, "2"}, {47, "3"}}),
      Placed(13, {{16, "Zitadelle"}, {36, "0"}, {47, "3"}}),
      Placed(13, {{17, "Festung"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{18, "Burg"}, {36, "1"}, {47, "0"}}),
      Placed(13, {{18, "Turm"}, {36, "1"}, {47, "0"}}),
      Placed(13, {{15, "Befestigung"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{15, "Grundmauern"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{13, "unbekannter Typ"}, {36, "0"}, {47, "0"}}),
  };
  // The row index is also the type code passed to Castle_Type_Name, so the order of the expected
  // rows fixes the order of the codes.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Row_Trim(19 + i, 13, 69), rows[i]) << "type " << i;
  // the counts stand under the middle of "eigen" and "fremd"
  EXPECT_EQ(Cell_At(36, 18).ch, 'g');
  EXPECT_EQ(Cell_At(36, 19).ch, '2');
  EXPECT_EQ(Cell_At(47, 18).ch, 'e');
  EXPECT_EQ(Cell_At(47, 19).ch, '3');
  // The first page had text down to row 33, well below the eight castle rows, so this fails if
  // turning the page leaves old lines standing.
  for (int row = 27; row <= 34; ++row) EXPECT_EQ(Row_Trim(row, 11, 69), "") << "row " << row;
}

TEST_F(Statistics, ThirdPageListsShipsUnderTheSameHeader) {
  Standard_World();
  Key(' ');
  Key('x');
  Until_Wait([] { Show_Statistics(); });
  EXPECT_EQ(Row_Trim(18, 12, 69), " ----- Typ -----      eigen      fremd");
  const std::string rows[] = {
      Placed(13, {{14, "Alle Schiffe"}, {36, "1"}, {47, "4"}}),
      Placed(13, {{16, "Karavelle"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{17, "Trireme"}, {36, "0"}, {47, "2"}}),
      Placed(13, {{14, "Drachenschiff"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{16, "Langboot"}, {36, "0"}, {47, "0"}}),
      Placed(13, {{18, "Boot"}, {36, "1"}, {47, "0"}}),
      Placed(13, {{13, "unbekannter Typ"}, {36, "0"}, {47, "2"}}),
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Row_Trim(19 + i, 13, 69), rows[i]) << "type " << i;
  // Ships have seven rows, 19 to 25, one fewer than castles, so row 26 would keep "unbekannter
  // Typ" if the page were merely written over.
  EXPECT_EQ(Row_Trim(26, 11, 69), "") << "the last castle row is cleared";
}

TEST_F(Statistics, PagesTurnWithAnyKeyOrClickAndEscapeCloses) {
  Standard_World();
  const struct {
    const char* name;
    std::function<void()> keys;
    size_t left;  // events still queued afterwards
  } cases[] = {
      {"Escape on the first page", [this] { Esc(), Key('x'); }, 1},
      {"Escape on the second page", [this] { Enter(), Esc(), Key('x'); }, 1},
      {"three keys", [this] { Key(' '), Ext(k::K_F1), Esc(); }, 0},
      // a page turns on the press; the release of the last click is left
      {"clicks", [this] { hb->Push_Click(5, 5), hb->Push_Click(40, 40), hb->Push_Click(1, 1); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue must be empty at this point: an 'x' left by an earlier case would turn a page in
    // the "three keys" case, and its Esc would stay pending.
    Fresh_Screen();
    Goto_Region(3, 1);
    const auto screen = Scr.cells;
    const int32_t rec = World.LRegion->RecNo();
    c.keys();
    Run([] { Show_Statistics(); });
    EXPECT_EQ(hb->Pending(), c.left);
    EXPECT_TRUE(Scr.cells == screen);
    EXPECT_EQ(Window_Depth(), 0);
    EXPECT_TRUE(Input.stack.empty());
    EXPECT_EQ(World.LRegion->RecNo(), rec);
    EXPECT_EQ(World.Region.Name, "Nebel");
  }
}

// No region is recorded at (9, 9), so the position lives in the region buffer alone. Putting back
// the list's record number would not restore it; status and coordinates have to survive as well.
TEST_F(Statistics, AnEmptyMapPositionStaysInTheRegionBuffer) {
  Standard_World();
  Goto_Region(9, 9);
  ASSERT_EQ(World.Region.Status, Status_Empty_Position);
  Esc();
  Run([] { Show_Statistics(); });
  EXPECT_EQ(World.Region.Status, Status_Empty_Position);
  EXPECT_EQ(World.Region.X, 9);
  EXPECT_EQ(World.Region.Y, 9);
}

TEST_F(Statistics, TypeNames) {
  EXPECT_EQ(Castle_Type_Name(0), "Alle Burgen");
  EXPECT_EQ(Castle_Type_Name(6), "Grundmauern");
  EXPECT_EQ(Castle_Type_Name(7), "unbekannter Typ");
  EXPECT_EQ(Ship_Type_Name(0), "Alle Schiffe");
  EXPECT_EQ(Ship_Type_Name(4), "Langboot");
  EXPECT_EQ(Ship_Type_Name(6), "unbekannter Typ");
}

// Valid ship types run from 0 to 6, so -1 and 7 are the nearest values outside on both sides.
TEST_F(Statistics, AShipTypeOutsideTheTableEndsTheProgram) {
  for (int type : {-1, 7}) {
    SCOPED_TRACE(type);
    Toolkit_Init(50, false);
    hb->Push_Key(' ');
    EXPECT_EQ(Exit_Code([type] { Ship_Type_Name(type); }), 5);
    // Exit code 5 also ends the program when a party is counted in the wrong region, so the log
    // text is needed to tell which error occurred.
    EXPECT_NE(Read_File(Errors.log_name).find("String fuer Schiffs_Aufzaehlung fehlt"), std::string::npos);
  }
}

}  // namespace
}  // namespace stats_test
