// The region part: regions, neighbours, prices, units with talents, spells
// and items, castles and ships, and the warnings and errors of the blocks.
#include <algorithm>

#include "tests/report/report_fixture.h"

namespace {

// Status tells where the knowledge of a region comes from: 1 for a region described in this
// report, 0 for one seen just as a neighbour, and a turn code such as 211 for one kept from an
// earlier turn. Many tests below check which fields survive when a region moves from one of these
// states to another.
class Regions_Test : public Report_Test {
 protected:
  // Keys queued before the call are used up first, so the screen shows the first box that found no
  // answer. A test can thus answer the box of an old report and stop at the one after it.
  std::string Box_Of(const Lines& lines) {
    EXPECT_THROW(Read(lines), platform::Input_Exhausted);
    return Screen_Text();
  }
  // A region known from an earlier turn, as Read_Map_File leaves it.
  void Known_Region(int x, int y, const char* name, uint8_t terrain, int16_t status) {
    // The order matters: the buffer World.Region is cleared, then filled, and Appende() makes the
    // record from it. The index entry comes last because it needs the number of the new record,
    // which is the count after appending. Without the entry the reader could not find the region
    // by its coordinates and would add a second record.
    Reset_Region(true);
    World.Region.X = static_cast<int16_t>(x);
    World.Region.Y = static_cast<int16_t>(y);
    World.Region.Name = name;
    World.Region.Terrain = terrain;
    World.Region.Status = status;
    World.Region.Trees = 333;
    World.Region.Peasants_Before = 500;
    World.Region.Peasants_Now = 600;
    World.LRegion->Appende();
    Index_Add(World.Region.X, World.Region.Y, World.LRegion->Count());
  }
};

TEST_F(Regions_Test, RegionBlockOfVersionSix) {
  Region_Def r;
  r.x = 3;
  r.y = -4;
  r.name = "Kornau";
  r.description = "Weite Felder.";
  r.trees = 51;
  r.peasants = 4200;
  r.silver = 84000;
  r.horses = 150;
  r.road = 100;
  r.wage = 13;
  r.entertainment = 4100;
  r.luxury_demand = 42;
  r.recruits = 105;
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  TRegion g = Region_At(3, -4);
  EXPECT_EQ(g.Status, 1);
  EXPECT_EQ(g.Name.Str(), "Kornau");
  EXPECT_EQ(g.Terrain, '-');
  EXPECT_EQ(g.Trees, 51);
  EXPECT_EQ(g.Peasants, 4200);
  EXPECT_EQ(g.Peasant_Silver, 84000);
  EXPECT_EQ(g.Horses, 150);
  EXPECT_EQ(g.Road, 100);
  EXPECT_EQ(g.Wage, 13);
  EXPECT_EQ(g.Entertainment, 4100);
  EXPECT_EQ(g.Luxury_Demand, 42);
  EXPECT_EQ(g.Recruits, 105);
  // A region without an earlier record has no peasant history, and -1 marks that. Zero would be a
  // real count.
  EXPECT_EQ(g.Peasants_Before, -1);
  EXPECT_EQ(g.Peasants_Now, -1);
  ASSERT_NE(g.Own_Units, nullptr);
  ASSERT_NE(g.Foreign_Units, nullptr);
  ASSERT_NE(g.Objects, nullptr);
  EXPECT_EQ(g.Own_Units->List_Name(), "LEinheiten[eigen] fuer Kornau");
  EXPECT_EQ(g.Foreign_Units->List_Name(), "LEinheiten[fremd] fuer Kornau");
  EXPECT_EQ(g.Objects->List_Name(), "LObjekte fuer Kornau");
  // The silver line is a quotient: 84000 silver over 4200 peasants gives $20. The bare "R" is the
  // empty line that sets it off from the description.
  EXPECT_EQ(Texts(g.Objects), (std::vector<std::string>{"RRegionsname : Kornau", "RBeschreibung: Weite Felder.",
                                                        "R", "RSilber pro Bauer:        $20"}));
  EXPECT_TRUE(World.Map_Changed);
  // Four neighbours besides the region.
  EXPECT_EQ(World.LRegion->Count(), 5);
}

TEST_F(Regions_Test, CoordinatesReadAlsoInACountryThatGroupsDigitsWithBlanks) {
  platform::Country c;
  c.decimal_sep = ',';
  c.thousands_sep = ' ';
  platform::Set_Country_Settings(c);
  Region_Def r;
  r.x = 3;
  r.y = 4;
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  platform::Set_Country_Settings(platform::Country{});
  EXPECT_EQ(Index_Find(3, 4), 1);
  // With a blank as thousands separator, 3 and 4 could run together into 34. Index_Find() gives
  // the record number, 1 for the first region, and -1 for coordinates without a record.
  EXPECT_EQ(Index_Find(34, 4), -1);
}

TEST_F(Regions_Test, RegionBlockOfVersionFourHasTheOlderOrder) {
  Region_Def r;
  r.wage = 14;
  r.entertainment = 999;
  r.luxury_demand = 7;
  r.recruits = 33;
  r.peasants = 0;
  // The 80 letters have no blank to break at. The word moves to a line of its own and is cut after
  // 68 letters with a hyphen, which leaves 12 for the third line.
  r.description = "Lang " + std::string(80, 'a');
  Answer();  // the box of an old report
  ASSERT_EQ(Read(Header("4.0") + Region(r, 4.0)), -1);
  TRegion g = Region_At(0, 0);
  EXPECT_EQ(g.Wage, 14);
  EXPECT_EQ(g.Entertainment, 999);
  EXPECT_EQ(g.Luxury_Demand, 7);
  EXPECT_EQ(g.Recruits, 33);
  // No peasants: no silver line; the description is cut into three lines.
  auto o = Texts(g.Objects);
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[1], "RBeschreibung: Lang");
  EXPECT_EQ(o[2], "R  " + std::string(68, 'a') + "-");
  EXPECT_EQ(o[3], "R  " + std::string(12, 'a'));
}

