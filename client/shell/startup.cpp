#include "client/shell/startup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

#include "client/orders/checkrun.h"
#include "client/orders/comments.h"
#include "client/orders/ordersfile.h"
#include "client/orders/rescue.h"
#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/settings/mapexchange.h"
#include "client/shell/client_state.h"
#include "client/shell/cmdline.h"
#include "client/shell/mainscreen.h"
#include "client/shell/resetguard.h"
#include "client/store/heapmana.h"
#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/exports.h"
#include "client/views/html_map.h"
#include "client/views/loading.h"
#include "client/views/map.h"
#include "client/views/mapfileview.h"
#include "client/views/png_map.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/ending.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/term_charset.h"
#include "toolkit/screendump.h"
#include "toolkit/toolkit.h"

TShell Shell;

void Trace(std::string_view line) {
  if (!Shell.trace) return;
  std::fwrite(line.data(), 1, line.size(), Shell.trace);
  std::fputs("\r\n", Shell.trace);
  std::fflush(Shell.trace);
}

namespace {

void Open_Trace() {
  Shell.debug = true;
  Shell.trace = platform::Open_File("debug.txt", "wb");
  if (!Shell.trace) File_Error(platform::Dos_Error(errno), "cannot open debug.txt");
}

// The title splash: slides from row 24 up to row 2, one row every 14 ms.
void Title_Splash() {
  Open_Splash(57, 4, "", "");
  Set_Splash_Center(true);
  Splash_Line(3, 2, "QUARN - Atlantis-Client  V2.02s"_cp);
  Splash_Line(3, 3, "geschrieben von den QUARN-Entwicklern"_cp);
  Set_Splash_Center(false);
  Show_Splash(12, 24, 1);
  for (int row = 23; row >= 2; --row) {
    Pause_ms(14);
    Move_Splash(12, row);
  }
}

// The notice screen before the main screen; waits for a key or a click, then
// removes the splash windows.
void Notice_Screen() {
  Push_Splash();
  Open_Splash(57, 41, "Hinweis"_cp, "Weiter mit jeder Taste"_cp);
  static const char* const lines[] = {
      "QUARN ist ein Client für die deutsche Ausgabe",
      "des Postspiels Atlantis.",
      "",
      "Das Programm darf frei weitergegeben werden,",
      "solange es unverändert und vollständig bleibt",
      "und dafür kein Geld verlangt wird.",
      "",
      "Geschrieben von den QUARN-Entwicklern.",
      "",
      "Haftungsausschluss:",
      "Das Programm wird ohne jede Gewähr geliefert.",
      "Für Schäden an Daten, Befehlen oder Spielständen",
      "übernehmen die Autoren keine Haftung.",
      "Bitte vor dem Absenden jede Befehlsdatei prüfen.",
      "",
      "Hinweis:",
      "Diese Fassung wird nicht mehr weiterentwickelt.",
      "",
      "Tastenhilfe im Kartenmodus mit F1.",
  };
  int row = 5;
  for (const char* line : lines) Splash_Line(4, row++, cp437::From_Utf8(line));
  Explode_Clear();
  explode_set(1, 40, 26, 41, 27, 12, 7, 68, 47);
  Explode_Run();
  Explode_Clear();
  Show_Splash(12, 7, 1);
  PushMouse();
  AddArea(1, 1, 80, Screen_Rows(), 1, 2 + 4 + 8 + 16);
  ActivateAreas();
  TEvent ev;
  WaitEvent(ev);
  PopMouse();
  Close_Splash();
  Pop_Splash();
  // The title splash was kept on the splash stack; it goes as well.
  Close_Splash();
}

// The files the program replaces safely in the game directory: the
// temporary files of their saves are what a kill in the middle of a save
// leaves behind.
std::vector<std::string> Game_File_Names() {
  std::vector<std::string> names = {Settings.file_name, Map_File.name,     Comments.file_name, Checkrun.edit_file,
                                    "map.txt",          "units.txt",       Palette.file_name,  Errors.log_name};
  for (const std::string& name : Rescue_File_Names()) names.push_back(name);
  // The orders file, its backup and the export file where they are kept in
  // the game directory.
  std::string here = platform::Absolute_Name(".");
  while (here.size() > 1 && here.back() == '/') here.pop_back();
  for (const std::string& name : {Settings.orders_name, Backup_Name(Settings.orders_name), Settings.export_name}) {
    const std::string full = platform::Absolute_Name(name);
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos && full.substr(0, std::max<size_t>(slash, 1)) == here)
      names.push_back(full.substr(slash + 1));
  }
  return names;
}

