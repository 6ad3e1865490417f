// The output half of the terminal backend: what a terminal needs to be sent
// so that it shows a cell buffer, given the escape strings it understands.
//
// The renderer keeps a copy of what the terminal shows and sends only the
// cells that differ, each run of them after one cursor movement, with an
// attribute change only where the attribute changes.  It shows the part of
// the screen a View_Geometry names (platform/viewport.h), with a status line
// where the geometry has one; when only the view's first row changes, the
// terminal's own scrolling moves what it shows and only the new rows are
// sent.  Every string goes out with the terminal's padding (terminfo's
// "$<n>" delays, as tputs pads them).  It is pure (strings in, bytes out), so
// the tests run it without a terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cells.h"
#include "platform/term_charset.h"
#include "platform/viewport.h"

namespace platform {

// The capabilities of a terminal, as terminfo describes them.  Empty strings
// are capabilities the terminal lacks.  The strings are kept as terminfo has
// them; Pad and Param give what is sent.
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
  std::string csr, ind, ri, indn, rin;  // scroll region and scrolling
  std::string smacs, rmacs, enacs, acsc;  // the line-drawing set
  bool bright_bg_forms = false;  // takes SGR 100-107 although `colors` says 8

  // Padding, as tputs applies it: a "$<n>" delay is sent as pad characters
  // when the terminal has no flow control (xon) and runs at least at the
  // padding baud rate (pb), and always when the delay is marked "/".
  bool xon = false;
  int pb = -1;   // -1: no such rate, padding at every speed
  bool npc = false;  // no pad character: the delay cannot be sent
  char pc = '\0';
  int baud = 38400;

  // An ANSI terminal of 16 colours, for when terminfo knows nothing.
  static Term_Caps Ansi();
  enum class Lookup { Found, Unknown, No_Cursor };
  // The description of a terminal type from terminfo (an empty name: $TERM).
  // No_Cursor: terminfo knows the type, but it cannot address the cursor
  // (dumb); nothing is filled in then.
  static Lookup Load(const char* name, int fd, Term_Caps& caps);
  // Load, true only when Found.
  static bool From_Terminfo(const char* name, int fd, Term_Caps& caps);

  // A string as it is sent: its padding applied.
  std::string Pad(std::string_view s) const;
  // A string with numeric parameters, padded.
  std::string Param(const std::string& cap, int a = 0, int b = 0, int c = 0, int d = 0) const;
};

// Fills a terminfo string with numeric parameters (its padding left in).
std::string Term_Param(const std::string& cap, int a = 0, int b = 0, int c = 0, int d = 0);

class Screen_Renderer {
 public:
  explicit Screen_Renderer(const Term_Caps& caps, const Term_Charset& charset = Term_Charset::Utf8());

  // The next Render sends every cell (after a clear of the whole terminal).
  void Invalidate() { valid_ = false; }

  // Appends to `out` what turns the terminal from what it shows into the
  // part of `cells` (rows x 80) that the geometry places on it, the status
  // line (CP437) where the geometry has one, then the cursor.  A cursor
  // outside the shown part is hidden.
  void Render(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape,
              const View_Geometry& view, std::string_view status, std::string& out);
  // The same for the screen at the top-left of a terminal of this size.
  void Render(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape,
              int term_cols, int term_rows, std::string& out);

  // The monochrome colour set: attributes as bold, reverse and blink, no
  // colours.
  void Set_Monochrome(bool on);
  // Bit 7 of the attribute selects a bright background instead of blinking
  // (as the VGA's attribute mode did), where the terminal has 16 background
  // colours.  Changing either mode repaints everything at the next Render.
  void Set_Bright_Background(bool on);
  bool Has_Bright_Backgrounds() const { return bright_ok_; }

  // The sequence that selects a DOS attribute.
  const std::string& Attr_String(uint8_t attr) const { return attr_seq_[attr]; }
  // The terminal colour number of a DOS colour (the bit order differs).
  static int Ansi_Colour(int dos) { return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

  // Forgets the attribute and cursor state of the terminal (after output that
  // the renderer did not make).
  void Forget_State() {
    attr_ = -1;
    acs_on_ = -1;
    cur_known_ = false;
    shape_known_ = false;
  }

  // The attribute of the status line (black on light grey).
  static constexpr uint8_t Status_Attr = 0x70;

 private:
  // What the renderer keeps per terminal cell: a CP437 character and an
  // attribute, Margin for the terminal's own colours.
  struct TCell {
    uint8_t ch = ' ';
    uint16_t attr = 0;
    bool operator==(const TCell&) const = default;
  };
  static constexpr uint16_t Margin = 256, Unknown = 0xFFFF;

  void Build_Attributes();
  void Move(int row, int col, std::string& out);
  void Put(const TCell& c, std::string& out);
  bool Scroll(const View_Geometry& view, std::string& out);

  Term_Caps caps_;
  Term_Charset charset_;
  bool mono_ = false, bright_ = false, bright_ok_ = false;
  std::array<std::string, 257> attr_seq_;
  std::array<std::string, 16> fg_;  // colour changes alone (16 colours only)
  std::array<std::string, 16> bg_;
  std::string cup_home_, sgr0_, clear_, civis_, cnorm_, smacs_, rmacs_, rmam_, smam_;
  std::vector<TCell> shown_;  // term_cols x term_rows
  View_Geometry last_;
  bool valid_ = false;
  int attr_ = -1;
  int acs_on_ = -1;  // -1: not known
  bool cur_known_ = false;
  int cur_r_ = 0, cur_c_ = 0;
  bool shape_known_ = false;
  Cursor_Shape shape_ = Cursor_Shape::Underline;
  bool cursor_hidden_ = false;  // hidden because it is outside the view
};

}  // namespace platform
