/*
 * Turns the known world into one HTML page that holds its own style, drawing, data and script.
 * Html_Map_Page takes one snapshot of the regions and builds from it both the JSON block
 * (Put_World) and the SVG map (Put_Svg), which share region coordinates and terrain indexes. The
 * helpers append to a string passed down to them, and game text is turned from code page 437 into
 * UTF-8 before it is escaped. Reading units, orders and objects moves the shared World records, so
 * the page builder saves them first and puts them back at the end. Write_Html_Map refuses an empty
 * world, writes the file and returns the message to show.
 */
#include "client/views/html_map.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>

#include "client/store/numbers.h"
#include "client/views/html_map_assets.h"
#include "client/views/keepregion.h"
#include "client/views/map.h"
#include "client/views/overview.h"
#include "client/views/png_map.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/text.h"

namespace {

// ------------------------------------------------------------ text

std::string Utf8(std::string_view cp) { return cp437::To_Utf8(cp); }

void Put_Int(std::string& out, int64_t v) { out += std::to_string(v); }

// The conversion comes first because Json_String works on UTF-8 and looks for some characters by
// their byte sequence.
void Put_String(std::string& out, std::string_view cp) { out += Json_String(Utf8(cp)); }

// Two digits per component give a fixed length: 255, 128, 0 becomes #ff8000. These seven
// characters and the closing zero fill the buffer exactly.
std::string Hex_Colour(TRgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// The colours of the page from the overview's palette, so that the page, the
// PNG and the overview show the same world alike.
std::string Colour_Rules() {
  const std::array<TRgb, 16> colours = Overview_Colours();
  std::string css;
  for (int i = 0; i < Terrain_Count; ++i) {
    // The number in the class name is the terrain index that Put_Svg writes into each square. The
    // plain class colours a region of the current report, the one with .o the dimmed others, and
    // .sw is a sample with a background instead of a fill.
    const TRgb c = colours[Overview_Color(Terrain_Table[i].Symbol)];
    css += ".t" + std::to_string(i) + "{fill:" + Hex_Colour(c) + "}";
    css += ".o.t" + std::to_string(i) + "{fill:" + Hex_Colour(Dimmed(c)) + "}";
    css += ".sw.t" + std::to_string(i) + "{background:" + Hex_Colour(c) + "}";
  }
  // Both properties are set because fill paints the SVG ground while background paints an HTML
  // element.
  css += "\n#ground,.sw.bg{fill:" + Hex_Colour(colours[Picture_Background]) + ";background:" +
         Hex_Colour(colours[Picture_Background]) + "}";
  // This rule weighs as much as the .sw.t rules above, so it wins by standing after them. The
  // dimmed colour of terrain 1 serves as the sample.
  css += ".sw.o{background:" + Hex_Colour(Dimmed(colours[Overview_Color(Terrain_Table[1].Symbol)])) + "}";
  css += "\n.k-own{fill:" + Hex_Colour(colours[Png_Own]) + "}.k-foreign{fill:" + Hex_Colour(colours[Png_Foreign]) +
         "}.k-both{fill:" + Hex_Colour(colours[Png_Both]) + "}";
  css += "\n#marks{stroke:" + Hex_Colour(colours[Png_Mark_Outline]) + "}#dots{fill:" +
         Hex_Colour(colours[Png_Own_Units]) + "}\n";
  return css;
}

// ------------------------------------------------------------ region data

// The text after the key letter of the region's LObjekte lines: trade lines
// as (good, price), castles and ships as blocks of lines closed by the key
// letter alone, and the description lines.
struct TObject_Lines {
  std::vector<std::pair<int, int32_t>> prices;
  std::vector<std::vector<std::string>> castles, ships;
  std::vector<std::string> text;
};

// A line of a castle or ship block: the key letter alone closes the block.
void Block_Line(std::vector<std::string>& block, std::vector<std::vector<std::string>>& blocks,
                std::string_view rest) {
  // Lines collect in the caller's block until the closing line arrives, so the caller must keep
  // the same block from one call to the next.
  if (!rest.empty()) {
    block.emplace_back(rest);
    return;
  }
  // A closing line with nothing before it adds no empty block.
  if (!block.empty()) blocks.push_back(std::move(block));
  // A vector that was moved from has no guaranteed content, so it is cleared before the next block
  // uses it.
  block.clear();
}

// Walking the list loads each line into World.Objekt, which Html_Map_Page saves and restores. A
// null list gives an empty result.
TObject_Lines Object_Lines(THMListe* objects) {
  TObject_Lines o;
  if (!objects) return o;
  // Castles and ships collect separately, so a line of one kind does not break up an open block of
  // the other.
  std::vector<std::string> castle, ship;
  for (objects->GoTop(); !objects->Eof(); objects->Skip(1)) {
    const std::string_view line = World.Objekt.View();
    if (line.empty()) continue;
    const std::string_view rest = line.substr(1);
    switch (line[0]) {
      case 'H':
        // The good is the byte value of the character after the key letter, not a digit, and the
        // price is the number behind it. A byte of value 5 followed by "120" gives the pair (5,
        // 120). The cast keeps values above 127 positive.
        if (!rest.empty()) o.prices.emplace_back(static_cast<uint8_t>(rest[0]), Read_Long(rest.substr(1)));
        break;
      case 'B': Block_Line(castle, o.castles, rest); break;
      case 'S': Block_Line(ship, o.ships, rest); break;
      case 'R': o.text.emplace_back(rest); break;
      default: break;
    }
  }
  // A block the report left open still counts.
  if (!castle.empty()) o.castles.push_back(std::move(castle));
  if (!ship.empty()) o.ships.push_back(std::move(ship));
  return o;
}

void Put_Lines(std::string& out, const std::vector<std::string>& lines) {
  out += '[';
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += ',';
    Put_String(out, lines[i]);
  }
  out += ']';
}

// Gives an array of arrays, one inner array per castle or ship; without blocks it is an empty
// array, so the field is present either way.
void Put_Blocks(std::string& out, const std::vector<std::vector<std::string>>& blocks) {
  out += '[';
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i) out += ',';
    Put_Lines(out, blocks[i]);
  }
  out += ']';
}

