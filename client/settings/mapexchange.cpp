#include "client/settings/mapexchange.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "client/settings/config.h"
#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/files.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TMap_Exchange Map_Exchange;

// Assigning a fresh object also drops a trace function that was set before.
void Map_Exchange_Init() { Map_Exchange = TMap_Exchange{}; }

namespace {

constexpr std::string_view CRLF = "\r\n";

void Log(std::string_view line) {
  if (Map_Exchange.trace) Map_Exchange.trace(line);
}

// substr throws when pos lies beyond the end; here a line that is too short just gives an empty
// value.
std::string_view From(std::string_view s, size_t pos) { return pos < s.size() ? s.substr(pos) : std::string_view(); }

// Both halves pass through uint16_t, so that the sign of a negative y does not spill into the bits
// of x: -1, 2 gives 0xFFFF0002.
uint32_t Key(int16_t x, int16_t y) {
  return static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
}

std::string Coordinates(int16_t x, int16_t y) { return std::to_string(x) + "," + std::to_string(y); }

bool Read_All(const std::string& path, std::string& out) { return platform::Read_File(path, out); }

// A box line holds at most 74 characters; a longer one ends the program.  A
// file name that does not fit into the room its message leaves keeps its
// end.
std::string Shown_Name(const std::string& name, std::string_view before, std::string_view after) {
  // before and after must be the texts that share the box line with the name, and together shorter
  // than that line, because the subtraction is unsigned.
  return Keep_End(name, Box_Line_Max - before.size() - after.size());
}

// The number after the first '$' (an exported money value); without one the
// text from column 13.
std::string_view Money_Text(std::string_view line) {
  size_t d = line.find('$');
  return d == std::string_view::npos ? From(line, 12) : line.substr(d + 1);
}

// Applies a detail line to the region in the buffer; false for a line that
// is none of them.  Ocean regions carry no name: a terrain line decides
// between none and the block's name, so that a former ocean that turns to
// land takes the name its block gives.
bool Apply_Detail(std::string_view line, TRegion& r, std::string_view name) {
  const std::string up = Upper_437(line.substr(0, std::min<size_t>(line.size(), 8)));
  auto is = [&up](std::string_view word) { return up.compare(0, word.size(), word) == 0; };
  const std::string_view value = From(line, 12);
  if (is("TERRAIN")) {
    const std::string wanted = Upper_437(Trim(value));
    for (const auto& t : Terrain_Table) {
      if (Upper_437(t.Name) != wanted) continue;
      r.Terrain = t.Symbol;
      r.Name.Set(r.Terrain == Terrain_Ocean ? std::string_view() : name);
      break;
    }
  } else if (is("BAEUME")) {
    r.Trees = Read_Int(value);
  } else if (is("BAUERN")) {
    r.Peasants = Read_Int(value);
  } else if (is("BSILBER")) {
    r.Peasant_Silver = Read_Long(Money_Text(line));
  } else if (is("LOHN")) {
    r.Wage = Read_Int(Money_Text(line));
  } else if (is("PFERDE")) {
    r.Horses = Read_Int(value);
  } else if (is("STRASSE")) {
    r.Road = static_cast<uint8_t>(std::clamp<int64_t>(Read_Number(value), 0, 100));
  } else if (is("LUXUSG.")) {
    r.Luxury_Good = Item_Code(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- export

std::string Export_Block(const TRegion& r, bool reduced, int16_t turn_code) {
  int16_t status = r.Status;
  if (reduced || r.Terrain == Terrain_Ocean || status < 0) status = 0;

  std::string name = r.Name.Str();
  std::replace(name.begin(), name.end(), ',', ' ');
  const std::string coords = r.X > 9999 || r.Y > 9999 ? std::string() : Coordinates(r.X, r.Y);
  std::string out = "Region " + name + ", (" + coords + "), Informationsalter : ";
  if (status == Status_Current)
    out += "aktuell (" + Zero_Pad(turn_code, 4) + ")";
  else if (status > 1)
    out += Zero_Pad(status, 4);
  else
    out += "-";
  out += CRLF;
  out += "Terrain   : " + std::string(Terrain_Table[static_cast<size_t>(Terrain_Index(r.Terrain))].Name);
  out += CRLF;
  if (status > 0) {
    const TItem* luxury = r.Luxury_Good == No_Luxury_Good ? nullptr : Item_Of_Code(r.Luxury_Good);
    out += "Baeume    : " + Right_Num(r.Trees, 6);
    out += CRLF;
    out += "Bauern    : " + Right_Num(r.Peasants, 6);
    out += CRLF;
    out += "BSilber   : " + Money_Str(r.Peasant_Silver, false, 12);
    out += CRLF;
    out += "Lohn      : " + Money_Str(r.Wage, false, 12);
    out += CRLF;
    out += "Pferde    : " + Right_Num(r.Horses, 6);
    out += CRLF;
    out += "Strasse   :   " + Right_Num(r.Road, 3) + "%";
    out += CRLF;
    out += "LuxusG.   : " + (luxury ? std::string(luxury->Name) : std::string());
    out += CRLF;
  }
  out += CRLF;
  return out;
}

std::string Export_Text(bool marked_only, bool reduced, std::string_view date_text) {
  std::string out = "Kartendaten exportiert mit QUARN V" + std::string(Program_Version) + " am " +
                    std::string(date_text.substr(0, 10));
  out += CRLF;
  out += CRLF;
  THMListe& l = *World.LRegion;
  // Both the record number and a copy of the buffer are kept, since the walk below loads one
  // record after the other into World.Region.
  const TRegion saved = World.Region;
  const int32_t saved_rec = l.RecNo();
  auto restore = [&] {
    // Go loads the record into the buffer, so the saved copy must be put back after it. The range
    // check covers a list that stood on no record.
    if (saved_rec >= 1 && saved_rec <= l.Count()) l.Go(saved_rec);
    World.Region = saved;
  };
  for (l.GoTop(); !l.Eof(); l.Skip(1)) {
    const TRegion& r = World.Region;
    // Tested before the status, so an unmarked empty position does not stop an export of the
    // marked regions.
    if (marked_only && !r.Marked) continue;
    if (r.Status == Status_Empty_Position) {
      restore();
      Internal_Error("-1 bei Export;Export_Map, QUARN_R");
      return {};
    }
    out += Export_Block(r, reduced, World.Turn_Code);
  }
  restore();
  return out;
}

void Export_Map() {
  const char marked = INFO("Nur markierte Regionen exportieren?;(ansonsten alle Regionen)", Info_Yes_No_Esc);
  if (marked != 'J' && marked != 'N') return;
  const char reduced = INFO("Reduzierte Terraininformationen exportieren;(Sonst alle Daten)", Info_Yes_No_Esc);
  if (reduced != 'J' && reduced != 'N') return;
  Export_Map_To(Settings.export_name, marked == 'J', reduced == 'J');
}

bool Export_Map_To(const std::string& name, bool marked_only, bool reduced) {
  std::string path = name.empty() ? std::string() : platform::Find_File(name);
  if (path.empty()) path = name;
  // Appending keeps what the file holds; the whole file is then replaced in
  // one step, so that a failed write never leaves half of it.  Only a file
  // that does not exist is created anew; one that cannot be read is not
  // overwritten.
  std::string bytes;
  bool ok = !path.empty();
  if (ok && !Settings.export_overwrite && platform::File_Exists(path)) ok = Read_All(path, bytes);
  if (ok) {
    bytes += Export_Text(marked_only, reduced, Date_Text());
    ok = platform::Write_File_Atomic(path, bytes);
  }
  if (!ok) {
    INFO("Bekomme keinen Zugriff auf;Datei " + Shown_Name(name, "Datei ", ""), Info_Back | Info_Literal);
    return false;
  }
  INFO("Regionen exportiert;" + Shown_Name(name, "", ""), Info_Note | Info_Literal);
  return true;
}

// ---------------------------------------------------------------- import

bool Is_Region_Line(std::string_view line) {
  return line.size() >= 6 && Upper_437(line.substr(0, 6)) == "REGION";
}

TRegion_Line Parse_Region_Line(std::string_view line) {
  TRegion_Line h;
  const std::string_view rest = From(line, 7);
  const size_t comma = rest.find(',');
  h.name = std::string(rest.substr(0, comma));
  const std::string_view after = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);

  // The coordinates between the next parentheses.
  std::string_view coords, tail;
  const size_t open = after.find('(');
  const size_t close = open == std::string_view::npos ? open : after.find(')', open + 1);
  if (close != std::string_view::npos) {
    coords = after.substr(open + 1, close - open - 1);
    tail = after.substr(close + 1);
  }
  const size_t sep = coords.find(',');
  if (sep != std::string_view::npos) {
    const int64_t x = Read_Number(coords.substr(0, sep));
    const int64_t y = Read_Number(coords.substr(sep + 1));
    if (x >= -10000 && x <= 10000 && y >= -10000 && y <= 10000) {
      h.x = static_cast<int16_t>(x);
      h.y = static_cast<int16_t>(y);
    }
  }
  // 10000, 10000 stands for "no coordinates": no region may be put there.
  h.coordinates = !(h.x == 10000 && h.y == 10000);

  // The age after ", ... :".
  if (size_t c = tail.find(','); c != std::string_view::npos) tail.remove_prefix(c + 1);
  if (size_t c = tail.find(':'); c != std::string_view::npos) tail.remove_prefix(c + 1);
  const std::string age(Trim(tail));
  int64_t v = 0;
  if (age == "-")
    v = 0;
  else if (Upper_437(std::string_view(age).substr(0, 7)) == "AKTUELL")
    v = Read_Number(From(age, 9).substr(0, 4));
  else
    v = Read_Number(age);
  // A negative status would mark an empty map position and 1 a region of
  // this report (with unit lists): neither can come from a file.
  if (v < 0 || v == Status_Current) v = 0;
  h.age = static_cast<int16_t>(std::min<int64_t>(v, 32767));
  return h;
}

TImport_Result Merge_Map_Text(std::string_view bytes) {
  TImport_Result res;
  res.read = true;
  THMListe& l = *World.LRegion;
  const int16_t saved_x = World.Region.X, saved_y = World.Region.Y;
  World.Map_Changed = true;

  // The first record of every coordinate pair, as a walk from the top would
  // find it; kept up to date with the regions appended below.
  std::unordered_map<uint32_t, int32_t> first;
  first.reserve(static_cast<size_t>(l.Count()) * 2 + 16);
  int32_t n = 1;
  for (l.GoTop(); !l.Eof(); l.Skip(1), ++n) first.emplace(Key(World.Region.X, World.Region.Y), n);

  bool details = false;  // the current record takes the detail lines
  std::string name;       // the name its block gives
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;

    if (!Is_Region_Line(line)) {
      if (details && Apply_Detail(line, World.Region, name)) l.Replace();
      continue;
    }
    const TRegion_Line h = Parse_Region_Line(line);
    const std::string where = h.name + " " + Coordinates(h.x, h.y);
    details = false;
    if (!h.coordinates) {
      ++res.ignored;
      Log("ignore region " + where);
      continue;
    }
    auto it = first.find(Key(h.x, h.y));
    if (it != first.end()) {
      l.Go(it->second);
      TRegion& r = World.Region;
      // Information of the current report is never overwritten.
      const bool update = r.Status != Status_Current &&
                          (r.Terrain == Terrain_Unknown || (h.age != 0 && h.age >= r.Status));
      if (!update) {
        ++res.ignored;
        Log("ignore region " + where);
        continue;
      }
      r.Name.Set(r.Terrain == Terrain_Ocean ? std::string_view() : std::string_view(h.name));
      r.Status = h.age;
      l.Replace();
      ++res.updated;
      Log("update region " + where);
    } else {
      Reset_Region(true);
      TRegion& r = World.Region;
      r.X = h.x;
      r.Y = h.y;
      r.Name.Set(h.name);
      r.Status = h.age;
      l.Appende();
      const int32_t rec = l.Count();
      first.emplace(Key(h.x, h.y), rec);
      Index_Add(h.x, h.y, rec);
      ++res.inserted;
      Log("insert region " + where + " hinzu");
    }
    details = true;
    name = h.name;
  }
  Goto_Region(saved_x, saved_y);
  return res;
}

TImport_Result Import_Map(const std::string& file_name) {
  if (file_name.empty()) return {};
  const std::string path = platform::Find_File(file_name);
  std::string bytes;
  // The whole file is in memory before the first record changes, so a file that cannot be read
  // leaves the map as it is.
  if (!platform::File_Exists(path) || !Read_All(path, bytes)) {
    INFO("Kann Importdatei " + Shown_Name(file_name, "Kann Importdatei ", " nicht lesen!") + " nicht lesen!",
         Info_Back | Info_Literal);
    return {};
  }
  Wait_Box("Imporiere Karte " + file_name);
  Log("import map");
  TImport_Result res = Merge_Map_Text(bytes);
  Log("map input done");
  Close_Wait_Box();
  INFO("Karteninformationen aus Datei " + Shown_Name(file_name, "Karteninformationen aus Datei ", " importiert.") +
           " importiert.",
       Info_Note | Info_Literal);
  return res;
}
