// The graphical overview: terrain colours, the picture around the centre,
// the keys, type-ahead, and the way back to the text screen.
#include <vector>

#include "client/store/regionindex.h"
#include "tests/views/exports_fixture.h"

namespace exports_test {
namespace {

class Graphic_Overview_Test : public Exports_Test {
 protected:
  // Around (0, 0): Gletscher at (-1, -1), Wald at (0, 0), Ozean at (1, 0),
  // Ebene at (0, 1) and a symbol outside the terrain table at (1, 1).
  void Small_World() {
    Land(-1, -1, Gletscher, 1102);
    Land(0, 0, Wald, Status_Current);
    Land(1, 0, Ozean);
    Land(0, 1, Ebene);
    Land(1, 1, 'Z');
  }
  // Runs the overview with the queued keys and an Escape after them.
  void Run_Overview(int16_t x, int16_t y, int w) {
    Later(k::C_ESC);
    Run([&] { Graphic_Overview(x, y, w); });
  }
};

TEST_F(Graphic_Overview_Test, TerrainColours) {
  const struct {
    uint8_t symbol, color;
  } cases[] = {
      {Wald, 2},  {Berge, 0},     {Gletscher, 15}, {Ebene, 10}, {Wueste, 14},
      {Unbekannt, 5}, {Hochland, 6}, {Ozean, 1},   {Sumpf, 3},  {'Z', 5},
  };
  for (const auto& c : cases) EXPECT_EQ(Overview_Color(c.symbol), c.color) << int(c.symbol);
}

TEST_F(Graphic_Overview_Test, RegionsAroundTheCentreInTheirColours) {
  Small_World();
  Until_Waiting([] { Graphic_Overview(0, 0, 10); });
  // Cells of 10 x 10 logical pixels, 2 x 2 block pixels: 39 columns and 49
  // rows, so (0, 0) is drawn at block pixel (38, 48).
  EXPECT_EQ(Overview.w, 10);
  EXPECT_EQ(Overview.h, 10);
  EXPECT_EQ(Overview.columns, 39);
  EXPECT_EQ(Overview.rows, 49);
  EXPECT_EQ(Overview.left_x, -19);
  EXPECT_EQ(Overview.top_y, -24);
  EXPECT_EQ(Pixels(36, 46, 41, 51),
            "FF9999\n"
            "FF9999\n"
            "992211\n"
            "992211\n"
            "99AA55\n"
            "99AA55");
  EXPECT_EQ(Pixels_Not_Background(), 5 * 4);
  // Whole cells: one region is two characters of one text row.
  EXPECT_EQ(Cell_At(39, 25), (platform::Cell{' ', Attr(2, 2)}));
  EXPECT_EQ(Cell_At(40, 26), (platform::Cell{0xDB, Attr(10, 2)}));
}

// At cell widths of 5 and less two regions share a text cell, one above the
// other.  Where the screen has 16 backgrounds both keep their colours (bit 7
// of the attribute is the bright half of the background while the overview
// is up); with eight the lower of two bright colours can only be dim.
TEST_F(Graphic_Overview_Test, TwoRegionsInOneCellKeepTheirColoursWithSixteenBackgrounds) {
  // At width 5 region (x, y) is block pixel (39 + x, 49 + y): y = -1 and 0
  // share text row 25.
  Land(0, -1, Gletscher);
  Land(1, -1, Ebene);
  Land(2, -1, Wald);
  Land(0, 0, Ebene);
  Land(1, 0, Gletscher);
  Land(2, 0, Ebene);
  struct Case {
    bool sixteen;
    const char* pixels;
  } cases[] = {{true, "FA2\nAFA"}, {false, "FA2\n27A"}};
  for (const auto& c : cases) {
    hb->Set_Bright_Backgrounds_Available(c.sixteen);
    Until_Waiting([] { Graphic_Overview(0, 0, 5); });
    EXPECT_EQ(Pixels(39, 48, 41, 49), c.pixels) << c.sixteen;
    EXPECT_EQ(hb->Bright_Background(), c.sixteen);
    // Ebene over Gletscher: light green on white, the white background with
    // bit 7 as its bright half.
    if (c.sixteen) EXPECT_EQ(Cell_At(41, 25), (platform::Cell{0xDF, static_cast<uint8_t>(0x80 | Attr(10, 7))}));
    Close_Graph();
    EXPECT_FALSE(hb->Bright_Background());  // blinking again for the text screen
  }
}

TEST_F(Graphic_Overview_Test, OnlyRegionsInsideTheWindowAreDrawn) {
  // The window reaches from 19 columns left of the centre to 20 right of
  // it, and from 24 rows above to 25 below.
  Land(-19, -24, Berge);
  Land(20, 25, Wueste);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-20, 0}, {21, 0}, {0, -25}, {0, 26}, {100, 100}})
    Land(x, y, Wald);
  Until_Waiting([] { Graphic_Overview(0, 0, 10); });
  EXPECT_EQ(Pixels(0, 0, 1, 1), "00\n00");
  EXPECT_EQ(Pixels(78, 98, 79, 99), "EE\nEE");
  EXPECT_EQ(Pixels_Not_Background(), 2 * 4);
}

