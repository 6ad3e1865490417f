// The map file QUARN1.DAT: every region the party ever saw, kept from turn to
// turn as records of 100 bytes without header.  Read_Map_File reads it into
// LRegion and quick_region_list before the report; Write_Map_File writes
// LRegion back at the end, sorted by Y and X when regions were added in this
// run.  The windows and boxes around them are the views' (Load_Map,
// Save_Map).
#pragma once

#include <string>

#include "client/store/progress.h"

struct TMap_File {
  std::string name = "QUARN1.DAT";
  // What went wrong inside the file when Read_Map_File returned 100.
  std::string read_error;
};
extern TMap_File Map_File;

// Reads the map file, reporting the bytes read to `progress`.  0, or the DOS
// error of opening it (LRegion then stays empty), or 100 when a record could
// not be read whole (a truncated last record or a failed read; read_error
// says which): the map is then incomplete and must not be saved over the
// file.
int Read_Map_File(const TProgress& progress = {});

// Writes LRegion to the map file, replacing it safely (the old file stays
// whole when that fails).  True when written.  The records in LRegion keep
// their status and totals.
bool Write_Map_File();

// The sort key of a region in the saved file: Y + 5000 and X + 5000, each in
// seven characters with leading zeros.
std::string Map_Sort_Key(int16_t x, int16_t y);
