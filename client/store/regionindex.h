// quick_region_list: the index from coordinates to record numbers of
// LRegion that the report reader and the map file use, its consistency
// check, and Goto_Region, the lookup of a region by position.
//
// The index keeps every node ever added (newest first, never removed during
// a run) so that the consistency check walks exactly what was added; a hash
// of the newest node per coordinate pair answers Index_Find in constant
// time with the result of the walk from the front.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct TRegion_Node {
  int16_t X;
  int16_t Y;
  int32_t Rec;  // record number in LRegion
};

struct TQuick_Region_List {
  std::vector<TRegion_Node> nodes;  // oldest first; the list's front is the back
  std::unordered_map<uint32_t, int32_t> newest;  // coordinates -> record number
};
extern TQuick_Region_List quick_region_list;

// Empties the index (a new world).
void Index_Clear();
// Puts a node in front of quick_region_list.
void Index_Add(int16_t x, int16_t y, int32_t rec);
// The record number of the newest node with these coordinates, or -1.
int32_t Index_Find(int16_t x, int16_t y);

// Positions LRegion on the first region with these coordinates (a walk from
// the first record) and loads it into World.Region; true when found.  Otherwise the list is left at its
// end position with the last record in the buffer, whose X, Y and Status
// become the coordinates and -1 (a pseudo region; nothing is added).
bool Goto_Region(int16_t x, int16_t y);

// The consistency check of index and LRegion (Ctrl-D): a window shows the
// coordinates it checks; every node whose region Goto_Region cannot find and
// every region that Index_Find does not know gets an INFO box; with no
// difference "interner Konsistenzcheck:;Listen ok".  The region buffer and
// the position of LRegion are as before.  Returns the number of differences.
int Index_Check();
