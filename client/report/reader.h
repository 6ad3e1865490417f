// Read_Report: the computer report into the world of the store.  The header
// sets the report values, the message sections fill the text lists, and the
// region part fills LRegion with the unit, object and attribute lists of
// every region described.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "client/report/report_file.h"
#include "client/report/sections.h"
#include "client/store/progress.h"

class THMListe;

// Kinds of block for the reading position of the error report.
enum : uint8_t {
  Tag_None = 0,
  Tag_Header = 1,
  Tag_Region = 3,
  Tag_Prices = 4,
  Tag_Unit = 6,
  Tag_Talents = 7,
  Tag_Items = 8,
  Tag_Castle = 9,
  Tag_Ship = 10,
  Tag_Between = 12,
};

struct TReader {
  TReport_File file;
  std::string file_name;  // as opened (directory and name)
  std::string q;          // the keyword line

  // Message sections.
  THMListe* section = nullptr;
  std::string title;
  TIncome income;

  // Warnings that the user may switch off.
  bool warn_keywords = true;
  bool warn_magic = true;

  // The reading position of the error report.
  int16_t pos_x = 9999, pos_y = 9999;
  bool region_seen = false;  // a region line was read (the position has one)
  int32_t pos_unit = 0;
  uint8_t tag = Tag_None;

  // The region part.
  int32_t region_rec = 0;
  bool own_side = false;
  bool have_unit = false;  // a unit was read, so TALENTE and the rest have a list
  int32_t unit_counter = 0;
  int32_t max_own_persons = 0;
  bool status3 = false;

  // Parties already in LPartei: number -> record number (the walk of
  // Register_Party, without walking).
  std::unordered_map<int32_t, int32_t> party_rec;

  // The text of the last reading-error report, or of the report not found
  // (for the shell to repeat after the screen is restored).
  std::string error_text;

  // Where the bytes read so far go while a report is read.
  TProgress progress;
};
extern TReader Reader;

// What the command line says about the report: the value of "/R:" when the
// switch was given, and the first plain parameter (empty when none).
struct TReport_Request {
  std::optional<std::string> r_switch;
  std::string plain;
};

// The exit code of a start that finds no report.
inline constexpr int Exit_No_Report = 4;

// Finds, opens and reads the report, reporting the bytes read to
// `progress`.  Fatal states end the program through the internal error (exit
// code 5); a missing report after its box with exit code Exit_No_Report; a
// value out of its range or another run-time fault after the reading-error
// report with the run-time error number.
void Read_Report(const TReport_Request& request, const TProgress& progress = {});

// The name of the report file that Read_Report would open (the boxes of the
// search included); ends the program when there is none.
std::string Find_Report_File(const TReport_Request& request);

// Reads a report from an opened file (the reading itself, for tests and
// benchmarks that bring their own bytes).
void Read_Report_File(const TProgress& progress = {});

// The lines of the reading-error report for the current position.
std::string Read_Error_Lines();
// Shows them on the screen (Read_Error_Report of the reader): on a cleared
// screen, or below what it shows (the error screen of the list manager).
// They stay in Reader.error_text for the shell to repeat after the terminal
// is restored.
void Read_Error_Report(bool below_screen = false);

// At start-up, after the map, the report and the orders are read: when the
// report's turn is later than the highest turn of the configuration, the
// peasant history of every region moves on by one turn and Map_Changed is
// set.  True when it did.
bool Rotate_Peasant_History();
