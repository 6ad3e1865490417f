#include "client/store/regionindex.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "client/store/world.h"

TQuick_Region_List quick_region_list;

namespace {

uint32_t Key(int16_t x, int16_t y) {
  return static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
}

}  // namespace

namespace {

// Goto_Region's own table: the first record of every coordinate pair, built
// by one walk of LRegion and rebuilt whenever the list changed since.  It
// gives the walk's answer without walking on every cursor move.
struct TRegion_Lookup {
  THM_Stamp stamp;
  std::unordered_map<uint32_t, int32_t> first;
};
TRegion_Lookup lookup;

bool Lookup_Current(const THMListe& l) { return lookup.stamp == HM_Stamp_Of(l); }

void Rebuild_Lookup(THMListe& l) {
  lookup.first.clear();
  lookup.first.reserve(static_cast<size_t>(l.Count()) * 2);
  int32_t rec = 1;
  for (l.GoTop(); !l.Eof(); l.Skip(1), ++rec) lookup.first.emplace(Key(World.Region.X, World.Region.Y), rec);
  lookup.stamp = HM_Stamp_Of(l);
}

}  // namespace

void Index_Clear() {
  quick_region_list.nodes.clear();
  quick_region_list.newest.Clear();
  lookup = TRegion_Lookup{};
}

void TCoord_Table::Set(uint32_t key, int32_t rec) {
  if (2 * (size_ + 1) > slots_.size()) Grow();
  for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    TSlot& s = slots_[i];
    if (!s.used) {
      s = TSlot{key, rec, true};
      ++size_;
      return;
    }
    if (s.key == key) {
      s.rec = rec;
      return;
    }
  }
}

void TCoord_Table::Grow() {
  std::vector<TSlot> old;
  old.swap(slots_);
  bits_ = old.empty() ? 10 : bits_ + 1;
  slots_.assign(size_t{1} << bits_, TSlot{});
  size_ = 0;
  for (const TSlot& s : old)
    if (s.used) Set(s.key, s.rec);
}

void Index_Add(int16_t x, int16_t y, int32_t rec) {
  quick_region_list.nodes.push_back(TRegion_Node{x, y, rec});
  quick_region_list.newest.Set(Key(x, y), rec);
}

int32_t Index_Find(int16_t x, int16_t y) { return quick_region_list.newest.Find(Key(x, y)); }

void Index_Forget_Record(int32_t rec) {
  for (TRegion_Node& n : quick_region_list.nodes) {
    if (n.Rec == rec)
      n.Rec = -1;
    else if (n.Rec > rec)
      --n.Rec;
  }
  // The table is made anew without the entries of the deleted record.
  TCoord_Table kept;
  quick_region_list.newest.For_Each([&](uint32_t key, int32_t r) {
    if (r != rec) kept.Set(key, r > rec ? r - 1 : r);
  });
  quick_region_list.newest = std::move(kept);
}

bool Goto_Region(int16_t x, int16_t y) {
  THMListe& l = *World.LRegion;
  if (!Lookup_Current(l)) Rebuild_Lookup(l);
  auto it = lookup.first.find(Key(x, y));
  if (it != lookup.first.end()) {
    l.Go(it->second);
    if (World.Region.X == x && World.Region.Y == y) return true;
    // A record changed behind the table's back: walk as before.
    lookup = TRegion_Lookup{};
    return Goto_Region(x, y);
  }
  // Where the walk would have ended: at the end position with the last
  // record in the buffer (an empty list leaves the buffer as it was).
  if (l.Count() > 0) {
    l.GoBottom();
    l.Skip(1);
  }
  World.Region.X = x;
  World.Region.Y = y;
  World.Region.Status = Status_Empty_Position;
  // The lists of the last record are not this position's: no screen may
  // reach them through the pseudo region.
  World.Region.Own_Units = World.Region.Foreign_Units = World.Region.Objects = nullptr;
  return false;
}

std::vector<TIndex_Step> Index_Check_Steps() {
  THMListe& l = *World.LRegion;
  const TRegion saved = World.Region;
  const int32_t saved_rec = l.RecNo();
  std::vector<TIndex_Step> steps;
  steps.reserve(quick_region_list.nodes.size() + static_cast<size_t>(l.Count()));
  // What Goto_Region finds, for every coordinate pair at once: LRegion does
  // not change during the check, so one walk serves all nodes.
  std::unordered_set<uint32_t> in_list;
  in_list.reserve(static_cast<size_t>(l.Count()) * 2);
  for (l.GoTop(); !l.Eof(); l.Skip(1)) in_list.insert(Key(World.Region.X, World.Region.Y));
  const auto& nodes = quick_region_list.nodes;
  for (size_t i = nodes.size(); i-- > 0;) {
    const TRegion_Node n = nodes[i];
    steps.push_back({n.X, n.Y, true, in_list.count(Key(n.X, n.Y)) > 0});
  }
  for (l.GoTop(); !l.Eof(); l.Skip(1)) {
    const int16_t x = World.Region.X, y = World.Region.Y;
    steps.push_back({x, y, false, Index_Find(x, y) >= 0});
  }
  if (saved_rec >= 1 && saved_rec <= l.Count()) l.Go(saved_rec);
  World.Region = saved;
  return steps;
}
