#include <gtest/gtest.h>

#include "platform/term_render.h"
#include "platform/viewport.h"
#include "tests/platform/vt_screen.h"

using namespace platform;

namespace {

constexpr int W = Screen_Columns, H = Screen_Rows;

std::vector<Cell> Screen_Of_All_Cells() {
  std::vector<Cell> cells(W * H);
  for (int i = 0; i < W * H; ++i)
    cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>(i % 256), static_cast<uint8_t>((i * 7 + i / 256) % 256)};
  return cells;
}

// Every cell of the grid as the terminal shows it equals the cell buffer:
// the glyph, the colours in the terminal's order and the blink bit.
void Expect_Shows(const Vt_Screen& vt, const std::vector<Cell>& cells) {
  int wrong = 0;
  for (int r = 1; r <= H; ++r)
    for (int c = 1; c <= W; ++c) {
      const Cell& want = cells[static_cast<size_t>((r - 1) * W + (c - 1))];
      const Vt_Cell& got = vt.At(c, r);
      char32_t glyph = want.ch == 0 ? U' ' : cp437::Glyph[want.ch];
      bool ok = got.ch == glyph && got.fg == Screen_Renderer::Ansi_Colour(want.attr & 15) &&
                got.bg == Screen_Renderer::Ansi_Colour((want.attr >> 4) & 7) &&
                got.blink == ((want.attr & 0x80) != 0);
      if (!ok && ++wrong <= 5)
        ADD_FAILURE() << "cell " << c << "," << r << " ch " << int(want.ch) << " attr " << int(want.attr)
                      << " shows U+" << std::hex << uint32_t(got.ch) << " fg " << got.fg << " bg " << got.bg;
    }
  EXPECT_EQ(wrong, 0);
}

// Cursor movements in the output ("ESC [ row ; col H").
int Moves(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\x1b' || s[i + 1] != '[') continue;
    size_t j = i + 2;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    if (j < s.size() && s[j] == 'H') ++n;
  }
  return n;
}

}  // namespace

TEST(Screen_Renderer, ShowsEveryGlyphAndAttribute) {
  Screen_Renderer r(Term_Caps::Ansi());
  Vt_Screen vt(W, H);
  auto cells = Screen_Of_All_Cells();
  std::string out;
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  vt.Feed(out);
  Expect_Shows(vt, cells);
  EXPECT_EQ(vt.scrolls, 0);  // the last cell of the screen did not scroll it
  // Box drawing, blocks, the house and the arrow by their code points.
  EXPECT_EQ(cp437::Glyph[0xC9], U'\u2554');
  EXPECT_EQ(vt.At(0xC9 % W + 1, 0xC9 / W + 1).ch, U'\u2554');
  EXPECT_EQ(vt.At(0x7F % W + 1, 0x7F / W + 1).ch, U'\u2302');
  EXPECT_EQ(vt.At(0x11 % W + 1, 0x11 / W + 1).ch, U'\u25C4');
}

TEST(Screen_Renderer, SendsOnlyTheCellsThatChanged) {
  Screen_Renderer r(Term_Caps::Ansi());
  Vt_Screen vt(W, H);
  auto cells = Screen_Of_All_Cells();
  std::string out;
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  vt.Feed(out);
  size_t full = out.size();

  // Nothing changed: nothing is sent.
  out.clear();
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  EXPECT_EQ(out, "");

  // Three cells on three rows: three cursor movements and a few bytes.
  cells[5 * W + 10] = Cell{'A', 0x1F};
  cells[20 * W + 79] = Cell{0xDB, 0x4E};
  cells[49 * W + 0] = Cell{0x84, 0x30};
  out.clear();
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  vt.Feed(out);
  Expect_Shows(vt, cells);
  EXPECT_EQ(Moves(out), 3 + 1);  // and the cursor back home
  EXPECT_LT(out.size(), 100u);
  EXPECT_GT(full, 40 * out.size());

  // Two changes close together on one row go out as one run.
  cells[7 * W + 10] = Cell{'x', 0x07};
  cells[7 * W + 13] = Cell{'y', 0x07};
  out.clear();
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  vt.Feed(out);
  Expect_Shows(vt, cells);
  EXPECT_EQ(Moves(out), 1 + 1);

  // After Invalidate (a resize, a child program) everything goes out again.
  r.Invalidate();
  out.clear();
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  EXPECT_GT(out.size(), full / 2);
}

