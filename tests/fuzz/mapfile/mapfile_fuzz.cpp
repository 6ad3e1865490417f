// libFuzzer target: the map file QUARN1.DAT on arbitrary bytes.  It is
// loaded, saved and loaded again; a file the client saved itself must load
// again, and saving what was loaded from it must give the same bytes.
#include <fstream>
#include <sstream>
#include <string>

#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/mapfileview.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string File_Bytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Clear_Scratch();
  // The first byte: whether the map changed structurally in this run (then
  // the save sorts the records by position) and whether "/MarkAll" is on.
  const bool changed = data[0] & 1;
  const bool mark_all = data[0] & 2;
  fuzz::Write_File("QUARN1.DAT", fuzz::Bytes(data + 1, size - 1));
  fuzz::Fresh_Client(std::string(8, 'N'));
  World.Mark_All = mark_all;
  bool loaded = false;
  fuzz::Run([&] {
    Load_Map();
    loaded = true;
    World.Map_Changed = changed;
    Save_Map();
  });
  if (!loaded) return 0;  // a cut last record ends the program
  const std::string saved = File_Bytes("QUARN1.DAT");
  if (saved.size() % 100 != 0) __builtin_trap();
  fuzz::Fresh_World();
  World.Mark_All = mark_all;
  bool again = false;
  fuzz::Run([&] {
    Load_Map();
    again = true;
    World.Map_Changed = false;
    Save_Map();
  });
  if (!again) __builtin_trap();
  // Unsorted, the second save writes the records in the order it read them.
  if (!changed) fuzz::Expect_Same("the map file saved again", saved, File_Bytes("QUARN1.DAT"));
  return 0;
}
