#include "client/orders/checkrun.h"

#include <cerrno>
#include <memory>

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
// (which is captured), no unit bookkeeping.
const std::vector<std::string> Checker_Options = {"-q", "-s", "-m"};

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

std::string Unit_Check_File(std::string_view edit_bytes, bool* odd_quotes) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  line("PARTEI 1 " + std::string(Placeholder_Password));
  line("EINHEIT 1");
  long quotes = 0;
  std::vector<int32_t> temps;
  for (std::string_view l : platform::Text_Lines(edit_bytes)) {
    line(l);
    for (char c : l) quotes += c == '"';
    const std::string up = Upper_437(l);
    const size_t at = up.find("TEMP ");
    if (at == std::string::npos) continue;
    const int32_t n = Read_Long(std::string_view(l).substr(at + 5, 10));
    // A temporary unit has a positive number; "TEMP " in a text is none.
    if (n > 0) temps.push_back(n);
  }
  for (int32_t n : temps) {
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
  // The orders of one unit go into a file of their own.
  if (!whole_file) {
    std::string edited;
    if (!platform::Read_File(Checkrun.edit_file, edited)) return run;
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
  }

  // The checker runs directly on its arguments, its output goes into the
  // output file.  Output left from an earlier run is removed first, so that
  // it is never taken for this run's.
  Delete_If_There(output_file);
  Checkrun.last_program = program;
  Checkrun.last_args = Checker_Options;
  Checkrun.last_args.push_back(Checker_File_Argument(file));
  int err = 0;
  if (platform::Has_Backend()) platform::Screen().Suspend();
  std::vector<std::string> args = Checkrun.last_args;
  args.back() = platform::Os_Name(args.back());
  Checkrun.last_status = platform::Run_Program(program, args, output_file, &err);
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
  for (std::string_view l : platform::Text_Lines(output)) run.lines.emplace_back(l);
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
    if (whole_file)
      explode_set(0, 61, 35, 78, 48, 0, 0, 0, 0);
    else
      explode_set(0, 2, 35, 78, 49, 0, 0, 0, 0);
    Browse_List(list.get(), "ORAKEL meldet folgende Fehler/Warnungen", "", "Weiter mit ENTER");
  }
  return run.ok;
}

bool Check_Unit_Commands() { return Check_Commands(false); }

char Quit_Question(bool* reported, bool written) {
  bool problem = false;
  if (written && Checker_Installed()) problem = !Check_Commands(true);
  if (reported) *reported = problem;
  if (problem) return INFO("Trotz ORAKEL-Meldung beenden?", Info_Yes_No);
  return INFO("Beenden ?", Info_No_Yes);
}
