// The client's command line: switches recognised by prefix in any letter case
// (the first parameter that begins with a switch counts, the text after the
// switch is its value), and the plain report parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

// What a run without a terminal is asked for (quarn --batch ...).  File
// names in code page 437; an empty name: not asked for.
struct TBatch_Request {
  bool batch = false;      // --batch: no terminal, boxes as lines on standard error
  bool yes = false;        // --yes: every question is answered "J"
  bool dry_run = false;    // --dry-run: configuration, map and comments are not saved
  bool orders = false;     // --orders: the orders file, as Ctrl-S writes it
  bool all_units = false;  // --all-units: the orders of all units (F8)
  bool check = false;      // --check: the checker on the orders file
  bool marked = false;     // --marked and --reduced: how --export exports
  bool reduced = false;
  bool screenshot = false;  // --screenshot: the screen as quarn-NNN.txt and .ans
  std::string units;        // --units FILE (Ctrl-U)
  std::string export_file;  // --export FILE (x)
  std::string png, html;    // --png FILE, --html FILE
};

struct TCommand_Line {
  std::vector<std::string> params;  // argv[1..], code page 437
  // The parameters without the long options and their values: where the
  // switches and the plain report parameter are looked for.
  std::vector<std::string> classic;
  TBatch_Request batch;
  // What is wrong with the long options (a message after "quarn: "); empty
  // when nothing is.
  std::string mistake;
};

extern TCommand_Line Command_Line;

void Set_Command_Line(std::vector<std::string> params);
void Set_Command_Line(int argc, char** argv);

// The value of the first parameter that begins with the switch (compared
// without regard to case); nullopt when no parameter does.
std::optional<std::string> Switch_Value(const std::string& sw);
bool Has_Switch(const std::string& sw);

// The report file named as a plain parameter: the first parameter that does
// not begin with "/", or one that begins with "/", matches no switch and names
// an existing file (an absolute path).  Empty when there is none.
std::string Plain_Parameter();

// The version text (each line centred in 79 columns) and, with usage, the
// usage lines that "/?" prints.
std::string Version_Text(bool with_usage);

// The full list of switches that "--help" prints after the usage text.
std::string Switch_List();
// The one line that "--version" prints: name and version.
std::string Version_Line();

// The exit code of a command line that cannot be run (an unknown long
// option).
inline constexpr int Exit_Usage = 2;

// What the command line asks for before anything else happens: "/KDL?", "/?",
// "--help", "--version", or a mistake in the long options (one that is not
// known, a file name missing, an option given twice, a batch option without
// --batch, --marked or --reduced without --export, --all-units without
// --orders).  Prints the text to standard output (the mistake to
// standard error) and returns the exit code, or nullopt when the program is
// to start.
std::optional<int> Early_Exit_Request();
