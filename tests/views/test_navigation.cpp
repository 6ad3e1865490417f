// The cursor and the window: moves with scrolling and wrapping, zoom, the
// display switches, marks, the mouse on map cells and the jumps.
#include "map_fixture.h"
#include "tests/support/param_name.h"

#include "client/store/regionindex.h"
#include "platform/headless.h"
#include "platform/keys.h"

namespace {

// A view with the cursor on (x, y), centred there.
void Start_At(int16_t x, int16_t y) {
  // At zoom level 3 the centre cell is the third from the left and from the top, so Start_At(0, 0)
  // gives the view origin (-2, -2) that the mouse tests below count from.
  Centre_View(x, y);
  // Framing with Cursor_Attr also places the cursor: the moves and jumps that follow start from
  // this position, and some tests call Frame_Region alone to move the cursor without moving the
  // view.
  Frame_Region(x, y, Cursor_Attr);
}

// One row of the move table: the state before, the step (dx, dy), and the cursor and view origin
// expected after it. The text in what names the test and is added to its failure messages.
struct Move_Case {
  const char* what;
  bool no_boundary;
  int zoom;
  int16_t left, top, cx, cy;  // view origin and cursor before
  int dx, dy;
  int16_t cx_after, cy_after, left_after, top_after;
};

// GoogleTest finds this by argument lookup when it prints the parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const Move_Case& c, std::ostream* os) { *os << c.what; }

class Cursor_Move : public Map_Test, public ::testing::WithParamInterface<Move_Case> {};

TEST_P(Cursor_Move, WrapsAndScrolls) {
  const auto& c = GetParam();
  // The flag chooses where coordinates wrap. With a boundary they run from -36 to 53; without one
  // a step up from -999 leads to 999.
  Map_View_Init(c.no_boundary);
  Set_Zoom(static_cast<uint8_t>(c.zoom));
  // Origin and cursor are set separately here, not through Start_At, because the cases need a
  // cursor at the rim of the window and Start_At would centre it.
  Draw_Map(c.left, c.top);
  Frame_Region(c.cx, c.cy, Cursor_Attr);
  Move_Cursor(c.dx, c.dy);
  const auto& v = Map_View;
  EXPECT_EQ(v.cursor_x, c.cx_after) << c.what;
  EXPECT_EQ(v.cursor_y, c.cy_after) << c.what;
  EXPECT_EQ(v.left_x, c.left_after) << c.what;
  EXPECT_EQ(v.top_y, c.top_after) << c.what;
  // Whatever the scroll step, the cursor must end up inside the window. The level 1 step from row
  // 0 to -1 moves the origin to -7, which leaves the cursor on the seventh row.
  EXPECT_TRUE(In_Window(v.cursor_x, v.cursor_y)) << c.what;
  // The frame is drawn around the new cursor cell.
  EXPECT_EQ(Cell_At(Cell_Screen_Col(v.cursor_x), Cell_Screen_Row(v.cursor_y) - 1).attr, Cursor_Attr) << c.what;
}

// Two rules meet in this table. A step that wraps centres the view on the new position: at level 1
// the cursor goes from 53 to -36 and the origin to -36 - 13 = -49. A step that merely leaves the
// window scrolls by a fixed amount for the zoom level, 1, 3 or 7 cells, and along that axis alone.
// A step that stays inside changes the cursor and leaves the origin as it was.
INSTANTIATE_TEST_SUITE_P(
    Map, Cursor_Move,
    ::testing::Values(
        Move_Case{"up inside the window", false, 3, 0, 0, 2, 3, 0, -1, 2, 2, 0, 0},
        Move_Case{"up at -36 wraps to 53 and centres", false, 3, -2, -36, 0, -36, 0, -1, 0, 53, -2, 51},
        Move_Case{"down at 53 wraps to -36", false, 3, -2, 48, 0, 53, 0, 1, 0, -36, -2, -38},
        Move_Case{"left at -36 wraps to 53", false, 2, -36, 0, -36, 4, -1, 0, 53, 4, 49, 0},
        Move_Case{"right at 53 wraps to -36", false, 1, 30, 0, 53, 4, 1, 0, -36, 4, -49, -4},
        Move_Case{"no boundary: -36 goes on", true, 3, -2, -36, 0, -36, 0, -1, 0, -37, -2, -37},
        Move_Case{"no boundary: wraps at -999", true, 3, -2, -999, 0, -999, 0, -1, 0, 999, -2, 997},
        Move_Case{"level 3 scrolls by one row", false, 3, 0, 0, 1, 5, 0, 1, 1, 6, 0, 1},
        Move_Case{"level 2 scrolls by three columns", false, 2, 0, 0, 8, 1, 1, 0, 9, 1, 3, 0},
        Move_Case{"level 1 scrolls by seven rows", false, 1, 0, 0, 5, 17, 0, 1, 5, 18, 0, 7},
        Move_Case{"level 1 scrolls up by seven", false, 1, 0, 0, 5, 0, 0, -1, 5, -1, 0, -7}),
    [](const auto& info) { return Param_Name(info.param.what); });

TEST_F(Map_Test, MovingRemovesTheOldFrameAndDiscardsWaitingKeys) {
  Start_At(0, 0);
  int col = Cell_Screen_Col(0), row = Cell_Screen_Row(0);
  // One plain and one extended key are left waiting. The move has to drop both, or held-down keys
  // would go on moving the cursor after release.
  Put_Key('x');
  Put_Key(0, platform::K_DOWN);
  Move_Cursor(1, 0);
  // The row above the cell's first text row belongs to the frame, so it must be back in the grid
  // colour once the cursor has left.
  EXPECT_EQ(Cell_At(col, row - 1).attr, Map_View.grid_attr);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Map_Test, MovingRefreshesThePanel) {
  int panels = 0;
  Map_Hooks.panel = [&] { ++panels; };
  Start_At(0, 0);
  Move_Cursor(0, 1);
  EXPECT_EQ(panels, 1);
}

TEST_F(Map_Test, CentreViewPutsThePositionInTheCentreCell) {
  for (int level : {1, 2, 3}) {
    Set_Zoom(static_cast<uint8_t>(level));
    Centre_View(10, -20);
    const auto& v = Map_View;
    // The centre cell has the 1-based number (C + 1) / 2 in integer division, and the -1 turns it
    // into an offset from the origin. Six columns give 7 / 2 - 1 = 2, so with an even count the
    // cell left of the middle is taken.
    EXPECT_EQ(v.left_x + (v.C + 1) / 2 - 1, 10) << level;
    EXPECT_EQ(v.top_y + (v.R + 1) / 2 - 1, -20) << level;
  }
}

TEST_F(Map_Test, ZoomOutPushesTheAreasOfTheSmallerCells) {
  int registered = 0;
  // The hook stands in for the code that registers the mouse areas. It adds one area per call, so
  // the size of the current set shows whether zooming out began with an empty set.
  Map_Hooks.register_areas = [&] {
    ++registered;
    AddArea(1, 1, 2, 2, 101, 22);
  };
  Add(4, 4);
  Start_At(4, 4);
  // Zooming out saves the current areas on the stack and zooming in takes them back, so the depth
  // must follow the level. A call at either limit must neither push nor pop, or the areas would no
  // longer fit the cells on the screen.
  const size_t depth = Input.stack.size();
  Zoom_Out();
  EXPECT_EQ(Map_View.zoom, 2);
  EXPECT_EQ(Input.stack.size(), depth + 1);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(Input.current.areas.size(), 1u);
  // Re-centred on the cursor.
  EXPECT_EQ(Map_View.left_x, 4 - 4);
  EXPECT_EQ(Map_View.top_y, 4 - 4);
  Zoom_Out();
  EXPECT_EQ(Map_View.zoom, 1);
  Zoom_Out();  // smallest already
  EXPECT_EQ(Map_View.zoom, 1);
  EXPECT_EQ(Input.stack.size(), depth + 2);
  Zoom_In();
  EXPECT_EQ(Map_View.zoom, 2);
  EXPECT_EQ(Input.stack.size(), depth + 1);
  Zoom_In();
  Zoom_In();  // largest already
  EXPECT_EQ(Map_View.zoom, 3);
  EXPECT_EQ(Input.stack.size(), depth);
  EXPECT_EQ(Map_View.cursor_x, 4);
  // Back at level 3 the centre offset is 2, where level 2 had 4; the view is centred on the cursor
  // again after zooming in as well.
  EXPECT_EQ(Map_View.left_x, 4 - 2);
}

TEST_F(Map_Test, ZoomAtTheLimitsLeavesTheScreenAlone) {
  Start_At(0, 0);
  Flush_Screen();
  // This is a copy, not a reference; a reference would compare the screen with itself below and
  // the test could not fail.
  const auto cells = Scr.cells;
  Zoom_In();
  EXPECT_EQ(Map_View.zoom, 3);
  EXPECT_TRUE(Scr.cells == cells);
}

TEST_F(Map_Test, DisplaySwitchesToggleAndRedraw) {
  // The two peasant counts differ by 10, which the peasant view shows as "d10"; the foreign ship
  // gives the highlight something to act on.
  Add(0, 0, [](TRegion& r) { r.Foreign_Ship = true; r.Peasants_Before = 400; r.Peasants_Now = 410; });
  Start_At(0, 0);
  const int col = Cell_Screen_Col(0), row = Cell_Screen_Row(0);
  Toggle_Ship_Highlight();
  // The highlight adds 128, that is bit 7 of the attribute, and keeps the colours: 0x34 becomes
  // 0xB4. The second toggle must clear the same bit again.
  EXPECT_EQ(Cell_At(col + 7, row).attr, 0x34 + 128);
  Toggle_Ship_Highlight();
  EXPECT_EQ(Cell_At(col + 7, row).attr, 0x34);
  Toggle_Letters();
  EXPECT_EQ(Text(col, row, col + 1, row), "++");
  Toggle_Letters();
  EXPECT_EQ(Text(col, row, col + 1, row), "--");
  Toggle_Peasant_View();
  EXPECT_EQ(Text(col, row + 1, col + 7, row + 1), "-- d10  ");
  Toggle_Peasant_View();
  EXPECT_EQ(Map_View.peasant_view, 0);
  // The cursor frame is drawn again after each redraw.
  EXPECT_EQ(Cell_At(col, row - 1).attr, Cursor_Attr);
}

// Goto_Region makes the found region current, so this check changes World.Region. If there is no
// such region the && stops before the mark of whichever region was current before is read.
bool Marked_At(int16_t x, int16_t y) {
  return Goto_Region(x, y) && World.Region.Marked;
}

TEST_F(Map_Test, MarkKeyTogglesTheCursorRegionAndSetsTheAnchor) {
  Add(0, 0);
  Start_At(0, 0);
  Mark_Cursor_Region();
  EXPECT_TRUE(Marked_At(0, 0));
  // The mark shows in the third text row of the cell, as the attribute 5F.
  EXPECT_EQ(Attrs(Cell_Screen_Col(0), Cell_Screen_Row(0) + 2, Cell_Screen_Col(0), Cell_Screen_Row(0) + 2), "5F");
  Mark_Cursor_Region();
  EXPECT_FALSE(Marked_At(0, 0));
  // An empty position only moves the anchor.
  Put_Cursor(1, 1);
  Mark_Cursor_Region();
  EXPECT_EQ(Map_View.anchor_x, 1);
  EXPECT_EQ(Map_View.anchor_y, 1);
  // Marking an empty position must not create a region there.
  EXPECT_EQ(World.LRegion->Count(), 1);
}

TEST_F(Map_Test, MarkBoxTogglesEveryRegionInTheBox) {
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) Add(x, y, [&](TRegion& r) { r.Marked = x == 1 && y == 1; });
  // The box covers x 0 to 2 and y 0 to 1. Its six regions are toggled one by one, not set: (1, 1),
  // marked beforehand, loses its mark while the other five gain one.
  Mark_Box(2, 1, 0, 0);  // corners in any order
  std::string marks;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) marks += Marked_At(static_cast<int16_t>(x), static_cast<int16_t>(y)) ? 'M' : '.';
    marks += '\n';
  }
  EXPECT_EQ(marks, "MMM.\nM.M.\n....\n");
}

