// The unit list of a region: the own or the foreign units of the region in
// the region buffer, with the detail panel of the unit under the cursor and
// below them its orders (own units) or its description (foreign units).
// From here the player sorts and marks units, edits their comments, looks at
// the party overview and, for an own unit, edits its orders with ENTER.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TEinheit;

// Screens of other modules that the unit list opens.  Empty hooks make their
// keys do nothing.
struct TUnit_Hooks {
  // `<` and `>`: the party overview of a party in the region in the region
  // buffer, or in every region of the current report.
  std::function<void(int16_t party, bool whole_world)> party_overview;
};

extern TUnit_Hooks Unit_Hooks;

struct TUnit_Screen {
  bool open = false;
  bool own = true;     // the own units are shown
  int shown = 0;       // list position of the unit whose detail is shown
  bool redraw = false; // the titles and the header are drawn anew
};

extern TUnit_Screen Unit_Screen;

// Fresh state of the screen, its detail panel and its hooks.
void Unit_List_Init();

// Connects the unit list to the map: Map_Hooks.show_units (Enter, "e", "E",
// the buttons and the find) and Map_Hooks.sort_units.
void Unit_Screens_Init();

// Opens the screen for the region in the region buffer: its own units (own)
// or its foreign units, the cursor on list position `start` (1-based).
// Regions without unit information or without such units are refused with a
// message.
void Show_Units(bool own, int start);

// The labels and sort keys of the sort orders 1 to 5: report, name, unit
// number, party number, castle or ship.
std::string_view Sort_Label(uint8_t order);
std::string Unit_Sort_Key(const TEinheit& unit, uint8_t order);

// Sorts both unit lists of the region in the region buffer in the order.
void Sort_Units(uint8_t order);
// Gives a region whose lists are not yet sorted (order 9) the configured
// start order, stores the region record and sorts both lists.
void Sort_Start_Order();

// The list line of a unit (inventory: the narrow list).  `own_party` is
// whether the unit is of the own party.
std::string Unit_List_Line(const TEinheit& unit, bool inventory, bool own_party);
