/*
 * Holds the one World object and the code that looks up names and codes, converts region records
 * to and from file bytes, and makes and disposes the lists. Lists built for regions and units are
 * also entered in World.Sub_Lists, which owns them until Dispose_World_Lists, while the records
 * carry plain handles. Disposing a single list only retires it and keeps its object for that final
 * step. Create_World_Lists has to run before lists are filled or parties are looked up.
 */
#include "client/store/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/cp437.h"

TWorld World;

// ------------------------------------------------------------- tables

const std::array<TItem, Item_Count> Item_Table = {{
    {0, 'B', "Befehl", 0},
    {1, 'D', "Beschreibung", 0},
    {9, 'Z', "Zauber", 0},
    {10, 'S', "Silber", 0},
    {11, 'C', "Pferd", 50},
    {12, 'C', "Wagen", 40},
    {30, 'G', "Eisenbarren", 5},
    {31, 'G', "Holzstaemme", 5},
    {32, 'G', "Steinquader", 60},
    {33, 'W', "Schwerter", 1},
    {34, 'W', "Speere", 1},
    {35, 'W', "Armbrueste", 1},
    {36, 'W', "Bogen", 1},
    {37, 'W', "Katapulte", 60},
    {38, 'R', "Ketten Hemden", 2},
    {39, 'R', "Plattenpanzer", 4},
    {50, 'H', "Balsamtoepfe", 1},
    {51, 'H', "Gewuerzballen", 1},
    {52, 'H', "Juwelen", 1},
    {53, 'H', "Myrrhe Saeckchen", 1},
    {54, 'H', "Oel Amphoren", 1},
    {55, 'H', "Seidenballen", 1},
    {56, 'H', "Weihrauch Kisten", 1},
    {70, 'T', "Armbrustschiessen", 0},
    {71, 'T', "Bergbau", 0},
    {72, 'T', "Bogenschiessen", 0},
    {73, 'T', "Burgenbau", 0},
    {74, 'T', "Handeln", 0},
    {75, 'T', "Holzfaellen", 0},
    {76, 'T', "Katapultbedienung", 0},
    {77, 'T', "Magie", 0},
    {78, 'T', "Pferdedressur", 0},
    {79, 'T', "Reiten", 0},
    {80, 'T', "Ruestungsbau", 0},
    {81, 'T', "Schiffsbau", 0},
    {82, 'T', "Schwertkampf", 0},
    {83, 'T', "Segeln", 0},
    {84, 'T', "Speerkampf", 0},
    {85, 'T', "Steinbau", 0},
    {86, 'T', "Strassenbau", 0},
    {87, 'T', "Taktik", 0},
    {88, 'T', "Tarnung", 0},
    {89, 'T', "Unterhaltung", 0},
    {90, 'T', "Waffenbau", 0},
    {91, 'T', "Wagenbau", 0},
    {92, 'T', "Wahrnehmung", 0},
    {200, 'M', "Amulett der Dunkelheit", 0},
    {201, 'M', "Amulett des Todes", 0},
    {202, 'M', "Amulett der Heilung", 0},
    {203, 'M', "Amulett des wahren Sehens", 0},
    {204, 'M', "Mantel der Unverletzlichkeit", 0},
    {205, 'M', "Ring der Unsichtbarkeit", 0},
    {206, 'M', "Ring der Macht", 0},
    {207, 'M', "Runenschwert", 0},
    {208, 'M', "Schildstein", 0},
    {209, 'M', "Zauberstab des Feuers", 0},
    {210, 'M', "Zauberstab der Blitze", 0},
    {211, 'M', "Zauberstab der Teleportation", 0},
    {212, 'M', "Helm der Sieben Winde", 0},
    {213, 'M', "Amulet der Dunkelheit", 0},
    {214, 'M', "Amulet des Todes", 0},
    {215, 'M', "Amulet der Heilung", 0},
    {216, 'M', "Amulet des wahren Sehens", 0},
    {255, 'U', "undefiniert", 0},
}};

