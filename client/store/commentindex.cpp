/*
 * Answers unit-number lookups from a hash map, which a full walk rebuilds when the stamp of the
 * last walk no longer matches the list.
 */
#include "client/store/commentindex.h"

#include <unordered_map>

#include "client/store/numbers.h"
#include "client/store/world.h"

namespace {

struct TComment_Index {
  THM_Stamp stamp;
  std::unordered_map<int32_t, int32_t> first;  // unit number -> record number
};
TComment_Index comment_index;

}  // namespace

int32_t Comment_Record(int32_t number) {
  THMListe* list = World.LBemerkung;
  if (!list) return 0;
  if (!(comment_index.stamp == HM_Stamp_Of(*list))) {
    comment_index.first.clear();
    comment_index.first.reserve(static_cast<size_t>(list->Count()));
    // The walk loads each record into World.Bemerkung, so its text is kept and put back.
    const TText_Line saved = World.Bemerkung;
    int32_t rec = 1;
    // emplace ignores a number already present: the lowest record wins.
    for (list->GoTop(); !list->Eof(); list->Skip(1), ++rec) comment_index.first.emplace(Read_Long(World.Bemerkung.View()), rec);
    World.Bemerkung = saved;
    comment_index.stamp = HM_Stamp_Of(*list);
  }
  auto it = comment_index.first.find(number);
  return it == comment_index.first.end() ? 0 : it->second;
}
