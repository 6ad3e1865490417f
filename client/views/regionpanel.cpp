/*
 * Paints the region panel from World.Region, with more rows the more is known about the region.
 * Show_Region_Panel first moves to the region under the map cursor; Draw_Region_Panel then reads
 * only the buffer and picks its rows by Status. An empty position gets just its coordinates, other
 * regions also name and terrain, and a positive status adds the resources. Up to 100 it also
 * brings silver, persons, castles and ships, while above 100 the status itself is read as a date.
 */
#include "client/views/regionpanel.h"

#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "platform/cp437.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

// The panel area and the buttons inside it (main screen codes 3, 4, 8, 9, 5
// and 13).
constexpr int Panel_X1 = 62, Panel_Y1 = 5, Panel_X2 = 77, Panel_Y2 = 32;
constexpr int Label_Col = 62, Value_Col = 71, Button_Col = 70;

void Label(int row, std::string_view text) { Say_Attr(Label_Col, row, text, Colors.Normal()); }
void Value(int col, int row, std::string_view text) { Say_Attr(col, row, text, Colors.Emphasis()); }

// A button's text renewed without a new mouse area; values in emphasis,
// captions in the normal colours of the menu.
void Button_Text(int col, int row, std::string_view text, int code, uint8_t attr) {
  uint8_t saved = Text_Attr();
  Set_Text_Attr(attr);
  Draw_Button(col, row, text, code, false);
  Set_Text_Attr(saved);
}

// Both texts are six columns wide, so either one covers the other completely.
std::string Yes_No(bool yes) { return yes ? "  Ja  " : " Nein "; }

}  // namespace

std::string Month_Name(int month) {
  static const std::string_view names[] = {"Januar"_cpv, "Februar"_cpv, "März"_cpv,     "April"_cpv,
                                           "Mai"_cpv,    "Juni"_cpv,    "Juli"_cpv,     "August"_cpv,
                                           "September"_cpv, "Oktober"_cpv, "November"_cpv, "Dezember"_cpv};
  // Guards the table index: the panel passes Status % 100, which is 0 for a status such as 1200.
  if (month < 1 || month > 12) return std::string();
  return std::string(names[month - 1]);
}

void Draw_Region_Panel() {
  const TRegion& r = World.Region;
  uint8_t saved = Text_Attr();
  Set_Text_Attr(Colors.Normal());
  // The whole area is blanked first, because a region with fewer rows would otherwise keep values
  // of the one shown before.
  for (int row = Panel_Y1; row <= Panel_Y2; ++row) Say_Attr(Panel_X1, row, Blanks(Panel_X2 - Panel_X1 + 1), Colors.Normal());

  Label(5, "Name:");
  Label(6, "X/Y :     /");
  // A placeholder that stays only for an empty position; otherwise the name is written over the
  // same 11 columns.
  Value(67, 5, Center("?", 11));
  Value(68, 6, Right_In(std::to_string(r.X), 4));
  Value(73, 6, Right_In(std::to_string(r.Y), 4));

  if (r.Status != Status_Empty_Position) {
    Value(67, 5, Center(r.Name.View(), 11));
    Value(Label_Col, 7, Center(Terrain_Name(r.Terrain), 16));
  }

  if (r.Status > 0) {
    static const std::string_view labels[] = {"Bäume  :"_cpv, "Pferde :"_cpv,  "Straße :"_cpv, "Bauern :"_cpv,
                                              "rekrut.:"_cpv, "Lohn   :"_cpv, "BSilber:"_cpv, "Barden :"_cpv};
    const std::string values[] = {
        Right_In(std::to_string(r.Trees), 6),        Right_In(std::to_string(r.Horses), 6),
        Right_In("%" + std::to_string(r.Road), 6),   Right_In(std::to_string(r.Peasants), 6),
        Right_In(std::to_string(r.Recruits), 6),     Money_Str(r.Wage, false, 6),
        Money_Str(r.Peasant_Silver, false, 6),       Money_Str(r.Entertainment, false, 6),
    };
    // Labels and values are paired by index and fill rows 9 to 16, so both arrays must keep the
    // same order and length.
    for (int i = 0; i < 8; ++i) {
      Label(9 + i, labels[i]);
      Value(Value_Col, 9 + i, values[i]);
    }
    Button_Text(Button_Col, 30, "Handel", 5, Colors.Normal());

    if (r.Status <= 100) {
      Label(17, "Silber :");
      Value(Value_Col, 17, Money_Str(r.Own_Silver, false, 6));
      Label(19, "Person :");
      Button_Text(Button_Col, 18, Center(std::to_string(r.Own_Persons), 6), 3, Colors.Emphasis());
      Label(22, "fremdP.:");
      Button_Text(Button_Col, 21, Center(std::to_string(r.Foreign_Persons), 6), 4, Colors.Emphasis());
      Label(25, "Burgen :");
      Button_Text(Button_Col, 24, Yes_No(r.Own_Castle || r.Foreign_Castle), 8, Colors.Emphasis());
      Label(28, "Schiffe:");
      Button_Text(Button_Col, 27, Yes_No(r.Own_Ship || r.Foreign_Ship), 9, Colors.Emphasis());
    } else {
      // The status holds year * 100 + month: 1203 shows year 12 and month 03, followed by the
      // first three letters of the month's name.
      const int month = r.Status % 100;
      Label(18, "Letzte Info");
      Label(19, "Jahr  :");
      Label(20, "Monat :");
      Value(70, 19, Zero_Pad(r.Status / 100, 2));
      Value(70, 20, Zero_Pad(month, 2) + " " + Month_Name(month).substr(0, 3));
    }
  }

  // Offered for the same regions that Edit_Region accepts, as it returns at once for
  // Status_Current.
  if (r.Status != Status_Current) Button_Text(62, 30, " Edit ", 13, Colors.Normal());
  Set_Text_Attr(saved);
}

void Show_Region_Panel() {
  Goto_Region(Map_View.cursor_x, Map_View.cursor_y);
  Draw_Region_Panel();
}