TEST_F(Graphic_Overview_Test, KeysMoveAndZoom) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // (character, scan) pairs; 0 and scan: extended
    int start_w;
    int w, cx, cy, pictures;
  };
  const Case cases[] = {
      {"plus", {{'+', 0}}, 10, 20, 5, 7, 2},
      {"plus twice", {{'+', 0}, {'+', 0}}, 10, 40, 5, 7, 3},
      {"minus", {{'-', 0}}, 10, 5, 5, 7, 2},
      {"minus at 1", {{'-', 0}}, 1, 1, 5, 7, 2},
      {"minus at 3", {{'-', 0}}, 3, 1, 5, 7, 2},
      {"plus at the largest width", {{'+', 0}}, 20000, 20000, 5, 7, 2},
      {"up", {{0, k::K_UP}}, 10, 10, 5, 6, 2},
      {"down", {{0, k::K_DOWN}}, 10, 10, 5, 8, 2},
      {"left", {{0, k::K_LEFT}}, 10, 10, 4, 7, 2},
      {"right", {{0, k::K_RIGHT}}, 10, 10, 6, 7, 2},
      {"H K P M as the arrows", {{'H', 0}, {'K', 0}, {'P', 0}, {'P', 0}, {'M', 0}}, 10, 10, 5, 8, 6},
      {"other keys draw nothing", {{'q', 0}, {0, k::K_F1}, {k::C_ENTER, 0}, {'h', 0}}, 10, 10, 5, 7, 1},
      {"start width below 1", {}, 0, 1, 5, 7, 1},
  };
  for (const auto& c : cases) {
    for (auto [ch, scan] : c.keys) {
      hb->Push_Idle();
      hb->Push_Key(ch, ch ? k::Scan_Of_Char(ch) : scan);
    }
    Run_Overview(5, 7, c.start_w);
    EXPECT_EQ(Overview.w, c.w) << c.what;
    EXPECT_EQ(Overview.h, c.w) << c.what;
    EXPECT_EQ(Overview.cx, c.cx) << c.what;
    EXPECT_EQ(Overview.cy, c.cy) << c.what;
    EXPECT_EQ(Overview.pictures, c.pictures) << c.what;
    EXPECT_FALSE(Graph.active) << c.what;
    EXPECT_EQ(hb->Pending(), 0u) << c.what;
  }
}

TEST_F(Graphic_Overview_Test, MovedPictureShowsTheNeighbourInTheCentre) {
  Small_World();
  Later_Ext(k::K_RIGHT);
  Until_Waiting([] { Graphic_Overview(0, 0, 10); });
  // (1, 0) is now the centre region at block pixel (38, 48).
  EXPECT_EQ(Pixels(38, 48, 39, 49), "11\n11");
  EXPECT_EQ(Pixels(36, 48, 37, 49), "22\n22");
}

