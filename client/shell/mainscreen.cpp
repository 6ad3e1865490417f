/*
 * Turns key and mouse events into commands by way of one table, and sets up the screen those
 * commands work on. Main_Loop takes an event and Dispatch walks Main_Commands for the first
 * binding that Matches it; Holds then decides whether the row's handler runs. The handlers share
 * Map_View, which holds the cursor, the box anchor and the zoom, and World.Region, a single buffer
 * that has to be brought back to the cursor after other code has moved it. Build_Main_Screen comes
 * before Main_Loop, because it fills an empty table, registers the mouse areas and places the
 * cursor.
 */
#include "client/shell/mainscreen.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "client/orders/autoorders.h"
#include "client/orders/comments.h"
#include "client/orders/orderedit.h"
#include "client/orders/ordersfile.h"
#include "client/orders/unitlist.h"
#include "client/settings/configdialog.h"
#include "client/settings/mapexchange.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/exports.h"
#include "client/views/find.h"
#include "client/views/overview.h"
#include "client/views/statistics.h"
#include "client/views/trade.h"
#include "client/views/browse.h"
#include "client/views/help.h"
#include "client/views/html_map.h"
#include "client/views/map.h"
#include "client/views/mapfileview.h"
#include "client/views/navigation.h"
#include "client/views/regionform.h"
#include "client/views/regionpanel.h"
#include "client/views/regionscreens.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/palette.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

std::vector<TMain_Command> Main_Commands;
TMain_Screen Main_Screen;

