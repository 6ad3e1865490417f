// The map file and the region index as the player meets them: reading the
// map at start-up (its run-time error ends the program), saving it at the
// end behind the window "Sichern der Karte" (a box when that fails), and the
// consistency check of the index (Ctrl-D) in its window.
#pragma once

#include "client/store/progress.h"

// Reads the map file (Read_Map_File), its progress going to `progress`.
// 0, or the DOS error of opening it (LRegion then stays empty, without a
// message).  A truncated last record or a failed read ends the program with
// the run-time error 100 ("Disk read error").
int Load_Map(const TProgress& progress = {});

// Writes LRegion to the map file (Write_Map_File) behind the window
// "Sichern der Karte"; when that fails the old file stays whole and the box
// "Kartendaten nicht scheibbar" tells so.  True when written.
bool Save_Map();

// The consistency check of index and LRegion (Ctrl-D): a window shows the
// coordinates it checks; every node whose region Goto_Region cannot find and
// every region that Index_Find does not know gets an INFO box; with no
// difference "interner Konsistenzcheck:;Listen ok".  The region buffer and
// the position of LRegion are as before.  Returns the number of differences.
int Index_Check();
