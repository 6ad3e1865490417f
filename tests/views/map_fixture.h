// The client on a headless screen with the world's lists, and helpers to add
// regions and read cells and attributes of the screen back as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "tests/program_exit.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/world_builder.h"

class Map_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* b = nullptr;

  void SetUp() override {
    b = Start_Headless_Client();
    Create_World_Lists();
  }
  void TearDown() override { Stop_Headless_Client(); }

  // Appends a record of the current report without lists to LRegion (and
  // the region index); the record is left current.  `setup` changes the
  // fresh record first.
  static void Add(int x, int y, const std::function<void(TRegion&)>& setup = nullptr) {
    Add_Region_Record(x, y, "", Status_Current, '-', setup);
  }

  // The characters of a rectangle of the screen buffer as UTF-8, rows joined
  // by '\n'.
  static std::string Text(int x1, int y1, int x2, int y2) { return Screen_Cells(x1, y1, x2, y2); }
  // The attributes of a rectangle as two hex digits per cell, cells separated
  // by blanks, rows by '\n'.
  static std::string Attrs(int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
      if (y > y1) out += '\n';
      for (int x = x1; x <= x2; ++x) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", Cell_At(x, y).attr);
        if (x > x1) out += ' ';
        out += buf;
      }
    }
    return out;
  }
  // The interior of the cell showing (x, y) in the current view.
  static std::string Cell_Text(int x, int y) {
    const auto& v = Map_View;
    int c = Cell_Screen_Col(x), r = Cell_Screen_Row(y);
    return Text(c, r, c + v.W - 1, r + v.H - 1);
  }
  static std::string Cell_Attrs(int x, int y) {
    const auto& v = Map_View;
    int c = Cell_Screen_Col(x), r = Cell_Screen_Row(y);
    return Attrs(c, r, c + v.W - 1, r + v.H - 1);
  }

  // Pushes a mouse event straight into the input queue, as a hit on a map
  // cell area would arrive.
  static TEvent Cell_Hit(int c, int r, uint8_t mask, bool double_click = false, uint8_t shift = 0) {
    TEvent ev;
    ev.kind = Event_Mouse;
    ev.code = 100 * c + r;
    ev.mask = mask;
    ev.double_click = double_click;
    ev.shift = shift;
    return ev;
  }
};
