#include "client/views/find.h"

#include <algorithm>

#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "client/views/navigation.h"
#include "toolkit/boxes.h"
#include "toolkit/explode.h"
#include "toolkit/forms.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TFind Find_State;

namespace {

// A unit by number (name empty) or by a part of its name; the position in its
// unit list, 0 when none.  Unit lists still unsorted are sorted first, since
// the position is what the unit list opens on.
int Search_Unit(int32_t number, std::string_view name) {
  auto& h = Map_Hooks;
  if (!h.find_unit) return 0;
  bool own = false;
  int pos = h.find_unit(number, name, own);
  if (pos > 0 && World.Region.Unit_Order == 9 && h.sort_units) {
    h.sort_units();
    pos = h.find_unit(number, name, own);
  }
  if (pos > 0) Find_State.found_own = own;
  return pos;
}

// The first region whose upper-cased name contains the text.
bool Search_Region_Name(const std::string& upper) {
  World.LRegion->GoTop();
  while (!World.LRegion->Eof()) {
    if (Up_Text(World.Region.Name.View()).find(upper) != std::string::npos) return true;
    World.LRegion->Skip(1);
  }
  return false;
}

}  // namespace

int Find_Unit_Position(int32_t number, std::string_view name, bool& own) {
  if (!Find_Unit(number, name)) return 0;
  own = Unit_Lookup.found_own;
  THMListe* units = own ? World.Region.Own_Units : World.Region.Foreign_Units;
  return units ? units->RecNo() : 0;
}

int Find_Text(std::string_view text) {
  // The current region, to come back to when nothing is found.
  const TRegion saved = World.Region;
  const bool saved_pseudo = World.Region.Status == -1 || World.LRegion->Eof();
  const int32_t saved_rec = World.LRegion->RecNo();

  const std::string upper = Up_Text(text);
  int result = 0;
  int16_t fx = 0, fy = 0;
  auto comma = upper.find(',');
  if (comma != std::string::npos) {
    fx = Read_Int(std::string_view(upper).substr(0, comma));
    fy = Read_Int(std::string_view(upper).substr(comma + 1, 10));
    Goto_Region(fx, fy);
    result = -1;
  } else {
    // A number when the text after its first character reads as a non-zero
    // number or is all digits (so that 10 or 100 are numbers too), and the
    // whole text reads as one.
    const int32_t number = Read_Long(upper);
    const std::string_view tail = std::string_view(upper).substr(std::min<size_t>(1, upper.size()), 20);
    const bool digits = !tail.empty() && tail.find_first_not_of("0123456789") == std::string_view::npos;
    const bool by_number = number != 0 && (Read_Long(tail) != 0 || digits);
    int pos = by_number ? Search_Unit(number, "") : Search_Unit(0, upper);
    if (pos > 0) {
      result = pos;
      fx = World.Region.X;
      fy = World.Region.Y;
    } else if (Search_Region_Name(upper)) {
      result = -1;
      fx = World.Region.X;
      fy = World.Region.Y;
    }
  }

  if (result == 0) {
    if (saved_pseudo)
      World.Region = saved;
    else
      World.LRegion->Go(saved_rec);
    return 0;
  }
  Jump_Cursor(fx, fy);
  return result;
}

void Find_Dialog() {
  Explode_From_To(62, 42, 69, 44, 40, 40, 71, 46);
  Open_Window(40, 40, 71, 46, "Finden", "Einheit/Region angeben!");
  std::string field = Find_State.text;
  field.resize(21, ' ');
  bool escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  SayGet(42, 43, "Suche: ", &field, Get_String, 21);
  // The text of the last find is offered again; a new one typed at once
  // replaces it.
  ClearOnType();
  int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = escape;
  Close_Window();
  if (code > 0) return;
  Find_State.text = Trim(field);
  // An empty text would match the first unit of all; it finds nothing.
  if (Find_State.text.empty()) return;
  int result = Find_Text(Find_State.text);
  if (result == 0)
    INFO(Find_State.text + " nicht gefunden", Info_Back | Info_Literal);
  else if (result > 0 && Map_Hooks.show_units)
    Map_Hooks.show_units(Find_State.found_own, result);
}
