// The detail panel of the unit list: party, size, silver, horses and carts,
// battle status, guard, castle and ship, what the unit can carry and what it
// carries, its talents with the level its training days give; and in
// inventory mode the boxes of the unit's spells and goods.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class THMListe;
struct TEinheit;

// What the lines of a unit hold, gathered in one walk of its LAttribut list.
struct TUnit_Lines {
  bool has_silver = false;
  int64_t silver = 0;
  int64_t horses = 0;  // the "Pferd" line
  int64_t carts = 0;   // the "Wagen" line
  int64_t riding_days = 0;  // the "Reiten" talent line
  int64_t goods = 0;        // weight of raw materials, weapons, armour and luxury goods
  int64_t weapons = 0;      // pieces of weapons
  std::vector<std::pair<uint8_t, std::string>> talents;  // code and text, in list order
  std::vector<std::pair<uint8_t, int64_t>> items;        // code and count of the item lines
  std::vector<std::string> spells;
  std::vector<std::string> description;
  std::vector<std::string> orders;
};

TUnit_Lines Read_Unit_Lines(THMListe* lines);

// The count of an item or silver line (the lenient number of its text),
// bounded to 32 bits.
int64_t Line_Count(std::string_view text);

// Weight and carrying capacity of a unit of `persons` persons.  Two horses
// draw a cart; carts without horses are loose and carried as load.
struct TCapacity {
  int64_t drawn_carts = 0, loose_carts = 0, free_horses = 0;
  int64_t own_weight = 0;   // persons, carts and horses
  int64_t goods = 0;
  int64_t total_weight = 0;
  int64_t load = 0;         // goods and loose carts
  int64_t walking = 0;
  int64_t riding = 0;       // never below 0
  bool can_ride = false;    // at least 30 days of riding
};
TCapacity Unit_Capacity(int64_t persons, const TUnit_Lines& lines);

// A talent line's text: the unit's total training days, optionally followed
// by the level the report gives, in brackets or not ("450 [3]", "450 3").
// Without a level the level of the days is taken.
struct TTalent {
  int64_t days = 0;
  int64_t days_per_person = 0;
  int computed = 0;
  int reported = 0;
};
TTalent Read_Talent(std::string_view text, int64_t persons);

// A label with a figure and, unless `second` is empty, a second figure in
// brackets, in the panel's 21 columns: one row when all of it fits, else
// the bracket on a second row below the first figure (moved left so that
// it ends within the panel).  A figure is never cut: the label gives way to
// its short form when the first figure does not fit beside it.  The
// columns are offsets into the rows of where each figure's digits begin.
struct TFigure_Rows {
  std::vector<std::string> rows;
  int first_col = 0;
  int second_row = 0, second_col = 0;
};
TFigure_Rows Figure_Rows(std::string_view label, std::string_view short_label, const std::string& first,
                         const std::string& second);

// The row of a talent in the panel: the name in 15 minus the width of the
// level, a blank, the level right-aligned in 2 (ending at offset 15), the
// days per person in brackets ("[90]"), or from 1000 on the number alone
// right-aligned in 5.
std::string Talent_Row(std::string_view name, const TTalent& t);

// The columns of the detail window's interior, and its rows.
constexpr int Detail_X1 = 57, Detail_X2 = 77, Detail_Y1 = 5, Detail_Y2 = 32;

// Draws the panel for the unit (own_party: the unit is of the own party).
// A party number above 0 that the party list does not know is an internal
// error.
void Draw_Unit_Detail(const TEinheit& unit, const TUnit_Lines& lines, bool own_party);

// One inventory box: title, lines, and where it stands.
struct TInventory_Box {
  std::string title;
  std::vector<std::string> lines;
  int x = 0, y = 0, height = 0;
};
// The boxes of a unit in their order and places: "Zauber", "Handel",
// "Rohstoffe", "Rüstungen", "Waffen", "Kräuter", "Phiolen", "Sonstiges",
// each only when the unit holds lines of its group.
std::vector<TInventory_Box> Inventory_Boxes(const TUnit_Lines& lines);

struct TUnit_Detail {
  int open_boxes = 0;  // inventory boxes open now, each one entry of the window stack
};
extern TUnit_Detail Unit_Detail;

// Opens the boxes (each saves the screen below it) and closes them again.
void Open_Inventory(const TUnit_Lines& lines);
void Close_Inventory();