TEST_F(Regions_Test, VersionThreeHasNoDescriptionLine) {
  Region_Def r;
  r.trees = 7;
  Answer();
  ASSERT_EQ(Read(Header("3.0") + Region(r, 3.0)), -1);
  // The number of trees comes after the place of the description. If the reader still expected
  // that line, the values behind it would be shifted and 7 would not arrive here.
  EXPECT_EQ(Region_At(0, 0).Trees, 7);
}

TEST_F(Regions_Test, NeighboursAreRecordedAsKnownRegions) {
  // The four neighbours stand in the order north, south, east, west, and north is the smaller y.
  // The position follows from that order, since "Steppe" carries no coordinates and still ends up
  // at (4,5).
  Region_Def r;
  r.x = 5;
  r.y = 5;
  r.n[0] = "Eisfeld (5,4)";
  r.t[0] = "Gletscher";
  r.n[1] = "Ozean (5,6)";
  r.t[1] = "Ozean";
  r.n[2] = "Seltsam (6,5)";
  r.t[2] = "OZEAN";
  r.n[3] = "Steppe";
  r.t[3] = "Sandland";
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  // The region buffer holds the region of the block again.
  EXPECT_EQ(World.LRegion->RecNo(), 1);
  // Recording the neighbours goes through the same buffer World.Region, so the reader has to bring
  // the described region back. Otherwise the units and objects that follow would be filed under
  // the last neighbour.
  EXPECT_EQ(World.Region.X, 5);
  struct Case {
    int x, y;
    std::string name;
    uint8_t terrain;
  };
  // An ocean called "Ozean" loses its name, but another name on an ocean is kept. The terrain word
  // is matched without regard to capitals. An unknown word such as "Sandland" gives '?' and does
  // not stop the reading.
  for (const auto& c : std::vector<Case>{{5, 4, "Eisfeld", '*'}, {5, 6, "", '~'}, {6, 5, "Seltsam", '~'},
                                         {4, 5, "Steppe", '?'}}) {
    TRegion n = Region_At(c.x, c.y);
    EXPECT_EQ(n.Status, 0) << c.x << "," << c.y;
    EXPECT_EQ(n.Name.Str(), c.name) << c.x << "," << c.y;
    EXPECT_EQ(n.Terrain, c.terrain) << c.x << "," << c.y;
    EXPECT_EQ(n.Own_Units, nullptr);
    EXPECT_EQ(n.Peasants_Before, -1);
  }
}

TEST_F(Regions_Test, NeighbourNamesLoseTheirBlanksAndCoordinatesEvenWhenNothingIsLeft) {
  Region_Def r;
  r.x = 5;
  r.y = 5;
  const std::string names[4] = {"  (5,4)", "   ", "  Wald am See   ", "Hain (4,5)  x"};
  // The name ends at the bracket, so the "x" behind "(4,5)" goes too. The first two names shrink
  // to nothing, the case in which trimming could run past the start of the text.
  const std::string kept[4] = {"", "", "Wald am See", "Hain"};
  for (int i = 0; i < 4; ++i) {
    r.n[i] = names[i];
    r.t[i] = "Wald";
  }
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  const int xy[4][2] = {{5, 4}, {5, 6}, {6, 5}, {4, 5}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Region_At(xy[i][0], xy[i][1]).Name.Str(), kept[i]) << names[i];
}

TEST_F(Regions_Test, NeighbourKnownFromAnOlderTurnTakesNameAndTerrainButKeepsItsDate) {
  Known_Region(1, 0, "Altname", '^', 211);
  Region_Def r;
  r.n[2] = "Neuname (1,0)";
  r.t[2] = "Wald";
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  TRegion n = Region_At(1, 0);
  EXPECT_EQ(n.Name.Str(), "Neuname");
  EXPECT_EQ(n.Terrain, 0x05);
  // A neighbour line says nothing about trees or peasants, so these values are still those of turn
  // code 211. A newer status would pass them off as fresh.
  EXPECT_EQ(n.Status, 211);
  EXPECT_EQ(n.Trees, 333);
  EXPECT_EQ(World.LRegion->Count(), 5);  // no second record for it
}

TEST_F(Regions_Test, ANeighbourDescribedInThisReportKeepsItsOwnBlock) {
  Region_Def a;
  a.x = 0;
  a.name = "Erste";
  a.terrain = "Wald";
  Region_Def b2;
  b2.x = 1;
  b2.name = "Zweite";
  // The second block gives its western neighbour, the first region, a wrong name and terrain.
  // Status 1 protects that region: a neighbour line must not overwrite what its own block has
  // said.
  b2.n[3] = "Falsch (0,0)";
  b2.t[3] = "Wueste";
  ASSERT_EQ(Read(Header() + Region(a) + Region(b2)), -1);
  TRegion g = Region_At(0, 0);
  EXPECT_EQ(g.Name.Str(), "Erste");
  EXPECT_EQ(g.Terrain, 0x05);
  // The neighbour east of the first block was created with status 0 and is
  // then described by the second block.
  TRegion h = Region_At(1, 0);
  EXPECT_EQ(h.Status, 1);
  EXPECT_EQ(h.Name.Str(), "Zweite");
}

