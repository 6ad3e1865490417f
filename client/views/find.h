// Finding a unit or a region: the "Finden" dialog and the search behind it
// (coordinates, unit numbers, unit and region names).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TFind {
  std::string text;        // the search text, kept between finds
  bool found_own = false;  // the unit found by the last search is an own unit
};

extern TFind Find_State;

// The search: -1 a region was found (coordinates "X,Y" always count as
// found) and the cursor is on it; above 0 a unit was found, the value being
// its position in its unit list (own or foreign: Find_State.found_own), and
// the cursor is on its region; 0 nothing was found and the current region
// is as it was.
int Find_Text(std::string_view text);

// The unit search of the store (Find_Unit) as the find uses it:
// the unit's position in its unit list (0: not found) and whether it is own.
int Find_Unit_Position(int32_t number, std::string_view name, bool& own);

// The "Finden" dialog: asks for the text, searches, and opens the unit list
// on a unit found or reports " nicht gefunden".
void Find_Dialog();
