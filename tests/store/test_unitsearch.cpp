// The search for a unit by number or name over the regions of the report,
// the table of unit places that answers the same, and the region buffer a
// failed search leaves as it found it.
#include "client/store/regionindex.h"
#include "client/store/unitsearch.h"
#include "tests/store/store_fixture.h"
#include "tests/support/world_builder.h"

namespace {

class Unit_Search : public Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    Create_World_Lists();
    World.Own_Party = 42;
    Region(1, 1, "Erste");
    Unit(false, 5, "Späher der Elfen"_cp);
    Unit(true, 6, "Wache");
    Region(2, 1, "Zweite");
    Unit(true, 5, "Doppelgänger"_cp);
    Unit(true, 8, "Hüter"_cp);
    Region(3, 1, "Alte", 301);
    Region(4, 1, "Dritte");
    Unit(false, 9, "Bote");
  }

  // Appends a region; one of the current report gets its lists.  The region
  // stays in the region buffer.
  static void Region(int x, int y, std::string_view name, int16_t status = Status_Current) {
    Add_Region(x, y, name, status);
  }

  // Appends a unit to the last region.
  static void Unit(bool own, int32_t number, std::string_view name) {
    Unit_Spec s;
    s.number = number;
    s.name = name;
    s.party = static_cast<int16_t>(own ? World.Own_Party : 7);
    s.race = "";
    Add_Unit(s);
  }
};

TEST_F(Unit_Search, OwnUnitsFirstThenForeignOnes) {
  const struct {
    int32_t number;
    std::string name;
    bool found;
    bool own;
    int16_t region_x;
    int32_t unit;
  } cases[] = {
      {5, "", true, true, 2, 5},            // own unit 5 before the foreign one of an earlier region
      {9, "", true, false, 4, 9},           // a foreign unit
      {0, "hüter"_cp, true, true, 2, 8},    // name part, case and umlauts folded
      {0, "ELFEN", true, false, 1, 5},      // only a foreign unit's name holds it
      {0, "e", true, true, 1, 6},           // the first own unit whose name holds "E"
      {77, "", false, false, 0, 0},
      {0, "Riese", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.name);
    ASSERT_TRUE(Goto_Region(3, 1));
    EXPECT_EQ(Find_Unit(c.number, c.name), c.found);
    if (c.found) {
      EXPECT_EQ(Unit_Lookup.found_own, c.own);
      EXPECT_EQ(World.Region.X, c.region_x);
      EXPECT_EQ(World.Einheit.Number, c.unit);
      THMListe* list = c.own ? World.Region.Own_Units : World.Region.Foreign_Units;
      list->Go(list->RecNo());
      EXPECT_EQ(World.Einheit.Number, c.unit) << "the unit list stands on the unit";
    } else {
      EXPECT_EQ(World.Region.X, 3) << "the current region is as before";
      EXPECT_EQ(World.LRegion->RecNo(), 3);
    }
  }
}

TEST_F(Unit_Search, PlacesFindWhatTheSearchFinds) {
  Region(5, 1, "Vierte");
  Unit(true, 9, "Zweiter Bote");  // own 9 comes before the foreign 9 of region 4
  for (bool own_only : {false, true}) {
    SCOPED_TRACE(own_only);
    TUnit_Places places;
    places.Build(own_only);
    for (int32_t n : {5, 6, 8, 9, 77}) {
      SCOPED_TRACE(n);
      const bool found = own_only ? Find_Own_Unit(n) : Find_Unit(n, "");
      const int16_t x = World.Region.X;
      const int32_t unit = World.Einheit.Number;
      const bool own = Unit_Lookup.found_own;
      ASSERT_TRUE(Goto_Region(1, 1));
      EXPECT_EQ(places.Go(n), found);
      if (!found) continue;
      EXPECT_EQ(World.Region.X, x);
      EXPECT_EQ(World.Einheit.Number, unit);
      EXPECT_EQ(Unit_Lookup.found_own, own);
    }
  }
}

TEST_F(Unit_Search, OnlyRegionsOfTheReportAreSearched) {
  // A region of an older turn still holding list handles is not searched.
  Region(5, 1, "Vergangen");
  Unit(true, 50, "Alt");
  World.Region.Status = 301;
  World.LRegion->Replace();
  EXPECT_FALSE(Find_Unit(50, ""));
  EXPECT_TRUE(Find_Own_Unit(6));
  EXPECT_FALSE(Find_Own_Unit(9)) << "a foreign unit is not an own unit";
}

TEST_F(Unit_Search, FailedSearchKeepsAPseudoRegion) {
  EXPECT_FALSE(Goto_Region(30, 30));
  EXPECT_FALSE(Find_Unit(77, ""));
  EXPECT_EQ(World.Region.X, 30);
  EXPECT_EQ(World.Region.Y, 30);
  EXPECT_EQ(World.Region.Status, Status_Empty_Position);
}

}  // namespace