void Quit_Cycle() {
  for (;;) {
    Main_Screen.leave = false;
    Main_Loop();
    const bool written = write_commands();
    Goto_Region(Map_View.cursor_x, Map_View.cursor_y);
    // With a checker installed the orders file is checked first (when it
    // could be written: the failure has been shown).
    Shell.quit_answer = Quit_Question(&Shell.checker_reported, written);
    if (Shell.quit_answer == 'J') return;
  }
}

void Shutdown() {
  Trace("");
  Trace("shutdown (config, map, comments)");
  write_config();
  Save_Map();
  write_comments();
  Shell.saved = true;
  if (Batch.on) return;  // nobody sees the closing effect
  std::random_device rd;
  int effect = static_cast<int>(rd() % 7);
  Closing_Effect(effect <= 3 ? effect : -1);
}

// The checker's findings on standard output, as the list screen shows them,
// in the locale's character set.
void Print_Lines(const std::vector<std::string>& lines) {
  for (const auto& l : lines) {
    const std::string shown = platform::Locale_Text(Shown_Utf8(l)) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
  }
  std::fflush(stdout);
}

// The actions of a run without a terminal, in a fixed order (the orders
// file first, so that --check checks what this run wrote), then the
// shutdown.  `failed`: an action of the start-up failed already.
int Batch_Actions(const TBatch_Request& b, bool failed) {
  bool reported = false;
  if (b.orders) {
    Orders.all_units = b.all_units;
    failed |= !Save_Orders_Step(write_commands);
  }
  if (b.check) {
    if (!Checker_Installed()) {
      Batch_Note("--check: no checker is configured (\"ORAKEL-Datei\" in the configuration, K)");
      failed = true;
    } else {
      const TChecker_Run run = Run_Checker(true);
      if (!run.ran) {
        Batch_Note("--check: the checker could not check " + Settings.orders_name);
        failed = true;
      } else {
        Print_Lines(run.lines);
        reported = !run.ok;
      }
    }
  }
  if (!b.units.empty()) failed |= !Write_Unit_Numbers(b.units);
  if (!b.export_file.empty()) failed |= !Export_Map_To(b.export_file, b.marked, b.reduced);
  if (!b.png.empty()) failed |= !Tell_Picture_Result(Write_Png_Map(b.png));
  if (!b.html.empty()) failed |= !Tell_Picture_Result(Write_Html_Map(b.html));
  if (b.screenshot) {
    Flush_Screen();
    failed |= !Screen_Dump_Now();
  }
  if (!b.dry_run) Shutdown();
  return failed ? Exit_Action_Failed : reported ? Exit_Checker_Reported : 0;
}

}  // namespace

