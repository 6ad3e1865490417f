/*
 * Draws a grid of characters with PC colour attributes on a terminal, sending what differs from
 * the picture already there. Term_Caps holds the terminal's control strings, fixed ones or those
 * from terminfo, and its Param and Pad turn them into bytes. Screen_Renderer prepares the
 * attribute sequences first; then Render compares the wanted cells with shown_ and appends the
 * bytes to the caller's string. The believed cursor, attribute and character set carry over
 * between calls, so the output must reach the terminal complete and in order. Clearing valid_
 * makes the next Render start from a cleared screen.
 */
#include "platform/term_render.h"

#if __has_include(<ncursesw/term.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/process.h"

namespace platform {

// ------------------------------------------------------------ capabilities

Term_Caps Term_Caps::Ansi() {
  Term_Caps c;
  c.colors = 16;
  // The %i adds one to both parameters, so callers pass positions counted from zero: row 0, column
  // 0 gives "1;1".
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.sgr0 = "\x1b[0m";
  // Colours 0 to 7 become 30 to 37, and 8 to 15 become 90 to 97: 2 gives 32, 10 gives 92.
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
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.ind = "\n";
  c.ri = "\x1bM";
  c.indn = "\x1b[%p1%dS";
  c.rin = "\x1b[%p1%dT";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.xon = true;
  return c;
}

namespace {

// tigetstr answers null for an absent capability and -1 for a name that is no string capability.
// Both become empty, which the renderer reads as "the terminal cannot do this". The copy also
// outlives the terminal entry that Load deletes.
std::string Str_Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

int Baud_Of(speed_t s) {
  struct {
    speed_t code;
    int baud;
  } static constexpr table[] = {{B50, 50},       {B75, 75},       {B110, 110},     {B134, 134},
                                {B150, 150},     {B200, 200},     {B300, 300},     {B600, 600},
                                {B1200, 1200},   {B1800, 1800},   {B2400, 2400},   {B4800, 4800},
                                {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
                                {B115200, 115200}, {B230400, 230400}};
  for (const auto& e : table)
    if (e.code == s) return e.baud;
  // A speed outside the table counts as 38400.
  return 38400;
}

// Terminal families whose emulators take the bright background colours
// (SGR 100 to 107) also when terminfo describes eight colours.
bool Knows_Bright_Backgrounds(const std::string& term) {
  // The family must stand at the start of the name: "xterm-256color" matches, "my-xterm" does not.
  for (const char* family : {"xterm", "rxvt", "putty", "tmux", "konsole", "gnome", "vte", "alacritty", "kitty", "foot"})
    if (term.rfind(family, 0) == 0) return true;
  return false;
}

}  // namespace

Term_Caps::Lookup Term_Caps::Load(const char* name, int fd, Term_Caps& caps) {
  // setupterm replaces cur_term, so the caller's terminal is remembered and put back on success as
  // well as on failure.
  TERMINAL* old = cur_term;
  int err = 0;
  if (setupterm(name, fd, &err) != OK) {
    if (cur_term != old) set_curterm(old);
    return Lookup::Unknown;
  }
  Term_Caps c;
  // tigetnum gives a negative number when the terminal names no colours; that counts as 0, and
  // Build_Attributes then works in monochrome.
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
  c.csr = Str_Cap("csr");
  c.ind = Str_Cap("ind");
  c.ri = Str_Cap("ri");
  c.indn = Str_Cap("indn");
  c.rin = Str_Cap("rin");
  c.smacs = Str_Cap("smacs");
  c.rmacs = Str_Cap("rmacs");
  c.enacs = Str_Cap("enacs");
  c.acsc = Str_Cap("acsc");
  c.xon = tigetflag("xon") > 0;
  c.pb = tigetnum("pb");
  // The -2 of tigetnum is folded into -1, meaning no lower limit: the test baud >= pb in Pad then
  // holds for every speed in the table.
  if (c.pb < -1) c.pb = -1;
  c.npc = tigetflag("npc") > 0;
  std::string pad = Str_Cap("pad");
  c.pc = pad.empty() ? '\0' : pad[0];
  termios t{};
  if (fd >= 0 && tcgetattr(fd, &t) == 0) c.baud = Baud_Of(cfgetospeed(&t));
  std::string term = name ? std::string(name) : Get_Env("TERM");
  c.bright_bg_forms = c.colors == 8 && Knows_Bright_Backgrounds(term);
  // set_curterm hands back the entry loaded above, which can be deleted because its strings are
  // copied. The comparison with old keeps the caller's entry from being deleted.
  TERMINAL* mine = set_curterm(old);
  if (mine && mine != old) del_curterm(mine);
  if (c.cup.empty()) return Lookup::No_Cursor;  // a terminal that cannot address cells is no use
  if (c.sgr0.empty()) c.sgr0 = "\x1b[0m";
  if (c.clear.empty()) c.clear = "\x1b[H\x1b[2J";
  // Assigned last, so a failed lookup leaves the caller's caps untouched.
  caps = c;
  return Lookup::Found;
}

bool Term_Caps::From_Terminfo(const char* name, int fd, Term_Caps& caps) {
  return Load(name, fd, caps) == Lookup::Found;
}

// Replaces delay marks such as "$<5.3>" with pad characters, or with nothing where no padding is
// due. A malformed mark does not move i and is therefore copied as ordinary text.
std::string Term_Caps::Pad(std::string_view s) const {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      // $<ms[.tenth][*][/]>
      size_t j = i + 2;
      long tenths = 0;
      bool digits = false;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        // The cap keeps a long run of digits from overflowing the sum.
        tenths = std::min(tenths * 10 + (s[j] - '0'), 100000L);
        digits = true;
        ++j;
      }
      // From here the value counts tenths of a millisecond: "5.3" gives 5, then 50, then 53.
      // Further decimals are skipped.
      tenths *= 10;
      if (j < s.size() && s[j] == '.') {
        ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
          tenths += s[j] - '0';
          digits = true;
          ++j;
        }
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      }
      // A '/' demands the delay even where ordinary padding is off; a '*' is accepted but does not
      // change the length.
      bool mandatory = false;
      while (j < s.size() && (s[j] == '*' || s[j] == '/')) mandatory |= s[j++] == '/';
      if (digits && j < s.size() && s[j] == '>') {
        bool normal = !xon && pb != 0 && baud >= pb;
        // At nine bits per byte, 53 tenths of a millisecond at 9600 baud are 53 * 9600 / 90000 = 5
        // pad characters, rounded down.
        if ((mandatory || normal) && !npc) out.append(static_cast<size_t>(tenths * baud / 90000), pc);
        i = j + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

std::string Term_Param(const std::string& cap, int a, int b, int c, int d) {
  if (cap.empty()) return {};
  // tiparm returns a buffer of the library that the next call may overwrite, hence the copy.
  const char* s = tiparm(cap.c_str(), a, b, c, d);
  return s ? std::string(s) : std::string();
}

std::string Term_Caps::Param(const std::string& cap, int a, int b, int c, int d) const {
  return Pad(Term_Param(cap, a, b, c, d));
}

// ---------------------------------------------------------------- renderer

Screen_Renderer::Screen_Renderer(const Term_Caps& caps, const Term_Charset& charset)
    : caps_(caps), charset_(charset) {
  sgr0_ = caps_.Pad(caps_.sgr0);
  clear_ = caps_.Pad(caps_.clear);
  civis_ = caps_.Pad(caps_.civis);
  cnorm_ = caps_.Pad(caps_.cnorm);
  rmam_ = caps_.Pad(caps_.rmam);
  smam_ = caps_.Pad(caps_.smam);
  bool any_acs = std::any_of(charset_.acs.begin(), charset_.acs.end(), [](bool b) { return b; });
  if (any_acs && !caps_.smacs.empty() && !caps_.rmacs.empty()) {
    smacs_ = caps_.Pad(caps_.smacs);
    rmacs_ = caps_.Pad(caps_.rmacs);
  } else if (any_acs) {
    // Without a way into the line-drawing set its characters go as ASCII.
    Term_Charset plain = Term_Charset::For(charset_.codeset);
    charset_.out = plain.out;
    charset_.acs = {};
  }
  // Must follow the setting of sgr0_, with which the attribute sequences begin.
  Build_Attributes();
}

void Screen_Renderer::Build_Attributes() {
  const bool colour = !mono_ && caps_.colors >= 8 && !caps_.setaf.empty() && !caps_.setab.empty();
  const bool sixteen = colour && caps_.colors >= 16;
  bright_ok_ = colour && (sixteen || caps_.bright_bg_forms);
  const bool bright = bright_ && bright_ok_;
  auto background = [&](int bg) {
    // Eight-colour terminals have no setab for 8 to 15, so those backgrounds are written out as
    // SGR 100 to 107. They arise just when bright_ok_ allows them.
    if (bg < 8 || sixteen) return caps_.Param(caps_.setab, Ansi_Colour(bg));
    return "\x1b[10" + std::to_string(Ansi_Colour(bg & 7)) + "m";
  };
  for (int a = 0; a < 256; ++a) {
    int fg = a & 15, bg = (a >> 4) & 7;
    bool blink = a & 0x80;
    // Bit 7 means either blinking or a bright background. Attribute 0x9E is colour 14 on 1,
    // blinking; with bright backgrounds it becomes 14 on 9, steady.
    if (bright && blink) {
      bg |= 8;
      blink = false;
    }
    std::string s = sgr0_;
    // Bit 7 makes the character blink, as on the PC's default setting.
    if (blink && !caps_.blink.empty()) s += caps_.Pad(caps_.blink);
    if (colour) {
      if (sixteen) {
        s += caps_.Param(caps_.setaf, Ansi_Colour(fg));
      } else {
        if (fg & 8) s += caps_.Pad(caps_.bold);  // eight colours: bright foreground as bold
        s += caps_.Param(caps_.setaf, Ansi_Colour(fg & 7));
      }
      s += background(bg);
    } else {
      if (fg & 8) s += caps_.Pad(caps_.bold);
      // Without colours a background stronger than the foreground shows as reverse: 0x70 is
      // reversed (7 > 0), 0x07 and 0x1F are not.
      if (bg > (fg & 7)) s += caps_.Pad(caps_.rev);
    }
    attr_seq_[static_cast<size_t>(a)] = s;
  }
  attr_seq_[Margin] = sgr0_;
  // An empty fg_[0] tells Put that single colours cannot be sent. With eight colours, brightness
  // is bold, which a colour sequence does not switch off.
  for (auto& f : fg_) f.clear();
  for (auto& b : bg_) b.clear();
  if (sixteen)
    for (int k = 0; k < 16; ++k) {
      fg_[static_cast<size_t>(k)] = caps_.Param(caps_.setaf, Ansi_Colour(k));
      if (k < 8 || bright) bg_[static_cast<size_t>(k)] = background(k);
    }
}

void Screen_Renderer::Set_Monochrome(bool on) {
  if (mono_ == on) return;
  mono_ = on;
  Build_Attributes();
  // The cells in shown_ still compare equal although their attributes now look different, so the
  // whole screen has to be drawn again.
  valid_ = false;
}

void Screen_Renderer::Set_Bright_Background(bool on) {
  if (bright_ == on) return;
  bright_ = on;
  Build_Attributes();
  valid_ = false;
}

void Screen_Renderer::Move(int row, int col, std::string& out) {
  // Nothing is sent when the cursor is known to be there already, as after the cell just to the
  // left was written.
  if (cur_known_ && cur_r_ == row && cur_c_ == col) return;
  out += caps_.Param(caps_.cup, row, col);
  cur_known_ = true;
  cur_r_ = row;
  cur_c_ = col;
}

void Screen_Renderer::Put(const TCell& c, std::string& out) {
  if (attr_ != c.attr) {
    // With 16 colours and the same blink state only the colour that differs
    // is sent; otherwise the attributes are set from scratch.
    const bool bright = bright_ && bright_ok_;
    auto blinks = [&](int a) { return (a & 0x80) != 0 && !bright; };
    auto back = [&](int a) { return ((a >> 4) & 7) | (bright && (a & 0x80) ? 8 : 0); };
    // The short form needs a known earlier attribute. It leaves out -1, set after a clear, and
    // Margin, whose colours are the terminal's own. Going from 0x1F to 0x1E sends just foreground
    // 14; from 0x1F to 0x2F just background 2.
    if (attr_ >= 0 && attr_ < Margin && c.attr < Margin && !fg_[0].empty() && blinks(attr_) == blinks(c.attr)) {
      if ((attr_ ^ c.attr) & 0x0F) out += fg_[c.attr & 0x0F];
      if (back(attr_) != back(c.attr)) out += bg_[static_cast<size_t>(back(c.attr))];
    } else {
      out += attr_seq_[c.attr];
      // The reset of the attributes also leaves the line-drawing set on
      // terminals whose sgr0 says so.
      if (acs_on_ == 1 && !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos) acs_on_ = 0;
    }
    attr_ = c.attr;
  }
  if (!smacs_.empty()) {
    int want = charset_.acs[c.ch] ? 1 : 0;
    // After a clear acs_on_ may be -1, unknown, which differs from both 0 and 1 and so forces the
    // switch to be sent.
    if (acs_on_ != want) {
      out += want ? smacs_ : rmacs_;
      acs_on_ = want;
    }
  }
  out += charset_.out[c.ch];
  ++cur_c_;
}

// Shifts the picture by the terminal's own scrolling when the view differs from the last one in
// row0 alone. Render can ignore a false result: nothing was sent, and the comparison of cells then
// redraws the rows.
bool Screen_Renderer::Scroll(const View_Geometry& view, std::string& out) {
  if (!valid_ || caps_.csr.empty()) return false;
  View_Geometry same = last_;
  same.row0 = view.row0;
  if (!(same == view)) return false;
  const int d = view.row0 - last_.row0;
  // A shift by the view's height or more would leave no row worth keeping.
  if (d == 0 || std::abs(d) >= view.rows) return false;
  const std::string& one = d > 0 ? caps_.ind : caps_.ri;
  const std::string& many = d > 0 ? caps_.indn : caps_.rin;
  if (one.empty() && many.empty()) return false;
  const int top = view.top, bottom = view.top + view.rows - 1, n = std::abs(d);
  out += caps_.Param(caps_.csr, top, bottom);
  // The cursor has to stand on the region's edge: ind scrolls just from its bottom line and ri
  // from its top line; elsewhere they merely move the cursor. Setting the region may also have
  // moved the cursor.
  out += caps_.Param(caps_.cup, d > 0 ? bottom : top, 0);
  if (!many.empty() && (n > 1 || one.empty()))
    out += caps_.Param(many, n);
  else
    for (int i = 0; i < n; ++i) out += caps_.Pad(one);
  // Gives the whole screen back as the scrolling region, so that later output is not confined to
  // the view.
  out += caps_.Param(caps_.csr, 0, view.term_rows - 1);
  cur_known_ = false;
  // What the terminal shows now: the rows moved, the new ones not known.
  const auto w = static_cast<size_t>(view.term_cols);
  auto row = [&](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * w); };
  if (d > 0) {
    // With top 0, ten rows and d = 2, rows 2 to 9 move to 0 to 7, and rows 8 and 9 become Unknown,
    // so that Render draws them.
    std::copy(row(top + n), row(bottom + 1), row(top));
    std::fill(row(bottom + 1 - n), row(bottom + 1), TCell{0, Unknown});
  } else {
    // The target lies below the source and overlaps it, so the copy runs from the end; a forward
    // copy would overwrite rows before they were read.
    std::copy_backward(row(top), row(bottom + 1 - n), row(bottom + 1));
    std::fill(row(top), row(top + n), TCell{0, Unknown});
  }
  return true;
}

void Screen_Renderer::Render(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape,
                             int term_cols, int term_rows, std::string& out) {
  View_Geometry g;
  g.term_cols = term_cols;
  g.term_rows = term_rows;
  // A terminal smaller than the grid shows the part that fits.
  g.cols = std::min(Screen_Columns, term_cols);
  g.rows = std::min(rows, term_rows);
  Render(cells, rows, cur_col, cur_row, shape, g, {}, out);
}

void Screen_Renderer::Render(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape,
                             const View_Geometry& view, std::string_view status, std::string& out) {
  const int tc = view.term_cols, tr = view.term_rows;
  const size_t n = static_cast<size_t>(tc) * static_cast<size_t>(tr);
  if (shown_.size() != n || tc != last_.term_cols || tr != last_.term_rows) {
    shown_.assign(n, TCell{0, Unknown});
    valid_ = false;
  }
  if (!valid_) {
    // The attributes are reset before clearing, because many terminals fill the cleared screen
    // with the current background colour.
    out += sgr0_;
    out += clear_;
    attr_ = -1;
    // If sgr0 does not itself leave the line-drawing set, the set in use is unknown and Put has to
    // send the switch.
    if (!rmacs_.empty() && sgr0_.find(rmacs_) == std::string::npos) acs_on_ = -1;
    else if (!rmacs_.empty()) acs_on_ = 0;
    cur_known_ = false;
    // A cleared terminal shows blanks in its own colours.
    std::fill(shown_.begin(), shown_.end(), TCell{' ', Margin});
  } else {
    Scroll(view, out);
  }
  // Must come after Scroll, which measures the shift against the previous view.
  last_ = view;

  // The grid may end before the view does: with 25 grid rows, row0 20 and a view of 10 rows, 5
  // show cells and the rest is margin.
  const int view_rows = std::min(view.rows, rows - view.row0);
  // Tells what a terminal position should show: the status text on the last row if there is one,
  // blank margin outside the view, else the grid's cell.
  auto wanted = [&](int r, int c) -> TCell {
    if (view.status && r == tr - 1)
      return TCell{c < static_cast<int>(status.size()) ? static_cast<uint8_t>(status[static_cast<size_t>(c)])
                                                       : static_cast<uint8_t>(' '),
                   Status_Attr};
    int sr = r - view.top, sc = c - view.left;
    if (sr < 0 || sc < 0 || sr >= view_rows || sc >= view.cols) return TCell{' ', Margin};
    const Cell& cell = cells[static_cast<size_t>(view.row0 + sr) * Screen_Columns + static_cast<size_t>(view.col0 + sc)];
    return TCell{cell.ch, cell.attr};
  };
  // Unchanged cells between two changed ones are sent again when that is
  // shorter than moving the cursor over them.
  constexpr int Max_Gap = 4;
  // Such a terminal wraps as soon as its last column is written, which in the bottom row scrolls
  // the screen.
  const bool last_cell_scrolls = caps_.am && !caps_.xenl;
  std::vector<TCell> line(static_cast<size_t>(tc));
  for (int r = 0; r < tr; ++r) {
    for (int c = 0; c < tc; ++c) line[static_cast<size_t>(c)] = wanted(r, c);
    TCell* seen = shown_.data() + static_cast<size_t>(r) * static_cast<size_t>(tc);
    auto changed = [&](int c) { return !(line[static_cast<size_t>(c)] == seen[c]); };
    int c = 0;
    while (c < tc) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      Move(r, c, out);
      while (c < tc) {
        if (!changed(c)) {
          // Looks past the unchanged cells. Changes at columns 10 and 15 leave a gap of four,
          // which is rewritten; with 10 and 16 the run ends and Move jumps over the gap.
          int k = c;
          while (k < tc && k - c <= Max_Gap && !changed(k)) ++k;
          if (k >= tc || k - c > Max_Gap) break;
        }
        const TCell& want = line[static_cast<size_t>(c)];
        bool corner = r == tr - 1 && c == tc - 1;
        if (corner && last_cell_scrolls) {
          // Writing the last cell would scroll this terminal.
          if (!rmam_.empty()) {
            out += rmam_;
            Put(want, out);
            out += smam_;
            seen[c] = want;
          }
          // With wrapping off the cursor stays in the last column although Put counted it onward,
          // so the position is given up.
          cur_known_ = false;
        } else {
          Put(want, out);
          seen[c] = want;
          if (c == tc - 1) cur_known_ = false;  // pending wrap
        }
        ++c;
      }
    }
  }
  valid_ = true;

