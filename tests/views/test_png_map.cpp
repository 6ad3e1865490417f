// The PNG map: its size, the colours of known regions, the marks, the legend
// and what happens when nothing can be written.  The files are decoded with
// libpng.
#include <filesystem>

#include "client/views/pixel_font.h"
#include "client/views/png_map.h"
#include "toolkit/boxes.h"
#include "tests/views/pictures_fixture.h"

namespace pictures_test {
namespace {

class Png_Map_Test : public Pictures_Test {
 protected:
  // Writes the map to map.png and decodes it.
  TDecoded Written() {
    const TPicture_Result r = Write_Png_Map("map.png");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(cp437::To_Utf8(r.message), "Weltkarte in Datei map.png gespeichert.");
    return Decode_Png(Read_File(dir / "map.png"));
  }
  // The picture of the world as it is drawn before encoding.
  static TPng_Picture Drawn() {
    TPng_Picture picture;
    std::string why;
    EXPECT_TRUE(Draw_Png_Map(picture, why)) << why;
    return picture;
  }
  // The top-left pixel of a region's square.
  static std::pair<int, int> Corner(const TPng_Layout& l, int x, int y) {
    return {l.map_left + (x - l.box.x1) * l.cell, l.map_top + (y - l.box.y1) * l.cell};
  }
  // A pixel of the square that no mark covers: the inner bottom-left one.
  static TRgb Ground(const TDecoded& d, const TPng_Layout& l, int x, int y) {
    const auto [px, py] = Corner(l, x, y);
    const int m = Png_Ring_Width(l.cell);
    return d.At(px + m, py + l.cell - m - 1);
  }
};

TEST_F(Png_Map_Test, CellSizeKeepsThePictureWithin2048Pixels) {
  // The largest square that fits, between 4 and 32 pixels.
  for (const int columns : {1, 10, 40, 63, 64, 100, 101, 127, 254, 400, 503, 504, 1000}) {
    const TPng_Layout l = Png_Layout_For({0, 0, static_cast<int16_t>(columns - 1), 9});
    EXPECT_EQ(l.columns, columns);
    EXPECT_EQ(l.rows, 10);
    EXPECT_GE(l.cell, Png_Cell_Min) << columns;
    EXPECT_LE(l.cell, Png_Cell_Max) << columns;
    const int beside_map = l.axis_left + 2 * Png_Margin;
    if (l.cell > Png_Cell_Min) {
      EXPECT_LE(l.width, 2048) << columns;
    }
    if (l.cell < Png_Cell_Max) {
      EXPECT_GT(columns * (l.cell + 1) + beside_map, 2048) << columns << ": a larger square would fit";
    }
    EXPECT_GE(l.width, columns * l.cell + beside_map) << columns;
    EXPECT_GE(l.map_left, l.axis_left + Png_Margin) << columns;
    EXPECT_EQ(l.map_top, Png_Margin + l.axis_top) << columns;
    EXPECT_GE(l.legend_top, l.map_top + 10 * l.cell) << columns;
    EXPECT_GT(l.height, l.legend_top) << columns;
  }
  EXPECT_EQ(Png_Layout_For({0, 0, 0, 0}).cell, 32);
  EXPECT_EQ(Png_Layout_For({0, 0, 99, 99}).cell, 20);
  EXPECT_EQ(Png_Layout_For({-36, -36, 53, 53}).cell, 22);  // the world of the map's bounds
  EXPECT_EQ(Png_Layout_For({-999, 0, 999, 0}).cell, 4);
}

TEST_F(Png_Map_Test, CoordinatesStandAlongTheTopAndTheLeft) {
  Sample_World();
  const TDecoded d = Written();
  const TPng_Picture picture = Drawn();
  const TPng_Layout& l = picture.layout;
  ASSERT_EQ(l.label_step, 1);  // squares of 32 pixels hold every number
  auto ink = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += d.At(x, y) == TRgb{170, 170, 170};
    return n;
  };
  for (int x = l.box.x1; x <= l.box.x2; ++x) {
    const int px = l.map_left + (x - l.box.x1) * l.cell;
    EXPECT_GT(ink(px, l.map_top - l.axis_top, px + l.cell, l.map_top), 6) << x;
  }
  for (int y = l.box.y1; y <= l.box.y2; ++y) {
    const int py = l.map_top + (y - l.box.y1) * l.cell;
    EXPECT_GT(ink(l.map_left - l.axis_left, py, l.map_left, py + l.cell), 6) << y;
  }
  // The top row is y -2: its minus sign stands left of the digit.
  const int sign = ink(l.map_left - l.axis_left, l.map_top, l.map_left - Text_Width("2", l.scale) - 4 * l.scale,
                       l.map_top + l.cell);
  EXPECT_GT(sign, 0) << "the minus sign of -2";
  // Row 4 has no sign.
  const int py4 = l.map_top + 6 * l.cell;
  EXPECT_EQ(ink(l.map_left - l.axis_left, py4, l.map_left - Text_Width("4", l.scale) - 4 * l.scale, py4 + l.cell), 0);

