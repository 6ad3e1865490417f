#include "client/store/regionindex.h"

#include <string>

#include "client/store/world.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

TQuick_Region_List quick_region_list;
TRegion_Lookup Region_Lookup;

namespace {

uint32_t Key(int16_t x, int16_t y) {
  return static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
}

// One walk of LRegion: the first record of every coordinate pair.
void Rebuild_Lookup() {
  THMListe& l = *World.LRegion;
  auto& lk = Region_Lookup;
  lk.first.clear();
  lk.first.reserve(static_cast<size_t>(l.Count()) * 2);
  l.GoTop();
  int32_t n = 0;
  while (!l.Eof()) {
    ++n;
    lk.first.emplace(Key(World.Region.X, World.Region.Y), n);
    l.Skip(1);
  }
  lk.count = l.Count();
  if (l.Count() > 0) {
    lk.last_x = World.Region.X;  // the buffer holds the last record at the end position
    lk.last_y = World.Region.Y;
  }
  lk.built = true;
  ++lk.rebuilds;
}

}  // namespace

void Index_Clear() {
  quick_region_list.nodes.clear();
  quick_region_list.newest.clear();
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
  auto& lk = Region_Lookup;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!lk.built || lk.count != l.Count()) Rebuild_Lookup();
    auto it = lk.first.find(Key(x, y));
    if (it != lk.first.end()) {
      if (it->second <= l.Count()) {
        l.Go(it->second);
        if (World.Region.X == x && World.Region.Y == y) return true;
      }
      lk.built = false;  // the list changed under the table
      continue;
    }
    if (l.Count() == 0) break;
    l.GoBottom();
    if (World.Region.X != lk.last_x || World.Region.Y != lk.last_y) {
      lk.built = false;
      continue;
    }
    l.Skip(1);  // the end position, as after a walk that found nothing
    break;
  }
  World.Region.X = x;
  World.Region.Y = y;
  World.Region.Status = Status_Empty_Position;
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
  auto& nodes = quick_region_list.nodes;
  for (size_t i = nodes.size(); i-- > 0;) {
    const TRegion_Node n = nodes[i];
    show(n.X, n.Y);
    if (!Goto_Region(n.X, n.Y)) {
      ++errors;
      INFO("Region " + std::to_string(n.X) + "/" + std::to_string(n.Y) + " nicht in LRegion^", Info_Note);
    }
  }
  for (int32_t r = 1; r <= l.Count(); ++r) {
    l.Go(r);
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