std::string Race_Of(const TEinheit& e) {
  std::string race = e.Race.Str();
  if (!e.Race_2.empty()) race += "/" + e.Race_2.Str();
  return race;
}

// A unit in castle 12 gives "B12" and one on ship 7 gives "S7"; any other location gives the empty
// text.
std::string Location_Of(const TEinheit& e) {
  if (e.Location == 'B' || e.Location == 'S') return std::string(1, e.Location) + std::to_string(e.Location_No);
  return std::string();
}

// Put_Array picks among these overloads by the type of each value: numbers widen to 64 bits,
// strings convert to a view, and a list of lines becomes a nested array.
void Put_Value(std::string& out, int64_t v) { Put_Int(out, v); }
void Put_Value(std::string& out, std::string_view cp) { Put_String(out, cp); }
void Put_Value(std::string& out, const std::vector<std::string>& lines) { Put_Lines(out, lines); }

// A JSON array of the values.
template <typename... T>
void Put_Array(std::string& out, const T&... values) {
  out += '[';
  bool first = true;
  // The fold below calls this from left to right, so the array keeps the order of the arguments.
  // The fields have no names, so their position is what identifies them.
  auto one = [&](const auto& v) {
    if (!first) out += ',';
    first = false;
    Put_Value(out, v);
  };
  (one(values), ...);
  out += ']';
}

