// The party overview (counting one party's units, persons, animals and
// goods; the window; the way in from the unit list) and the income
// estimate.
#include <gtest/gtest.h>

#include <limits>

#include "client/orders/unitlist.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "tests/views/stats_fixture.h"

namespace stats_test {
namespace {

// Checks two evaluations of the unit data: the totals of one party and the expected income of the
// own units. Both start from the current region, so the tests build regions and units first and
// then move there with Goto_Region. The counting functions are first checked by their results,
// then through the windows that print them. Party_Overview either covers the current region or
// sums over the whole world, and the unit list reaches it through a hook. Counting and showing
// must give back the current unit and region, because the callers go on working with those
// buffers.
class Overview : public Stats_Test {
 protected:
  // Nordhafen (1, 1): own 101 (10 persons with animals and goods), 102
  // undead and 103 illusions (not counted); foreign 201 of party 7 and 202
  // of party 9.  Suedwald (2, 1): own 104.  Altmark (3, 1) from an older
  // turn.
  void Standard_World() {
    Party(9, "Die Neunten");
    Region(1, 1, "Nordhafen");
    Unit_Spec a;
    a.number = 101;
    a.name = "Bauern";
    a.persons = 10;
    // The lines mix goods with silver, an order and a talent, so that the count has to sort them
    // by code. Horses and wagons go to fields of their own, the three goods to Goods.
    a.lines = {{Silber, "100"},   {Befehl, "ARBEITE"}, {Pferd, "5"},   {Wagen, "2"},
               {Eisenbarren, "30"}, {Schwerter, "4"},  {Juwelen, "3"}, {Bergbau, "90"}};
    Unit(a);
    Unit_Spec b;
    b.number = 102;
    b.name = "Geister";
    b.persons = 7;
    // The race is spelt in capitals here and as "Untote" in the income cases; both must be
    // recognised, so the comparison may not depend on case.
    b.race = "UNTOTE";
    b.lines = {{Schwerter, "50"}, {Pferd, "9"}};
    Unit(b);
    Unit_Spec c;
    c.number = 103;
    c.name = "Trugbild";
    c.persons = 3;
    c.race = "Illusionen";
    c.lines = {{Juwelen, "8"}};
    Unit(c);
    Unit_Spec f;
    f.number = 201;
    f.name = "Wache";
    f.party = 7;
    f.persons = 20;
    f.lines = {{Speere, "20"}, {Plattenpanzer, "2"}};
    Unit(f);
    Unit_Spec g;
    g.number = 202;
    g.name = "Haendler";
    g.party = 9;
    g.persons = 4;
    g.lines = {{Oel_Amphoren, "6"}};
    Unit(g);
    Region(2, 1, "Suedwald");
    Unit_Spec d;
    d.number = 104;
    d.name = "Holzfaeller";
    d.persons = 2;
    d.lines = {{Holzstaemme, "12"}, {Pferd, "1"}, {Ketten_Hemden, "1"}};
    Unit(d);
    // This region makes the whole-world count prove that it leaves out older turns: passing it to
    // Parteieigenschaften_zaehlen would end the program.
    Region(3, 1, "Altmark", 305);
  }

