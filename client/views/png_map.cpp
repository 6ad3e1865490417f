/*
 * Draws the known world with its axes and legend into a buffer of palette indices, encodes that as
 * a PNG in memory and writes the file last. The layout is computed first and fixes the picture's
 * size, and drawing then follows its numbers. Measuring and drawing use the same legend entries,
 * metrics and placement, so a change to the spacing on one side must be made on the other too.
 * Text is CP437 and goes through the pixel font.
 */
#include "client/views/png_map.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>

#include "client/views/overview.h"
#include "client/views/pixel_font.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/text.h"

namespace {

// ----------------------------------------------------------------- drawing

struct TCanvas {
  int width = 0, height = 0;
  // Borrowed, not owned: one palette index per pixel, row after row, so it must hold width *
  // height bytes.
  std::vector<uint8_t>& pixels;
  void Put(int x, int y, uint8_t c) {
    // Pixels outside the canvas are dropped, which lets icons, dots and captions be drawn without
    // clipping of their own.
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  void Fill(int x, int y, int w, int h, uint8_t c) {
    const int x1 = std::max(x, 0), y1 = std::max(y, 0);
    const int x2 = std::min(x + w, width), y2 = std::min(y + h, height);
    for (int yy = y1; yy < y2; ++yy)
      std::fill(pixels.begin() + static_cast<ptrdiff_t>(yy) * width + x1,
                pixels.begin() + static_cast<ptrdiff_t>(yy) * width + x2, c);
  }
};

// The little pictures of castles and ships, 5 x 5, drawn with a dark edge
// of one pixel around them (7 x 7 in all).
constexpr int Icon_Size = 5;
constexpr uint8_t Castle_Icon[Icon_Size] = {0b10101, 0b11111, 0b01110, 0b01010, 0b01110};
constexpr uint8_t Ship_Icon[Icon_Size] = {0b00100, 0b00110, 0b00111, 0b11111, 0b01110};

bool Icon_Ink(const uint8_t (&icon)[Icon_Size], int col, int row) {
  if (col < 0 || row < 0 || col >= Icon_Size || row >= Icon_Size) return false;
  // Bit 4 is the leftmost column, as in the glyphs of the pixel font.
  return icon[row] & (0x10 >> col);
}

// The icon, each of its pixels a square of f x f, with a dark edge of one
// pixel around its ink; (x, y) is the top-left of the edge.
void Draw_Icon(TCanvas& c, int x, int y, int f, const uint8_t (&icon)[Icon_Size], uint8_t colour) {
  const int size = Icon_Size * f;
  auto ink = [&](int px, int py) {
    // The range is tested before the division because -1 / 2 is 0 in C++: the pixel left of the
    // icon would otherwise count as its first column.
    return px >= 0 && py >= 0 && px < size && py < size && Icon_Ink(icon, px / f, py / f);
  };
  // Running from -1 to size covers the edge on all sides, so an icon at f = 2 takes 5 * 2 + 2 = 12
  // pixels each way.
  for (int py = -1; py <= size; ++py)
    for (int px = -1; px <= size; ++px) {
      if (ink(px, py)) {
        c.Put(x + 1 + px, y + 1 + py, colour);
        continue;
      }
      bool near = false;
      // Diagonal neighbours count as well, so the edge closes around corners. It stays one pixel
      // wide at any f, since the test works on picture pixels and not on icon pixels.
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(px + dx, py + dy);
      if (near) c.Put(x + 1 + px, y + 1 + py, Png_Outline);
    }
}

// A round dot of diameter d; from 5 pixels on with a dark edge.
void Draw_Dot(TCanvas& c, int x, int y, int d, uint8_t colour) {
  const double r = d / 2.0, cx = x + r, cy = y + r;
  const bool edge = d >= 5;
  for (int yy = y; yy < y + d; ++yy)
    for (int xx = x; xx < x + d; ++xx) {
      // Distances are taken from pixel centres, which keeps the dot symmetric for odd and even d.
      // With d = 5 the corner pixel lies at (-2, -2), 8 > 6.25, and is left out; the middle of a
      // side, at 4, becomes edge; the inner 3 x 3, at most 2, takes the colour.
      const double dx = xx + 0.5 - cx, dy = yy + 0.5 - cy;
      const double dist2 = dx * dx + dy * dy;
      if (dist2 > r * r) continue;
      const double inner = r - 1.0;
      c.Put(xx, yy, edge && dist2 > inner * inner ? Png_Outline : colour);
    }
}

// One region's square of n x n pixels at (x, y).  With icons the castle and
// the ship are little pictures in the upper corners and the own units a dot
// below them; without, each is a small square.
void Draw_Cell(TCanvas& c, int x, int y, int n, const TPng_Cell& look, bool icons) {
  c.Fill(x, y, n, n, look.fill);
  // The ring's width is kept free even when the region is not marked, so the symbols sit at the
  // same place in both cases.
  const int m = Png_Ring_Width(n);
  if (icons) {
    const int f = Png_Icon_Scale(n), size = Icon_Size * f + 2;
    if (look.castle) Draw_Icon(c, x + m, y + m, f, Castle_Icon, look.castle);
    if (look.ship) Draw_Icon(c, x + n - m - size, y + m, f, Ship_Icon, look.ship);
    if (look.own_units) {
      // In the middle of the square, or below the icons when there are any.
      const int d = std::max(5, n / 4);
      const int below = m + size;
      // With n = 24, m = 3 and size = 7 the dot has d = 6: below icons it starts at 10 + (24 - 3 -
      // 10 - 6) / 2 = 12, alone at (24 - 6) / 2 = 9. The max keeps it from moving up into the
      // icons when room is short.
      const int top = look.castle || look.ship ? below + std::max(0, (n - m - below - d) / 2) : (n - d) / 2;
      Draw_Dot(c, x + (n - d) / 2, y + top, d, Png_Own_Units);
    }
  } else {
    // Castle upper left, ship upper right, own units at the bottom centre; for n = 10 these are
    // squares of 2 pixels, 1 pixel in from the border.
    const int k = std::max(1, n / 5);
    if (look.castle) c.Fill(x + m, y + m, k, k, look.castle);
    if (look.ship) c.Fill(x + n - m - k, y + m, k, k, look.ship);
    if (look.own_units) c.Fill(x + (n - k) / 2, y + n - m - k, k, k, Png_Own_Units);
  }
  // The ring comes last so that nothing drawn earlier covers it.
  if (look.marked) {
    c.Fill(x, y, n, m, Png_Mark_Outline);
    c.Fill(x, y + n - m, n, m, Png_Mark_Outline);
    c.Fill(x, y, m, n, Png_Mark_Outline);
    c.Fill(x + n - m, y, m, n, Png_Mark_Outline);
  }
}

void Draw_Caption(TCanvas& c, std::string_view text, int x, int y, int scale, uint8_t colour) {
  Draw_Text(text, x, y, scale, [&](int px, int py) { c.Put(px, py, colour); });
}

// ----------------------------------------------------------------- legend

struct TEntry {
  std::string caption;
  TPng_Cell look;
  bool new_row = false;  // starts a row of its own
};

// Called once for the layout and once for the drawing. Both calls must give the same list, since
// the caption widths decide the columns and with them the picture's height.
std::vector<TEntry> Legend_Entries() {
  std::vector<TEntry> e;
  for (int i = 0; i < Terrain_Count; ++i) {
    TPng_Cell look;
    look.fill = Overview_Color(Terrain_Table[i].Symbol);
    e.push_back({std::string(Terrain_Caption(i)), look});
  }
  const uint8_t ground = Overview_Color(Terrain_Table[6].Symbol);  // Wald
  // Builds a sample on forest ground and lets the given function change what the entry is about,
  // so the symbols are all shown on the same colour.
  auto with = [&](auto set) {
    TPng_Cell look;
    look.fill = ground;
    set(look);
    return look;
  };
  // The true starts a new row, separating the symbols from the terrain colours above.
  e.push_back({"keine Region", with([](TPng_Cell& l) { l.fill = Picture_Background; }), true});
  e.push_back({"ohne aktuelle Details"_cp,
               with([](TPng_Cell& l) { l.fill = Png_Faded + Overview_Color(Terrain_Table[1].Symbol); })});
  e.push_back({"markiert", with([](TPng_Cell& l) { l.marked = true; })});
  e.push_back({"eigene Einheiten", with([](TPng_Cell& l) { l.own_units = true; })});
  e.push_back({"eigene Burg", with([](TPng_Cell& l) { l.castle = Png_Own; })});
  e.push_back({"fremde Burg", with([](TPng_Cell& l) { l.castle = Png_Foreign; })});
  e.push_back({"eigenes Schiff", with([](TPng_Cell& l) { l.ship = Png_Own; })});
  e.push_back({"fremdes Schiff", with([](TPng_Cell& l) { l.ship = Png_Foreign; })});
  e.push_back({"eigen und fremd", with([](TPng_Cell& l) { l.castle = l.ship = Png_Both; })});
  return e;
}

struct TLegend_Metrics {
  int scale, pad, line, swatch, row, gap_text, gap_item;
};

TLegend_Metrics Metrics(int scale, int cell) {
  TLegend_Metrics m;
  m.scale = scale;
  m.pad = 6 * scale;
  m.line = 13 * scale;
  // At scale 1 the swatch follows the cell size between 14 and 24; at scale 2 the lower bound of
  // 28 wins.
  m.swatch = std::max(14 * scale, std::min(cell, 24));  // icons need 18
  m.row = m.swatch + 6 * scale;
  m.gap_text = 5 * scale;
  m.gap_item = 16 * scale;
  return m;
}

int Item_Width(const TLegend_Metrics& m, const std::string& caption) {
  return m.swatch + m.gap_text + Text_Width(caption, m.scale);
}

std::string Number(int64_t v) { return std::to_string(v); }

std::string Extent_Line(const TKnown_World& w) {
  const TMap_Box& b = w.box;
  return Number(static_cast<int64_t>(w.regions.size())) + (w.regions.size() == 1 ? " Region" : " Regionen") +
         ", X " + Number(b.x1) + " bis " + Number(b.x2) + ", Y " + Number(b.y1) + " bis " + Number(b.y2);
}

// Places the entries in columns of equal width across the width, a group
// starting on a row of its own; returns the height used.
int Place_Legend(const TLegend_Metrics& m, const std::vector<TEntry>& entries, int left, int top, int width,
                 std::vector<TPng_Legend_Item>* out) {
  int column = 0;
  for (const TEntry& e : entries) column = std::max(column, Item_Width(m, e.caption) + m.gap_item);
  // The last column needs no gap after it, hence the added gap. With columns of 100 including a
  // gap of 16, a width of 284 gives (284 + 16) / 100 = 3.
  const int columns = std::max(1, (width + m.gap_item) / column);
  int col = 0, y = top;
  for (const TEntry& e : entries) {
    // The test for col > 0 avoids an empty row when an entry that wants a new row already stands
    // at the start of one.
    if (col > 0 && (e.new_row || col == columns)) {
      col = 0;
      y += m.row;
    }
    // Without a list to fill, the call only measures. Otherwise the items are appended in entry
    // order, which the drawing relies on to pair them by index.
    if (out) {
      TPng_Legend_Item item;
      item.x = left + col * column;
      item.y = y;
      item.size = m.swatch;
      item.text_x = item.x + m.swatch + m.gap_text;
      // At scale 1 and a swatch of 14 the text starts 2 pixels down; the capitals, glyph rows 1 to
      // 7, then leave 3 pixels free above and 4 below.
      item.text_y = y + (m.swatch - 9 * m.scale) / 2;
      item.caption = e.caption;
      out->push_back(item);
    }
    ++col;
  }
  // The last row counts only its swatch, without the space that separates rows.
  return y + m.swatch - top;
}

// ----------------------------------------------------------------- libpng

struct TPng_Sink {
  std::string* out;
};

void Write_Bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TPng_Sink*>(png_get_io_ptr(png));
  bool failed = false;
  // append may throw, and a C++ exception must not travel through libpng's C frames. The error is
  // raised after the handler has ended, because png_error jumps away and would skip the handler's
  // cleanup.
  try {
    sink->out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

// The bytes go to memory, so there is nothing to flush. The function still has to be passed: given
// none, libpng falls back to its own flush, which takes the io pointer for a FILE.
void Flush_Bytes(png_structp) {}

// libpng reports errors by a long jump back to the setjmp below; nothing
// with a destructor lives in this frame between the two.
bool Encode_Rows(const uint8_t* pixels, int width, int height, const png_color* palette, int colours,
                 std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  TPng_Sink sink{out};
  // Returns 0 when first reached and nonzero after an error in any libpng call below. By then out
  // may hold part of a picture, which Encode_Png discards.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, Write_Bytes, Flush_Bytes);
  // Eight bits per index match the canvas's one byte per pixel, so its rows can be handed over
  // unchanged.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, colours);
  png_text text[1];
  char key[] = "Software", value[] = "QUARN";
  text[0].compression = PNG_TEXT_COMPRESSION_NONE;
  text[0].key = key;
  text[0].text = value;
  // The length leaves out the terminating zero.
  text[0].text_length = sizeof value - 1;
  png_set_text(png, info, text, 1);
  // Indexed pictures of large even areas pack best without row filters.
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 6);
  // Header, palette, text and compression settings must be in place before this call, which writes
  // the chunks that precede the image data.
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * width);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// A cell of 24 gets a ring of 3 pixels; below 16 it is 1.
int Png_Ring_Width(int cell) { return std::max(1, cell / 8); }

int Png_Icon_Scale(int cell) { return cell >= 28 ? 2 : 1; }

TPng_Layout Png_Layout_For(const TMap_Box& box) {
  TPng_Layout l;
  l.box = box;
  l.columns = box.x2 - box.x1 + 1;
  l.rows = box.y2 - box.y1 + 1;
  // Guards the divisions below against a box without columns.
  const int columns = std::max(l.columns, 1);
  const int first_guess = std::clamp((Png_Width_Goal - 2 * Png_Margin) / columns, Png_Cell_Min, Png_Cell_Max);
  // The text scale depends on the picture's width, while the final cell size depends on the axis
  // labels and so on the scale. A first guess without the axis breaks this circle: from 1000
  // pixels on, text is doubled.
  l.scale = first_guess * columns + 2 * Png_Margin >= 1000 ? 2 : 1;
  const int s = l.scale;

  // The coordinates: Y right-aligned left of the map, X centred above it,
  // as far apart as their widths need (1, 2, 5, 10, 20, 50, ... regions).
  auto widest = [s](int a, int b) {
    return std::max(Text_Width(std::to_string(a), s), Text_Width(std::to_string(b), s));
  };
  // Measuring the two ends is enough, since no number between them is written longer than both; a
  // minus sign is counted too.
  l.axis_left = widest(box.y1, box.y2) + 4 * s;
  l.axis_top = 8 * s + 3 * s;
  l.cell = std::clamp((Png_Width_Goal - 2 * Png_Margin - l.axis_left) / columns, Png_Cell_Min, Png_Cell_Max);
  // The second bound is for the Y labels, which need a text line's height rather than their width.
  // Four digits at scale 1 are 23 pixels wide and need 27; with a cell of 8 the steps 1 and 2 give
  // 8 and 16, so 5 with 40 is taken.
  const int label_room = std::max(widest(box.x1, box.x2) + 4 * s, 11 * s);
  l.label_step = 0;
  for (int decade = 1; l.label_step == 0 && decade <= 100'000; decade *= 10)
    for (const int f : {1, 2, 5})
      if (l.label_step == 0 && f * decade * l.cell >= label_room) l.label_step = f * decade;
  if (l.label_step == 0) l.label_step = 1'000'000;

  const int map_w = l.columns * l.cell, map_h = l.rows * l.cell;
  const TLegend_Metrics m = Metrics(s, l.cell);
  const std::vector<TEntry> entries = Legend_Entries();
  // Wide enough for three columns of the legend, even for a small world.
  int item = 0;
  for (const TEntry& e : entries) item = std::max(item, Item_Width(m, e.caption));
  const int legend = 3 * item + 2 * m.gap_item;
  const int block = l.axis_left + map_w;
  // When the legend is wider than the map, the map and its Y axis are centred as one block.
  l.width = std::max(block + 2 * Png_Margin, legend + 2 * (Png_Margin + m.pad));
  l.map_left = (l.width - block) / 2 + l.axis_left;
  l.map_top = Png_Margin + l.axis_top;
  l.legend_top = l.map_top + map_h + Png_Margin;
  const int inner = l.width - 2 * (Png_Margin + m.pad);
  const int items = Place_Legend(m, entries, 0, 0, inner, nullptr);
  // Two text lines, title and extent, stand above the entries. Draw_Png_Map moves its y through
  // the same distances, so the two must change together.
  l.height = l.legend_top + m.pad + 2 * m.line + m.pad + items + m.pad + Png_Margin;
  return l;
}

TPng_Cell Png_Cell_Of(const TRegion& r) {
  TPng_Cell c;
  const uint8_t colour = Overview_Color(r.Terrain);
  // Regions whose status is not the current one take the faded copy of their terrain colour.
  c.fill = r.Status == Status_Current ? colour : static_cast<uint8_t>(Png_Faded + colour);
  c.own_units = Has_Own_Units(r);
  // 0 means that there is none: Draw_Cell tests the colour itself, so palette index 0 cannot be
  // used for a castle or ship.
  auto side = [](bool own, bool foreign) -> uint8_t {
    return own && foreign ? Png_Both : own ? Png_Own : foreign ? Png_Foreign : 0;
  };
  c.castle = side(r.Own_Castle, r.Foreign_Castle);
  c.ship = side(r.Own_Ship, r.Foreign_Ship);
  c.marked = r.Marked;
  return c;
}

bool Draw_Png_Map(TPng_Picture& picture, std::string& why) {
  const TKnown_World world = Known_World();
  if (world.regions.empty()) {
    why = "Keine Regionen bekannt:;es gibt nichts zu zeichnen.";
    return false;
  }
  const TPng_Layout l = Png_Layout_For(world.box);
  // The product is formed in 64 bits, as it could overflow an int, and is checked before memory is
  // taken. On either refusal the picture passed in is left unchanged.
  if (static_cast<int64_t>(l.width) * l.height > Png_Max_Pixels) {
    why = "Die bekannte Welt ist zu groß für ein Bild;("_cp + Number(l.columns) + " x " + Number(l.rows) +
          " Regionen).";
    return false;
  }
  picture.layout = l;
  // Entries are paired with the legend by index further down, so items from an earlier drawing
  // must not remain.
  picture.legend.clear();
  picture.pixels.assign(static_cast<size_t>(l.width) * l.height, Png_Panel);
  TCanvas c{l.width, l.height, picture.pixels};

  // Positions of the box without a region keep this colour.
  c.Fill(l.map_left, l.map_top, l.columns * l.cell, l.rows * l.cell, Picture_Background);
  // Decided by the map's cell and used for the legend too, so its samples show the symbols in the
  // same style as the map.
  const bool icons = l.cell >= Png_Icon_Cell;
  for (const TRegion& r : world.regions)
    Draw_Cell(c, l.map_left + (r.X - l.box.x1) * l.cell, l.map_top + (r.Y - l.box.y1) * l.cell, l.cell,
              Png_Cell_Of(r), icons);

  // Coordinates of every label_step-th column and row (the digits' ink is
  // rows 1 to 7 of the glyphs).
  const int s = l.scale;
  // Also right for negative coordinates, as only a remainder of 0 counts. With a step of 5,
  // columns 3 to 12 are labelled at 5 and 10.
  auto multiple = [&](int v) { return v % l.label_step == 0; };
  for (int x = l.box.x1; x <= l.box.x2; ++x) {
    if (!multiple(x)) continue;
    const std::string t = Number(x);
    // The 11 * s above the map equal the layout's axis_top, so the labels begin exactly at the
    // margin.
    Draw_Caption(c, t, l.map_left + (x - l.box.x1) * l.cell + (l.cell - Text_Width(t, s)) / 2,
                 l.map_top - 3 * s - 8 * s, s, Png_Text_Dim);
  }
  for (int y = l.box.y1; y <= l.box.y2; ++y) {
    if (!multiple(y)) continue;
    const std::string t = Number(y);
    Draw_Caption(c, t, l.map_left - 4 * s - Text_Width(t, s), l.map_top + (y - l.box.y1) * l.cell + l.cell / 2 - 5 * s,
                 s, Png_Text_Dim);
  }

  const TLegend_Metrics m = Metrics(l.scale, l.cell);
  const int left = Png_Margin + m.pad;
  int y = l.legend_top + m.pad;
  Draw_Caption(c, Picture_Title(), left, y, l.scale, Png_Text);
  y += m.line;
  Draw_Caption(c, Extent_Line(world), left, y, l.scale, Png_Text_Dim);
  y += m.line + m.pad;
  const std::vector<TEntry> entries = Legend_Entries();
  // This width must equal the one the layout measured with, or the entries could break into more
  // rows than the height allows for.
  Place_Legend(m, entries, left, y, l.width - 2 * left, &picture.legend);
  for (size_t i = 0; i < entries.size(); ++i) {
    const TPng_Legend_Item& item = picture.legend[i];
    Draw_Cell(c, item.x, item.y, item.size, entries[i].look, icons);
    Draw_Caption(c, item.caption, item.text_x, item.text_y, l.scale, Png_Text);
  }
  return true;
}

std::vector<TRgb> Png_Palette() {
  const std::array<TRgb, 16> base = Overview_Colours();
  std::vector<TRgb> p(base.begin(), base.end());
  // The faded copies begin at index 16 in the same order. Png_Cell_Of reaches them by adding
  // Png_Faded to a colour, so that constant has to match.
  for (const TRgb& c : base) p.push_back(Dimmed(c));
  p.push_back({28, 30, 36});  // the legend's ground: a dark slate
  return p;
}

std::string Encode_Png(const TPng_Picture& picture) {
  const std::vector<TRgb> palette = Png_Palette();
  png_color colours[Png_Colour_Count];
  // Png_Colour_Count must not exceed the 33 entries of the palette: 16 colours, 16 faded ones and
  // the legend's ground.
  for (int i = 0; i < Png_Colour_Count; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  std::string out;
  // Only a starting guess to save reallocations; the string grows beyond it when needed. An empty
  // result stands for a failed encoding.
  out.reserve(picture.pixels.size() / 8 + 1024);
  if (!Encode_Rows(picture.pixels.data(), picture.layout.width, picture.layout.height, colours, Png_Colour_Count,
                   &out))
    return std::string();
  return out;
}

TPicture_Result Write_Png_Map(const std::string& file_name) {
  TPicture_Result result;
  TPng_Picture picture;
  if (!Draw_Png_Map(picture, result.message)) return result;
  const std::string bytes = Encode_Png(picture);
  // Shortened for the message box only; the file is written under the full name.
  const std::string shown = Keep_End(file_name, Box_Line_Max - 32);
  if (bytes.empty()) {
    result.message = "Das Bild konnte nicht erzeugt werden.";
    return result;
  }
  // The file is touched only once all bytes are ready, so a failure in drawing or encoding leaves
  // an existing picture as it was.
  if (!platform::Write_File_Atomic(file_name, bytes)) {
    result.message = Error_Text(platform::Dos_Error(errno)) + ";;Kann Datei " + shown + " nicht anlegen!";
    return result;
  }
  result.ok = true;
  result.message = "Weltkarte in Datei " + shown + " gespeichert.";
  return result;
}

void Png_Map_Key() { Ask_Picture("PNG-Karte in Datei", "weltkarte.png", Write_Png_Map); }
