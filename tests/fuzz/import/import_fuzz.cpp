// libFuzzer target: the map import on an arbitrary exchange file, merged
// into the map of a small report as "/I:" does at start-up, then the whole
// map exported.
#include <string>

#include "client/settings/mapexchange.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Clear_Scratch();
  fuzz::Write_File("EXPORT.TXT", fuzz::Bytes(data, size));
  fuzz::Fresh_Client(std::string(16, 'N'));
  fuzz::Run([&] {
    fuzz::Read_Small_Game();
    Import_Map("EXPORT.TXT");
    Export_Text(false, false, "01.01.2000");
  });
  return 0;
}