// The units of a list: [number, name, persons, race, silver, location,
// [orders]] of own units, [number, name, party, persons, race, location] of
// foreign ones.
void Put_Units(std::string& out, THMListe* units, bool own) {
  // A null list is written as an empty array.
  out += '[';
  bool first = true;
  if (units)
    for (units->GoTop(); !units->Eof(); units->Skip(1)) {
      // The copy keeps the unit's fields steady while its lines are walked below.
      const TEinheit e = World.Einheit;
      if (!first) out += ',';
      first = false;
      if (!own) {
        Put_Array(out, e.Number, e.Name.View(), e.Party, e.Persons, Race_Of(e), Location_Of(e));
        continue;
      }
      // A unit without a silver line is written with 0; if there were several, the last one would
      // count.
      int32_t silver = 0;
      std::vector<std::string> orders;
      if (THMListe* lines = e.Lines)
        for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
          const std::string_view line = World.Attribut.View();
          if (line.empty()) continue;
          // The first byte of a line is its item code. It is made unsigned because a plain char
          // may be negative for codes above 127.
          const auto code = static_cast<uint8_t>(line[0]);
          if (code == Item_Befehl) orders.emplace_back(line.substr(1));
          else if (code == Item_Silber) silver = Read_Long(line.substr(1));
        }
      Put_Array(out, e.Number, e.Name.View(), e.Persons, Race_Of(e), silver, Location_Of(e), orders);
    }
  out += ']';
}

// Bits of the flags field of a region.
enum : int {
  // Each flag has a bit of its own, so they add up: own units and an own ship give 2 + 16 = 18.
  Flag_Marked = 1,
  Flag_Own_Units = 2,
  Flag_Own_Castle = 4,
  Flag_Foreign_Castle = 8,
  Flag_Own_Ship = 16,
  Flag_Foreign_Ship = 32,
};

int Flags_Of(const TRegion& r) {
  return (r.Marked ? Flag_Marked : 0) | (Has_Own_Units(r) ? Flag_Own_Units : 0) |
         (r.Own_Castle ? Flag_Own_Castle : 0) | (r.Foreign_Castle ? Flag_Foreign_Castle : 0) |
         (r.Own_Ship ? Flag_Own_Ship : 0) | (r.Foreign_Ship ? Flag_Foreign_Ship : 0);
}

// [X, Y, name, terrain index, status, flags] and, for a region with
// details, an object with what its panel and screens show.
void Put_Region(std::string& out, const TRegion& r) {
  // The first six values are known by position alone, so a new one may not be put between them.
  out += '[';
  Put_Int(out, r.X);
  out += ',';
  Put_Int(out, r.Y);
  out += ',';
  Put_String(out, r.Name.View());
  out += ',';
  Put_Int(out, Terrain_Index(r.Terrain));
  out += ',';
  Put_Int(out, r.Status);
  out += ',';
  Put_Int(out, Flags_Of(r));
  // A region carries more the more is known of it: six values at status 0 or below, the resource
  // object above 0, and units, prices and buildings only at Status_Current.
  if (r.Status > 0) {
    out += ",{\"res\":[";
    // The order of this list is the meaning of the numbers on the page, since they are written
    // without names.
    const int32_t res[] = {r.Trees, r.Horses, r.Road, r.Peasants, r.Recruits, r.Wage, r.Peasant_Silver,
                           r.Entertainment};
    for (size_t i = 0; i < std::size(res); ++i) {
      if (i) out += ',';
      Put_Int(out, res[i]);
    }
    out += "],\"lux\":";
    Put_Int(out, r.Luxury_Good);
    out += ",\"demand\":";
    Put_Int(out, r.Luxury_Demand);
    if (r.Status == Status_Current) {
      out += ",\"cur\":[";
      Put_Int(out, r.Own_Silver);
      out += ',';
      Put_Int(out, r.Own_Persons);
      out += ',';
      Put_Int(out, r.Foreign_Persons);
      out += ']';
      const TObject_Lines o = Object_Lines(r.Objects);
      out += ",\"prices\":[";
      for (size_t i = 0; i < o.prices.size(); ++i) {
        if (i) out += ',';
        out += '[';
        Put_Int(out, o.prices[i].first);
        out += ',';
        Put_Int(out, o.prices[i].second);
        out += ']';
      }
      out += "],\"castles\":";
      Put_Blocks(out, o.castles);
      out += ",\"ships\":";
      Put_Blocks(out, o.ships);
      out += ",\"text\":";
      Put_Lines(out, o.text);
      out += ",\"own\":";
      Put_Units(out, r.Own_Units, true);
      out += ",\"foreign\":";
      Put_Units(out, r.Foreign_Units, false);
    }
    out += '}';
  }
  out += ']';
}