// The "unbekannt" entry has to stay last, because Terrain_Index returns the last index for a
// symbol it can't find.
const std::array<TTerrain, Terrain_Count> Terrain_Table = {{
    {0x1E, "Berge", 'B'},
    {0x2D, "Ebene", '+'},
    {0x2A, "Gletscher", 'G'},
    {0x5E, "Hochland", 'H'},
    {0x7E, "Ozean", '.'},
    {0xFA, "Sumpf", 'S'},
    {0x05, "Wald", 'W'},
    {0x2E, "Wueste", 'D'},
    {0x3F, "unbekannt", '?'},
}};

namespace {

// Item names come from reports and orders, where a tab may stand beside the
// blanks.  (The store is below the toolkit and its text helpers.)
std::string_view Trim_Blanks_And_Tabs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Equal in upper case (a-z, ä, ö, ü), compared without copies: the report
// reader asks for a terrain or an item on every region and unit.
bool Same_Upper(std::string_view a, std::string_view b) {
  // Equal lengths are settled first, so the loop can index b with a's positions.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper_437(static_cast<uint8_t>(a[i])) != Upper_437(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

}  // namespace

// The first match in table order wins, so "\tSILBER " gives 10. A result of 255 means either no
// match or the name "undefiniert" itself.
uint8_t Item_Code(std::string_view name) {
  const std::string_view wanted = Trim_Blanks_And_Tabs(name);
  for (const auto& item : Item_Table)
    if (Same_Upper(item.Name, wanted)) return item.Code;
  return Item_Undefiniert;
}

// The pointer leads into the constant table and is not to be freed. Code 255 finds the
// "undefiniert" entry, while a code absent from the table, such as 2, gives nil.
const TItem* Item_Of_Code(uint8_t code) {
  for (const auto& item : Item_Table)
    if (item.Code == code) return &item;
  return nullptr;
}

// Unlike Item_Code this doesn't trim: "wald" gives 0x05, but "wald " gives Terrain_Unknown.
uint8_t Terrain_Symbol(std::string_view name) {
  for (const auto& t : Terrain_Table)
    if (Same_Upper(t.Name, name)) return t.Symbol;
  return Terrain_Unknown;
}

int Terrain_Index(uint8_t symbol) {
  for (int i = 0; i < Terrain_Count; ++i)
    if (Terrain_Table[i].Symbol == symbol) return i;
  return Terrain_Count - 1;
}

// Turns count from 1: turn 12 gives 112 and turn 13 gives 201. Taking 1 off before dividing keeps
// the twelfth month in its own year.
int16_t Compute_Turn_Code(int32_t turn) {
  int32_t month = (turn - 1) % 12 + 1;
  int32_t year = (turn - 1) / 12 + 1;
  return static_cast<int16_t>(year * 100 + month);
}

int Talent_Level(int64_t days_per_person) {
  // Level n needs 15 n (n + 1) days.  Reports of a broken game can carry
  // absurd day counts: they are bounded, and the level is computed, not
  // counted up to.
  constexpr int64_t Days_Bound = 1'000'000'000'000;
  // Negative days become 0 and so level 0. The upper bound keeps the level near 258,000, so the
  // products below fit in 64 bits and the result fits in an int.
  const int64_t d = std::clamp<int64_t>(days_per_person, 0, Days_Bound);
  auto needs = [](int64_t n) { return 15 * n * (n + 1); };
  // Solves 15 n (n + 1) = d for n and cuts off the fraction. For d = 100 the root is about 5.26,
  // giving 2.13 and so level 2, since 90 <= 100 < 180. The two loops then correct a rounding error
  // next to a threshold, using whole numbers only.
  auto n = static_cast<int64_t>((std::sqrt(1.0L + 4.0L * static_cast<long double>(d) / 15.0L) - 1.0L) / 2.0L);
  while (n > 0 && needs(n) > d) --n;
  while (needs(n + 1) <= d) ++n;
  return static_cast<int>(n);
}

// ------------------------------------------------ the map-file record

namespace {

// Bytes are taken from the unsigned value by shifting, so the file order doesn't depend on the
// machine; -2 is stored as FE FF.
void Put16(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}
void Put32(uint8_t* p, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
int32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  // Each byte is widened to unsigned before the shift, because moving a high byte up by 24 could
  // overflow a signed int.
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

// The offsets are the file format and must match Region_From_Bytes one for one. Fields are written
// singly because the struct in memory may have padding and wider pointers.
void Region_To_Bytes(const TRegion& r, uint8_t out[Region_Record_Size]) {
  std::memset(out, 0, Region_Record_Size);
  Put16(out + 0, r.X);
  Put16(out + 2, r.Y);
  // The name takes 16 bytes: its length at 4 and 15 characters at 5 to 19, copied whatever the
  // length, so the terrain follows at 20.
  out[4] = r.Name.len;
  std::memcpy(out + 5, r.Name.text, 15);
  out[20] = r.Terrain;
  Put16(out + 21, r.Trees);
  Put16(out + 23, r.Peasants);
  Put32(out + 25, r.Peasant_Silver);
  Put16(out + 29, r.Wage);
  Put16(out + 31, r.Horses);
  out[33] = r.Luxury_Good;
  Put16(out + 34, r.Status);
  out[36] = r.Marked ? 1 : 0;
  Put32(out + 37, r.Own_Silver);
  Put16(out + 41, r.Own_Persons);
  Put16(out + 43, r.Foreign_Persons);
  Put16(out + 45, r.Own_Guards);
  Put16(out + 47, r.Foreign_Guards);
  out[49] = r.Own_Mage ? 1 : 0;
  out[50] = r.Own_Ship ? 1 : 0;
  out[51] = r.Foreign_Ship ? 1 : 0;
  out[52] = r.Own_Castle ? 1 : 0;
  out[53] = r.Foreign_Castle ? 1 : 0;
  // 54, 58, 62: the list handles stay 0
  out[66] = r.Road;
  out[67] = r.Unit_Order;
  Put16(out + 68, r.Recruits);
  Put16(out + 70, r.Luxury_Demand);
  Put32(out + 72, r.Entertainment);
  Put16(out + 76, r.Peasants_Before);
  Put16(out + 78, r.Peasants_Now);
  out[80] = r.Reserved_80;
  out[81] = r.Highlight_A;
  out[82] = r.Reserved_82;
  out[83] = r.Reserved_83;
  Put16(out + 84, r.Highlight_B);
  out[86] = r.Reserved_86;
  std::memcpy(out + 87, r.Reserved_87, 13);
}

// Sets every field of r, so nothing of its earlier content survives. Lists that r pointed to are
// not disposed here.
void Region_From_Bytes(const uint8_t in[Region_Record_Size], TRegion& r) {
  r.X = Get16(in + 0);
  r.Y = Get16(in + 2);
  std::memcpy(r.Name.text, in + 5, 15);
  // The cut keeps a damaged length byte, say 200, from making the name reach beyond its 15
  // characters.
  r.Name.len = std::min<uint8_t>(in[4], 15);
  r.Terrain = in[20];
  r.Trees = Get16(in + 21);
  r.Peasants = Get16(in + 23);
  r.Peasant_Silver = Get32(in + 25);
  r.Wage = Get16(in + 29);
  r.Horses = Get16(in + 31);
  r.Luxury_Good = in[33];
  r.Status = Get16(in + 34);
  r.Marked = in[36] != 0;
  r.Own_Silver = Get32(in + 37);
  r.Own_Persons = Get16(in + 41);
  r.Foreign_Persons = Get16(in + 43);
  r.Own_Guards = Get16(in + 45);
  r.Foreign_Guards = Get16(in + 47);
  r.Own_Mage = in[49] != 0;
  r.Own_Ship = in[50] != 0;
  r.Foreign_Ship = in[51] != 0;
  r.Own_Castle = in[52] != 0;
  r.Foreign_Castle = in[53] != 0;
  r.Own_Units = nullptr;
  r.Foreign_Units = nullptr;
  r.Objects = nullptr;
  r.Road = in[66];
  r.Unit_Order = in[67];
  r.Recruits = Get16(in + 68);
  r.Luxury_Demand = Get16(in + 70);
  r.Entertainment = Get32(in + 72);
  r.Peasants_Before = Get16(in + 76);
  r.Peasants_Now = Get16(in + 78);
  r.Reserved_80 = in[80];
  r.Highlight_A = in[81];
  r.Reserved_82 = in[82];
  r.Reserved_83 = in[83];
  r.Highlight_B = Get16(in + 84);
  r.Reserved_86 = in[86];
  std::memcpy(r.Reserved_87, in + 87, 13);
}

// ------------------------------------------------------------- regions

void Reset_Region(bool clear_history) {
  // Only the buffer changes; the record in LRegion stays as it is until the buffer is written
  // back. The list handles become nil without the lists being disposed, though World.Sub_Lists
  // still holds them.
  TRegion& r = World.Region;
  TRegion fresh;
  fresh.Marked = World.Mark_All;
  if (!clear_history) {
    fresh.Peasants_Before = r.Peasants_Before;
    fresh.Peasants_Now = r.Peasants_Now;
  }
  fresh.Reserved_82 = r.Reserved_82;
  fresh.Reserved_83 = r.Reserved_83;
  fresh.Reserved_86 = r.Reserved_86;
  std::memcpy(fresh.Reserved_87, r.Reserved_87, sizeof fresh.Reserved_87);
  r = fresh;
}

// ------------------------------------------------------------- parties

std::string Party_Key(int32_t number) {
  // Padding puts 7 as "   7" before " 12", so keys of up to four digits sort as text in number
  // order. Longer numbers keep all their digits.
  std::string s = std::to_string(number);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

std::string Party_Key_Of(const void* partei_record) {
  // The copy avoids assuming that the raw record is aligned for a TPartei.
  TPartei p;
  std::memcpy(&p, partei_record, sizeof p);
  return Party_Key(p.Number);
}

bool Find_Party(int32_t number) {
  if (!World.LPartei) return false;
  THMListe& l = *World.LPartei;
  if (!l.Locate(Party_Key(number))) return false;
  // The key is a prefix of the keys of longer numbers ("1234" of "12345"):
  // only the party of this very number counts.
  while (World.Partei.Number != number) {
    // Skip loads the next party into World.Partei, which the loop condition then tests. A failed
    // search leaves LPartei at its end.
    l.Skip(1);
    if (l.Eof()) return false;
  }
  return true;
}

std::string Party_Name(int32_t number) {
  // Find_Party overwrites the shared buffer, so it is saved and put back. The position of LPartei
  // is not: a caller walking that list has to restore it.
  TPartei saved = World.Partei;
  std::string name = Find_Party(number) ? World.Partei.Name.Str() : std::string("unbekannte Partei");
  World.Partei = saved;
  return name;
}

// ------------------------------------------------------------- lists

namespace {

// The records of every world list: they all end together, with the world.
THM_Arena& World_Arena() {
  // One arena, built on first use, serves all lists from Make_List, including those for regions
  // and units.
  static THM_Arena arena;
  return arena;
}

THMListe* Make_List(std::string_view name, THM_Kind kind, void* buffer, uint16_t size,
                    THM_Key_Func key = nullptr) {
  HM_Set_Name(name);
  auto* list = new THMListe(kind, buffer, size, key, &World_Arena());
  Set_Speichermode(list, 0);
  return list;
}

THMListe* Make_Sub_List(std::string_view name, THM_Kind kind, void* buffer, uint16_t size) {
  THMListe* list = Make_List(name, kind, buffer, size);
  // Registering the list here gives it an owner, so it is still freed if the record holding its
  // handle is overwritten or deleted.
  World.Sub_Lists.push_back(list);
  return list;
}

}  // namespace

// The handles are overwritten unchecked, so lists from an earlier call have to go through
// Dispose_World_Lists first. The list manager is started before the first list is made.
void Create_World_Lists() {
  HeapMana_Start();
  World.LRegion = Make_List("LRegion", THM_Kind::UR, &World.Region, sizeof(TRegion));
  World.LFehler = Make_List("LFehler", THM_Kind::US, &World.Text, sizeof(TText_Line));
  World.LEreignisse = Make_List("LEreignisse", THM_Kind::US, &World.Text, sizeof(TText_Line));
  World.LKampf = Make_List("LKampf", THM_Kind::US, &World.Text, sizeof(TText_Line));
  World.LAdressen = Make_List("LAdressen", THM_Kind::US, &World.Text, sizeof(TText_Line));
  World.LMeldungen = Make_List("LMeldungen", THM_Kind::US, &World.Text, sizeof(TText_Line));
  World.LBemerkung = Make_List("LBemerkung", THM_Kind::US, &World.Bemerkung, sizeof(TText_Line));
  // The only list here with a key function, which Find_Party needs for Locate.
  World.LPartei = Make_List("LPartei", THM_Kind::UR, &World.Partei, sizeof(TPartei), Party_Key_Of);
}

namespace {
// The name of a sub list: a prefix and the name of its region or unit, put
// together in one buffer kept from list to list (the reader makes one list
// for every unit).
std::string_view Sub_List_Name(std::string_view prefix, std::string_view name) {
  // The returned view points into this buffer and holds only until the next call, so it is passed
  // straight on and not kept.
  static std::string full;
  full.assign(prefix);
  full += name;
  return full;
}
}  // namespace

THMListe* Create_Unit_List(bool own, std::string_view region_name) {
  // The World.Einheit buffer also marks the list as a unit list: Dispose_Sub_List recognises it by
  // this address.
  return Make_Sub_List(Sub_List_Name(own ? "LEinheiten[eigen] fuer " : "LEinheiten[fremd] fuer ", region_name),
                       THM_Kind::UR, &World.Einheit, sizeof(TEinheit));
}

THMListe* Create_Object_List(std::string_view region_name) {
  return Make_Sub_List(Sub_List_Name("LObjekte fuer ", region_name), THM_Kind::US, &World.Objekt,
                       sizeof(TText_Line));
}

THMListe* Create_Attribute_List(std::string_view unit_name) {
  return Make_Sub_List(Sub_List_Name("LAttribut fuer ", unit_name), THM_Kind::US, &World.Attribut,
                       sizeof(TText_Line));
}

void Dispose_Sub_List(THMListe*& list) {
  if (!list) return;
  // Another copy of the handle may have been used to dispose the list already. The object still
  // exists then, so it can be asked, and only this pointer needs clearing.
  if (list->Retired()) {
    list = nullptr;  // gone already
    return;
  }
  if (list->Buffer() == &World.Einheit) {
    // The units' LAttribut lists go with the unit list.
    TEinheit saved = World.Einheit;
    list->GoTop();
    while (!list->Eof()) {
      // A local copy is passed, so just that copy becomes nil and the unit records keep their
      // handles, now to retired lists. The recursion ends after one level, because attribute lists
      // use a different buffer.
      THMListe* lines = World.Einheit.Lines;
      Dispose_Sub_List(lines);
      list->Skip(1);
    }
    // The walk loaded every unit into the shared buffer, so the caller's unit is put back.
    World.Einheit = saved;
  }
  list->Retire();
  list = nullptr;
}

// Clears the handles in the given struct only. When that is World.Region, the record in LRegion
// keeps the old ones until the buffer is written back.
void Dispose_Region_Lists(TRegion& region) {
  Dispose_Sub_List(region.Own_Units);
  Dispose_Sub_List(region.Foreign_Units);
  Dispose_Sub_List(region.Objects);
}

// Handles taken earlier must not be used after this, because the retired lists are deleted here
// too.
void Dispose_World_Lists() {
  // Every list made for regions and units goes, in the order it was made,
  // whatever became of the records that pointed to it; then the world lists.
  // They go together, so their records go with the world's arena.
  std::vector<THMListe*> going, retired;
  going.reserve(World.Sub_Lists.size() + 8);
  // Splits the lists in two: live ones are disposed together by the list manager, while those
  // already retired only have their objects deleted at the end.
  for (THMListe* l : World.Sub_Lists) (l->Retired() ? retired : going).push_back(l);
  World.Sub_Lists.clear();
  World.Sub_Lists.shrink_to_fit();
  for (THMListe** l : {&World.LFehler, &World.LKampf, &World.LEreignisse, &World.LAdressen, &World.LMeldungen,
                       &World.LBemerkung, &World.LPartei, &World.LRegion}) {
    // The world handles are collected and set nil, and Sub_Lists is already empty, so a second
    // call finds nothing to dispose.
    if (*l) going.push_back(*l);
    *l = nullptr;
  }
  HM_Dispose_Lists(going);
  for (THMListe* l : retired) delete l;
}
