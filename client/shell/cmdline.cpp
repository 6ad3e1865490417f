#include "client/shell/cmdline.h"

#include <cstdio>

#include "client/settings/config.h"
#include "platform/cp437.h"
#include "platform/files.h"

TCommand_Line Command_Line;

namespace {

// Every switch of the client; a parameter that begins with one of these is
// not a file name.
const char* const Switches[] = {"/?",        "/R:",     "/C:",    "/I:",         "/MarkAll",
                                "/noexplode", "/Mono",  "/Color", "/BigEdit",    "/NoBoundary",
                                "/map",      "/debug",  "/Reset", "/editcolor",  "/KDL?"};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool Begins_With(const std::string& param, const std::string& sw) {
  if (param.size() < sw.size()) return false;
  for (size_t i = 0; i < sw.size(); ++i)
    if (Upper(param[i]) != Upper(sw[i])) return false;
  return true;
}

// An absolute path that names an existing file and holds a further '/' is
// a file even when it begins like a switch (/mapdata/report.txt is not /map).
bool Is_Path(const std::string& param) {
  return param.size() > 1 && param[0] == '/' && param.find('/', 1) != std::string::npos &&
         platform::Kind_Of(param) == platform::File_Kind::Regular;
}

bool Is_Switch(const std::string& param) {
  for (const char* sw : Switches)
    if (Begins_With(param, sw)) return true;
  return false;
}

std::string Centered_79(const std::string& line) {
  if (line.empty()) return line;
  int pad = (79 - static_cast<int>(line.size())) / 2;
  return std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ') + line;
}

}  // namespace

void Set_Command_Line(std::vector<std::string> params) { Command_Line.params = std::move(params); }

void Set_Command_Line(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(cp437::From_Utf8(argv[i]));
  Set_Command_Line(std::move(params));
}

std::optional<std::string> Switch_Value(const std::string& sw) {
  for (const auto& p : Command_Line.params)
    if (Begins_With(p, sw) && !Is_Path(p)) return p.substr(sw.size());
  return std::nullopt;
}

bool Has_Switch(const std::string& sw) { return Switch_Value(sw).has_value(); }

std::string Plain_Parameter() {
  for (const auto& p : Command_Line.params) {
    if (p.empty()) continue;
    if (p[0] != '/') return p;
    if (Is_Path(p) || (!Is_Switch(p) && platform::Kind_Of(p) == platform::File_Kind::Regular)) return p;
  }
  return "";
}

std::string Version_Text(bool with_usage) {
  std::string out;
  for (const char* line : {"", "QUARN  Version 2.02s", "Client for German Atlantis",
                           "written by the QUARN developers", "", "protected mode version"})
    out += Centered_79(line) + "\n";
  if (with_usage) {
    out += "\n";
    for (const char* line : {"Usage : QUARN [/?] [[/R:]<file>] [/C:<file>] [/I:<file>] ",
                             "              [/MarkAll] [/NoExplode]  ",
                             " /R         : specify the report file (input) and save to config ",
                             "              If /R: is omited then report file will not be saved ",
                             " /C         : specify the command file (output) and save to config ",
                             " /I         : import map from specifyed file ",
                             " /MarkAll   : mark all regions at startup ",
                             " /NoExplode : quick windows "})
      out += std::string(line) + "\n";
  }
  return out;
}

std::string Switch_List() {
  std::string out = "\nSwitches (found by their beginning in any letter case; the first one counts):\n";
  static const char* const rows[][2] = {
      {"/?", "the version and usage text"},
      {"--help", "this text: the usage text and every switch"},
      {"--version", "the program's name and version"},
      {"/R:<file>", "report file; the name is kept in QUARN.CFG"},
      {"<file>", "report file for this run only"},
      {"/C:<file>", "orders file; the name is kept in QUARN.CFG"},
      {"/I:<file>", "imports a map exchange file after loading"},
      {"/MarkAll", "every region is marked when it is loaded or created"},
      {"/NoExplode", "windows open without the explode animation"},
      {"/Mono", "monochrome colour set (also when COLOR=0 or NO_COLOR is set)"},
      {"/Color", "the colour set even with COLOR=0, NO_COLOR or /Mono"},
      {"/BigEdit", "a window of 34 lines for editing orders"},
      {"/NoBoundary", "the map wraps at +-999 instead of -36 and 53"},
      {"/map:x1,y1,x2,y2", "writes map.txt for that box after start-up (empty: all)"},
      {"/debug", "trace lines of start-up and shutdown in debug.txt"},
      {"/Reset", "Ctrl-Alt-Del and Ctrl-Alt-End pass unchanged"},
      {"/editcolor", "opens the colour editor during start-up"},
      {"/KDL?", "prints \"Not compiled with KDL.\""},
  };
  for (const auto& row : rows) {
    std::string sw = row[0];
    out += " " + sw + std::string(sw.size() < 18 ? 18 - sw.size() : 1, ' ') + row[1] + "\n";
  }
  return out;
}

std::string Version_Line() { return "quarn " + std::string(Program_Version) + "\n"; }

std::optional<int> Early_Exit_Request() {
  auto print = [](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
  // Long options are whole words; anything else after "--" is a mistake,
  // not a report name, and ends the run before a file or the screen is
  // touched.
  for (const auto& p : Command_Line.params) {
    if (p.rfind("--", 0) != 0 || p == "--help" || p == "--version") continue;
    const std::string shown = cp437::To_Utf8(p);
    std::fprintf(stderr, "quarn: unknown option '%s' (quarn --help lists the switches)\n", shown.c_str());
    return Exit_Usage;
  }
  if (Has_Switch("/KDL?")) {
    print("Not compiled with KDL.\n");
    return 0;
  }
  for (const auto& p : Command_Line.params) {
    if (p == "--help") {
      print(Version_Text(true) + Switch_List());
      return 0;
    }
    if (p == "--version") {
      print(Version_Line());
      return 0;
    }
  }
  if (Has_Switch("/?")) {
    print(Version_Text(true));
    return 0;
  }
  return std::nullopt;
}