void Put_World(std::string& out, const TKnown_World& w) {
  out += "{\"title\":";
  Put_String(out, Picture_Title());
  out += ",\"turn\":";
  Put_Int(out, World.Report_Turn);
  out += ",\"party\":";
  Put_Int(out, World.Own_Party);
  out += ",\"box\":[";
  // The corners are region coordinates and both belong to the box.
  Put_Int(out, w.box.x1);
  out += ',';
  Put_Int(out, w.box.y1);
  out += ',';
  Put_Int(out, w.box.x2);
  out += ',';
  Put_Int(out, w.box.y2);
  out += "],\"cell\":";
  // The cell size goes along with the data so that region coordinates can be turned into units of
  // the drawing.
  Put_Int(out, Html_Cell);

  // Where the page starts: the region under the map cursor, else the one
  // with the most own persons.
  int16_t sx = Map_View.cursor_x, sy = Map_View.cursor_y;
  // The cursor may stand where no region is known, so it counts only if the snapshot has a region
  // there.
  bool found = false;
  for (const TRegion& r : w.regions) found = found || (r.X == sx && r.Y == sy);
  if (!found) {
    sx = World.Start_Region.X;
    sy = World.Start_Region.Y;
  }
  out += ",\"start\":[";
  Put_Int(out, sx);
  out += ',';
  Put_Int(out, sy);
  out += "],\"terrains\":[";
  // The place in this array is the terrain index used in the regions and in the colour classes.
  for (int i = 0; i < Terrain_Count; ++i) {
    if (i) out += ',';
    Put_String(out, Terrain_Caption(i));
  }
  out += "],\"goods\":{";
  bool first = true;
  for (const TItem& item : Item_Table) {
    if (item.Kind != 'H') continue;
    if (!first) out += ',';
    first = false;
    // JSON allows only strings as keys, so the code stands in quotes.
    out += '"' + std::to_string(item.Code) + "\":";
    Put_String(out, item.Name);
  }
  out += "},\"parties\":{";
  if (THMListe* parties = World.LPartei) {
    // The walk overwrites World.Partei. It is saved here because Html_Map_Page does not save this
    // record itself.
    const TPartei saved = World.Partei;
    first = true;
    for (parties->GoTop(); !parties->Eof(); parties->Skip(1)) {
      if (!first) out += ',';
      first = false;
      out += '"' + std::to_string(World.Partei.Number) + "\":";
      Put_String(out, World.Partei.Name.View());
    }
    World.Partei = saved;
  }
  out += "},\"regions\":[";
  for (size_t i = 0; i < w.regions.size(); ++i) {
    // A line break after each region keeps the data from becoming one endless line.
    if (i) out += ",\n";
    Put_Region(out, w.regions[i]);
  }
  out += "]}";
}

// ------------------------------------------------------------ the SVG

// A 5 x 5 picture as a path of one rectangle per run of ink, each picture
// pixel a square of `pixel` units: a move to the picture's corner follows
// from the caller, then the runs, each a subpath moved to relative to the
// start of the one before (a closed subpath leaves the pen at its start).
std::string Icon_Runs(const uint8_t (&rows)[5], int pixel) {
  std::string d;
  int px = 0, py = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5;) {
      // The highest of the five bits is the left column: 0x10 shifted by x tests column x.
      if (!(rows[y] & (0x10 >> x))) {
        ++x;
        continue;
      }
      int end = x;
      while (end < 5 && (rows[y] & (0x10 >> end))) ++end;
      const std::string w = std::to_string((end - x) * pixel);
      // With pixel 6 the first ship row 00100 gives "m12 0h6v6h-6z". The second row 00110 starts
      // in the same column one row lower and gives "m0 6h12v6h-12z".
      d += "m" + std::to_string((x - px) * pixel) + " " + std::to_string((y - py) * pixel) + "h" + w + "v" +
           std::to_string(pixel) + "h-" + w + "z";
      // The next move is relative to the start of this run, so the start is remembered, not the
      // end.
      px = x;
      py = y;
      x = end;
    }
  return d;
}