TEST_F(Map_Test, MarkBoxKeyWithAnchorOnCursorTogglesOneRegion) {
  Add(0, 0);
  Add(1, 0);
  Start_At(0, 0);
  Map_View.anchor_x = Map_View.anchor_y = 0;
  Mark_Box_Key();
  // The cursor region is current again afterwards.
  EXPECT_EQ(World.Region.X, 0);
  // The current region is compared before Marked_At is called, because Marked_At would itself make
  // (0, 0) current and hide a wrong result.
  EXPECT_EQ(World.Region.Y, 0);
  EXPECT_TRUE(Marked_At(0, 0));
  EXPECT_FALSE(Marked_At(1, 0));
}

// --------------------------------------------------------------- mouse

TEST_F(Map_Test, LeftPressMovesTheCursor) {
  Start_At(0, 0);  // origin (-2, -2)
  // Cell_Hit takes the column and row counted from 1. With the origin at (-2, -2), column 5 is x =
  // -2 + 5 - 1 = 2 and row 1 is y = -2.
  Map_Mouse(Cell_Hit(5, 1, Mask_Left_Down));
  EXPECT_EQ(Map_View.cursor_x, 2);
  EXPECT_EQ(Map_View.cursor_y, -2);
  EXPECT_EQ(Map_View.left_x, -2);
  EXPECT_EQ(Cell_At(Cell_Screen_Col(2), Cell_Screen_Row(-2) - 1).attr, Cursor_Attr);
  EXPECT_EQ(Cell_At(Cell_Screen_Col(0), Cell_Screen_Row(0) - 1).attr, Map_View.grid_attr);
}

