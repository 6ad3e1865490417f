/*
 * Paints regions as coloured text cells into a grid that covers the same screen area at each zoom
 * level. Map_View ties it together: Set_Zoom fixes the cell geometry, Draw_Map stores the origin
 * and draws grid and cells, and the position functions and Frame_Region calculate from both, so
 * zoom comes before drawing and drawing before framing. The painters of the larger cells write
 * text first and recolour it afterwards, so there the order of the attribute runs decides which
 * colour wins.
 */
#include "client/views/map.h"

#include <algorithm>
#include <string>

#include "client/store/world.h"
#include "platform/cp437.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TMap_View Map_View;

namespace {

constexpr uint8_t Castle_Char = 0x7F;
constexpr int Unknown_Terrain = 8;

uint8_t Bg() { return Colors.screen_bg; }
uint8_t On_Bg(int fg) { return static_cast<uint8_t>((Bg() & 15) << 4 | (fg & 15)); }

// The symbol a cell shows: the terrain symbol, or with letter display its
// table letter ("?" for a symbol not in the table).
uint8_t Shown_Symbol(const TRegion& r) {
  if (!Map_View.letters) return r.Terrain;
  return static_cast<uint8_t>(Terrain_Table[Terrain_Index(r.Terrain)].Letter);
}

bool Highlighted(const TRegion& r) { return r.Highlight_A != 0 || r.Highlight_B > 0; }

// Attribute of the terrain symbol at the two larger zoom levels.
uint8_t Terrain_Attr(const TRegion& r) {
  if (r.Terrain == Terrain_Ocean) return On_Bg(9);
  int bg = Bg();
  if (r.Status > 0 && r.Trees > 50) bg = 2;
  if (Highlighted(r)) bg = 4;
  // Black on the black background of the monochrome set could not be seen:
  // the symbol takes the normal text colour there.
  const int fg = bg == 0 ? Colors.normal_fg : 0;
  return static_cast<uint8_t>(bg << 4 | fg);
}

// Attribute of a cell at zoom level 1.
uint8_t Small_Cell_Attr(const TRegion& r) {
  static const struct {
    std::string_view name;
    uint8_t fg;
  } fg_by_name[] = {{"Berge", 0},    {"Wueste", 14},   {"Wald", 10},      {"Sumpf", 8},
                    {"Ebene", 15},   {"Hochland", 6},  {"Gletscher", 9}};
  int index = Terrain_Index(r.Terrain);
  std::string_view name = Terrain_Table[index].Name;
  uint8_t attr;
  if (name == "Ozean") {
    attr = 0x19;
  } else if (index == Unknown_Terrain) {
    attr = Map_Normal_Attr();
  } else {
    uint8_t fg = 0;
    for (const auto& e : fg_by_name)
      if (e.name == name) fg = e.fg;
    attr = static_cast<uint8_t>((Highlighted(r) ? 4 : 2) << 4 | fg);
  }
  if (r.Status == 1) attr = static_cast<uint8_t>(attr + Map_View.ship_highlight);
  return attr;
}

// The ship marker colour: own only, both, foreign only; plus highlighting.
uint8_t Ship_Attr(const TRegion& r) {
  uint8_t a = r.Own_Ship && r.Foreign_Ship ? 0x35 : r.Own_Ship ? 0x3A : 0x34;
  return static_cast<uint8_t>(a + Map_View.ship_highlight);
}

void Put(int col, int row, std::string_view text) { Say_Attr(col, row, text, Map_Normal_Attr()); }
void Put_Ch(int col, int row, uint8_t ch, uint8_t attr) { Put_Char(col, row, ch, attr); }

std::string Coords(const TRegion& r) { return std::to_string(r.X) + "/" + std::to_string(r.Y); }

// Rows of the 8 x 5 cell: symbol and markers, symbol and silver, name, coordinates, persons or
// date. Status -1 shows no text but the coordinates, 1 the full figures, 0 and values over 100 a
// shaded cell.
void Draw_Level3(const TRegion& r, int x, int y) {
  const uint8_t normal = Map_Normal_Attr();
  const int s = r.Status;
  Put(x, y + 3, Center(Coords(r), 8));
  if (s != -1) {
    uint8_t sym = Shown_Symbol(r);
    for (int k = 0; k < 2; ++k) {
      Put_Ch(x, y + k, sym, normal);
      Put_Ch(x + 1, y + k, sym, normal);
    }
    Put(x, y + 2, Center(r.Name.View(), 8));
  }
  // Peasant figures take the place of the marker, silver and person entries in regions with status
  // 1; the others look as usual.
  if (s == 1 && Map_View.peasant_view) {
    if (r.Peasants_Before != -1) Put(x + 2, y, Center(std::to_string(r.Peasants_Before), 6));
    if (r.Peasants_Before != -1 && r.Peasants_Now != -1) {
      Put(x + 2, y + 1, Center("d" + std::to_string(r.Peasants_Now - r.Peasants_Before), 6));
      double before = r.Peasants_Before;
      // A loss of more than 5 percent is set in yellow on red: from 1000 to 940 is 60 > 50.
      if (before - r.Peasants_Now > 0.05 * before) Set_Attr_Run(y + 1, x + 2, x + 7, 0x4E);
    }
    Put(x, y + 4, Money_Str(r.Peasant_Silver, true, 8));
  } else {
    if (s > 0) {
      if (r.Own_Castle) Put_Ch(x + 3, y, Castle_Char, On_Bg(10));
      if (r.Foreign_Castle) Put_Ch(x + 4, y, Castle_Char, On_Bg(4));
      if (r.Own_Guards > 0 || r.Foreign_Guards > 0) {
        int fg = r.Own_Guards > 0 && r.Foreign_Guards > 0 ? 5 : r.Own_Guards > 0 ? 10 : 4;
        Put_Ch(x + 5, y, 'B', On_Bg(fg));
      }
      if (r.Own_Mage) Put_Ch(x + 6, y, 'M', normal);
      if (r.Own_Ship || r.Foreign_Ship) Put_Ch(x + 7, y, 'S', Ship_Attr(r));
    }
    if (s == 1) {
      Put(x + 2, y + 1, Money_Str(r.Own_Silver, true, 6));
      std::string persons = std::to_string(r.Own_Persons) + "/" + std::to_string(r.Foreign_Persons);
      // 1234/5678 has 9 characters and would leave the cell; the short form asks for 3 + 1 + 4 =
      // 8.
      if (persons.size() > 8)
        persons = Count_Str(r.Own_Persons, 3) + "/" + Count_Str(r.Foreign_Persons, 4);
      Put(x, y + 4, Center(persons, 8));
      // Less than 10 silver per person gives the warning colour: 1000 silver is enough for 100
      // persons, not for 101.
      if (int32_t(r.Own_Persons) > r.Own_Silver / 10) Set_Attr_Run(y + 1, x + 2, x + 7, 0x4E);
    }
    // Status 1205 is split into 12 and 05 and shown as J012,M05, which fills the 8 columns.
    if (s > 100) Put(x, y + 4, "J" + Zero_Pad(s / 100, 3) + ",M" + Zero_Pad(s % 100, 2));
  }
  // Row 3 is left out, so the coordinates keep the normal colour.
  if (s == 0 || s > 100)
    for (int k : {0, 1, 2, 4}) Set_Attr_Run(y + k, x, x + 7, On_Bg(8));
  if (s != -1 && r.Marked) Set_Attr_Run(y + 2, x, x + 7, 0x5F);
  // The terrain colours come last because the shading above covers the symbol's two columns too.
  uint8_t ta = Terrain_Attr(r);
  Set_Attr_Run(y, x, x + 1, ta);
  Set_Attr_Run(y + 1, x, x + 1, ta);
}

// The 5 x 3 cell leaves out coordinates, guards and persons; its middle row holds silver or, for a
// status over 100, the two numbers: 1205 gives 12/05.
void Draw_Level2(const TRegion& r, int x, int y) {
  const uint8_t normal = Map_Normal_Attr();
  const int s = r.Status;
  if (s != -1) {
    Put_Ch(x, y, Shown_Symbol(r), normal);
    Put(x, y + 2, Center(r.Name.View(), 5));
  }
  if (s > 0) {
    if (r.Own_Castle) Put_Ch(x + 1, y, Castle_Char, On_Bg(10));
    if (r.Foreign_Castle) Put_Ch(x + 2, y, Castle_Char, On_Bg(4));
    if (r.Own_Mage) Put_Ch(x + 3, y, 'M', normal);
    if (r.Own_Ship || r.Foreign_Ship) Put_Ch(x + 4, y, 'S', Ship_Attr(r));
  }
  if (s == 1) {
    Put(x, y + 1, Money_Str(r.Own_Silver, true, 5));
    if (int32_t(r.Own_Persons) > r.Own_Silver / 10) Set_Attr_Run(y + 1, x, x + 4, 0x4E);
  }
  if (s > 100) Put(x, y + 1, Zero_Pad(s / 100, 2) + "/" + Zero_Pad(s % 100, 2));
  if (s == 0 || s > 100)
    for (int k = 0; k < 3; ++k) Set_Attr_Run(y + k, x, x + 4, On_Bg(8));
  if (s != -1 && r.Marked) Set_Attr_Run(y + 2, x, x + 4, 0x5F);
  Set_Attr_Run(y, x, x, Terrain_Attr(r));
}

void Draw_Level1(const TRegion& r, int x, int y) {
  if (r.Status == -1) return;
  Put_Ch(x, y, Shown_Symbol(r), Small_Cell_Attr(r));
}

}  // namespace

