// libFuzzer target: the reader and the order checks on arbitrary bytes.
// The first byte picks the options; the rest is the orders file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  orakel::check_options o;
  o.echo_it = data[0] & 1;
  o.mem_scarce = data[0] & 2;
  o.show_warnings = !(data[0] & 4);
  o.brief = data[0] & 8;
  orakel::outstream out;
  orakel::checker c(o, out, &out);
  c.input().open_memory(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
  c.check("fuzz");
  if (c.input().order().size() > 1023 || c.input().word().size() > 511) __builtin_trap();
  return 0;
}