  // A large world: squares of 20 pixels hold no number of two digits at
  // the scale of a wide picture, so every second column has its number.
  Empty_World();
  for (int x = 0; x < 100; ++x) Place(x, 0, Wald);
  const TPng_Layout big = Png_Layout_For(Known_World().box);
  EXPECT_EQ(big.cell, 20);
  EXPECT_EQ(big.label_step, 2);
}

TEST_F(Png_Map_Test, SizeAndTerrainColoursOfKnownRegions) {
  Sample_World();
  const TPng_Picture picture = Drawn();
  const TPng_Layout& l = picture.layout;
  EXPECT_EQ(l.box.x1, -3);
  EXPECT_EQ(l.box.y1, -2);
  EXPECT_EQ(l.box.x2, 6);
  EXPECT_EQ(l.box.y2, 4);
  EXPECT_EQ(l.cell, 32);

  const TDecoded d = Written();
  ASSERT_GT(d.width, 0) << "map.png is a PNG file";
  EXPECT_EQ(d.width, l.width);
  EXPECT_EQ(d.height, l.height);
  std::filesystem::copy_file(dir / "map.png", Artefact("png_map_sample.png"),
                             std::filesystem::copy_options::overwrite_existing);

  const struct {
    int x, y;
    TRgb colour;
    bool faded;
  } cases[] = {
      {-2, -1, Black, false},        // Berge of this turn
      {0, -1, Brown, true},          // Hochland of an older turn
      {1, -1, Brown, false},
      {-1, 0, Green, false},         // Wald
      {0, 0, Light_Green, false},    // Ebene
      {3, 0, Cyan, false},           // Sumpf
      {5, 0, White, true},           // Gletscher, older
      {3, 1, White, false},
      {-2, 1, Yellow, false},        // Wueste
      {2, 2, Magenta, false},        // unbekannt
      {-3, 0, Blue, true},           // Ozean known without details
      {3, 2, Green, true},
  };
  for (const auto& c : cases) {
    const TRgb want = c.faded ? Dimmed(c.colour) : c.colour;
    EXPECT_EQ(Ground(d, l, c.x, c.y), want) << c.x << "," << c.y;
  }
  // Faded colours are told apart from the colours of this turn.
  EXPECT_NE(Dimmed(White), White);
  EXPECT_NE(Dimmed(Brown), Brown);
  EXPECT_NE(Dimmed(Brown), Dimmed(White));
  // Positions without a region show the overview's background; the frame
  // around the map is not part of the world.
  EXPECT_EQ(Ground(d, l, -3, -2), Light_Blue);
  EXPECT_EQ(Ground(d, l, 6, 4), Light_Blue);
  EXPECT_NE(d.At(0, 0), Light_Blue);
  EXPECT_NE(d.At(l.map_left - 1, l.map_top), Light_Blue);
}

TEST_F(Png_Map_Test, MarksOfUnitsCastlesShipsAndMarkedRegions) {
  Sample_World();
  const TDecoded d = Written();
  const TPng_Picture picture = Drawn();
  const TPng_Layout& l = picture.layout;
  ASSERT_GE(l.cell, Png_Icon_Cell);
  const int n = l.cell, m = Png_Ring_Width(n);

  // The ring of a marked region, here and on an older turn's region.
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}}) {
    const auto [px, py] = Corner(l, x, y);
    EXPECT_EQ(d.At(px, py), Light_Magenta) << x << "," << y;
    EXPECT_EQ(d.At(px + n - 1, py + n / 2), Light_Magenta) << x << "," << y;
    EXPECT_EQ(d.At(px + m - 1, py + n - 1), Light_Magenta) << x << "," << y;
  }
  {
    const auto [px, py] = Corner(l, -1, 0);  // not marked
    EXPECT_EQ(d.At(px, py), Green);
  }

  // Castle top left, ship top right (the first ink pixel of each picture,
  // whose pixels are f x f, and the dark edge before it), the own units'
  // dot below them.
  const int f = Png_Icon_Scale(n);
  const int castle_x = m + 1, ship_x = n - m - (5 * f + 2) + 1 + 2 * f, icon_y = m + 1;
  const struct {
    int x, y;
    TRgb castle, ship;  // Light_Blue: none expected
    bool units;
  } cases[] = {
      {0, 0, Light_Green, Light_Green, true},   // own castle, own ship, own units
      {3, 0, Light_Red, Light_Blue, false},     // foreign castle, foreign units only
      {2, 1, Yellow, Yellow, false},            // both sides
      {-2, -1, Light_Blue, Light_Blue, true},   // own units only
      {-1, 0, Light_Blue, Light_Blue, false},   // nothing
  };
  for (const auto& c : cases) {
    const auto [px, py] = Corner(l, c.x, c.y);
    const TRgb ground = Ground(d, l, c.x, c.y);
    if (c.castle == Light_Blue) {
      EXPECT_EQ(d.At(px + castle_x, py + icon_y), ground) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(d.At(px + castle_x, py + icon_y), c.castle) << c.x << "," << c.y;
      EXPECT_EQ(d.At(px + castle_x - 1, py + icon_y - 1), Black) << c.x << "," << c.y;
    }
    if (c.ship == Light_Blue) {
      EXPECT_EQ(d.At(px + ship_x, py + icon_y), ground) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(d.At(px + ship_x, py + icon_y), c.ship) << c.x << "," << c.y;
      EXPECT_EQ(d.At(px + ship_x, py + icon_y - 1), Black) << c.x << "," << c.y;
    }
    // The dot: in the middle, or in the lower half below the icons.
    int white = 0;
    for (int yy = py + n / 3; yy < py + n - m; ++yy)
      for (int xx = px + n / 3; xx < px + n - n / 3; ++xx) white += d.At(xx, yy) == White;
    if (c.units) {
      EXPECT_GE(white, 4) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(white, 0) << c.x << "," << c.y;
    }
  }
}