// The same pictures as the PNG map draws.
constexpr uint8_t Castle_Rows[5] = {0b10101, 0b11111, 0b01110, 0b01010, 0b01110};
constexpr uint8_t Ship_Rows[5] = {0b00100, 0b00110, 0b00111, 0b11111, 0b01110};

// The marks of the map are paths, one per kind for each tile of Mark_Tile x
// Mark_Tile regions, so that the browser paints only the tiles in sight and
// no element is needed per mark.
constexpr int Mark_Tile = 8;
// The three castle kinds and the three ship kinds must stay in the order own, foreign, both.
// Side_Of is added to the first of each group, and the class for the colour is found by the
// remainder of 3.
enum { Mark_Ring, Mark_Dot, Castle_Own, Castle_Foreign, Castle_Both, Ship_Own, Ship_Foreign, Ship_Both, Mark_Kinds };

// Gives 0 for own, 1 for foreign and 2 for both. With neither it would also give 1, so callers
// first check that there is something to draw.
int Side_Of(bool own, bool foreign) { return own && foreign ? 2 : own ? 0 : 1; }

void Put_Svg(std::string& out, const TKnown_World& w) {
  const int64_t x0 = static_cast<int64_t>(w.box.x1) * Html_Cell, y0 = static_cast<int64_t>(w.box.y1) * Html_Cell;
  // Both edge regions belong to the box, hence the + 1: from -3 to 5 are 9 cells.
  const int64_t width = (static_cast<int64_t>(w.box.x2) - w.box.x1 + 1) * Html_Cell;
  const int64_t height = (static_cast<int64_t>(w.box.y2) - w.box.y1 + 1) * Html_Cell;
  const std::string vb = std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(width) + " " +
                         std::to_string(height);
  out += "<svg id=\"map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + vb +
         "\" preserveAspectRatio=\"xMidYMid meet\" role=\"img\" aria-label=\"Karte\">\n<defs>";
  // For the legend.
  out += "<symbol id=\"i-castle\" viewBox=\"-1 -1 7 7\"><path d=\"M0 0" + Icon_Runs(Castle_Rows, 1) + "\"/></symbol>";
  // The view box from -1 with size 7 leaves a margin of one picture pixel around the 5 x 5
  // picture.
  out += "<symbol id=\"i-ship\" viewBox=\"-1 -1 7 7\"><path d=\"M0 0" + Icon_Runs(Ship_Rows, 1) + "\"/></symbol>";
  // The ground lies below all squares and shows wherever no region is known.
  out += "</defs>\n<rect id=\"ground\" x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(y0) +
         "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n<g id=\"cells\">";

  // At 6 units per pixel an icon is 30 units wide. The castle covers 5 to 35 of the square, the
  // dot 40 to 60 and the ship 65 to 95, so the three never overlap.
  const std::string castle = Icon_Runs(Castle_Rows, 6), ship = Icon_Runs(Ship_Rows, 6);
  std::map<std::pair<int, int>, std::array<std::string, Mark_Kinds>> tiles;
  // Plain division rounds towards zero and would put -7 to 7 into one tile. This rounds down
  // instead: 7 gives 0, -1 and -8 give -1, and -9 gives -2.
  auto floor_div = [](int v) { return v >= 0 ? v / Mark_Tile : -((-v + Mark_Tile - 1) / Mark_Tile); };
  for (const TRegion& r : w.regions) {
    const int64_t x = static_cast<int64_t>(r.X) * Html_Cell, y = static_cast<int64_t>(r.Y) * Html_Cell;
    const std::string xs = std::to_string(x), ys = std::to_string(y);
    out += "<rect x=\"" + xs + "\" y=\"" + ys + "\" class=\"t" + std::to_string(Terrain_Index(r.Terrain)) +
           (r.Status == Status_Current ? "" : " o") + "\"/>";
    const bool has_castle = r.Own_Castle || r.Foreign_Castle, has_ship = r.Own_Ship || r.Foreign_Ship;
    const bool units = Has_Own_Units(r);
    // Leaving here also avoids creating an empty tile for a region without marks.
    if (!r.Marked && !has_castle && !has_ship && !units) continue;
    auto& tile = tiles[{floor_div(r.X), floor_div(r.Y)}];
    // Each mark starts with an absolute move, so many marks can be joined in one path without
    // depending on the one before. The relative moves of Icon_Runs count from this point.
    auto at = [](int64_t px, int64_t py) { return "M" + std::to_string(px) + " " + std::to_string(py); };
    // The ring is inset by 4 and 92 wide, which leaves 4 units free on each side of a square of
    // 100.
    if (r.Marked) tile[Mark_Ring] += at(x + 4, y + 4) + "h92v92h-92z";
    // Along the top of the square, as the text map has them, leaving the
    // rest for the name and the coordinates: castle, own units, ship.
    if (has_castle) tile[Castle_Own + Side_Of(r.Own_Castle, r.Foreign_Castle)] += at(x + 5, y + 5) + castle;
    if (has_ship) tile[Ship_Own + Side_Of(r.Own_Ship, r.Foreign_Ship)] += at(x + 65, y + 5) + ship;
    // Two half circles of radius 10 form the dot: the first runs 20 units to the right, the second
    // back to the start.
    if (units) tile[Mark_Dot] += at(x + 40, y + 20) + "a10 10 0 1 0 20 0a10 10 0 1 0-20 0z";
  }
  static const char* const side_class[3] = {"k-own", "k-foreign", "k-both"};
  std::string marks, dots, icons;
  for (const auto& [where, tile] : tiles) {
    if (!tile[Mark_Ring].empty()) marks += "<path d=\"" + tile[Mark_Ring] + "\"/>";
    if (!tile[Mark_Dot].empty()) dots += "<path d=\"" + tile[Mark_Dot] + "\"/>";
    // Ship_Foreign is 6 and Castle_Own is 2, so (6 - 2) % 3 = 1 picks "k-foreign".
    for (int k = Castle_Own; k <= Ship_Both; ++k)
      if (!tile[k].empty())
        icons += "<path class=\"" + std::string(side_class[(k - Castle_Own) % 3]) + "\" d=\"" + tile[k] + "\"/>";
  }
  // In SVG later elements cover earlier ones, so the groups lie over the squares in this order:
  // rings, icons, dots, labels. The label group is left empty here.
  out += "</g>\n<g id=\"marks\">" + marks + "</g>\n<g id=\"icons\">" + icons + "</g>\n<g id=\"dots\">" + dots +
         "</g>\n<g id=\"labels\"></g>\n";
  // The two frames come last so that they lie on top of everything, and they start hidden.
  out += "<rect id=\"hov\" width=\"100\" height=\"100\" visibility=\"hidden\"/>"
         "<rect id=\"sel\" width=\"100\" height=\"100\" visibility=\"hidden\"/>\n</svg>\n";
}

}  // namespace