namespace {

using Cond = Main_Condition;
namespace k = platform;

// Menu_Bar gives this mask to each map cell area; a press of the right button is not in it, only
// its release.
constexpr uint8_t Cell_Mask = Mask_Left_Down | Mask_Left_Up | Mask_Right_Up;  // 22

TMain_Binding Bound(Main_Input input, int code) {
  TMain_Binding b;
  b.input = input;
  b.code = code;
  return b;
}
TMain_Binding Chr(int ch) { return Bound(Main_Input::Char, ch); }
TMain_Binding Ext(int scan) { return Bound(Main_Input::Ext, scan); }
// A button of the menu with its face; the first four lie in the region
// panel, which writes their texts.
TMain_Binding Btn(int code, const char* face, int col, int row, std::optional<Cond> c = std::nullopt) {
  TMain_Binding b = Bound(Main_Input::Button, code);
  // Left empty, the condition of the command applies, see Dispatch.
  b.condition = c;
  // Only the pointer is kept, so the text must outlive the binding; the string literals of the
  // table do.
  b.face = face;
  b.col = col;
  b.row = row;
  return b;
}
// A mouse area code without a button of its own.
TMain_Binding Area(int code) { return Bound(Main_Input::Button, code); }
// The code 0 is a filler: for this kind Matches tests the event's code against 100 and ignores the
// binding's.
TMain_Binding Map_Cells() { return Bound(Main_Input::Map_Cell, 0); }

// The status of the cursor region (the region buffer made current for it).
int Cursor_Status() {
  const auto& v = Map_View;
  // The region is loaded only when the buffer holds another position, so repeated condition checks
  // cost nothing. Callers also use this function just for that side effect.
  if (World.Region.X != v.cursor_x || World.Region.Y != v.cursor_y) Goto_Region(v.cursor_x, v.cursor_y);
  return World.Region.Status;
}

// The status conditions may move World.Region to the cursor as a side effect. The two zoom
// conditions overlap at 2: zooming in is refused at 3 and zooming out at 1.
bool Holds(Cond c) {
  switch (c) {
    case Cond::Always: return true;
    case Cond::Status_1: return Cursor_Status() == 1;
    case Cond::Status_Not_1: return Cursor_Status() != 1;
    case Cond::Status_Above_0: return Cursor_Status() > 0;
    case Cond::Zoom_1_2: return Map_View.zoom == 1 || Map_View.zoom == 2;
    case Cond::Zoom_2_3: return Map_View.zoom == 2 || Map_View.zoom == 3;
  }
  // Reached only by a value outside the enumeration; the command is then refused.
  return false;
}

// A key counts as a character when ch is not 0 and as an extended key when it is 0, so one key
// event cannot match both kinds. Characters are compared exactly, which is why the table lists
// both letter cases where both should work. Button codes in the table stay below 100 and cell
// codes start at 101, so the two mouse kinds don't collide.
bool Matches(const TMain_Binding& b, const TEvent& ev) {
  switch (b.input) {
    case Main_Input::Char: return ev.kind == Event_Key && ev.ch != 0 && ev.ch == b.code;
    case Main_Input::Ext: return ev.kind == Event_Key && ev.ch == 0 && ev.scan == b.code;
    case Main_Input::Button: return ev.kind == Event_Mouse && ev.code == b.code;
    case Main_Input::Map_Cell: return ev.kind == Event_Mouse && ev.code > 100;
  }
  return false;
}

void Recentre_On_Cursor() {
  Centre_View(Map_View.cursor_x, Map_View.cursor_y);
  Show_Cursor();
}

// A jump of the cursor that found its region centres the view on it.
TMain_Handler Jump(bool (*to)()) {
  // When the search finds nothing, the view is left as it is.
  return [to] {
    if (to()) Recentre_On_Cursor();
  };
}

void Show_Units_Of_Cursor_Region(bool own) {
  // Called for its side effect: the buffer must hold the cursor region before the hook runs.
  Cursor_Status();
  if (Map_Hooks.show_units) Map_Hooks.show_units(own, 1);
}

void Show_Peasant_History() {
  Cursor_Status();
  // An empty position has no history; the buffer still holds the fields of
  // the region last walked over, so a fresh record's values stand in.
  TRegion r = World.Region;
  if (r.Status == Status_Empty_Position) {
    // Only the local copy is changed; World.Region keeps its contents.
    const TRegion fresh;
    r.Peasants_Before = fresh.Peasants_Before;
    r.Peasants_Now = fresh.Peasants_Now;
    r.Peasants = fresh.Peasants;
  }
  std::string text = "Region " + std::to_string(r.X) + "/" + std::to_string(r.Y) +
                     ";blr   :" + std::to_string(r.Peasants_Before) +
                     ";bsave :" + std::to_string(r.Peasants_Now) +
                     ";b now :" + std::to_string(r.Peasants);
  INFO(text, Info_Note);
}

// A coordinate above 9999 (no position) stands as an empty text.
std::string Box_Coordinate(int16_t v) { return v > 9999 ? std::string() : std::to_string(v); }

// With the cursor at 3/-2 and both anchor coordinates at 10000 this gives "(3,-2,,)": the commas
// stay when a coordinate is left out.
std::string Box_Name() {
  const auto& v = Map_View;
  return "(" + Box_Coordinate(v.cursor_x) + "," + Box_Coordinate(v.cursor_y) + "," + Box_Coordinate(v.anchor_x) +
         "," + Box_Coordinate(v.anchor_y) + ")";
}

std::vector<TMain_Command> Command_Table() {
  // Order matters where two rows share an input, since the first match decides. Letter case
  // separates commands: "s" lists ships while "S" jumps to the next one, and "x" and "X" are
  // different exports.
  return {
      {"leave", {Chr(k::C_ESC), Btn(1, " Ende ", 70, 45)}, Cond::Always, [] { Main_Screen.leave = true; }},
      {"help", {Ext(k::K_F1), Btn(2, "Hilfe ", 62, 45)}, Cond::Always, Map_Help},
      // report lists
      {"messages", {Ext(k::K_F2), Btn(11, "Meldng", 62, 36)}, Cond::Always, Show_Meldungen},
      {"events", {Ext(k::K_F3), Btn(10, "Ereign", 70, 36)}, Cond::Always, Show_Ereignisse},
      {"battles", {Ext(k::K_F4)}, Cond::Always, Show_Kaempfe},
      {"errors", {Ext(k::K_F5), Btn(12, "Fehler", 62, 39)}, Cond::Always, Show_Fehler},
      {"addresses", {Ext(k::K_F10)}, Cond::Always, Show_Adressen},
      // map
      {"cursor up", {Ext(k::K_UP)}, Cond::Always, [] { Move_Cursor(0, -1); }},
      {"cursor down", {Ext(k::K_DOWN)}, Cond::Always, [] { Move_Cursor(0, 1); }},
      {"cursor left", {Ext(k::K_LEFT)}, Cond::Always, [] { Move_Cursor(-1, 0); }},
      {"cursor right", {Ext(k::K_RIGHT)}, Cond::Always, [] { Move_Cursor(1, 0); }},
      {"zoom in", {Chr('+')}, Cond::Zoom_1_2, Zoom_In},
      {"zoom out", {Chr('-')}, Cond::Zoom_2_3, Zoom_Out},
      {"ship highlight", {Ext(k::K_F7)}, Cond::Always, Toggle_Ship_Highlight},
      {"peasant view", {Chr(k::C_CTRL_B)}, Cond::Always, Toggle_Peasant_View},
      {"letters", {Chr('P'), Chr('p')}, Cond::Always, Toggle_Letters},
      {"mark", {Chr('m')}, Cond::Always, Mark_Cursor_Region},
      {"mark box", {Chr('M')}, Cond::Always, Mark_Box_Key},
      {"next ship", {Chr('S')}, Cond::Always, Jump(Next_Ship_Region)},
      {"next own", {Chr('n')}, Cond::Always, Jump([] { return Next_Own_Region(true); })},
      {"previous own", {Chr('N')}, Cond::Always, Jump([] { return Next_Own_Region(false); })},
      {"next commented", {Chr(k::C_CTRL_N)}, Cond::Always,
       [] {
         // The unit list of the region opens on the queued Enter.
         if (!Next_Commented_Region()) return;
         // The view is put right before the key is queued. The Enter is then handled as an
         // ordinary event and matches the row "own units".
         Recentre_On_Cursor();
         Put_Key(k::C_ENTER, k::S_ENTER);
       }},
      {"find", {Chr('F'), Chr('f'), Btn(7, "Finden", 62, 42)}, Cond::Always, Find_Dialog},
      {"peasant history", {Chr(k::C_CTRL_Z)}, Cond::Always, Show_Peasant_History},
      {"map mouse", {Map_Cells()}, Cond::Always, Map_Mouse},
      // region screens; the unit list itself refuses regions without units
      {"own units", {Chr(k::C_ENTER), Chr('e'), Btn(3, "      ", 70, 18, Cond::Status_1)}, Cond::Always,
       [] { Show_Units_Of_Cursor_Region(true); }},
      {"foreign units", {Chr('E'), Btn(4, "      ", 70, 21, Cond::Status_1)}, Cond::Always,
       [] { Show_Units_Of_Cursor_Region(false); }},
      {"castles", {Chr('B'), Chr('b'), Btn(8, "      ", 70, 24)}, Cond::Status_1, Show_Castles},
      {"ships", {Chr('s'), Btn(9, "      ", 70, 27)}, Cond::Status_1, Show_Ships},
      {"description", {Chr('R'), Chr('r')}, Cond::Status_1, Show_Description},
      {"region form", {Chr('d'), Btn(13, " Edit ", 62, 30)}, Cond::Status_Not_1,
       Then_Redraw_Map([] { Edit_Region(false); })},
      {"region form terrain", {Chr('D')}, Cond::Status_Not_1, Then_Redraw_Map([] { Edit_Region(true); })},
      {"make ocean", {Chr(k::C_CTRL_O)}, Cond::Status_Not_1, Queue_Ocean_Keys},
      {"trade", {Chr('H'), Chr('h'), Btn(5, "Handel", 70, 30)}, Cond::Status_Above_0, Show_Trade},
      // orders
      {"save orders", {Chr(k::C_CTRL_S)}, Cond::Always, Save_Orders(write_commands)},
      {"all units toggle", {Ext(k::K_F8)}, Cond::Always, Toggle_All_Units},
      {"client commands", {Chr(k::C_CTRL_E)}, Cond::Always, Client_Commands},
      {"comments", {Chr(k::C_CTRL_K)}, Cond::Always, Comment_Manager},
      {"one order for all", {Chr(k::C_CTRL_W)}, Cond::Always, Command_For_All},
      {"generate auto orders", {Chr('a'), Area(16)}, Cond::Always, [] { Auto_Generation(false); }},
      {"remove auto orders", {Chr('A')}, Cond::Always, [] { Auto_Generation(true); }},
      // statistics and exports
      {"statistics", {Ext(k::K_F9), Btn(14, "Statis", 70, 39)}, Cond::Always, Show_Statistics},
      {"income", {Chr(k::C_CTRL_T)}, Cond::Always, Income_Estimate},
      {"party in region", {Chr('<')}, Cond::Status_1, [] { Own_Party_Overview(false); }},
      {"party in all regions", {Chr('>')}, Cond::Status_1, [] { Own_Party_Overview(true); }},
      {"unit number export", {Chr(k::C_CTRL_U)}, Cond::Always, Export_Unit_Numbers},
      {"box text export", {Chr('X')}, Cond::Always,
       Export_Box([](const std::string& box) { Export_Map_Text(box); })},
      {"map export", {Chr('x')}, Cond::Always, Export_Map},
      {"map import", {Chr('I'), Chr('i')}, Cond::Always,
       Ask_Import([](const std::string& file) { Import_Map(file); })},
      {"overview map", {Chr(k::C_CTRL_MINUS)}, Cond::Always, Show_Overview_Map},
      {"html map", {Chr('w'), Chr('W')}, Cond::Always, Html_Map_Key},
      // settings and colours
      {"configuration", {Chr('K'), Chr('k'), Btn(6, "Konfig", 70, 42)}, Cond::Always, Configure},
      {"colour editor", {Chr('C')}, Cond::Always, Color_Editor},
      {"palette", {Chr('c')}, Cond::Always,
       [] {
         // On a monochrome screen the key is still matched but has no effect.
         if (!Colors.mono) Palette_Toggle();
       }},
      {"index check", {Chr(k::C_CTRL_D)}, Cond::Always, Index_Check},
  };
}

}  // namespace

