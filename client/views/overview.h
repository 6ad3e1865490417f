// The graphical overview map (Ctrl-Minus): every known region as a filled
// rectangle in the colour of its terrain, centred on the map cursor, on the
// graphics surface of toolkit/graphics.h.  The arrow keys move the centre,
// "+" and "-" double and halve the cell width, "w" writes the PNG map of
// the whole known world (png_map.h), Escape returns.
#pragma once

#include <cstdint>

// The picture last drawn (for the screen's tests and for the curious).
struct TOverview {
  int w = 10, h = 10;         // cell size in logical pixels
  int columns = 0, rows = 0;  // cells across and down
  int32_t cx = 0, cy = 0;     // centre region
  int32_t left_x = 0, top_y = 0;
  int pictures = 0;           // pictures drawn in the last run
};

extern TOverview Overview;

// Fresh state.
void Overview_Init();

constexpr uint8_t Overview_Background = 9;  // light blue: no region there
// The largest cell width: "+" stops doubling where a 16-bit width ended.
constexpr int Overview_Max_Width = 32767;

// The colour of a terrain (by its map symbol); symbols not in the terrain
// table take the colour of "unbekannt".
uint8_t Overview_Color(uint8_t terrain_symbol);

// Enters graphics and shows the overview around (x, y) with cells of the
// given width until Escape; returns at once when graphics cannot be entered.
// The text screen is the caller's to save and restore.
void Graphic_Overview(int16_t x, int16_t y, int cell_width);

// Ctrl-Minus of the main screen: saves the whole text screen, shows the
// overview around the map cursor with cells of width 10, and restores the
// text screen.
void Show_Overview_Map();