TEST(Screen_Renderer, CursorPositionAndShape) {
  Term_Caps caps = Term_Caps::Ansi();
  Screen_Renderer r(caps);
  Vt_Screen vt(W, H);
  std::vector<Cell> cells(W * H);
  std::string out;
  r.Render(cells.data(), H, 12, 34, Cursor_Shape::Block, W, H, out);
  vt.Feed(out);
  EXPECT_EQ(vt.Cursor_Col(), 12);
  EXPECT_EQ(vt.Cursor_Row(), 34);
  EXPECT_EQ(vt.cursor_style, 1);
  EXPECT_TRUE(vt.cursor_visible);

  out.clear();
  r.Render(cells.data(), H, 12, 34, Cursor_Shape::Hidden, W, H, out);
  vt.Feed(out);
  EXPECT_FALSE(vt.cursor_visible);
  out.clear();
  r.Render(cells.data(), H, 12, 34, Cursor_Shape::Hidden, W, H, out);
  EXPECT_EQ(out, "");  // the shape is sent once

  out.clear();
  r.Render(cells.data(), H, 1, 2, Cursor_Shape::Underline, W, H, out);
  vt.Feed(out);
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_EQ(vt.cursor_style, 3);
  EXPECT_EQ(vt.Cursor_Row(), 2);
}

TEST(Screen_Renderer, LargerTerminalShowsTheScreenTopLeft) {
  Screen_Renderer r(Term_Caps::Ansi());
  Vt_Screen vt(100, 60);
  auto cells = Screen_Of_All_Cells();
  std::string out;
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, 100, 60, out);
  vt.Feed(out);
  Expect_Shows(vt, cells);
  EXPECT_EQ(vt.At(81, 1).ch, U' ');
  EXPECT_EQ(vt.At(1, 51).ch, U' ');
}

TEST(Screen_Renderer, LastCellOnATerminalThatWouldScroll) {
  Term_Caps caps = Term_Caps::Ansi();
  caps.xenl = false;
  std::vector<Cell> cells(W * H, Cell{'.', 0x07});
  cells[W * H - 1] = Cell{'Z', 0x07};
  {
    // With automatic margins that can be switched off, the cell is written
    // with them off.
    Screen_Renderer r(caps);
    std::string out;
    r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
    size_t z = out.rfind('Z');
    ASSERT_NE(z, std::string::npos);
    EXPECT_EQ(out.rfind(caps.rmam, z), z - caps.rmam.size());
    EXPECT_EQ(out.compare(z + 1, caps.smam.size(), caps.smam), 0);
  }
  {
    caps.rmam.clear();
    Screen_Renderer r(caps);
    std::string out;
    r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
    EXPECT_EQ(out.find('Z'), std::string::npos);  // rather left out than scrolled
  }
}

TEST(Screen_Renderer, FewerColoursAndNoColours) {
  Term_Caps eight = Term_Caps::Ansi();
  eight.colors = 8;
  Screen_Renderer r8(eight);
  // Yellow on black: bold brown.
  Vt_Screen vt(W, H);
  vt.Feed(r8.Attr_String(0x0E) + "x");
  EXPECT_TRUE(vt.At(1, 1).bold);
  EXPECT_EQ(vt.At(1, 1).fg, 3);
  // Blink is the blink attribute, not a bright background.
  vt.Feed(r8.Attr_String(0x9F) + "y");
  EXPECT_TRUE(vt.At(2, 1).blink);
  EXPECT_EQ(vt.At(2, 1).bg, 4);

  Term_Caps mono = Term_Caps::Ansi();
  mono.colors = 0;
  Screen_Renderer rm(mono);
  EXPECT_NE(rm.Attr_String(0x70).find(mono.rev), std::string::npos);
  EXPECT_EQ(rm.Attr_String(0x07).find(mono.rev), std::string::npos);
  EXPECT_NE(rm.Attr_String(0x0F).find(mono.bold), std::string::npos);
}

