// libFuzzer target: the comments file QUARN3.DAT on arbitrary bytes, read
// after a small report (so that standing orders reach own units) and
// written back; the written file must read back into the same comments.
#include <string>
#include <vector>

#include "client/orders/comments.h"
#include "client/store/world.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string> Comment_Records() {
  std::vector<std::string> out;
  THMListe* l = World.LBemerkung;
  for (l->GoTop(); !l->Eof(); l->Skip(1)) out.emplace_back(World.Bemerkung.View());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Clear_Scratch();
  fuzz::Write_File("QUARN3.DAT", fuzz::Bytes(data, size));
  fuzz::Fresh_Client(std::string(16, 'N'));
  std::vector<std::string> first, second;
  bool again = false;
  fuzz::Run([&] {
    fuzz::Read_Small_Game();
    read_comments();
    first = Comment_Records();
    for (int32_t unit : {101, 102, 103, 104, 201, 202}) Unit_Comment(unit);
    write_comments();
    // The written file read into an empty list (the units have had their
    // standing orders already; that does not touch the comments).
    World.LBemerkung->Clear();
    read_comments();
    second = Comment_Records();
    again = true;
  });
  auto joined = [](const std::vector<std::string>& records) {
    std::string out;
    for (const auto& r : records) out += r + "\n";
    return out;
  };
  if (again) fuzz::Expect_Same("the comments read from the written file", joined(first), joined(second));
  return 0;
}