uint8_t Map_Background() { return Bg(); }
uint8_t Map_Normal_Attr() { return On_Bg(Colors.normal_fg); }

// Display switches and the box anchor are reset too. Set_Zoom takes the grid colour from Colors,
// so the colours must be chosen before this call.
void Map_View_Init(bool no_boundary) {
  Map_View = TMap_View{};
  if (no_boundary) {
    Map_View.min_x = Map_View.min_y = -World_Unbounded;
    Map_View.max_x = Map_View.max_y = World_Unbounded;
  }
  Set_Zoom(3);
}

void Set_Zoom(uint8_t level) {
  // Each level fills the same area: 27 * 2, 9 * 6 and 6 * 9 columns are 54, and 18 * 2, 9 * 4 and
  // 6 * 6 rows are 36, plus one closing grid line. Changed values must keep this, since the zoom
  // animation in navigation.cpp uses the fixed rectangle 3, 11 to 57, 47.
  static const struct {
    int W, H, C, R, S;
  } geometry[] = {{1, 1, 27, 18, 7}, {5, 3, 9, 9, 3}, {8, 5, 6, 6, 1}};
  if (level < 1 || level > 3) {
    Internal_Error("Set_Zoom, ungueltiger Level");
    return;
  }
  const auto& g = geometry[level - 1];
  auto& v = Map_View;
  v.zoom = level;
  v.W = g.W;
  v.H = g.H;
  v.C = g.C;
  v.R = g.R;
  v.S = g.S;
  // On level 1 the grid gets the map background as its foreground, so its lines do not show there.
  v.grid_attr = level == 1 ? On_Bg(Bg()) : On_Bg(15);
}

