// The search for a unit of the current report by number or name, which the
// find, the report lists, the orders file, the comments and the automatic
// orders share, and the saved position of LRegion that such walks put back.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "client/store/world.h"

struct TUnit_Lookup {
  // Set by Find_Unit, Find_Own_Unit and TUnit_Places::Go: the unit found is
  // an own unit.
  bool found_own = false;
};

extern TUnit_Lookup Unit_Lookup;

// Remembers the position of LRegion and the region buffer (which may hold a
// pseudo region that is not in the list) and puts both back.
struct TRegion_Position {
  int32_t rec = 0;
  TRegion buffer;
  TRegion_Position() : buffer(World.Region) {
    if (World.LRegion) rec = World.LRegion->RecNo();
  }
  void Restore() const;
};

// Searches the regions of the current report, all own units first, then all
// foreign units, for the unit with this number or (name not empty) whose name
// contains the name, ignoring case.  On success the region and the unit are
// the current records (LRegion and the unit list positioned on them, their
// buffers loaded) and Unit_Lookup.found_own tells which list the unit is in;
// the unit's position is the unit list's RecNo.  On failure the region buffer
// and the position of LRegion are as before.
bool Find_Unit(int32_t number, std::string_view name);
// The same among the own units only.
bool Find_Own_Unit(int32_t number);

// The places of the units of the report, for many lookups by number in a
// row (a whole file of orders or comments) without a search for each: Go
// positions the lists and buffers as Find_Unit(number, "") does.  Valid while
// no region or unit is added, deleted or sorted.
class TUnit_Places {
 public:
  // Own units only, or own units and then foreign ones.
  void Build(bool own_only);
  bool Go(int32_t number);

 private:
  struct Place {
    int32_t region_rec, unit_rec;
    bool own;
  };
  std::unordered_map<int32_t, Place> places_;
};
