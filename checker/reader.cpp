// Reading orders and words, and building the echo line.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "checker/orakel.h"

namespace orakel {

namespace {
constexpr std::size_t BLOCK = 1 << 16;
constexpr std::size_t MAXORDER = 1023;
constexpr std::size_t MAXWORD = 511;
constexpr std::size_t MAXECHO = 1023;
constexpr std::size_t WRAPWIDTH = 68;
}  // namespace

void reader::open_fd(int descriptor) {
  fd = descriptor;
  if (!block) block.reset(new unsigned char[BLOCK]);
  pos = end = block.get();
  ended = failed = false;
}

void reader::open_memory(std::string_view data) {
  fd = -1;
  pos = reinterpret_cast<const unsigned char *>(data.data());
  end = pos + data.size();
  ended = failed = false;
}

bool reader::refill() {
  if (ended || fd < 0) {
    ended = true;
    return false;
  }
  for (;;) {
    ssize_t n = ::read(fd, block.get(), BLOCK);
    if (n > 0) {
      pos = block.get();
      end = pos + n;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    ended = true;
    return false;
  }
}

// Reads the next order into order_buf; false at the end of the input.
bool checker::get_order() {
  referenced_unit = NO_UNIT;
  order_buf.clear();
  if (at_eof) return false;
  bool quote = false;
  std::size_t kept = 0;  // characters kept since the start or the last opening quote
  int prev = '\n';
  auto eof = [&] {
    at_eof = true;
    order_buf.clear();
    return false;
  };
  for (;;) {
    int c = in.getch();
    if (c < 0) return eof();
    if (c == ';' && !quote) {
      do c = in.getch();
      while (c >= 0 && c != '\n');
      if (c < 0) return eof();
    }
    if (c == '\n') {
      ++line_no;
      if (!quote || prev == '\n') break;
    }
    if (c == '"') {
      quote = !quote;
      if (quote) kept = 0;
      prev = c;
      continue;
    }
    if (iswhite(c)) {
      if (!iswhite(prev) && kept > 0) {
        order_buf.push_back(quote ? '_' : ' ');
        ++kept;
      }
    } else {
      order_buf.push_back(static_cast<char>(c));
      ++kept;
    }
    prev = c;
    if (order_buf.size() >= MAXORDER) {
      // The order is full: skip the rest of its line, or of its quotation.
      if (!quote) {
        do c = in.getch();
        while (c >= 0 && c != '\n');
        if (c < 0) return eof();
        ++line_no;
      } else {
        for (;;) {
          c = in.getch();
          if (c < 0) return eof();
          if (c == '"') break;
          if (c == '\n') {
            ++line_no;
            if (prev == '\n') break;
          }
          prev = c;
        }
      }
      break;
    }
  }
  if (!order_buf.empty() && order_buf.back() == '_') order_buf.pop_back();
  return true;
}

const std::string &checker::igetstr(std::size_t start) {
  cursor = start;
  return getstr();
}

const std::string &checker::getstr() {
  word.clear();
  const std::size_t n = order_buf.size();
  while (cursor < n && order_buf[cursor] == ' ') ++cursor;
  while (cursor < n && order_buf[cursor] != ' ' && word.size() < MAXWORD) {
    char c = order_buf[cursor++];
    if (c == '_') {
      if (!word.empty() && word.back() == '\\')
        word.back() = '_';
      else
        word.push_back(' ');
    } else {
      word.push_back(c);
    }
  }
  return word;
}

int checker::geti() { return atoip(getstr()); }

void checker::scat(std::string_view s) {
  // The echo line is a buffer of its own size; what does not fit is cut off.
  std::size_t room = MAXECHO - checked_buf.size();
  checked_buf.append(s.substr(0, room));
}

void checker::space() { scat(" "); }

void checker::icat(long n) {
  char digits[24];
  char *p = digits + sizeof digits;
  bool negative = n < 0;
  unsigned long v = negative ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  if (negative) *--p = '-';
  *--p = ' ';
  scat(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

void checker::qcat(std::string_view s) {
  scat(" \"");
  scat(s);
  scat("\"");
}

void checker::porder() {
  if (echo_it) {
    for (int i = 0; i < indent; ++i) out.put("    ");
    out.put(checked_buf);
    out.put('\n');
  }
  checked_buf.clear();
}

void checker::checkstring(std::string text, int limit, bool required) {
  if (text.size() > static_cast<std::size_t>(limit)) {
    message_buf = "Text zu lang (max. ";
    message_buf += std::to_string(limit);
    message_buf += ')';
    awarning(message_buf);
  }
  if (text.empty() && required) anerror("Text fehlt");
  if (!text.empty() || required) {
    scat(" \"");
    if (text.size() + checked_buf.size() > WRAPWIDTH) {
      scat("\n");
      wrap(text);
    }
    scat(text);
    scat("\"");
  }
}

void checker::wrap(std::string &text) {
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i - line_start < WRAPWIDTH) continue;
    // The line holds 68 characters: break at its last white space, or, when
    // it has none, at the first white space after it.
    std::size_t q = i;
    while (q > line_start && !iswhite(static_cast<unsigned char>(text[q]))) --q;
    if (q > line_start) {
      text[q] = '\n';
      line_start = q + 1;
    } else {
      while (i < text.size() && !iswhite(static_cast<unsigned char>(text[i]))) ++i;
      if (i == text.size()) return;
      text[i] = '\n';
      line_start = i + 1;
    }
  }
}

}  // namespace orakel
