/*
 * Splits the program's parameters into two families and answers questions about them from one
 * shared record, Command_Line. Set_Command_Line fills that record anew: words beginning with "--"
 * become a batch request, and the rest stay in classic, where Switch_Value, Has_Switch and
 * Plain_Parameter look for slash switches and the report name. Parsing prints nothing; the first
 * mistake waits in the record until Early_Exit_Request reports it. That function also prints the
 * help and version texts and gives an exit code when the run should end there, so the record must
 * be filled before it or the queries are called.
 */
#include "client/shell/cmdline.h"

#include <algorithm>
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

// Folds the ASCII letters only, by their distance of 32 ('r' 114 becomes 'R' 82); CP437 letters
// such as umlauts stay as they are and must match exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A prefix test without regard to letter case: "/r:x.txt" begins with "/R:". The length test comes
// first so that the loop never reads past the end of a short parameter.
bool Begins_With(const std::string& param, const std::string& sw) {
  if (param.size() < sw.size()) return false;
  for (size_t i = 0; i < sw.size(); ++i)
    if (Upper(param[i]) != Upper(sw[i])) return false;
  return true;
}

// An absolute path that names an existing file and holds a further '/' is
// a file even when it begins like a switch (/mapdata/report.txt is not /map).
bool Is_Path(const std::string& param) {
  // The whole parameter has to name the file, so "/R:/home/report.txt" normally remains a switch:
  // it would be a path only if a directory "/R:" existed with that file below it.
  return param.size() > 1 && param[0] == '/' && param.find('/', 1) != std::string::npos &&
         platform::Kind_Of(param) == platform::File_Kind::Regular;
}

bool Is_Switch(const std::string& param) {
  for (const char* sw : Switches)
    if (Begins_With(param, sw)) return true;
  return false;
}

// The long options of a run without a terminal.  An option with a value
// takes the next parameter (or the text after "=") as its file name.
struct TLong_Option {
  const char* name;
  // Pointers to members of TBatch_Request. Each row sets exactly one of the two and leaves the
  // other null; the parser tells a plain option from one with a file name by this.
  bool TBatch_Request::*flag;
  std::string TBatch_Request::*value;
};

constexpr TLong_Option Long_Options[] = {
    {"--batch", &TBatch_Request::batch, nullptr},
    {"--yes", &TBatch_Request::yes, nullptr},
    {"--dry-run", &TBatch_Request::dry_run, nullptr},
    {"--orders", &TBatch_Request::orders, nullptr},
    {"--all-units", &TBatch_Request::all_units, nullptr},
    {"--check", &TBatch_Request::check, nullptr},
    {"--marked", &TBatch_Request::marked, nullptr},
    {"--reduced", &TBatch_Request::reduced, nullptr},
    {"--screenshot", &TBatch_Request::screenshot, nullptr},
    {"--units", nullptr, &TBatch_Request::units},
    {"--export", nullptr, &TBatch_Request::export_file},
    {"--png", nullptr, &TBatch_Request::png},
    {"--html", nullptr, &TBatch_Request::html},
};

// Compares the whole word and its letter case, unlike the slash switches: "--PNG" or "--pn" finds
// nothing. The pointer returned leads into the static table.
const TLong_Option* Find_Long_Option(const std::string& word) {
  for (const auto& o : Long_Options)
    if (word == o.name) return &o;
  return nullptr;
}

// Parameters are held in CP437, so the text is turned back into UTF-8 before it goes into a
// message for the terminal.
std::string Shown(const std::string& param) { return "'" + cp437::To_Utf8(param) + "'"; }

// Sorts the parameters into long options with their values and the rest;
// the first mistake found is kept for Early_Exit_Request.
void Parse_Long_Options(TCommand_Line& cl) {
  auto fail = [&cl](std::string text) {
    if (cl.mistake.empty()) cl.mistake = std::move(text);
  };
  // The option words met so far, without their "=" part, in the order given; used to find repeats
  // and, after the loop, options that lack --batch.
  std::vector<std::string> seen;
  const auto& p = cl.params;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].rfind("--", 0) != 0) {
      cl.classic.push_back(p[i]);
      continue;
    }
    // These two are not entered anywhere, as Early_Exit_Request looks for them in params itself.
    // Since they never reach seen, they also work without --batch.
    if (p[i] == "--help" || p[i] == "--version") continue;
    // Splits at the first '=' only: "--png=a=b.png" gives the word "--png" and the value
    // "a=b.png". Without a '=' eq is npos and substr takes the whole parameter.
    const size_t eq = p[i].find('=');
    const std::string word = p[i].substr(0, eq);
    const TLong_Option* o = Find_Long_Option(word);
    // A value attached to an option that takes none, as in "--batch=1", is refused with the same
    // message as an unknown word.
    if (!o || (eq != std::string::npos && !o->value)) {
      fail("unknown option " + Shown(p[i]) + " (quarn --help lists the switches)");
      continue;
    }
    if (std::find(seen.begin(), seen.end(), word) != seen.end())
      fail("option " + Shown(word) + " is given twice");
    seen.push_back(word);
    if (o->flag) {
      cl.batch.*(o->flag) = true;
      continue;
    }
    std::string value;
    // Text after '=' is taken as it is, even when it begins with "--". A separate value may not
    // begin so: in "--png --html x" the first option stays without a name. The ++i skips the value
    // used, which keeps it out of classic, where it could pass for the report name.
    if (eq != std::string::npos)
      value = p[i].substr(eq + 1);
    else if (i + 1 < p.size() && p[i + 1].rfind("--", 0) != 0)
      value = p[++i];
    if (value.empty()) fail("option " + Shown(word) + " needs a file name");
    cl.batch.*(o->value) = value;
  }
  // Rules between options wait until all are read, because --orders may come after --all-units. An
  // earlier mistake stays the one reported, as fail keeps only the first.
  const TBatch_Request& b = cl.batch;
  if (!b.batch)
    for (const auto& word : seen)
      if (word != "--batch") fail("option " + Shown(word) + " works only with --batch");
  if ((b.marked || b.reduced) && b.export_file.empty())
    fail("option " + Shown(b.marked ? "--marked" : "--reduced") + " goes with --export");
  if (b.all_units && !b.orders) fail("option '--all-units' goes with --orders");
}