TEST(Term_Caps, TerminfoOfCommonTerminals) {
  Term_Caps c;
  ASSERT_TRUE(Term_Caps::From_Terminfo("xterm-256color", -1, c));
  EXPECT_GE(c.colors, 16);
  EXPECT_EQ(Term_Param(c.cup, 4, 9), "\x1b[5;10H");
  EXPECT_TRUE(c.mouse);
  EXPECT_FALSE(Term_Caps::From_Terminfo("no-such-terminal-type", -1, c));
}

namespace {

// The rows of a screen shown from a view, as text (the glyphs of each cell).
std::u32string Row_Of(const Vt_Screen& vt, int row, int from, int cols) {
  std::u32string s;
  for (int c = from; c < from + cols; ++c) s += vt.At(c, row).ch;
  return s;
}

std::u32string Row_Of(const std::vector<Cell>& cells, int row) {
  std::u32string s;
  for (int c = 0; c < W; ++c) {
    uint8_t ch = cells[static_cast<size_t>((row - 1) * W + c)].ch;
    s += ch == 0 ? U' ' : cp437::Glyph[ch];
  }
  return s;
}

// A renderer's first picture of the view, on a terminal of the view's size.
Vt_Screen First_Picture(Screen_Renderer& r, const std::vector<Cell>& cells, const Viewport& v, int col, int row,
                        Cursor_Shape shape, std::string* sent = nullptr) {
  Vt_Screen vt(v.Geometry().term_cols, v.Geometry().term_rows);
  std::string out;
  r.Render(cells.data(), H, col, row, shape, v.Geometry(), v.Partial() ? v.Status_Text() : "", out);
  vt.Feed(out);
  if (sent) *sent = out;
  return vt;
}

std::vector<Cell> Numbered_Rows() {
  std::vector<Cell> cells(W * H, Cell{' ', 0x30});
  for (int r = 0; r < H; ++r) {
    std::string text = "Zeile " + std::to_string(r + 1) + " \xC4\xC4 " + std::string(static_cast<size_t>(r % 40), 'x');
    for (size_t i = 0; i < text.size(); ++i) cells[static_cast<size_t>(r * W) + i] = Cell{static_cast<uint8_t>(text[i]), 0x1E};
  }
  return cells;
}

}  // namespace

TEST(Screen_Renderer, ShowsTheViewCentredOrWithAStatusLine) {
  auto cells = Numbered_Rows();
  {
    // A larger terminal: the screen in the middle, the margins in the
    // terminal's own colours.
    Viewport v;
    v.Resize(100, 60);
    Screen_Renderer r(Term_Caps::Ansi());
    Vt_Screen vt = First_Picture(r, cells, v, 3, 4, Cursor_Shape::Underline);
    for (int row : {1, 25, 50}) EXPECT_EQ(Row_Of(vt, row + 5, 11, W), Row_Of(cells, row)) << row;
    EXPECT_EQ(vt.At(10, 6).ch, U' ');
    EXPECT_EQ(vt.At(10, 6).bg, 0);
    EXPECT_EQ(vt.At(11, 6).bg, Screen_Renderer::Ansi_Colour(1));
    EXPECT_EQ(vt.Cursor_Col(), 13);
    EXPECT_EQ(vt.Cursor_Row(), 9);
  }
  {
    // 80 x 24, moved down by 20 rows: rows 21 to 43 and the status line.
    Viewport v;
    v.Resize(80, 24);
    v.Move(20, 0);
    Screen_Renderer r(Term_Caps::Ansi());
    Vt_Screen vt = First_Picture(r, cells, v, 3, 4, Cursor_Shape::Underline);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(Row_Of(vt, row, 1, W), Row_Of(cells, row + 20)) << row;
    EXPECT_EQ(vt.Text().substr(vt.Text().rfind("Zeilen 21-43")), "Zeilen 21-43 von 50, Spalten 1-80  Alt+Pfeile/Mausrad: Ansicht verschieben");
    EXPECT_EQ(vt.At(1, 24).fg, 0);
    EXPECT_EQ(vt.At(1, 24).bg, 7);
    // The cursor (row 4) is not in the view: hidden, not put on another cell.
    EXPECT_FALSE(vt.cursor_visible);
    EXPECT_EQ(vt.scrolls, 0);
  }
}