int Quarn_Main(const std::vector<std::string>& params) {
  Shell = TShell{};
  Set_Command_Line(params);

  // What the command line asks for before anything else.
  if (auto code = Early_Exit_Request()) return *code;
  const TBatch_Request batch = Command_Line.batch;

  // The toolkit, its colours, the key guards and the palette.  A write past
  // the file-size limit fails with EFBIG and takes the failure path of its
  // save, instead of the signal ending the program in the middle of the
  // shutdown.
  std::signal(SIGXFSZ, SIG_IGN);
  // A hang-up or a termination signal is noted and taken at the next wait
  // for input, where the player's work is rescued (from the main loop on).
  platform::Catch_Ending_Signals();
  Toolkit_Init(0, Mono_Requested(Has_Switch("/Mono"), Has_Switch("/Color")));
  Batch.on = batch.batch;
  Batch.yes = batch.yes;
  HM_Show_Error_Screen = Show_Text_Screen;
  // The screen dump key comes before the reset guard, which sees every key
  // first.
  Install_Screen_Dump_Key();
  Install_Reset_Guard();
  Choose_Color_Set(Has_Switch("/Mono"), Has_Switch("/Color"));
  Palette_Init();
  Shell.palette_started = true;
  if (Has_Switch("/editcolor") && !Colors.mono) Color_Editor();

  // The trace file, the explode animation, the output window and a fresh
  // state of every module.
  if (Has_Switch("/debug")) Open_Trace();
  Explode.enabled = !Has_Switch("/noexplode") && !Batch.on;
  Set_Output_Window(1, 1, platform::Screen_Columns, Screen_Rows());
  // Fresh module state, so that a run never sees what an earlier one left.
  Reset_Client_State();
  // Without a terminal the loading window's stages are a progress line on
  // standard error, where that is a terminal.
  if (Batch.on && platform::Stderr_Is_Terminal()) Loading.line = stderr;
  Map_Exchange.trace = [](std::string_view line) { Trace(line); };
  Main_Commands_Init();
  World.Mark_All = Has_Switch("/MarkAll");
  Create_World_Lists();

  // The configuration.
  Trace("read config (Input)");
  read_config();
  // What saves of an earlier run that was killed left behind.
  platform::Remove_Leftover_Temporaries(".", Game_File_Names());

  // The title (nobody would see it without a terminal).
  if (!Batch.on) Title_Splash();

  // The orders file named on the command line.
  if (auto c = Switch_Value("/C:")) Settings.orders_name = *c;

  // The map, the report, the orders and the comments behind the loading
  // window.
  Open_Loading_Window();
  Trace("read map (Input)");
  Load_Map(Loading_Bar(Bar_Map));
  Trace("read data file (Input)");
  TReport_Request request;
  request.r_switch = Switch_Value("/R:");
  request.plain = Plain_Parameter();
  Read_Report(request, Loading_Bar(Bar_Report));
  Trace("read commands (Input)");
  read_commands(Loading_Bar(Bar_Orders));
  // The work of a run that was ended from outside, offered before the
  // comments are read (taken over, its comments are read instead).
  Offer_Rescue();
  Trace("read comments (Input)");
  read_comments();
  Close_Loading_Window();

  // The size of the edit window, the map import and the boundaries.
  if (Has_Switch("/BigEdit")) Settings.edit_window = 34;
  if (auto file = Switch_Value("/I:"); file && !file->empty()) Import_Map(*file);
  if (Has_Switch("/NoBoundary")) {
    Map_View.min_x = Map_View.min_y = -999;
    Map_View.max_x = Map_View.max_y = 999;
  }

  // The peasant history moves on when the report is of a newer turn.
  Trace("peasants (Calc)");
  Rotate_Peasant_History();

  // The notice screen (it waits for a key).
  if (!Batch.on) Notice_Screen();

  // The configuration keeps "/R:" and "/C:" names.
  if (!batch.dry_run) write_config();

  // The text map that "/map" asks for.
  Trace("initial screen");
  bool failed = false;
  if (auto box = Switch_Value("/map")) failed = !Export_Map_Text(*box);

  // The main screen, centred on the configured centre or the start region.
  int16_t cx, cy;
  Initial_Centre(Settings.centre_x, Settings.centre_y, cx, cy);
  Build_Main_Screen(cx, cy);

  // The actions of a run without a terminal, or the main loop until the
  // user quits, and the shutdown.
  if (Batch.on) return Batch_Actions(batch, failed);
  Trace("begin main-loop");
  // From here on an end from outside rescues what the player did.
  Input.ending_hook = Rescue_At_Ending;
  Quit_Cycle();
  Shutdown();
  return 0;
}

void Exit_Handler() {
  Reset_Guard_Exit();
  platform::Release_Ending_Signals();
  platform::Clear_Ending();
  Input.ending_hook = nullptr;
  if (Shell.trace) {
    std::fclose(Shell.trace);
    Shell.trace = nullptr;
  }
  Dispose_World_Lists();
  if (Shell.palette_started) {
    Palette_Done();
    Shell.palette_started = false;
  }
}
