/*
 * Runs the screen that lists a region's own or foreign units. Show_Units refuses regions with
 * nothing to show, sorts lists that are still unsorted, opens three windows over the map and hands
 * a TRun to Unit_Loop, which calls the picker again and again until ESC. The picker calls back for
 * the text of a line and for cursor moves; both callbacks, like sorting and searching, go through
 * World.Einheit, the one buffer that list moves fill. Code that needs a unit after another move
 * must therefore keep a copy or its number.
 */
#include "client/orders/unitlist.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/orders/comments.h"
#include "client/orders/orderedit.h"
#include "client/orders/unitdetail.h"
#include "client/store/commentindex.h"
#include "client/settings/config.h"
#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TUnit_Hooks Unit_Hooks;
TUnit_Screen Unit_Screen;

// Empties the hooks as well, so party_overview has to be connected after this call.
void Unit_List_Init() {
  Unit_Hooks = TUnit_Hooks{};
  Unit_Screen = TUnit_Screen{};
  Unit_Detail = TUnit_Detail{};
}

void Unit_Screens_Init() {
  Map_Hooks.show_units = Show_Units;
  Map_Hooks.sort_units = Sort_Start_Order;
}

namespace {

namespace k = platform;

constexpr uint8_t Mark_Char = 17;  // ◄
constexpr uint8_t Default_Start_Order = 4;

constexpr std::string_view Labels[5] = {"Sortierung: Report     ", "Sortierung: Name       ",
                                        "Sortierung: Einheitsnr.", "Sortierung: Parteinr.  ",
                                        "Sortierung: Burg/Schiff"};

std::string Str(int64_t n) { return std::to_string(n); }

// A number in a sort key.  The keys compare as text; numbers are written so
// that they compare by value however many digits they have.
std::string Key_Number(int64_t n) { return Zero_Pad(n + 2147483648LL, 10); }

// Stores the region buffer in its record of LRegion.
void Store_Region() {
  THMListe& list = *World.LRegion;
  const TRegion& g = World.Region;
  // The list may stand on another record than the region in the buffer, so the record is looked up
  // by coordinates first. A result outside 1 to Count falls back on the current record; if that is
  // out of range too, nothing is stored.
  int32_t rec = Index_Find(g.X, g.Y);
  if (rec < 1 || rec > list.Count()) rec = list.RecNo();
  if (rec < 1 || rec > list.Count()) return;
  // Replace writes World.Region into the record, so this move must leave the buffer as it is.
  list.Go_Node(rec);
  list.Replace();
}

// Copies the records out with their keys, empties the list and appends them again in key order.
// The copies carry the Lines pointer along, so the units keep their lines. World.Einheit is
// overwritten on the way; Sort_Units puts it back.
void Sort_List(THMListe* list, uint8_t order) {
  if (!list || list->Count() < 2) return;
  std::vector<std::pair<std::string, TEinheit>> records;
  records.reserve(static_cast<size_t>(list->Count()));
  for (list->GoTop(); !list->Eof(); list->Skip(1))
    records.emplace_back(Upper_437(Unit_Sort_Key(World.Einheit, order)), World.Einheit);
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  list->Clear();
  for (const auto& r : records) {
    World.Einheit = r.second;
    list->Appende();
  }
}

// The silver line of a unit, if it has one.
bool Silver_Of(THMListe* lines, int64_t& silver) {
  if (!lines) return false;
  for (lines->GoTop(); !lines->Eof(); lines->Skip(1))
    if (World.Attribut.size() >= 1 && static_cast<uint8_t>(World.Attribut.text[0]) == Item_Silber) {
      // The first byte of a line is its code and the count follows it. `silver` stays untouched
      // when no line matches.
      silver = Line_Count(World.Attribut.View().substr(1));
      return true;
    }
  return false;
}

int32_t Weapons_Of(THMListe* lines) {
  int64_t n = 0;
  if (lines)
    for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
      if (World.Attribut.size() < 1) continue;
      const TItem* item = Item_Of_Code(static_cast<uint8_t>(World.Attribut.text[0]));
      if (item && item->Kind == 'W') n += Line_Count(World.Attribut.View().substr(1));
    }
  // The result is at least 0, so it cannot be mistaken for the -1 of a unit whose weapons are not
  // counted yet.
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

// ------------------------------------------------------------ the screen

struct TRun {
  THMListe* units = nullptr;
  bool own = true;
  int count = 0;
  int cur = 1;
  std::unordered_map<int32_t, int64_t> party_persons;  // persons of each party in the list
};

bool Inventory() { return Settings.inventory_mode; }

int List_X2() { return Inventory() ? 29 : 53; }

void Open_List_Window(const TRun& run) {
  std::string_view foot;
  if (run.own)
    foot = Inventory() ? "?:Inv. *:Beschr. #:Marke;!:Sortier. ENTER:Befehle"
                       : "?:Inventory  *:Beschreibung;#:Marke toggeln  !:Sortierung  ENTER:Befehle";
  else
    foot = Inventory() ? "?:Invent. *:Beschreibung;#:Marke   !:Sortierung  "
                       : "?:Inventory      *:Beschreibung;#:Marke toggeln  !:Sortierung  ";
  Open_Window(2, 2, List_X2(), 33, Str(run.count) + (run.own ? " eigene Einheiten" : " fremde Einheiten"), foot);
  Unit_Screen.redraw = true;
}

void Show_Comment(int32_t number) {
  const std::string text = Unit_Comment(number);
  if (text.empty())
    Say_Attr(4, 48, Blanks(73), Colors.Interior());
  else
    Say_Attr(4, 48, Center(text, 73), Colors.Emphasis());
}

// Called by the picker on cursor moves. run.cur follows along, so the list comes back at this unit
// even when the picker returns no item, as for Left and Right.
void Show_Unit(TRun& run, int item) {
  run.cur = item;
  Unit_Screen.shown = item;
  run.units->Go(item);
  const TEinheit u = World.Einheit;
  const bool own_party = u.Party == World.Own_Party;
  const TUnit_Lines l = Read_Unit_Lines(u.Lines);
  const uint8_t normal = Colors.Interior();
  // The boxes of the previous unit have to go first: they saved the screen beneath them, and
  // closing them later would bring it back over the new drawing.
  Close_Inventory();

  // The header must match the columns of Unit_List_Line: 23 characters in the narrow list, 47 in
  // the wide one, where own units show silver and others their party number.
  std::string_view header = Inventory() ? "Einheit(Name)  (Nr) PNr"
                            : own_party ? "Einheit(Name)           (Nr)    $   #   B/S Waf"
                                        : "Einheit(Name)           (Nr) PNr    #   B/S Waf";
  Say_Attr(4, 5, Left_In(header, List_X2() - 4), normal);

  Show_Comment(u.Number);
  if (own_party)
    Show_Commands();
  else
    Show_Unit_Description();
  Draw_Unit_Detail(u, l, own_party);
  if (!Inventory())
    Say_Attr(4, 28, "Personen der Partei in dieser Region: " + Left_In(Str(run.party_persons[u.Party]), 5), normal);
  else
    Open_Inventory(l);
}

// Walks the list from the top and leaves it on the unit found. A number that is not there gives 1,
// a valid position in a list that is not empty.
int Position_Of(THMListe* units, int32_t number) {
  for (int i = 1; i <= units->Count(); ++i) {
    units->Go(i);
    if (World.Einheit.Number == number) return i;
  }
  return 1;
}

// Ctrl-N: the next unit after the cursor whose comment is no standing
// order; 0 when there is none.
int Next_Commented(const TRun& run) {
  for (int i = run.cur + 1; i <= run.count; ++i) {
    run.units->Go(i);
    if (int32_t rec = Comment_Record(World.Einheit.Number)) {
      World.LBemerkung->Go(rec);
      if (!Is_Standing_Order(World.Bemerkung.View())) return i;
    }
  }
  return 0;
}

void Unit_Loop(TRun& run) {
  const std::vector<k::Key> keys = {{'?', 0, 0}, {'!', 0, 0}, {'#', 0, 0}, {'*', 0, 0},
                                    {'+', 0, 0}, {'<', 0, 0}, {'>', 0, 0}, {k::C_CTRL_N, 0, 0}};
  // The list's own keys and screen handling hold for this list only: what a
  // key opens (the editor's file list, the party overview) gets the
  // picker's settings as the list found them.
  const std::vector<k::Key> outer_keys = Pick.extra_keys;
  const bool outer_keep = Pick.keep_screen;
  for (;;) {
    if (Unit_Screen.redraw) {
      const uint8_t order = World.Region.Unit_Order;
      Say_Attr(4, 29, Left_In(Sort_Label(order), List_X2() - 4), Colors.Interior());
      Unit_Screen.redraw = false;
    }
    Pick.keep_screen = false;
    Pick.extra_keys = keys;
    Pick_Area(4, 6, Inventory() ? 27 : 51, Inventory() ? 28 : 27, "");
    Pick.on_move = [&run](int item) { Show_Unit(run, item); };
    auto line = [&run](int i) {
      run.units->Go(i);
      TEinheit& u = World.Einheit;
      // A negative count means not counted yet. The lines are walked when the unit is first drawn
      // and the result is stored, so later redraws read it from the record.
      if (u.Weapons < 0) {
        u.Weapons = Weapons_Of(u.Lines);
        run.units->Replace();
      }
      return Unit_List_Line(u, Inventory(), u.Party == World.Own_Party);
    };
    const int chosen = Pick_List(line, 1, run.count, run.cur);
    const k::Key key = Pick.last_key;
    Pick.extra_keys = outer_keys;
    Pick.keep_screen = outer_keep;
    if (chosen == 0) return;  // ESC
    if (chosen < 0) continue;  // Left and Right
    run.cur = chosen;
    // Drawing lines has moved the list, so it goes back to the chosen unit; the Replace for a mark
    // below writes to this record.
    run.units->Go(run.cur);
    TEinheit& u = World.Einheit;

    if (key.ch == k::C_ENTER) {
      if (run.own && u.Party == World.Own_Party) Edit_Commands();
      continue;
    }
    switch (key.ch) {
      case '?':
        Settings.inventory_mode = !Settings.inventory_mode;
        // The boxes lie above the list window, so they close first; Close_Window then takes the
        // list window, which opens again in the other width.
        Close_Inventory();
        Close_Window();
        Open_List_Window(run);
        break;
      case '!': {
        TRegion& g = World.Region;
        const int32_t number = u.Number;
        // Steps through 1 to 5 and back to 1: order 4 becomes 5, and 5 or a value outside the
        // range becomes 1.
        g.Unit_Order = g.Unit_Order >= 1 && g.Unit_Order <= 4 ? static_cast<uint8_t>(g.Unit_Order + 1) : 1;
        Store_Region();
        Sort_Units(g.Unit_Order);
        run.cur = Position_Of(run.units, number);
        Unit_Screen.redraw = true;
        break;
      }
      case '#':
        u.Mark = u.Mark ? 0 : 1;
        run.units->Replace();
        break;
      case '*':
      case '+': {
        const int32_t number = u.Number;
        // Neither handler takes a unit number, so the comment has to be looked up before.
        Find_Comment(number);
        if (key.ch == '*')
          Edit_Comment();
        else
          Toggle_Star();
        Show_Comment(number);
        break;
      }
      case '<':
      case '>':
        if (Unit_Hooks.party_overview) Unit_Hooks.party_overview(u.Party, key.ch == '>');
        break;
      case k::C_CTRL_N:
        if (int next = Next_Commented(run); next > 0)
          run.cur = next;
        else
          Beep();
        break;
      default: break;
    }
  }
}

}  // namespace

