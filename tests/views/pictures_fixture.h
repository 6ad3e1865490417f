// The pictures of the world on small worlds: the unit world of the order
// tests (headless screen, own directory, parties, regions, units) with a
// fresh map view, builders for regions with objects and marks, a sample world
// that has something of everything, and the decoding of PNG files.
#pragma once

#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "client/store/regionindex.h"
#include "client/views/map.h"
#include "client/views/pictures.h"
#include "tests/support/unit_world_test.h"

namespace pictures_test {

// Terrain symbols of the table.
enum : uint8_t {
  Berge = 0x1E, Ebene = 0x2D, Gletscher = 0x2A, Hochland = 0x5E, Ozean = 0x7E,
  Sumpf = 0xFA, Wald = 0x05, Wueste = 0x2E, Unbekannt = 0x3F,
};

// The standard EGA colours the overview map shows.
inline const TRgb Black{0, 0, 0}, Blue{0, 0, 170}, Green{0, 170, 0}, Cyan{0, 170, 170}, Magenta{170, 0, 170},
    Brown{170, 85, 0}, Light_Blue{85, 85, 255}, Light_Green{85, 255, 85}, Light_Red{255, 85, 85},
    Light_Magenta{255, 85, 255}, Yellow{255, 255, 85}, White{255, 255, 255};

// A decoded picture: 8-bit RGB, row by row.
struct TDecoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  TRgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline std::ostream& operator<<(std::ostream& os, const TRgb& c) {
  return os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// The file decoded with libpng; width 0 when it is no PNG.
inline TDecoded Decode_Png(const std::string& bytes) {
  TDecoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return d;
  }
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.rgb = std::move(rgb);
  return d;
}

class Pictures_Test : public Unit_World_Test {
 protected:
  void SetUp() override {
    Unit_World_Test::SetUp();
    World.Report_Turn = 25;  // Turn_Code 301 of the unit world
  }

  // Writes the region buffer back to its record.
  static void Store() { Store_Region(); }

  // A region of the terrain; with status 1 with its lists, else without.
  static void Place(int x, int y, uint8_t terrain, int16_t status = Status_Current, std::string_view name = "") {
    Add_Region(x, y, terrain == Ozean ? std::string_view() : name, status, terrain);
  }

  // The sample world, 10 x 7 positions from (-3, -2) to (6, 4): every
  // terrain, regions of this turn, of an older turn and without details,
  // gaps, marks, own and foreign units, castles and ships, prices, and names
  // with umlauts and markup.
  void Sample_World() {
    // Rows of terrain letters (the alternative map characters), a blank
    // where no region is known; capital letters are regions of this turn,
    // small ones of turn 14 (year 2, month 2), "~" ocean without details.
    static const char* const rows[] = {
        " ~~~~~~~  ",
        "~BBhHWW~~ ",
        "~HW+++Ssg~",
        "~DW+++GG~~",
        "~DD+W?ww~ ",
        " ~~+++~~  ",
        "  ~~~~~   ",
    };
    static const char* const names[] = {"Kornfeld", "Eichenrod", "Steinbach", "Marfeld", "Wolfental",
                                        "Grauheim", "Seedorf", "Ulmenau", "Talburg", "Felsbach"};
    int n = 0;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 10; ++i) {
        const char c = rows[j][i];
        if (c == ' ') continue;
        const int x = i - 3, y = j - 2;
        uint8_t terrain = Unbekannt;
        switch (c | 0x20) {
          case 'b': terrain = Berge; break;
          case 'h': terrain = Hochland; break;
          case 'w': terrain = Wald; break;
          case '+': terrain = Ebene; break;
          case 's': terrain = Sumpf; break;
          case 'g': terrain = Gletscher; break;
          case 'd': terrain = Wueste; break;
          case '~': terrain = Ozean; break;
          default: terrain = Unbekannt;
        }
        const bool older = c >= 'a' && c <= 'z';
        const int16_t status = c == '~' ? Status_Neighbour : older ? 202 : Status_Current;
        Place(x, y, terrain, status, names[n++ % 10]);
        TRegion& r = World.Region;
        if (status != Status_Neighbour) {
          r.Trees = static_cast<int16_t>(terrain == Wald ? 300 + 10 * i : 12 * i);
          r.Peasants = static_cast<int16_t>(1000 + 100 * i + j);
          r.Peasant_Silver = 20000 + 1000 * i;
          r.Wage = 12;
          r.Horses = static_cast<int16_t>(5 * j);
          r.Road = static_cast<uint8_t>(10 * j);
          r.Recruits = static_cast<int16_t>(25 + i);
          r.Entertainment = 900 + 10 * i;
          r.Luxury_Demand = 40;
          r.Luxury_Good = 52;
        }
        Store();
      }