TEST_F(Png_Map_Test, SmallSquaresMarkALargeWorld) {
  // 400 columns: squares of 5 pixels, marks as single pixels.
  Place(0, 0, Wald);
  World.Region.Own_Castle = true;
  World.Region.Foreign_Ship = true;
  World.Region.Marked = true;
  Store();
  Unit({.number = 3, .party = 42, .lines = {}});
  Place(399, 0, Wueste);
  const TDecoded d = Written();
  const TPng_Picture picture = Drawn();
  const TPng_Layout& l = picture.layout;
  ASSERT_EQ(l.cell, 5);
  EXPECT_LE(d.width, 2048);
  const auto [px, py] = Corner(l, 0, 0);
  EXPECT_EQ(d.At(px, py), Light_Magenta);
  EXPECT_EQ(d.At(px + 1, py + 1), Light_Green);  // castle
  EXPECT_EQ(d.At(px + 3, py + 1), Light_Red);    // ship
  EXPECT_EQ(d.At(px + 2, py + 3), White);        // own units
  EXPECT_EQ(d.At(px + 2, py + 2), Green);
  const auto [qx, qy] = Corner(l, 399, 0);
  EXPECT_EQ(d.At(qx + 2, qy + 2), Yellow);
}

TEST_F(Png_Map_Test, LegendShowsTerrainsAndMarksWithTheirNames) {
  Sample_World();
  const TDecoded d = Written();
  const TPng_Picture picture = Drawn();
  const TPng_Layout& l = picture.layout;

  const std::vector<std::pair<std::string, TRgb>> terrains = {
      {"Berge", Black},   {"Ebene", Light_Green}, {"Gletscher", White}, {"Hochland", Brown},
      {"Ozean", Blue},    {"Sumpf", Cyan},        {"Wald", Green},      {"Wüste", Yellow},
      {"unbekannt", Magenta},
  };
  const std::vector<std::string> marks = {"keine Region",  "ohne aktuelle Details", "markiert",
                                          "eigene Einheiten", "eigene Burg", "fremde Burg",
                                          "eigenes Schiff", "fremdes Schiff", "eigen und fremd"};
  ASSERT_EQ(picture.legend.size(), terrains.size() + marks.size());
  for (size_t i = 0; i < picture.legend.size(); ++i) {
    const TPng_Legend_Item& item = picture.legend[i];
    const std::string caption = cp437::To_Utf8(item.caption);
    EXPECT_EQ(caption, i < terrains.size() ? terrains[i].first : marks[i - terrains.size()]);
    // Below the map, inside the picture.
    EXPECT_GE(item.y, l.legend_top);
    EXPECT_LE(item.y + item.size, l.height);
    EXPECT_LE(item.text_x + Text_Width(item.caption, l.scale), l.width);
    if (i < terrains.size()) {
      EXPECT_EQ(d.At(item.x + item.size / 2, item.y + item.size / 2), terrains[i].second) << caption;
    }
    // The caption is drawn in white where its glyphs have ink, and nowhere
    // after its end.
    int ink = 0, after = 0;
    const int w = Text_Width(item.caption, l.scale), h = Glyph_Height * l.scale;
    for (int y = item.text_y; y < item.text_y + h; ++y) {
      for (int x = item.text_x; x < item.text_x + w; ++x) ink += d.At(x, y) == White;
      for (int x = item.text_x + w; x < item.text_x + w + 4 * l.scale; ++x) after += d.At(x, y) == White;
    }
    EXPECT_GT(ink, 10 * l.scale * l.scale) << caption;
    EXPECT_EQ(after, 0) << caption;
  }
  // The swatch of the regions without details is faded, the one of "keine
  // Region" the background.
  const TPng_Legend_Item& faded = picture.legend[terrains.size() + 1];
  EXPECT_EQ(d.At(faded.x + faded.size / 2, faded.y + faded.size / 2), Dimmed(Light_Green));
  const TPng_Legend_Item& none = picture.legend[terrains.size()];
  EXPECT_EQ(d.At(none.x + none.size / 2, none.y + none.size / 2), Light_Blue);

  // "Wüste": the dots of the ü stand above the letter, where a u has no ink.
  const TPng_Legend_Item& wueste = picture.legend[7];
  const int s = l.scale, gx = wueste.text_x + Glyph_Advance * s;
  int dots = 0;
  for (int y = wueste.text_y + 1 * s; y < wueste.text_y + 2 * s; ++y)
    for (int x = gx; x < gx + Glyph_Width * s; ++x) dots += d.At(x, y) == White;
  EXPECT_EQ(dots, 2 * s * s);
}