// Each character is looked at once, so the ampersand of a replacement is not escaped again. Quotes
// are replaced too, which makes the result usable in attribute values. Bytes of multi-byte
// characters pass unchanged.
std::string Html_Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Json_String(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Without the unsigned type, bytes above 127 could be negative and would pass the test for
    // control characters below.
    const auto c = static_cast<unsigned char>(utf8[i]);
    char buf[8];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (c < 0x20) {
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
          // The bytes E2 80 A8 and E2 80 A9 are U+2028 and U+2029, which older JavaScript engines
          // take as line ends inside a string.
          out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          // Skips two of the three bytes; the loop itself steps over the third.
          i += 2;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string Html_Map_Page() {
  // Drawing and data both come from this one snapshot, so they show the same regions.
  const TKnown_World w = Known_World();
  // Object_Lines walks through World.Objekt and Put_Units through World.Attribut, so both are
  // saved before Put_World runs.
  const TText_Line saved_object = World.Objekt, saved_attribute = World.Attribut;
  TKeep_Region keep;

  std::string data;
  // The sizes reserved here and below are estimates that only spare reallocations; a larger page
  // still grows as needed.
  data.reserve(w.regions.size() * 160 + 4096);
  Put_World(data, w);

  std::string out;
  out.reserve(data.size() + w.regions.size() * 48 + Html_Map_Style.size() + Html_Map_Script.size() + 8192);
  // Escaped once and used twice, in the page title and in the heading.
  const std::string title = Html_Escape(Utf8(Picture_Title()));
  out += "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"QUARN\">\n<title>" +
         title + "</title>\n<style>\n";
  out += Html_Map_Style;
  // The colour rules follow the fixed style, so they win over rules of equal weight in it.
  out += Colour_Rules();
  out += "</style>\n</head>\n<body>\n<header id=\"bar\">\n<h1>" + title +
         "</h1>\n<form id=\"find\" role=\"search\" autocomplete=\"off\">"
         "<input id=\"q\" type=\"search\" placeholder=\"Name, X,Y oder Nummer\" aria-label=\"Suche\">"
         "<button type=\"submit\">Suchen</button><ol id=\"hits\" hidden></ol></form>\n<div id=\"zoom\">"
         "<button type=\"button\" id=\"zin\" aria-label=\"näher\">+</button>"
         "<button type=\"button\" id=\"zout\" aria-label=\"weiter weg\">−</button>"
         "<button type=\"button\" id=\"zall\">Alles</button></div>\n</header>\n"
         "<main>\n<div id=\"view\" tabindex=\"0\">\n";
  Put_Svg(out, w);
  out += "</div>\n<aside id=\"side\">\n<section id=\"panel\" aria-live=\"polite\"></section>\n"
         "<section id=\"units\"></section>\n<details id=\"legend\"><summary>Legende</summary></details>\n"
         "</aside>\n</main>\n<script type=\"application/json\" id=\"world\">";
  // The data goes in unescaped, since Json_String has already dealt with the characters that
  // matter here. It stands before the script, so it is in the document when the script runs.
  out += data;
  out += "</script>\n<script>\n";
  out += Html_Map_Script;
  out += "</script>\n</body>\n</html>\n";

  // The records are put back only after the last list has been walked.
  keep.Restore();
  World.Objekt = saved_object;
  World.Attribut = saved_attribute;
  return out;
}

// Each way out sets a message, but ok is set only once the file is written.
TPicture_Result Write_Html_Map(const std::string& file_name) {
  TPicture_Result result;
  // The longest text around the name, "Weltkarte in Datei " with " gespeichert.", takes 19 + 13 =
  // 32 characters, so the shortened name still fits on one line of the box.
  const std::string shown = Keep_End(file_name, Box_Line_Max - 32);
  // Tested before writing, so an existing file is left as it is when there is nothing to draw.
  if (Known_World().regions.empty()) {
    result.message = "Keine Regionen bekannt:;es gibt nichts zu zeichnen.";
    return result;
  }
  if (!platform::Write_File_Atomic(file_name, Html_Map_Page())) {
    // errno must be read right after the failed write, before another call can change it.
    result.message = Error_Text(platform::Dos_Error(errno)) + ";;Kann Datei " + shown + " nicht anlegen!";
    return result;
  }
  result.ok = true;
  result.message = "Weltkarte in Datei " + shown + " gespeichert.";
  return result;
}

void Html_Map_Key() { Ask_Picture("HTML-Karte in Datei", "weltkarte.html", Write_Html_Map); }
