// Output streams, the echo line, and error, warning and information lines.
#include "checker/output.h"

#include <unistd.h>

#include <cerrno>

namespace orakel {

namespace {
constexpr std::size_t WRAPWIDTH = 68;
}  // namespace

// put_padded's other cases, out of line so that its own stays small.
__attribute__((noinline)) void outstream::put_other(std::string_view s) { put(s); }

void outstream::put_slow(std::string_view s) {
  if (!block_) block_.reset(new char[BLOCK + PADDED]);  // for put_padded
  if (s.size() > BLOCK - used_) flush();
  if (s.size() > BLOCK) {
    write_out(s.data(), s.size());
    return;
  }
  copy_bytes(block_.get() + used_, s.data(), s.size());
  used_ += s.size();
}

void outstream::flush() {
  if (fd_ < 0) return;
  const std::size_t n = used_;
  used_ = 0;
  write_out(block_.get(), n);
}

void outstream::write_out(const char *p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = ::write(fd_, p + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;  // nowhere to write to: the text is dropped
    done += static_cast<std::size_t>(k);
  }
}

void echo_line::append_number(long n) {
  // A blank and the number, made behind the middle of a buffer so that
  // sixteen bytes from its start can be copied in one piece.
  char digits[48];
  char *const end = digits + 24;
  char *p = end;
  const bool negative = n < 0;
  unsigned long v = negative ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (v >= 100) {
    p -= 2;
    std::memcpy(p, pairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, pairs + 2 * v, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
  if (negative) *--p = '-';
  *--p = ' ';
  const std::size_t k = static_cast<std::size_t>(end - p);
  if (k <= 16 && len_ + 16 <= LIMIT) {
    std::memcpy(checked_buf_ + LEAD + len_, p, 16);
    len_ += k;
  } else {
    append(std::string_view(p, k));
  }
}

void echo_line::append_quoted(std::string_view s) {
  append(" \"");
  append(s);
  append("\"");
}

void echo_line::text(std::string_view s) {
  if (!on_) return;
  append(" \"");
  if (s.size() + len_ > WRAPWIDTH) {
    append("\n");
    // No more than the echo line holds is broken; the breaks within that
    // part do not depend on what lies beyond it.
    char broken[LIMIT];
    const std::size_t n = s.size() < sizeof broken ? s.size() : sizeof broken;
    std::memcpy(broken, s.data(), n);
    wrap(broken, n);
    append(std::string_view(broken, n));
  } else {
    append(s);
  }
  append("\"");
}

void echo_line::write_line() {
  // The indentation goes in front of the line and the line feed behind it,
  // so that the line is written in one piece.
  const std::size_t blanks = 4 * static_cast<std::size_t>(indent_);
  char *const line = checked_buf_ + LEAD - blanks;
  checked_buf_[LEAD + len_] = '\n';
  out_.put_padded(std::string_view(line, blanks + len_ + 1));
}

void echo_line::wrap(char *text, std::size_t size) {
  // Each line is looked at once it holds 68 characters: it breaks at its
  // last white space, or, when it has none, at the first white space after it.
  auto white = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::size_t line_start = 0;
  for (std::size_t i = WRAPWIDTH; i < size; i = line_start + WRAPWIDTH) {
    std::size_t q = i;
    while (q > line_start && !white(text[q])) --q;
    if (q > line_start) {
      text[q] = '\n';
      line_start = q + 1;
    } else {
      while (i < size && !white(text[i])) ++i;
      if (i == size) return;
      text[i] = '\n';
      line_start = i + 1;
    }
  }
}

void reporter::line(finding_kind kind, std::string_view message, long line, std::string_view text) {
  const std::string number = std::to_string(line);
  const std::string_view label = kind == finding_kind::error ? ": Fehler: " : ": Warnung: ";
  if (stream_) {
    outstream &r = *stream_;
    r.put(orders_file_);
    r.put(':');
    r.put(number);
    r.put(label);
    r.put(message);
    r.put(".\n  `");
    r.put(text);
    r.put("'\n");
    return;
  }
  finding f;
  f.kind = kind;
  f.line = line;
  f.message.assign(message);
  f.order.assign(text);
  f.text.reserve(orders_file_.size() + number.size() + label.size() + message.size() + text.size() + 8);
  f.text.append(orders_file_).append(1, ':').append(number).append(label).append(message);
  f.text.append(".\n  `").append(text).append("'\n");
  findings_.push_back(std::move(f));
}

void reporter::error(std::string_view message, long line_no, std::string_view text) {
  ++error_count_;
  if (brief_) return;
  line(finding_kind::error, message, line_no, text);
}

void reporter::warning(std::string_view message, long line_no, std::string_view text) {
  ++warning_count_;
  if (!show_warnings_ || brief_) return;
  line(finding_kind::warning, message, line_no, text);
}

void reporter::amessage(std::string_view message, long line_no) {
  if (brief_) return;
  if (stream_) {
    stream_->put(message);
    stream_->put(".\n");
    return;
  }
  finding f;
  f.kind = finding_kind::information;
  f.line = line_no;
  f.message.assign(message);
  f.text.assign(message).append(".\n");
  findings_.push_back(std::move(f));
}

}  // namespace orakel
