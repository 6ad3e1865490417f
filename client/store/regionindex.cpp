#include "client/store/regionindex.h"

#include <string>
#include <unordered_set>

#include "client/store/world.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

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
  quick_region_list.newest.clear();
  lookup = TRegion_Lookup{};
}

void Index_Add(int16_t x, int16_t y, int32_t rec) {
  quick_region_list.nodes.push_back(TRegion_Node{x, y, rec});
  quick_region_list.newest[Key(x, y)] = rec;
}

int32_t Index_Find(int16_t x, int16_t y) {
  auto it = quick_region_list.newest.find(Key(x, y));
  return it == quick_region_list.newest.end() ? -1 : it->second;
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

int Index_Check() {
  THMListe& l = *World.LRegion;
  const TRegion saved = World.Region;
  const int32_t saved_rec = l.RecNo();
  constexpr int x1 = 28, y1 = 22, x2 = 52, y2 = 26;
  Open_Window(x1, y1, x2, y2, "", "");
  int errors = 0;
  int shown = 0;
  auto show = [&](int16_t x, int16_t y) {
    Say_Attr(x1 + 2, y1 + 2, Right_Align("Region " + std::to_string(x) + "/" + std::to_string(y), 20),
             Colors.Interior());
    if (++shown % 256 == 0) Flush_Screen();
  };
  // What Goto_Region finds, for every coordinate pair at once: LRegion does
  // not change during the check, so one walk serves all nodes.
  std::unordered_set<uint32_t> in_list;
  in_list.reserve(static_cast<size_t>(l.Count()) * 2);
  for (l.GoTop(); !l.Eof(); l.Skip(1)) in_list.insert(Key(World.Region.X, World.Region.Y));
  auto& nodes = quick_region_list.nodes;
  for (size_t i = nodes.size(); i-- > 0;) {
    const TRegion_Node n = nodes[i];
    show(n.X, n.Y);
    if (!in_list.count(Key(n.X, n.Y))) {
      ++errors;
      INFO("Region " + std::to_string(n.X) + "/" + std::to_string(n.Y) + " nicht in LRegion^", Info_Note);
    }
  }
  for (l.GoTop(); !l.Eof(); l.Skip(1)) {
    const int16_t x = World.Region.X, y = World.Region.Y;
    show(x, y);
    if (Index_Find(x, y) < 0) {
      ++errors;
      INFO("Region " + std::to_string(x) + "/" + std::to_string(y) + " nicht in quick_region_list", Info_Note);
    }
  }
  if (errors == 0) INFO("interner Konsistenzcheck:;Listen ok", Info_Note);
  Close_Window();
  if (saved_rec >= 1 && saved_rec <= l.Count()) l.Go(saved_rec);
  World.Region = saved;
  return errors;
}
