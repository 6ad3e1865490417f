// The main screen: the map window on the left, the region panel at the top
// right and the menu of buttons at the bottom right, and the main loop that
// reads one input event at a time and hands it to the screen or operation
// that owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TEvent;

// What an input event of the main screen asks for.
enum class Main_Action : uint8_t {
  None,
  Leave,
  Help,
  // report lists
  Messages, Events, Battles, Errors, Addresses,
  // map
  Cursor_Up, Cursor_Down, Cursor_Left, Cursor_Right,
  Zoom_In, Zoom_Out,
  Ship_Highlight, Peasant_View, Letters,
  Mark, Mark_Box,
  Next_Ship, Next_Own, Previous_Own, Next_Commented,
  Find,
  Peasant_History,
  Map_Mouse,
  // region screens
  Own_Units, Foreign_Units,
  Castles, Ships, Description,
  Region_Form, Region_Form_Terrain, Make_Ocean,
  Trade,
  // orders
  Save_Orders, All_Units_Toggle,
  Client_Commands, Comments, One_Order_For_All,
  Generate_Auto_Orders, Remove_Auto_Orders,
  // statistics and exports
  Statistics, Income, Party_Region, Party_All,
  Unit_Number_Export, Box_Text_Export, Map_Export, Map_Import,
  Overview_Map,
  // settings and colours
  Configuration, Colour_Editor, Palette_Toggle,
  Index_Check,
};

// Condition on the cursor region (its status) or the zoom level that is
// checked before the action runs; an event whose condition fails does
// nothing.
enum class Main_Condition : uint8_t { Always, Status_1, Status_Not_1, Status_Above_0, Zoom_1_2, Zoom_2_3 };

struct TDispatch_Entry {
  uint8_t kind;  // Event_Key with a character, Event_Key with scan code (Ext), or Event_Mouse
  bool ext;      // extended key: `code` is the scan code
  int code;      // character, scan code or area code
  Main_Condition condition;
  Main_Action action;
};

// The complete dispatch table of the main screen.
const std::vector<TDispatch_Entry>& Dispatch_Table();

// The screens and operations that other parts of the client own, wired to
// their modules by Main_Hooks_Init; an empty hook makes its key do nothing
// (tests leave some empty).
struct TMain_Hooks {
  bool wired = false;  // set by Main_Hooks_Init
  std::function<void()> region_panel;                 // Show_Region_Panel
  std::function<void(bool terrain_only)> region_form;  // Edit_Region
  std::function<void()> make_ocean;                   // Ctrl-O: queue "D", "~", Enter
  std::function<void()> castles, ships, description;  // region text screens
  std::function<void()> messages, events, battles, errors, addresses;  // report lists
  std::function<bool()> write_orders;                 // write_commands: false when it failed
  std::function<void()> all_units_toggle;             // F8
  std::function<void()> index_check;                  // Ctrl-D
  std::function<void()> palette_toggle, colour_editor;  // "c", "C"

  // The other screens of the main loop.  (The unit list behind Enter, "e",
  // "E" and the buttons 3 and 4 is reached through Map_Hooks.show_units,
  // which the map uses as well.)
  std::function<void()> trade;                          // "H", button 5
  std::function<void()> statistics;                     // F9, button 14
  std::function<void()> income;                         // Ctrl-T
  std::function<void(bool all_regions)> party_overview;  // "<", ">"
  std::function<void()> client_commands;                // Ctrl-E
  std::function<void()> comments;                       // Ctrl-K
  std::function<void()> one_order_for_all;              // Ctrl-W
  std::function<void(bool generate)> auto_orders;       // "a", "A", button 16
  std::function<void()> unit_number_export;            // Ctrl-U
  std::function<void(const std::string& name)> box_text_export;  // "X"
  std::function<void()> map_export;                     // "x"
  std::function<void(const std::string& file)> map_import;  // "I"
  std::function<void()> overview_map;                   // Ctrl-Minus
  std::function<void()> configuration;                  // "K", button 6
};

extern TMain_Hooks Main_Hooks;

// Wires the hooks to the modules of the client that exist (also the map's,
// Map_Hooks).  Build_Main_Screen does it when it has not been done.
void Main_Hooks_Init();

struct TMain_Screen {
  bool leave = false;
};

extern TMain_Screen Main_Screen;

// "Karte von Atlantis im " + month name + " des Jahres " + year.
std::string Map_Title(int turn_code);

// The region the first view is centred on: the configured centre, or the
// start region when the configured one is 10000 in X or Y.
void Initial_Centre(int16_t cfg_x, int16_t cfg_y, int16_t& x, int16_t& y);

// Opens the three windows, registers the areas and draws the buttons, centres
// the map on (centre_x, centre_y), puts the cursor (and the box anchor) there
// and shows the panel.
void Build_Main_Screen(int16_t centre_x, int16_t centre_y);

// Registers the map cell areas of the current zoom level and draws the
// buttons with their areas.
void Menu_Bar();

// The action an event asks for, after its condition; None when the event has
// no entry or its condition fails.
Main_Action Dispatch(const TEvent& ev);
// Runs an action.
void Perform(Main_Action action, const TEvent& ev);

// Runs until Esc or " Ende ".
void Main_Loop();