TEST_F(Png_Map_Test, FontHasTheLettersOfTheCaptions) {
  for (const char* text : {"Weltkarte der Partei", "Wüste", "ÄÖÜäöüß", "0123456789 ,.()-:/"}) {
    for (const char c : std::string(cp437::From_Utf8(text))) EXPECT_TRUE(Has_Glyph(static_cast<uint8_t>(c))) << c;
  }
  // Letters differ from one another and from the fallback.
  EXPECT_NE(Glyph_Of('u'), Glyph_Of(0x81));
  EXPECT_NE(Glyph_Of('O'), Glyph_Of('Q'));
  EXPECT_FALSE(Has_Glyph(0xB0));
  EXPECT_EQ(Glyph_Of(0xB0), Glyph_Of('?'));
  EXPECT_EQ(Text_Width("", 2), 0);
  EXPECT_EQ(Text_Width("ab", 1), 11);
  EXPECT_EQ(Text_Width("ab", 3), 33);
}

TEST_F(Png_Map_Test, TitleNamesThePartyAndTheTurn) {
  Place(0, 0, Wald);
  const TPng_Picture picture = Drawn();
  EXPECT_EQ(cp437::To_Utf8(Picture_Title()), "Weltkarte der Partei Die Nordlichter (42), Runde 25");
  World.Own_Party = -1;
  World.Report_Turn = 0;
  EXPECT_EQ(Picture_Title(), "Weltkarte");
}