TEST(Screen_Renderer, MovingTheViewByARowScrollsTheTerminal) {
  auto cells = Screen_Of_All_Cells();
  Viewport v;
  v.Resize(80, 24);
  Screen_Renderer r(Term_Caps::Ansi());
  std::string out;
  Vt_Screen vt = First_Picture(r, cells, v, 1, 1, Cursor_Shape::Hidden, &out);
  const size_t full = out.size();
  size_t one_row = 0;
  for (int step : {1, 1, 3, -1, -4, 10}) {
    v.Move(step, 0);
    out.clear();
    r.Render(cells.data(), H, 1, 1, Cursor_Shape::Hidden, v.Geometry(), v.Status_Text(), out);
    vt.Feed(out);
    const int row0 = v.Geometry().row0;
    for (int row = 1; row <= 23; ++row) ASSERT_EQ(Row_Of(vt, row, 1, W), Row_Of(cells, row + row0)) << "step " << step << " row " << row;
    if (std::abs(step) == 1) {
      // One row of cells (well under two rows' worth of bytes of the full
      // repaint) and the scrolling itself.
      EXPECT_LT(out.size(), 2 * full / 23) << step;
      EXPECT_NE(out.find("\x1b[1;23r"), std::string::npos);
      one_row = std::max(one_row, out.size());
    }
  }
  EXPECT_GT(vt.region_scrolls, 0);
  EXPECT_EQ(vt.scrolls, 0);
  // Without a scroll region the rows are sent again.
  Term_Caps plain = Term_Caps::Ansi();
  plain.csr.clear();
  Screen_Renderer r2(plain);
  Viewport v2;
  v2.Resize(80, 24);
  out.clear();
  r2.Render(cells.data(), H, 1, 1, Cursor_Shape::Hidden, v2.Geometry(), v2.Status_Text(), out);
  v2.Move(1, 0);
  out.clear();
  r2.Render(cells.data(), H, 1, 1, Cursor_Shape::Hidden, v2.Geometry(), v2.Status_Text(), out);
  EXPECT_GT(out.size(), 3 * one_row);
}

TEST(Term_Caps, PaddingAsTheTerminalWantsIt) {
  Term_Caps c = Term_Caps::Ansi();
  c.xon = false;
  c.pb = -1;
  c.baud = 9600;
  struct Case {
    bool xon, npc;
    int pb;
    const char* cap;
    std::string sent;
  } cases[] = {
      // 5 ms at 9600 baud: five pad characters (ten bits a character)
      {false, false, -1, "\x1b[H$<5>", std::string("\x1b[H") + std::string(5, '\0')},
      {false, false, -1, "$<2.5*>x", std::string(2, '\0') + "x"},
      {true, false, -1, "\x1b[m$<2>", "\x1b[m"},                               // flow control: none
      {true, false, -1, "\x1b[J$<50/>", std::string("\x1b[J") + std::string(53, '\0')},  // mandatory
      {false, false, 19200, "a$<5>b", "ab"},                                   // slower than pb
      {false, true, -1, "a$<5>b", "ab"},                                       // no pad character
      {false, false, -1, "$<x>$<5", "$<x>$<5"},                                // no padding at all
  };
  for (const auto& k : cases) {
    c.xon = k.xon;
    c.npc = k.npc;
    c.pb = k.pb;
    EXPECT_EQ(c.Pad(k.cap), k.sent) << k.cap;
  }
  // vt100 pads its strings but has flow control: nothing of "$<" is sent.
  Term_Caps vt100;
  ASSERT_TRUE(Term_Caps::From_Terminfo("vt100", -1, vt100));
  ASSERT_NE(vt100.cup.find("$<"), std::string::npos);
  EXPECT_EQ(vt100.Param(vt100.cup, 4, 9), "\x1b[5;10H");
  Screen_Renderer r(vt100, Term_Charset::For("ANSI_X3.4-1968", vt100.acsc));
  auto cells = Screen_Of_All_Cells();
  std::string out;
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  EXPECT_EQ(out.find("$<"), std::string::npos);
}

