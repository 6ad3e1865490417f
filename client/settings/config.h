// The configuration file QUARN.CFG: 26 scrambled text lines in a fixed
// order, each taken only when the file's format version is at least the
// version that introduced it, so that files of older versions stay readable.
// The last line came after the format's last version: a file without it
// reads as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSettings {
  // Values kept in the file.
  uint8_t edit_window = 1;               // editor window size, 1..34
  std::string report_name = "REPORT.TXT";
  std::string orders_name = "BEFEHLE.TXT";
  int16_t centre_x = 10000;              // central region; 10000 means automatic
  int16_t centre_y = 10000;
  std::string checker_path;              // the order checker, empty when none
  std::string export_name = "EXPORT.TXT";
  bool export_overwrite = true;
  bool comments_in_orders = true;
  uint8_t start_sort_order = 4;          // 1..5
  bool inventory_mode = true;            // written, not read
  int16_t highest_turn = 0;              // highest game turn seen
  // The check of the orders file at quit with the unit bookkeeping (without
  // -m): two long orders of a unit, temporary units without persons or
  // silver.
  bool full_check_at_quit = false;

  // What the last reading found.
  std::string file_version = "0.00";
  char edition = '*';
  std::string last_version = "0";        // program version that last wrote the file
  std::string date_text;                 // today's date, written as line 14

  std::string file_name = "QUARN.CFG";
};

extern TSettings Settings;

// Program and file versions.
inline constexpr std::string_view Program_Version = "2.02s";
inline constexpr std::string_view Config_Format_Version = "1.34";

// The scrambler of the file's lines.  Scramble appends a blank and combines
// every character of code 32 or more except the last with a value below 32
// taken from the character after it and its position; Unscramble undoes it
// and removes the blank.  Characters below 32 stay as they are.
std::string Scramble_Line(std::string_view plain);
std::string Unscramble_Line(std::string_view scrambled);

// The longest text a line of the file holds (names of files and of the
// checker): longer names are written cut to it, longer lines are refused
// when read.
constexpr size_t Config_String_Max = 255;

// Applies the unscrambled lines of a file (line 1 first) to the settings.
// A line longer than Config_String_Max is refused: its setting keeps the
// value it has.
void Parse_Config(const std::vector<std::string>& lines, TSettings& s);
// The 26 unscrambled lines that write_config stores; the highest turn is the
// larger of the stored one and report_turn.
std::vector<std::string> Config_Lines(const TSettings& s, int report_turn);

// The notes shown after an upgrade from `last_version`, in order (the
// new-version message first); empty when no upgrade happened.
std::vector<std::string> Upgrade_Messages(std::string_view last_version);

// Today's date in the country's format (up to 10 characters).
std::string Date_Text();

// Reads QUARN.CFG into Settings (at the first start: defaults and the search
// for the checker) and shows the upgrade messages.  A file of another
// edition is an internal error.
void read_config();
// Writes QUARN.CFG anew (safely: the old file stays whole on failure).
// 0, or the DOS error number of the failure.
int write_config();

// The full name of the order checker found in the current directory or
// along PATH ("orakel", then "orakel.exe"), else the orakel beside the
// program itself; empty when there is none.
std::string Find_Checker();