  // The cursor, where the view shows its cell.
  const int tcol = view.left + (cur_col - 1 - view.col0), trow = view.top + (cur_row - 1 - view.row0);
  // Cursor positions count from 1, view offsets from 0. A cursor outside the visible part of the
  // grid is hidden instead of being shown at a wrong place.
  const bool in_view = cur_col >= 1 && cur_row >= 1 && cur_row <= rows && cur_col - 1 - view.col0 >= 0 &&
                       cur_col - 1 - view.col0 < view.cols && cur_row - 1 - view.row0 >= 0 &&
                       cur_row - 1 - view.row0 < view_rows;
  if (shape != Cursor_Shape::Hidden && !in_view) shape = Cursor_Shape::Hidden;
  if (shape == Cursor_Shape::Hidden) {
    if (!shape_known_ || shape_ != shape) out += civis_;
  } else {
    // Comes after the cells, since drawing them leaves the cursor wherever the last change was.
    Move(trow, tcol, out);
    if (!shape_known_ || shape_ != shape) {
      out += cnorm_;
      // Blinking underline or blinking block, as the PC's cursor blinked.
      out += caps_.Param(caps_.ss, shape == Cursor_Shape::Block ? 1 : 3);
    }
  }
  shape_known_ = true;
  shape_ = shape;
}

}  // namespace platform
