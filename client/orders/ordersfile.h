// The orders file: writing the orders of the own units into the file the
// player mails to the game, reading it back at start-up, and the search for a
// unit by number or name that several screens share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct TOrders {
  // Write the orders of every own unit of the report, not only of those whose
  // orders were given or changed in this run (F8).  Off at start-up.
  bool all_units = false;
  // The number the next temporary unit gets ("MACHE TEMP n"); raised by
  // read_commands above every number it reads.
  int16_t next_temp_unit = 1;
  // Set by Find_Unit: the unit found is an own unit.
  bool found_own = false;
  // Today's date for the closing line of the file; the configured date text
  // when empty (tests set it).
  std::string date_text;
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

// The bytes write_commands writes (CR LF lines).  With warn, an odd number
// of double quotes in a unit's orders is reported in a message box; the
// counts of units written and of own units are returned when asked for.
std::string Build_Commands(bool warn, int* written = nullptr, int* own_units = nullptr);

// The name of the backup copy: directory and name of the orders file with
// the extension ".bak".
std::string Backup_Name(std::string_view orders_name);

// Reads the orders file named in the settings at start-up.  0 when the file
// was read or its reading declined, else the DOS error number of opening it
// (which the caller ignores).  Ends the program (exit code 0) when the player
// refuses to overwrite an outdated or foreign orders file.
int read_commands();

// Searches the regions of the current report, all own units first, then all
// foreign units, for the unit with this number or (name not empty) whose name
// contains the name, ignoring case.  On success the region and the unit are
// the current records (LRegion and the unit list positioned on them, their
// buffers loaded) and Orders.found_own tells which list the unit is in; the
// unit's position is the unit list's RecNo.  On failure the region buffer and
// the position of LRegion are as before.
bool Find_Unit(int32_t number, std::string_view name);
// The same among the own units only.
bool Find_Own_Unit(int32_t number);

// The places of the units of the report, for many lookups by number in a
// row (a whole file of orders or comments) without a search for each: Go
// positions the lists and buffers as Find_Unit(number, "") does.  Valid while
// no region or unit is added, deleted or sorted.
class TUnit_Places {
 public:
  // Own units only, or own units and then foreign ones.
  void Build(bool own_only);
  bool Go(int32_t number);

 private:
  struct Place {
    int32_t region_rec, unit_rec;
    bool own;
  };
  std::unordered_map<int32_t, Place> places_;
};

// F8: switches between writing the orders of all units and of the edited
// ones only and says which is on now.
void Toggle_All_Units();
