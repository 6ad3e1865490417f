// The world fixture of the orders tests plus the map view and its hooks,
// for the region panel, the region screens and the list screens.
#pragma once

#include <map>
#include <vector>

#include "client/views/browse.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "client/views/regionform.h"
#include "client/views/regionpanel.h"
#include "client/views/regionscreens.h"
#include "tests/support/world_test.h"

class Panel_Test : public World_Test {
 protected:
  struct Shown_Units {
    bool own;
    int start;
    int16_t x, y;  // the cursor when the unit list opened
  };
  std::vector<Shown_Units> shown;  // calls of the unit list hook

  void SetUp() override {
    World_Test::SetUp();
    Map_Hooks.show_units = [this](bool own, int start) {
      shown.push_back({own, start, Map_View.cursor_x, Map_View.cursor_y});
    };
  }

  // Puts the map cursor on (x, y) and makes that region current.
  void Cursor(int16_t x, int16_t y) {
    Map_View.cursor_x = x;
    Map_View.cursor_y = y;
    Goto_Region(x, y);
  }

  // The attributes of a rectangle, one letter per cell from the legend ('?'
  // for an attribute not in it).
  static std::string Attrs(int x1, int y1, int x2, int y2, const std::map<uint8_t, char>& legend) {
    return Screen_Attrs(x1, y1, x2, y2, legend);
  }
  static bool Shows(std::string_view text) { return Screen_Text().find(text) != std::string::npos; }
};