TEST_F(Map_Test, LeftHeldRightReleasedTogglesTheMarkButNotTheAnchor) {
  Add(1, 1);
  Start_At(0, 0);
  // A value that none of the clicks can produce, so a changed anchor would be noticed. The mark
  // key does set the anchor; this mouse gesture must not.
  Map_View.anchor_x = -5;
  // The press puts the cursor on (1, 1) first; the right release with the left button still held
  // then toggles the mark there.
  Map_Mouse(Cell_Hit(4, 4, Mask_Left_Down));
  Map_Mouse(Cell_Hit(4, 4, Mask_Left_Down | Mask_Right_Up));
  EXPECT_TRUE(Marked_At(1, 1));
  EXPECT_EQ(Map_View.anchor_x, -5);
  Map_Mouse(Cell_Hit(4, 4, Mask_Left_Down | Mask_Right_Up));
  EXPECT_FALSE(Marked_At(1, 1));
}

TEST_F(Map_Test, DoubleLeftReleaseOpensTheUnitList) {
  std::vector<std::pair<bool, int>> calls;
  Map_Hooks.show_units = [&](bool own, int start) { calls.emplace_back(own, start); };
  Add(0, 0);
  Start_At(0, 0);
  Map_Mouse(Cell_Hit(3, 3, Mask_Left_Up));
  EXPECT_TRUE(calls.empty());
  Map_Mouse(Cell_Hit(3, 3, Mask_Left_Up, true));
  Map_Mouse(Cell_Hit(3, 3, Mask_Left_Up, true, platform::Shift_Right));
  Map_Mouse(Cell_Hit(3, 3, Mask_Left_Up, true, platform::Shift_Left));
  // The single release adds no call. A plain double release asks for the own units, and either
  // shift key turns the first argument to false; the list starts at 1 each time.
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int>>{{true, 1}, {false, 1}, {false, 1}}));
  EXPECT_EQ(World.Region.X, 0);
}

