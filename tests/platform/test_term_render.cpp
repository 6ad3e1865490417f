#include <gtest/gtest.h>

#include "platform/term_render.h"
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
