// Finding regions by coordinates and names and units by number and name, and
// the "Finden" dialog.
#include "toolkit/splash.h"
#include "map_fixture.h"

#include "client/store/regionindex.h"
#include "client/views/find.h"
#include "platform/headless.h"
#include "platform/keys.h"

namespace {

struct Unit_Search {
  int32_t number;
  std::string name;
};

class Find_Test : public Map_Test {
 protected:
  std::vector<Unit_Search> searches;
  // The unit the fake search finds: its region and position, and its name.
  int16_t unit_x = 0, unit_y = 0;
  int32_t unit_number = -1;
  std::string unit_name;
  int unit_pos = 0;
  bool unit_own = true;

  void SetUp() override {
    Map_Test::SetUp();
    Map_Hooks.find_unit = [this](int32_t number, std::string_view name, bool& own) {
      searches.push_back({number, std::string(name)});
      bool hit = name.empty() ? number == unit_number
                              : !unit_name.empty() && unit_name.find(name) != std::string::npos;
      if (!hit) return 0;
      Goto_Region(unit_x, unit_y);
      own = unit_own;
      return unit_pos;
    };
    Add(0, 0, [](TRegion& r) { r.Name = "Anfang"; });
    Add(5, 5, [](TRegion& r) { r.Name = "Seehafen"; });
    Add(7, -3, [](TRegion& r) { r.Name = "Waldrand"; });
    Centre_View(0, 0);
    Frame_Region(0, 0, Cursor_Attr);
    Goto_Region(0, 0);
  }
};

struct Coord_Case {
  const char* text;
  int16_t x, y;
};

TEST_F(Find_Test, CoordinatesMoveTheCursorEvenWithoutARegion) {
  const Coord_Case cases[] = {{"12,7", 12, 7}, {" -3 , 4", -3, 4}, {"5,5", 5, 5}, {"x,y", 0, 0},
                              {"1,23456789012345", 1, 32767}};
  for (const auto& c : cases) {
    Frame_Region(1, 1, Cursor_Attr);
    EXPECT_EQ(Find_Text(c.text), -1) << c.text;
    EXPECT_EQ(Map_View.cursor_x, c.x) << c.text;
    EXPECT_EQ(Map_View.cursor_y, c.y) << c.text;
    // Centred there.
    EXPECT_EQ(Map_View.left_x, c.x - 2) << c.text;
    EXPECT_EQ(Map_View.top_y, c.y - 2) << c.text;
  }
  EXPECT_TRUE(searches.empty());
}

TEST_F(Find_Test, RegionNameContainingTheTextIgnoringCase) {
  EXPECT_EQ(Find_Text("hafen"), -1);
  EXPECT_EQ(Map_View.cursor_x, 5);
  EXPECT_EQ(Map_View.cursor_y, 5);
  EXPECT_EQ(World.Region.Name.View(), "Seehafen");
  // The unit search came first, by name.
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].name, "HAFEN");
}

TEST_F(Find_Test, NumbersSearchUnitsUnlessOnlyTheFirstCharacterIsADigit) {
  struct Case {
    const char* text;
    int32_t number;
    const char* name;
  };
  const Case cases[] = {{"123", 123, ""}, {"0", 0, "0"},     {"7", 0, "7"},
                        {"10", 10, ""},   {"1000", 1000, ""}, {"A5", 0, "A5"},
                        {"x12", 0, "X12"}, {"3 Zwerge", 0, "3 ZWERGE"}, {"12 Zwerge", 12, ""}};
  for (const auto& c : cases) {
    searches.clear();
    Find_Text(c.text);
    ASSERT_FALSE(searches.empty()) << c.text;
    EXPECT_EQ(searches[0].number, c.number) << c.text;
    EXPECT_EQ(searches[0].name, c.name) << c.text;
  }
}

TEST_F(Find_Test, AUnitFoundMovesTheCursorToItsRegion) {
  unit_x = 7;
  unit_y = -3;
  unit_number = 4711;
  unit_pos = 3;
  unit_own = false;
  EXPECT_EQ(Find_Text("4711"), 3);
  EXPECT_FALSE(Find_State.found_own);
  EXPECT_EQ(Map_View.cursor_x, 7);
  EXPECT_EQ(Map_View.cursor_y, -3);
  EXPECT_EQ(World.Region.Name.View(), "Waldrand");
  EXPECT_EQ(Cell_At(Cell_Screen_Col(7), Cell_Screen_Row(-3) - 1).attr, Cursor_Attr);
}

