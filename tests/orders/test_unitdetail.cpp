// The detail panel: what a unit carries and can carry, the talent levels of
// training days, the panel's rows and colours, a party the party list does
// not know, and the places of the inventory boxes.
#include "tests/orders/unitlist_fixture.h"

namespace units_test {
namespace {

TUnit_Lines Carrying(int64_t horses, int64_t carts, int64_t goods, int64_t riding_days) {
  TUnit_Lines l;
  l.horses = horses;
  l.carts = carts;
  l.goods = goods;
  l.riding_days = riding_days;
  return l;
}

// ------------------------------------------------------------ capacity

TEST(Unit_Capacity, HorsesDrawCartsAndTheRestIsLoad) {
  struct Case {
    const char* name;
    int64_t persons, horses, carts, goods, riding_days;
    int64_t drawn, loose, free, own, total, load, walking, riding;
    bool can_ride;
  } cases[] = {
      // 5 horses draw 2 of 3 carts; one cart is loose, one horse free.
      {"5 horses, 3 carts", 2, 5, 3, 7, 0, 2, 1, 1, 20 + 120 + 250, 390 + 7, 7 + 40, 10 + 20 + 280, 20 + 280 - 20, false},
      {"carts without horses", 4, 0, 2, 0, 0, 0, 2, 0, 40 + 80, 120, 80, 20, 0, false},
      {"enough horses", 1, 4, 1, 0, 30, 1, 0, 2, 10 + 40 + 200, 250, 0, 5 + 40 + 140, 40 + 140 - 10, true},
      {"riding never below 0", 10, 1, 0, 0, 29, 0, 0, 1, 150, 150, 0, 70, 0, false},
      {"on foot", 3, 0, 0, 100, 0, 0, 0, 0, 30, 130, 100, 15, 0, false},
  };
  for (const Case& c : cases) {
    const TCapacity r = Unit_Capacity(c.persons, Carrying(c.horses, c.carts, c.goods, c.riding_days));
    EXPECT_EQ(r.drawn_carts, c.drawn) << c.name;
    EXPECT_EQ(r.loose_carts, c.loose) << c.name;
    EXPECT_EQ(r.free_horses, c.free) << c.name;
    EXPECT_EQ(r.own_weight, c.own) << c.name;
    EXPECT_EQ(r.total_weight, c.total) << c.name;
    EXPECT_EQ(r.load, c.load) << c.name;
    EXPECT_EQ(r.walking, c.walking) << c.name;
    EXPECT_EQ(r.riding, c.riding) << c.name;
    EXPECT_EQ(r.can_ride, c.can_ride) << c.name;
  }
}

TEST_F(Unit_List_Test, TheLinesOfAUnitGiveItsGoodsWeightAndWeapons) {
  Region(1, 1, "Lager");
  Unit_Spec s;
  s.lines = {{Silber, "1250"}, {Eisenbarren, "10"}, {Steinquader, "2"}, {Schwerter, "3"}, {Bogen, "2"},
             {Ketten_Hemden, "4"}, {Plattenpanzer, "1"}, {Juwelen, "6"}, {Pferd, "2"}, {Wagen, "1"},
             {Runenschwert, "1"}, {Reiten, "60"}, {Zauber, "Feuerball"}, {Befehl, "ARBEITE"}};
  Unit(s);
  const TUnit_Lines l = Read_Unit_Lines(World.Einheit.Lines);
  EXPECT_TRUE(l.has_silver);
  EXPECT_EQ(l.silver, 1250);
  EXPECT_EQ(l.horses, 2);
  EXPECT_EQ(l.carts, 1);
  EXPECT_EQ(l.riding_days, 60);
  // 10 x 5 + 2 x 60 + 3 + 2 + 4 x 2 + 1 x 4 + 6; horses, carts and magic items weigh nothing here.
  EXPECT_EQ(l.goods, 50 + 120 + 3 + 2 + 8 + 4 + 6);
  EXPECT_EQ(l.weapons, 5);
  EXPECT_EQ(l.spells, (std::vector<std::string>{"Feuerball"}));
  EXPECT_EQ(l.orders, (std::vector<std::string>{"ARBEITE"}));
  EXPECT_EQ(l.talents.size(), 1u);
}

TEST_F(Unit_List_Test, AbsurdCountsFromABrokenReportAreBoundedToThirtyTwoBits) {
  // Counts beyond 64 bits read as saturated numbers; summed or multiplied by
  // weights they overflowed.
  const std::string huge = "99999999999999999999";
  Region(1, 1, "Lager");
  Unit_Spec s;
  s.lines = {{Silber, huge}, {Steinquader, huge}, {Pferd, huge}, {Wagen, huge},
             {Schwerter, huge}, {Speere, huge}, {Reiten, huge}};
  Unit(s);
  const TUnit_Lines l = Read_Unit_Lines(World.Einheit.Lines);
  EXPECT_EQ(l.silver, INT32_MAX);
  EXPECT_EQ(l.horses, INT32_MAX);
  EXPECT_EQ(l.goods, 60LL * INT32_MAX + 2LL * INT32_MAX);
  EXPECT_EQ(Line_Count("-" + huge), INT32_MIN);
  EXPECT_EQ(Line_Count("1250"), 1250);

  Look_At(1, 1);
  Open_Waiting(true);
  EXPECT_EQ(Row_Trim(9, 57, 77), "Silber: $2147483647");
  EXPECT_EQ(Row_Trim(10, 57, 77), "Pferde: 2147483647");
  ASSERT_TRUE(Go_Unit(1));
  EXPECT_EQ(World.Einheit.Weapons, INT32_MAX);
}

// ------------------------------------------------------------ talents

TEST(Read_Talent, TakesTheDaysAndALevelInBrackets) {
  struct Case {
    const char* text;
    int64_t persons, per_person;
    int computed, reported;
  } cases[] = {
      {"450", 5, 90, 2, 2},     {"445", 5, 89, 1, 1}, {"450 [3]", 5, 90, 2, 3},
      {"450 (1)", 5, 90, 2, 1}, {"1200", 1, 1200, 8, 8}, {"300", 0, 0, 0, 0},
      // The level after the days without brackets.
      {"356 2", 4, 89, 1, 2},   {"356 [2]", 4, 89, 1, 2}, {"356   2", 4, 89, 1, 2},
      {"356 0", 4, 89, 1, 0},   {"356[2]", 4, 89, 1, 2},  {"1200 12", 1, 1200, 8, 12},
      // Text after the days that is no level leaves the level of the days.
      {"356 Tage", 4, 89, 1, 1}, {"356 ", 4, 89, 1, 1},
  };
  for (const Case& c : cases) {
    const TTalent t = Read_Talent(c.text, c.persons);
    EXPECT_EQ(t.days_per_person, c.per_person) << c.text;
    EXPECT_EQ(t.computed, c.computed) << c.text;
    EXPECT_EQ(t.reported, c.reported) << c.text;
  }
}

TEST_F(Unit_List_Test, AReportedLevelWithoutBracketsIsShownAndColoured) {
  Region(1, 1, "Lager");
  Unit_Spec s;
  s.persons = 4;
  s.lines = {{Taktik, "356 2"}, {Reiten, "356 1"}, {Bergbau, "356 0"}};
  Unit(s);
  Look_At(1, 1);
  Open_Waiting(true);
  EXPECT_EQ(Row(23, 57, 77), "Taktik         2[89] ");
  EXPECT_EQ(Row(24, 57, 77), "Reiten         1[89] ");
  EXPECT_EQ(Row(25, 57, 77), "Bergbau        0[89] ");
  EXPECT_EQ(Attr_At(72, 23), Attr(10, Colors.screen_bg));
  EXPECT_EQ(Attr_At(72, 24), Colors.Interior());
  EXPECT_EQ(Attr_At(72, 25), Attr(4, Colors.screen_bg));
}

TEST(Talent_Row, FillsTheColumnsOfThePanel) {
  // Days per person of fewer than 4 digits stand in brackets as they are;
  // from 4 digits on the number alone, right-aligned in 5.
  struct Case {
    const char* name;
    const char* text;
    int64_t persons;
    const char* row;
  } cases[] = {
      {"Reiten", "90 [2]", 3, "Reiten         2[30]"},
      {"Taktik", "5", 1, "Taktik         0[5]"},
      {"Taktik", "999", 1, "Taktik         7[999]"},
      {"Taktik", "1000", 1, "Taktik         7 1000"},
      {"Armbrustschiessen", "2997", 1, "Armbrustschie 13 2997"},
      {"Bergbau", "12345 [9]", 1, "Bergbau        912345"},
      // a level of 3 digits (only from the days: a bracket gives at most 99)
      // takes a column from the name
      {"Strassenbau", "303000", 2, "Strassenbau  100151500"},
  };
  for (const Case& c : cases) EXPECT_EQ(Talent_Row(c.name, Read_Talent(c.text, c.persons)), c.row) << c.text;
}

// ------------------------------------------------------------ the panel

TEST_F(Unit_List_Test, ThePanelOfAnOwnUnit) {
  Standard_World();
  hb->Push_Ext(k::K_DOWN);
  Open_Waiting(true);
  // 102: 3 persons, 5 horses, 3 carts (2 drawn, 1 loose), 3 swords; rides
  // with 90 days.  Walking 15 + 20 + 280, riding 20 + 280 - 30, load 3 + 40,
  // total 30 + 120 + 250 + 3.
  const std::string expected = "Partei: 42           \n"
                               "   Die Nordlichter   \n"
                               "                     \n"
                               "Größe : 3 Menschen   \n"
                               "Silber: $50          \n"
                               "Pferde: 5            \n"
                               "Wagen : 3            \n"
                               "                     \n"
                               "Kampf : hinten       \n"
                               "Wache : ja           \n"
                               "                     \n"
                               "in Burg    : 14      \n"
                               "auf Schiff : -       \n"
                               "                     \n"
                               "Kapazi.: 315 (270)   \n"
                               "Gewicht: 43 (403)    \n"
                               "                     \n"
                               "Talente:             \n"
                               "Reiten         2[30] \n"
                               "Schwertkampf   0[100]\n"
                               "Taktik         7 1000\n"
                               "                     ";
  EXPECT_EQ(Text(57, 5, 77, 26), expected);
  const uint8_t normal = Colors.Interior();
  const uint8_t white = Attr(15, Colors.screen_bg), green = Attr(10, Colors.screen_bg),
                red = Attr(4, Colors.screen_bg);
  // The load fits what the unit can carry riding: the riding figure is white.
  EXPECT_EQ(Attr_At(71, 19), white);
  EXPECT_EQ(Attr_At(73, 19), white);
  EXPECT_EQ(Attr_At(66, 19), normal);
  // Reported above the days' level green, below red, equal normal.
  EXPECT_EQ(Attr_At(71, 23), green);
  EXPECT_EQ(Attr_At(72, 24), red);
  EXPECT_EQ(Attr_At(72, 25), normal);
}

TEST_F(Unit_List_Test, TheFigureThatDecidesIsColoured) {
  Standard_World();
  Open_Waiting(true);
  // 101: 890 of goods, 8 persons on foot can carry 40: the load is red.
  EXPECT_EQ(Row_Trim(19, 57, 77), "Kapazi.: 40");
  EXPECT_EQ(Row_Trim(20, 57, 77), "Gewicht: 890 (970)");
  EXPECT_EQ(Attr_At(66, 20), Attr(4, Colors.screen_bg));
  EXPECT_EQ(Attr_At(68, 20), Attr(4, Colors.screen_bg));
  EXPECT_EQ(Attr_At(66, 19), Colors.Interior());
  EXPECT_EQ(Row_Trim(9, 57, 77), "Silber: $310");
  EXPECT_EQ(Row(8, 65, 77), "8 Zwerge     ");

  // 103: nothing to carry, on foot: the walking figure is white.  No silver
  // line, no guard, fleeing.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  Look_At(5, 5);
  hb->Push_Ext(k::K_END);
  Open_Waiting(true);
  EXPECT_EQ(Row_Trim(19, 57, 77), "Kapazi.: 5");
  EXPECT_EQ(Attr_At(66, 19), Attr(15, Colors.screen_bg));
  EXPECT_EQ(Row_Trim(9, 57, 77), "Silber: $0");
  EXPECT_EQ(Row_Trim(13, 57, 77), "Kampf : fliehe");
  EXPECT_EQ(Row_Trim(14, 57, 77), "");
}

// Figures too long for one row of the panel are never cut: the bracketed
// figure takes the free row above the capacity or below the weight, and a
// label gives way to its short form before a figure would.
TEST_F(Unit_List_Test, LongFiguresAreShownWhole) {
  const std::string max = std::to_string(INT32_MAX), min = std::to_string(INT32_MIN);
  // Every item that weighs: raw materials, weapons, armour, luxury goods.
  const uint8_t goods[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 50, 51, 52, 53, 54, 55, 56};
  std::vector<std::pair<uint8_t, std::string>> largest, negative;
  for (uint8_t code : goods) {
    largest.emplace_back(code, max);
    negative.emplace_back(code, min);
  }
  largest.insert(largest.end(), {{Pferd, max}, {Wagen, max}, {Reiten, "900"}});
  struct Case {
    const char* what;
    int32_t persons;
    std::vector<std::pair<uint8_t, std::string>> lines;
    const char* rows;  // rows 18 to 21
    int lit_row, lit_col, lit_len;  // the figure that decides
    bool red;
  };
  const Case cases[] = {
      {"2000 stones", 42, {{Steinquader, "2000"}, {Schwerter, "7"}},
       "                     \n"
       "Kapazi.: 210         \n"
       "Gewicht: 120007      \n"
       "         (120427)    ",
       20, 66, 6, true},
      {"fits one row exactly", 1, {{Steinquader, "166"}, {Eisenbarren, "6"}},
       "                     \n"
       "Kapazi.: 5           \n"
       "Gewicht: 9990 (10000)\n"
       "                     ",
       20, 66, 4, true},
      // Every count a report's 32 bits can give: 12 digits each.
      {"largest counts", INT32_MAX, largest,
       "Kapazi.: 161061273475\n"
       "       (128849018770)\n"
       "Gewicht: 358629769069\n"
       "       (530428460809)",
       20, 66, 12, true},
      // Negative counts of a broken report: 13 characters take the short label.
      {"negative counts", 1, negative,
       "                     \n"
       "Kapazi.: 5           \n"
       "Gew.: -315680096256  \n"
       "      (-315680096246)",
       19, 66, 1, false},
  };
  int16_t x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    x = static_cast<int16_t>(x + 10);
    Region(x, 1, "Lager");
    Unit_Spec s;
    s.number = x;
    s.persons = c.persons;
    s.lines = c.lines;
    Unit(s);
    Look_At(x, 1);
    Open_Waiting(true);
    EXPECT_EQ(Text(57, 18, 77, 21), c.rows);
    const uint8_t lit = Attr(c.red ? 4 : 15, Colors.screen_bg);
    EXPECT_EQ(Attr_At(c.lit_col, c.lit_row), lit);
    EXPECT_EQ(Attr_At(c.lit_col + c.lit_len - 1, c.lit_row), lit);
    EXPECT_NE(Attr_At(c.lit_col + c.lit_len, c.lit_row), lit);
    EXPECT_EQ(Row_Trim(22, 57, 77), "Talente:");
  }
}

TEST_F(Unit_List_Test, TheRidingFigureOnItsOwnRowIsTheOneColoured) {
  Region(1, 1, "Lager");
  Unit_Spec s;
  s.persons = 1;
  s.lines = {{Pferd, "200000000"}, {Wagen, "100000000"}, {Reiten, "30"}, {Eisenbarren, "3"}};
  Unit(s);
  Look_At(1, 1);
  Open_Waiting(true);
  // Walking 5 + 14,000,000,000, riding that less 15: too long for one row.
  EXPECT_EQ(Row(18, 57, 77), "Kapazi.: 14000000005 ");
  EXPECT_EQ(Row(19, 57, 77), "        (13999999990)");
  EXPECT_EQ(Row(20, 57, 77), "Gewicht: 15          ");
  EXPECT_EQ(Row(21, 57, 77), "        (14000000025)");
  const uint8_t white = Attr(15, Colors.screen_bg);
  EXPECT_EQ(Attr_At(66, 19), white);
  EXPECT_EQ(Attr_At(76, 19), white);
  EXPECT_NE(Attr_At(65, 19), white);
  EXPECT_NE(Attr_At(77, 19), white);
  EXPECT_NE(Attr_At(66, 18), white);
}

TEST_F(Unit_List_Test, TheSecondRaceAndAForeignUnitsPanel) {
  Region(1, 1, "Ebene");
  Unit_Spec s;
  s.number = 300;
  s.party = 7;
  s.persons = 12345;
  s.race = "Halblinge";
  s.battle = 1;
  s.lines = {{Silber, "99"}, {Reiten, "900"}};
  Unit(s);
  ASSERT_TRUE(Go_Unit(300));
  World.Einheit.Race_2 = "Elfen";
  World.Region.Foreign_Units->Replace();
  Look_At(1, 1);
  Open_Waiting(false);
  EXPECT_EQ(Row(8, 65, 77), "12T Halbl/Elf");
  EXPECT_EQ(Row_Trim(5, 57, 77), "Partei: 7");
  EXPECT_EQ(Row_Trim(6, 57, 77), "     Die Fremden");
  // No silver, battle status or talents for a unit of another party.
  EXPECT_EQ(Row_Trim(9, 57, 77), "");
  EXPECT_EQ(Row_Trim(13, 57, 77), "");
  EXPECT_EQ(Row_Trim(22, 57, 77), "");
}

TEST_F(Unit_List_Test, APartyMissingFromThePartyListIsAnInternalError) {
  Region(1, 1, "Ebene");
  Unit_Spec s;
  s.number = 300;
  s.party = 9;
  Unit(s);
  Look_At(1, 1);
  hb->Push_Key(' ');
  EXPECT_EQ(Exit_Code([] { Show_Units(false, 1); }), 5);
  EXPECT_NE(Read_File(Errors.log_name).find("Parteiname zu 9 nicht gefunden"), std::string::npos);
}

// ------------------------------------------------------------ inventory boxes

TEST(Inventory_Boxes, StandBesideTheListInTheirOrderAndWrapToASecondColumn) {
  TUnit_Lines l;
  l.spells = {"Feuerball", "Ein Zauber mit einem sehr langen Namen", "Heilung"};
  l.items = {{Weihrauch, 2},     {Eisenbarren, 34}, {Holzstaemme, 5},   {Steinquader, 1}, {Juwelen, 3},
             {Schwerter, 10},    {Speere, 2},       {Bogen, 1},         {Ketten_Hemden, 4},
             {Plattenpanzer, 1}, {Runenschwert, 1}, {Schildstein, 2}};
  const auto boxes = Inventory_Boxes(l);
  struct Want {
    std::string title;
    int x, y, height;
    std::string first;
  } want[] = {
      {"Zauber", 31, 2, 6, " Feuerball"},
      {"Handel", 32, 7, 5, " 2 Weihrauch Kisten"},  // in the order of the unit's lines
      {"Rohstoffe", 33, 11, 6, "34 Eisenbarren"},
      {"Rüstungen", 34, 16, 5, " 4 Ketten Hemden"},
      {"Waffen", 35, 20, 6, "10 Schwerter"},
      {"Sonstiges", 36, 25, 5, " 1 Runenschwert"},
  };
  ASSERT_EQ(boxes.size(), std::size(want));
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(cp437::To_Utf8(boxes[i].title), want[i].title);
    EXPECT_EQ(boxes[i].x, want[i].x) << want[i].title;
    EXPECT_EQ(boxes[i].y, want[i].y) << want[i].title;
    EXPECT_EQ(boxes[i].height, want[i].height) << want[i].title;
    EXPECT_EQ(boxes[i].lines.front(), want[i].first) << want[i].title;
  }
  EXPECT_EQ(boxes[0].lines[1], " Ein Zauber mit eine");
  EXPECT_EQ(boxes[1].lines[1], " 3 Juwelen");
  EXPECT_EQ(boxes[2].lines, (std::vector<std::string>{"34 Eisenbarren", " 5 Holzstaemme", " 1 Steinquader"}));

  // A box that would reach below row 33 starts again at row 2, column 54.
  l.items.push_back({Speere, 7});
  l.items.push_back({Schwerter, 1});
  l.items.push_back({Eisenbarren, 9});
  l.items.push_back({200, 1});
  l.items.push_back({201, 1});
  const auto wrapped = Inventory_Boxes(l);
  EXPECT_EQ(wrapped[2].height, 7);
  EXPECT_EQ(wrapped[4].y, 21);
  EXPECT_EQ(wrapped[4].height, 8);  // Waffen: rows 21 to 28
  EXPECT_EQ(wrapped[5].x, 54);
  EXPECT_EQ(wrapped[5].y, 2);
}

TEST(Inventory_Boxes, AreLeftOutForGroupsTheUnitDoesNotHold) {
  TUnit_Lines l;
  EXPECT_TRUE(Inventory_Boxes(l).empty());
  l.items = {{Pferd, 4}, {Wagen, 1}, {Reiten, 30}};
  EXPECT_TRUE(Inventory_Boxes(l).empty());
}

}  // namespace
}  // namespace units_test
