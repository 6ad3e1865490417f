// Reading orders and words.
#include "checker/order_reader.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "checker/bytes16.h"

namespace orakel {

namespace {
constexpr std::size_t BLOCK = 1 << 16;
constexpr std::size_t MAXORDER = order_reader::MAXORDER;
constexpr std::size_t MAXWORD = order_reader::MAXWORD;
constexpr std::size_t LIMIT = order_reader::LIMIT_QUOTED;
}  // namespace

void order_reader::open_fd(int descriptor) {
  in_.fd = descriptor;
  if (!in_.block) in_.block.reset(new unsigned char[BLOCK]);
  in_.pos = in_.end = in_.block.get();
  in_.ended = in_.failed = false;
  line_no_ = 0;
  at_eof_ = false;
}

void order_reader::open_memory(std::string_view data) {
  in_.fd = -1;
  in_.pos = reinterpret_cast<const unsigned char *>(data.data());
  in_.end = in_.pos + data.size();
  in_.ended = in_.failed = false;
  line_no_ = 0;
  at_eof_ = false;
}

bool order_reader::input::refill() {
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
  std::size_t i = 0;
  bool blank_before = true;  // the line's start counts as white space
  // Up to the first byte that needs a look, the order is the line as it
  // stands: taken sixteen bytes at a time with as little as that needs.
  while (avail - i >= 16) {
    const bytes16 x(s + i);
    const unsigned blanks = x.eq(' ');
    const unsigned special = x.below(0x20) | x.eq('"') | x.eq(';') |
                             ((blanks & ((blanks << 1) | (blank_before ? 1u : 0u))) & 0xFFFFu);
    x.store(out + i);
    if (special) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(special));
      if (k > 0) blank_before = (blanks >> (k - 1)) & 1u;
      i += k;
      if (i >= MAXORDER) return NOT_PLAIN;
      if (s[i] == '\n' || s[i] == ';') {
        end = s + i;
        return i;
      }
      break;  // the rest as below
    }
    blank_before = blanks >> 15;
    i += 16;
    if (i >= MAXORDER) return NOT_PLAIN;
  }
  std::size_t o = i;
  bool quote = false;
  bool opened = false;  // inside a quotation that has kept nothing yet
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

// Bytes are taken straight from the input's block; carriage returns are
// dropped and a Ctrl-Z ends the input, as getch does.
bool order_reader::get_order() {
  set_text(order_buf_.chars, 0);
  if (at_eof_) return false;
  input &in = in_;
  long &line_no = line_no_;
  char *const buf = order_buf_.chars;
  std::size_t len = 0;
  std::size_t kept = 0;  // characters kept since the start or the last opening quote
  bool quote = false;
  int prev = '\n';
  const unsigned char *p = in.pos, *e = in.end;
  // Most lines are orders as they stand, or but for their quotation marks.
  const unsigned char *end = nullptr;
  std::size_t n = line_shortcut_ ? shortcutline(p, e, buf, end) : NOT_PLAIN;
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
      order_buf_.len = n;
      in.pos = next;
      ++line_no;
      return true;
    }
  }
  auto eof = [&] {
    at_eof_ = true;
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
  order_buf_.len = len;
  return true;
}

std::string_view order_reader::limit_order() {
  if (order_buf_.len > LIMIT) {
    // A copy, so that the words read from the order keep their bytes.
    if (text_ != shortened_) std::memcpy(shortened_, text_, LIMIT);
    std::memcpy(shortened_ + LIMIT, "...", 3);
    set_text(shortened_, LIMIT + 3);
  }
  return order();
}

void order_reader::set_order(std::string_view text) {
  const std::size_t n = text.size() < MAXORDER ? text.size() : MAXORDER;
  if (n) std::memmove(order_buf_.chars, text.data(), n);
  set_text(order_buf_.chars, n);
}

std::string_view order_reader::next_word() {
  std::size_t &cursor = cursor_;
  wordbuf &word = word_;
  word.known.chars = word.chars;
  const std::size_t n = order_buf_.len;
  const char *s = text_;
  // A message may have shortened the order behind the cursor: its rest is gone.
  if (cursor > n) cursor = n;
  std::size_t start = cursor;
  while (start < n && s[start] == ' ') ++start;
  const std::size_t limit = n - start > MAXWORD ? MAXWORD : n - start;
  // Sixteen bytes at a time are copied and looked at for the blank that ends
  // the word and for underscores; the buffers have room for the overshoot.
  word.known.keyed = false;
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
    word.known.len = length;
    cursor = start + length;
    return {word.chars, word.known.len};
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
  word.known.len = len;
  return {word.chars, word.known.len};
}

int order_reader::geti() { return atoip(getstr()); }

int atoi16_any(std::string_view w) {
  std::size_t i = 0;
  while (i < w.size() && iswhite(static_cast<unsigned char>(w[i]))) ++i;
  bool negative = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
    negative = w[i] == '-';
    ++i;
  }
  std::uint32_t v = 0;
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
    v = (v * 10u + static_cast<std::uint32_t>(w[i] - '0')) & 0xFFFFu;
    ++i;
  }
  if (negative) v = (0x10000u - v) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}


}  // namespace orakel