TEST_F(Find_Test, UnsortedUnitListsAreSortedAndSearchedAgain) {
  Goto_Region(7, -3);
  World.Region.Unit_Order = 9;
  World.LRegion->Replace();
  int sorts = 0;
  Map_Hooks.sort_units = [&] {
    ++sorts;
    World.Region.Unit_Order = 4;
    World.LRegion->Replace();
    unit_pos = 1;
  };
  unit_x = 7;
  unit_y = -3;
  unit_name = "SPAEHER";
  unit_pos = 2;
  EXPECT_EQ(Find_Text("späh"), 0);  // ä is not a in "SPAEHER"
  EXPECT_EQ(Find_Text("paeh"), 1);
  EXPECT_EQ(sorts, 1);
  EXPECT_EQ(searches.size(), 1u + 2u);  // one failed; then search, sort, search again
}

TEST_F(Find_Test, NothingFoundKeepsTheCurrentRegion) {
  Goto_Region(5, 5);
  EXPECT_EQ(Find_Text("Gibtsnicht"), 0);
  EXPECT_EQ(World.LRegion->RecNo(), 2);
  EXPECT_EQ(World.Region.Name.View(), "Seehafen");
  EXPECT_EQ(Map_View.cursor_x, 0);
  // A pseudo region stays the buffer.
  Goto_Region(30, 30);
  EXPECT_EQ(Find_Text("Gibtsnicht"), 0);
  EXPECT_EQ(World.Region.X, 30);
  EXPECT_EQ(World.Region.Status, -1);
}

TEST_F(Find_Test, DialogFindsAndKeepsTheText) {
  b->Push_Text("Wald\r");
  Find_Dialog();
  EXPECT_EQ(Find_State.text, "Wald");
  EXPECT_EQ(Map_View.cursor_x, 7);
  // The text is offered again; Escape leaves without effect.
  b->Push_Key(27);
  Frame_Region(0, 0, Cursor_Attr);
  Find_Dialog();
  EXPECT_EQ(Map_View.cursor_x, 0);
  EXPECT_NE(b->Text(40, 40, 71, 46).find("Suche: Wald"), std::string::npos);
  EXPECT_NE(b->Text(40, 40, 71, 46).find("Finden"), std::string::npos);
  EXPECT_NE(b->Text(40, 40, 71, 46).find("Einheit/Region angeben!"), std::string::npos);
}

// The text kept from the last find is offered again, but a new text typed
// into the field replaces it instead of being put in front of it.
TEST_F(Find_Test, DialogTypedTextReplacesTheKeptOne) {
  b->Push_Text("Wald\r");
  Find_Dialog();
  ASSERT_EQ(Map_View.cursor_x, 7);
  b->Push_Text("5,5\r");
  Find_Dialog();
  EXPECT_EQ(Find_State.text, "5,5");
  EXPECT_EQ(Map_View.cursor_x, 5);
  EXPECT_EQ(Map_View.cursor_y, 5);
  // Editing the kept text still works: to its end first, then more letters.
  b->Push_Ext(platform::K_END);
  b->Push_Ext(platform::K_RIGHT);
  b->Push_Text("0\r");
  Find_Dialog();
  EXPECT_EQ(Find_State.text, "5,50");
  EXPECT_EQ(Map_View.cursor_y, 50);
}

TEST_F(Find_Test, DialogReportsWhatWasNotFound) {
  b->Push_Text("Nirgends\r");
  EXPECT_THROW(Find_Dialog(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("Nirgends nicht gefunden"), std::string::npos);
  EXPECT_EQ(Map_View.cursor_x, 0);
}

// A typed text with an option word of the boxes is shown, and its box waits.
TEST_F(Find_Test, NotFoundBoxOfATextWithStayonWaitsForAKey) {
  b->Push_Text("stayon\r");
  b->Push_Idle();
  b->Push_Key(' ');
  Find_Dialog();
  EXPECT_EQ(Splash.stack.size(), 0u);
  b->Push_Text("\r");
  EXPECT_THROW(Find_Dialog(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("stayon nicht gefunden"), std::string::npos);
}

TEST_F(Find_Test, DialogOpensTheUnitListOnTheUnitFound) {
  std::vector<std::pair<bool, int>> opened;
  Map_Hooks.show_units = [&](bool own, int start) { opened.emplace_back(own, start); };
  unit_x = 5;
  unit_y = 5;
  unit_number = 99;
  unit_pos = 4;
  b->Push_Text("99\r");
  Find_Dialog();
  EXPECT_EQ(opened, (std::vector<std::pair<bool, int>>{{true, 4}}));
  EXPECT_EQ(Map_View.cursor_x, 5);
}

TEST_F(Find_Test, DialogWithAnEmptyTextFindsNothing) {
  unit_name = "ERSTE";
  b->Push_Text("\r");
  Find_Dialog();
  EXPECT_TRUE(searches.empty());
  EXPECT_EQ(Map_View.cursor_x, 0);
}

}  // namespace