TEST_F(Regions_Test, ARegionKnownFromTheMapKeepsItsPeasantHistory) {
  Known_Region(0, 0, "Kornau", '-', 212);
  Region_Def r;
  r.trees = 9;
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  TRegion g = Region_At(0, 0);
  // Record 1 is the one put in by Known_Region(): the block updates it in place. Its own values,
  // such as the trees, replace the old ones, while the history of 500 and 600 peasants stays.
  EXPECT_EQ(Index_Find(0, 0), 1);
  EXPECT_EQ(g.Status, 1);
  EXPECT_EQ(g.Trees, 9);
  EXPECT_EQ(g.Peasants_Before, 500);
  EXPECT_EQ(g.Peasants_Now, 600);
}

TEST_F(Regions_Test, ARegionDescribedTwiceIsReportedAndReadIntoTheSameRecord) {
  Region_Def r;
  r.name = "Kornau";
  r.x = 2;
  r.y = 3;
  std::string screen = Box_Of(Header() + Region(r) + Region(r));
  EXPECT_NE(screen.find("Fehler im Computer-Report:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Region Kornau (2,3)"), std::string::npos);
  EXPECT_NE(screen.find("wird doppelt dargestellt"), std::string::npos);
  EXPECT_NE(screen.find("SatzNr: 1"), std::string::npos);
  Fresh();
  Answer();
  // The blocks differ in their trees alone, so 77 shows that the second one overwrote the first.
  // The count of 5 shows that neither the region nor its neighbours were added again.
  r.trees = 77;
  Region_Def first;
  first.name = "Kornau";
  first.x = 2;
  first.y = 3;
  ASSERT_EQ(Read(Header() + Region(first) + Region(r)), -1);
  EXPECT_EQ(Region_At(2, 3).Trees, 77);
  EXPECT_EQ(World.LRegion->Count(), 5);
}

TEST_F(Regions_Test, AnOceanRegionHasNoName) {
  Region_Def r;
  r.name = "Ozean";
  r.terrain = "Ozean";
  r.peasants = 0;
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  TRegion g = Region_At(0, 0);
  EXPECT_EQ(g.Terrain, '~');
  EXPECT_EQ(g.Name.Str(), "");
  EXPECT_EQ(g.Status, 1);
}

