// Keeps the position of LRegion and the region and unit buffers across a walk
// over all regions, so that the main loop finds the cursor region (and the
// record a later Replace writes to) as it left them.
#pragma once

#include <cstdint>

#include "client/store/world.h"

class TKeep_Region {
 public:
  TKeep_Region() : region_(World.Region), unit_(World.Einheit) {
    if (World.LRegion) rec_ = World.LRegion->RecNo();
  }
  // Back to the saved position (without copying the record over the saved
  // buffer) and the saved buffers.
  void Restore() {
    THMListe* list = World.LRegion;
    if (list && list->Count() > 0) {
      if (rec_ >= 1 && rec_ <= list->Count()) {
        list->Go_Node(rec_);
      } else if (rec_ == list->Count() + 1) {
        list->Go_Node(list->Count());
        list->Skip_Node(1);
      }
    }
    World.Region = region_;
    World.Einheit = unit_;
  }

 private:
  TRegion region_;
  TEinheit unit_;
  int32_t rec_ = 0;
};
