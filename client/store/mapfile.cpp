#include "client/store/mapfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"

TMap_File Map_File;

namespace {

// The file as it exists (also under another letter case), or the name to
// create.
std::string Map_Path() {
  std::string found = platform::Find_File(Map_File.name);
  return found.empty() ? Map_File.name : found;
}

}  // namespace

std::string Map_Sort_Key(int16_t x, int16_t y) {
  // Seven characters each, a minus sign counting as one of them.
  char key[16];
  std::snprintf(key, sizeof key, "%07d%07d", y + 5000, x + 5000);
  return key;
}

int Read_Map_File(const TProgress& progress) {
  std::string path = platform::Find_File(Map_File.name);
  if (path.empty()) return 2;
  // A directory opens as a stream here but can never be read.
  if (platform::Kind_Of(path) == platform::File_Kind::Directory) return 5;
  FILE* f = platform::Open_File(path, "rb");
  if (!f) return platform::Dos_Error(errno);
  int64_t size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
  }
  if (progress) progress(0, size);
  THMListe& l = *World.LRegion;
  uint8_t rec[Region_Record_Size];
  int64_t pos = 0;
  for (;;) {
    size_t n = std::fread(rec, 1, Region_Record_Size, f);
    if (n < Region_Record_Size && std::ferror(f)) {
      // Not the end of the file: the rest of the map would be missing, and
      // saving it at the end would lose it for good.
      std::fclose(f);
      Map_File.read_error = "Kartendatei " + Map_File.name + ": Lesefehler."_cp;
      return 100;
    }
    if (n == 0) break;
    if (n < Region_Record_Size) {
      std::fclose(f);
      Map_File.read_error = "Kartendatei " + Map_File.name + ": der letzte Satz ist unvollständig."_cp;
      return 100;
    }
    TRegion& r = World.Region;
    Region_From_Bytes(rec, r);
    r.Own_Units = r.Foreign_Units = r.Objects = nullptr;
    r.Unit_Order = 0;
    r.Reserved_82 = 0;
    r.Reserved_83 = 1;
    r.Reserved_86 = 0;
    if (r.Road > 100) r.Road = 0;
    r.Marked = World.Mark_All;
    r.Entertainment = r.Peasant_Silver / 20;
    if (r.Terrain == Terrain_Ocean) r.Name = "";
    l.Appende();
    Index_Add(r.X, r.Y, l.Count());
    pos += static_cast<int64_t>(n);
    if (progress) progress(pos, size);
  }
  std::fclose(f);
  return 0;
}

bool Write_Map_File() {
  THMListe& l = *World.LRegion;
  const TRegion saved = World.Region;
  const int32_t saved_rec = l.RecNo();

  // The order of writing: by Y, then X, when the map changed, else as held.
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(l.Count()));
  if (World.Map_Changed) {
    struct Sort_Node {
      std::string key;
      int32_t rec;
    };
    std::vector<Sort_Node> nodes;
    nodes.reserve(static_cast<size_t>(l.Count()));
    l.GoTop();
    for (int32_t n = 1; !l.Eof(); ++n, l.Skip(1)) nodes.push_back({Map_Sort_Key(World.Region.X, World.Region.Y), n});
    std::stable_sort(nodes.begin(), nodes.end(), [](const Sort_Node& a, const Sort_Node& b) { return a.key < b.key; });
    for (const auto& s : nodes) order.push_back(s.rec);
  } else {
    for (int32_t n = 1; n <= l.Count(); ++n) order.push_back(n);
  }

  std::string bytes;
  bytes.reserve(order.size() * Region_Record_Size);
  uint8_t rec[Region_Record_Size];
  for (int32_t n : order) {
    l.Go(n);
    TRegion r = World.Region;
    if (r.Status == Status_Current) r.Status = World.Turn_Code;
    if (r.Terrain == Terrain_Ocean) r.Status = Status_Neighbour;
    r.Own_Silver = 0;
    r.Own_Persons = 0;
    r.Foreign_Persons = 0;
    r.Own_Guards = 0;
    r.Own_Mage = false;
    r.Own_Ship = false;
    r.Foreign_Ship = false;
    r.Marked = false;
    Region_To_Bytes(r, rec);
    bytes.append(reinterpret_cast<const char*>(rec), Region_Record_Size);
  }
  bool ok = platform::Write_File_Atomic(Map_Path(), bytes);

  if (saved_rec >= 1 && saved_rec <= l.Count()) l.Go(saved_rec);
  World.Region = saved;
  return ok;
}