TEST_F(Regions_Test, PricesGiveOneLinePerGoodAndNegativeMarksTheOfferedGood) {
  Region_Def r;
  Lines prices = {"PREISE", "30", "0", "-89", "40", "45", "90", "60"};
  ASSERT_EQ(Read(Header() + Region(r) + prices), -1);
  TRegion g = Region_At(0, 0);
  // The goods have the codes 50 to 56 in the order of the prices. -89 is the third price, so 50 +
  // 2 = 52 is the offered good.
  EXPECT_EQ(g.Luxury_Good, 52);
  auto o = Texts(g.Objects);
  // Name, empty line and silver line come first, then seven prices, which therefore start at index
  // 3. The sign stays in the price text.
  ASSERT_EQ(o.size(), 10u);
  // "H", the item code 50..56 as a character ('2'..'8'), the price.
  const std::vector<std::string> h = {"H230", "H30", "H4-89", "H540", "H645", "H790", "H860"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(o[3 + i], h[i]);
}

class Units_Test : public Regions_Test {};

TEST_F(Units_Test, OwnAndForeignUnitsWithTheirLines) {
  Region_Def r;
  r.x = 1;
  r.y = 1;
  Unit_Def own;
  own.number = 101;
  own.name = "Wache";
  own.description = "Die Stadtwache in blauen Mänteln, mit Hellebarden und Helmen, die in der Sonne blitzen.";
  own.persons = 20;
  own.silver = 860;
  own.status = 1;
  own.order = "BEWACHE";
  own.guards = 1;
  own.castle = 12;
  Unit_Def mage;
  mage.number = 108;
  mage.name = "Ilva";
  mage.persons = 1;
  mage.race = "Elfen";
  mage.order = "";
  mage.ship = 21;
  Unit_Def foreign;
  foreign.number = 201;
  foreign.name = "Händler";
  foreign.party = 7;
  foreign.party_name = "Bund";
  foreign.persons = 6;
  foreign.guards = 1;
  // Talents, spells and items belong to the unit read last, so the order of the blocks decides who
  // gets them.
  Lines report = Header() + Region(r) + Unit(own) + Talents({{3, 180}, {6, 30}}) +
                 Items({{6, 20}, {10, 10}}) + Unit(mage) + Talents({{11, 630}}) +
                 Lines{"SPRUECHE", "\"Sturmwind\"", "\"" + std::string(70, 's') + "\""} +
                 Items({}, {"1 \"Zauberstab des Feuers\"", "2 \"Amulet der Heilung\""}) + Unit(foreign) +
                 Items({{7, 15}});
  ASSERT_EQ(Read(report), -1);
  TRegion g = Region_At(1, 1);
  auto owns = Units(g.Own_Units);
  auto foreigns = Units(g.Foreign_Units);
  ASSERT_EQ(owns.size(), 2u);
  ASSERT_EQ(foreigns.size(), 1u);
  const TEinheit& w = owns[0];
  EXPECT_EQ(w.Number, 101);
  EXPECT_EQ(w.Name.Str(), "Wache");
  // The sequence number counts own and foreign units together in the order of the report, although
  // they go into two lists. The foreign unit below therefore has 3, not 1.
  EXPECT_EQ(w.Seq_No, 1);
  EXPECT_EQ(w.Party, 42);
  EXPECT_EQ(w.Persons, 20);
  EXPECT_EQ(w.Race.Str(), "Menschen");
  EXPECT_EQ(w.Location, 'B');
  EXPECT_EQ(w.Location_No, 12);
  EXPECT_TRUE(w.Guards);
  EXPECT_EQ(w.Battle_Status, 1);
  EXPECT_EQ(w.Weapons, -1);
  EXPECT_EQ(w.Party_Hidden, -1);
  EXPECT_EQ(w.Reserved_1, 0);
  EXPECT_EQ(w.Reserved_3, -1);
  EXPECT_EQ(w.Lines->List_Name(), "LAttribut fuer Wache");
  // Each pair is the kind of line and its text. The description breaks after exactly 72
  // characters. The codes of talents and items do not simply follow their position: talent 3
  // becomes 82 and talent 6 becomes 87.
  const std::vector<std::pair<int, std::string>> wl = {
      {1, "Die Stadtwache in blauen Mänteln, mit Hellebarden und Helmen, die in der"},
      {1, "Sonne blitzen."},
      {10, "860"},
      {0, "BEWACHE"},
      {82, "180"},
      {87, "30"},
      {33, "20"},
      {38, "10"},
  };
  EXPECT_EQ(Attributes(w), wl);

  const TEinheit& m = owns[1];
  EXPECT_EQ(m.Seq_No, 2);
  EXPECT_EQ(m.Location, 'S');
  EXPECT_EQ(m.Location_No, 21);
  // An own unit keeps its order line even when the order is empty, while silver of 0 gives no
  // line. A spell name gets a single line of 60 characters: of the 70 letters 59 and a hyphen
  // remain and the rest is dropped, unlike a description, which is continued.
  const std::vector<std::pair<int, std::string>> ml = {
      {0, ""},
      {77, "630"},
      {9, "Sturmwind"},
      {9, std::string(59, 's') + "-"},
      {209, "1"},
      {215, "2"},
  };
  EXPECT_EQ(Attributes(m), ml);

  const TEinheit& f = foreigns[0];
  EXPECT_EQ(f.Seq_No, 3);
  EXPECT_EQ(f.Party, 7);
  EXPECT_EQ(f.Battle_Status, 0);
  EXPECT_EQ(Attributes(f), (std::vector<std::pair<int, std::string>>{{34, "15"}}));

  EXPECT_EQ(g.Own_Persons, 21);
  EXPECT_EQ(g.Foreign_Persons, 6);
  // Guards are counted in persons, not units: the watch guards with all its 20, and the mage does
  // not guard.
  EXPECT_EQ(g.Own_Guards, 20);
  EXPECT_EQ(g.Foreign_Guards, 6);
  EXPECT_EQ(g.Own_Silver, 860);
  EXPECT_TRUE(g.Own_Mage);
  EXPECT_EQ(g.Unit_Order, 9);
  const auto& st = World.Stats;
  EXPECT_EQ(st.Own_Units, 2);
  EXPECT_EQ(st.Foreign_Units, 1);
  EXPECT_EQ(st.Own_Persons, 21);
  EXPECT_EQ(st.Foreign_Persons, 6);
  EXPECT_EQ(st.Own_Silver, 860);
  EXPECT_EQ(World.Start_Region.X, 1);
  EXPECT_EQ(World.Start_Region.Y, 1);
  EXPECT_EQ(Party_Name(42), "Die Nordlichter");
  EXPECT_EQ(Party_Name(7), "Bund");
}

TEST_F(Units_Test, SequenceNumbersRunAcrossRegionsAndStartRegionKeepsTheFirstOfEqualCounts) {
  Region_Def a, c, d;
  a.x = 0;
  c.x = 1;
  d.x = 2;
  Unit_Def u1, u2, u3, u4;
  u1.number = 1, u1.persons = 5;
  u2.number = 2, u2.persons = 8;
  u3.number = 3, u3.persons = 8;
  u4.number = 4, u4.persons = 2;
  u4.race = "Untote";
  Unit_Def il;
  il.number = 5, il.persons = 3, il.race = "Illusionen";
  Lines report = Header() + Region(a) + Unit(u1) + Unit(u4) + Region(c) + Unit(u2) + Region(d) + Unit(u3) + Unit(il);
  ASSERT_EQ(Read(report), -1);
  // The start region is the one with the most own persons: 5 + 2 = 7 in the first, 8 in the
  // second, 11 in the third. Illusions count towards it; without them the second and third would
  // be equal and the second would win.
  EXPECT_EQ(World.Start_Region.X, 2);  // 8 + 3 persons
  auto units = Units(Region_At(2, 0).Own_Units);
  ASSERT_EQ(units.size(), 2u);
  // Two units in the first region and one in the second come before, so this region starts with 4.
  EXPECT_EQ(units[0].Seq_No, 4);
  EXPECT_EQ(units[1].Seq_No, 5);
  EXPECT_EQ(World.Stats.Undead_Persons, 2);
  EXPECT_EQ(World.Stats.Illusion_Persons, 3);
  Fresh();
  Lines tie = Header() + Region(a) + Unit(u2) + Region(c) + Unit(u3);
  ASSERT_EQ(Read(tie), -1);
  // Both regions hold 8 persons. A later region has to have more, not just as many, to take the
  // place.
  EXPECT_EQ(World.Start_Region.X, 0);
}

TEST_F(Units_Test, PartiesAreRegisteredOnceAndRenamed) {
  Region_Def r;
  Unit_Def a, c, d;
  a.number = 1;
  a.party = 7;
  a.party_name = "Alt";
  c.number = 2;
  c.party = 9;
  c.party_name = "Neun";
  d.number = 3;
  d.party = 7;
  d.party_name = "Neu";
  Unit_Def hidden;
  hidden.number = 4;
  hidden.party = -1;
  hidden.party_name = "Unbekannt";
  ASSERT_EQ(Read(Header() + Region(r) + Unit(a) + Unit(c) + Unit(d) + Unit(hidden)), -1);
  // Parties 7 and 9; the hidden unit with party -1 adds none. Party 7 occurs twice and keeps the
  // name read last.
  EXPECT_EQ(World.LPartei->Count(), 2);
  EXPECT_EQ(Party_Name(7), "Neu");
  EXPECT_EQ(Party_Name(9), "Neun");
  // A party that was in LPartei before the report is renamed, not added.
  Fresh();
  World.Partei = TPartei{};
  World.Partei.Number = 9;
  World.Partei.Name = "Vorher";
  World.LPartei->Appende();
  ASSERT_EQ(Read(Header() + Region(r) + Unit(a) + Unit(c) + Unit(d)), -1);
  EXPECT_EQ(World.LPartei->Count(), 2);
  EXPECT_EQ(Party_Name(9), "Neun");
  EXPECT_EQ(Party_Name(7), "Neu");
}

TEST_F(Units_Test, ZeroTalentsAndItemsGiveNoLines) {
  Region_Def r;
  Unit_Def u;
  u.order = "";
  ASSERT_EQ(Read(Header() + Region(r) + Unit(u) + Talents() + Items()), -1);
  auto units = Units(Region_At(0, 0).Own_Units);
  ASSERT_EQ(units.size(), 1u);
  // The one line is the empty order. Talents and items of zero must not leave lines that say "0".
  EXPECT_EQ(Attributes(units[0]), (std::vector<std::pair<int, std::string>>{{0, ""}}));
}

TEST_F(Units_Test, FatalBlocks) {
  Region_Def r;
  Unit_Def foreign;
  foreign.party = 7;
  Unit_Def own;
  struct Case {
    Lines tail;
    std::string message;
  };
  // A TALENTE block with no unit before it ends in the same message as one after a foreign unit,
  // as there is no own unit to take it. In the last case the items of a version 6 report run into
  // the next unit without the line MAGISCHES.
  const std::vector<Case> cases = {
      {Unit(foreign) + Talents(), "TALENTE keyword fuer fremde Einheit"},
      {Unit(foreign) + Lines{"SPRUECHE", "\"x\""}, "ZAUBER/SPRUECHE keyword fuer fremde Einheit"},
      {Talents(), "TALENTE keyword fuer fremde Einheit"},
      {Unit(own) + Items({}, {}, false) + Lines{"EINHEIT 5"}, "Erwarte Schluesselwort MAGISCHES in dieser Version"},
  };
  for (const auto& c : cases) {
    Fresh();
    Answer();
    EXPECT_EQ(Read(Header() + Region(r) + c.tail), 5) << c.message;
    EXPECT_EQ(Logged_Error(), c.message);
  }
}

TEST_F(Units_Test, AnOwnUnitThatFleesRejectsTheWholeReportAtTheEnd) {
  Region_Def r;
  Unit_Def u;
  u.status = 3;
  Region_Def later;
  later.x = 9;
  Answer();
  EXPECT_EQ(Read(Header() + Region(r) + Unit(u) + Region(later)), 5);
  EXPECT_EQ(Logged_Error(), "Dieses ist kein korrekter ComputerReport!");
  // The region at x = 9 comes after the fleeing unit. That it is in the index proves that the
  // refusal waits for the end of the file.
  EXPECT_GT(Index_Find(9, 0), 0);  // read to the end first
}

TEST_F(Units_Test, MagicItemsOfVersionSixAndTheUnknownItemWarning) {
  Region_Def r;
  Unit_Def u;
  Lines magic = {"1 \"Ring der Macht\"", "2 \"Goldener Kamm\"", "1 \"Silberner Spiegel\"", "-1 \"Runenschwert\""};
  std::string screen = Box_Of(Header() + Region(r) + Unit(u) + Items({}, magic));
  EXPECT_NE(screen.find("Gegenstand \"Goldener Kamm\" nicht bekannt,"), std::string::npos) << screen;
  EXPECT_NE(screen.find("wird ignoriert."), std::string::npos);
  EXPECT_NE(screen.find("Weitere Fehler anzeigen?"), std::string::npos);
  // "J" keeps the warnings: the second unknown item is shown too; "N" then
  // turns them off.
  Fresh();
  // Two units with two unknown items each would make four boxes. The "J" answers the first and the
  // "N" the second, and the other two must not appear, because no key is left for them.
  Answer('J');
  Answer('N');
  ASSERT_EQ(Read(Header() + Region(r) + Unit(u) + Items({}, magic) + Unit(u) + Items({}, magic)), -1);
  EXPECT_FALSE(Reader.warn_magic);
  auto units = Units(Region_At(0, 0).Own_Units);
  ASSERT_EQ(units.size(), 2u);
  // The ring is known, since the first box already names the comb after it; its line is the one
  // with 206. The sword with the count -1 leaves no line.
  EXPECT_EQ(Attributes(units[0]), (std::vector<std::pair<int, std::string>>{{0, "ARBEITE"}, {206, "1"}}));
}

TEST_F(Units_Test, ItemsBeforeVersionSixEndWithoutMagicItems) {
  Region_Def r;
  Unit_Def u;
  Answer();
  // The keyword of the second unit directly follows the last item count here, and it must be read
  // as a new unit, not lost.
  ASSERT_EQ(Read(Header("5.0") + Region(r, 5.0) + Unit(u) + Items({{0, 3}, {18, 2}}, {}, false) + Unit(u)), -1);
  auto units = Units(Region_At(0, 0).Own_Units);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(Attributes(units[0]),
            (std::vector<std::pair<int, std::string>>{{0, "ARBEITE"}, {30, "3"}, {56, "2"}}));
}

class Objects_Test : public Regions_Test {};

// The lines in the order the reader takes them: number, name, description, size, owner, party.
// Version 2 reports lack the last two, and owner_lines = false leaves them out.
Lines Castle(int no, const std::string& name, int size, int owner, int party, bool owner_lines = true) {
  Lines l = {"BURG " + std::to_string(no), "\"" + name + "\"", "\"Hohe Mauern.\"", std::to_string(size)};
  if (owner_lines) {
    l.push_back(std::to_string(owner));
    l.push_back(std::to_string(party));
  }
  return l;
}

// The second quoted line is an empty description, which gives no line in the region's objects. The
// type comes after it and the state is a percentage.
Lines Ship(int no, const std::string& name, const std::string& type, int state, int captain, int party,
           bool owner_lines = true) {
  Lines l = {"SCHIFF " + std::to_string(no), "\"" + name + "\"", "\"\"", "\"" + type + "\"", std::to_string(state)};
  if (owner_lines) {
    l.push_back(std::to_string(captain));
    l.push_back(std::to_string(party));
  }
  return l;
}

TEST_F(Objects_Test, CastlesAndShipsWithTheirOwners) {
  Region_Def r;
  r.peasants = 0;
  Lines report = Header() + Region(r) + Castle(12, "Feste", 300, 101, 42) + Castle(14, "Ruine", 0, 0, 0) +
                 Ship(21, "Seewind", "Karavelle", 100, 109, 42) + Ship(41, "Gans", "Floß", 85, 0, 7);
  ASSERT_EQ(Read(report), -1);
  TRegion g = Region_At(0, 0);
  // Number 0 means that there is no owner, and party 0 that none is known. The two are separate:
  // the raft has no captain and still belongs to party 7. Each object ends with an empty line of
  // its own kind.
  const std::vector<std::string> expect = {
      "RRegionsname : Kornau",
      "BBurg (12), Groesse: 300, Festung",
      "B  Name      : Feste",
      "B  Burgherr  : Einheit (101), Partei (42)",
      "B  Hohe Mauern.",
      "B",
      "BBurg (14), Groesse: 0, Alle Burgen",
      "B  Name      : Ruine",
      "B  Burgherr  : !!!!!! herrenlos !!!!!!, Partei unbekannt",
      "B  Hohe Mauern.",
      "B",
      "SSchiff (21), Karavelle 100%",
      "S  Name   : Seewind",
      "S  Kapitän: Einheit (109), Partei (42)",
      "S",
      "SSchiff (41), Floß 85%",
      "S  Name   : Gans",
      "S  Kapitän: herrenlos, Partei (7)",
      "S",
  };
  EXPECT_EQ(Texts(g.Objects), expect);
  EXPECT_TRUE(g.Own_Castle);
  EXPECT_TRUE(g.Foreign_Castle);  // the ownerless castle counts for the others
  EXPECT_TRUE(g.Own_Ship);
  EXPECT_TRUE(g.Foreign_Ship);
  const auto& st = World.Stats;
  // The first index is 0 for own and 1 for the others; the second is the class, with class 0 as
  // the total. The castle of 300 therefore counts in both [0][0] and [0][2].
  EXPECT_EQ(st.Castles[0][0], 1);
  EXPECT_EQ(st.Castles[0][2], 1);
  EXPECT_EQ(st.Castles[1][0], 1);  // size 0: counted in the total only
  EXPECT_EQ(st.Ships[0][0], 1);
  EXPECT_EQ(st.Ships[0][1], 1);
  EXPECT_EQ(st.Ships[1][0], 1);
  EXPECT_EQ(st.Ships[1][6], 1);
}

TEST_F(Objects_Test, CastleSizeClasses) {
  // Both sides of each limit: the classes begin at 1, 2, 10, 50, 250 and 1250. Sizes below 1 or
  // from 10000 on fit no class and get the text "Alle Burgen".
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Grundmauern"}, {2, "Befestigung"}, {9, "Befestigung"}, {10, "Turm"},     {49, "Turm"},
      {50, "Burg"},       {249, "Burg"},      {250, "Festung"},   {1249, "Festung"}, {1250, "Zitadelle"},
      {9999, "Zitadelle"}, {10000, "Alle Burgen"}, {-5, "Alle Burgen"}};
  for (const auto& [size, name] : cases) {
    Fresh();
    Region_Def r;
    r.peasants = 0;
    ASSERT_EQ(Read(Header() + Region(r) + Castle(1, "B", size, 1, 42)), -1);
    EXPECT_EQ(Texts(Region_At(0, 0).Objects)[1], "BBurg (1), Groesse: " + std::to_string(size) + ", " + name);
  }
}