void Main_Commands_Init() {
  Map_Hooks.register_areas = Menu_Bar;
  Map_Hooks.panel = Show_Region_Panel;
  Map_Hooks.find_unit = Find_Unit_Position;
  // The unit list behind Enter, "e", "E", the buttons 3 and 4, double clicks
  // and the find, with the party overview of its "<" and ">".
  Unit_Screens_Init();
  Unit_Hooks.party_overview = Party_Overview;
  // A second call replaces the whole table: handlers exchanged through Main_Command are lost and
  // references it returned become invalid.
  Main_Commands = Command_Table();
}

TMain_Command& Main_Command(std::string_view name) {
  for (auto& c : Main_Commands)
    if (c.name == name) return c;
  // Also thrown for a correct name while the table is still empty, that is before
  // Main_Commands_Init has run.
  throw std::out_of_range("no main screen command \"" + std::string(name) + "\"");
}

TMain_Handler Then_Redraw_Map(std::function<void()> operation) {
  return [operation = std::move(operation)] {
    if (operation) operation();
    Redraw_Map();
  };
}

bool Save_Orders_Step(const std::function<bool()>& write) {
  // A write that failed has said so; it is not reported as saved.
  const bool saved = write && write();
  // Loaded without comparing coordinates first, so the buffer is refreshed after a failed write
  // too and even when it already stands at the cursor.
  Goto_Region(Map_View.cursor_x, Map_View.cursor_y);
  if (saved) INFO("Befehle gespeichert", Info_Note);
  return saved;
}

