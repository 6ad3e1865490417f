// The main screen: the map window on the left, the region panel at the top
// right and the menu of buttons at the bottom right, and the main loop that
// reads one input event at a time and hands it to the command that owns it.
//
// Every command of the main screen is one row of Main_Commands: its name, the
// keys and the button that ask for it, the condition checked before it runs
// and its handler.  A new command is a new row of the table in mainscreen.cpp
// plus its handler, which usually lives in the module that owns the screen.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/events.h"

// Condition on the cursor region (its status) or the zoom level that is
// checked before a command runs; an event whose condition fails does nothing.
enum class Main_Condition : uint8_t { Always, Status_1, Status_Not_1, Status_Above_0, Zoom_1_2, Zoom_2_3 };

// What an event of the main screen is matched against.
enum class Main_Input : uint8_t {
  Char,      // a key with this character
  Ext,       // an extended key (character 0) with this scan code
  Button,    // the mouse area with this code
  Map_Cell,  // any map cell area (codes above 100)
};

// One key, extended key or mouse area that asks for a command.
struct TMain_Binding {
  Main_Input input = Main_Input::Char;
  int code = 0;  // the character, scan code or area code
  // A condition of this binding in place of the command's (the unit list
  // behind Enter refuses on its own; its button only works on report regions).
  std::optional<Main_Condition> condition;
  // A button of the menu: its six characters and its place; without a face
  // the code is only matched, no button is drawn.
  const char* face = nullptr;
  int col = 0, row = 0;
};

// What a command does.  Takes the event (the map's mouse handling reads it)
// or nothing; an empty handler does nothing.
class TMain_Handler {
 public:
  TMain_Handler() = default;
  template <typename F>
    requires std::invocable<F&, const TEvent&>
  TMain_Handler(F f) : run_(std::move(f)) {}
  template <typename F>
    requires(std::invocable<F&> && !std::invocable<F&, const TEvent&>)
  TMain_Handler(F f) : run_([f = std::move(f)](const TEvent&) mutable { f(); }) {}

  void operator()(const TEvent& ev) const {
    if (run_) run_(ev);
  }

 private:
  std::function<void(const TEvent&)> run_;
};

// One command of the main screen.
struct TMain_Command {
  std::string_view name;  // tells the commands apart (tests replace handlers by it)
  std::vector<TMain_Binding> bindings;
  Main_Condition condition = Main_Condition::Always;
  TMain_Handler run;
};

// The commands of the main screen, in the order events are matched.
extern std::vector<TMain_Command> Main_Commands;

// Fills Main_Commands with the commands and their handlers, and wires the
// hooks the map and the unit list call back through (Map_Hooks, Unit_Hooks).
// Build_Main_Screen does it when Main_Commands is empty.
void Main_Commands_Init();

// The command of that name; throws std::out_of_range when there is none.
TMain_Command& Main_Command(std::string_view name);

// The main screen's own steps around operations of other modules.  The rows
// use them with the client's operations; tests with stand-ins.
//   Then_Redraw_Map: the operation, then the map is drawn again.
//   Save_Orders: the orders are written, the cursor region is loaded again and
//     "Befehle gespeichert" is said when the write succeeded.
//   Export_Box: the operation with the name of the box between cursor and
//     anchor, "(" cursor x "," y "," anchor x "," y ")".
//   Ask_Import: asks for a file name; a name that is not empty is imported
//     and the view centred on the cursor again.
TMain_Handler Then_Redraw_Map(std::function<void()> operation);
TMain_Handler Save_Orders(std::function<bool()> write);
// What the Save_Orders handler does; returns whether the write succeeded.
bool Save_Orders_Step(const std::function<bool()>& write);
TMain_Handler Export_Box(std::function<void(const std::string& box)> operation);
TMain_Handler Ask_Import(std::function<void(const std::string& file)> import);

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

// The command an event asks for, after its condition; nullptr when the event
// has no binding or the condition fails.
const TMain_Command* Dispatch(const TEvent& ev);

// Runs until Esc or " Ende ".
void Main_Loop();
