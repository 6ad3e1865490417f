#include "client/orders/checkrun.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "client/orders/orderedit.h"
#include "client/orders/ordersfile.h"
#include "client/settings/config.h"
#include "client/store/heapmana.h"
#include "client/store/numbers.h"
#include "client/store/pstring.h"
#include "client/views/browse.h"
#include "platform/backend.h"
#include "platform/doserror.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/process.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/explode.h"
#include "toolkit/scope_guard.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TCheckrun Checkrun;

void Checkrun_Init() { Checkrun = TCheckrun{}; }

namespace {

// Options for the checker: no licence notice, messages on standard output
// (which is captured), no unit bookkeeping (unless the full check at quit
// is asked for).
const std::vector<std::string> Checker_Options = {"-q", "-s", "-m"};
const std::vector<std::string> Full_Check_Options = {"-q", "-s"};

constexpr std::string_view Report_Title = "ORAKEL meldet folgende Fehler/Warnungen";
// The list of the whole file leads to the units of its findings.
constexpr std::string_view Whole_File_Foot = "ESC: Weiter    ENTER: Einheit suchen";

// The placeholder party of the single-unit file; the checker only wants a
// password to be there.
constexpr std::string_view Placeholder_Password = "wolke";


// Deletes a working file when it is there (deleting a missing file would be
// an error of Delete_Files).
void Delete_If_There(const std::string& name) {
  if (platform::File_Exists(name)) Delete_Files(name);
}

// Removes a working file on the way out of an exception, without a word.
void Remove_Quietly(const std::string& name) { platform::Remove_File(name); }

// A long path keeps its end, so that its line of the message box stays
// within the 74 characters a box line can hold ("Datei " and " ist nicht
// mehr vorhanden!" take 32 of them); a longer line ends the program.
std::string Shown_Path(const std::string& path) {
  return Keep_End(path, 42);
}

std::string Replace_All(const std::string& text, const std::string& from, const std::string& to) {
  if (from == to || from.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
    out.append(text, start, at - start).append(to);
  return out.append(text, start);
}

struct List_Deleter {
  void operator()(THMListe* list) const { delete list; }
};

// The line of the orders file that a line of the checker's report names:
// "file:line: ..." on the finding's first line, the order quoted on the
// line after it.  0 for other lines.
long Reported_Line(THMListe* list, int position, const std::string& file_arg) {
  auto* buffer = static_cast<TText_Line*>(list->Buffer());
  const std::string head = file_arg + ":";
  for (int i = position; i >= 1 && i >= position - 1; --i) {
    list->Go(i);
    const std::string line = buffer->Str();
    if (line.compare(0, head.size(), head) == 0) {
      long n = 0;
      size_t at = head.size();
      while (at < line.size() && line[at] >= '0' && line[at] <= '9' && n < 100000000) n = n * 10 + (line[at++] - '0');
      return at > head.size() && at < line.size() && line[at] == ':' ? n : 0;
    }
    if (line.compare(0, 3, "  `") != 0) return 0;  // only the quoted order belongs to the line above
  }
  return 0;
}

// The unit whose block in the orders file holds the line.
int32_t Unit_Of_Line(long line) {
  return line >= 1 && static_cast<size_t>(line) <= Orders.line_units.size() ? Orders.line_units[line - 1] : 0;
}

}  // namespace

bool Checker_Installed() { return !Settings.checker_path.empty(); }

std::string Resolve_Checker(const std::string& path) {
  if (path.empty()) return {};
  if (path.find('/') != std::string::npos) {
    std::string found = platform::Find_File(path);
    return platform::File_Exists(found) ? found : std::string();
  }
  // A bare name: the current directory first, then PATH.
  std::string here = platform::Find_File(path);
  if (platform::File_Exists(here)) return "./" + here;
  return platform::Search_Program(path);
}

std::string Checker_File_Argument(const std::string& name) {
  if (!name.empty() && name[0] == '-') return "./" + name;
  if (!name.empty() && name[0] == '/' && name.find('/', 1) == std::string::npos) return "/." + name;
  return name;
}

std::vector<int32_t> Temp_Units_Named(const std::vector<std::string_view>& lines) {
  std::vector<int32_t> temps;
  for (std::string_view l : lines) {
    const std::string up = Upper_437(l);
    const size_t at = up.find("TEMP ");
    if (at == std::string::npos) continue;
    const int32_t n = Read_Long(l.substr(at + 5, 10));
    // A temporary unit has a positive number; "TEMP " in a text is none.
    if (n > 0) temps.push_back(n);
  }
  return temps;
}

long Unit_Line(long file_line, long order_lines) {
  const long n = file_line - 2;
  return n >= 1 && n <= order_lines ? n : 0;
}

namespace {

// The digits at `at` of the text: where they end, and their value (capped).
size_t Number_At(std::string_view text, size_t at, long& value) {
  value = 0;
  size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    value = std::min(value * 10 + (text[end] - '0'), 1000000000L);
    ++end;
  }
  return end;
}

}  // namespace