// ------------------------------------------------------------ sorting

std::string_view Sort_Label(uint8_t order) {
  return order >= 1 && order <= 5 ? Labels[order - 1] : Labels[0];
}

// Keys are compared as text, so their number parts have a fixed width. Key_Number(12) gives
// "2147483660" and Key_Number(-1) "2147483647", which sorts before it.
std::string Unit_Sort_Key(const TEinheit& u, uint8_t order) {
  switch (order) {
    case 2: return Left_In(u.Name.View(), 40) + Key_Number(u.Number);
    case 3: return Key_Number(u.Number);
    case 4: return Key_Number(u.Party) + Key_Number(u.Number);
    case 5: {
      // Castles come first, then ships, then units in neither: castle 7 begins with "12147483655",
      // ship 3 with "22147483651". Within one place the report order decides.
      std::string place = u.Location == 'B'   ? "1" + Key_Number(u.Location_No)
                          : u.Location == 'S' ? "2" + Key_Number(u.Location_No)
                                              : std::string("3");
      return place + Key_Number(u.Seq_No);
    }
    default: return Key_Number(u.Seq_No);
  }
}

void Sort_Units(uint8_t order) {
  const TEinheit saved = World.Einheit;
  Sort_List(World.Region.Own_Units, order);
  Sort_List(World.Region.Foreign_Units, order);
  World.Einheit = saved;
}

