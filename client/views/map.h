// The text map of the main screen: a window onto the square grid of regions
// at three cell sizes, the terrain lookups, and the cursor frame.
//
// The map owns the view state below; navigation, marks and find (navigation.h,
// find.h) change it, the main loop (client/shell/mainscreen.h) drives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TRegion;

// The world bounds: the cursor wraps when it leaves them.
constexpr int16_t World_Min = -36;
constexpr int16_t World_Max = 53;
constexpr int16_t World_Unbounded = 999;  // "/NoBoundary": -999 .. 999

constexpr uint8_t Cursor_Attr = 0x31;  // blue on cyan

// The map view state.
struct TMap_View {
  uint8_t zoom = 3;  // 1 (1 x 1 cells) .. 3 (8 x 5 cells)
  // Geometry of the zoom level: cell width and height, visible cell columns
  // and rows, scroll step.
  int W = 8, H = 5, C = 6, R = 6, S = 1;
  uint8_t grid_attr = 0x3F;
  // View origin: coordinates of the top-left cell.
  int16_t left_x = 0, top_y = 0;
  // The region under the cursor.
  int16_t cursor_x = 0, cursor_y = 0;
  // Display switches.
  uint8_t ship_highlight = 0;  // 0 or 128 (blink bit)
  bool letters = false;        // letters instead of terrain symbols
  uint8_t peasant_view = 0;    // 0 or 1
  // World bounds.
  int16_t min_x = World_Min, max_x = World_Max, min_y = World_Min, max_y = World_Max;
  // The corner for box marking.
  int16_t anchor_x = 0, anchor_y = 0;
};

extern TMap_View Map_View;

// A fresh view (zoom level 3, bounds by the switch "/NoBoundary").
void Map_View_Init(bool no_boundary = false);

// Sets the geometry and grid attribute of a zoom level; any level but 1..3 is
// an internal error.
void Set_Zoom(uint8_t level);

// Draws the grid and every region inside the window whose top-left cell shows
// (left_x, top_y), then stores that as the view origin.
void Draw_Map(int16_t left_x, int16_t top_y);

// Draws the region of the current LRegion record into the cell whose interior
// starts at (col, row).
void Draw_Region(int col, int row);
// The same for any region record.
void Draw_Region(const TRegion& r, int col, int row);

// Colours the frame of the cell showing (x, y) and stores (x, y) as the
// cursor.  Only attributes change; a position outside the window is stored
// without drawing.
void Frame_Region(int16_t x, int16_t y, uint8_t attr);

// Whether (x, y) is inside the window, and the screen position of the
// interior of its cell.
bool In_Window(int x, int y);
int Cell_Screen_Col(int x);
int Cell_Screen_Row(int y);

// The terrain name of a map symbol; "unbekannt" when no entry of the terrain
// table has it.  (Terrain_Symbol and Terrain_Index are the store's.)
std::string Terrain_Name(uint8_t symbol);

// The map background, the normal map colours and the shaded (older) colour.
uint8_t Map_Background();
uint8_t Map_Normal_Attr();