TMain_Handler Save_Orders(std::function<bool()> write) {
  return [write = std::move(write)] { Save_Orders_Step(write); };
}

TMain_Handler Export_Box(std::function<void(const std::string& box)> operation) {
  return [operation = std::move(operation)] {
    // The box name is formed when the command runs, not when the table is built, so it follows the
    // current cursor and anchor.
    if (operation) operation(Box_Name());
  };
}

TMain_Handler Ask_Import(std::function<void(const std::string& file)> import) {
  return [import = std::move(import)] {
    // The field starts as 40 blanks, so an entry left untouched ends at the test for a text of
    // blanks only.
    std::string name(40, ' ');
    if (!Ask_Text("Importdateiname", name)) return;
    auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return;
    // Cuts blanks at both ends and keeps those inside: in "  map.txt   " the first character is at
    // 2 and the last at 8, so 7 characters are taken.
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (import) import(name);
    Recentre_On_Cursor();
  };
}

std::string Map_Title(int turn_code) {
  // The code is year times 100 plus month: 1207 gives month 7 of year 12. A month without a name
  // appears as its number.
  const int month = turn_code % 100;
  std::string name = Month_Name(month);
  if (name.empty()) name = std::to_string(month);
  return "Karte von Atlantis im " + name + " des Jahres " + std::to_string(turn_code / 100);
}