  // Takes a new record for each call, because counting adds to what the record already holds and
  // results of two parties would otherwise mix.
  static TParteiUebersicht Count_In(int16_t x, int16_t y, int16_t party) {
    Goto_Region(x, y);
    TParteiUebersicht rec;
    Parteieigenschaften_zaehlen(party, rec);
    return rec;
  }
};

TEST_F(Overview, CountsTheUnitsOfOnePartyWithoutUndeadAndIllusions) {
  Standard_World();
  const TParteiUebersicht own = Count_In(1, 1, 42);
  EXPECT_EQ(own.Units, 1);
  EXPECT_EQ(own.Persons, 10);
  EXPECT_EQ(own.Horses, 5);
  EXPECT_EQ(own.Wagons, 2);
  EXPECT_EQ(own.Goods[Eisenbarren], 30);
  EXPECT_EQ(own.Goods[Schwerter], 4);
  EXPECT_EQ(own.Goods[Juwelen], 3);
  int64_t others = 0;
  // Goods codes run from 0 to 56. Summing the ones not expected catches an amount booked under a
  // wrong code, which the single checks above would miss.
  for (int code = 0; code < 57; ++code)
    if (code != Eisenbarren && code != Schwerter && code != Juwelen) others += own.Goods[code];
  EXPECT_EQ(others, 0) << "silver, talents and orders are no goods";

  // a foreign party is counted from the foreign units, one party only
  const TParteiUebersicht seven = Count_In(1, 1, 7);
  EXPECT_EQ(seven.Units, 1);
  EXPECT_EQ(seven.Persons, 20);
  EXPECT_EQ(seven.Goods[Speere], 20);
  EXPECT_EQ(seven.Goods[Plattenpanzer], 2);
  EXPECT_EQ(seven.Goods[Oel_Amphoren], 0);
  EXPECT_EQ(Count_In(1, 1, 9).Goods[Oel_Amphoren], 6);
  // A party without units here is no error; the record simply stays at zero.
  EXPECT_EQ(Count_In(1, 1, 5).Units, 0);
}

TEST_F(Overview, CountingAddsToTheRecordAndGivesTheUnitBufferBack) {
  Standard_World();
  Goto_Region(1, 1);
  // The cursor is placed on the undead unit, which the count skips, so neither the first unit nor
  // the last one counted can pass for the restored position.
  ASSERT_TRUE(Go_Unit(102));
  THMListe* units = World.Region.Own_Units;
  const int32_t rec = units->RecNo();
  TParteiUebersicht r;
  // Starting values other than 0 show the adding: 5 + 1 units and 1 + 5 horses both give 6. This
  // is what lets one record collect several regions.
  r.Units = 5;
  r.Horses = 1;
  Parteieigenschaften_zaehlen(42, r);
  EXPECT_EQ(r.Units, 6);
  EXPECT_EQ(r.Horses, 6);
  EXPECT_EQ(World.Einheit.Number, 102);
  EXPECT_EQ(units->RecNo(), rec);
}

TEST_F(Overview, CountingInARegionNotOfThisReportEndsTheProgram) {
  Standard_World();
  // Altmark is of turn 305 and thus has no current unit data. The call must stop the program here
  // instead of returning zeros that look like a real count.
  Goto_Region(3, 1);
  hb->Push_Key(' ');
  TParteiUebersicht r;
  EXPECT_EQ(Exit_Code([&] { Parteieigenschaften_zaehlen(42, r); }), 5);
  EXPECT_NE(Read_File(Errors.log_name).find("Aufruf von Parteieigenschaften_zaehlen nur mit Regionen mit Status 1"),
            std::string::npos);
}

TEST_F(Overview, WholeWorldWindow) {
  Standard_World();
  // The window is opened from the older region on purpose: the world total must not depend on
  // where the cursor stands, and this region must be current again afterwards.
  Goto_Region(3, 1);
  const int32_t rec = World.LRegion->RecNo();
  Until_Wait([] { Party_Overview(42, true); });
  const int t = Overview_Top_Row();
  EXPECT_EQ(t, 12);
  EXPECT_EQ(Cell_At(5, t).ch, 0xDB);
  EXPECT_EQ(Cell_At(66, t + 25).ch, 0xDB);
  EXPECT_NE(Row(t + 1, 6, 65).find("Gesamtübersicht Partei 42"), std::string::npos);
  EXPECT_NE(Row(t + 24, 6, 65).find("Zurück mit jeder Taste"), std::string::npos);
  // The figures add units 101 and 104: 10 + 2 persons, 5 + 1 horses. A count of 0 is printed as
  // "-", and goods names in the left column are cut to nine characters. The numbers in brackets
  // are group sums, such as 30 iron + 12 wood = 42, and end in the same column whatever their
  // length.
  const std::string rows[] = {
      Placed(6, {{7, "Partei"}, {15, "Einheiten :    2"}, {36, "Waffen"}, {44, "Schwerter      :    4"}}),
      Placed(6, {{15, "Personen  :   12"}, {44, "Speere         :    -"}}),
      Placed(6, {{15, "Pferde    :    6"}, {44, "Armbrueste     :    -"}}),
      Placed(6, {{15, "Wagen     :    2"}, {44, "Bogen          :    -"}}),
      Placed(6, {{44, "Katapulte      :    -"}}),
      Placed(6, {{7, "Rohst."}, {15, "Eisenbarr :   30"}, {63, "(4)"}}),
      Placed(6, {{15, "Holzstaem :   12"}}),
      Placed(6, {{15, "Steinquad :    -"}, {36, "Panzer"}, {44, "Ketten Hemden  :    1"}}),
      Placed(6, {{28, "(42)"}, {44, "Plattenpanzer  :    -"}}),
      Placed(6, {{63, "(1)"}}),
      Placed(6, {{7, "Handel"}, {15, "Balsamtoe :    -"}}),
      Placed(6, {{15, "Gewuerzba :    -"}}),
      Placed(6, {{15, "Juwelen   :    3"}}),
      Placed(6, {{15, "Myrrhe Sa :    -"}}),
      Placed(6, {{15, "Oel Ampho :    -"}}),
      Placed(6, {{15, "Seidenbal :    -"}}),
      Placed(6, {{15, "Weihrauch :    -"}}),
      Placed(6, {{29, "(3)"}}),
  };
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Row_Trim(t + 4 + i, 6, 65), rows[i]) << "row t + " << 4 + i;
  EXPECT_EQ(Row_Trim(t + 22, 6, 65), "");
  EXPECT_FALSE(Boxes.wait_box_open) << "the wait notice is gone";
  EXPECT_EQ(World.Region.Name, "Altmark") << "the current region is given back";
  EXPECT_EQ(World.LRegion->RecNo(), rec);
}

TEST_F(Overview, TheMapKeysShowTheOwnParty) {
  Standard_World();
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole);
    Fresh_Screen();
    Goto_Region(1, 1);
    Until_Wait([whole] { Own_Party_Overview(whole); });
    const int t = Overview_Top_Row();
    EXPECT_NE(Row(t + 1, 6, 65).find(whole ? "Gesamtübersicht Partei 42" : "Übersicht Partei 42 in dieser Region"),
              std::string::npos);
    // The persons tell the two modes apart: 10 in Nordhafen alone, 12 once Suedwald is added.
    EXPECT_EQ(Row(t + 5, 15, 30), whole ? "Personen  :   12" : "Personen  :   10");
  }
}

