// The list picker: a scrolling list of items in a screen rectangle with a
// highlight bar, type-ahead search and mouse selection.  Behind the list
// browser of the report lists, the unit list and the terrain list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

struct TPick_Colors {
  uint8_t normal = 0, bar = 0, title = 0;  // 0: from the colour set
};

struct TPick {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  std::string title;  // shown on the first row of the rectangle
  TPick_Colors colors;
  // Keys that end the list besides ENTER, ESC, Left and Right (an extended
  // key by its scan code with ch 0); the list then returns the current item.
  std::vector<platform::Key> extra_keys;
  platform::Key last_key;    // the key that ended the list
  bool keep_screen = true;   // the screen under the list is restored on return
  int search_ticks = 10;     // keys closer than this extend the search
  int top = 0;               // first item shown when the list ended
  // Called with the item under the bar whenever the bar comes to another
  // item (the start item included), before the list waits for a key, so
  // that a screen can show what belongs to it.  Taken by the next Pick_List
  // only: lists opened from inside the call do not see it.
  std::function<void(int item)> on_move;
  // search state
  std::string search;
  uint32_t search_tick = 0;
};

extern TPick Pick;

// Defines the rectangle (coordinates put in order), the title (cut to 79
// characters; the rectangle grows to the right to fit it, at most to column
// 79) and the colours.
void Pick_Area(int x1, int y1, int x2, int y2, std::string_view title, TPick_Colors colors = {});

// Shows the items first..last (the text of each through item_text) with the
// bar on start.  Returns the item chosen with ENTER (or a double click, or
// an extra key), 0 for ESC (or a right click), -1 for Left and -2 for Right.
int Pick_List(const std::function<std::string(int)>& item_text, int first, int last, int start);
