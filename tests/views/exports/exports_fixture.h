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
#include "tests/orders/edit/unit_world.h"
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
    Map_View_Init();
    Map_Hooks = TMap_Hooks{};
    Graph_Reset();
    Overview_Init();
  }
  void TearDown() override {
    Graph_Reset();
    Unit_World_Test::TearDown();
  }

  // A region known as a neighbour (no lists) with the terrain symbol.
  static void Land(int x, int y, uint8_t terrain, int16_t status = Status_Neighbour) {
    Region(x, y, "", status);
    World.Region.Terrain = terrain;
    World.LRegion->Replace();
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
  // pixel coordinates, inclusive) as one hex digit per pixel, rows joined by
  // '\n'.
  std::string Pixels(int px1, int py1, int px2, int py2) const {
    std::string out;
    for (int py = py1; py <= py2; ++py) {
      if (py > py1) out += '\n';
      for (int px = px1; px <= px2; ++px) {
        const TCell_Pixels p = Cell_Pixels(hb->At(px + 1, py / 2 + 1));
        out += "0123456789ABCDEF"[py % 2 ? p.lower : p.upper];
      }
    }
    return out;
  }
  // Block pixels of the whole screen that are not the overview background.
  int Pixels_Not_Background() const {
    int n = 0;
    for (int py = 0; py < 2 * hb->Rows(); ++py)
      for (int px = 0; px < 80; ++px) {
        const TCell_Pixels p = Cell_Pixels(hb->At(px + 1, py / 2 + 1));
        if ((py % 2 ? p.lower : p.upper) != Overview_Background) ++n;
      }
    return n;
  }

  // The screen waiting in the overview (or in a box) for a key not queued.
  static void Until_Waiting(const std::function<void()>& code) {
    EXPECT_THROW(code(), platform::Input_Exhausted);
  }
};

}  // namespace exports_test
