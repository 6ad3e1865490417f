// Reading orders and words, and building the echo line.
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "checker/bytes16.h"
#include "checker/orakel.h"

namespace orakel {

namespace {
constexpr std::size_t BLOCK = 1 << 16;
constexpr std::size_t MAXORDER = 1023;
constexpr std::size_t MAXWORD = 511;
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

namespace {

// Classes of input bytes for the order reader.
enum : unsigned char { C_PLAIN, C_WHITE, C_LF, C_CR, C_QUOTE, C_SEMI, C_EOF };

struct byte_classes {
  unsigned char of[256];
  constexpr byte_classes() : of() {
    for (int i = 0; i < 256; ++i) of[i] = C_PLAIN;
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = C_WHITE;
    of[static_cast<unsigned char>('\v')] = of[static_cast<unsigned char>('\f')] = C_WHITE;
    of[static_cast<unsigned char>('\n')] = C_LF;
    of[static_cast<unsigned char>('\r')] = C_CR;
    of[static_cast<unsigned char>('"')] = C_QUOTE;
    of[static_cast<unsigned char>(';')] = C_SEMI;
    of[26] = C_EOF;
  }
};
constexpr byte_classes classes;

}  // namespace

namespace {

constexpr std::size_t NOT_PLAIN = static_cast<std::size_t>(-1);

// Sixteen bytes of the line that begins at s, from its i-th byte on (i <
// avail).  Bytes beyond the avail ones read as control bytes, which no
// shortcut below accepts.
inline bytes16 line_bytes(const unsigned char *s, std::size_t i, std::size_t avail) {
  if (avail - i >= 16) return bytes16(s + i);
  unsigned char rest[16];
  std::memset(rest, 1, sizeof rest);
  std::memcpy(rest, s + i, avail - i);
  return bytes16(rest);
}

// Looks at the line that begins at s (the block ends at e) for the common
// case of an order that stands as it is written, or but for quotation
// marks that all close on the line: no control bytes (tabs, carriage
// returns, Ctrl-Z), no row of blanks, no leading blank and no blank right
// after an opening mark, no empty quotation, up to its line feed or to a
// comment.  The order is the line without the quotation marks, blanks
// inside them written as '_'; it is written to `out` (room for the longest
// order and sixteen more).  Returns its length and sets `end` to the
// terminator (the line feed or the ';'), or returns npos when the line needs
// to be read byte by byte; so does an order that reaches its limit.  The
// bytes up to the next one that needs a look of its own are taken sixteen
// at a time.
std::size_t shortcutline(const unsigned char *s, const unsigned char *e, char *out,
                         const unsigned char *&end) {
  const std::size_t avail = static_cast<std::size_t>(e - s);
  std::size_t o = 0, i = 0;
  bool quote = false;
  bool opened = false;       // inside a quotation that has kept nothing yet
  bool blank_before = true;  // the line's start counts as white space
  while (i < avail) {
    const bytes16 x = line_bytes(s, i, avail);
    const unsigned blanks = x.eq(' ');
    // Bytes that need a look: control bytes, quotation marks, a comment, a
    // blank after a blank (or at the start, or right after an opening mark).
    const unsigned special = x.below(0x20) | x.eq('"') | (quote ? 0u : x.eq(';')) |
                             (blanks & ((blanks << 1) & 0xFFFFu)) |
                             (blank_before || opened ? (blanks & 1u) : 0u);
    const unsigned k = special ? static_cast<unsigned>(std::countr_zero(special)) : 16u;
    if (k > 0) {
      (quote ? x.blanks_as('_') : x).store(out + o);
      o += k;
      i += k;
      if (o >= MAXORDER) return NOT_PLAIN;
      blank_before = (blanks >> (k - 1)) & 1u;
      opened = false;
      if (k == 16) continue;
    }
    if (i >= avail) return NOT_PLAIN;
    const unsigned char c = s[i++];
    if (c == '\n' || (c == ';' && !quote)) {
      if (quote) return NOT_PLAIN;
      end = s + i - 1;
      return o;
    }
    if (c != '"') return NOT_PLAIN;  // a control byte, or a blank that is dropped
    if (quote && opened) return NOT_PLAIN;
    quote = !quote;
    opened = quote;
    blank_before = false;
  }
  return NOT_PLAIN;
}

}  // namespace

// Reads the next order into order_buf; false at the end of the input.
// Bytes are taken straight from the reader's block; carriage returns are
// dropped and a Ctrl-Z ends the input, as getch does.
bool checker::get_order() {
  referenced_unit = NO_UNIT;
  ending_param = NOT_LOOKED_UP;
  order_buf.clear();
  if (at_eof) return false;
  char *const buf = order_buf.chars;
  std::size_t len = 0;
  std::size_t kept = 0;  // characters kept since the start or the last opening quote
  bool quote = false;
  int prev = '\n';
  const unsigned char *p = in.pos, *e = in.end;
  // Most lines are orders as they stand, or but for their quotation marks.
  const unsigned char *end = nullptr;
  std::size_t n = line_shortcut ? shortcutline(p, e, buf, end) : NOT_PLAIN;
  if (n != NOT_PLAIN) {
    const unsigned char *next = nullptr;  // after the line feed
    if (*end == '\n') {
      next = end + 1;
    } else if (const void *lf = std::memchr(end, '\n', static_cast<std::size_t>(e - end))) {
      // A comment: it must not hold a Ctrl-Z, which would end the file.
      if (!std::memchr(end, 26, static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - end)))
        next = static_cast<const unsigned char *>(lf) + 1;
    }
    if (next) {
      if (n > 0 && buf[n - 1] == '_') --n;
      order_buf.len = n;
      in.pos = next;
      ++line_no;
      return true;
    }
  }
  auto eof = [&] {
    at_eof = true;
    return false;
  };
  for (;;) {
    if (p == e) {
      in.pos = p;
      if (!in.refill()) return eof();
      p = in.pos;
      e = in.end;
    }
    int c = *p++;
    switch (classes.of[c]) {
      case C_PLAIN: {
        // A run of plain bytes and blanks is read at once, up to the order's
        // limit: a plain byte is kept, of a row of blanks one is kept.
        const std::size_t room = MAXORDER - len;
        char *to = buf + len;
        char *const full = to + room;
        const char blank = quote ? '_' : ' ';
        *to++ = static_cast<char>(c);
        bool white = false;
        const std::size_t avail = static_cast<std::size_t>(e - p) < static_cast<std::size_t>(full - to)
                                      ? static_cast<std::size_t>(e - p)
                                      : static_cast<std::size_t>(full - to);
        const unsigned char *const stop = p + avail;
        while (p < stop) {
          const unsigned char b = *p;
          const unsigned char k = classes.of[b];
          if (k == C_PLAIN) {
            *to++ = static_cast<char>(b);
            white = false;
          } else if (k == C_WHITE) {
            if (!white) *to++ = blank;
            white = true;
          } else {
            break;
          }
          ++p;
        }
        const std::size_t n = static_cast<std::size_t>(to - (buf + len));
        len += n;
        kept += n;
        prev = p[-1];
        break;
      }
      case C_CR:
        continue;
      case C_EOF:
        in.ended = true;
        in.pos = in.end = p;
        return eof();
      case C_QUOTE:
        quote = !quote;
        if (quote) kept = 0;
        prev = c;
        continue;
      case C_SEMI:
        if (quote) {
          buf[len++] = static_cast<char>(c);
          ++kept;
          prev = c;
          break;
        }
        // A comment: the rest of the line is skipped; its line feed ends the order.
        in.pos = p;
        do c = in.getch();
        while (c >= 0 && c != '\n');
        p = in.pos;
        e = in.end;
        if (c < 0) return eof();
        ++line_no;
        goto done;
      case C_LF:
        ++line_no;
        if (!quote || prev == '\n') goto done;
        [[fallthrough]];
      case C_WHITE:
        if (classes.of[prev] != C_WHITE && classes.of[prev] != C_LF && kept > 0) {
          buf[len++] = quote ? '_' : ' ';
          ++kept;
        }
        prev = c;
        break;
    }
    if (len >= MAXORDER) {
      // The order is full: skip the rest of its line, or of its quotation.
      in.pos = p;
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
      p = in.pos;
      break;
    }
  }
done:
  in.pos = p;
  if (len > 0 && buf[len - 1] == '_') --len;
  order_buf.len = len;
  return true;
}

std::string_view checker::igetstr(std::size_t start) {
  cursor = start;
  return getstr();
}

std::string_view checker::getstr() {
  const std::size_t n = order_buf.len;
  const char *s = order_buf.chars;
  // A message may have shortened the order behind the cursor: its rest is gone.
  if (cursor > n) cursor = n;
  std::size_t start = cursor;
  while (start < n && s[start] == ' ') ++start;
  const std::size_t limit = n - start > MAXWORD ? MAXWORD : n - start;
  // Sixteen bytes at a time are copied and looked at for the blank that ends
  // the word and for underscores; the buffers have room for the overshoot.
  word.keyed = false;
  std::size_t length = 0;
  unsigned underscores = 0, backslashes = 0;
  // Copied as it stands but for '_', which is written as a blank.
  while (length < limit) {
    const bytes16 x(s + start + length);
    x.replaced('_', ' ').store(word.chars + length);
    const std::size_t room = limit - length;
    unsigned stop = x.eq(' ');
    if (room < 16) stop |= 1u << room;
    const unsigned k = stop ? static_cast<unsigned>(std::countr_zero(stop)) : 16u;
    underscores |= x.eq('_') & bits_below(k);
    backslashes |= x.eq('\\') & bits_below(k);
    length += k;
    if (stop) break;
  }
  if (!(underscores && backslashes)) {  // every '_' is a blank, one for one
    word.len = length;
    cursor = start + length;
    return word.view();
  }
  cursor = start;
  // '_' is a blank, except right after a backslash, which then becomes the '_'.
  char *buf = word.chars;
  std::size_t len = 0;
  while (cursor < n && s[cursor] != ' ' && len < MAXWORD) {
    char c = s[cursor++];
    if (c == '_') {
      if (len > 0 && buf[len - 1] == '\\')
        buf[len - 1] = '_';
      else
        buf[len++] = ' ';
    } else {
      buf[len++] = c;
    }
  }
  word.len = len;
  return word.view();
}

int checker::geti() { return atoip(getstr()); }

void checker::append_echo_number(long n) {
  // A blank and the number, written in place.
  char digits[48];  // the number ends in the middle: sixteen readable bytes from its start
  char *p = digits + 24;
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
  checked_buf.append(std::string_view(p, static_cast<std::size_t>(digits + 24 - p)));
}

void checker::append_quoted(std::string_view s) {
  checked_buf.append(ORAKEL_PADDED(" \""));
  checked_buf.append(s);
  checked_buf.append(ORAKEL_PADDED("\""));
}

void checker::porder() {
  if (echo_it) {
    // The indentation goes in front of the line and the line feed behind it,
    // so that the line is written in one piece.
    const std::size_t blanks = 4 * static_cast<std::size_t>(indent);
    char *const line = checked_buf.chars + echobuf::lead - blanks;
    checked_buf.chars[echobuf::lead + checked_buf.len] = '\n';
    out.put_padded(std::string_view(line, blanks + checked_buf.len + 1));
  }
  checked_buf.clear();
}

void checker::checkstring(std::string_view text, int limit, bool required) {
  if (text.size() > static_cast<std::size_t>(limit)) {
    message_buf = "Text zu lang (max. ";
    message_buf += std::to_string(limit);
    message_buf += ')';
    awarning(message_buf);
  }
  if (text.empty() && required) anerror("Text fehlt");
  if ((!text.empty() || required) && echo_it) {
    scat(ORAKEL_PADDED(" \""));
    if (text.size() + checked_buf.size() > WRAPWIDTH) {
      scat(ORAKEL_PADDED("\n"));
      // No more than the echo line holds is broken; the breaks within that
      // part do not depend on what lies beyond it.
      char broken[echobuf::limit];
      const std::size_t n = text.size() < sizeof broken ? text.size() : sizeof broken;
      std::memcpy(broken, text.data(), n);
      wrap(broken, n);
      scat(std::string_view(broken, n));
    } else {
      scat(text);
    }
    scat(ORAKEL_PADDED("\""));
  }
}

void checker::wrap(char *text, std::size_t size) {
  // Each line is looked at once it holds 68 characters: it breaks at its
  // last white space, or, when it has none, at the first white space after it.
  std::size_t line_start = 0;
  for (std::size_t i = WRAPWIDTH; i < size; i = line_start + WRAPWIDTH) {
    std::size_t q = i;
    while (q > line_start && !iswhite(static_cast<unsigned char>(text[q]))) --q;
    if (q > line_start) {
      text[q] = '\n';
      line_start = q + 1;
    } else {
      while (i < size && !iswhite(static_cast<unsigned char>(text[i]))) ++i;
      if (i == size) return;
      text[i] = '\n';
      line_start = i + 1;
    }
  }
}

}  // namespace orakel
