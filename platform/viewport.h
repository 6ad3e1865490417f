// Which part of the 80 x 50 screen a terminal of another size shows, and
// where.
//
// The program always draws its whole screen.  A terminal that is larger shows
// it centred; one that is smaller shows a view of it that follows the focus
// (the text cursor, a list's bar, a box just opened, the map cursor), which
// the user can also move (Alt with the arrow keys, the mouse wheel), and its
// last row is a status line that says which rows and columns are shown.
// Below a floor of Min_View_Columns x Min_View_Rows the terminal shows a
// notice instead.  Mouse positions are translated back, so a click lands on
// the cell it lands on at 80 x 50.
//
// Pure geometry: the terminal backend keeps one and the tests drive it.
#pragma once

#include <string>

#include "platform/cells.h"

namespace platform {

// The smallest terminal that shows a view: a message box line of 40
// characters and ten rows of the screen above the status line.
constexpr int Min_View_Columns = 40;
constexpr int Min_View_Rows = 12;

// The placement of the shown part on the terminal, all 0-based.
struct View_Geometry {
  int term_cols = Screen_Columns, term_rows = Screen_Rows;
  int left = 0, top = 0;        // terminal cell of the first shown screen cell
  int col0 = 0, row0 = 0;       // first shown screen cell
  int cols = Screen_Columns, rows = Screen_Rows;  // how many are shown
  bool status = false;          // the last terminal row is the status line
  bool operator==(const View_Geometry&) const = default;
};

// What should be seen (1-based screen cells, inclusive): the spot where the
// user works (the text cursor, a list's bar, the map cursor) and the box or
// window opened last, which is shown whole when it fits.
struct Focus_Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // the spot; x1 == 0: none
  int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;  // the box; bx1 == 0: none
  uint32_t serial = 0;                     // grows with every box opened
  bool operator==(const Focus_Area&) const = default;
};

class Viewport {
 public:
  explicit Viewport(int screen_rows = Screen_Rows) : screen_rows_(screen_rows) { Resize(Screen_Columns, screen_rows); }

  // A terminal of this size; the view keeps its place where it still fits.
  void Resize(int term_cols, int term_rows);
  // The terminal is below the floor: the notice shows instead of the view.
  bool Too_Small() const { return too_small_; }
  // The terminal is smaller than the screen: a view with a status line.
  bool Partial() const { return g_.status; }
  const View_Geometry& Geometry() const { return g_; }

  // Follows the focus as it changed since `before`: a box opened since (a
  // larger serial) is shown whole when it fits (in the middle of the view
  // when the view has to move for it), then a spot that moved is shown with
  // a few cells around it.  The view moves as little as it takes;
  // a box larger than the view shows its top-left part.  A box given back
  // when the one over it closed is not followed, its spot is.
  void Follow(const Focus_Area& now, const Focus_Area& before);
  // Follow with the focus as last tracked; Refollow shows the last focus
  // again (after a resize).
  void Track(const Focus_Area& now) {
    if (now == tracked_) return;
    Follow(now, tracked_);
    tracked_ = now;
  }
  void Refollow() { Follow(tracked_, Focus_Area{}); }
  // Moves the view by rows and columns (the user's keys and wheel); false
  // when it is already at that edge.
  bool Move(int rows, int cols);
  // Puts the view's top-left at a screen cell (0-based), clamped.
  void Set_Origin(int row0, int col0);

  // A terminal cell (1-based) to the screen cell it shows; false for the
  // margins and the status line.
  bool To_Screen(int term_col, int term_row, int& col, int& row) const;
  // The same, with cells outside the shown part taken to its nearest cell.
  void Clamp_To_Screen(int term_col, int term_row, int& col, int& row) const;

  // The status line: "Zeilen 13-35 von 50, Spalten 1-80" and how to move,
  // cut to the terminal's width.
  std::string Status_Text() const;

 private:
  void Clamp();

  int screen_rows_;
  View_Geometry g_;
  Focus_Area tracked_;
  bool too_small_ = false;
};

}  // namespace platform