// The first grid line stands in column 3. On level 3 with left_x 5, x = 7 gives 4 + 2 * 9 = 22;
// positions outside the window are not caught.
int Cell_Screen_Col(int x) { return 4 + (x - Map_View.left_x) * (Map_View.W + 1); }
int Cell_Screen_Row(int y) { return 12 + (y - Map_View.top_y) * (Map_View.H + 1); }

bool In_Window(int x, int y) {
  const auto& v = Map_View;
  return x >= v.left_x && x <= v.left_x + v.C - 1 && y >= v.top_y && y <= v.top_y + v.R - 1;
}

void Draw_Region(const TRegion& r, int col, int row) {
  switch (Map_View.zoom) {
    case 1: Draw_Level1(r, col, row); break;
    case 2: Draw_Level2(r, col, row); break;
    default: Draw_Level3(r, col, row); break;
  }
}

void Draw_Region(int col, int row) { Draw_Region(World.Region, col, row); }

void Draw_Map(int16_t left_x, int16_t top_y) {
  auto& v = Map_View;
  PushColors();
  const uint8_t grid = static_cast<uint8_t>((Text_Attr() & 0xF0) | (v.grid_attr & 0x0F));
  std::string line = "│"_cp, border = "┼"_cp;
  for (int i = 0; i < v.C; ++i) {
    line += std::string(static_cast<size_t>(v.W), ' ') + "│"_cp;
    border += std::string(static_cast<size_t>(v.W), static_cast<char>(0xC4)) + "┼"_cp;
  }
  Say_Attr(3, 11, border, grid);
  for (int j = 1; j <= v.R; ++j) {
    for (int k = 1; k <= v.H; ++k) Say_Attr(3, 11 + (v.H + 1) * (j - 1) + k, line, grid);
    Say_Attr(3, 11 + (v.H + 1) * j, border, grid);
  }
  Set_Text_Attr(Map_Normal_Attr());
  // Stored before the walk, because In_Window and the cell positions below depend on the new
  // origin.
  v.left_x = left_x;
  v.top_y = top_y;
  // Every region of the list once, in list order; the current record and the
  // region buffer are given back afterwards.
  THMListe& list = *World.LRegion;
  const TRegion saved = World.Region;
  const int32_t saved_rec = list.RecNo();
  for (list.GoTop(); !list.Eof(); list.Skip(1)) {
    const TRegion& r = World.Region;
    if (In_Window(r.X, r.Y)) Draw_Region(r, Cell_Screen_Col(r.X), Cell_Screen_Row(r.Y));
  }
  if (saved_rec >= 1 && saved_rec <= list.Count()) list.Go_Node(saved_rec);
  // The walk loads the records into World.Region; putting the buffer back last keeps changes not
  // yet written to the list.
  World.Region = saved;
  PopColors();
}

