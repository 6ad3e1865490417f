// Output streams, error and warning lines, and memory for the unit records.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>

#include "checker/orakel.h"

namespace orakel {

namespace {
// An order quoted in a message keeps at most this many characters before the dots; one of exactly
// 60 stays whole.
constexpr std::size_t LIMIT = 60;
}  // namespace

// The block is made on first use, so a stream that gets no text here needs no buffer. Text longer
// than the whole block bypasses it, after the flush, so that what was buffered earlier comes out
// first.
void outstream::put_slow(std::string_view s) {
  if (!block) block.reset(new char[BLOCK + 16]);  // sixteen more for put_padded
  if (s.size() > BLOCK - used) flush();
  if (s.size() > BLOCK) {
    write_out(s.data(), s.size());
    return;
  }
  copy_bytes(block.get() + used, s.data(), s.size());
  used += s.size();
}

void outstream::flush() {
  if (fd < 0) return;
  const std::size_t n = used;
  // Reset before the write, so text that cannot be written is dropped and not tried again at the
  // next flush.
  used = 0;
  write_out(block.get(), n);
}

void outstream::write_out(const char *p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    // write may take only a part of the bytes, so the loop goes on from done; a call broken off by
    // a signal is repeated.
    ssize_t k = ::write(fd, p + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;  // nowhere to write to: the text is dropped
    done += static_cast<std::size_t>(k);
  }
}

void checker::limit_string(orderbuf &text) {
  // Works in place and needs room for 63 characters: 61 characters become 60 and three dots. A
  // second call on the same text changes nothing, so several messages may quote one order.
  if (text.len > LIMIT) {
    std::memcpy(text.chars + LIMIT, "...", 3);
    text.len = LIMIT + 3;
  }
}

std::ostream &operator<<(std::ostream &os, const orderbuf &b) { return os << b.view(); }

void checker::error(std::string_view message, long line, std::string_view text) {
  // Counted before the test of brief, so the total is right even when nothing is printed.
  ++error_count;
  if (brief) return;
  outstream &r = report();
  r.put(orders_file);
  r.put(':');
  r.put(std::to_string(line));
  r.put(": Fehler: ");
  r.put(message);
  r.put(".\n  `");
  r.put(text);
  r.put("'\n");
}

void checker::warning(std::string_view message, long line, std::string_view text) {
  // Suppressed warnings count too.
  ++warning_count;
  if (!show_warnings || brief) return;
  outstream &r = report();
  r.put(orders_file);
  r.put(':');
  r.put(std::to_string(line));
  r.put(": Warnung: ");
  r.put(message);
  r.put(".\n  `");
  r.put(text);
  r.put("'\n");
}

void checker::amessage(std::string_view message) {
  if (brief) return;
  outstream &r = report();
  r.put(message);
  r.put(".\n");
}

void checker::anerror(std::string_view message) {
  // Cuts the order buffer itself, not a copy: a copy_order that follows in the same order stores
  // the shortened text.
  limit_string(order_buf);
  error(message, line_no, order_buf);
}

void checker::awarning(std::string_view message) {
  limit_string(order_buf);
  warning(message, line_no, order_buf);
}

// Memory for copies of orders, taken in large blocks; all are released by
// free_units at the end of a party block.
char *checker::cmalloc(std::size_t size) {
  constexpr std::size_t BLOCKSIZE = 1 << 16;
  if (size == 0) size = 1;
  // Written as a subtraction because memory_used + size could wrap round; memory_used stays within
  // the limit since each grant passes this test.
  if (size > memory_limit - memory_used) {
    out.put("Kein freier Speicher mehr.\n");
    throw checker_exit{1};
  }
  // What is left of the old block is given up. Requests above 65536 bytes get a block of just
  // their size. The pieces are not aligned, so they suit characters only.
  if (size > block_left) {
    const std::size_t get = size > BLOCKSIZE ? size : BLOCKSIZE;
    char *block = new (std::nothrow) char[get];
    if (!block) {
      out.put("Kein freier Speicher mehr.\n");
      throw checker_exit{1};
    }
    memory_blocks.emplace_back(block);
    block_next = block;
    block_left = get;
  }
  char *p = block_next;
  block_next += size;
  block_left -= size;
  memory_used += size;
  return p;
}

void checker::usage(outstream &to, const std::string &program) {
  to.put("Benutzung: ");
  to.put(program);
  to.put(
      " [Optionen] Befehlsdatei\n"
      "-  Verwendet stdin anstelle einer input datei.\n"
      "-b unterdrueckt Warnungen und Fehler (brief)\n"
      "-e schreibt die gepruefte Datei auf stdout (echo)\n"
      "-h zeigt diese kleine Hilfe an (help)\n"
      "-m findet weniger Fehler, spart aber Speicher (low mem)\n"
      "-q unterdrueckt den Vorspann (quiet)\n"
      "-s verwendet kein stderr fuer Warnungen, Fehler etc.\n"
      "-w unterdrueckt alle Warnungen (no warnings)\n");
}

}  // namespace orakel
