// The map cursor and the visible window: moving, scrolling and wrapping at
// the world bounds, zoom, the display switches, marks, the mouse on map cells
// and the jumps to the next region of a kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

struct TEvent;

// Screens and steps that belong to other parts of the client and are reached
// from the map.  Empty hooks do nothing.
struct TMap_Hooks {
  // The region panel of the cursor region (Show_Region_Panel).
  std::function<void()> panel;
  // Registers the cell areas of the current zoom level and the buttons of
  // the main screen (Menu_Bar); called by the zoom to smaller cells.
  std::function<void()> register_areas;
  // The unit list of the cursor region: own units, or foreign units, with the
  // cursor on the given position (1-based).
  std::function<void(bool own, int start)> show_units;
  // Sorts both unit lists of the region in the region buffer in the
  // configured start order (the find does that for unsorted lists).
  std::function<void()> sort_units;
  // Searches the units of the current report (own units first, then foreign
  // ones) by number, or by a part of the name when the name is not empty.
  // Returns the unit's position in its unit list (0: not found), sets `own`
  // and leaves the unit's region in the region buffer.
  std::function<int(int32_t number, std::string_view name, bool& own)> find_unit;
};

extern TMap_Hooks Map_Hooks;

// The view around (x, y): the origin so that (x, y) is the centre cell, then
// the map is drawn.
void Centre_View(int16_t x, int16_t y);

// Draws the map at the current origin, the cursor and the panel.
void Redraw_Map();
// Draws the cursor frame and refreshes the panel.
void Show_Cursor();
// Refreshes the region panel for the cursor region.
void Refresh_Panel();

// Arrow keys: one region in a direction (dx, dy one of -1, 0, 1), wrapping at
// the world bounds and scrolling by the scroll step at the window's edge.
void Move_Cursor(int dx, int dy);
// Moves the cursor onto (x, y) inside the window (old frame removed, new
// frame drawn, panel refreshed).
void Put_Cursor(int16_t x, int16_t y);
// Moves the cursor onto (x, y) anywhere on the map and centres the view on
// it (a region found by a search or named in a list); nothing when the
// cursor stands there already.
void Jump_Cursor(int16_t x, int16_t y);

// "+" (larger cells) and "-" (smaller cells); other levels ignore the key.
void Zoom_In();
void Zoom_Out();

// F7, Ctrl-B, "P": the display switches, each followed by a redraw.
void Toggle_Ship_Highlight();
void Toggle_Peasant_View();
void Toggle_Letters();

// "m": toggles the mark of the cursor region; the anchor becomes the cursor.
void Mark_Cursor_Region();
// "M": toggles the marks of the box between cursor and anchor.
void Mark_Box_Key();
// Toggles the marked flag of every region inside the box (corners in any
// order) and writes each changed record back.
void Mark_Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// A mouse hit on a map cell (area code 100 * column + row).
void Map_Mouse(const TEvent& ev);

// The jumps: the cursor goes to the next region of the kind (the caller
// re-centres on it); false with the message box when none qualifies.
bool Next_Ship_Region();
bool Next_Own_Region(bool forward);
bool Next_Commented_Region();

// Whether a record of the comments list ("number comment") is a plain
// comment: its text after the first blank, trimmed, is not a standing order
// (at least 3 characters in double quotes) nor a client command (at least 3
// characters beginning with "$").
bool Is_Plain_Comment(std::string_view record);
