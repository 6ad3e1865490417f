// libFuzzer target: the configuration file QUARN.CFG on arbitrary bytes.
// It is read as at start-up and written back; reading the written file must
// give the same settings again.
#include <string>
#include <vector>

#include "client/settings/config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Clear_Scratch();
  fuzz::Write_File("QUARN.CFG", fuzz::Bytes(data, size));
  fuzz::Fresh_Client(std::string(16, 'N'));
  std::vector<std::string> first;
  bool written = false;
  fuzz::Run([&] {
    read_config();
    first = Config_Lines(Settings, 0);
    written = write_config() == 0;
  });
  if (!written) return 0;
  fuzz::Fresh_World();
  std::vector<std::string> second;
  fuzz::Run([&] {
    read_config();
    second = Config_Lines(Settings, 0);
  });
  auto joined = [](const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  };
  fuzz::Expect_Same("the settings read from the written file", joined(first), joined(second));
  return 0;
}
