// The map: zoom geometry, the grid, the cells of the three zoom levels with
// their markers and colours, and the cursor frame.
#include "map_fixture.h"
#include "tests/support/param_name.h"
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// One zoom level with the cell size (W by H characters), the number of cells across and down (C,
// R), the value expected in S, and the grid attribute. An attribute byte holds the background in
// its high digit and the foreground in its low one, so 0x33 at level 1 draws the grid in its own
// background colour and hides it, while 0x3F shows it.
struct Geometry_Case {
  int level, W, H, C, R, S;
  uint8_t grid;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the level when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const Geometry_Case& g, std::ostream* os) { *os << "level " << g.level; }

class Zoom_Geometry : public Map_Test, public ::testing::WithParamInterface<Geometry_Case> {};

TEST_P(Zoom_Geometry, SetsCellsStepAndGrid) {
  const auto& g = GetParam();
  Set_Zoom(static_cast<uint8_t>(g.level));
  const auto& v = Map_View;
  EXPECT_EQ(v.zoom, g.level);
  // Comparing the five values as vectors puts all of them into one failure message.
  EXPECT_EQ((std::vector<int>{v.W, v.H, v.C, v.R, v.S}), (std::vector<int>{g.W, g.H, g.C, g.R, g.S}));
  EXPECT_EQ(v.grid_attr, g.grid);
  // Every level fills the same rectangle: columns 3..57, rows 11..47.
  EXPECT_EQ(v.C * (v.W + 1) + 1, 55);
  // Each cell takes its own size plus one border line, and one more line closes the grid. Level 3
  // gives 6 * (8 + 1) + 1 = 55 columns and 6 * (5 + 1) + 1 = 37 rows; level 1 gives 27 * 2 + 1 and
  // 18 * 2 + 1, the same rectangle.
  EXPECT_EQ(v.R * (v.H + 1) + 1, 37);
}

INSTANTIATE_TEST_SUITE_P(Map, Zoom_Geometry,
                         ::testing::Values(Geometry_Case{1, 1, 1, 27, 18, 7, 0x33},
                                           Geometry_Case{2, 5, 3, 9, 9, 3, 0x3F},
                                           Geometry_Case{3, 8, 5, 6, 6, 1, 0x3F}),
                         [](const auto& info) { return "level_" + std::to_string(info.param.level); });

TEST_F(Map_Test, InvalidZoomLevelIsAnInternalError) {
  // The internal error writes its log into the current directory.
  const auto old_dir = std::filesystem::current_path();
  const Scratch_Dir dir("quarn_zoom");
  std::filesystem::current_path(dir.path());
  // The keys must be queued before the failing calls, two keys for two calls.
  b->Push_Key(' ');
  b->Push_Key(' ');
  EXPECT_EQ(Exit_Code_Of([] { Set_Zoom(4); }), 5);
  EXPECT_EQ(Exit_Code_Of([] { Set_Zoom(0); }), 5);
  std::ifstream log("ifehler.tmp");
  std::string first, second;
  // The first line of the log is read only to reach the second, which names the failing routine;
  // 27 is the exact length of the expected text.
  std::getline(log, first);
  std::getline(log, second);
  EXPECT_EQ(second.substr(0, 27), "Set_Zoom, ungueltiger Level");
  // The checks above are EXPECT and not ASSERT, so a failure still reaches this line and later
  // tests do not run inside the scratch directory.
  std::filesystem::current_path(old_dir);
  // A rejected level leaves the view at level 3, the level the tests without a Set_Zoom call rely
  // on.
  EXPECT_EQ(Map_View.zoom, 3);
}

TEST_F(Map_Test, MonochromeGridUsesBlack) {
  Set_Color_Set(true);
  Set_Zoom(1);
  // Black on black hides the grid at level 1, as 0x33 does in the colour set.
  EXPECT_EQ(Map_View.grid_attr, 0x00);
  Set_Zoom(2);
  EXPECT_EQ(Map_View.grid_attr, 0x0F);
}