TEST_F(Map_Test, RightReleaseCentresOnTheCell) {
  Start_At(0, 0);
  Map_Mouse(Cell_Hit(6, 1, Mask_Right_Up));
  EXPECT_EQ(Map_View.cursor_x, 3);
  EXPECT_EQ(Map_View.cursor_y, -2);
  EXPECT_EQ(Map_View.left_x, 3 - 2);
  EXPECT_EQ(Map_View.top_y, -2 - 2);
}

// The clicked cell, counted from 1, and the shift of the view expected from it.
struct Edge_Case {
  int c, r;
  int dx, dy;
};

TEST_F(Map_Test, DoubleRightReleaseOnTheEdgeJumpsTen) {
  // At level 3 the edges are column and row 1 and 6. A corner lies on two edges and shifts both
  // axes; the inner cell (3, 3) shifts neither.
  const Edge_Case cases[] = {{1, 3, -10, 0}, {6, 3, 10, 0}, {3, 1, 0, -10}, {3, 6, 0, 10},
                             {6, 6, 10, 10}, {1, 1, -10, -10}, {3, 3, 0, 0}};
  for (const auto& e : cases) {
    // Each case starts again from the origin (-2, -2), so the shifts do not add up. After a jump
    // the cursor is on the new centre, which from (0, 0) equals the shift itself.
    Start_At(0, 0);
    Map_Mouse(Cell_Hit(e.c, e.r, Mask_Right_Up, true));
    EXPECT_EQ(Map_View.left_x, -2 + e.dx) << e.c << "," << e.r;
    EXPECT_EQ(Map_View.top_y, -2 + e.dy) << e.c << "," << e.r;
    if (e.dx || e.dy) {
      EXPECT_EQ(Map_View.cursor_x, e.dx) << e.c << "," << e.r;
      EXPECT_EQ(Map_View.cursor_y, e.dy) << e.c << "," << e.r;
    }
  }
  // At level 1 the edge is column 27 and row 18.
  Set_Zoom(1);
  Start_At(0, 0);
  Map_Mouse(Cell_Hit(27, 18, Mask_Right_Up, true));
  // 27 columns and 18 rows have the centre offsets 13 and 8, so the view starts at (-13, -8)
  // before both axes move by 10.
  EXPECT_EQ(Map_View.left_x, -13 + 10);
  EXPECT_EQ(Map_View.top_y, -8 + 10);
}

