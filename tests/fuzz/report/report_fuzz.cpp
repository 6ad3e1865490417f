// libFuzzer target: the computer report reader on arbitrary bytes, read as
// the start-up reads REPORT.TXT (header, message sections, region blocks);
// every box it opens is answered with "N".
#include <string>

#include "client/report/reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Clear_Scratch();
  fuzz::Fresh_Client(std::string(64, 'N'));
  fuzz::Run([&] {
    Reader.file.Open_Bytes(std::string(fuzz::Bytes(data, size)));
    Reader.file_name = "REPORT.TXT";
    Read_Report_File();
  });
  return 0;
}