// On the black map background of the monochrome set a black symbol could
// not be seen: it takes the normal text colour; on green or red it stays black.
TEST_F(Map_Test, MonochromeTerrainSymbolsCanBeSeen) {
  Set_Color_Set(true);
  Add(0, 0, [](TRegion& r) { r.Terrain = '^'; });
  Add(1, 0, [](TRegion& r) {
    r.Terrain = '^';
    r.Trees = 80;
  });
  Add(2, 0, [](TRegion& r) {
    r.Terrain = '^';
    r.Status = 0;
  });
  // col0 is the first column inside the leftmost cell, right of the border in column 3; step is
  // the cell width plus its border, 8 + 1 or 5 + 1.
  const struct {
    int zoom, col0, step;
  } levels[] = {{3, 4, 9}, {2, 4, 6}};
  for (const auto& l : levels) {
    Set_Zoom(l.zoom);
    Draw_Map(0, 0);
    EXPECT_EQ(Cell_At(l.col0, 12).attr, 0x07) << l.zoom;
    // With 80 trees the symbol has a green background, on which black can be read. The regions on
    // both sides, one current and one known only as a neighbour, have no green and take 0x07.
    EXPECT_EQ(Cell_At(l.col0 + l.step, 12).attr, 0x20) << l.zoom;
    EXPECT_EQ(Cell_At(l.col0 + 2 * l.step, 12).attr, 0x07) << l.zoom;
  }
}

TEST_F(Map_Test, GridCoversTheMapRectangleAtEveryLevel) {
  for (int level : {1, 2, 3}) {
    Set_Zoom(static_cast<uint8_t>(level));
    Draw_Map(0, 0);
    const auto& v = Map_View;
    // The outer edge uses the same crossings as the inside, with no special corner or edge
    // characters. Level 3 gives 1 + 6 * (8 + 1) = 55 characters, exactly columns 3 to 57.
    std::string border = "┼";
    for (int i = 0; i < v.C; ++i) {
      for (int k = 0; k < v.W; ++k) border += "─";
      border += "┼";
    }
    EXPECT_EQ(Text(3, 11, 57, 11), border) << level;
    EXPECT_EQ(Text(3, 47, 57, 47), border) << level;
    EXPECT_EQ(Text(3, 12, 3, 12), "│") << level;
    EXPECT_EQ(Text(57, 46, 57, 46), "│") << level;
    // The grid takes its background from the normal text colour and only its foreground from
    // grid_attr.
    EXPECT_EQ(Cell_At(3, 11).attr, (Colors.Normal() & 0xF0) | (v.grid_attr & 0x0F)) << level;
  }
}

// One cell of the map: a region set up, the view centred on it, and the
// characters and attributes of its interior.
struct Cell_Case {
  // The description is printed on failure and is also turned into the test's name, so it has to
  // stay distinct from the other cases.
  const char* what;
  int zoom;
  // Runs on the region before the map is drawn; some cases also use it to switch Map_View to the
  // peasant view.
  std::function<void(TRegion&)> setup;
  const char* text;
  // One hexadecimal attribute per character, with rows split by line breaks as in text: 5 rows of
  // 8 at level 3, 3 rows of 5 at level 2, a single value at level 1.
  const char* attrs;
};

void PrintTo(const Cell_Case& c, std::ostream* os) { *os << c.what; }

class Map_Cell : public Map_Test, public ::testing::WithParamInterface<Cell_Case> {};

TEST_P(Map_Cell, Fixture) {
  const auto& c = GetParam();
  Add(1, -2, c.setup);
  Set_Zoom(static_cast<uint8_t>(c.zoom));
  // The window starts at region (0, -3), so (1, -2) lies in its second column and second row. This
  // also tests the offset from a negative origin, which a region in the first cell would not.
  Draw_Map(0, -3);
  EXPECT_EQ(Cell_Text(1, -2), c.text) << c.what;
  EXPECT_EQ(Cell_Attrs(1, -2), c.attrs) << c.what;
}