std::string Unit_Line_Message(std::string_view message, long order_lines) {
  constexpr std::string_view named = "auf Zeile ";
  const size_t at = message.find(named);
  if (at == std::string_view::npos) return std::string(message);
  const size_t from = at + named.size();
  long n = 0;
  const size_t end = Number_At(message, from, n);
  if (end == from) return std::string(message);
  return std::string(message.substr(0, from)) + std::to_string(Unit_Line(n, order_lines)) +
         std::string(message.substr(end));
}

std::string Unit_Check_Output(std::string_view output, std::string_view file_name, long order_lines) {
  const std::string head = std::string(file_name) + ":";
  std::string out;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    end = end == std::string_view::npos ? output.size() : end + 1;
    const std::string_view line = output.substr(start, end - start);
    start = end;
    long n = 0;
    const size_t digits = line.substr(0, head.size()) == head ? Number_At(line, head.size(), n) : 0;
    if (digits <= head.size() || digits >= line.size() || line[digits] != ':') {
      out += line;
      continue;
    }
    out += head + std::to_string(Unit_Line(n, order_lines));
    out += Unit_Line_Message(line.substr(digits), order_lines);
  }
  return out;
}

std::string Unit_Check_File(std::string_view edit_bytes, bool* odd_quotes) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  line("PARTEI 1 " + std::string(Placeholder_Password));
  line("EINHEIT 1");
  // The lines with their umlauts spelt out, as they will be stored: the
  // findings are about what goes into the orders file.
  std::vector<std::string> stored;
  for (std::string_view l : platform::Text_Lines(edit_bytes)) stored.push_back(Spell_Out_Umlauts(l));
  const std::vector<std::string_view> lines(stored.begin(), stored.end());
  long quotes = 0;
  for (std::string_view l : lines) {
    line(l);
    for (char c : l) quotes += c == '"';
  }
  for (int32_t n : Temp_Units_Named(lines)) {
    const std::string t = std::to_string(n);
    line("GIB TEMP " + t + " 1 PERSON");
    line("GIB TEMP " + t + " 16000 SILBER");
  }
  line("NAECHSTER");
  if (odd_quotes) *odd_quotes = quotes % 2 != 0;
  return out;
}

