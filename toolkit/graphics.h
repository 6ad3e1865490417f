// A small graphics mode on the text screen, in place of the EGA/VGA driver of
// the PC: a surface of filled rectangles in the 16 colours of the EGA palette,
// shown with half-block characters.
//
// Every text cell shows two square block pixels, one above the other ("▀"
// with the upper colour as foreground and the lower one as background), so
// 50 text rows give a surface of 80 x 100 block pixels.  Programs draw in
// logical pixels as they did on the adapter; each block pixel stands for a
// square of Graph.scale x Graph.scale logical pixels (5 x 5 by default, so
// the logical screen is 400 x 500 at 50 rows) and shows the colour of the
// rectangle drawn last over its centre.  Logical pixels are square on the
// screen, which the aspect ratio reports.
//
// Where the screen has 16 background colours (platform::Backend::
// Bright_Backgrounds), graphics switches bit 7 of the attribute from blinking
// to a bright background, as the VGA's attribute mode could, so a cell shows
// any two of the 16 colours; elsewhere two different bright colours in one
// cell show the lower one dim.
//
// Entering graphics takes the whole text screen, as a mode set did: the
// caller saves what it wants back (PushWindow) and restores it after
// Close_Graph.  While graphics is on, the text cursor is hidden and the
// colour registers hold the standard EGA colours; Close_Graph puts back the
// cursor and the registers the text screen had.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cells.h"

// Results of Init_Graph.
enum : int {
  Graph_Ok = 0,
  Graph_Not_Detected = -2,  // no colour screen to draw on
};

// Driver codes of Detect_Graph.
enum : int {
  Graph_No_Driver = 0,
  Graph_Block_Driver = 1,  // half-block pixels on the colour text screen
};

struct TGraph {
  bool active = false;
  int scale = 5;                      // logical pixels per block pixel, each way
  uint16_t x_asp = 10000, y_asp = 10000;  // width : height of a logical pixel
  uint8_t fill = 15;                  // colour of Bar
  // The block pixels: 80 columns, two per text row, colours 0 to 15.
  int px_w = 0, px_h = 0;
  std::vector<uint8_t> pixels;
  // What the text screen had when graphics began.
  platform::Cursor_Shape saved_cursor = platform::Cursor_Shape::Underline;
  bool palette_changed = false;
  uint8_t saved_palette[64][3] = {};
  // Bit 7 of a cell's attribute is the bright half of its background.
  bool bright_backgrounds = false;
};

extern TGraph Graph;

// Fresh state (graphics off, default scale and aspect ratio).
void Graph_Reset();

// The driver for the screen in use: the block driver on a colour screen, no
// driver when the monochrome colour set is in use.
int Detect_Graph();
// Detects the driver and enters graphics: the surface (logical pixels
// 0..Graph_Max_X() x 0..Graph_Max_Y()) is cleared to black.  Graph_Ok or
// Graph_Not_Detected (nothing changed then).
int Init_Graph();
// Leaves graphics: the cursor and the colour registers as before.  The cells
// keep the picture until the caller restores the text screen.
void Close_Graph();

// Largest logical pixel coordinates.
int Graph_Max_X();
int Graph_Max_Y();
void Get_Aspect_Ratio(uint16_t& x_asp, uint16_t& y_asp);

// Solid fill colour (0 to 15) for Bar.
void Set_Fill_Color(uint8_t color);
// Fills the rectangle (logical pixels, corners inclusive, in any order),
// clipped to the screen.  Does nothing while graphics is off.
void Bar(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

// The colour of a block pixel (0-based; 0 outside the surface).
uint8_t Block_Pixel(int px, int py);

// The two block pixels a text cell shows, upper and lower, as the cell
// encoding above gives them.  With 16 backgrounds every pair reads back as it
// was; with eight, cells whose halves are both bright colours (8 to 15) and
// differ show the lower one dim (bit 7 blinks), and read back that way.
struct TCell_Pixels {
  uint8_t upper, lower;
};
platform::Cell Block_Cell(uint8_t upper, uint8_t lower);
TCell_Pixels Cell_Pixels(const platform::Cell& cell);
