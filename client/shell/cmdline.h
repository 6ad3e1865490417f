// The client's command line: switches recognised by prefix in any letter case
// (the first parameter that begins with a switch counts, the text after the
// switch is its value), and the plain report parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TCommand_Line {
  std::vector<std::string> params;  // argv[1..], code page 437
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
// "--help", "--version", or an unknown long option ("--" and a word that is
// not one of these).  Prints the text to standard output (the mistake to
// standard error) and returns the exit code, or nullopt when the program is
// to start.
std::optional<int> Early_Exit_Request();