TEST_F(Graphic_Overview_Test, KeysTypedAheadOfThePictureAreDropped) {
  Key('+');
  Key(k::C_ESC);
  Later(k::C_ESC);
  Run([] { Graphic_Overview(0, 0, 10); });
  EXPECT_EQ(Overview.w, 10);
  EXPECT_EQ(Overview.pictures, 1);
  EXPECT_EQ(hb->Pending(), 0u);
}

TEST_F(Graphic_Overview_Test, AspectRatioGivesSquareCells) {
  // Logical pixels half as wide as high: cells of 10 x 5.
  Graph.x_asp = 5000;
  Small_World();
  Until_Waiting([] { Graphic_Overview(0, 0, 10); });
  EXPECT_EQ(Overview.h, 5);
  EXPECT_EQ(Overview.rows, 99);
  EXPECT_EQ(Overview.top_y, -49);
  // (0, 0) covers logical rows 245..249: one block pixel high.
  EXPECT_EQ(Pixels(38, 48, 39, 50), "99\n22\nAA");
}

TEST_F(Graphic_Overview_Test, HugeCellsAndCoordinatesStayInRange) {
  Land(32767, -32768, Sumpf);
  Land(-32768, 32767, Wald);
  Later('+');
  Run_Overview(32767, -32768, 20000);
  EXPECT_EQ(Overview.w, 20000);
  // One cell larger than the screen: the centre region fills it.
  Until_Waiting([] { Graphic_Overview(32767, -32768, 20000); });
  EXPECT_EQ(Pixels_Not_Background(), 80 * 100);
  EXPECT_EQ(Pixels(0, 0, 0, 0), "3");
}

TEST_F(Graphic_Overview_Test, CtrlMinusRestoresTheTextScreen) {
  Small_World();
  Scr.out_attr = 0x30;
  Clear_Area(1, 1, 80, 50);
  Say_Attr(3, 5, "Karte", 0x3F);
  Set_Cursor_Shape(k::Cursor_Shape::Block);
  AddArea(1, 1, 10, 10, 42, Mask_Left_Up);
  ActivateAreas();
  Flush_Screen();
  const std::vector<platform::Cell> before = hb->Cells();
  const int windows = Window_Depth();
  Goto_Region(1, 0);
  const int32_t rec = World.LRegion->RecNo();
  Map_View.cursor_x = 0;
  Map_View.cursor_y = 0;

  hb->Push_Idle();
  hb->Push_Click(5, 5);  // no areas while the picture is shown
  Later(k::C_ESC);
  Run(Show_Overview_Map);
  Flush_Screen();
  EXPECT_EQ(Overview.pictures, 1);
  EXPECT_TRUE(hb->Cells() == before);
  EXPECT_EQ(hb->Cursor(), k::Cursor_Shape::Block);
  EXPECT_EQ(Window_Depth(), windows);
  EXPECT_TRUE(Input.stack.empty());
  ASSERT_EQ(Input.current.areas.size(), 1u);
  EXPECT_EQ(Input.current.areas[0].code, 42);
  EXPECT_TRUE(Input.pending.empty());
  // The region buffer and the list position are as they were.
  EXPECT_EQ(World.Region.X, 1);
  EXPECT_EQ(World.Region.Y, 0);
  EXPECT_EQ(World.LRegion->RecNo(), rec);
}

TEST_F(Graphic_Overview_Test, WithoutGraphicsCtrlMinusReturnsAtOnce) {
  Toolkit_Init(50, true);
  Small_World();
  Say_Attr(1, 1, "Karte", 0x07);
  Flush_Screen();
  const std::vector<platform::Cell> before = hb->Cells();
  Key(k::C_ESC);
  Run(Show_Overview_Map);
  Flush_Screen();
  EXPECT_EQ(hb->Pending(), 1u);  // no key was read
  EXPECT_EQ(Overview.pictures, 0);
  EXPECT_TRUE(hb->Cells() == before);
  EXPECT_EQ(Window_Depth(), 0);
}

}  // namespace
}  // namespace exports_test
