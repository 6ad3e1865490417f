// Running the order checker: the client does not check orders itself, it
// starts the checker program (orakel) on an orders file, captures what it
// prints and shows it when it is more than the all-clear line.  Two uses:
// the orders of one unit after editing, and the whole orders file on quit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCheckrun {
  // Working files in the current directory.  The order editing writes the
  // unit's orders into edit_file; the check wraps them into unit_file and
  // captures the checker's output in output_file.
  std::string edit_file = "QUARN2.TMP";
  std::string unit_file = "QUARN.TMP";
  std::string output_file = "QUARN_SX.TMP";

  // What the last run was given: the program started and its arguments, and
  // its exit status (-1 when it could not be started).  Kept for tests and
  // for the error report.
  std::string last_program;
  std::vector<std::string> last_args;
  int last_status = 0;
};

extern TCheckrun Checkrun;

// Fresh state (default file names).
void Checkrun_Init();

// The line the checker ends with when it found nothing.
inline constexpr std::string_view Checker_All_Clear = "Die Befehle scheinen in Ordnung zu sein.";

// Whether a checker is configured (an empty path switches checking off).
bool Checker_Installed();

// What one run of the checker gave: whether it ran and left its output,
// whether that ended with the all-clear line, and its lines (code page 437).
struct TChecker_Run {
  bool ran = false;
  bool ok = false;
  std::vector<std::string> lines;
  // The whole file checked is the one write_commands wrote last: the lines
  // its findings name lead to their units (TOrders.line_units).
  bool lines_known = false;
};

// Runs the checker as Check_Commands does, without showing its report.  Not
// run (`ran` false): no checker configured, a configured one that is gone
// (switched off, with a message), one that could not be started (with a
// message) or that left no output.
TChecker_Run Run_Checker(bool whole_file);

// Runs the checker and shows its report when it found something.
// whole_file: the orders file of the settings; otherwise the unit's orders
// in Checkrun.edit_file, wrapped into a file of one party and one unit.
// True when the orders are in order, when the checker could not be run or
// produced no output; false when its report was shown.  A configured
// checker that is no longer there is switched off (with a message).
bool Check_Commands(bool whole_file);

// The check after editing one unit's orders: Check_Commands(false).  The
// caller has written the orders into Checkrun.edit_file and keeps that file.
bool Check_Unit_Commands();

// The quit question after the orders file was written: with a checker the
// whole file is checked first.  A clean check (or none) asks "Beenden ?"
// with "Nein" preselected; a report asks "Trotz ORAKEL-Meldung beenden?"
// with "Ja" preselected.  Returns the answer ('J' leaves the program);
// `reported` tells whether the checker reported something.  When the orders
// file could not be written (`written` false) the checker is not run: it
// would judge the file of an earlier save, not the orders of this run.
char Quit_Question(bool* reported = nullptr, bool written = true);

// The single-unit orders file made from the bytes of the edited orders: a
// PARTEI line with a placeholder password, "EINHEIT 1", every line with its
// lower-case umlauts spelt out as they will be stored (Spell_Out_Umlauts),
// for every temporary unit named in them one person and 16000 silver given
// to it (so the checker does not object to empty temporary units), and
// NAECHSTER.  `odd_quotes` tells whether the lines hold an odd number of
// double quotes.
std::string Unit_Check_File(std::string_view edit_bytes, bool* odd_quotes = nullptr);

// The temporary units the single-unit file feeds: in each line that holds
// "TEMP " (in any letter case), the number in the 10 characters after its
// first occurrence, read leniently; only positive numbers name a unit.  In
// the order of the lines, repeats kept.
std::vector<int32_t> Temp_Units_Named(const std::vector<std::string_view>& lines);

// A line of the single-unit file as the line of the unit's orders it holds:
// the file has two lines ahead of the `order_lines` orders; the lines put
// around them are 0.
long Unit_Line(long file_line, long order_lines);

// A message of the checker with the line it names after "auf Zeile " (an
// earlier order of the unit) as a line of the unit's orders.
std::string Unit_Line_Message(std::string_view message, long order_lines);

// The checker's output for the single-unit file `file_name`, with the line
// numbers of its messages (the file's and those named in the messages) as
// lines of the unit's orders.
std::string Unit_Check_Output(std::string_view output, std::string_view file_name, long order_lines);

// The orders file as the checker's argument: a name that the checker would
// read as an option ("-x", "/x") is written so that it names the same file.
std::string Checker_File_Argument(const std::string& name);

// The checker program as it is started: a path with a directory as found
// (also in another letter case), a bare name in the current directory or
// along PATH.  Empty when there is no such file.
std::string Resolve_Checker(const std::string& path);
