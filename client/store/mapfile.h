// The map file QUARN1.DAT: every region the party ever saw, kept from turn to
// turn as records of 100 bytes without header.  Load_Map reads it into
// LRegion and quick_region_list before the report; Save_Map writes LRegion
// back at the end, sorted by Y and X when regions were added in this run.
#pragma once

#include <string>

struct TMap_File {
  std::string name = "QUARN1.DAT";
};
extern TMap_File Map_File;

// Reads the map file.  0, or the DOS error of opening it (LRegion then stays
// empty, without a message).  A truncated last record or a failed read ends
// the program with the run-time error 100 ("Disk read error").
int Load_Map();

// Writes LRegion to the map file (the old file stays whole when that fails,
// and the box "Kartendaten nicht scheibbar" tells so).  True when written.
// The records in LRegion keep their status and totals.
bool Save_Map();

// The sort key of a region in the saved file: Y + 5000 and X + 5000, each in
// seven characters with leading zeros.
std::string Map_Sort_Key(int16_t x, int16_t y);
