/*
 * Finds a unit by walking the region list and the unit lists that hang on each region, either anew
 * for one request or through a hash map filled once for many. Since moving a list loads the shared
 * World buffers, a hit is handed over by leaving the lists on it, while a miss or a finished Build
 * puts LRegion back.
 */
#include "client/store/unitsearch.h"

#include <string>

TUnit_Lookup Unit_Lookup;

void TRegion_Position::Restore() const {
  THMListe* L = World.LRegion;
  if (L && rec >= 1 && rec <= L->Count()) {
    L->Go(rec);
  } else if (L && L->Count() > 0 && rec == L->Count() + 1) {
    // With 5 records a saved rec of 6 means past the end, which is reached by stepping off the
    // last record.
    L->GoBottom();
    L->Skip(1);
  }
  // Comes last, because moving LRegion loads its own record over World.Region.
  World.Region = buffer;
}

bool Find_Unit(int32_t number, std::string_view name) {
  Unit_Lookup.found_own = false;
  THMListe* L = World.LRegion;
  if (!L) return false;
  TRegion_Position saved;
  const std::string wanted = Upper_437(name);
  // Two full passes let an own unit in the last region win over a foreign one in the first.
  for (int pass = 0; pass < 2; ++pass) {
    const bool own = pass == 0;
    L->GoTop();
    while (!L->Eof()) {
      if (World.Region.Status == Status_Current) {
        if (THMListe* U = own ? World.Region.Own_Units : World.Region.Foreign_Units) {
          U->GoTop();
          while (!U->Eof()) {
            const TEinheit& e = World.Einheit;
            if (e.Number == number ||
                (!wanted.empty() && Upper_437(e.Name.View()).find(wanted) != std::string::npos)) {
              Unit_Lookup.found_own = own;
              return true;
            }
            U->Skip(1);
          }
        }
      }
      L->Skip(1);
    }
  }
  saved.Restore();
  return false;
}

bool Find_Own_Unit(int32_t number) {
  Unit_Lookup.found_own = false;
  THMListe* L = World.LRegion;
  if (!L) return false;
  TRegion_Position saved;
  L->GoTop();
  while (!L->Eof()) {
    if (World.Region.Status == Status_Current) {
      if (THMListe* U = World.Region.Own_Units) {
        U->GoTop();
        while (!U->Eof()) {
          if (World.Einheit.Number == number) {
            Unit_Lookup.found_own = true;
            return true;
          }
          U->Skip(1);
        }
      }
    }
    L->Skip(1);
  }
  saved.Restore();
  return false;
}

void TUnit_Places::Build(bool own_only) {
  places_.clear();
  THMListe* L = World.LRegion;
  if (!L) return;
  TRegion_Position saved;
  for (int pass = 0; pass < (own_only ? 1 : 2); ++pass) {
    const bool own = pass == 0;
    L->GoTop();
    while (!L->Eof()) {
      if (World.Region.Status == Status_Current) {
        if (THMListe* U = own ? World.Region.Own_Units : World.Region.Foreign_Units) {
          const int32_t rec = L->RecNo();
          U->GoTop();
          while (!U->Eof()) {
            // emplace leaves an existing entry alone, so an own unit keeps its number against a
            // foreign one.
            places_.emplace(World.Einheit.Number, Place{rec, U->RecNo(), own});  // the first one counts
            U->Skip(1);
          }
        }
      }
      L->Skip(1);
    }
  }
  saved.Restore();
}

bool TUnit_Places::Go(int32_t number) {
  Unit_Lookup.found_own = false;
  auto it = places_.find(number);
  if (it == places_.end()) return false;
  // The region is loaded first, since the unit list handles are read from World.Region.
  World.LRegion->Go(it->second.region_rec);
  THMListe* U = it->second.own ? World.Region.Own_Units : World.Region.Foreign_Units;
  U->Go(it->second.unit_rec);
  Unit_Lookup.found_own = it->second.own;
  return true;
}
