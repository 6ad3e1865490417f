// Small worlds for the tests, built record by record as the report reader and
// the map file leave them: parties, regions (with or without their lists),
// units with their lines, object lines; and the order lines of a unit read
// back.  The world's lists must exist (Create_World_Lists).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/store/regionindex.h"
#include "client/store/world.h"

// An empty world, as at the start of a run: the world's values fresh, its
// lists disposed and made again, the region index empty.
inline void Empty_World() {
  Dispose_World_Lists();
  World = TWorld{};
  Create_World_Lists();
  Index_Clear();
}

// Appends a party to LPartei.
inline void Add_Party(int16_t number, std::string_view name) {
  World.Partei = TPartei{};
  World.Partei.Number = number;
  World.Partei.Name = name;
  World.LPartei->Appende();
}

// Appends a region at (x, y) to LRegion and the region index as the map file
// leaves one: the fresh record of Reset_Region with name, terrain and status,
// without unit and object lists; `setup` changes it before it is stored.  The
// region stays in the region buffer.
inline void Add_Region_Record(int x, int y, std::string_view name, int16_t status, uint8_t terrain = '-',
                              const std::function<void(TRegion&)>& setup = nullptr) {
  Reset_Region(true);
  TRegion& r = World.Region;
  r.X = static_cast<int16_t>(x);
  r.Y = static_cast<int16_t>(y);
  r.Name = name;
  r.Terrain = terrain;
  r.Status = status;
  if (setup) setup(r);
  World.LRegion->Appende();
  Index_Add(r.X, r.Y, World.LRegion->RecNo());
}

// The same as the report reader leaves a region: one of the current report
// (status 1) also gets its unit and object lists, its units not yet sorted.
inline void Add_Region(int x, int y, std::string_view name, int16_t status = Status_Current, uint8_t terrain = '-',
                       const std::function<void(TRegion&)>& setup = nullptr) {
  Add_Region_Record(x, y, name, status, terrain, [&](TRegion& r) {
    if (status == Status_Current) {
      r.Unit_Order = Unit_Order_Unsorted;
      r.Own_Units = Create_Unit_List(true, name);
      r.Foreign_Units = Create_Unit_List(false, name);
      r.Objects = Create_Object_List(name);
    }
    if (setup) setup(r);
  });
}

// Writes the region buffer back to its record.
inline void Store_Region() {
  World.LRegion->Go_Node(Index_Find(World.Region.X, World.Region.Y));
  World.LRegion->Replace();
}

// A unit as a test describes it.  Lines are (item code, text) as the reader
// stores them (0 an order, 1 the description, 10 the silver, ...).
struct Unit_Spec {
  int32_t number = 1;
  std::string name = "Einheit";
  int16_t party = 42;
  int32_t persons = 1;
  std::vector<std::pair<uint8_t, std::string>> lines;
  char location = 'R';
  int16_t location_no = 0;
  int32_t seq = 0;  // the position in the report
  bool guards = false;
  uint8_t battle = 0;
  std::string race = "Menschen";
  int16_t party_hidden = -1;
  uint8_t order_state = 0;
};

// Appends a unit to the region in the region buffer: to its own units when
// the party is World.Own_Party, else to its foreign units.
inline void Add_Unit(const Unit_Spec& s) {
  TEinheit& e = World.Einheit;
  e = TEinheit{};
  e.Name = s.name;
  e.Number = s.number;
  e.Party = s.party;
  e.Persons = s.persons;
  e.Location = s.location;
  e.Location_No = s.location_no;
  e.Seq_No = s.seq;
  e.Guards = s.guards;
  e.Battle_Status = s.battle;
  e.Race = s.race;
  e.Party_Hidden = s.party_hidden;
  e.Order_State = s.order_state;
  e.Lines = Create_Attribute_List(s.name);
  for (const auto& [code, text] : s.lines) {
    World.Attribut.Set(std::string(1, static_cast<char>(code)) + text);
    e.Lines->Appende();
  }
  (s.party == World.Own_Party ? World.Region.Own_Units : World.Region.Foreign_Units)->Appende();
}

// Appends lines to the object list of the region in the region buffer.
inline void Add_Object_Lines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    World.Objekt.Set(line);
    World.Region.Objects->Appende();
  }
}

// The order lines (item code 0) of the unit in the unit buffer, in code page
// 437, as the reader and the order editing store them.
inline std::vector<std::string> Order_Lines() {
  std::vector<std::string> out;
  THMListe* a = World.Einheit.Lines;
  for (a->GoTop(); !a->Eof(); a->Skip(1))
    if (World.Attribut.size() > 0 && World.Attribut.text[0] == '\0') out.emplace_back(World.Attribut.View().substr(1));
  return out;
}