TEST(Screen_Renderer, LineDrawingSetAndNoUtf8OutsideAUtf8Locale) {
  Term_Caps caps = Term_Caps::Ansi();
  Screen_Renderer r(caps, Term_Charset::For("ANSI_X3.4-1968", caps.acsc));
  std::vector<Cell> cells(W * H, Cell{' ', 0x30});
  const std::string text = "\xDA\xC4\xC4\xBF \x84\x94\x81\xE1 \xC9\xCD\xBB";  // ┌──┐ äöüß ╔═╗
  for (size_t i = 0; i < text.size(); ++i) cells[W + i] = Cell{static_cast<uint8_t>(text[i]), 0x30};
  std::string out;
  r.Render(cells.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  for (unsigned char b : out) ASSERT_LT(b, 0x80);
  Vt_Screen vt(W, H);
  vt.Feed(out);
  EXPECT_EQ(Row_Of(vt, 2, 1, 13), U"\u250C\u2500\u2500\u2510 aous \u250C\u2500\u2510");
  EXPECT_FALSE(vt.acs);  // left again before the plain characters
  // The whole code page: one byte each.
  auto all = Screen_Of_All_Cells();
  out.clear();
  r.Invalidate();
  r.Render(all.data(), H, 1, 1, Cursor_Shape::Underline, W, H, out);
  for (unsigned char b : out) ASSERT_LT(b, 0x80);
}

TEST(Screen_Renderer, MonochromeAndBrightBackgrounds) {
  Screen_Renderer r(Term_Caps::Ansi());
  EXPECT_NE(r.Attr_String(0x1E).find("\x1b[44m"), std::string::npos);  // the colour set: blue
  r.Set_Monochrome(true);
  for (int a : {0x1E, 0x70, 0x07, 0x3F}) {
    const std::string& s = r.Attr_String(static_cast<uint8_t>(a));
    EXPECT_EQ(s.find("\x1b[3"), std::string::npos) << a;  // no colour at all
    EXPECT_EQ(s.find("\x1b[4"), std::string::npos) << a;
    EXPECT_EQ(s.find("\x1b[9"), std::string::npos) << a;
  }
  EXPECT_NE(r.Attr_String(0x70).find("\x1b[7m"), std::string::npos);
  EXPECT_NE(r.Attr_String(0x0F).find("\x1b[1m"), std::string::npos);
  r.Set_Monochrome(false);

  // Bit 7 as a bright background: light cyan on white instead of a blinking
  // light cyan on grey.
  ASSERT_TRUE(r.Has_Bright_Backgrounds());
  Vt_Screen vt(W, H);
  r.Set_Bright_Background(true);
  vt.Feed(r.Attr_String(0xFB) + "x");
  EXPECT_FALSE(vt.At(1, 1).blink);
  EXPECT_EQ(vt.At(1, 1).bg, 15);
  r.Set_Bright_Background(false);
  vt.Feed(r.Attr_String(0xFB) + "y");
  EXPECT_TRUE(vt.At(2, 1).blink);
  EXPECT_EQ(vt.At(2, 1).bg, 7);

  // Eight colours: the bright forms only where the terminal is known to
  // take them.
  Term_Caps eight = Term_Caps::Ansi();
  eight.colors = 8;
  EXPECT_FALSE(Screen_Renderer(eight).Has_Bright_Backgrounds());
  eight.bright_bg_forms = true;
  Screen_Renderer r8(eight);
  ASSERT_TRUE(r8.Has_Bright_Backgrounds());
  r8.Set_Bright_Background(true);
  vt.Feed(r8.Attr_String(0xA0) + "z");
  EXPECT_EQ(vt.At(3, 1).bg, 10);
}
