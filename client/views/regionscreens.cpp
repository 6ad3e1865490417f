/*
 * Shows one kind of report line of the current region in the list browser. Show_Region_Lines looks
 * up the texts for the key letter, copies the matching lines from World.Region.Objects into a
 * temporary list and lets the user browse it. For ships and castles the chosen line then goes to
 * Unit_In_Line.
 */
#include "client/views/regionscreens.h"

#include <memory>
#include <string>

#include "client/store/heapmana.h"
#include "client/store/world.h"
#include "client/views/browse.h"
#include "platform/cp437.h"
#include "toolkit/boxes.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"

namespace {

struct TLines_Screen {
  std::string_view list_name;
  std::string_view foot;
  std::string_view empty;
  bool unit_jump;
};

// The entries are static, so the returned pointer stays valid; an unknown key gives nullptr, on
// which the caller leaves without drawing.
const TLines_Screen* Screen_Of(char key) {
  static const TLines_Screen ships{"TmpL fuer Schiffe", "ESC: Zurück    ENTER: Einheit suchen"_cpv,
                                   "Keine Schiffe in dieser Region.", true};
  static const TLines_Screen castles{"TmpL fuer Burgen", "ESC: Zurück    ENTER: Einheit suchen"_cpv,
                                     "Keine Burgen in dieser Region.", true};
  static const TLines_Screen description{"TmpL fuer Regionsbeschr.", "ESC: Zurück"_cpv,
                                         "Keine nähere Beschreibung für diese Region vorhanden."_cpv, false};
  switch (key) {
    case 'S': return &ships;
    case 'B': return &castles;
    case 'R': return &description;
    default: return nullptr;
  }
}

}  // namespace

void Show_Region_Lines(char key, std::string_view title, TRect source) {
  const TLines_Screen* screen = Screen_Of(key);
  if (!screen || World.Region.Status != Status_Current) return;
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  ActivateAreas();

  // The region's lines of this kind, without their key letter.
  TText_Line buffer;
  HM_Set_Name(screen->list_name);
  // The list works through `buffer`: Appende stores what it holds at that moment, so it is filled
  // before the call and must outlive the list.
  auto tmp = std::make_unique<THMListe>(THM_Kind::US, &buffer, sizeof(TText_Line));
  if (THMListe* objects = World.Region.Objects) {
    objects->GoTop();
    while (!objects->Eof()) {
      const TText_Line& line = World.Objekt;
      // The size test comes first because an empty line has no key letter to compare.
      if (line.size() > 0 && line.text[0] == key) {
        buffer.Set(line.View().substr(1));
        tmp->Appende();
      }
      objects->Skip(1);
    }
  }

  // Set before the browser opens, as the starting rectangle of its window.
  explode_set(0, source.x1, source.y1, source.x2, source.y2, 0, 0, 0, 0);
  if (tmp->Count() == 0) {
    INFO(screen->empty, Info_Back);
  } else {
    std::string chosen = Browse_List(tmp.get(), title, "", screen->foot);
    if (screen->unit_jump) Unit_In_Line(chosen);
  }
  tmp.reset();
  PopMouse();
}

// The rectangles for ships and castles start where the panel draws buttons 9 and 8 (column 70,
// rows 27 and 24) and must move with them; the description borrows the castle one.
void Show_Ships() { Show_Region_Lines('S', "Schiffe", {70, 27, 77, 29}); }
void Show_Castles() { Show_Region_Lines('B', "Burgen", {70, 24, 77, 26}); }
void Show_Description() { Show_Region_Lines('R', "Beschreibung der Region", {70, 24, 77, 26}); }
