// The orders file: writing the orders of the own units into the file the
// player mails to the game and reading it back at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/store/progress.h"

struct TOrders {
  // Write the orders of every own unit of the report, not only of those whose
  // orders were given or changed in this run (F8).  Off at start-up.
  bool all_units = false;
  // The number the next temporary unit gets ("MACHE TEMP n"); raised by
  // read_commands above every number it reads.
  int16_t next_temp_unit = 1;
  // Today's date for the closing line of the file; the configured date text
  // when empty (tests set it).
  std::string date_text;
  // What write_commands wrote last: the bytes, and for each line (from 1)
  // the number of the unit whose block holds it (its EINHEIT line, its
  // orders and the empty line after them), 0 for the other lines.
  std::string written;
  std::vector<int32_t> line_units;
};

extern TOrders Orders;

// Fresh state (switch off, temporary units from 1).
void Orders_Init();

// Order states of a unit (TEinheit.Order_State): where its orders came from.
enum : uint8_t {
  Orders_None = 0,       // report reader: no orders given in this run
  Orders_Standing = 2,   // a quoted standing-order comment
  Orders_From_File = 3,  // read_commands
  Orders_Edited = 4,     // order editing
  Orders_Delivery = 5,   // automatic delivery added a GIB order
  Orders_Client = 6,     // a client command
  Orders_Comment = 7,    // the unit's comment was changed
};

// Writes the orders file named in the settings; makes the backup copy
// ".bak" of the previous file first, then replaces the file safely.  Shows a
// message when the file cannot be written (the previous file stays as it
// was) and returns false then.
bool write_commands();

// Orders of one unit that stand for its order lines (the text of a unit
// whose editing is not done yet).
struct TUnit_Orders {
  int32_t unit = 0;
  std::vector<std::string> lines;
};

// The bytes write_commands writes (CR LF lines).  With warn, an odd number
// of double quotes in a unit's orders is reported in a message box; the
// counts of units written and of own units, and the unit of each line (as
// TOrders.line_units), are returned when asked for.
// With `instead`, that unit is written with those orders whatever its state.
std::string Build_Commands(bool warn, int* written = nullptr, int* own_units = nullptr,
                           std::vector<int32_t>* line_units = nullptr, const TUnit_Orders* instead = nullptr);

// The name of the backup copy: directory and name of the orders file with
// the extension ".bak".
std::string Backup_Name(std::string_view orders_name);

// Reads the orders file named in the settings at start-up, reporting the
// bytes read to `progress`.  0 when the file was read or its reading
// declined, else the DOS error number of opening it (which the caller
// ignores).  Ends the program (exit code 0) when the player refuses to
// overwrite an outdated or foreign orders file.
int read_commands(const TProgress& progress = {});

// Reads the orders of a file that the program wrote itself (a rescue) as
// read_commands reads the orders file, without any question: the units of
// the file get its orders.  False, with nothing read, when the file cannot
// be read or holds the orders of another party or of an earlier turn.
bool Read_Own_Orders_File(const std::string& path);

// F8: switches between writing the orders of all units and of the edited
// ones only and says which is on now.
void Toggle_All_Units();
