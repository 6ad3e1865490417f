// The trade screen: the list of prices, the two price models, the
// calculation dialog and its messages, and the screen's way through lines
// that name no good.
#include <gtest/gtest.h>

#include "toolkit/splash.h"
#include "tests/views/stats_fixture.h"

namespace stats_test {
namespace {

// Checks the trade screen from the price lines of a region to the messages of a calculation.
// Report version 4.0 leads to model A, whose price moves in steps, and 5.0 to model B, whose price
// moves with each good. The two models are tested directly with numbers first, then through the
// dialog, where keys queued beforehand choose a line and type a quantity. A calculation returns to
// the list, so a test that wants the screen closed has to queue a further Esc. The closing tests
// compare the screen and the stacks with their state before the call.
constexpr uint8_t Down = k::K_DOWN;

class Trade : public Stats_Test {
 protected:
  // Perlbucht (4, 4) of this report: the region buys Balsamtoepfe at 12,
  // sells Juwelen at 45 and names Oel Amphoren without a price; 1000
  // peasants with 5000 silver, 25 goods for stable prices.
  void Standard_World(double version, int32_t silver = 5000, int16_t stable = 25) {
    World.Report_Version = version;
    Region_With(4, 4, "Perlbucht", Status_Current, [&](TRegion& r) {
      r.Peasants = 1000;
      // 1000 peasants give model A a step of 10 goods, one per 100 peasants; the totals expected
      // in the message tests depend on it.
      r.Peasant_Silver = silver;
      r.Luxury_Demand = stable;
    });
    // The sign of a price gives the direction: positive if the region buys the good, negative if
    // it sells it, and 0 if there is no price. The region name and castle lines around them must
    // be passed over by the list.
    Objects({"RRegionsname : Perlbucht", Price_Line(Balsamtoepfe, 12), Price_Line(Juwelen, -45),
             Price_Line(Oel_Amphoren, 0), "BBurg (3), Groesse: 20, Turm", "B"});
    Goto_Region(4, 4);
  }

  static std::vector<std::string> Lines_Utf8() {
    std::vector<std::string> out;
    // The lines come in code page 437 and are converted so that they can be compared with the
    // UTF-8 literals of the tests.
    for (const std::string& l : Trade_Lines()) out.push_back(cp437::To_Utf8(l));
    return out;
  }

