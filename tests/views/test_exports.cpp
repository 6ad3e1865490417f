// The text map of a box (map.txt) and the unit number list.
#include <filesystem>
#include <sstream>
#include <vector>

#include "client/store/regionindex.h"
#include "platform/country.h"
#include "tests/views/exports_fixture.h"

namespace exports_test {
namespace {

// Checks two text exports: the map of a box of regions, and the list of own units with their
// numbers. The tests build a small world and compare the returned text whole or line by line. Then
// they run the exporting commands with queued keys and check the screen messages and the files in
// the test directory. Map text comes as CP437 with CR LF and is turned into UTF-8 lines before
// comparing. Several tests also check that an export leaves the current region where it was.
class Map_Text_Test : public Exports_Test {
 protected:
  static std::vector<std::string> Lines(const std::string& cp_text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < cp_text.size()) {
      size_t end = cp_text.find("\r\n", pos);
      EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
      // A missing CR LF is recorded as a failure, but the rest still becomes the last line; pos
      // then lies past the end and the loop stops.
      if (end == std::string::npos) end = cp_text.size();
      out.push_back(cp437::To_Utf8(cp_text.substr(pos, end - pos)));
      pos = end + 2;
    }
    return out;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  // The tail of an expected map, in UTF-8 with plain line feeds to match what Joined returns.
  static const std::string& Legend() {
    static const std::string legend =
        "  B Berge\n  + Ebene\n  G Gletscher\n  H Hochland\n  . Ozean\n  S Sumpf\n  W Wald\n  D Wueste\n"
        "  ? unbekannt\n";
    return legend;
  }
  std::string Map_File() const { return Read_File(dir / "map.txt"); }
};

// Corners are sorted per axis after reading, and numbers are held to the 16-bit range: 99999
// becomes 32767 and, being larger than 0, ends up as x2.
TEST_F(Map_Text_Test, BoxTextReadsFourCorners) {
  const struct {
    const char* text;
    int x1, y1, x2, y2;
  } cases[] = {
      {"(1,2,3,4)", 1, 2, 3, 4},
      {"(3,4,1,2)", 1, 2, 3, 4},       // corners in any order
      {"(-5,7,5,-7)", -5, -7, 5, 7},
      {":0,0,12,9", 0, 0, 12, 9},      // any first character ("/map:...")
      {"(,,3,4)", 0, 0, 3, 4},         // an empty position reads as 0
      {"(5)", 5, 5, 5, 5},             // without "," the number is read again
      {"", 0, 0, 0, 0},
      {"(99999,-99999,0,0)", 0, -32768, 32767, 0},
  };
  for (const auto& c : cases) {
    const TMap_Box b = Parse_Map_Box(c.text);
    EXPECT_EQ(b.x1, c.x1) << c.text;
    EXPECT_EQ(b.y1, c.y1) << c.text;
    EXPECT_EQ(b.x2, c.x2) << c.text;
    EXPECT_EQ(b.y2, c.y2) << c.text;
  }
  // Where "," groups thousands, it still separates the corners.
  platform::Country us;
  us.decimal_sep = '.';
  us.thousands_sep = ',';
  platform::Set_Country_Settings(us);
  const TMap_Box b = Parse_Map_Box("(1,2,3,4)");
  // Default settings go back before the checks, so the comma grouping does not stay in force for
  // later tests.
  platform::Set_Country_Settings(platform::Country{});
  EXPECT_EQ(b.x1, 1);
  EXPECT_EQ(b.y1, 2);
  EXPECT_EQ(b.x2, 3);
  EXPECT_EQ(b.y2, 4);
}

// A row starts with the y number in three places and " - ", then takes two characters per column,
// so the first region's letter is the seventh character. The x labels alternate between two lines;
// with a single column the second holds only its five leading blanks.
TEST_F(Map_Text_Test, OneRegionBox) {
  Land(3, 4, Wald);
  EXPECT_EQ(Joined(Lines(Map_Text(Parse_Map_Box("(3,4,3,4)")))),
            "      3\n"
            "     \n"
            "      │\n"
            "\n"
            "  4 - W \n"
            "\n" +
                Legend());
}

TEST_F(Map_Text_Test, RowsAndColumnsOfABox) {
  // In list order as a report leaves it: not sorted by position.  (5, 0) and
  // (0, -2) lie outside the box; the second record of (-1, -1) is not drawn.
  Land(0, 1, Ebene);
  // 'Z' is not a letter of the legend, so this region is drawn as "?".
  Land(2, 1, 'Z');
  Land(-1, -1, Berge);
  Land(5, 0, Wald);
  Land(1, -1, Ozean);
  Land(0, -2, Wald);
  Land(-1, -1, Gletscher);
  Goto_Region(5, 0);
  const int32_t rec = World.LRegion->RecNo();
  // The corners are given in reverse. A row ends after its last region: row 0 has none and stops
  // after the dash, row -1 stops after x = 1 although the box reaches 2.
  EXPECT_EQ(Joined(Lines(Map_Text(Parse_Map_Box("(2,1,-1,-1)")))),
            "     -1   1\n"
            "        0   2\n"
            "      │ │ │ │\n"
            "\n"
            " -1 - B   . \n"
            "  0 - \n"
            "  1 -   +   ? \n"
            "\n" +
                Legend());
  // Drawing walks the region list, so both the buffer and the record number must be back at (5,
  // 0), a region outside the box.
  EXPECT_EQ(World.Region.X, 5);
  EXPECT_EQ(World.LRegion->RecNo(), rec);
}

// Labels have four places and row numbers three; a longer number widens its line instead of losing
// digits.
TEST_F(Map_Text_Test, WideNumbersAreNotCut) {
  Land(-1000, -100, Hochland);
  const auto lines = Lines(Map_Text(Parse_Map_Box("(-1000,-100,-1000,-100)")));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "   -1000");
  EXPECT_EQ(lines[4], "-100 - H ");
}

TEST_F(Map_Text_Test, WritesMapTxtAndSaysSo) {
  Land(0, 0, Berge);
  Until_Waiting([] { Export_Map_Text("(0,0,0,0)"); });
  EXPECT_TRUE(On_Screen("Karte in Datei MAP.TXT gespeichert."));
  EXPECT_FALSE(On_Screen("abgeschnitten"));
  EXPECT_EQ(Map_File(), Map_Text(Parse_Map_Box("(0,0,0,0)")));
}

// "/map" or "/map:" without corners: the box of every known region.
TEST_F(Map_Text_Test, SwitchWithoutCornersMapsEveryKnownRegion) {
  Land(0, 1, Ebene);
  Land(5, 3, Wald);
  Land(2, -1, Berge);
  Goto_Region(5, 3);
  const int32_t rec = World.LRegion->RecNo();
  for (const char* box : {"", ":"}) {
    Fresh_Screen();
    Until_Waiting([box] { Export_Map_Text(box); });
    // The box spans the smallest and largest x and y of the three regions. Parse_Map_Box alone
    // would read "" as (0,0,0,0), so the export must treat missing corners itself.
    EXPECT_EQ(Map_File(), Map_Text(TMap_Box{0, -1, 5, 3})) << '"' << box << '"';
    EXPECT_EQ(World.LRegion->RecNo(), rec);
  }
}

TEST_F(Map_Text_Test, BoxOf125ColumnsFitsAnd126AreCut) {
  for (int x = 0; x <= 125; ++x) Land(x, 0, Ebene);
  Until_Waiting([] { Export_Map_Text("(0,0,124,0)"); });
  EXPECT_FALSE(On_Screen("abgeschnitten"));
  auto lines = Lines(Map_File());
  ASSERT_GE(lines.size(), 5u);
  // Counted in UTF-8 bytes, where the tick mark takes three, so this is 505 bytes for 255
  // characters.
  EXPECT_EQ(lines[2].size(), 5u + 125 * std::string(" │").size());
  EXPECT_EQ(lines[4].size(), 255u);  // the row's last blank is cut

  Fresh_Screen();
  Until_Waiting([] { Export_Map_Text("(0,0,125,0)"); });
  EXPECT_TRUE(On_Screen("Der Kartenausschnitt ist zu groß"));
  EXPECT_TRUE(On_Screen("und wird am rechten Rand abgeschnitten."));
  hb->Push_Idle();
  // Answers the warning in the next run, which starts the export afresh and gets as far as the
  // saved message.
  Key(k::C_ENTER);
  Fresh_Screen();
  Until_Waiting([] { Export_Map_Text("(0,0,125,0)"); });
  EXPECT_TRUE(On_Screen("Karte in Datei MAP.TXT gespeichert."));
  lines = Lines(Map_File());
  for (const auto& l : lines) EXPECT_LE(cp437::From_Utf8(l).size(), 255u) << l;
  // Three blanks and 63 labels of four places, for x = 0, 2 to 124, give 3 + 252 = 255.
  EXPECT_EQ(cp437::From_Utf8(lines[0]).size(), 255u);  // 63 labels
  EXPECT_EQ(lines[4], "  0 - " + [] {
    std::string s;
    for (int i = 0; i < 125; ++i) s += "+ ";
    return s;
  }().substr(0, 249));
}

TEST_F(Map_Text_Test, FileThatCannotBeWrittenIsToldAndTheProgramGoesOn) {
  // A directory with the file's name makes creating the file fail.
  std::filesystem::create_directory(dir / "map.txt");
  Until_Waiting([] { Export_Map_Text("(0,0,0,0)"); });
  EXPECT_TRUE(On_Screen("Kann Datei MAP.TXT nicht anlegen!"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ifehler.tmp"));
  hb->Push_Idle();
  Key(k::C_ENTER);
  Run([] { Export_Map_Text("(0,0,0,0)"); });  // no exit: the box is answered and the export returns
  EXPECT_TRUE(std::filesystem::is_directory(dir / "map.txt"));
}

class Unit_Numbers_Test : public Exports_Test {
 protected:
  void Units_World() {
    Region(5, 5, "Hochwald");
    Unit_Spec a;
    a.number = 12;
    a.name = "Hans";
    Unit(a);
    Unit_Spec f;
    f.number = 99;
    f.name = "Fremde";
    f.party = 7;
    Unit(f);
    Unit_Spec b;
    b.number = 7;
    b.name = "Bergleute am Fluss";
    Unit(b);
    Land(6, 5, Ozean);
    Region(7, 5, "Tal");
    Unit_Spec c;
    c.number = 123456;
    c.name = "Alpha Beta Gamma";
    Unit(c);
  }
  // Units come in list order, not by number, and the foreign unit 99 is left out. Names are padded
  // or cut to ten characters: "Hans" gets six blanks, "Bergleute am Fluss" keeps "Bergleute" and
  // one blank.
  static constexpr const char* Expected = "12\tHans      \r\n7\tBergleute \r\n123456\tAlpha Beta\r\n";
};

TEST_F(Unit_Numbers_Test, OwnUnitsWithNumberTabAndName) {
  Units_World();
  // The current region is the ocean without units between the two others, so the walk over the
  // list has to return to it.
  Goto_Region(6, 5);
  EXPECT_EQ(Unit_Numbers_Text(), Expected);
  EXPECT_EQ(World.Region.X, 6);
}

TEST_F(Unit_Numbers_Test, AsksForTheFileAndWritesIt) {
  Units_World();
  Until_Waiting(Export_Unit_Numbers);
  EXPECT_TRUE(On_Screen("Ausgabe der Einheitennummern in Datei : : units.txt"));
  Fresh_Screen();
  Key(k::C_ENTER);
  // The second run finds Enter already queued and so accepts the offered file name.
  Run(Export_Unit_Numbers);
  EXPECT_EQ(Read_File(dir / "units.txt"), Expected);  // the name without its blanks
}

TEST_F(Unit_Numbers_Test, EscapeWritesNothing) {
  Units_World();
  Key(k::C_ESC);
  Run(Export_Unit_Numbers);
  EXPECT_FALSE(std::filesystem::exists(dir / "units.txt"));
  // Escape must also close the window of the question.
  EXPECT_EQ(Window_Depth(), 0);
}

TEST_F(Unit_Numbers_Test, FileThatCannotBeCreatedIsTold) {
  Units_World();
  std::filesystem::create_directory(dir / "units.txt");
  Key(k::C_ENTER);
  Until_Waiting(Export_Unit_Numbers);
  EXPECT_TRUE(On_Screen("Fehler beim Anlegen der Datei."));
}

}  // namespace
}  // namespace exports_test