// The frame shares its lines with the neighbouring cells. Unless the map is redrawn, a caller
// first gives the old frame the grid colour; that call stores the old position as the cursor, so
// the new one has to follow it.
void Frame_Region(int16_t x, int16_t y, uint8_t attr) {
  auto& v = Map_View;
  if (In_Window(x, y)) {
    int x0 = 3 + (x - v.left_x) * (v.W + 1);
    int y0 = 11 + (y - v.top_y) * (v.H + 1);
    Set_Attr_Run(y0, x0 + 1, x0 + v.W + 1, attr);
    for (int k = 1; k <= v.H; ++k) {
      Set_Attr_Run(y0 + k, x0, x0, attr);
      Set_Attr_Run(y0 + k, x0 + v.W + 1, x0 + v.W + 1, attr);
    }
    Set_Attr_Run(y0 + v.H + 1, x0 + 1, x0 + v.W + 1, attr);
    // A terminal that shows a part of the screen keeps the cursor's cell in it.
    if (attr == Cursor_Attr) Focus_On(x0, y0, x0 + v.W + 1, y0 + v.H + 1);
  }
  v.cursor_x = x;
  v.cursor_y = y;
}

std::string Terrain_Name(uint8_t symbol) { return std::string(Terrain_Table[Terrain_Index(symbol)].Name); }