  // Chooses list line n (1-based) with ENTER and types the quantity.
  void Calculate(int line, const std::string& quantity) {
    for (int i = 1; i < line; ++i) Ext(Down);
    Enter();
    // The field already holds a "1", which the first digit typed replaces: "3" must give 3, not
    // 13.
    Keys(quantity);
    Enter();
  }
};

// ------------------------------------------------------------ the list

TEST_F(Trade, ListOfARegionOfThisReport) {
  Standard_World(4.0);
  const std::vector<std::string> expected = {
      "  Balsamtoepfe        12",
      "    Juwelen                            45",
      "  Oel Amphoren  ",
      "",
      "Menge der Luxusgüter für stabile Preise: 25",
  };
  EXPECT_EQ(Lines_Utf8(), expected);
}

// Prices below 10 get a leading zero, so 5 becomes "05", while longer ones such as 1234 must not
// be cut to two digits.
TEST_F(Trade, PricesAreZeroPaddedAndReadWhole) {
  World.Report_Version = 4.0;
  Region(1, 1, "Markt");
  Objects({Price_Line(Balsamtoepfe, 5), Price_Line(Juwelen, -1234), Price_Line(Oel_Amphoren, 1000)});
  const std::vector<std::string> expected = {
      "  Balsamtoepfe        05",
      "    Juwelen                            1234",
      "  Oel Amphoren        1000",
  };
  EXPECT_EQ(Lines_Utf8(), expected) << "no peasants: no stable-quantity line";
}

// Regions of an earlier turn have no price lines to read, so the list is built from the good
// stored in the region. Without a known good a single line says so, and with no peasants the line
// on stable prices is missing as well.
TEST_F(Trade, ListOfARegionFromAnEarlierTurn) {
  const struct {
    uint8_t good;
    int16_t peasants;
    std::vector<std::string> lines;
  } cases[] = {
      {Juwelen, 500, {"Angebotenes Luxusgut: Juwelen", "", "Menge der Luxusgüter für stabile Preise: 30"}},
      {No_Luxury_Good, 0, {"Angebote unbekannt"}},
  };
  int x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    Region_With(++x, 9, "Altwasser", 305, [&](TRegion& r) {
      r.Luxury_Good = c.good;
      r.Peasants = c.peasants;
      r.Luxury_Demand = 30;
    });
    EXPECT_EQ(Lines_Utf8(), c.lines);
  }
}

// ------------------------------------------------------------ the models

TEST(Trade_Models, ModelA) {
  // A step is peasants / 100 goods, at least 1, so 50 peasants still give a step of one good and 5
  // + 10 + 15 = 30. The price returned is that of the last good traded: exactly 10 goods end at
  // 20, and the rise to 40 would need an eleventh. When selling, a price already below the base
  // value stays as it is.
  const struct {
    const char* name;
    bool buying;
    int64_t p0, n, peasants;
    int base;
    int64_t total, price;
  } cases[] = {
      // 10 goods per step: 10 at 20, 10 at 40, 5 at 60
      {"buying rises by p0 per step", true, 20, 25, 1000, 4, 900, 60},
      // 20, 16, 12, 8, then 4 for the remaining 210
      {"selling falls by the base value, not below it", false, 20, 250, 1000, 4, 1400, 4},
      {"a quantity of 0", true, 20, 0, 1000, 4, 0, 20},
      {"exactly one step", true, 20, 10, 1000, 4, 200, 20},
      {"fewer than 100 peasants: a step per good", true, 5, 3, 50, 4, 30, 15},
      {"a price below the base value does not rise", false, 3, 30, 1000, 4, 90, 3},
      {"a good without base value keeps its price", false, 10, 20, 1000, 0, 200, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TTrade_Result r = Trade_Model_A(c.buying, c.p0, c.n, c.peasants, c.base);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.price, c.price);
  }
}

TEST(Trade_Models, ModelB) {
  // The factor f starts at p0 / base and moves by 1 / (4 * stable) per good, which is 0.01 for 25
  // and 0.25 for 1. A good costs f * base, rounded, and the factor goes on unrounded, so small
  // changes add up. Unlike model A, the price returned is that of the next good, not of the last
  // one traded.
  const struct {
    const char* name;
    bool buying;
    int64_t p0, n;
    int stable, base;
    int64_t total, price;
  } cases[] = {
      // f = 2.00, 2.01, 2.02: 8 + 8 + 8, then round(8.12)
      {"buying three", true, 8, 3, 25, 4, 24, 8},
      // f = 2.00, 1.99, 1.98: 8 + 8 + 8, then round(7.88)
      {"selling three", false, 8, 3, 25, 4, 24, 8},
      // 45 + 0.07 i: eight goods at 45, two at 46, the next at 46
      {"buying ten", true, 45, 10, 25, 7, 452, 46},
      {"a quantity of 0", true, 8, 0, 25, 4, 0, 8},
      // f = 1, 0.75, 0.5 (rounded up), 0.25, then below 0: no negative prices
      {"selling below zero", false, 1, 6, 1, 1, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TTrade_Result r = Trade_Model_B(c.buying, c.p0, c.n, c.stable, c.base);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.price, c.price);
  }
}

TEST(Trade_Models, BaseValues) {
  // The luxury goods are codes 50 to 56; the neighbours 49 and 57 and the unrelated 33 must give
  // 0. Callers have to expect that 0, since model B divides by the base value.
  const std::pair<uint8_t, int> cases[] = {{50, 4}, {51, 5}, {52, 7}, {53, 5}, {54, 3},
                                           {55, 6}, {56, 4}, {49, 0}, {57, 0}, {33, 0}};
  for (const auto& [code, value] : cases) EXPECT_EQ(Luxury_Base_Value(code), value) << int(code);
}

// ------------------------------------------------------------ the screen

TEST_F(Trade, ScreenOfARegionOfThisReport) {
  Standard_World(4.0);
  Until_Wait([] { Show_Trade(); });
  // five lines: 5 rows from row 22, the top edge at 17 for the subtitle
  EXPECT_EQ(Cell_At(2, 17).ch, 0xDB);
  EXPECT_NE(Row(18, 3, 77).find("Handel in Perlbucht"), std::string::npos);
  EXPECT_EQ(Row_Trim(20, 7, 77), "      Ware       Verkaufspreis    Einkaufspreis");
  EXPECT_EQ(Row_Trim(22, 3, 77), "  Balsamtoepfe        12");
  EXPECT_EQ(Row_Trim(23, 3, 77), "    Juwelen                            45");
  EXPECT_EQ(Row_Trim(26, 3, 77), "Menge der Luxusgüter für stabile Preise: 25");
  EXPECT_TRUE(On_Screen("ENTER: Berechnung    ESC: Zurück"));
  // the prices stand under their headers
  EXPECT_EQ(Cell_At(24, 20).ch, 'V');
  // Positions are checked by cell as well as by text, because header and prices are separate
  // strings that could drift apart.
  EXPECT_EQ(Cell_At(25, 22).ch, '1');
  EXPECT_EQ(Cell_At(41, 20).ch, 'E');
  EXPECT_EQ(Cell_At(42, 23).ch, '4');
}

TEST_F(Trade, TheCalculationAsksForTheQuantity) {
  const struct {
    int line;
    std::string label, foot;
  } cases[] = {
      {1, "Verkaufe zu maximal $12 : ", "Anzahl Balsamtoepfe eingeben!"},
      {2, "Kaufe zu $45 : ", "Anzahl Juwelen eingeben!"},
  };
  // One world is enough for both cases, as opening the dialog changes no data; just the screen and
  // its windows need a new start.
  Standard_World(4.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh_Screen();
    for (int i = 1; i < c.line; ++i) Ext(Down);
    Enter();
    Until_Wait([] { Show_Trade(); });
    EXPECT_EQ(Cell_At(30, 30).ch, 0xDB);
    EXPECT_EQ(Cell_At(66, 36).ch, 0xDB);
    EXPECT_NE(Row(31, 31, 65).find("Berechnung"), std::string::npos);
    EXPECT_NE(Row(35, 31, 65).find(c.foot), std::string::npos);
    // The field follows the label directly. The label's size in bytes equals its width on screen
    // because it contains no umlauts.
    const int field = 32 + static_cast<int>(c.label.size());
    EXPECT_EQ(Row(33, 32, field - 1), c.label);
    EXPECT_EQ(Row_Trim(33, field, field + 2), "1") << "the quantity starts at 1";
  }
}

TEST_F(Trade, CalculationMessages) {
  // Selling 25 at 12 under model A gives 10 * 12 + 10 * 8 + 5 * 4 = 220 and ends at the base value
  // 4. With just 100 silver the wording changes to "würde ... kaufen" and a warning follows, so
  // "kauft" must be absent there. Under model B 3 goods from 12 cost 12, 11.96 and 11.92, rounded
  // 36 in total.
  const struct {
    const char* name;
    double version;
    int32_t silver;
    int line;
    std::string quantity;
    std::vector<std::string> shown;
    std::string absent = "ACHTUNG";
  } cases[] = {
      {"A buying", 4.0, 5000, 2, "3", {"Die Region bietet 3 Juwelen", "zu insgesamt $135 an.", "Höchster Preis: $45"}},
      {"A selling", 4.0, 5000, 1, "25",
       {"Die Region kauft 25 Balsamtoepfe", "zu insgesamt $220.", "Geringster Preis: $4"}},
      {"A selling, too little silver", 4.0, 100, 1, "25",
       {"Die Region würde 25 Balsamtoepfe", "zu insgesamt $220 kaufen.", "Geringster Preis: $4",
        "ACHTUNG: Die Region hat nur $100."},
       "kauft"},
      {"a negative quantity counts as positive", 4.0, 5000, 2, "-5",
       {"Die Region bietet 5 Juwelen", "zu insgesamt $225 an."}},
      {"a quantity of 0", 4.0, 5000, 2, "0", {"Die Region bietet 0 Juwelen", "zu insgesamt $0 an."}},
      {"B buying", 5.0, 5000, 2, "10", {"Die Region bietet 10 Juwelen", "zu insgesamt $452 an.", "Höchster Preis: $46"}},
      {"B selling", 5.0, 5000, 1, "3", {"Die Region kauft 3 Balsamtoepfe", "zu insgesamt $36.", "Geringster Preis: $12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Standard_World creates the region at (4, 4) again for each case, so the world is emptied
    // first; silver and version would otherwise have an older region beside them.
    Empty_World();
    World.Own_Party = 42;
    Fresh_Screen();
    Standard_World(c.version, c.silver);
    Calculate(c.line, c.quantity);
    Until_Wait([] { Show_Trade(); });
    for (const std::string& text : c.shown) EXPECT_TRUE(On_Screen(text)) << text;
    EXPECT_TRUE(On_Screen("Weiter mit jeder Taste !"));
    EXPECT_FALSE(On_Screen(c.absent)) << c.absent;
  }
}

TEST_F(Trade, ModelBWarnsWhenThePeasantsLackTheSilver) {
  Standard_World(5.0, 30);
  Calculate(1, "3");
  // The warning is a second message behind the result, so one key has to close the result first.
  // It appears because 3 goods at about 12 cost 36 and the peasants own 30.
  Key(' ');
  hb->Push_Idle();
  Until_Wait([] { Show_Trade(); });
  EXPECT_TRUE(On_Screen("Achtung: Das Geld der Bauern koennte nicht ausreichen"));
}

// Schwerter are no luxury good and have base value 0, by which the factor cannot be divided. The
// screen warns and then computes with 1, so f starts at 10 and the second good costs 10.01,
// rounded 10.
TEST_F(Trade, ModelBWithoutBaseValueComputesWithOne) {
  World.Report_Version = 5.0;
  Region_With(1, 1, "Schmiede", Status_Current, [](TRegion& r) {
    r.Peasants = 1000;
    r.Luxury_Demand = 25;
  });
  Objects({Price_Line(Schwerter, -10)});
  Calculate(1, "2");
  Until_Wait([] { Show_Trade(); });
  EXPECT_TRUE(On_Screen("Berechnung kann nicht korrekt durchgefuehrt werden!"));

  // The first run stopped at the warning, so the same input is queued again on a new screen with
  // one more key to reach the result.
  Fresh_Screen();
  Calculate(1, "2");
  Key(' ');
  hb->Push_Idle();
  Until_Wait([] { Show_Trade(); });
  // f = 10, 10.01: 10 + 10
  EXPECT_TRUE(On_Screen("Die Region bietet 2 Schwerter"));
  EXPECT_TRUE(On_Screen("zu insgesamt $20 an."));
}

TEST_F(Trade, ModelBWithoutStableQuantityComputesNothing) {
  // A stable quantity of 0 would make the change of the factor, 1 / (4 * stable), a division by
  // zero, so a message must appear in place of a total.
  Standard_World(5.0, 5000, 0);
  Calculate(1, "3");
  Until_Wait([] { Show_Trade(); });
  EXPECT_TRUE(On_Screen("Berechnung nicht möglich:"));
  EXPECT_FALSE(On_Screen("zu insgesamt"));
}

TEST_F(Trade, AfterACalculationTheListComesBackUntilEscape) {
  Standard_World(4.0);
  const auto screen = Scr.cells;
  // Taken after the world is built, as its regions and objects may need lists too; the difference
  // then covers just what Show_Trade creates.
  const int32_t lists = HeapMana.lists_alive;
  Calculate(2, "3");
  Key(' ');
  hb->Push_Idle();
  // A second calculation in the same call shows that the list works again after the first, not
  // merely that it is drawn.
  Calculate(1, "1");
  Key(' ');
  hb->Push_Idle();
  Esc();
  Run([] { Show_Trade(); });
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Scr.cells == screen);
  EXPECT_EQ(Window_Depth(), 0);
  EXPECT_TRUE(Input.stack.empty());
  EXPECT_TRUE(Splash.stack.empty());
  EXPECT_EQ(HeapMana.lists_alive, lists) << "the temporary list is freed";
}

// ESC in the quantity field cancels the calculation: its window goes, the
// list is back, and a second ESC leaves the screen as it was.
TEST_F(Trade, EscapeInTheQuantityCancelsTheCalculation) {
  Standard_World(4.0);
  const auto screen = Scr.cells;
  Ext(Down);
  Enter();
  Esc();
  hb->Push_Idle();
  Until_Wait([] { Show_Trade(); });
  EXPECT_FALSE(On_Screen("Kaufe zu $")) << Text(1, 1, 80, 50);
  EXPECT_FALSE(On_Screen("Die Region"));
  EXPECT_TRUE(On_Screen("Handel in Perlbucht"));
  EXPECT_EQ(hb->Pending(), 0u);

  Fresh_Screen();
  // The snapshot was taken before the first run, so it is put back as the starting picture; the
  // comparison after Run then shows whether both windows restored what they covered.
  Scr.cells = screen;
  Ext(Down);
  Enter();
  Esc();
  hb->Push_Idle();
  Esc();
  Run([] { Show_Trade(); });
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Scr.cells == screen);
  EXPECT_EQ(Window_Depth(), 0);
  EXPECT_TRUE(Input.stack.empty());
}

TEST_F(Trade, LinesWithoutAGoodReturnToTheList) {
  const struct {
    const char* name;
    std::vector<uint8_t> keys;  // extended keys before ENTER (0: none)
  } cases[] = {
      {"the empty line", {Down, Down, Down}},
      {"the stable-quantity line", {k::K_END}},
  };
  Standard_World(4.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh_Screen();
    for (uint8_t key : c.keys) Ext(key);
    Enter();
    Ext(k::K_LEFT);  // neither does Left leave the screen
    Until_Wait([] { Show_Trade(); });
    EXPECT_FALSE(On_Screen("zu maximal $")) << "no calculation window";
    EXPECT_TRUE(On_Screen("Handel in Perlbucht"));
    // An empty queue proves that both ENTER and Left were taken by the list, which would not hold
    // if the screen had closed on the first of them.
    EXPECT_EQ(hb->Pending(), 0u);
  }
}

// There are no prices to calculate with, so the column header and the ENTER hint are missing, and
// the window begins one row lower than that of a current region.
TEST_F(Trade, ARegionFromAnEarlierTurnIsShownOnce) {
  Region_With(6, 6, "Altwasser", 305, [](TRegion& r) {
    r.Luxury_Good = Juwelen;
    r.Peasants = 500;
    r.Luxury_Demand = 30;
  });
  Until_Wait([] { Show_Trade(); });
  EXPECT_NE(Row(19, 3, 77).find("Handel in Altwasser"), std::string::npos) << "no subtitle: the top edge at 18";
  EXPECT_EQ(Cell_At(2, 18).ch, 0xDB);
  EXPECT_EQ(Row_Trim(22, 3, 77), "Angebotenes Luxusgut: Juwelen");
  EXPECT_TRUE(On_Screen("ESC: Zurück"));
  EXPECT_FALSE(On_Screen("ENTER: Berechnung"));

  Fresh_Screen();
  Enter();
  // No Esc is queued: ENTER alone must end the call here, whereas in a current region it would
  // lead to the dialog and back.
  Run([] { Show_Trade(); });  // ENTER on the good ends the screen
  EXPECT_EQ(Window_Depth(), 0);
}

TEST_F(Trade, NoTradeDataGivesAMessage) {
  Region(1, 1, "Oede");
  // The region has an object line but no price among them, so this tests the lack of trade lines
  // and not an empty object list.
  Objects({"RRegionsname : Oede"});
  Until_Wait([] { Show_Trade(); });
  EXPECT_TRUE(On_Screen("Keine Handelsdaten vorhanden."));
  EXPECT_TRUE(On_Screen("Zurück mit jeder Taste !"));

  Fresh_Screen();
  Key(' ');
  Run([] { Show_Trade(); });
  EXPECT_EQ(Window_Depth(), 0);
  EXPECT_TRUE(Input.stack.empty());
}

TEST_F(Trade, NeighbourRegionsHaveNoTradeScreen) {
  Region(1, 1, "Nachbar", Status_Neighbour);
  const auto screen = Scr.cells;
  // No key is queued, so the call has to return by itself without opening a window or a message.
  Run([] { Show_Trade(); });
  EXPECT_TRUE(Scr.cells == screen);
}

}  // namespace
}  // namespace stats_test
