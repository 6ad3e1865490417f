/*
 * Keeps the screen as a buffer of cells that is drawn into first and handed to the platform
 * backend only by Flush_Screen. Say and Clear_Area turn window coordinates into absolute ones, and
 * all drawing ends in Cell_At, which does the bounds check. The buffer is made on first use, so
 * drawing before Screen_Init works. The focus hints travel with the next flush.
 */
#include "toolkit/screen.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"

TScreen Scr;

namespace {
platform::Cell dummy_cell;
}

void Screen_Init(int rows) {
  if (rows <= 0) rows = platform::Screen().Rows();
  Scr = TScreen{};
  Scr.rows = std::max(rows, 25);
  Scr.cells.assign(static_cast<size_t>(Scr.rows) * platform::Screen_Columns, platform::Cell{' ', 0x07});
  Scr.win_y2 = Scr.rows;
}

int Screen_Rows() { return Scr.rows; }

void Focus_On(int x1, int y1, int x2, int y2) {
  Scr.focus.cursor = false;
  Scr.focus.x1 = x1;
  Scr.focus.y1 = y1;
  Scr.focus.x2 = x2;
  Scr.focus.y2 = y2;
}

void Focus_On_Box(int x1, int y1, int x2, int y2) {
  // The spot goes back to none, so a spot set for the previous box does not linger; the serial is
  // raised first, so the first box gets 1.
  Scr.focus = TFocus{false, 0, 0, 0, 0, x1, y1, x2, y2, ++Scr.focus_serial};
}

void Focus_On_Cursor() { Scr.focus.cursor = true; }

void Flush_Screen() {
  if (Scr.cells.empty()) Screen_Init();
  const TFocus& f = Scr.focus;
  platform::Focus_Area area{f.x1, f.y1, f.x2, f.y2, f.bx1, f.by1, f.bx2, f.by2, f.serial};
  // The cursor is read here and not in Focus_On_Cursor, so the spot follows later Set_Cursor
  // calls. The comma keeps both assignments under the if.
  if (f.cursor) area.x1 = area.x2 = Scr.cur_col, area.y1 = area.y2 = Scr.cur_row;
  platform::Screen().Set_Focus(area);
  platform::Screen().Present(Scr.cells.data(), Scr.rows, Scr.cur_col, Scr.cur_row, Scr.cursor);
}

void Pause_ms(int ms) {
  Flush_Screen();
  platform::Delay_ms(ms);
}

platform::Cell& Cell_At(int col, int row) {
  if (Scr.cells.empty()) Screen_Init();
  if (col < 1 || col > platform::Screen_Columns || row < 1 || row > Scr.rows) {
    // Blanked on each call, so nothing written outside the screen can be read back later.
    dummy_cell = platform::Cell{};
    return dummy_cell;
  }
  return Scr.cells[static_cast<size_t>(row - 1) * platform::Screen_Columns + (col - 1)];
}

void Put_Char(int col, int row, uint8_t ch, uint8_t attr) {
  auto& c = Cell_At(col, row);
  c.ch = ch;
  c.attr = attr;
}

void Say_Attr(int col, int row, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    int x = col + static_cast<int>(i);
    // Past the right edge nothing more can show, but left of column 1 the loop must go on: "ABCD"
    // at column -1 shows "CD" from column 1.
    if (x > platform::Screen_Columns) break;
    if (x >= 1) Put_Char(x, row, static_cast<uint8_t>(text[i]), attr);
  }
}

void Say(int col, int row, std::string_view text) {
  Say_Attr(col + Scr.win_x1 - 1, row + Scr.win_y1 - 1, text, Scr.out_attr);
}

void Set_Attr_Run(int row, int first_col, int last_col, uint8_t attr) {
  if (first_col > last_col) return;
  for (int x = std::max(first_col, 1); x <= std::min(last_col, platform::Screen_Columns); ++x)
    Cell_At(x, row).attr = attr;
}

void Clear_Area(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      Put_Char(x + Scr.win_x1 - 1, y + Scr.win_y1 - 1, ' ', Scr.out_attr);
}

void Set_Output_Window(int x1, int y1, int x2, int y2) {
  Scr.win_x1 = x1;
  Scr.win_y1 = y1;
  Scr.win_x2 = x2;
  Scr.win_y2 = y2;
}

void Set_Cursor(int col, int row) {
  Scr.cur_col = col;
  Scr.cur_row = row;
}

void Set_Cursor_Shape(platform::Cursor_Shape shape) { Scr.cursor = shape; }

uint8_t Text_Attr() { return Scr.out_attr; }
void Set_Text_Attr(uint8_t attr) { Scr.out_attr = attr; }

void Show_Text_Screen(const std::vector<std::string>& lines) {
  if (Scr.cells.empty()) Screen_Init();
  Set_Output_Window(1, 1, platform::Screen_Columns, Screen_Rows());
  Set_Text_Attr(0x07);
  Clear_Area(1, 1, platform::Screen_Columns, Screen_Rows());
  int row = 1;
  for (const auto& line : lines) {
    size_t at = 0;
    // The body runs once even for an empty line, which so takes a row; a line of exactly 160
    // characters takes two rows, not three.
    do {
      Say(1, row++, std::string_view(line).substr(at, platform::Screen_Columns));
      at += platform::Screen_Columns;
    } while (at < line.size());
  }
  Set_Cursor(1, std::min(row, Screen_Rows()));
  Flush_Screen();
}