TEST_F(Objects_Test, VersionTwoHasNoOwnerLinesAndUsesZauberForSpells) {
  Region_Def r;
  r.peasants = 0;
  Unit_Def u;
  Lines report = Header("2.0") + Region(r, 2.0) + Unit(u) + Lines{"ZAUBER", "\"Feuerball\""} +
                 Items({}, {}, false) + Castle(3, "Turm", 20, 0, 0, false) + Ship(4, "Boot", "Boot", 50, 0, 0, false);
  Answer();
  ASSERT_EQ(Read(report), -1);
  TRegion g = Region_At(0, 0);
  EXPECT_FALSE(g.Own_Castle);
  EXPECT_FALSE(g.Foreign_Castle);
  EXPECT_FALSE(g.Own_Ship);
  EXPECT_FALSE(g.Foreign_Ship);
  // Without owner lines nobody can say whose castle it is, so it is listed among the objects but
  // counted for neither side.
  EXPECT_EQ(World.Stats.Castles[0][0] + World.Stats.Castles[1][0], 0);
  auto o = Texts(g.Objects);
  EXPECT_EQ(o[3], "B  Burgherr unbekannt");
  auto units = Units(g.Own_Units);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(Attributes(units[0]).back(), (std::pair<int, std::string>{9, "Feuerball"}));
}

