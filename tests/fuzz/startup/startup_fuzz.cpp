// libFuzzer target: the map file and the report in the order of the
// start-up (Load_Map, Read_Report, the peasant history of a new turn), then
// the map saved at the end.  The first two bytes give the length of the map
// file, the report follows it.  The saved map must load again.
#include <string>

#include "client/report/reader.h"
#include "client/store/mapfile.h"
#include "client/store/world.h"
#include "client/views/mapfileview.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t map_len = static_cast<size_t>(data[0] | data[1] << 8);
  if (map_len > size - 2) map_len = size - 2;
  fuzz::Clear_Scratch();
  fuzz::Write_File("QUARN1.DAT", fuzz::Bytes(data + 2, map_len));
  fuzz::Fresh_Client(std::string(64, 'N'));
  bool saved = false;
  fuzz::Run([&] {
    Load_Map();
    Reader.file.Open_Bytes(std::string(fuzz::Bytes(data + 2 + map_len, size - 2 - map_len)));
    Reader.file_name = "REPORT.TXT";
    Read_Report_File();
    Rotate_Peasant_History();
    saved = Save_Map();
  });
  if (!saved) return 0;
  fuzz::Fresh_World();
  bool again = false;
  fuzz::Run([&] {
    Load_Map();
    again = true;
  });
  if (!again) __builtin_trap();
  return 0;
}
