#include "client/views/exports.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "client/store/numbers.h"
#include "client/store/world.h"
#include "client/views/keepregion.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/text.h"

namespace {

constexpr size_t Max_Line = 255;

void Put_Line(std::string& out, std::string line) {
  if (line.size() > Max_Line) line.resize(Max_Line);
  out += line;
  out += "\r\n";
}

struct TPlaced {
  int16_t y, x;
  int32_t order;  // position in LRegion: the first of equal coordinates wins
  char letter;
};

// The regions inside the box in rows by Y and, in a row, by X.  LRegion is
// in that order only after the map file was written sorted; regions the
// report added since stand at its end, so they are sorted here.
std::vector<TPlaced> Regions_In(const TMap_Box& b) {
  std::vector<TPlaced> placed;
  THMListe* list = World.LRegion;
  if (!list || list->Count() == 0) return placed;
  TKeep_Region keep;
  const TRegion& r = World.Region;
  int32_t order = 0;
  for (list->GoTop(); !list->Eof(); list->Skip(1)) {
    ++order;
    if (r.X < b.x1 || r.X > b.x2 || r.Y < b.y1 || r.Y > b.y2) continue;
    placed.push_back({r.Y, r.X, order, Terrain_Table[Terrain_Index(r.Terrain)].Letter});
  }
  keep.Restore();
  std::sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& c) {
    if (a.y != c.y) return a.y < c.y;
    if (a.x != c.x) return a.x < c.x;
    return a.order < c.order;
  });
  return placed;
}

}  // namespace

TMap_Box Parse_Map_Box(std::string_view box_text) {
  std::string_view s = box_text.empty() ? box_text : box_text.substr(1);
  int16_t v[4];
  for (int k = 0; k < 4; ++k) {
    const auto comma = s.find(',');
    v[k] = Read_Int(s.substr(0, comma));
    if (comma != std::string_view::npos) s.remove_prefix(comma + 1);
  }
  TMap_Box b{v[0], v[1], v[2], v[3]};
  if (b.x1 > b.x2) std::swap(b.x1, b.x2);
  if (b.y1 > b.y2) std::swap(b.y1, b.y2);
  return b;
}

std::string Map_Text(const TMap_Box& b) {
  std::string out;
  // Each map column is two characters wide; the labels of even and odd
  // offsets alternate between the first two lines and end above the
  // column's letter.
  std::string l1 = "   ", l2 = "     ", l3 = "     ";
  for (int32_t x = b.x1; x <= b.x2 && l1.size() < Max_Line; x += 2) l1 += Right_Num(x, 4);
  for (int32_t x = b.x1 + 1; x <= b.x2 && l2.size() < Max_Line; x += 2) l2 += Right_Num(x, 4);
  for (int32_t x = b.x1; x <= b.x2 && l3.size() < Max_Line; ++x) l3 += " │"_cp;
  Put_Line(out, l1);
  Put_Line(out, l2);
  Put_Line(out, l3);

  // The body starts with the empty buffer of the row above the box, so an
  // empty line separates it from the header.
  int32_t row = static_cast<int32_t>(b.y1) - 1;
  int32_t last = b.x1 - 1;
  std::string buffer;
  auto next_row = [&] {
    Put_Line(out, buffer);
    ++row;
    buffer = Right_Num(row, 3) + " - ";
    last = b.x1 - 1;
  };
  for (const TPlaced& p : Regions_In(b)) {
    while (row < p.y) next_row();
    if (p.x <= last) continue;  // a second record of the same position
    const size_t gap = static_cast<size_t>(p.x - last - 1) * 2;
    if (buffer.size() <= Max_Line) {
      buffer.append(std::min(gap, Max_Line + 1 - buffer.size()), ' ');
      buffer += p.letter;
      buffer += ' ';
    }
    last = p.x;
  }
  while (row <= b.y2) next_row();
  Put_Line(out, "");

  for (const auto& t : Terrain_Table) Put_Line(out, "  " + std::string(1, t.Letter) + " " + std::string(t.Name));
  return out;
}

TMap_Box Known_Map_Box() {
  TMap_Box b;
  THMListe* list = World.LRegion;
  if (!list || list->Count() == 0) return b;
  TKeep_Region keep;
  const TRegion& r = World.Region;
  bool first = true;
  for (list->GoTop(); !list->Eof(); list->Skip(1)) {
    if (first) {
      b = {r.X, r.Y, r.X, r.Y};
      first = false;
    }
    b.x1 = std::min(b.x1, r.X);
    b.y1 = std::min(b.y1, r.Y);
    b.x2 = std::max(b.x2, r.X);
    b.y2 = std::max(b.y2, r.Y);
  }
  keep.Restore();
  return b;
}

bool Export_Map_Text(std::string_view box_text) {
  // Without corners ("/map" or "/map:" alone) every known region is mapped.
  const TMap_Box box = box_text.size() <= 1 ? Known_Map_Box() : Parse_Map_Box(box_text);
  const std::string text = Map_Text(box);
  // A file that cannot be written is told and the program goes on: ending it
  // here would lose the orders, map and comments not yet saved.
  if (!platform::Write_File_Atomic("map.txt", text)) {
    const int code = platform::Dos_Error(errno);
    INFO(Error_Text(code) + ";;Kann Datei MAP.TXT nicht anlegen!", Info_Back);
    return false;
  }
  if (box.x2 - box.x1 + 1 > Map_Text_Max_Columns)
    INFO("Der Kartenausschnitt ist zu groß;und wird am rechten Rand abgeschnitten."_cp, Info_Note);
  INFO("Karte in Datei MAP.TXT gespeichert.", Info_Note);
  return true;
}

std::string Unit_Numbers_Text() {
  std::string out;
  THMListe* list = World.LRegion;
  if (!list || list->Count() == 0) return out;
  TKeep_Region keep;
  for (list->GoTop(); !list->Eof(); list->Skip(1)) {
    THMListe* units = World.Region.Own_Units;
    if (!units) continue;
    for (units->GoTop(); !units->Eof(); units->Skip(1)) {
      std::string name(World.Einheit.Name.View().substr(0, 10));
      name.resize(10, ' ');
      out += std::to_string(World.Einheit.Number) + "\t" + name + "\r\n";
    }
  }
  keep.Restore();
  return out;
}

void Export_Unit_Numbers() {
  std::string name = "units.txt   ";
  if (!Ask_Text("Ausgabe der Einheitennummern in Datei :", name)) return;
  const std::string file(Trim(name));
  if (file.empty()) return;
  Write_Unit_Numbers(file);
}

bool Write_Unit_Numbers(const std::string& file_name) {
  if (platform::Write_File_Atomic(file_name, Unit_Numbers_Text())) return true;
  INFO("Fehler beim Anlegen der Datei.", Info_Back);
  return false;
}
