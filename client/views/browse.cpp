#include "client/views/browse.h"

#include <algorithm>

#include "client/store/numbers.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "client/views/navigation.h"
#include "platform/cp437.h"
#include "toolkit/boxes.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

std::string Browse_List(THMListe* list, std::string_view title, std::string_view subtitle,
                        std::string_view foot, int* position) {
  if (!list || list->Count() == 0) {
    INFO("Keine Daten", Info_Back);
    return std::string();
  }
  const int count = list->Count();
  const int h = std::clamp(count, 5, 28);
  const int t = (50 - h) / 2;
  Explode_To(2, t - 5, 78, t + h + 3);
  Open_Window(2, subtitle.empty() ? t - 4 : t - 5, 78, t + h + 3, title, foot);
  if (!subtitle.empty()) Say(7, t - 2, subtitle);

  auto* line = static_cast<TText_Line*>(list->Buffer());
  auto text = [list, line](int i) {
    list->Go(i);
    return line->Str();
  };
  // The picker's rectangle (3, t - 1)-(77, t + h) holds the h rows of the
  // list between its two scroll rows, which a click scrolls by.
  Pick_Area(3, t, 77, t + h - 1, "");
  const int chosen = Pick_List(text, 1, count, position ? std::clamp(*position, 1, count) : 1);
  std::string result = chosen > 0 ? text(chosen) : std::string();
  if (position && chosen > 0) *position = chosen;
  Close_Window();
  return result;
}

namespace {

// The text between the parentheses as the message shows it.  A report line
// is free text, so it may hold far more than a number there; it keeps its
// beginning and is cut so that the message stays within the 74 characters
// a box line holds ("Einheit " and " nicht gefunden!" take 24 of them).
std::string Shown_Number_Text(const std::string& text) {
  return Keep_Start(text, 50);
}

}  // namespace

void Unit_In_Line(std::string_view line) {
  if (line.empty()) return;
  const size_t open = line.find('(');
  if (open == std::string_view::npos) {
    INFO("Keine Nummer einer Einheit in dieser Zeile gefunden", Info_Note);
    return;
  }
  const size_t close = line.find(')', open + 1);
  const std::string number_text(line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                        : close - open - 1));
  const int32_t number = Read_Long(number_text);
  if (number == 0) return;

  // Looked up by number: a short number such as 7 would be taken for a name
  // by the find dialog's search.
  if (!Find_Unit(number, "")) {
    INFO("Einheit " + Shown_Number_Text(number_text) + " nicht gefunden!", Info_Note | Info_Literal);
    return;
  }
  bool own = Unit_Lookup.found_own;
  if (World.Region.Unit_Order == Unit_Order_Unsorted && Map_Hooks.sort_units) {
    Map_Hooks.sort_units();
    Find_Unit(number, "");
    own = Unit_Lookup.found_own;
  }
  THMListe* units = own ? World.Region.Own_Units : World.Region.Foreign_Units;
  const int position = units ? units->RecNo() : 0;

  Jump_Cursor(World.Region.X, World.Region.Y);
  if (Map_Hooks.show_units) Map_Hooks.show_units(own, position);
}

namespace {

struct TList_Screen {
  THMListe* TWorld::*list;
  std::string_view title;
  std::string_view foot;
  std::string_view empty;
  TExplode_Rect source;
  bool unit_jump;
};

constexpr std::string_view Foot_Jump = "ESC: Zurück    ENTER: Einheit suchen"_cpv;

void Show_List_Screen(const TList_Screen& s) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  ActivateAreas();
  THMListe* list = World.*s.list;
  if (!list || list->Count() == 0) {
    INFO(s.empty, Info_Back);
  } else {
    explode_set(0, s.source.x1, s.source.y1, s.source.x2, s.source.y2, 0, 0, 0, 0);
    std::string line = Browse_List(list, s.title, "", s.foot);
    if (s.unit_jump) Unit_In_Line(line);
  }
  PopMouse();
}

}  // namespace

void Show_Meldungen() {
  Show_List_Screen({&TWorld::LMeldungen, "Meldungen", Foot_Jump, "Keine Meldungen vorhanden.", {62, 36, 69, 38}, true});
}

void Show_Ereignisse() {
  Show_List_Screen(
      {&TWorld::LEreignisse, "Ereignisse", Foot_Jump, "Keine Ereignisse aufgetreten.", {70, 36, 77, 38}, true});
}

void Show_Kaempfe() {
  Show_List_Screen({&TWorld::LKampf, "Kaempfe", Foot_Jump, "Keine Kaempfe aufgetreten.", {70, 36, 77, 38}, true});
}

void Show_Fehler() {
  Show_List_Screen({&TWorld::LFehler, "Fehler", Foot_Jump, "Keine Fehler aufgetreten.", {61, 35, 78, 48}, true});
}

void Show_Adressen() {
  Show_List_Screen({&TWorld::LAdressen, "Adressen (nur, wenn Befehl FINDE ALLES gegeben wurde)",
                    "ESC: Zurück"_cpv, "Keine Adressen vorhanden.", {62, 36, 69, 38}, false});
}
