/*
 * Turns terminal capabilities into ready-made strings and cell buffers into the bytes that draw
 * them. The capabilities come from terminfo or from a built-in ANSI set, and the constructor
 * expands them once into a table for attributes and one for glyphs, so drawing a cell is mostly
 * table look-up. Render compares the new cells with its copy, positions through Move and emits
 * through Put. Those two share the tracked cursor and attribute, which are right only while no
 * other output reaches the terminal; whoever sends some calls Forget_State, and Invalidate too if
 * the screen content changed.
 */
#include "platform/term_render.h"

#if __has_include(<ncursesw/term.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace platform {

// ------------------------------------------------------------ capabilities

Term_Caps Term_Caps::Ansi() {
  Term_Caps c;
  c.colors = 16;
  // %i adds one to both parameters, so the 0-based cell (0, 0) becomes "\x1b[1;1H".
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.sgr0 = "\x1b[0m";
  // Colours 0 to 7 give 30 to 37 and 8 to 15 give 90 to 97: 12 prints a 9 and then 12 - 8 = 4, so
  // "\x1b[94m".
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  c.blink = "\x1b[5m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.clear = "\x1b[H\x1b[2J";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.smcup = "\x1b[?1049h";
  c.rmcup = "\x1b[?1049l";
  c.bel = "\a";
  c.ss = "\x1b[%p1%d q";
  c.se = "\x1b[2 q";
  c.smam = "\x1b[?7h";
  c.rmam = "\x1b[?7l";
  c.mouse = true;
  return c;
}

namespace {
std::string Str_Cap(const char* name) {
  char* s = tigetstr(name);
  // tigetstr answers null for an absent capability and -1 for a name that is no string capability;
  // both become empty.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}
}  // namespace

bool Term_Caps::From_Terminfo(const char* name, int fd, Term_Caps& caps) {
  // setupterm replaces the current terminal, which other curses code may be using, so it is kept
  // and put back on success and on failure.
  TERMINAL* old = cur_term;
  int err = 0;
  if (setupterm(name, fd, &err) != OK) {
    if (cur_term != old) set_curterm(old);
    return false;
  }
  Term_Caps c;
  // An absent number comes back negative; as 0 it sends the renderer down its monochrome path.
  c.colors = std::max(0, tigetnum("colors"));
  c.cup = Str_Cap("cup");
  c.sgr0 = Str_Cap("sgr0");
  c.setaf = Str_Cap("setaf");
  c.setab = Str_Cap("setab");
  c.blink = Str_Cap("blink");
  c.bold = Str_Cap("bold");
  c.rev = Str_Cap("rev");
  c.clear = Str_Cap("clear");
  c.civis = Str_Cap("civis");
  c.cnorm = Str_Cap("cnorm");
  c.smcup = Str_Cap("smcup");
  c.rmcup = Str_Cap("rmcup");
  c.bel = Str_Cap("bel");
  c.ss = Str_Cap("Ss");
  c.se = Str_Cap("Se");
  c.smam = Str_Cap("smam");
  c.rmam = Str_Cap("rmam");
  c.am = tigetflag("am") > 0;
  c.xenl = tigetflag("xenl") > 0;
  c.initc = Str_Cap("initc");
  c.oc = Str_Cap("oc");
  c.ccc = tigetflag("ccc") > 0;
  std::string kmous = Str_Cap("kmous");
  c.mouse = kmous.rfind("\x1b[", 0) == 0;
  // The strings are copied by now, so the entry made here can be freed. The comparison protects a
  // terminal that was current before the call.
  TERMINAL* mine = set_curterm(old);
  if (mine && mine != old) del_curterm(mine);
  if (c.cup.empty()) return false;  // a terminal that cannot address cells is no use
  if (c.sgr0.empty()) c.sgr0 = "\x1b[0m";
  if (c.clear.empty()) c.clear = "\x1b[H\x1b[2J";
  caps = c;
  return true;
}

std::string Term_Param(const std::string& cap, int a, int b, int c, int d) {
  if (cap.empty()) return {};
  // tiparm returns a buffer it uses again, hence the copy into a string.
  const char* s = tiparm(cap.c_str(), a, b, c, d);
  return s ? std::string(s) : std::string();
}

// ---------------------------------------------------------------- renderer

Screen_Renderer::Screen_Renderer(const Term_Caps& caps) : caps_(caps) {
  for (int ch = 0; ch < 256; ++ch) glyph_[ch] = cp437::Glyph_Utf8(static_cast<uint8_t>(ch));
  bool colour = caps_.colors >= 8 && !caps_.setaf.empty() && !caps_.setab.empty();
  for (int a = 0; a < 256; ++a) {
    int fg = a & 15, bg = (a >> 4) & 7;
    // Each string starts from a reset, since bold, blink and reverse have no separate "off" here.
    // With the ANSI set, 0x1E (yellow on blue) becomes "\x1b[0m\x1b[93m\x1b[44m".
    std::string s = caps_.sgr0;
    // Bit 7 makes the character blink, as on the PC's default setting.
    if ((a & 0x80) && !caps_.blink.empty()) s += caps_.blink;
    if (colour) {
      if (caps_.colors >= 16) {
        s += Term_Param(caps_.setaf, Ansi_Colour(fg));
      } else {
        if (fg & 8) s += caps_.bold;  // eight colours: bright foreground as bold
        s += Term_Param(caps_.setaf, Ansi_Colour(fg & 7));
      }
      s += Term_Param(caps_.setab, Ansi_Colour(bg));
    } else {
      if (fg & 8) s += caps_.bold;
      // Without colour, a background number above the foreground's low three bits shows as
      // reverse: 0x70 is reversed (7 > 0), 0x07 is not.
      if (bg > (fg & 7)) s += caps_.rev;
    }
    attr_seq_[a] = s;
  }
  // Left empty for eight colours, where brightness is bold and a colour change alone could not
  // take it back; Put tests fg_[0] for this.
  if (colour && caps_.colors >= 16)
    for (int k = 0; k < 16; ++k) {
      fg_[k] = Term_Param(caps_.setaf, Ansi_Colour(k));
      if (k < 8) bg_[k] = Term_Param(caps_.setab, Ansi_Colour(k));
    }
}

void Screen_Renderer::Move(int row, int col, std::string& out) {
  if (cur_known_ && cur_r_ == row && cur_c_ == col) return;
  out += Term_Param(caps_.cup, row, col);
  cur_known_ = true;
  cur_r_ = row;
  cur_c_ = col;
}

void Screen_Renderer::Put(const Cell& c, std::string& out) {
  if (attr_ != c.attr) {
    // With 16 colours and the same blink state only the colour that differs
    // is sent; otherwise the attributes are set from scratch.
    if (attr_ >= 0 && fg_[0].size() && ((attr_ ^ c.attr) & 0x80) == 0) {
      // From 0x07 to 0x17 the difference is 0x10, so just the background is sent.
      if ((attr_ ^ c.attr) & 0x0F) out += fg_[c.attr & 0x0F];
      if ((attr_ ^ c.attr) & 0x70) out += bg_[(c.attr >> 4) & 7];
    } else {
      out += attr_seq_[c.attr];
    }
    attr_ = c.attr;
  }
  out += glyph_[c.ch];
  // Counts each glyph as one column wide; Move relies on this to leave out needless cursor
  // movements.
  ++cur_c_;
}

void Screen_Renderer::Render(const Cell* cells, int rows, int cur_col, int cur_row,
                             Cursor_Shape shape, int term_cols, int term_rows, std::string& out) {
  size_t n = static_cast<size_t>(rows) * Screen_Columns;
  if (shown_.size() != n) {
    shown_.assign(n, Cell{});
    valid_ = false;
  }
  if (!valid_) {
    // The reset comes first because many terminals erase with the current background colour.
    out += caps_.sgr0;
    out += caps_.clear;
    attr_ = -1;
    cur_known_ = false;
  }
  int vr = std::min(rows, term_rows), vc = std::min(Screen_Columns, term_cols);
  // Unchanged cells between two changed ones are sent again when that is
  // shorter than moving the cursor over them.
  constexpr int Max_Gap = 4;
  bool last_cell_scrolls = caps_.am && !caps_.xenl;
  for (int r = 0; r < vr; ++r) {
    const Cell* row = cells + static_cast<size_t>(r) * Screen_Columns;
    Cell* seen = shown_.data() + static_cast<size_t>(r) * Screen_Columns;
    auto changed = [&](int c) { return !valid_ || !(row[c] == seen[c]); };
    int c = 0;
    while (c < vc) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      Move(r, c, out);
      while (c < vc) {
        if (!changed(c)) {
          // With cells 10 and 15 changed, k stops at 15 and the four cells between are sent again;
          // with 10 and 16 the gap is five and the run ends. An unchanged tail of the row ends it
          // too.
          int k = c;
          while (k < vc && k - c <= Max_Gap && !changed(k)) ++k;
          if (k >= vc || k - c > Max_Gap) break;
        }
        bool corner = r == term_rows - 1 && c == term_cols - 1;
        if (corner && last_cell_scrolls) {
          // Writing the last cell would scroll this terminal.
          if (!caps_.rmam.empty()) {
            out += caps_.rmam;
            Put(row[c], out);
            out += caps_.smam;
          }
          cur_known_ = false;
        } else {
          Put(row[c], out);
          if (c == term_cols - 1) cur_known_ = false;  // pending wrap
        }
        seen[c] = row[c];
        ++c;
      }
    }
  }
  valid_ = true;

  if (shape == Cursor_Shape::Hidden) {
    if (!shape_known_ || shape_ != shape) out += caps_.civis;
  } else {
    // The caller's cursor is 1-based, Move is 0-based. A position outside the visible part is
    // skipped.
    if (cur_col >= 1 && cur_row >= 1 && cur_col <= vc && cur_row <= vr) Move(cur_row - 1, cur_col - 1, out);
    if (!shape_known_ || shape_ != shape) {
      // The style follows cnorm, because that string may itself alter the blinking, as the ANSI
      // one does.
      out += caps_.cnorm;
      // Blinking underline or blinking block, as the PC's cursor blinked.
      out += Term_Param(caps_.ss, shape == Cursor_Shape::Block ? 1 : 3);
    }
  }
  shape_known_ = true;
  shape_ = shape;
}

}  // namespace platform