TEST_F(Objects_Test, VersionThreeTakesZauberAfterAUnitAsAnUnknownKeyword) {
  Region_Def r;
  Unit_Def u;
  Answer();  // the box of an old report
  // The key is used by the box for the old version, so the screen shows the second box, the one
  // about ZAUBER.
  std::string screen = Box_Of(Header("3.0") + Region(r, 3.0) + Unit(u) + Lines{"ZAUBER", "\"Feuerball\""});
  EXPECT_NE(screen.find("Keyword \"ZAUBER\" nicht bekannt,"), std::string::npos) << screen;
}

class Warnings_Test : public Regions_Test {};

TEST_F(Warnings_Test, UnknownKeywordsNameTheLineAndCanBeSwitchedOff) {
  Region_Def r;
  Lines report = Header() + Region(r) + Lines{"UNBEKANNT 1", "AUCH UNBEKANNT"};
  std::string screen = Box_Of(report);
  // The line counter stands at the unknown line: 5 header lines, 24 of the
  // region block, then this one.
  EXPECT_NE(screen.find("Keyword \"UNBEKANNT 1\" nicht bekannt,"), std::string::npos) << screen;
  EXPECT_NE(screen.find("wird ignoriert (Zeile 30)."), std::string::npos) << screen;
  Fresh();
  Answer('N');  // one answer: the second keyword shows no box
  ASSERT_EQ(Read(report), -1);
  EXPECT_FALSE(Reader.warn_keywords);
}

