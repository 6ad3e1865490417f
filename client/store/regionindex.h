// quick_region_list: the index from coordinates to record numbers of
// LRegion that the report reader and the map file use, the steps of its
// consistency check, and Goto_Region, the lookup of a region by position.
//
// The index keeps every node ever added (newest first, never removed during
// a run) so that the consistency check walks exactly what was added; a hash
// of the newest node per coordinate pair answers Index_Find in constant
// time with the result of the walk from the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TRegion_Node {
  int16_t X;
  int16_t Y;
  int32_t Rec;  // record number in LRegion
};

// Coordinates (packed into 32 bits) -> record number, in one array of open
// addressing: a lookup in a large world reads a slot or two of one array
// instead of a node somewhere in the heap.
class TCoord_Table {
 public:
  // The record number of the key, or -1.
  int32_t Find(uint32_t key) const {
    if (slots_.empty()) return -1;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      const TSlot& s = slots_[i];
      if (!s.used) return -1;
      if (s.key == key) return s.rec;
    }
  }
  void Set(uint32_t key, int32_t rec);
  // Every entry, in no particular order.
  template <class F>
  void For_Each(F f) const {
    for (const TSlot& s : slots_)
      if (s.used) f(s.key, s.rec);
  }
  size_t Size() const { return size_; }
  void Clear() {
    slots_.clear();
    size_ = 0;
    bits_ = 0;
  }

 private:
  struct TSlot {
    uint32_t key = 0;
    int32_t rec = 0;
    bool used = false;
  };
  size_t Home(uint32_t key) const { return (key * 0x9E3779B1u) >> (32 - bits_); }
  void Grow();

  std::vector<TSlot> slots_;  // a power of two, at most half of them used
  size_t size_ = 0;
  unsigned bits_ = 0;
};

struct TQuick_Region_List {
  std::vector<TRegion_Node> nodes;  // oldest first; the list's front is the back
  TCoord_Table newest;              // coordinates -> record number
};
extern TQuick_Region_List quick_region_list;

// Empties the index (a new world).
void Index_Clear();
// Puts a node in front of quick_region_list.
void Index_Add(int16_t x, int16_t y, int32_t rec);
// The record number of the newest node with these coordinates, or -1.
int32_t Index_Find(int16_t x, int16_t y);
// After the deletion of record `rec` of LRegion the records behind it move
// up by one: the index follows, and the entries of the deleted region lead
// nowhere, so that a lookup through it never lands on another region.
void Index_Forget_Record(int32_t rec);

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