// --------------------------------------------------------------- jumps

TEST_F(Map_Test, NextShipRegionWrapsAndSkipsTheCursorRegion) {
  Add(0, 0, [](TRegion& r) { r.Own_Ship = true; });
  Add(1, 0);
  Add(2, 0, [](TRegion& r) { r.Foreign_Ship = true; });
  Start_At(0, 0);
  // Own and foreign ships both count. The search passes (1, 0), which has none, and stops at (2,
  // 0); the next one runs off the end of the list and comes round to (0, 0).
  ASSERT_TRUE(Next_Ship_Region());
  EXPECT_EQ(Map_View.cursor_x, 2);
  ASSERT_TRUE(Next_Ship_Region());
  EXPECT_EQ(Map_View.cursor_x, 0);
}

TEST_F(Map_Test, NextShipRegionWithOnlyTheCursorRegionReports) {
  Add(0, 0, [](TRegion& r) { r.Own_Ship = true; });
  Add(1, 0);
  Start_At(0, 0);
  // The message box waits for a key that does not come; the screen then
  // shows it.
  EXPECT_THROW(Next_Ship_Region(), platform::Input_Exhausted);
  EXPECT_EQ(Map_View.cursor_x, 0);
  const std::string shown = b->Text(1, 1, 80, 50);
  EXPECT_NE(shown.find("Keine weiteren Region vorhanden, in"), std::string::npos);
  EXPECT_NE(shown.find("denen sich Schiffe befinden."), std::string::npos);
  // Answered, the box goes and the cursor region is current.
  Toolkit_Init(50, false);
  // This one key answers the box, so the call returns false instead of running out of input.
  b->Push_Key(' ');
  EXPECT_FALSE(Next_Ship_Region());
  EXPECT_EQ(World.Region.X, 0);
  EXPECT_EQ(World.Region.Y, 0);
}

TEST_F(Map_Test, NextOwnRegionForwardAndBackward) {
  Add(0, 0, [](TRegion& r) { r.Own_Persons = 1; });
  Add(1, 0);
  Add(2, 0, [](TRegion& r) { r.Own_Persons = 5; });
  Add(3, 0, [](TRegion& r) { r.Own_Persons = 2; });
  Start_At(2, 0);
  // Regions 0, 2 and 3 qualify. Forward from 2 the cursor goes to 3 and then wraps to 0; backward
  // from 0 it wraps to 3 and then reaches 2.
  ASSERT_TRUE(Next_Own_Region(true));
  EXPECT_EQ(Map_View.cursor_x, 3);
  ASSERT_TRUE(Next_Own_Region(true));
  EXPECT_EQ(Map_View.cursor_x, 0);
  ASSERT_TRUE(Next_Own_Region(false));
  EXPECT_EQ(Map_View.cursor_x, 3);
  ASSERT_TRUE(Next_Own_Region(false));
  EXPECT_EQ(Map_View.cursor_x, 2);
  // From a position outside the list: the first record forward, the last
  // backward.
  Frame_Region(9, 9, Cursor_Attr);
  ASSERT_TRUE(Next_Own_Region(true));
  EXPECT_EQ(Map_View.cursor_x, 0);
  Frame_Region(9, 9, Cursor_Attr);
  ASSERT_TRUE(Next_Own_Region(false));
  EXPECT_EQ(Map_View.cursor_x, 3);
}