// Untouched cell interior keeps the grid attribute (3F); region texts are 30.
INSTANTIATE_TEST_SUITE_P(
    Map, Map_Cell,
    ::testing::Values(
        Cell_Case{"current report, all markers", 3,
                  [](TRegion& r) {
                    // Each marker has a fixed column: own castle 3, foreign castle 4, guards 5,
                    // mage 6, ship 7, counted from 0. The foreground tells the owner: A for own, 4
                    // for foreign, 5 for both, as the next two cases show for guards and ships.
                    r.Name = "Hafen";
                    r.Own_Castle = true;
                    r.Foreign_Guards = 4;
                    r.Own_Mage = true;
                    r.Own_Ship = true;
                    r.Own_Silver = 1234;
                    r.Own_Persons = 12;
                    r.Foreign_Persons = 3;
                  },
                  "-- ⌂ BMS\n-- $1234\n Hafen  \n  1/-2  \n  12/3  ",
                  "30 30 3F 3A 3F 34 30 3A\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"both guards, foreign castle, both ships", 3,
                  [](TRegion& r) {
                    r.Foreign_Castle = true;
                    r.Own_Guards = 1;
                    r.Foreign_Guards = 1;
                    r.Own_Ship = r.Foreign_Ship = true;
                  },
                  "--  ⌂B S\n--  $0  \n        \n  1/-2  \n  0/0   ",
                  "30 30 3F 3F 34 35 3F 35\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"own guards only, foreign ship only", 3,
                  [](TRegion& r) {
                    r.Own_Guards = 2;
                    r.Foreign_Ship = true;
                  },
                  "--   B S\n--  $0  \n        \n  1/-2  \n  0/0   ",
                  "30 30 3F 3F 3F 3A 3F 34\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"silver short: 101 persons, 1009 silver", 3,
                  [](TRegion& r) {
                    // The silver line turns to 4E when there is less than 10 silver per own
                    // person: 101 persons need 1010, so 1009 is short and the next case, with
                    // exactly 1010, is not.
                    r.Own_Persons = 101;
                    r.Own_Silver = 1009;
                  },
                  "--      \n-- $1009\n        \n  1/-2  \n 101/0  ",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 4E 4E 4E 4E 4E 4E\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"silver enough: 101 persons, 1010 silver", 3,
                  [](TRegion& r) {
                    r.Own_Persons = 101;
                    r.Own_Silver = 1010;
                  },
                  "--      \n-- $1010\n        \n  1/-2  \n 101/0  ",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"persons text of 7 characters is centred", 3,
                  [](TRegion& r) {
                    r.Own_Persons = 12345;
                    r.Foreign_Persons = 7;
                    // "$200000" would need 7 columns, but only 6 are left beside the symbol, so
                    // the dollar sign is dropped.
                    r.Own_Silver = 200000;
                  },
                  "--      \n--200000\n        \n  1/-2  \n12345/7 ",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"persons text of 10 characters is shortened", 3,
                  [](TRegion& r) {
                    // "30000/1000" has 10 characters for 8 columns. Writing the own persons in
                    // thousands gives "30T/1000", which just fits.
                    r.Own_Persons = 30000;
                    r.Foreign_Persons = 1000;
                    r.Own_Silver = 900000;
                  },
                  "--      \n--900000\n        \n  1/-2  \n30T/1000",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"50 trees keep the background", 3, [](TRegion& r) { r.Trees = 50; },
                  "--      \n--  $0  \n        \n  1/-2  \n  0/0   ",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"51 trees give green behind the symbol", 3, [](TRegion& r) { r.Trees = 51; },
                  "--      \n--  $0  \n        \n  1/-2  \n  0/0   ",
                  "20 20 3F 3F 3F 3F 3F 3F\n20 20 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"highlight gives red behind the symbol", 3,
                  [](TRegion& r) {
                    // 80 trees alone would give green, so this case also fixes the precedence: the
                    // highlight's red wins.
                    r.Trees = 80;
                    r.Highlight_B = 1;
                  },
                  "--      \n--  $0  \n        \n  1/-2  \n  0/0   ",
                  "40 40 3F 3F 3F 3F 3F 3F\n40 40 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"known only as neighbour: shaded", 3,
                  [](TRegion& r) {
                    // Status 0 suppresses the castle, the silver and persons lines, and the green
                    // of the 90 trees. Only symbol, name and coordinates remain, and the
                    // coordinates keep the unshaded 30.
                    r.Status = 0;
                    r.Terrain = '^';
                    r.Name = "Berg";
                    r.Trees = 90;
                    r.Own_Castle = true;
                  },
                  "^^      \n^^      \n  Berg  \n  1/-2  \n        ",
                  "30 30 38 38 38 38 38 38\n30 30 38 38 38 38 38 38\n38 38 38 38 38 38 38 38\n"
                  "30 30 30 30 30 30 30 30\n38 38 38 38 38 38 38 38"},
        Cell_Case{"earlier turn, marked, woods, markers shaded", 3,
                  [](TRegion& r) {
                    // The status holds year * 100 + month: 301 is shown as J003,M01, and 305 at
                    // level 2 as 03/05. Unlike status 0, an earlier turn still shows markers and
                    // woods, but the markers lose their owner colours to the shade 38. The mark
                    // colours the name row only.
                    r.Status = 301;
                    r.Terrain = '*';
                    r.Name = "Eis";
                    r.Trees = 60;
                    r.Own_Castle = true;
                    r.Foreign_Ship = true;
                    r.Marked = true;
                  },
                  "** ⌂   S\n**      \n  Eis   \n  1/-2  \nJ003,M01",
                  "20 20 38 38 38 38 38 38\n20 20 38 38 38 38 38 38\n5F 5F 5F 5F 5F 5F 5F 5F\n"
                  "30 30 30 30 30 30 30 30\n38 38 38 38 38 38 38 38"},
        Cell_Case{"ocean: light blue symbol", 3,
                  [](TRegion& r) {
                    r.Status = 0;
                    r.Terrain = '~';
                    // Ocean ignores the highlight: the symbol stays 39 instead of turning red.
                    r.Highlight_A = 1;
                  },
                  "~~      \n~~      \n        \n  1/-2  \n        ",
                  "39 39 38 38 38 38 38 38\n39 39 38 38 38 38 38 38\n38 38 38 38 38 38 38 38\n"
                  "30 30 30 30 30 30 30 30\n38 38 38 38 38 38 38 38"},
        Cell_Case{"peasant view: history, loss above 5 %, peasant silver", 3,
                  [](TRegion& r) {
                    // The switch belongs to the view and not to the region, and it has to survive
                    // the Set_Zoom that follows. Peasant figures then replace the castle marker,
                    // the own silver and the persons.
                    Map_View.peasant_view = 1;
                    r.Peasants_Before = 1000;
                    // 940 after 1000 is a loss of 60, or 6 %, so the difference line turns to 4E;
                    // the next case loses exactly 5 % and stays plain.
                    r.Peasants_Now = 940;
                    r.Peasant_Silver = 12345;
                    r.Own_Castle = true;
                    r.Own_Silver = 5;
                    r.Own_Persons = 9;
                  },
                  "-- 1000 \n-- d-60 \n        \n  1/-2  \n $12345 ",
                  "30 30 30 30 30 30 30 30\n30 30 4E 4E 4E 4E 4E 4E\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"peasant view: loss of exactly 5 % is not marked", 3,
                  [](TRegion& r) {
                    Map_View.peasant_view = 1;
                    r.Peasants_Before = 1000;
                    r.Peasants_Now = 950;
                  },
                  "-- 1000 \n-- d-50 \n        \n  1/-2  \n   $0   ",
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"peasant view: unknown history shows only the silver", 3,
                  [](TRegion& r) {
                    Map_View.peasant_view = 1;
                    // -1 stands for no earlier count. Both history lines are then left out, even
                    // though the present count is known, and their area keeps the grid attribute
                    // 3F.
                    r.Peasants_Before = -1;
                    r.Peasants_Now = 700;
                  },
                  "--      \n--      \n        \n  1/-2  \n   $0   ",
                  "30 30 3F 3F 3F 3F 3F 3F\n30 30 3F 3F 3F 3F 3F 3F\n30 30 30 30 30 30 30 30\n"
                  "30 30 30 30 30 30 30 30\n30 30 30 30 30 30 30 30"},
        Cell_Case{"level 2: current report with markers", 2,
                  [](TRegion& r) {
                    r.Name = "Dorf";
                    r.Own_Castle = r.Foreign_Castle = true;
                    r.Own_Mage = true;
                    r.Own_Ship = r.Foreign_Ship = true;
                    r.Own_Silver = 500;
                    // 51 persons need 510 silver, so 500 is short and the warning colour covers
                    // the whole row, which at this level has no symbol in it.
                    r.Own_Persons = 51;
                  },
                  "-⌂⌂MS\n $500\nDorf ", "30 3A 34 30 35\n4E 4E 4E 4E 4E\n30 30 30 30 30"},
        Cell_Case{"level 2: earlier turn, marked", 2,
                  [](TRegion& r) {
                    r.Status = 305;
                    // Level 2 has 5 columns for the name, so it is cut to "Sumpf".
                    r.Name = "Sumpfland";
                    r.Terrain = 0xFA;
                    r.Marked = true;
                  },
                  "·    \n03/05\nSumpf", "30 38 38 38 38\n38 38 38 38 38\n5F 5F 5F 5F 5F"},
        Cell_Case{"level 1: one symbol", 1, [](TRegion& r) { r.Terrain = 0x05; }, "♣", "2A"},
        Cell_Case{"level 1: ocean ignores the highlight", 1,
                  [](TRegion& r) {
                    r.Terrain = '~';
                    r.Highlight_A = 3;
                  },
                  "~", "19"},
        Cell_Case{"level 1: highlighted mountains", 1,
                  [](TRegion& r) {
                    r.Terrain = 0x1E;
                    // The highlight replaces the terrain's own colour, which for this symbol is
                    // 0x20 in the table of the next test.
                    r.Highlight_B = 2;
                  },
                  "▲", "40"}),
    [](const auto& info) { return Param_Name(info.param.what); });