void Sort_Start_Order() {
  TRegion& g = World.Region;
  const uint8_t order = Settings.start_sort_order >= 1 && Settings.start_sort_order <= 5 ? Settings.start_sort_order
                                                                                         : Default_Start_Order;
  g.Unit_Order = order;
  // Stored with the region, so the next opening does not find it unsorted and sort again.
  Store_Region();
  Sort_Units(order);
}

// ------------------------------------------------------------ list lines

std::string Unit_List_Line(const TEinheit& u, bool inventory, bool own_party) {
  const std::string mark(1, static_cast<char>(u.Mark ? Mark_Char : ' '));
  if (inventory) return Left_In(u.Name.View(), 12) + mark + " " + Right_Num(u.Number, 5) + " " + Right_Num(u.Party, 3);
  // The columns add up to 28, then 5 for silver or party, 4 for persons, 6 for the place and 4 for
  // weapons, 47 together. Missing values are written as blanks of the same width, so the columns
  // behind them stay in line.
  std::string s = Left_In(u.Name.View(), 21) + mark + " " + Right_Num(u.Number, 5);
  if (own_party) {
    int64_t silver = 0;
    s += Silver_Of(u.Lines, silver) ? " " + Money_Str(static_cast<int32_t>(silver), false, 4) : std::string(5, ' ');
  } else {
    s += " " + Right_Num(u.Party, 3) + " ";
  }
  s += " " + Count_Str(u.Persons, 3);
  s += u.Location != 'R' ? " " + std::string(1, u.Location) + Zero_Pad(u.Location_No, 4) : std::string(6, ' ');
  s += u.Weapons > 0 ? " " + Count_Str(u.Weapons, 3) : std::string(4, ' ');
  return s.substr(0, 50);
}

