/*
 * Works out which cells of the screen a terminal shows and translates terminal cells back to
 * screen cells. Resize sets the size of the shown part and its offset on the terminal; Follow,
 * Move and Set_Origin shift its first cell. Each of them ends in Clamp, so the view stays inside
 * the screen. The mouse translations and the status text read the same geometry and so agree with
 * the latest view.
 */
#include "platform/viewport.h"

#include <algorithm>

namespace platform {

namespace {

// Moves the start `v0` of a view of `len` cells over `total` cells (all
// 0-based) as little as it takes to show [a, b] with `margin` cells around
// it (a negative margin: centred in the view when it has to move); a range
// longer than the view shows its start.
int Follow_Axis(int v0, int len, int total, int a, int b, int margin) {
  a = std::clamp(a, 0, total - 1);
  b = std::clamp(b, a, total - 1);
  if (b - a + 1 > len) return std::clamp(a, 0, std::max(0, total - len));
  if (margin < 0) {
    // Half of the free cells go in front of the range: for v0 = 0, len = 23 and the range 30 to
    // 39, v0 becomes 30 - 13 / 2 = 24.
    if (a < v0 || b > v0 + len - 1) v0 = a - (len - (b - a + 1)) / 2;
    return std::clamp(v0, 0, std::max(0, total - len));
  }
  // At most half of the free cells, or the two tests below would pull against each other and the
  // second could push the start of the range out of view. A range of 20 in a view of 23 gets a
  // margin of 1.
  margin = std::min(margin, (len - (b - a + 1)) / 2);
  if (a - margin < v0) v0 = a - margin;
  if (b + margin > v0 + len - 1) v0 = b + margin - len + 1;
  return std::clamp(v0, 0, std::max(0, total - len));
}

}  // namespace

void Viewport::Resize(int term_cols, int term_rows) {
  g_.term_cols = std::max(term_cols, 1);
  g_.term_rows = std::max(term_rows, 1);
  too_small_ = term_cols < Min_View_Columns || term_rows < Min_View_Rows;
  bool fits = term_cols >= Screen_Columns && term_rows >= screen_rows_;
  // Stays off below the floor, so room_rows is at least 1 even on a one-row terminal. At 80 x 24
  // with 50 screen rows it is on and leaves 23 rows.
  g_.status = !fits && !too_small_;
  int room_rows = g_.term_rows - (g_.status ? 1 : 0);
  g_.cols = std::min(Screen_Columns, g_.term_cols);
  g_.rows = std::min(screen_rows_, room_rows);
  // Centred where there is room, at the terminal's edge where there is not.
  g_.left = (g_.term_cols - g_.cols) / 2;
  g_.top = (room_rows - g_.rows) / 2;
  Clamp();
}

void Viewport::Clamp() {
  // Resize keeps cols and rows within the screen, so neither upper bound is negative, which
  // std::clamp needs.
  g_.col0 = std::clamp(g_.col0, 0, Screen_Columns - g_.cols);
  g_.row0 = std::clamp(g_.row0, 0, screen_rows_ - g_.rows);
}

void Viewport::Follow(const Focus_Area& now, const Focus_Area& before) {
  auto show = [&](int x1, int y1, int x2, int y2, int margin_rows, int margin_cols) {
    g_.row0 = Follow_Axis(g_.row0, g_.rows, screen_rows_, y1 - 1, std::max(y1, y2) - 1, margin_rows);
    g_.col0 = Follow_Axis(g_.col0, g_.cols, Screen_Columns, x1 - 1, std::max(x1, x2) - 1, margin_cols);
  };
  // The box comes before the spot: when the view cannot hold both, the later call wins and the
  // spot stays visible.
  if (now.bx1 > 0 && now.by1 > 0 && now.serial > before.serial) show(now.bx1, now.by1, now.bx2, now.by2, -1, -1);
  const bool spot_moved = now.x1 != before.x1 || now.y1 != before.y1 || now.x2 != before.x2 ||
                          now.y2 != before.y2 || now.serial > before.serial;
  if (now.x1 > 0 && now.y1 > 0 && spot_moved) show(now.x1, now.y1, now.x2, now.y2, 2, 4);
  Clamp();
}

bool Viewport::Move(int rows, int cols) {
  View_Geometry before = g_;
  g_.row0 += rows;
  g_.col0 += cols;
  Clamp();
  // Compared after clamping, so a step that is cut short still counts as a move.
  return !(g_ == before);
}

void Viewport::Set_Origin(int row0, int col0) {
  g_.row0 = row0;
  g_.col0 = col0;
  Clamp();
}

bool Viewport::To_Screen(int term_col, int term_row, int& col, int& row) const {
  // On a terminal 100 columns wide left is 10, so column 11 gives c = 0, the first shown column.
  int c = term_col - 1 - g_.left, r = term_row - 1 - g_.top;
  if (c < 0 || r < 0 || c >= g_.cols || r >= g_.rows) return false;
  col = g_.col0 + c + 1;
  row = g_.row0 + r + 1;
  return true;
}

void Viewport::Clamp_To_Screen(int term_col, int term_row, int& col, int& row) const {
  int c = std::clamp(term_col - 1 - g_.left, 0, g_.cols - 1), r = std::clamp(term_row - 1 - g_.top, 0, g_.rows - 1);
  col = g_.col0 + c + 1;
  row = g_.row0 + r + 1;
}

std::string Viewport::Status_Text() const {
  std::string s = "Zeilen " + std::to_string(g_.row0 + 1) + "-" + std::to_string(g_.row0 + g_.rows) + " von " +
                  std::to_string(screen_rows_) + ", Spalten " + std::to_string(g_.col0 + 1) + "-" +
                  std::to_string(g_.col0 + g_.cols) + "  Alt+Pfeile/Mausrad: Ansicht verschieben";
  // The text is plain ASCII, so its bytes count as columns and the cut cannot split a character.
  if (static_cast<int>(s.size()) > g_.term_cols) s.resize(static_cast<size_t>(g_.term_cols));
  return s;
}

}  // namespace platform
