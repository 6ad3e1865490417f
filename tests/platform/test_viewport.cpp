// The view of the 80 x 50 screen on terminals of other sizes: placement,
// following the focus, moving by the user, and mouse cells back to screen
// cells.
#include <gtest/gtest.h>

#include "platform/viewport.h"

using namespace platform;

namespace {

std::string Placement(const Viewport& v) {
  const auto& g = v.Geometry();
  return "at " + std::to_string(g.left) + "," + std::to_string(g.top) + " shows " + std::to_string(g.cols) + "x" +
         std::to_string(g.rows) + " from " + std::to_string(g.col0) + "," + std::to_string(g.row0) +
         (g.status ? " +status" : "") + (v.Too_Small() ? " too small" : "");
}

Focus_Area Spot(int x1, int y1, int x2, int y2, uint32_t serial = 0) {
  Focus_Area f;
  f.x1 = x1, f.y1 = y1, f.x2 = x2, f.y2 = y2, f.serial = serial;
  return f;
}

Focus_Area Box(int x1, int y1, int x2, int y2, uint32_t serial) {
  Focus_Area f;
  f.bx1 = x1, f.by1 = y1, f.bx2 = x2, f.by2 = y2, f.serial = serial;
  return f;
}

}  // namespace

TEST(Viewport, PlacementForEachTerminalSize) {
  struct Case {
    int cols, rows;
    const char* placement;
  } cases[] = {
      {80, 50, "at 0,0 shows 80x50 from 0,0"},
      {100, 60, "at 10,5 shows 80x50 from 0,0"},   // centred
      {81, 51, "at 0,0 shows 80x50 from 0,0"},     // the odd cell goes right and below
      {80, 24, "at 0,0 shows 80x23 from 0,0 +status"},
      {100, 30, "at 10,0 shows 80x29 from 0,0 +status"},
      {70, 60, "at 0,4 shows 70x50 from 0,0 +status"},  // narrower only: still a status line
      {40, 12, "at 0,0 shows 40x11 from 0,0 +status"},  // the floor
      {39, 12, "at 0,0 shows 39x12 from 0,0 too small"},
      {40, 11, "at 0,0 shows 40x11 from 0,0 too small"},
  };
  for (const auto& c : cases) {
    Viewport v;
    v.Resize(c.cols, c.rows);
    EXPECT_EQ(Placement(v), c.placement) << c.cols << "x" << c.rows;
    EXPECT_EQ(v.Partial(), std::string(c.placement).find("+status") != std::string::npos);
  }
}

TEST(Viewport, FollowsTheSpotWithAMarginAndABoxWhole) {
  Viewport v;
  v.Resize(80, 24);  // 23 rows shown
  Focus_Area before;
  // A spot in view does not move the view.
  Focus_Area f = Spot(10, 5, 10, 5);
  v.Follow(f, before);
  EXPECT_EQ(v.Geometry().row0, 0);
  // Below the view: just far enough for it and two rows beneath.
  before = f;
  f = Spot(10, 30, 10, 30);
  v.Follow(f, before);
  EXPECT_EQ(v.Geometry().row0, 30 + 2 - 23);
  // One row further: one row of scrolling.
  before = f;
  f = Spot(10, 31, 10, 31);
  v.Follow(f, before);
  EXPECT_EQ(v.Geometry().row0, 10);
  // Back up above the view.
  before = f;
  f = Spot(10, 3, 10, 3);
  v.Follow(f, before);
  EXPECT_EQ(v.Geometry().row0, 0);

  // A box just opened is shown whole (rows 20 to 40 fit in 23), in the
  // middle of the view, then its spot inside it needs no further move.
  before = f;
  Focus_Area box = Box(20, 20, 61, 40, 7);
  box.x1 = box.x2 = 22, box.y1 = box.y2 = 21;
  v.Follow(box, before);
  EXPECT_EQ(v.Geometry().row0, 19 - (23 - 21) / 2);
  // The same box again, its spot moving within the view: no move.
  Focus_Area moved = box;
  moved.y1 = moved.y2 = 30;
  v.Follow(moved, box);
  EXPECT_EQ(v.Geometry().row0, 18);
  // A box that is in view already does not move it.
  v.Follow(Box(30, 25, 50, 30, 8), moved);
  EXPECT_EQ(v.Geometry().row0, 18);
  // A box taller than the view shows its top.
  v.Follow(Box(1, 5, 80, 49, 9), Box(30, 25, 50, 30, 8));
  EXPECT_EQ(v.Geometry().row0, 4);
  // A box given back when the one over it closed (an older serial) is not
  // followed again; only its spot is.
  v.Set_Origin(0, 0);
  Focus_Area back = Box(61, 35, 78, 48, 3);
  back.x1 = 10, back.y1 = 10, back.x2 = 20, back.y2 = 14;
  v.Follow(back, Box(1, 5, 80, 49, 9));
  EXPECT_EQ(v.Geometry().row0, 0);
}