TEST_F(Map_Test, NextOwnRegionWithOnlyTheCursorRegionStaysSilently) {
  Add(0, 0);
  Add(1, 0, [](TRegion& r) { r.Own_Persons = 3; });
  Start_At(1, 0);
  // No key is queued: a message box would run out of input.
  EXPECT_TRUE(Next_Own_Region(true));
  // Unlike the ship search, finding nothing but the cursor region counts as success here: the
  // result is true and the cursor stays.
  EXPECT_EQ(Map_View.cursor_x, 1);
  EXPECT_TRUE(Next_Own_Region(false));
  EXPECT_EQ(Map_View.cursor_x, 1);
}

TEST_F(Map_Test, NextOwnRegionWithNoneReports) {
  Add(0, 0);
  Start_At(0, 0);
  EXPECT_THROW(Next_Own_Region(true), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("denen sich eigene Personen befinden."), std::string::npos);
}

struct Comment_Case {
  const char* record;
  bool plain;
};

// A quoted text makes a standing order if it is closed and not empty; extra blanks around it do
// not matter. An unclosed quote, an empty pair of quotes and a bare number remain plain comments.
TEST(Comments, PlainCommentsAreNeitherStandingOrdersNorClientCommands) {
  const Comment_Case cases[] = {
      {"12 Spion beobachten", true}, {"12 \"ARBEITE\"", false}, {"12   \"LERNE Magie\"  ", false},
      {"12 \"\"", true},             {"12 $ag", false},        {"12 $a", true},
      {"12 *", true},                {"12", true},             {"12 \"offen", true}};
  for (const auto& c : cases) EXPECT_EQ(Is_Plain_Comment(c.record), c.plain) << c.record;
}

TEST_F(Map_Test, NextCommentedRegionFindsAnOwnUnitWithAPlainComment) {
  auto add_with_unit = [&](int x, int32_t number) {
    Add(x, 0, [&](TRegion& r) {
      r.Own_Persons = 1;
      r.Own_Units = Create_Unit_List(true, "R");
      // World.Einheit is the shared buffer that Appende stores from, so it is reset first to keep
      // values of the previous unit out of the new record.
      World.Einheit = TEinheit{};
      World.Einheit.Number = number;
      r.Own_Units->Appende();
    });
  };
  add_with_unit(0, 10);
  add_with_unit(1, 20);
  add_with_unit(2, 30);
  // The order matters: for unit 20 the standing order comes before the plain comment and hides it,
  // so the first search passes region 1 and stops at unit 30 in region 2.
  for (const char* rec : {"20 \"ARBEITE\"", "30 Nachschub holen", "20 spaeter"}) {
    World.Bemerkung = rec;
    World.LBemerkung->Appende();
  }
  Start_At(0, 0);
  ASSERT_TRUE(Next_Commented_Region());
  EXPECT_EQ(Map_View.cursor_x, 2);  // 20 has a standing order as its first comment
  // Without the standing order the later comment of 20 counts.
  World.LBemerkung->GoTop();
  // Deletes the first record, the standing order of 20. From region 2 the search then wraps past
  // region 0, whose unit has no comment, to region 1.
  World.LBemerkung->Delete();
  ASSERT_TRUE(Next_Commented_Region());
  EXPECT_EQ(Map_View.cursor_x, 1);
}

TEST_F(Map_Test, NextCommentedRegionWithoutCommentsReports) {
  Add(0, 0, [](TRegion& r) { r.Own_Persons = 1; });
  Start_At(0, 0);
  EXPECT_THROW(Next_Commented_Region(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("Keine Einheiten mit Kommentar vorhanden."), std::string::npos);
}

TEST_F(Map_Test, AJumpMovesTheCursorAnywhereAndCentresTheView) {
  Start_At(0, 0);
  int panels = 0;
  Map_Hooks.panel = [&] { ++panels; };
  Jump_Cursor(40, -30);
  const auto& v = Map_View;
  EXPECT_EQ(v.cursor_x, 40);
  EXPECT_EQ(v.cursor_y, -30);
  EXPECT_EQ(v.left_x + (v.C + 1) / 2 - 1, 40);
  EXPECT_EQ(v.top_y + (v.R + 1) / 2 - 1, -30);
  EXPECT_EQ(panels, 1);
  // Where the cursor stands already nothing moves or is drawn.
  const int16_t left = v.left_x, top = v.top_y;
  // A jump to the cursor's own position returns early, so the panel count stays at 1.
  Jump_Cursor(40, -30);
  EXPECT_EQ(v.left_x, left);
  EXPECT_EQ(v.top_y, top);
  EXPECT_EQ(panels, 1);
}

}  // namespace