TEST_F(Overview, ThisRegionWindowAndAnyKeyCloses) {
  Standard_World();
  Goto_Region(1, 1);
  Until_Wait([] { Party_Overview(7, false); });
  const int t = Overview_Top_Row();
  EXPECT_NE(Row(t + 1, 6, 65).find("Übersicht Partei 7 in dieser Region"), std::string::npos);
  EXPECT_EQ(Row_Trim(t + 4, 6, 65),
            Placed(6, {{7, "Partei"}, {15, "Einheiten :    1"}, {36, "Waffen"}, {44, "Schwerter      :    -"}}));
  EXPECT_EQ(Row_Trim(t + 5, 6, 65), Placed(6, {{15, "Personen  :   20"}, {44, "Speere         :   20"}}));

  // The window opened above is still standing because Until_Wait stopped inside it, so a new
  // screen is needed before the snapshot for the comparison.
  Fresh_Screen();
  const auto screen = Scr.cells;
  Key('q');
  Run([] { Party_Overview(7, false); });
  EXPECT_TRUE(Scr.cells == screen);
  EXPECT_EQ(Window_Depth(), 0);
}

TEST_F(Overview, TheUnitListShowsThePartyOfTheUnitUnderItsCursor) {
  Standard_World();
  Map_View_Init();
  Map_Hooks = TMap_Hooks{};
  Unit_List_Init();
  Settings.inventory_mode = false;
  // The list calls the overview through this hook, so it has to be set before Show_Units runs. It
  // is set again below after each Unit_List_Init.
  Unit_Hooks.party_overview = Party_Overview;
  Map_View.cursor_x = 1;
  Map_View.cursor_y = 1;
  Centre_View(1, 1);
  const struct {
    bool own;
    uint8_t key;
    std::string title;
    std::string units;
  } cases[] = {
      {true, '<', "Übersicht Partei 42 in dieser Region", "Einheiten :    1"},
      {true, '>', "Gesamtübersicht Partei 42", "Einheiten :    2"},
      {false, '>', "Gesamtübersicht Partei 7", "Einheiten :    1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh_Screen();
    Unit_List_Init();
    Unit_Hooks.party_overview = Party_Overview;
    Goto_Region(1, 1);
    // the party number order puts party 7 first among the foreign units
    Key(c.key);
    Until_Wait([&] { Show_Units(c.own, 1); });
    const int t = Overview_Top_Row();
    EXPECT_NE(Row(t + 1, 6, 65).find(c.title), std::string::npos);
    EXPECT_EQ(Row(t + 4, 15, 30), c.units);
  }
  // closed with a key, the list goes on in the same region
  Fresh_Screen();
  Unit_List_Init();
  Unit_Hooks.party_overview = Party_Overview;
  Goto_Region(1, 1);
  // The first key opens the overview from the list, the second closes it. The list must then still
  // be open and Nordhafen current, although the world count has visited other regions.
  Key('>');
  Key(' ');
  hb->Push_Idle();
  Until_Wait([] { Show_Units(true, 1); });
  EXPECT_TRUE(Unit_Screen.open);
  EXPECT_EQ(World.Region.Name, "Nordhafen");
  EXPECT_FALSE(On_Screen("Gesamtübersicht"));
}

// ------------------------------------------------------------ income

class Income : public Stats_Test {};

TEST_F(Income, OrdersOfTheOwnUnits) {
  // An ARBEITE line pays 11 a person, so two of them with 10 persons give 220. Entertaining pays
  // 20 a person and level: 450 days among 5 persons are 90 each, level 2, hence 5 * 2 * 20 = 200;
  // 445 days are 89 each, level 1, hence 100. The expected levels fit a cost of 15 * n * (n + 1)
  // days for level n. The talent may stand before or after the order, and the "[2]" behind the
  // days is not taken as the level.
  const struct {
    const char* name;
    int32_t persons;
    std::string race;
    std::vector<std::pair<uint8_t, std::string>> lines;
    int64_t income, fed;
  } cases[] = {
      {"work", 10, "Menschen", {{Befehl, "ARBEITE"}}, 110, 10},
      {"work twice", 10, "Menschen", {{Befehl, "ARBEITE"}, {Befehl, "ARBEITE"}}, 220, 10},
      {"work, lower case and blanks", 3, "Menschen", {{Befehl, "  arbeite  "}}, 33, 3},
      {"entertain, 90 days a person: level 2", 5, "Menschen", {{Befehl, "UNTERHALTE"}, {Unterhaltung, "450"}}, 200, 5},
      {"entertain, 89 days a person: level 1", 5, "Menschen", {{Unterhaltung, "445 [2]"}, {Befehl, "UNTERHALTE"}}, 100, 5},
      {"entertaining ends the walk", 5, "Menschen",
       {{Befehl, "UNTERHALTE"}, {Befehl, "ARBEITE"}, {Unterhaltung, "450"}}, 200, 5},
      {"entertain without the talent, then work", 4, "Menschen", {{Befehl, "UNTERHALTE"}, {Befehl, "ARBEITE"}}, 44, 4},
      {"tax without the talent, then work", 4, "Menschen", {{Befehl, "TREIBE"}, {Befehl, "ARBEITE"}}, 44, 4},
      {"entertainers without persons", 0, "Menschen", {{Befehl, "UNTERHALTE"}, {Unterhaltung, "450"}}, 0, 0},
      // days beyond any game are bounded: 10^12 days a person give level 258198
      {"entertainment days beyond any game", 1, "Menschen",
       {{Befehl, "UNTERHALTE"}, {Unterhaltung, "99999999999999999999"}}, 258198 * 20, 1},
      {"other orders", 6, "Menschen", {{Befehl, "LERNE Unterhaltung"}, {Befehl, ""}, {Befehl, "MACHE Schwerter"}}, 0, 6},
      {"undead work but need no food", 6, "Untote", {{Befehl, "ARBEITE"}}, 66, 0},
      {"illusions", 2, "ILLUSIONEN", {}, 0, 0},
  };
  int x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A region of its own for each case keeps the units of the earlier cases out of the sum.
    Region(++x, 1, "Feld");
    Unit_Spec u;
    u.number = 100 + x;
    u.persons = c.persons;
    u.race = c.race;
    u.lines = c.lines;
    Unit(u);
    Goto_Region(static_cast<int16_t>(x), 1);
    const TIncome in = Count_Income();
    EXPECT_EQ(in.income, c.income);
    EXPECT_EQ(in.persons_to_feed, c.fed);
  }
}