TEST_F(Warnings_Test, AValueOutOfItsFieldStopsWithTheReadingPosition) {
  Region_Def r;
  r.x = 4;
  r.y = 7;
  r.road = 300;
  EXPECT_EQ(Read(Header() + Region(r)), 201);
  std::string screen = Screen_Text();
  EXPECT_EQ(b->Row_Text(1).substr(0, 45), "Es ist ein Fehler beim Einlesen aufgetreten :");
  EXPECT_EQ(b->Row_Text(2).substr(0, 14), "Region  : 4,7 ");
  EXPECT_EQ(b->Row_Text(3).substr(0, 11), "Einheit : 0");
  EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 3");
  // The road is the ninth line of the region block: 5 + 9 = 14. The coordinates are shown because
  // they were read before it.
  EXPECT_EQ(b->Row_Text(5).substr(0, 12), "Zeile   : 14");
  Fresh();
  Unit_Def u;
  u.number = 777;
  // 256 is the first value that no longer fits a byte. The unit number comes earlier in the block
  // and is already part of the position.
  u.status = 256;
  Region_Def ok;
  EXPECT_EQ(Read(Header() + Region(ok) + Unit(u)), 201);
  EXPECT_EQ(b->Row_Text(3).substr(0, 13), "Einheit : 777");
  EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 6");
  // Before the first region the position has no coordinates.
  Fresh();
  // Each amount fits 32 bits alone, but their sum of 4,000,000,000 is beyond 2,147,483,647. The
  // error lies in the adding, hence another code than for a value too large for its field.
  Lines income = Header() + Lines{"EINKOMMEN", "\"zahlt $2000000000\"", "\"zahlt $2000000000\""};
  EXPECT_EQ(Read(income), 215);
  EXPECT_EQ(b->Row_Text(2).substr(0, 11), "Region  :  ");
  EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 1");
}

TEST_F(Warnings_Test, BlocksOfARegionBeforeTheFirstRegionStopWithTheReadingPosition) {
  // "REGIONEN" ends the message sections but is no region line: the blocks
  // after it have no region whose lists they could fill.
  Unit_Def u;
  for (const Lines& block : std::vector<Lines>{{"PREISE", "1", "2", "3", "4", "5", "6", "7"},
                                               Unit(u),
                                               {"BURG 3", "\"Feste\"", "\"\"", "20", "1", "42"},
                                               {"SCHIFF 4", "\"Gans\"", "\"\"", "\"Boot\"", "50", "1", "42"}}) {
    Fresh();
    Answer('J');  // the unknown keyword REGIONEN
    EXPECT_EQ(Read(Header() + Lines{"REGIONEN"} + block), 216) << block[0];
    EXPECT_EQ(b->Row_Text(1).substr(0, 45), "Es ist ein Fehler beim Einlesen aufgetreten :") << block[0];
    EXPECT_EQ(b->Row_Text(2).substr(0, 11), "Region  :  ") << block[0];
    // Five header lines, REGIONEN as the sixth and the keyword of the block as the seventh: the
    // reading stops at the keyword and does not first go through the lines of the block.
    EXPECT_EQ(b->Row_Text(5).substr(0, 12), "Zeile   : 7 ") << block[0];
  }
}

TEST_F(Warnings_Test, TheReadingPositionShowsCoordinatesUpTo9999) {
  struct Case {
    int x, y;
    std::string shown;
  };
  for (const auto& c : std::vector<Case>{{9999, 2, "9999,2"}, {-9999, 9999, "-9999,9999"}, {10000, 2, ""},
                                         {3, 12000, ""}}) {
    Fresh();
    Region_Def r;
    r.x = c.x;
    r.y = c.y;
    r.road = 300;
    EXPECT_EQ(Read(Header() + Region(r)), 201);
    // The whole row of 80 columns is compared: 10 for the label, then the coordinates, then
    // blanks. A coordinate beyond four digits blanks both, so that half a position is not shown.
    EXPECT_EQ(b->Row_Text(2), std::string("Region  : " + c.shown).append(80 - 10 - c.shown.size(), ' '))
        << c.x << "," << c.y;
  }
}

