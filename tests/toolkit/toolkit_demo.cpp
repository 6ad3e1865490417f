// A small program of the toolkit for the terminal test: a window with a
// picker, two questions (one for the mouse, one for the keys) and a form.
// What the user chose goes to the file named on the command line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/terminal.h"
#include "toolkit/toolkit.h"

namespace {

// The names stay in UTF-8 for the output file and are converted to CP437 only for the screen.
const std::vector<std::string> Terrains = {"Ebene", "Wald", "Sumpf", "Berge", "Wüste", "Ozean", "Gletscher",
                                           "Hochland", "Vulkan"};

int Run(std::ofstream& out) {
  Toolkit_Init();
  Choose_Color_Set(false, false);
  Scr.out_attr = Colors.Normal();
  Clear_Area(1, 1, 80, Screen_Rows());
  Say(2, 1, "Toolkit-Demo");

  Open_Window(20, 5, 60, 20, "Gelände wählen"_cp, "ENTER: Auswahl  ESC: Ende");
  // Rows 8 to 17 are the whole inside of the window: frame, title and rule take 5 to 7, rule, foot
  // and frame 18 to 20.
  Pick_Area(22, 8, 58, 17, "");
  // The list counts from 1, the vector from 0: "Berge" is pick 4 and index 3. A result of 0 or
  // less means no choice.
  int pick = Pick_List([](int i) { return " " + cp437::From_Utf8(Terrains[static_cast<size_t>(i - 1)]); }, 1,
                       static_cast<int>(Terrains.size()), 1);
  Close_Window();
  out << "Auswahl: " << (pick > 0 ? Terrains[static_cast<size_t>(pick - 1)] : std::string("keine")) << "\n";
  // The terminal test reads the file while the program still runs, so each finished stage is
  // flushed.
  out.flush();

  char first = INFO("Weiter zur Eingabe?", Info_No_Yes);
  out << "Frage 1: " << first << "\n";
  char second = INFO("Wirklich?", Info_Yes_No);
  out << "Frage 2: " << second << "\n";
  out.flush();

  // The fields get the addresses of these variables, which must therefore live until ReadFields
  // returns.
  std::string name = "Kai";
  int16_t count = 1;
  bool castle = false;
  Open_Window(15, 10, 65, 20, "Einheit", "Strg-W: fertig");
  SayGet(18, 14, "Name   : ", &name, Get_String, 20, 1);
  SayGet(18, 15, "Anzahl : ", &count, Get_Integer, 3);
  // This and the range belong to the count field declared just before, so they must stay ahead of
  // the next SayGet. Typing 12 over the 1 gives 12, not 112.
  ClearOnType();
  SetRange("1", "99");
  SayGet(18, 16, "Burg   : ", &castle, Get_Logical);
  int code = ReadFields();
  Close_Window();
  out << "Name: " << cp437::To_Utf8(name) << "\n"
      << "Anzahl: " << count << "\n"
      << "Burg: " << (castle ? 'J' : 'N') << "\n"
      << "Formular: " << code << "\n";
  out.flush();

  INFO("Fertig.", Info_Note);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ofstream out(argc > 1 ? argv[1] : "toolkit_demo.out");
  int code = 0;
  try {
    platform::Install_Backend(platform::Make_Terminal_Backend(platform::Terminal_Options{}));
    code = Run(out);
  } catch (const platform::Program_Exit& e) {
    code = e.code;
  }
  // The terminal is handed back before the last line is printed, so that line stays visible on the
  // normal screen.
  platform::Remove_Backend();
  out << "Ende: " << code << "\n";
  std::puts("Demo beendet.");
  return code;
}