// ------------------------------------------------------------ opening

void Show_Units(bool own, int start) {
  TRegion& g = World.Region;
  if (g.Status != Status_Current) {
    INFO("Keine Einheitsinformationen über;diese Region vorhanden!"_cp, Info_Back);
    return;
  }
  THMListe* units = own ? g.Own_Units : g.Foreign_Units;
  if ((own ? g.Own_Persons : g.Foreign_Persons) == 0 || !units || units->Count() == 0) {
    INFO(own ? "Keine eigenen Einheiten in dieser Region stationiert!"
             : "Keine fremden Einheiten in dieser Region stationiert!",
         Info_Back);
    return;
  }
  if (g.Unit_Order == Unit_Order_Unsorted) Sort_Start_Order();

  TRun run;
  run.units = units;
  run.own = own;
  run.count = units->Count();
  run.cur = std::clamp(start, 1, run.count);
  for (units->GoTop(); !units->Eof(); units->Skip(1)) run.party_persons[World.Einheit.Party] += World.Einheit.Persons;

  // The map moves so that the region stands right of the windows.
  auto& v = Map_View;
  const int16_t saved_left = v.left_x, saved_top = v.top_y;
  const int16_t x = g.X, y = g.Y;
  // With C at 12 the first argument is x - 9, with R at 12 the second is y - 5.
  Draw_Map(static_cast<int16_t>(x - 5 * v.C / 6 + 1), static_cast<int16_t>(y - 3 * v.R / 6 + 1));
  Frame_Region(v.cursor_x, v.cursor_y, Cursor_Attr);

  const TPick saved_pick = Pick;
  PushMouse();
  PushColors();
  Set_Text_Attr(Colors.Normal());
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  if (In_Window(x, y)) {
    sx1 = Cell_Screen_Col(x);
    sy1 = Cell_Screen_Row(y);
    sx2 = sx1 + v.W - 1;
    sy2 = sy1 + v.H - 1;
  }
  Explode_Clear();
  // These target rectangles repeat those of the three windows opened below and have to change with
  // them.
  explode_set(1, sx1, sy1, sx2, sy2, 56, 2, 78, 33);
  explode_set(2, sx1, sy1, sx2, sy2, 2, 35, 78, 49);
  explode_set(3, sx1, sy1, sx2, sy2, 2, 2, List_X2(), 33);
  Explode_Run();
  Explode_Clear();
  Open_Window(56, 2, 78, 33, "Einheit", "");
  Open_Window(2, 35, 78, 49, own ? "Befehle" : "Beschreibung der Einheit", "");
  Open_List_Window(run);
  Unit_Screen.open = true;
  Unit_Screen.own = own;

  Unit_Loop(run);

  // Windows close in reverse order of opening: the boxes, then the list, the lower window and the
  // detail window.
  Close_Inventory();
  Close_Window();
  Close_Window();
  Close_Window();
  Unit_Screen.open = false;
  Pick.keep_screen = saved_pick.keep_screen;
  Pick.extra_keys = saved_pick.extra_keys;
  PopColors();
  PopMouse();
  v.left_x = saved_left;
  v.top_y = saved_top;
  Redraw_Map();
}