TEST_F(Png_Map_Test, PositionsBeyond9999AreNoRegionsOfThePicture) {
  Place(2, 3, Wald);
  Place(10000, 10000, Ebene, Status_Neighbour);  // what an import of a broken block leaves
  Place(4, 3, Berge);
  const TPng_Picture picture = Drawn();
  EXPECT_EQ(picture.layout.box.x1, 2);
  EXPECT_EQ(picture.layout.box.x2, 4);
  EXPECT_EQ(picture.layout.box.y1, 3);
  EXPECT_EQ(picture.layout.box.y2, 3);
  EXPECT_EQ(Known_World().regions.size(), 2u);
}

TEST_F(Png_Map_Test, NothingWrittenWhenThereIsNothingToDrawOrNoPlaceForIt) {
  // No region at all.
  TPicture_Result r = Write_Png_Map("map.png");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Keine Regionen bekannt:;es gibt nichts zu zeichnen.");
  EXPECT_FALSE(std::filesystem::exists(dir / "map.png"));

  // A world too large for a picture.
  Place(-9000, -9000, Wald);
  Place(9000, 9000, Wald);
  r = Write_Png_Map("map.png");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(cp437::To_Utf8(r.message), "Die bekannte Welt ist zu groß für ein Bild;(18001 x 18001 Regionen).");
  EXPECT_FALSE(std::filesystem::exists(dir / "map.png"));
}

TEST_F(Png_Map_Test, AFileThatCannotBeWrittenIsToldAndWhatStoodThereKept) {
  Place(0, 0, Wald);
  // A directory of that name cannot be replaced by the picture.
  std::filesystem::create_directory(dir / "map.png");
  Write_File(dir / "map.png" / "keep.txt", "kept");
  TPicture_Result r = Write_Png_Map("map.png");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(";;Kann Datei map.png nicht anlegen!"), std::string::npos) << r.message;
  EXPECT_EQ(Read_File(dir / "map.png" / "keep.txt"), "kept");
  r = Write_Png_Map("no/such/dir/map.png");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(";;Kann Datei no/such/dir/map.png nicht anlegen!"), std::string::npos) << r.message;
}

TEST_F(Png_Map_Test, LongFileNamesAreShortenedInTheMessage) {
  Place(0, 0, Wald);
  const std::string name = std::string(60, 'k') + ".png";
  const TPicture_Result r = Write_Png_Map(name);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(std::filesystem::exists(dir / name));
  EXPECT_LE(r.message.size(), Box_Line_Max);
  EXPECT_NE(r.message.find("..."), std::string::npos) << r.message;
  EXPECT_TRUE(r.message.ends_with("kkkk.png gespeichert.")) << r.message;
}

TEST_F(Png_Map_Test, TheWorldListsAreAsBefore) {
  Sample_World();
  Go(3, 0);
  const int32_t rec = World.LRegion->RecNo();
  const std::string name = World.Region.Name.Str();
  ASSERT_TRUE(Write_Png_Map("map.png").ok);
  EXPECT_EQ(World.LRegion->RecNo(), rec);
  EXPECT_EQ(World.Region.Name.Str(), name);
}

}  // namespace
}  // namespace pictures_test
