// The graphics surface on the text screen: the cell encoding of two block
// pixels, entering and leaving graphics, clipping and sampling of Bar.
#include <cstring>

#include "tests/toolkit/block_pixels.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/palette.h"

namespace {

namespace k = platform;

class Graphics_Test : public Toolkit_Test {
 protected:
  void SetUp() override {
    Toolkit_Test::SetUp();
    Graph_Reset();
  }
  void TearDown() override {
    Graph_Reset();
    Toolkit_Test::TearDown();
  }
  std::string Pixels(int px1, int py1, int px2, int py2) const { return Block_Pixels(*hb, px1, py1, px2, py2); }
};

TEST_F(Graphics_Test, EveryPairOfColoursReadsBackFromItsCell) {
  for (int up = 0; up < 16; ++up)
    for (int low = 0; low < 16; ++low) {
      const platform::Cell c = Block_Cell(static_cast<uint8_t>(up), static_cast<uint8_t>(low));
      EXPECT_EQ(c.attr & 0x80, 0) << up << "/" << low << ": the blink bit is never set";
      const TCell_Pixels p = Cell_Pixels(c);
      EXPECT_EQ(p.upper, up) << up << "/" << low;
      // Two different bright colours: the lower one can only be shown dim.
      const int shown_low = (up >= 8 && low >= 8 && up != low) ? (low & 7) : low;
      EXPECT_EQ(p.lower, shown_low) << up << "/" << low;
    }
}

TEST_F(Graphics_Test, WithSixteenBackgroundsEveryPairReadsBackAsItWas) {
  hb->Set_Bright_Backgrounds_Available(true);
  ASSERT_EQ(Init_Graph(), Graph_Ok);
  for (int up = 0; up < 16; ++up)
    for (int low = 0; low < 16; ++low) {
      const TCell_Pixels p = Cell_Pixels(Block_Cell(static_cast<uint8_t>(up), static_cast<uint8_t>(low)));
      EXPECT_EQ(p.upper, up) << up << "/" << low;
      EXPECT_EQ(p.lower, low) << up << "/" << low;
    }
  Close_Graph();
}

TEST_F(Graphics_Test, GraphicsTakesTheScreenAndHidesTheCursor) {
  Say_Attr(1, 1, "Text", 0x1F);
  Set_Cursor_Shape(k::Cursor_Shape::Block);
  ASSERT_EQ(Init_Graph(), Graph_Ok);
  EXPECT_EQ(Graph_Max_X(), 399);
  EXPECT_EQ(Graph_Max_Y(), 499);
  uint16_t xa = 0, ya = 0;
  Get_Aspect_Ratio(xa, ya);
  EXPECT_EQ(xa, ya);  // block pixels are square
  Flush_Screen();
  EXPECT_EQ(Pixels(0, 0, 3, 1), "0000\n0000");  // cleared to black
  EXPECT_EQ(hb->Cursor(), k::Cursor_Shape::Hidden);
  Close_Graph();
  Flush_Screen();
  EXPECT_EQ(hb->Cursor(), k::Cursor_Shape::Block);
  EXPECT_FALSE(Graph.active);
}

TEST_F(Graphics_Test, SurfaceFollowsTheRowsOfTheScreen) {
  Toolkit_Init(25, false);
  ASSERT_EQ(Init_Graph(), Graph_Ok);
  EXPECT_EQ(Graph_Max_X(), 399);
  EXPECT_EQ(Graph_Max_Y(), 249);
  Set_Fill_Color(4);
  Bar(0, 0, Graph_Max_X(), Graph_Max_Y());
  EXPECT_EQ(Block_Pixel(79, 49), 4);
  EXPECT_EQ(Cell_At(80, 25).attr, Attr(4, 4));
  Close_Graph();
}

TEST_F(Graphics_Test, MonochromeScreenHasNoGraphics) {
  Toolkit_Init(50, true);
  Say_Attr(1, 1, "Text", 0x07);
  EXPECT_EQ(Detect_Graph(), Graph_No_Driver);
  EXPECT_EQ(Init_Graph(), Graph_Not_Detected);
  EXPECT_FALSE(Graph.active);
  EXPECT_EQ(Cells(1, 1, 4, 1), "Text");
  Bar(0, 0, 399, 499);  // ignored while graphics is off
  EXPECT_EQ(Cells(1, 1, 4, 1), "Text");
}

TEST_F(Graphics_Test, BarFillsThePixelsWhoseCentresItCovers) {
  ASSERT_EQ(Init_Graph(), Graph_Ok);
  struct Case {
    int64_t x1, y1, x2, y2;
    const char* pixels;  // block pixels 0..5 x 0..3 afterwards
  } cases[] = {
      // 10 x 10 logical pixels: 2 x 2 block pixels
      {0, 0, 9, 9, "EE0000\nEE0000\n000000\n000000"},
      // corners in any order
      {9, 9, 0, 0, "EE0000\nEE0000\n000000\n000000"},
      // a pixel's centre (2 of 0..4) must be covered
      {0, 0, 1, 1, "000000\n000000\n000000\n000000"},
      {2, 2, 2, 2, "E00000\n000000\n000000\n000000"},
      {3, 8, 12, 16, "000000\n000000\n0EE000\n000000"},
      // clipped at the edges, also far outside
      {-1000, -1000, 7, 7, "EE0000\nEE0000\n000000\n000000"},
      {-5000000000LL, 12, 5000000000LL, 13, "000000\n000000\nEEEEEE\n000000"},
      {400, 0, 900, 900, "000000\n000000\n000000\n000000"},
  };
  for (const auto& c : cases) {
    Set_Fill_Color(0);
    Bar(0, 0, Graph_Max_X(), Graph_Max_Y());
    Set_Fill_Color(14);
    Bar(c.x1, c.y1, c.x2, c.y2);
    Flush_Screen();
    EXPECT_EQ(Pixels(0, 0, 5, 3), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // The right and bottom edges are reached.
  Bar(395, 495, 399, 499);
  EXPECT_EQ(Block_Pixel(79, 99), 14);
  Close_Graph();
}

TEST_F(Graphics_Test, StandardColoursWhileGraphicsIsOn) {
  uint8_t program[64][3];
  Standard_Palette(program);
  program[1][0] = 63;  // the program's own blue
  Set_Palette_Now(program);
  ASSERT_EQ(Init_Graph(), Graph_Ok);
  uint8_t standard[64][3];
  Standard_Palette(standard);
  EXPECT_EQ(std::memcmp(hb->Palette(), standard, sizeof standard), 0);
  Close_Graph();
  EXPECT_EQ(std::memcmp(hb->Palette(), program, sizeof program), 0);
  EXPECT_EQ(std::memcmp(Palette.shown, program, sizeof program), 0);
}

}  // namespace
