/*
 * Keeps a surface of block pixels and rebuilds the text cells from it after each change.
 * Init_Graph sizes the pixel array, records cursor and palette in Graph and turns drawing on; Bar
 * then maps logical coordinates to pixels, stores the colour and hands the touched area to
 * Show_Pixels, which encodes two pixels per cell through Block_Cell. Cell_Pixels goes the other
 * way, from a cell to its two colours. Both depend on Graph.bright_backgrounds, so a cell has to
 * be decoded under the setting it was encoded with.
 */
#include "toolkit/graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "toolkit/colors.h"
#include "toolkit/palette.h"
#include "toolkit/screen.h"

TGraph Graph;

namespace {

constexpr uint8_t Upper_Half = 0xDF;  // ▀
constexpr uint8_t Lower_Half = 0xDC;  // ▄
constexpr uint8_t Full_Block = 0xDB;  // █

static_assert("▀▄█"_cpv[0] == static_cast<char>(Upper_Half) &&
              "▀▄█"_cpv[1] == static_cast<char>(Lower_Half) &&
              "▀▄█"_cpv[2] == static_cast<char>(Full_Block));

// Rounds towards minus infinity, where / cuts towards zero: -1 / 5 is 0, but this gives -1.
// Pixel_Range needs that near the left and top edges: at scale 5 a rectangle ending at logical 1
// would otherwise claim pixel 0, whose centre is at 2.
int64_t Floor_Div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The block pixels whose centres lie in [lo, hi] (logical), clipped to
// 0..count-1; first > last when none.
void Pixel_Range(int64_t lo, int64_t hi, int count, int64_t& first, int64_t& last) {
  // At scale 5 the centres are 2, 7, 12 and so on. For 3..12, first is (3 - 2 + 4) / 5 = 1, the s
  // - 1 making the division round up, and last is (12 - 2) / 5 = 2.
  const int64_t s = Graph.scale, half = Graph.scale / 2;
  // centre of pixel p: p * s + half
  first = std::max<int64_t>(0, Floor_Div(lo - half + s - 1, s));
  last = std::min<int64_t>(count - 1, Floor_Div(hi - half, s));
}

// Writes the text cells of pixel rows py1..py2 and columns px1..px2.
void Show_Pixels(int px1, int py1, int px2, int py2) {
  // A cell is written whole even when one of its halves is unchanged, so both come from the array.
  // px_h is twice the row count, so the lower pixel row exists.
  for (int row = py1 / 2; row <= py2 / 2; ++row)
    for (int col = px1; col <= px2; ++col) {
      const uint8_t up = Graph.pixels[static_cast<size_t>(2 * row) * Graph.px_w + col];
      const uint8_t low = Graph.pixels[static_cast<size_t>(2 * row + 1) * Graph.px_w + col];
      Cell_At(col + 1, row + 1) = Block_Cell(up, low);
    }
}

// Compares just the 16 registers that text colours use; differences in the other 48 do not count.
bool Standard_Colours_Shown() {
  uint8_t standard[64][3];
  Standard_Palette(standard);
  for (int k = 0; k < 16; ++k)
    if (std::memcmp(standard[Color_Register(k)], Palette.shown[Color_Register(k)], 3) != 0) return false;
  return true;
}

}  // namespace

void Graph_Reset() { Graph = TGraph{}; }

int Detect_Graph() {
  if (!platform::Has_Backend() || Colors.mono) return Graph_No_Driver;
  return Graph_Block_Driver;
}

int Init_Graph() {
  if (Detect_Graph() == Graph_No_Driver) return Graph_Not_Detected;
  // Pixel_Range divides by the scale, so it must not be zero.
  if (Graph.scale < 1) Graph.scale = 1;
  if (Scr.cells.empty()) Screen_Init();
  Graph.px_w = platform::Screen_Columns;
  Graph.px_h = 2 * Screen_Rows();
  Graph.pixels.assign(static_cast<size_t>(Graph.px_w) * Graph.px_h, 0);
  Graph.saved_cursor = Scr.cursor;
  Set_Cursor_Shape(platform::Cursor_Shape::Hidden);
  // A mode set loads the standard colours; the program palette comes back
  // with the text screen.
  Graph.palette_changed = false;
  if (!Standard_Colours_Shown()) {
    std::memcpy(Graph.saved_palette, Palette.shown, sizeof Graph.saved_palette);
    uint8_t standard[64][3];
    Standard_Palette(standard);
    Set_Palette_Now(standard);
    Graph.palette_changed = true;
  }
  // Has to be known before Show_Pixels runs below, because Block_Cell picks its encoding by this
  // flag.
  Graph.bright_backgrounds = platform::Screen().Bright_Backgrounds();
  if (Graph.bright_backgrounds) platform::Screen().Set_Bright_Background(true);
  Graph.active = true;
  Graph.fill = 15;
  Show_Pixels(0, 0, Graph.px_w - 1, Graph.px_h - 1);
  return Graph_Ok;
}

