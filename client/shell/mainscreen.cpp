#include "client/shell/mainscreen.h"

#include <string>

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
#include "client/views/map.h"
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

TMain_Hooks Main_Hooks;
TMain_Screen Main_Screen;

namespace {

using A = Main_Action;
using Cond = Main_Condition;
namespace k = platform;

constexpr uint8_t Cell_Mask = Mask_Left_Down | Mask_Left_Up | Mask_Right_Up;  // 22

struct TButton {
  const char* text;
  int col, row, code;
};

// The buttons of the main screen; the first four lie in the region panel,
// which writes their texts.
const TButton Buttons[] = {
    {"      ", 70, 18, 3}, {"      ", 70, 21, 4}, {"      ", 70, 24, 8}, {"      ", 70, 27, 9},
    {" Edit ", 62, 30, 13}, {"Handel", 70, 30, 5}, {"Meldng", 62, 36, 11}, {"Ereign", 70, 36, 10},
    {"Fehler", 62, 39, 12}, {"Statis", 70, 39, 14}, {"Finden", 62, 42, 7}, {"Konfig", 70, 42, 6},
    {"Hilfe ", 62, 45, 2},  {" Ende ", 70, 45, 1},
};

TDispatch_Entry Ext(int scan, A action) { return {Event_Key, true, scan, Cond::Always, action}; }
TDispatch_Entry Chr(int ch, A action, Cond c = Cond::Always) { return {Event_Key, false, ch, c, action}; }
TDispatch_Entry Btn(int code, A action, Cond c = Cond::Always) { return {Event_Mouse, false, code, c, action}; }

std::vector<TDispatch_Entry> Build_Table() {
  return {
      // extended keys
      Ext(k::K_F1, A::Help),
      Ext(k::K_F2, A::Messages),
      Ext(k::K_F3, A::Events),
      Ext(k::K_F4, A::Battles),
      Ext(k::K_F5, A::Errors),
      Ext(k::K_F7, A::Ship_Highlight),
      Ext(k::K_F8, A::All_Units_Toggle),
      Ext(k::K_F9, A::Statistics),
      Ext(k::K_F10, A::Addresses),
      Ext(k::K_UP, A::Cursor_Up),
      Ext(k::K_LEFT, A::Cursor_Left),
      Ext(k::K_RIGHT, A::Cursor_Right),
      Ext(k::K_DOWN, A::Cursor_Down),
      // characters
      Chr(k::C_CTRL_B, A::Peasant_View),
      Chr(k::C_CTRL_D, A::Index_Check),
      Chr(k::C_CTRL_E, A::Client_Commands),
      Chr(k::C_CTRL_K, A::Comments),
      Chr(k::C_ENTER, A::Own_Units),
      Chr('e', A::Own_Units),
      Chr(k::C_CTRL_N, A::Next_Commented),
      Chr(k::C_CTRL_O, A::Make_Ocean, Cond::Status_Not_1),
      Chr(k::C_CTRL_S, A::Save_Orders),
      Chr(k::C_CTRL_T, A::Income),
      Chr(k::C_CTRL_U, A::Unit_Number_Export),
      Chr(k::C_CTRL_W, A::One_Order_For_All),
      Chr(k::C_CTRL_Z, A::Peasant_History),
      Chr(k::C_ESC, A::Leave),
      Chr(k::C_CTRL_MINUS, A::Overview_Map),
      Chr('+', A::Zoom_In, Cond::Zoom_1_2),
      Chr('-', A::Zoom_Out, Cond::Zoom_2_3),
      Chr('<', A::Party_Region, Cond::Status_1),
      Chr('>', A::Party_All, Cond::Status_1),
      Chr('A', A::Remove_Auto_Orders),
      Chr('a', A::Generate_Auto_Orders),
      Chr('B', A::Castles, Cond::Status_1),
      Chr('b', A::Castles, Cond::Status_1),
      Chr('C', A::Colour_Editor),
      Chr('c', A::Palette_Toggle),
      Chr('D', A::Region_Form_Terrain, Cond::Status_Not_1),
      Chr('d', A::Region_Form, Cond::Status_Not_1),
      Chr('E', A::Foreign_Units),
      Chr('F', A::Find),
      Chr('f', A::Find),
      Chr('H', A::Trade, Cond::Status_Above_0),
      Chr('h', A::Trade, Cond::Status_Above_0),
      Chr('I', A::Map_Import),
      Chr('i', A::Map_Import),
      Chr('K', A::Configuration),
      Chr('k', A::Configuration),
      Chr('M', A::Mark_Box),
      Chr('m', A::Mark),
      Chr('N', A::Previous_Own),
      Chr('n', A::Next_Own),
      Chr('P', A::Letters),
      Chr('p', A::Letters),
      Chr('R', A::Description, Cond::Status_1),
      Chr('r', A::Description, Cond::Status_1),
      Chr('S', A::Next_Ship),
      Chr('s', A::Ships, Cond::Status_1),
      Chr('X', A::Box_Text_Export),
      Chr('x', A::Map_Export),
      // buttons
      Btn(1, A::Leave),
      Btn(2, A::Help),
      Btn(3, A::Own_Units, Cond::Status_1),
      Btn(4, A::Foreign_Units, Cond::Status_1),
      Btn(5, A::Trade, Cond::Status_Above_0),
      Btn(6, A::Configuration),
      Btn(7, A::Find),
      Btn(8, A::Castles, Cond::Status_1),
      Btn(9, A::Ships, Cond::Status_1),
      Btn(10, A::Events),
      Btn(11, A::Messages),
      Btn(12, A::Errors),
      Btn(13, A::Region_Form, Cond::Status_Not_1),
      Btn(14, A::Statistics),
      Btn(16, A::Generate_Auto_Orders),
  };
}

// The status of the cursor region (the region buffer made current for it).
int Cursor_Status() {
  const auto& v = Map_View;
  if (World.Region.X != v.cursor_x || World.Region.Y != v.cursor_y) Goto_Region(v.cursor_x, v.cursor_y);
  return World.Region.Status;
}

bool Holds(Cond c) {
  switch (c) {
    case Cond::Always: return true;
    case Cond::Status_1: return Cursor_Status() == 1;
    case Cond::Status_Not_1: return Cursor_Status() != 1;
    case Cond::Status_Above_0: return Cursor_Status() > 0;
    case Cond::Zoom_1_2: return Map_View.zoom == 1 || Map_View.zoom == 2;
    case Cond::Zoom_2_3: return Map_View.zoom == 2 || Map_View.zoom == 3;
  }
  return false;
}

template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

void Recentre_On_Cursor() {
  Centre_View(Map_View.cursor_x, Map_View.cursor_y);
  Show_Cursor();
}

void Show_Peasant_History() {
  Cursor_Status();
  // An empty position has no history; the buffer still holds the fields of
  // the region last walked over, so a fresh record's values stand in.
  TRegion r = World.Region;
  if (r.Status == Status_Empty_Position) {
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

void Ask_Import() {
  std::string name(40, ' ');
  if (!Ask_Text("Importdateiname", name)) return;
  auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  Call(Main_Hooks.map_import, name);
  Recentre_On_Cursor();
}

// A coordinate above 9999 (no position) stands as an empty text.
std::string Box_Coordinate(int16_t v) { return v > 9999 ? std::string() : std::to_string(v); }

std::string Box_Name() {
  const auto& v = Map_View;
  return "(" + Box_Coordinate(v.cursor_x) + "," + Box_Coordinate(v.cursor_y) + "," + Box_Coordinate(v.anchor_x) +
         "," + Box_Coordinate(v.anchor_y) + ")";
}

}  // namespace

const std::vector<TDispatch_Entry>& Dispatch_Table() {
  static const std::vector<TDispatch_Entry> table = Build_Table();
  return table;
}

std::string Map_Title(int turn_code) {
  const int month = turn_code % 100;
  std::string name = Month_Name(month);
  if (name.empty()) name = std::to_string(month);
  return "Karte von Atlantis im " + name + " des Jahres " + std::to_string(turn_code / 100);
}

void Initial_Centre(int16_t cfg_x, int16_t cfg_y, int16_t& x, int16_t& y) {
  if (cfg_x != 10000 && cfg_y != 10000) {
    x = cfg_x;
    y = cfg_y;
  } else {
    x = World.Start_Region.X;
    y = World.Start_Region.Y;
  }
}

void Main_Hooks_Init() {
  Main_Hooks = TMain_Hooks{};
  auto& h = Main_Hooks;
  h.wired = true;
  Map_Hooks.register_areas = Menu_Bar;
  Map_Hooks.panel = Show_Region_Panel;
  Map_Hooks.find_unit = Find_Unit_Position;
  h.region_form = Edit_Region;
  h.make_ocean = Queue_Ocean_Keys;
  h.castles = Show_Castles;
  h.ships = Show_Ships;
  h.description = Show_Description;
  h.messages = Show_Meldungen;
  h.events = Show_Ereignisse;
  h.battles = Show_Kaempfe;
  h.errors = Show_Fehler;
  h.addresses = Show_Adressen;
  h.write_orders = write_commands;
  h.all_units_toggle = Toggle_All_Units;
  h.index_check = [] { Index_Check(); };
  h.palette_toggle = [] {
    if (!Colors.mono) Palette_Toggle();
  };
  h.colour_editor = Color_Editor;
  // The unit list behind Enter, "e", "E", the buttons 3 and 4, double clicks
  // and the find; the comments manager; one order for all units.
  Unit_Screens_Init();
  h.comments = Comment_Manager;
  h.one_order_for_all = Command_For_All;
  h.configuration = Configure;
  h.map_export = Export_Map;
  h.map_import = [](const std::string& file) { Import_Map(file); };
  h.statistics = Show_Statistics;
  h.income = Income_Estimate;
  h.party_overview = Own_Party_Overview;
  h.trade = Show_Trade;
  Unit_Hooks.party_overview = Party_Overview;
  h.overview_map = Show_Overview_Map;
  h.box_text_export = [](const std::string& box) { Export_Map_Text(box); };
  h.unit_number_export = Export_Unit_Numbers;
  h.auto_orders = [](bool generate) { Auto_Generation(!generate); };
  h.client_commands = Client_Commands;
}

void Menu_Bar() {
  const auto& v = Map_View;
  for (int c = 1; c <= v.C; ++c)
    for (int r = 1; r <= v.R; ++r) {
      int x1 = 4 + (v.W + 1) * (c - 1), y1 = 12 + (v.H + 1) * (r - 1);
      AddArea(x1, y1, x1 + v.W - 1, y1 + v.H - 1, 100 * c + r, Cell_Mask);
    }
  PushColors();
  Set_Text_Attr(Colors.Normal());
  for (const auto& b : Buttons) Draw_Button(b.col, b.row, b.text, b.code, true);
  PopColors();
}

void Build_Main_Screen(int16_t centre_x, int16_t centre_y) {
  if (!Main_Hooks.wired) Main_Hooks_Init();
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
  v.cursor_x = v.anchor_x = centre_x;
  v.cursor_y = v.anchor_y = centre_y;
  Show_Cursor();
}

Main_Action Dispatch(const TEvent& ev) {
  for (const auto& e : Dispatch_Table()) {
    bool hit = false;
    if (ev.kind == Event_Key && e.kind == Event_Key)
      hit = e.ext ? ev.ch == 0 && ev.scan == e.code : ev.ch != 0 && ev.ch == e.code;
    else if (ev.kind == Event_Mouse && e.kind == Event_Mouse)
      hit = ev.code == e.code;
    if (hit) return Holds(e.condition) ? e.action : A::None;
  }
  if (ev.kind == Event_Mouse && ev.code > 100) return A::Map_Mouse;
  return A::None;
}

void Perform(Main_Action action, const TEvent& ev) {
  auto& h = Main_Hooks;
  auto& v = Map_View;
  switch (action) {
    case A::None: break;
    case A::Leave: Main_Screen.leave = true; break;
    case A::Help: Map_Help(); break;
    case A::Messages: Call(h.messages); break;
    case A::Events: Call(h.events); break;
    case A::Battles: Call(h.battles); break;
    case A::Errors: Call(h.errors); break;
    case A::Addresses: Call(h.addresses); break;
    case A::Cursor_Up: Move_Cursor(0, -1); break;
    case A::Cursor_Down: Move_Cursor(0, 1); break;
    case A::Cursor_Left: Move_Cursor(-1, 0); break;
    case A::Cursor_Right: Move_Cursor(1, 0); break;
    case A::Zoom_In: Zoom_In(); break;
    case A::Zoom_Out: Zoom_Out(); break;
    case A::Ship_Highlight: Toggle_Ship_Highlight(); break;
    case A::Peasant_View: Toggle_Peasant_View(); break;
    case A::Letters: Toggle_Letters(); break;
    case A::Mark: Mark_Cursor_Region(); break;
    case A::Mark_Box: Mark_Box_Key(); break;
    case A::Next_Ship:
      if (Next_Ship_Region()) Recentre_On_Cursor();
      break;
    case A::Next_Own:
    case A::Previous_Own:
      if (Next_Own_Region(action == A::Next_Own)) Recentre_On_Cursor();
      break;
    case A::Next_Commented:
      if (Next_Commented_Region()) {
        Recentre_On_Cursor();
        Put_Key(k::C_ENTER, k::S_ENTER);
      }
      break;
    case A::Find: Find_Dialog(); break;
    case A::Peasant_History: Show_Peasant_History(); break;
    case A::Map_Mouse: Map_Mouse(ev); break;
    case A::Own_Units:
    case A::Foreign_Units:
      Cursor_Status();
      Call(Map_Hooks.show_units, action == A::Own_Units, 1);
      break;
    case A::Castles: Call(h.castles); break;
    case A::Ships: Call(h.ships); break;
    case A::Description: Call(h.description); break;
    case A::Region_Form:
    case A::Region_Form_Terrain:
      Call(h.region_form, action == A::Region_Form_Terrain);
      Redraw_Map();
      break;
    case A::Make_Ocean: Call(h.make_ocean); break;
    case A::Trade: Call(h.trade); break;
    case A::Save_Orders: {
      // A write that failed has said so; it is not reported as saved.
      const bool saved = h.write_orders && h.write_orders();
      Goto_Region(v.cursor_x, v.cursor_y);
      if (saved) INFO("Befehle gespeichert", Info_Note);
      break;
    }
    case A::All_Units_Toggle: Call(h.all_units_toggle); break;
    case A::Client_Commands: Call(h.client_commands); break;
    case A::Comments: Call(h.comments); break;
    case A::One_Order_For_All: Call(h.one_order_for_all); break;
    case A::Generate_Auto_Orders: Call(h.auto_orders, true); break;
    case A::Remove_Auto_Orders: Call(h.auto_orders, false); break;
    case A::Statistics: Call(h.statistics); break;
    case A::Income: Call(h.income); break;
    case A::Party_Region: Call(h.party_overview, false); break;
    case A::Party_All: Call(h.party_overview, true); break;
    case A::Unit_Number_Export: Call(h.unit_number_export); break;
    case A::Box_Text_Export: Call(h.box_text_export, Box_Name()); break;
    case A::Map_Export: Call(h.map_export); break;
    case A::Map_Import: Ask_Import(); break;
    case A::Overview_Map: Call(h.overview_map); break;
    case A::Configuration: Call(h.configuration); break;
    case A::Colour_Editor: Call(h.colour_editor); break;
    case A::Palette_Toggle: Call(h.palette_toggle); break;
    case A::Index_Check: Call(h.index_check); break;
  }
}

void Main_Loop() {
  Main_Screen.leave = false;
  while (!Main_Screen.leave) {
    TEvent ev;
    WaitEvent(ev);
    Perform(Dispatch(ev), ev);
    const auto& v = Map_View;
    if (World.Region.X != v.cursor_x || World.Region.Y != v.cursor_y) Goto_Region(v.cursor_x, v.cursor_y);
  }
}