TChecker_Run Run_Checker(bool whole_file) {
  TChecker_Run run;
  if (Settings.checker_path.empty()) return run;

  // The checker must still be there; otherwise checking is switched off.
  const std::string program = Resolve_Checker(Settings.checker_path);
  if (program.empty()) {
    INFO("Datei " + Shown_Path(Settings.checker_path) + " ist nicht mehr vorhanden!;ORAKEL wird deaktiviert.",
         Info_Note | Info_Literal);
    Settings.checker_path.clear();
    return run;
  }

  const std::string& unit_file = Checkrun.unit_file;
  const std::string& output_file = Checkrun.output_file;
  // The program is ending (or a test ran out of input): no working file
  // stays behind.
  const TScope_Fail remove_working_files([&] {
    if (!whole_file) Remove_Quietly(unit_file);
    Remove_Quietly(output_file);
  });
  std::string file;
  long order_lines = 0;
  // The orders of one unit go into a file of their own.
  if (!whole_file) {
    std::string edited;
    if (!platform::Read_File(Checkrun.edit_file, edited)) return run;
    order_lines = static_cast<long>(platform::Text_Lines(edited).size());
    bool odd = false;
    const std::string bytes = Unit_Check_File(edited, &odd);
    if (!platform::Write_File(unit_file, bytes)) {
      Remove_Quietly(unit_file);
      return run;
    }
    if (odd) INFO("Ungerade Anzahl von \"!", Info_Note);
    file = unit_file;
  } else {
    file = platform::Find_File(Settings.orders_name);
    if (file.empty()) file = Settings.orders_name;
    // The orders file written last: its lines lead to their units.
    std::string bytes;
    run.lines_known = !Orders.written.empty() && platform::Read_File(file, bytes) && bytes == Orders.written;
  }

  // The checker runs directly on its arguments, its output goes into the
  // output file.  Output left from an earlier run is removed first, so that
  // it is never taken for this run's.
  Delete_If_There(output_file);
  Checkrun.last_program = program;
  Checkrun.last_args = whole_file && Settings.full_check_at_quit ? Full_Check_Options : Checker_Options;
  Checkrun.last_args.push_back(Checker_File_Argument(file));
  int err = 0, signal = 0;
  if (platform::Has_Backend()) platform::Screen().Suspend();
  std::vector<std::string> args = Checkrun.last_args;
  args.back() = platform::Os_Name(args.back());
  Checkrun.last_status = platform::Run_Program(program, args, output_file, &err, &signal);
  if (platform::Has_Backend()) platform::Screen().Resume();
  const bool started = Checkrun.last_status >= 0;
  if (!started) {
    // A file that is there but cannot be run.
    if (err == ENOENT && !platform::Is_Executable(program)) err = EACCES;
    INFO("DosError: " + std::to_string(platform::Dos_Error(err)), Info_Note);
  }

  // The single-unit file has done its work.
  if (!whole_file) Delete_If_There(unit_file);

  // A checker that did not start left no output: the check counts as
  // passed.
  std::string output;
  if (!started || !platform::Read_File(output_file, output)) {
    Delete_If_There(output_file);
    return run;
  }
  // The checker names its file as the system does; the list shows the
  // name as the program has it.
  const std::string& file_arg = Checkrun.last_args.back();
  output = Replace_All(output, platform::Os_Name(file_arg), file_arg);
  // The single-unit file has two lines ahead of the unit's orders: the
  // report names the lines of the orders as the player wrote them.
  if (!whole_file) output = Unit_Check_Output(output, file_arg, order_lines);
  for (std::string_view l : platform::Text_Lines(output)) run.lines.emplace_back(l);
  // A checker that crashed or was killed, or that printed nothing, says so:
  // its silence is no all-clear.
  if (signal)
    run.lines.push_back("ORAKEL ist abgebrochen (Signal " + std::to_string(signal) + ").");
  else if (output.empty())
    run.lines.push_back("ORAKEL hat nichts ausgegeben (Exit-Status " + std::to_string(Checkrun.last_status) + ").");
  Delete_If_There(output_file);
  run.ran = true;
  run.ok = !run.lines.empty() && run.lines.back() == Checker_All_Clear;
  return run;
}

bool Check_Commands(bool whole_file) {
  const TChecker_Run run = Run_Checker(whole_file);
  if (!run.ran) return true;
  // What it found, in the list browser.
  if (!run.ok) {
    TText_Line buffer;
    HM_Set_Name("ORAKEL-Ausgabe");
    std::unique_ptr<THMListe, List_Deleter> list(new THMListe(THM_Kind::US, &buffer, sizeof(TText_Line)));
    for (const std::string& l : run.lines) {
      buffer.Set(l);
      list->Appende();
    }
    if (!whole_file) {
      explode_set(0, 2, 35, 78, 49, 0, 0, 0, 0);
      Browse_List(list.get(), Report_Title, "", "Weiter mit ENTER");
    } else {
      // Enter on a finding opens the unit list on the unit whose block
      // holds its line, Esc there comes back to the report; Esc (or Enter
      // on a line of no unit) goes on.
      const std::string& file_arg = Checkrun.last_args.back();
      int position = 1;
      for (;;) {
        explode_set(0, 61, 35, 78, 48, 0, 0, 0, 0);
        if (Browse_List(list.get(), Report_Title, "", Whole_File_Foot, &position).empty()) break;
        const int32_t unit = run.lines_known ? Unit_Of_Line(Reported_Line(list.get(), position, file_arg)) : 0;
        if (!unit) break;
        Unit_In_Line("(" + std::to_string(unit) + ")");
      }
    }
  }
  return run.ok;
}

bool Check_Unit_Commands() { return Check_Commands(false); }

char Quit_Question(bool* reported, bool written) {
  bool problem = false;
  if (written && Checker_Installed()) {
    problem = !Check_Commands(true);
    // Orders changed from the report's units are written and checked again:
    // the file must hold them when the player leaves now.
    while (problem && Checker_Installed() && !Orders.written.empty() && Build_Commands(false) != Orders.written) {
      if (!write_commands()) {
        problem = false;
        break;
      }
      problem = !Check_Commands(true);
    }
  }
  if (reported) *reported = problem;
  if (problem) return INFO("Trotz ORAKEL-Meldung beenden?", Info_Yes_No);
  return INFO("Beenden ?", Info_No_Yes);
}