void Close_Graph() {
  // A second call, or one without Init_Graph, must not put back stale cursor and palette values.
  if (!Graph.active) return;
  Graph.active = false;
  if (Graph.bright_backgrounds) platform::Screen().Set_Bright_Background(false);
  Graph.bright_backgrounds = false;
  Set_Cursor_Shape(Graph.saved_cursor);
  if (Graph.palette_changed) {
    Set_Palette_Now(Graph.saved_palette);
    Graph.palette_changed = false;
  }
}

int Graph_Max_X() { return platform::Screen_Columns * Graph.scale - 1; }
int Graph_Max_Y() { return 2 * Screen_Rows() * Graph.scale - 1; }

void Get_Aspect_Ratio(uint16_t& x_asp, uint16_t& y_asp) {
  x_asp = Graph.x_asp;
  y_asp = Graph.y_asp;
}

void Set_Fill_Color(uint8_t color) { Graph.fill = color & 15; }

void Bar(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!Graph.active) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int64_t px1, px2, py1, py2;
  Pixel_Range(x1, x2, Graph.px_w, px1, px2);
  Pixel_Range(y1, y2, Graph.px_h, py1, py2);
  // A rectangle that covers no pixel centre draws nothing: at scale 5, 3..6 gives first 1 and last
  // 0.
  if (px1 > px2 || py1 > py2) return;
  for (int64_t y = py1; y <= py2; ++y)
    std::fill_n(Graph.pixels.begin() + static_cast<ptrdiff_t>(y * Graph.px_w + px1), px2 - px1 + 1, Graph.fill);
  Show_Pixels(static_cast<int>(px1), static_cast<int>(py1), static_cast<int>(px2), static_cast<int>(py2));
}

uint8_t Block_Pixel(int px, int py) {
  if (px < 0 || py < 0 || px >= Graph.px_w || py >= Graph.px_h) return 0;
  return Graph.pixels[static_cast<size_t>(py) * Graph.px_w + px];
}

platform::Cell Block_Cell(uint8_t upper, uint8_t lower) {
  upper &= 15;
  lower &= 15;
  if (Graph.bright_backgrounds) {
    // The background takes all 16 colours (bit 7 its bright half).
    auto back = [](uint8_t c) { return static_cast<uint8_t>((c & 7) << 4 | (c & 8 ? 0x80 : 0)); };
    if (upper == lower) return {' ', static_cast<uint8_t>(back(upper) | upper)};
    return {Upper_Half, static_cast<uint8_t>(back(lower) | upper)};
  }
  if (upper == lower) {
    if (upper < 8) return {' ', Attr(upper, upper)};
    return {Full_Block, Attr(upper, upper & 7)};
  }
  // With eight backgrounds a bright colour fits only in the foreground, so the block is chosen to
  // put it there: upper 1 over lower 14 becomes Lower_Half with 14 on 1. If both are bright, as 12
  // over 10, the lower one is stored as 2.
  if (lower < 8) return {Upper_Half, Attr(upper, lower)};
  if (upper < 8) return {Lower_Half, Attr(lower, upper)};
  return {Upper_Half, Attr(upper, lower & 7)};
}

TCell_Pixels Cell_Pixels(const platform::Cell& cell) {
  const uint8_t fg = cell.attr & 15;
  const uint8_t bg = static_cast<uint8_t>(((cell.attr >> 4) & 7) | (Graph.bright_backgrounds && (cell.attr & 0x80) ? 8 : 0));
  switch (cell.ch) {
    case Upper_Half: return {fg, bg};
    case Lower_Half: return {bg, fg};
    case Full_Block: return {fg, fg};
    default: return {bg, bg};
  }
}
