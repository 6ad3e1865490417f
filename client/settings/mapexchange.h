// Map exchange between players: the export file (default "EXPORT.TXT") holds
// regions of the own map as plain CP437 text, one block per region; an
// import merges such a file into LRegion, adding missing regions and
// updating those for which the file has newer information.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TRegion;

struct TMap_Exchange {
  // Receives the lines of the debug log ("/debug"); the shell wires it to
  // its trace file.  Empty: no log.
  std::function<void(std::string_view)> trace;
};

extern TMap_Exchange Map_Exchange;

// Fresh state (no trace).
void Map_Exchange_Init();

// ---------------------------------------------------------------- export

// The block of one region, lines ended by CR LF, the empty line included.
// Reduced (and ocean regions) give the REGION and Terrain lines only.  The
// caller has checked that the status is not -1.
std::string Export_Block(const TRegion& r, bool reduced, int16_t turn_code);

// The whole export text: the header with the date text, an empty line and
// the blocks of LRegion in its order (only the marked ones when asked).  A
// region of status -1 is an internal error.  The region buffer and the
// position of LRegion are as before.
std::string Export_Text(bool marked_only, bool reduced, std::string_view date_text);

// Writes (or, with "immer überschreiben" off, appends to) the export file of
// that name: every region or the marked ones, full or reduced, and tells
// the result.  Returns whether the file was written.
bool Export_Map_To(const std::string& name, bool marked_only, bool reduced);

// The main-loop command: asks which regions and how much, then
// Export_Map_To the export file of the settings.
void Export_Map();

// ---------------------------------------------------------------- import

// What a REGION line of an export file says.
struct TRegion_Line {
  std::string name;         // up to the first ','
  int16_t x = 10000, y = 10000;
  bool coordinates = false;  // false: no usable coordinates (X and Y 10000)
  int16_t age = 0;          // the information age as a region status
};

// Whether a line starts a region block (its first six characters, upper
// cased, are "REGION").
bool Is_Region_Line(std::string_view line);
// Reads a REGION line.  Ages that no region status can hold (below 0, the
// status 1 of the current report) count as 0.
TRegion_Line Parse_Region_Line(std::string_view line);

struct TImport_Result {
  bool read = false;  // the file could be read
  int inserted = 0, updated = 0, ignored = 0;
};

// Merges the lines of an export text into LRegion (no boxes): the rules of
// Import_Map.  Sets Map_Changed.  Afterwards the region buffer holds the
// region at the coordinates it held before, as the map now has it.
TImport_Result Merge_Map_Text(std::string_view bytes);

// Reads the file and merges it, with the wait box and the closing message;
// a file that cannot be read only gets its message.  An empty name does
// nothing.
TImport_Result Import_Map(const std::string& file_name);
