// The text screen of the toolkit: rows x 80 cells of a CP437 character and a
// DOS attribute, 1-based (column, row) coordinates, the output window and the
// current colours.  Drawing writes cells only; the platform backend shows the
// buffer when the program waits for input or pauses (Flush_Screen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cells.h"

// Where the user works, for a terminal that shows only a part of the screen
// (platform/viewport.h): the spot (the text cursor where text is typed, the
// bar of a list, the map cursor's cell) and the box or window opened last.
// The window stack keeps the focus of what a window covers and gives it back
// when the window closes.
struct TFocus {
  bool cursor = false;              // the spot is the text cursor
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // else the spot (x1 == 0: none); absolute
  int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;  // the box (bx1 == 0: none)
  uint32_t serial = 0;              // numbers the boxes as they open
};

struct TScreen {
  int rows = platform::Screen_Rows;
  std::vector<platform::Cell> cells;  // rows * 80, row-major
  // The output window (absolute, inclusive).  Say and Clear_Area take
  // coordinates relative to its top-left corner, as the CRT window did.
  int win_x1 = 1, win_y1 = 1, win_x2 = platform::Screen_Columns, win_y2 = platform::Screen_Rows;
  // The current colours: output attribute, field attribute and the two state
  // bytes of the form unit.
  uint8_t out_attr = 0x07;
  uint8_t field_attr = 0x70;
  uint8_t state_a = 0, state_b = 0;
  // The text cursor (absolute).
  int cur_col = 1, cur_row = 1;
  platform::Cursor_Shape cursor = platform::Cursor_Shape::Underline;
  TFocus focus;
  uint32_t focus_serial = 0;
};

extern TScreen Scr;

// A fresh screen of the given rows (blank cells in light grey on black), the
// whole screen as output window.  Rows follow the backend when 0.
void Screen_Init(int rows = 0);
int Screen_Rows();

// Hands the cells to the backend (only changed cells reach the terminal).
void Flush_Screen();
// Shows the screen, then pauses.
void Pause_ms(int ms);

// Absolute cell access, 1-based; coordinates outside the screen give a dummy
// cell that is never shown.
platform::Cell& Cell_At(int col, int row);
void Put_Char(int col, int row, uint8_t ch, uint8_t attr);  // absolute

// Output in the output attribute, relative to the output window and clipped
// to the screen.
void Say(int col, int row, std::string_view text);
// Output with an explicit attribute (absolute coordinates).
void Say_Attr(int col, int row, std::string_view text, uint8_t attr);
void Set_Attr_Run(int row, int first_col, int last_col, uint8_t attr);  // absolute
void Clear_Area(int x1, int y1, int x2, int y2);                       // relative

// The focus hints (absolute coordinates).  They change nothing on the screen.
void Focus_On(int x1, int y1, int x2, int y2);      // a list's bar, the map cursor
void Focus_On_Box(int x1, int y1, int x2, int y2);  // shown whole where it fits
void Focus_On_Cursor();                             // the text cursor, wherever it goes

void Set_Output_Window(int x1, int y1, int x2, int y2);
void Set_Cursor(int col, int row);  // absolute
void Set_Cursor_Shape(platform::Cursor_Shape shape);

uint8_t Text_Attr();
void Set_Text_Attr(uint8_t attr);

// Clears the whole screen in light grey on black and writes the lines from
// the top; a line wider than the screen goes on in the next row, as on the
// console.  The cursor stands below them and the screen is shown.  (The
// error screens that end the program.)
void Show_Text_Screen(const std::vector<std::string>& lines);
