// The output half of the terminal backend: what a terminal needs to be sent
// so that it shows a cell buffer, given the escape strings it understands.
//
// The renderer keeps a copy of what the terminal shows and sends only the
// cells that differ, each run of them after one cursor movement, with an
// attribute change only where the attribute changes.  It is pure (strings
// in, bytes out), so the tests run it without a terminal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cells.h"

namespace platform {

// The capabilities of a terminal, as terminfo describes them.  Empty strings
// are capabilities the terminal lacks.
struct Term_Caps {
  int colors = 8;
  std::string cup;    // cursor to (row, column), 0-based, terminfo parameters
  std::string sgr0, setaf, setab, blink, bold, rev;
  std::string clear, civis, cnorm, smcup, rmcup, bel;
  std::string ss, se;     // cursor style (DECSCUSR) and its reset
  std::string smam, rmam;  // automatic margins on and off
  bool am = true, xenl = true;
  std::string initc, oc;  // colour registers and their reset
  bool ccc = false;
  bool mouse = false;  // reports the mouse in the xterm way

  // An ANSI terminal of 16 colours, for when terminfo knows nothing.
  static Term_Caps Ansi();
  // The description of a terminal type from terminfo (an empty name: $TERM);
  // false when terminfo has no entry.
  static bool From_Terminfo(const char* name, int fd, Term_Caps& caps);
};

// Fills a terminfo string with numeric parameters.
std::string Term_Param(const std::string& cap, int a = 0, int b = 0, int c = 0, int d = 0);

class Screen_Renderer {
 public:
  explicit Screen_Renderer(const Term_Caps& caps);

  // The next Render sends every cell (after a clear of the whole terminal).
  void Invalidate() { valid_ = false; }

  // Appends to `out` what turns the terminal (term_cols x term_rows in size)
  // from what it shows into `cells` (rows x 80), then the cursor.
  void Render(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape,
              int term_cols, int term_rows, std::string& out);

  // The sequence that selects a DOS attribute.
  const std::string& Attr_String(uint8_t attr) const { return attr_seq_[attr]; }
  // The terminal colour number of a DOS colour (the bit order differs).
  static int Ansi_Colour(int dos) { return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

  // Forgets the attribute and cursor state of the terminal (after output that
  // the renderer did not make).
  void Forget_State() {
    attr_ = -1;
    cur_known_ = false;
    shape_known_ = false;
  }

 private:
  void Move(int row, int col, std::string& out);
  void Put(const Cell& c, std::string& out);

  Term_Caps caps_;
  std::array<std::string, 256> attr_seq_;
  std::array<std::string, 16> fg_;  // colour changes alone (16 colours only)
  std::array<std::string, 8> bg_;
  std::array<std::string, 256> glyph_;
  std::vector<Cell> shown_;
  bool valid_ = false;
  int attr_ = -1;
  bool cur_known_ = false;
  int cur_r_ = 0, cur_c_ = 0;
  bool shape_known_ = false;
  Cursor_Shape shape_ = Cursor_Shape::Underline;
};

}  // namespace platform
