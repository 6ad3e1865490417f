// quick_region_list: the index from coordinates to record numbers of
// LRegion that the report reader and the map file use, the steps of its
// consistency check, and Goto_Region, the lookup of a region by position.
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

// One step of the consistency check of index and LRegion: a node of
// quick_region_list and whether LRegion has a region at its coordinates (as
// Goto_Region finds it), or a record of LRegion and whether Index_Find knows
// its coordinates.
struct TIndex_Step {
  int16_t X;
  int16_t Y;
  bool node;   // a node of quick_region_list, else a record of LRegion
  bool found;  // the other side knows the coordinates
};

// The steps of the check in their order: every node of quick_region_list
// (newest first), then every record of LRegion.  The region buffer and the
// position of LRegion are as before.  Index_Check of the views shows them.
std::vector<TIndex_Step> Index_Check_Steps();
