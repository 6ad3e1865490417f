// A picture of the whole known world as a PNG file: one square of N x N
// pixels per region in the terrain colours of the overview map, the regions
// without details of this turn faded, own units, castles and ships marked,
// marked regions outlined, and a legend below the map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/views/pictures.h"

// Pixels per region: as many as keep the picture within Png_Width_Goal
// pixels, but at least Png_Cell_Min and at most Png_Cell_Max.
constexpr int Png_Width_Goal = 2048;
constexpr int Png_Cell_Min = 4;
constexpr int Png_Cell_Max = 32;
// The dark frame around the map.
constexpr int Png_Margin = 8;
// From this cell size on castles and ships are little pictures; below it
// they, and the own units, are small squares.
constexpr int Png_Icon_Cell = 18;
// The largest picture written (width times height).
constexpr int64_t Png_Max_Pixels = 64ll * 1024 * 1024;

// Colour indices of the picture: 0..15 the overview colours, 16..31 the same
// faded (Dimmed), then the legend's ground.
constexpr uint8_t Png_Faded = 16;
constexpr uint8_t Png_Panel = 32;
constexpr int Png_Colour_Count = 33;

// Colours of the marks (overview colour indices).
constexpr uint8_t Png_Mark_Outline = 13;  // light magenta ring of a marked region
constexpr uint8_t Png_Own_Units = 15;     // white dot
constexpr uint8_t Png_Own = 10;           // own castle or ship: light green
constexpr uint8_t Png_Foreign = 12;       // foreign: light red
constexpr uint8_t Png_Both = 14;          // own and foreign: yellow
constexpr uint8_t Png_Outline = 0;        // the dark edge around marks
constexpr uint8_t Png_Text = 15;
constexpr uint8_t Png_Text_Dim = 7;

// Where things are in the picture.
struct TPng_Layout {
  TMap_Box box;        // the regions' box
  int columns = 0, rows = 0;
  int cell = 0;        // N
  int map_left = 0, map_top = 0;  // top-left pixel of region (box.x1, box.y1)
  int width = 0, height = 0;
  int legend_top = 0;  // first pixel row of the legend
  int scale = 1;       // of the font of the legend and the coordinates
  // The coordinates along the top and the left of the map: the bands they
  // take and every how many regions one stands.
  int axis_top = 0, axis_left = 0;
  int label_step = 1;
};

// The layout for a box of regions.
TPng_Layout Png_Layout_For(const TMap_Box& box);

// One swatch of the legend and its caption.
struct TPng_Legend_Item {
  int x = 0, y = 0, size = 0;  // the swatch
  int text_x = 0, text_y = 0;  // top-left of the caption
  std::string caption;         // CP437
};

// The picture in memory: colour indices, row by row.
struct TPng_Picture {
  TPng_Layout layout;
  std::vector<TPng_Legend_Item> legend;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * layout.width + x]; }
};

// The width of the ring around a marked region's square of n pixels; the
// marks of castles, ships and units keep inside it.
int Png_Ring_Width(int cell);

// The pixels of a castle or ship picture are squares of this size.
int Png_Icon_Scale(int cell);

// What a region's square shows.
struct TPng_Cell {
  uint8_t fill = 0;  // colour index (faded ones from Png_Faded)
  bool own_units = false;
  uint8_t castle = 0;  // 0 none, else Png_Own, Png_Foreign or Png_Both
  uint8_t ship = 0;
  bool marked = false;
};
TPng_Cell Png_Cell_Of(const TRegion& r);

// Draws the picture of the known world.  False when there is nothing to draw
// or it would be too large; `why` then holds the message.
bool Draw_Png_Map(TPng_Picture& picture, std::string& why);

// The palette of the picture (Png_Colour_Count entries).
std::vector<TRgb> Png_Palette();

// The PNG file of a picture (8-bit palette); empty when libpng failed.
std::string Encode_Png(const TPng_Picture& picture);

// Writes the PNG map of the known world into the file.
TPicture_Result Write_Png_Map(const std::string& file_name);

// Key "w" of the graphical overview map: asks for the file name
// (weltkarte.png is offered) and writes the PNG map of the known world.
void Png_Map_Key();