    // The capital of the own party: everything the panel and the unit list
    // show.
    Go(0, 0);
    TRegion& r = World.Region;
    r.Name = "Mühlbach"_cp;
    r.Trees = 123;
    r.Horses = 45;
    r.Road = 60;
    r.Peasants = 2345;
    r.Recruits = 58;
    r.Wage = 13;
    r.Peasant_Silver = 45678;
    r.Entertainment = 2284;
    r.Own_Castle = true;
    r.Own_Ship = true;
    r.Marked = true;
    Store();
    Add_Object_Lines({"RRegionsname : Mühlbach"_cp, "RBeschreibung: Ein Tal mit einer alten Mühle."_cp,
                      std::string("H") + char(50) + "-27", std::string("H") + char(52) + "45",
                      "BBurg (12), Groesse: 60, Burg", "B  Name      : Hohenstein",
                      "B  Burgherr  : Einheit (1234), Partei (42)",
                      "B", "SSchiff (5), Langboot 100%", "S  Name   : Möwe"_cp, "S", "R",
                      "RSilber pro Bauer:     $19"});
    Unit({.number = 1234, .name = "Hüter der Mühle"_cp, .party = 42, .persons = 5,
          .lines = {{Item_Silber, "300"}, {Item_Befehl, "LERNE Taktik"}, {Item_Befehl, "; bleibt hier"}},
          .location = 'B', .location_no = 12});
    Unit({.number = 77, .name = "<script>document.title='XSS'</script>", .party = 42, .persons = 2,
          .lines = {{Item_Befehl, "ARBEITE"}}});
    Unit({.number = 501, .name = "Späher"_cp, .party = 7, .persons = 3, .lines = {}, .race = "Elfen"});
    World.Region.Own_Silver = 300;
    Store();

    // A foreign castle with a foreign guard, a region of both sides'
    // castles and ships, a marked region of an older turn.
    Go(3, 0);
    World.Region.Foreign_Castle = true;
    World.Region.Name = "<b>Fett</b>";
    Store();
    Unit({.number = 502, .name = "Wache", .party = 7, .persons = 10, .lines = {}, .guards = true});
    Go(2, 1);
    World.Region.Own_Ship = true;
    World.Region.Foreign_Ship = true;
    World.Region.Own_Castle = true;
    World.Region.Foreign_Castle = true;
    Store();
    Go(4, 0);
    World.Region.Marked = true;
    Store();
    Go(-2, -1);
    Unit({.number = 9, .name = "Bergleute", .party = 42, .persons = 20, .lines = {{Item_Befehl, "MACHE Eisen"}}});
  }

  // Makes the region at (x, y) the current one.
  static void Go(int x, int y) {
    ASSERT_TRUE(Goto_Region(static_cast<int16_t>(x), static_cast<int16_t>(y))) << x << "," << y;
  }

  // The directory of the build tree where tests leave pictures (and the
  // browser its log) for people to look at.
  static std::string Artefact(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(QUARN_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

}  // namespace pictures_test
