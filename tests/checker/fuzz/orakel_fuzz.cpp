// libFuzzer target: the reader and the order checks on arbitrary bytes.
// The first byte picks the options; the rest is the orders file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/orakel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  orakel::checker c;
  c.out.fd = c.err.fd = -1;
  c.use_stderr = false;
  c.echo_it = data[0] & 1;
  c.mem_scarce = data[0] & 2;
  c.show_warnings = !(data[0] & 4);
  c.brief = data[0] & 8;
  c.orders_file = "fuzz";
  c.in.open_memory(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
  try {
    c.process_order_file(c.faction_count, c.unit_count);
  } catch (const orakel::checker_exit &) {
  }
  if (c.order_buf.size() > 1023 || c.checked_buf.size() > 1023 || c.word.size() > 511)
    __builtin_trap();
  return 0;
}
