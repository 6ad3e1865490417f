// The overview and the text exports on small worlds: the unit world of the
// order tests (headless screen, own directory, parties, regions, units) with
// fresh graphics and overview state, and helpers to read the block pixels of
// the screen back.
#pragma once

#include <string>

#include "client/views/exports.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "client/views/overview.h"
#include "tests/support/unit_world_test.h"
#include "tests/toolkit/block_pixels.h"
#include "toolkit/graphics.h"

namespace exports_test {

namespace k = platform;

// Terrain symbols of the table.
enum : uint8_t {
  Berge = 0x1E, Ebene = 0x2D, Gletscher = 0x2A, Hochland = 0x5E, Ozean = 0x7E,
  Sumpf = 0xFA, Wald = 0x05, Wueste = 0x2E, Unbekannt = 0x3F,
};

class Exports_Test : public Unit_World_Test {
 protected:
  void SetUp() override {
    Unit_World_Test::SetUp();
    Graph_Reset();
  }
  void TearDown() override {
    Graph_Reset();
    Unit_World_Test::TearDown();
  }

  // A region known as a neighbour (no lists) with the terrain symbol.
  static void Land(int x, int y, uint8_t terrain, int16_t status = Status_Neighbour) {
    Add_Region(x, y, "", status, terrain);
  }

  // A fresh toolkit (screen, windows, boxes, forms, input) between two runs
  // of a screen in one test.
  static void Fresh_Screen() {
    Toolkit_Init(50, false);
    Explode.enabled = false;
  }

  void Key(uint8_t ch) { hb->Push_Key(ch, k::Scan_Of_Char(ch)); }
  void Ext(uint8_t scan) { hb->Push_Ext(scan); }
  // A key typed after the screen has drawn its picture (the overview drops
  // what was typed ahead of it).
  void Later(uint8_t ch) {
    hb->Push_Idle();
    Key(ch);
  }
  void Later_Ext(uint8_t scan) {
    hb->Push_Idle();
    Ext(scan);
  }

  // The block pixels of the presented screen in a rectangle (0-based block
  // pixel coordinates, inclusive), and how many of the whole screen are not
  // the overview background.
  std::string Pixels(int px1, int py1, int px2, int py2) const { return Block_Pixels(*hb, px1, py1, px2, py2); }
  int Pixels_Not_Background() const { return Block_Pixels_Not(*hb, Overview_Background); }

  // The screen waiting in the overview (or in a box) for a key not queued.
  static void Until_Waiting(const std::function<void()>& code) {
    EXPECT_THROW(code(), platform::Input_Exhausted);
  }
};

}  // namespace exports_test