// A terrain symbol and the attribute it gets at level 1. '?' and the unknown 'Q' both end in the
// fallback 0x30.
struct Small_Case {
  uint8_t symbol;
  uint8_t attr;
};

TEST_F(Map_Test, LevelOneColoursByTerrain) {
  const Small_Case cases[] = {{0x1E, 0x20}, {'-', 0x2F}, {'*', 0x29}, {'^', 0x26}, {'~', 0x19},
                              {0xFA, 0x28}, {0x05, 0x2A}, {'.', 0x2E}, {'?', 0x30}, {'Q', 0x30}};
  int x = 0;
  // The regions lie side by side from x = 0, and x ends as their number. Status 0 shows that level
  // 1 colours by terrain without the shading of the larger cells.
  for (const auto& c : cases) Add(x++, 0, [&](TRegion& r) { r.Terrain = c.symbol; r.Status = 0; });
  Set_Zoom(1);
  Draw_Map(0, 0);
  // A cell is one character wide plus its border, so region i stands in column 4 + 2 * i.
  for (int i = 0; i < x; ++i) EXPECT_EQ(Cell_At(4 + 2 * i, 12).attr, cases[i].attr) << i;
}

TEST_F(Map_Test, ShipHighlightBlinksEveryCurrentRegionAtLevelOne) {
  Add(0, 0);
  Add(1, 0, [](TRegion& r) { r.Status = 0; });
  Add(2, 0, [](TRegion& r) { r.Status = 301; });
  Map_View.ship_highlight = 128;
  Set_Zoom(1);
  Draw_Map(0, 0);
  // 128 sets the blink bit, the top bit of the attribute: 0x2F becomes 0xAF. The regions of status
  // 0 and 301 keep 0x2F, and the 33 between them is the hidden grid.
  EXPECT_EQ(Attrs(4, 12, 8, 12), "AF 33 2F 33 2F");
}

