// The summaries of the player's position: the three-page statistics screen
// with the totals of the current report, the overview of one party's units,
// persons, animals and goods (in the current region or the whole world) and
// the quick income estimate of the cursor region.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Names of the castle types 0 to 7 (0 "Alle Burgen", 7 "unbekannter Typ";
// any other index gives the name of 7) and of the ship types 0 to 6 (0 "Alle
// Schiffe"; any other index is an internal error).
std::string_view Castle_Type_Name(int type);
std::string_view Ship_Type_Name(int type);

// What one party holds: its units and persons, horses and carts, and the
// amount of each raw material, weapon, armour (item codes 30 to 39) and
// luxury good (50 to 56).
struct TParteiUebersicht {
  int64_t Units = 0;
  int64_t Persons = 0;
  int64_t Horses = 0;
  int64_t Wagons = 0;
  int64_t Goods[57] = {};  // by item code; only 30..39 and 50..56 are counted

  static bool Counted(uint8_t code) { return (code >= 30 && code <= 39) || (code >= 50 && code <= 56); }
};

// F9 and the "Statis" button: the totals, then castles and ships by type.
void Show_Statistics();

// Adds the units of the party in the region in the region buffer to the
// record (undead and illusions are not counted).  The unit buffer and the
// position of the unit list are given back.  A region whose status is not 1
// is an internal error.
void Parteieigenschaften_zaehlen(int16_t party, TParteiUebersicht& record);

// Counts the party in the region in the region buffer or, with whole_world,
// in every region of the current report, and shows the result in a window
// that any key closes.  The region buffer and the position of LRegion are
// given back.
void Party_Overview(int16_t party, bool whole_world);
// The map keys "<" (this region) and ">" (whole world): the overview of the
// own party.
void Own_Party_Overview(bool whole_world);

// What the own units of the region in the region buffer earn with their
// orders ("ARBEITE", "TREIBE", "UNTERHALTE") and how many persons they feed.
struct TIncome {
  int64_t income = 0;
  int64_t persons_to_feed = 0;
};
TIncome Count_Income();
// Ctrl-T: the estimate in a message box.
void Income_Estimate();

// The row on which the overview window starts (26 rows, centred on the
// screen).
int Overview_Top_Row();