// 10 workers bring 110 and 5 entertainers of level 2 bring 200, together 310. The 50 foreign
// workers would add 550 and 50 mouths if they were counted.
TEST_F(Income, SumsOverTheUnitsAndLeavesForeignUnitsOut) {
  Region(1, 1, "Feld");
  Unit_Spec a;
  a.number = 1;
  a.persons = 10;
  a.lines = {{Befehl, "ARBEITE"}};
  Unit(a);
  Unit_Spec b;
  b.number = 2;
  b.persons = 5;
  b.lines = {{Befehl, "UNTERHALTE"}, {Unterhaltung, "450"}};
  Unit(b);
  Unit_Spec f;
  f.number = 3;
  f.party = 7;
  f.persons = 50;
  f.lines = {{Befehl, "ARBEITE"}};
  Unit(f);
  Goto_Region(1, 1);
  Until_Wait([] { Income_Estimate(); });
  EXPECT_TRUE(On_Screen("Verdienst in dieser Region: $310"));
  EXPECT_TRUE(On_Screen("zu versorgende Personen in dieser Region: 15"));
  EXPECT_TRUE(On_Screen("Weiter mit jeder Taste !"));
}

// Entertainers of a broken report, each of 2^31 - 1 persons with a
// saturated day count (level 16920): 13000 of them earn more than 64 bits
// hold, and the sum stops at the limit instead of wrapping round.
TEST_F(Income, TheSumStopsAtItsLimit) {
  Region(1, 1, "Feld");
  Unit_Spec u;
  u.persons = 2147483647;
  u.lines = {{Befehl, "UNTERHALTE"}, {Unterhaltung, "99999999999999999999"}};
  Unit(u);
  // the same unit record again and again, all with the one line list
  for (int i = 1; i < 13000; ++i) World.Region.Own_Units->Appende();
  Goto_Region(1, 1);
  const TIncome in = Count_Income();
  // One such unit earns 16920 * 20 * 2147483647, about 7.27 * 10^14. Times 13000 that is about
  // 9.45 * 10^18, just above the 64-bit limit of about 9.22 * 10^18, so the adding itself is
  // tested and not just a single product.
  EXPECT_EQ(in.income, std::numeric_limits<int64_t>::max());
  // The persons stay far below that limit but exceed 32 bits, so they must come out exact.
  EXPECT_EQ(in.persons_to_feed, int64_t{13000} * 2147483647);
  Until_Wait([] { Income_Estimate(); });
  // The window has a lower ceiling than the sum: 2147M is 2^31 - 1 in whole millions.
  EXPECT_TRUE(On_Screen("Verdienst in dieser Region: $2147M"));
}

// Unlike the party count, which ends the program in such a region, the income estimate must return
// zeros and still open its window.
TEST_F(Income, ARegionWithoutUnitInformationEarnsNothing) {
  Region(1, 1, "Altland", 305);
  for (int16_t x : {1, 7}) {  // an older region and an empty map position
    Goto_Region(x, 1);
    const TIncome in = Count_Income();
    EXPECT_EQ(in.income, 0);
    EXPECT_EQ(in.persons_to_feed, 0);
  }
  Until_Wait([] { Income_Estimate(); });
  EXPECT_TRUE(On_Screen("Verdienst in dieser Region: $0"));
}

}  // namespace
}  // namespace stats_test