TEST_F(Map_Test, ShipHighlightBlinksTheShipMarker) {
  Add(0, 0, [](TRegion& r) { r.Own_Ship = true; });
  Map_View.ship_highlight = 128;
  Draw_Map(0, 0);
  // The ship marker is in the last of the 8 columns; only the blink bit is added to its own-ship
  // colour.
  EXPECT_EQ(Cell_At(4 + 7, 12).attr, 0x3A + 128);
}

TEST_F(Map_Test, EmptyPositionShowsOnlyItsCoordinates) {
  TRegion r;
  r.X = -36;
  r.Y = 53;
  // Status -1 marks a position without a region. The terrain, name and mark set here must all be
  // ignored.
  r.Status = -1;
  r.Terrain = '^';
  r.Name = "Nichts";
  r.Marked = true;
  Draw_Map(0, 0);
  // The region is never added to the world; it is drawn directly at a screen position that has
  // nothing to do with its coordinates.
  Draw_Region(r, 4, 12);
  EXPECT_EQ(Text(4, 12, 11, 16), "        \n        \n        \n -36/53 \n        ");
  Set_Zoom(2);
  Draw_Map(0, 0);
  Draw_Region(r, 4, 12);
  EXPECT_EQ(Text(4, 12, 8, 14), "     \n     \n     ");
  Set_Zoom(1);
  Draw_Map(0, 0);
  Draw_Region(r, 4, 12);
  EXPECT_EQ(Text(4, 12, 4, 12), " ");
}

TEST_F(Map_Test, LetterDisplayShowsTableLettersAndQuestionMark) {
  Add(0, 0, [](TRegion& r) { r.Terrain = 0x05; });
  Add(1, 0, [](TRegion& r) { r.Terrain = 'Q'; });
  Map_View.letters = true;
  Draw_Map(0, 0);
  EXPECT_EQ(Text(4, 12, 5, 12), "WW");
  // The second cell starts 9 columns after the first, at 13. A terrain without an entry in the
  // table shows a question mark.
  EXPECT_EQ(Text(13, 12, 14, 12), "??");
  Set_Zoom(1);
  Draw_Map(0, 0);
  EXPECT_EQ(Text(4, 12, 6, 12), "W│?");
}