TEST_F(Warnings_Test, SilverPerPeasantBeyond32BitsIsAReadingError) {
  // The smallest 32-bit silver shared by -1 peasants: the quotient does not
  // fit its field.
  Region_Def r;
  r.x = 6;
  r.y = 1;
  // -2147483648 divided by -1 is 2147483648, one more than the largest signed 32-bit number. It is
  // the only 32-bit quotient by a divisor other than zero that overflows.
  r.silver = INT32_MIN;
  r.peasants = -1;
  EXPECT_EQ(Read(Header() + Region(r)), 215);
  EXPECT_EQ(b->Row_Text(2).substr(0, 14), "Region  : 6,1 ");
  EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 3");
  // Other negative counts give their quotient.
  Fresh();
  r.silver = -3000;
  r.peasants = -100;
  ASSERT_EQ(Read(Header() + Region(r)), -1);
  EXPECT_EQ(Texts(Region_At(6, 1).Objects).back(), "RSilber pro Bauer:        $30");
}

TEST_F(Warnings_Test, AReportThatEndsInsideABlockIsCutShort) {
  // Every block of the region part, cut after each of its lines.  The file
  // may end where a block is complete (a spell list and the magic items after
  // any of their lines); anywhere else the lines it lacks would be read as
  // empty and zero (a region block cut short gave its known neighbours an
  // empty name and the unknown terrain), so it stops with the reading-error
  // report.  Without the line MAGISCHES the items are fatal as before.
  Region_Def r;
  Unit_Def own;
  own.number = 101;
  own.silver = 50;
  Unit_Def foreign;
  foreign.number = 201;
  foreign.party = 7;
  struct Block {
    Lines lines;
    std::vector<size_t> complete;  // besides the whole block
    size_t fatal = 0;              // a cut that is fatal instead
  };
  const Lines items = Items({{3, 2}}, {"1 \"Runenschwert\""});
  const std::vector<Block> blocks = {
      {Region(r), {}},
      {{"PREISE", "1", "2", "-3", "4", "5", "6", "7"}, {}},
      {Unit(own), {}},
      {Talents({{11, 3}}), {}},
      {{"SPRUECHE", "\"Sturmwind\"", "\"Feuerball\""}, {1, 2}},
      {items, {21}, 20},
      {Unit(foreign), {}},
      {Castle(12, "Feste", 300, 101, 42), {}},
      {Ship(21, "Seewind", "Karavelle", 100, 101, 42), {}},
  };
  Lines before = Header();
  for (const Block& block : blocks) {
    // The cuts start at 1, as a cut of 0 would repeat the whole report of the step before. This
    // also means that the default fatal = 0 matches no cut.
    for (size_t cut = 1; cut <= block.lines.size(); ++cut) {
      Fresh();
      // A neighbour with old data is put in anew for each cut, because Fresh() starts over. It is
      // the record that would show the damage if missing lines were read as empty.
      Known_Region(0, -1, "Nordau", '^', 301);
      Lines report = before;
      report.insert(report.end(), block.lines.begin(), block.lines.begin() + static_cast<long>(cut));
      const bool complete = cut == block.lines.size() ||
                            std::find(block.complete.begin(), block.complete.end(), cut) != block.complete.end();
      const int expect = complete ? -1 : cut == block.fatal ? 5 : 100;
      if (expect == 5) Answer();  // the internal error's box
      ASSERT_EQ(Read(report), expect) << block.lines[0] << " cut after " << cut << " lines";
      if (expect == 100) {
        EXPECT_EQ(b->Row_Text(1).substr(0, 45), "Es ist ein Fehler beim Einlesen aufgetreten :")
            << block.lines[0] << " cut after " << cut << " lines";
      }
      if (expect == -1) {
        // The neighbour to the north takes the name and terrain the report
        // gives it.
        TRegion n = Region_At(0, -1);
        EXPECT_EQ(n.Name.Str(), "Nord");
        EXPECT_EQ(n.Terrain, '-');
        EXPECT_EQ(n.Status, 301);
      }
    }
    // The next block is added to everything read so far. Talents, spells and items need the own
    // unit before them and would be fatal on their own.
    before = before + block.lines;
  }
}

TEST_F(Warnings_Test, AListErrorWhileReadingAddsTheReadingPositionBelowItsScreen) {
  Region_Def r;
  r.x = 2;
  r.y = 5;
  Unit_Def u;
  Lines report = Header() + Region(r) + Unit(u) + Talents({{0, 30}, {1, 30}, {2, 30}, {3, 30}});
  // Memory for the lists of the header and not much more.
  Heap_Set_Budget(Heap_Held() + HM_Default_Reserve + 1500);
  int code = Read(report);
  // The limit is lifted before any check, so that a failed assertion cannot leave it in force and
  // the screen text can be fetched without it.
  Heap_Set_Budget(HM_Unlimited);
  EXPECT_EQ(code, 253);
  std::string screen = Screen_Text();
  size_t list_error = screen.find("HEAPMANA-Fehler");
  size_t position = screen.find("Es ist ein Fehler beim Einlesen aufgetreten :");
  ASSERT_NE(list_error, std::string::npos) << screen;
  ASSERT_NE(position, std::string::npos) << screen;
  // The screen has to keep both messages, the cause above and the place in the report below it.
  EXPECT_LT(list_error, position);
  EXPECT_NE(Reader.error_text.find("Region  : 2,5"), std::string::npos) << Reader.error_text;
}

}  // namespace