std::string Centered_79(const std::string& line) {
  if (line.empty()) return line;
  // The length becomes an int before the subtraction, so that a line over 79 characters gives a
  // negative number and no blanks instead of a huge unsigned count. A line of 20 characters gets
  // (79 - 20) / 2 = 29 blanks.
  int pad = (79 - static_cast<int>(line.size())) / 2;
  return std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ') + line;
}

}  // namespace

void Set_Command_Line(std::vector<std::string> params) {
  // The parser only adds to the record and sets flags, so an earlier command line would show
  // through without this fresh start.
  Command_Line = TCommand_Line{};
  Command_Line.params = std::move(params);
  Parse_Long_Options(Command_Line);
}

void Set_Command_Line(int argc, char** argv) {
  std::vector<std::string> params;
  // Starts at 1 to leave out the program's name; from here on all parameters are CP437 text.
  for (int i = 1; i < argc; ++i) params.push_back(cp437::From_Utf8(argv[i]));
  Set_Command_Line(std::move(params));
}

// The text behind the first parameter that begins with the switch. An empty string means that it
// was given without a value ("/map"), nullopt that it is absent, so callers must keep the two
// apart.
std::optional<std::string> Switch_Value(const std::string& sw) {
  for (const auto& p : Command_Line.classic)
    if (Begins_With(p, sw) && !Is_Path(p)) return p.substr(sw.size());
  return std::nullopt;
}

bool Has_Switch(const std::string& sw) { return Switch_Value(sw).has_value(); }

// The first parameter that counts as a file name, or empty. One without a leading '/' is taken
// without a look at the disk; one with it must name an existing regular file.
std::string Plain_Parameter() {
  for (const auto& p : Command_Line.classic) {
    // An empty parameter has no leading '/' and would pass the next test, ending the search with
    // an empty name.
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
  // Nothing ties these rows to Switches or Long_Options; a new switch needs an entry here as well
  // to show up in the help.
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
  static const char* const batch_rows[][2] = {
      {"--batch", "no terminal: start-up as usual, the actions below, then the save"},
      {"--yes", "answers every question with J (else a question ends the run)"},
      {"--dry-run", "saves neither configuration nor map nor comments"},
      {"--orders", "writes the orders file (as Ctrl-S)"},
      {"--all-units", "with --orders: the orders of all units (as F8)"},
      {"--check", "runs the checker on the orders file, its lines on standard output"},
      {"--units <file>", "the own units' numbers and names (as Ctrl-U)"},
      {"--export <file>", "the map exchange file (as x): all regions, full information"},
      {"--marked", "with --export: the marked regions only"},
      {"--reduced", "with --export: reduced information"},
      {"--png <file>", "the PNG map of the known world"},
      {"--html <file>", "the HTML map of the known world"},
      {"--screenshot", "the screen as quarn-NNN.txt and quarn-NNN.ans"},
  };
  auto put = [&out](const char* const row[2]) {
    std::string sw = row[0];
    // Pads the switch to 18 columns: "/?" gets 16 blanks. A longer text gets one blank, since 18
    // minus its size would wrap around.
    out += " " + sw + std::string(sw.size() < 18 ? 18 - sw.size() : 1, ' ') + row[1] + "\n";
  };
  for (const auto& row : rows) put(row);
  out += "\nWithout a terminal (quarn --batch [switches] [actions]; every option but --batch needs it):\n";
  for (const auto& row : batch_rows) put(row);
  return out;
}

std::string Version_Line() { return "quarn " + std::string(Program_Version) + "\n"; }

// Gives the exit code when the run is to end at once, nullopt when start-up goes on. A mistake
// outranks the rest: "--help --foo" prints no help.
std::optional<int> Early_Exit_Request() {
  auto print = [](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
  // Long options are whole words; anything else after "--" is a mistake,
  // not a report name, and so is a batch option that cannot be done.  The
  // run ends before a file or the screen is touched.
  if (!Command_Line.mistake.empty()) {
    std::fprintf(stderr, "quarn: %s\n", Command_Line.mistake.c_str());
    return Exit_Usage;
  }
  if (Has_Switch("/KDL?")) {
    print("Not compiled with KDL.\n");
    return 0;
  }
  // Searches params because classic lacks these words. Whichever of the two comes first decides.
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