TEST_F(Map_Test, OnlyRegionsInsideTheWindowAreDrawn) {
  // At level 3 the window holds 6 by 6 regions, so from (0, 0) it ends at (5, 5). The other two
  // lie one step beyond the right and the left edge.
  Add(5, 5, [](TRegion& r) { r.Name = "Rand"; });
  Add(6, 5, [](TRegion& r) { r.Name = "Drau"; });
  Add(-1, 0, [](TRegion& r) { r.Name = "Drau"; });
  Draw_Map(0, 0);
  EXPECT_EQ(Map_View.left_x, 0);
  EXPECT_EQ(Map_View.top_y, 0);
  EXPECT_EQ(Cell_Text(5, 5).substr(0, 2), "--");
  std::string all = Text(3, 11, 57, 47);
  EXPECT_NE(all.find("Rand"), std::string::npos);
  EXPECT_EQ(all.find("Drau"), std::string::npos);
}

TEST_F(Map_Test, DrawingKeepsTheCurrentRegion) {
  Add(0, 0, [](TRegion& r) { r.Name = "Erste"; });
  Add(1, 0, [](TRegion& r) { r.Name = "Zweite"; });
  // Records count from 1, so this loads "Erste". Drawing also has to visit "Zweite", hence the
  // checks on both the record number and the loaded region: restoring one without the other would
  // leave callers with mixed data.
  World.LRegion->Go(1);
  Draw_Map(0, 0);
  EXPECT_EQ(World.LRegion->RecNo(), 1);
  EXPECT_EQ(World.Region.Name.View(), "Erste");
}

TEST_F(Map_Test, CursorFrameChangesOnlyAttributesAndSparesLeftCorners) {
  Draw_Map(0, 0);
  const std::string before = Text(3, 11, 57, 47);
  Frame_Region(1, 0, Cursor_Attr);
  EXPECT_EQ(Map_View.cursor_x, 1);
  EXPECT_EQ(Map_View.cursor_y, 0);
  EXPECT_EQ(Text(3, 11, 57, 47), before);
  // The cell of (1, 0) at level 3: left border column 12, rows 11..17.
  EXPECT_EQ(Attrs(12, 11, 21, 11), "3F 31 31 31 31 31 31 31 31 31");
  for (int row = 12; row <= 16; ++row) {
    EXPECT_EQ(Cell_At(12, row).attr, Cursor_Attr) << row;
    EXPECT_EQ(Cell_At(21, row).attr, Cursor_Attr) << row;
    // The first column inside the cell is untouched; the frame lies on the border lines only.
    EXPECT_EQ(Cell_At(13, row).attr, 0x3F) << row;
  }
  EXPECT_EQ(Attrs(12, 17, 21, 17), "3F 31 31 31 31 31 31 31 31 31");
  // Drawing the same frame in the grid's attribute removes the cursor again.
  Frame_Region(1, 0, Map_View.grid_attr);
  EXPECT_EQ(Attrs(12, 11, 21, 11), "3F 3F 3F 3F 3F 3F 3F 3F 3F 3F");
}

TEST_F(Map_Test, CursorFrameOutsideTheWindowDrawsNothing) {
  Draw_Map(0, 0);
  const std::string attrs = Attrs(1, 1, 80, 50);
  // Column 6 is the first one right of the window and -1 the first one left of it.
  Frame_Region(6, 0, Cursor_Attr);
  Frame_Region(-1, 3, Cursor_Attr);
  EXPECT_EQ(Attrs(1, 1, 80, 50), attrs);
  // The cursor position is stored even when no frame is drawn.
  EXPECT_EQ(Map_View.cursor_x, -1);
}

TEST_F(Map_Test, CursorFrameIsTheOnlyVisibleGridAtLevelOne) {
  Set_Zoom(1);
  Draw_Map(0, 0);
  Frame_Region(0, 0, Cursor_Attr);
  // Columns 3 to 5 and rows 11 to 13 are one cell with its border. 33 in the left corners is the
  // hidden grid, and 33 in the middle is the untouched interior.
  EXPECT_EQ(Attrs(3, 11, 5, 13), "33 31 31\n31 33 31\n33 31 31");
}

TEST_F(Map_Test, TerrainNames) {
  EXPECT_EQ(Terrain_Name('~'), "Ozean");
  EXPECT_EQ(Terrain_Name(0x05), "Wald");
  // A symbol without a table entry gets a fallback name, not an empty one.
  EXPECT_EQ(Terrain_Name('Q'), "unbekannt");
}

}  // namespace