void Initial_Centre(int16_t cfg_x, int16_t cfg_y, int16_t& x, int16_t& y) {
  // One coordinate of 10000 is enough to discard both, so a configured X is never paired with the
  // Y of the start region.
  if (cfg_x != 10000 && cfg_y != 10000) {
    x = cfg_x;
    y = cfg_y;
  } else {
    x = World.Start_Region.X;
    y = World.Start_Region.Y;
  }
}

void Menu_Bar() {
  const auto& v = Map_View;
  for (int c = 1; c <= v.C; ++c)
    for (int r = 1; r <= v.R; ++r) {
      // Cells are W by H characters with one position between them. With W = 4 and H = 2, column 2
      // and row 3 cover 9..12 by 18..19 and get code 203. The code stays unambiguous as long as
      // there are fewer than 100 rows. As the areas depend on the cell size, they must be
      // registered again when the zoom changes it.
      int x1 = 4 + (v.W + 1) * (c - 1), y1 = 12 + (v.H + 1) * (r - 1);
      AddArea(x1, y1, x1 + v.W - 1, y1 + v.H - 1, 100 * c + r, Cell_Mask);
    }
  PushColors();
  Set_Text_Attr(Colors.Normal());
  for (const auto& c : Main_Commands)
    for (const auto& b : c.bindings)
      if (b.face) Draw_Button(b.col, b.row, b.face, b.code, true);
  PopColors();
}

void Build_Main_Screen(int16_t centre_x, int16_t centre_y) {
  // Must come before Menu_Bar, which draws the buttons from the table. A table already filled is
  // kept, together with any handlers replaced in it.
  if (Main_Commands.empty()) Main_Commands_Init();
  Set_Text_Attr(Colors.Normal());
  Explode_From_To(28, 20, 29, 21, 3, 10, 58, 47);
  Open_Window(2, 8, 58, 48, Map_Title(World.Turn_Code), "");
  Explode_From_To(28, 20, 29, 21, 61, 2, 78, 33);
  Open_Window(61, 2, 78, 33, "Region", "");
  Explode_From_To(28, 20, 29, 21, 61, 35, 78, 48);
  Open_Window(61, 35, 78, 48, "", "");
  Menu_Bar();
  ActivateAreas();
  Centre_View(centre_x, centre_y);
  auto& v = Map_View;
  // Anchor and cursor start on the same region, so the box covers just that one at first.
  v.cursor_x = v.anchor_x = centre_x;
  v.cursor_y = v.anchor_y = centre_y;
  Show_Cursor();
}

const TMain_Command* Dispatch(const TEvent& ev) {
  for (const auto& c : Main_Commands)
    for (const auto& b : c.bindings)
      if (Matches(b, ev)) return Holds(b.condition.value_or(c.condition)) ? &c : nullptr;
  return nullptr;
}

void Main_Loop() {
  // Cleared here so that the loop can be entered again after an earlier leave.
  Main_Screen.leave = false;
  while (!Main_Screen.leave) {
    TEvent ev;
    WaitEvent(ev);
    // The pointer leads into Main_Commands, so a handler must not rebuild the table while it runs.
    if (const TMain_Command* c = Dispatch(ev)) c->run(ev);
    const auto& v = Map_View;
    // A command may have moved the cursor or walked the buffer over other regions; the next event
    // starts with both in step.
    if (World.Region.X != v.cursor_x || World.Region.Y != v.cursor_y) Goto_Region(v.cursor_x, v.cursor_y);
  }
}
