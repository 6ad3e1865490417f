/*
 * Prepares a framed box in the cells of Splash.active and copies it onto the screen row by row,
 * with or without animation. Show_Splash puts the covered screen on the window stack before it
 * draws, and Hide_Splash plays the removal and pops that window again, so the list of copies and
 * the window stack must grow and shrink together, last in, first out. Push_Splash sets the active
 * box aside with its copies, and Pop_Splash closes the current one before bringing it back.
 */
#include "toolkit/splash.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TSplash Splash;

namespace {

// The fixed order in which the rows of a box fly in and out.
constexpr int Row_Order[50] = {17, 3,  29, 44, 8,  36, 21, 1,  48, 12, 33, 26, 5,  40, 15, 46, 10,
                               31, 23, 2,  38, 19, 50, 7,  27, 42, 13, 35, 4,  24, 47, 16, 30, 9,
                               41, 20, 34, 6,  49, 14, 28, 39, 11, 45, 22, 32, 18, 43, 25, 37};

uint32_t rng_state = 12345;
// Linear congruential generator with a fixed start value, so the animations follow the same
// sequence in each run. The upper bits are used because the low bits of such a generator repeat
// after short periods. n must be above 0.
int Random(int n) {
  rng_state = rng_state * 1103515245u + 12345u;
  return static_cast<int>((rng_state >> 16) % static_cast<uint32_t>(n));
}

[[noreturn]] void Splash_Fatal(std::string_view text) {
  Set_Output_Window(1, 1, platform::Screen_Columns, Screen_Rows());
  Scr.out_attr = 0x07;
  Clear_Area(1, 1, platform::Screen_Columns, Screen_Rows());
  Say(1, 1, text);
  Set_Cursor(1, 2);
  Flush_Screen();
  // The terminal's restore takes this screen away; the program's end
  // repeats the message where it stays readable.
  Errors.screen_text = std::string(text) + "\n";
  throw platform::Program_Exit{5};
}

// Column and row are 1-based and not checked here; callers must stay within the box.
platform::Cell& Box_Cell(TSplash_Box& b, int col, int row) {
  return b.cells[static_cast<size_t>(row - 1) * b.width + (col - 1)];
}

// Only the last column is protected: text given column 1 replaces the left frame, and rows 1 and
// height are writable too.
void Box_Text(TSplash_Box& b, int col, int row, std::string_view text, uint8_t attr) {
  if (row < 1 || row > b.height) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int x = col + static_cast<int>(i);
    if (x >= b.width) break;  // the right frame stays
    if (x < 1) continue;
    Box_Cell(b, x, row) = platform::Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

// A title or foot line: the row inside the frame in the attribute, the text
// cut to width - 4 and centred in those columns from column 3 (or from there).
void Band(TSplash_Box& b, int row, std::string_view text, uint8_t attr) {
  if (b.width <= 2) return;
  Box_Text(b, 2, row, Blanks(b.width - 2), attr);
  // A box 40 wide leaves 36 characters, columns 3 to 38, which keeps one blank between the text
  // and each side frame.
  int room = std::max(b.width - 4, 0);
  std::string_view cut = text.substr(0, static_cast<size_t>(room));
  Box_Text(b, 3, row, b.center ? Center(cut, room) : std::string(cut), attr);
}

// Draws row r of the active box with its left edge at (x, y).
void Draw_Row(const TSplash_Box& b, int r, int x, int y) {
  // Cells off the screen are skipped one by one, since a flying row may hang over the edge on its
  // way.
  for (int c = 1; c <= b.width; ++c) {
    int sx = x + c - 1;
    if (sx < 1 || sx > platform::Screen_Columns || y < 1 || y > Scr.rows) continue;
    Cell_At(sx, y) = b.cells[static_cast<size_t>(r - 1) * b.width + (c - 1)];
  }
}

// Puts back the cells saved under row r of a copy.
void Restore_Row(const TSaved_Window& w, int y) {
  // y is an absolute screen row; rows the saved window does not cover are left alone.
  if (y < w.y1 || y > w.y2) return;
  const int width = w.x2 - w.x1 + 1;
  for (int x = w.x1; x <= w.x2; ++x)
    Cell_At(x, y) = w.cells[static_cast<size_t>(y - w.y1) * width + (x - w.x1)];
}

// One step towards the target without overshooting: from 5 to 6 with step 2 gives 6. The flight in
// Show_Rows ends on an exact match and would not stop otherwise.
int Toward(int from, int to, int step) {
  if (from < to) return std::min(from + step, to);
  if (from > to) return std::max(from - step, to);
  return from;
}

// Shows the rows of the active box at (col, row) with the effect.
void Show_Rows(const TSplash_Box& b, int col, int row, int effect) {
  const int pause = Splash.pause_ms;
  switch (effect) {
    case Splash_Fly:
      for (int r : Row_Order) {
        if (r > b.height) continue;
        // Snapshot with the rows that have already landed. Each step starts from it, which wipes
        // the row's previous position.
        const auto base = Scr.cells;
        // Each row starts in a random column on the top or bottom line of the screen.
        int x = 1 + Random(platform::Screen_Columns), y = Random(2) ? Scr.rows : 1;
        const int tx = col, ty = row + r - 1;
        for (;;) {
          Scr.cells = base;
          Draw_Row(b, r, x, y);
          if (x == tx && y == ty) break;
          Pause_ms(pause);
          x = Toward(x, tx, 2);
          y = Toward(y, ty, 1);
        }
      }
      break;
    case Splash_Slide:
      // The bottom row falls first, so the later ones come to rest above it and do not pass over
      // rows already in place.
      for (int r = b.height; r >= 1; --r) {
        const auto base = Scr.cells;
        for (int y = 1;; ++y) {
          Scr.cells = base;
          Draw_Row(b, r, col, y);
          if (y >= row + r - 1) break;
          Pause_ms(pause);
        }
      }
      break;
    case Splash_Rows:
      for (int r = 1; r <= b.height; ++r) {
        Draw_Row(b, r, col, row + r - 1);
        Pause_ms(5 * pause);
      }
      break;
    // Nothing is flushed here; the box appears with the next flush.
    default:
      for (int r = 1; r <= b.height; ++r) Draw_Row(b, r, col, row + r - 1);
      break;
  }
}

// Takes the rows of the top copy away with the effect; the caller then pops
// the saved screen, which restores every cell exactly.
void Hide_Rows(const TSplash_Box& b, int col, int row, int effect) {
  if (Windows.stack.empty()) return;
  const TSaved_Window& under = Windows.stack.back();
  const int pause = Splash.pause_ms;
  switch (effect) {
    case Splash_Fly: {
      int dir = 1;
      for (int r : Row_Order) {
        if (r > b.height) continue;
        // The row is taken off before the snapshot, so that the snapshot holds the screen without
        // it and putting it back erases the moving row.
        Restore_Row(under, row + r - 1);
        const auto base = Scr.cells;
        // Odd rows leave upwards and even ones downwards, while the sideways direction changes
        // with each row. A row already on the first or last screen line vanishes without moving.
        const int dy = r % 2 ? -1 : 1;
        int x = col, y = row + r - 1;
        while (y > 1 && y < Scr.rows) {
          x += dir;
          y += dy;
          Scr.cells = base;
          Draw_Row(b, r, x, y);
          Pause_ms(pause);
        }
        Scr.cells = base;
        dir = -dir;
      }
      break;
    }
    case Splash_Slide:
      for (int r = b.height; r >= 1; --r) {
        Restore_Row(under, row + r - 1);
        const auto base = Scr.cells;
        // Starts one line below the row's place and runs down to the last screen line.
        for (int y = row + r; y <= Scr.rows; ++y) {
          Scr.cells = base;
          Draw_Row(b, r, col, y);
          Pause_ms(pause);
        }
        Scr.cells = base;
      }
      break;
    case Splash_Rows:
      for (int r = 1; r <= b.height; ++r) {
        Restore_Row(under, row + r - 1);
        Pause_ms(5 * pause);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void Open_Splash(int width, int height, std::string_view title, std::string_view foot) {
  auto& b = Splash.active;
  // A box with copies on the screen may not be replaced, as their windows would stay on the window
  // stack. One that was prepared but not shown is simply overwritten.
  if (b.open && !b.copies.empty())
    Splash_Fatal("Bitte zunächst das aktive Splash-Fenster schließen oder Pushen !"_cp);
  if (width <= 0 || height <= 0) {
    Internal_Error("(0,0) sind keine klugen Ausmaße für ein Fenster!"_cp);
    return;
  }
  if (Scr.cells.empty()) Screen_Init();
  // The centring switch outlives the reset, so it can be set before the box is opened.
  bool center = b.center;
  b = TSplash_Box{};
  b.center = center;
  b.open = true;
  b.width = width;
  b.height = height;
  b.interior = Colors.Interior();
  const uint8_t frame = Colors.Frame();
  b.cells.assign(static_cast<size_t>(width) * height, platform::Cell{' ', b.interior});
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c) {
      bool edge = c == 1 || c == width;
      if (r == height)
        Box_Cell(b, c, r) = platform::Cell{static_cast<uint8_t>(edge ? 0xDB : 0xDC), frame};
      else if (r == 1)
        Box_Cell(b, c, r) = platform::Cell{static_cast<uint8_t>(edge ? 0xDB : 0xDF), frame};
      else if (edge)
        Box_Cell(b, c, r) = platform::Cell{0xDB, frame};
    }
  if (!title.empty()) {
    // Title lines start under the top frame; those that would reach the bottom frame are dropped.
    int r = 2;
    for (auto line : Split_Lines(title))
      if (r < height) Band(b, r++, line, Colors.title_attr);
  }
  if (!foot.empty()) {
    auto lines = Split_Lines(foot);
    // The last foot line always lands just above the frame: two lines in a box 10 high take rows 8
    // and 9. Being drawn after the title, the foot wins where both meet.
    int r = height - static_cast<int>(lines.size());
    for (auto line : lines) {
      if (r > 1) Band(b, r, line, Colors.foot_attr);
      ++r;
    }
  }
}

// Affects text written from now on; lines already in the box stay where they are.
void Set_Splash_Center(bool on) { Splash.active.center = on; }

void Splash_Line_Attr(int col, int row, std::string_view text, uint8_t attr) {
  auto& b = Splash.active;
  if (!b.open) return;
  // With centring on, col is ignored and the text goes into the columns between the margins.
  if (b.center) {
    int room = std::max(b.width - 4, 0);
    Box_Text(b, 3, row, Center(text.substr(0, static_cast<size_t>(room)), room), attr);
  } else {
    Box_Text(b, col, row, text, attr);
  }
}

void Splash_Line(int col, int row, std::string_view text) {
  Splash_Line_Attr(col, row, text, Splash.active.interior);
}

void Show_Splash(int col, int row, int effect) {
  auto& b = Splash.active;
  if (!b.open) return;
  if (b.copies.size() >= 10) Splash_Fatal("Zu viele Kopien des Fenster !");
  // Must come before Show_Rows, because the window has to save the screen without the box.
  PushWindow(col, row, col + b.width - 1, row + b.height - 1);
  Focus_On_Box(col, row, col + b.width - 1, row + b.height - 1);
  b.copies.push_back({col, row});
  Show_Rows(b, col, row, effect);
}

void Hide_Splash(int effect) {
  auto& b = Splash.active;
  if (!b.open || b.copies.empty()) return;
  auto copy = b.copies.back();
  // Takes the top of the window stack as this copy's background, so windows opened over the copy
  // must be closed first.
  Hide_Rows(b, copy.col, copy.row, effect);
  PopWindow();
  b.copies.pop_back();
}

// Moves the top copy only; the prepared cells stay, so nothing has to be written again.
void Move_Splash(int col, int row) {
  auto& b = Splash.active;
  if (!b.open || b.copies.empty()) return;
  Hide_Splash(Splash_At_Once);
  Show_Splash(col, row, Splash_At_Once);
}

void Close_Splash() {
  auto& b = Splash.active;
  while (!b.copies.empty()) Hide_Splash(Splash_At_Once);
  bool center = b.center;
  b = TSplash_Box{};
  b.center = center;
}

void Push_Splash() {
  if (Splash.stack.size() >= 6) Splash_Fatal("Überlauf des Splash-Stacks"_cp);
  Splash.stack.push_back(std::move(Splash.active));
  // Moving from the box leaves its open flag and size behind; the reset makes it a closed box with
  // centring on.
  Splash.active = TSplash_Box{};
}

void Pop_Splash() {
  if (Splash.stack.empty()) {
    Say_Attr(Scr.cur_col, Scr.cur_row, "Splashstack ist leer !", Scr.out_attr);
    return;
  }
  // Has to happen before the assignment, which would otherwise drop the list of copies while their
  // windows are still on the stack.
  Close_Splash();
  Splash.active = std::move(Splash.stack.back());
  Splash.stack.pop_back();
}