TEST(Viewport, NarrowTerminalsFollowColumnsToo) {
  Viewport v;
  v.Resize(40, 24);
  Focus_Area none;
  v.Follow(Spot(60, 10, 66, 10), none);
  EXPECT_EQ(v.Geometry().col0, 66 + 4 - 40);
  // A bar wider than the view shows its start.
  v.Follow(Spot(3, 10, 57, 10), Spot(60, 10, 66, 10));
  EXPECT_EQ(v.Geometry().col0, 2);
}

TEST(Viewport, MovedByTheUserWithinTheScreen) {
  Viewport v;
  v.Resize(80, 24);
  EXPECT_FALSE(v.Move(-1, 0));  // already at the top
  EXPECT_FALSE(v.Move(0, 8));   // all columns shown
  EXPECT_TRUE(v.Move(3, 0));
  EXPECT_EQ(v.Geometry().row0, 3);
  EXPECT_TRUE(v.Move(100, 0));
  EXPECT_EQ(v.Geometry().row0, 50 - 23);
  EXPECT_EQ(v.Status_Text(), "Zeilen 28-50 von 50, Spalten 1-80  Alt+Pfeile/Mausrad: Ansicht verschieben");
  // A resize keeps the place where it still fits.
  v.Resize(80, 40);
  EXPECT_EQ(v.Geometry().row0, 50 - 39);
  v.Resize(50, 30);
  EXPECT_EQ(v.Status_Text(), "Zeilen 12-40 von 50, Spalten 1-50  Alt+Pfeile/Maus");
  // At 80 x 50 and more the whole screen shows.
  v.Resize(90, 55);
  EXPECT_EQ(v.Geometry().row0, 0);
  EXPECT_FALSE(v.Partial());
}

TEST(Viewport, TerminalCellsToScreenCells) {
  struct Case {
    int cols, rows, move_rows;
    int tcol, trow;
    bool inside;
    int col, row;  // the screen cell, or the nearest one
  } cases[] = {
      {80, 50, 0, 1, 1, true, 1, 1},
      {80, 50, 0, 80, 50, true, 80, 50},
      {100, 60, 0, 11, 6, true, 1, 1},      // centred: the margin is outside
      {100, 60, 0, 10, 6, false, 1, 1},
      {100, 60, 0, 100, 60, false, 80, 50},
      {80, 24, 10, 5, 1, true, 5, 11},      // moved down by ten rows
      {80, 24, 10, 5, 23, true, 5, 33},
      {80, 24, 10, 5, 24, false, 5, 33},    // the status line
      {40, 20, 0, 40, 19, true, 40, 19},
  };
  for (const auto& c : cases) {
    Viewport v;
    v.Resize(c.cols, c.rows);
    v.Move(c.move_rows, 0);
    int col = 0, row = 0;
    EXPECT_EQ(v.To_Screen(c.tcol, c.trow, col, row), c.inside) << c.cols << "x" << c.rows << " " << c.tcol << "," << c.trow;
    v.Clamp_To_Screen(c.tcol, c.trow, col, row);
    EXPECT_EQ(col, c.col) << c.tcol << "," << c.trow;
    EXPECT_EQ(row, c.row) << c.tcol << "," << c.trow;
  }
}
