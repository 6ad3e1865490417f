// libFuzzer target: the orders file read back at start-up, on arbitrary
// bytes after a small report.  The first byte answers the question about
// an outdated or foreign file ('J' goes on, 'N' ends the program).  The
// orders read are written again; reading that file and writing once more
// must give the same file.
#include <string>
#include <string_view>

#include "client/orders/ordersfile.h"
#include "client/settings/config.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The lines of a written orders file without their end blanks, and without
// the lines that are blank then.
std::string Meaningful_Lines(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (!line.empty()) {
      out.append(line);
      out += '\n';
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Clear_Scratch();
  const char answer = (data[0] & 1) ? 'N' : 'J';
  fuzz::Write_File("BEFEHLE.TXT", fuzz::Bytes(data + 1, size - 1));
  fuzz::Fresh_Client(std::string(4, answer));
  Orders.date_text = "01.01.2000";
  std::string first, second;
  bool again = false;
  fuzz::Run([&] {
    fuzz::Read_Small_Game();
    read_commands();
    first = Build_Commands(false);
    // The written file read back: it is of this party and turn, so it is
    // read, and its units get exactly the orders they were written with.
    fuzz::Write_File("BEFEHLE.TXT", first);
    read_commands();
    second = Build_Commands(false);
    again = true;
  });
  // Reading drops the blanks at the end of a line and skips blank lines, so
  // an order cut at its longest to end in blanks (or to be only blanks)
  // loses them once more; nothing else may change.
  if (again) fuzz::Expect_Same("the orders file written again", Meaningful_Lines(first), Meaningful_Lines(second));
  return 0;
}
