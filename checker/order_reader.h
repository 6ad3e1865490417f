// Reading an orders file: lines into orders, orders into words.  The input is
// a file descriptor or a block of memory, read as a DOS text file (carriage
// returns dropped, a Ctrl-Z ends it).
//
// The order and word buffers have room behind their texts, so that lines and
// words are scanned and copied sixteen bytes at a time; that is this class's
// business alone: what it hands out are plain views, of a word into the
// order where the word stands in it as it is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "checker/bytes16.h"
#include "checker/vocabulary.h"

namespace orakel {

class order_reader {
 public:
  static constexpr std::size_t MAXORDER = 1023;
  static constexpr std::size_t MAXWORD = 511;
  // An order quoted in a message is cut to this many characters.
  static constexpr std::size_t LIMIT_QUOTED = 60;

  order_reader() = default;
  order_reader(const order_reader &) = delete;
  order_reader &operator=(const order_reader &) = delete;

  // The input of the next file; the line count starts again.
  void open_fd(int descriptor);
  void open_memory(std::string_view data);
  // A read error on the descriptor ended the input.
  bool failed() const { return in_.failed; }

  // Reads the next order; false (and an empty order) at the end of the input.
  bool get_order();
  bool at_eof() const { return at_eof_; }
  // Line ends read so far in the current input.
  long line_no() const { return line_no_; }

  std::string_view order() const { return {text_, order_buf_.len}; }
  bool order_empty() const { return order_buf_.len == 0; }
  void clear_order() { set_text(order_buf_.chars, 0); }
  // An order quoted in a message is shortened to its first sixty characters
  // and "...": what lay beyond is gone for the rest of its checks (the words
  // read before keep their bytes).
  std::string_view limit_order();
  // Puts a text in place of the current order (at most MAXORDER characters).
  void set_order(std::string_view text);

  // Words: the first one of the order from `start`, or the next one from the
  // word cursor; empty at the order's end.  The view is valid until the next
  // word is read.
  std::string_view igetstr(std::size_t start) {
    cursor_ = start;
    return getstr();
  }
  std::string_view getstr() {
    // Most words are short, stand after one blank and have no underscore:
    // they are shown where they stand in the order.
    const std::size_t n = order_buf_.len;
    std::size_t start = cursor_;
    if (start < n && text_[start] == ' ') ++start;
    if (start >= n) {  // the order's end
      cursor_ = n;
      word_.known.chars = text_ + n;
      word_.known.len = 0;
      return {text_ + n, 0};
    }
    if (text_[start] != ' ') {
      const bytes16 x(text_ + start);
      unsigned stop = x.eq(' ') | x.eq('_');
      if (n - start < 16) stop |= 1u << (n - start);
      const std::size_t k = stop ? static_cast<std::size_t>(std::countr_zero(stop)) : 16;
      if (k < 16 && (start + k == n || text_[start + k] == ' ')) {
        cursor_ = start + k;
        word_.known.chars = text_ + start;
        word_.known.len = k;
        word_.known.keyed = false;
        return {text_ + start, k};
      }
    }
    return next_word();
  }
  // The next word's number, never negative.
  int geti();
  // The word read last.
  std::string_view word() const { return {word_.known.chars, word_.known.len}; }
  // `w` with its key, for the lookups, when it is the word read last; else
  // none.
  const keyed_word *key_for(std::string_view w) const {
    return w.data() == word_.known.chars && w.size() == word_.known.len ? &word_.known : nullptr;
  }

  // Off: every order is read byte by byte (plain lines are otherwise taken
  // whole); both ways give the same orders, as tests compare.
  void set_line_shortcut(bool on) { line_shortcut_ = on; }

 private:
  // Buffered byte input.
  struct input {
    int fd = -1;
    const unsigned char *pos = nullptr;
    const unsigned char *end = nullptr;
    bool ended = false;
    bool failed = false;
    std::unique_ptr<unsigned char[]> block;

    bool refill();
    int getch() {
      for (;;) {
        if (pos == end && !refill()) return -1;
        int c = *pos++;
        if (c == '\r') continue;
        if (c == 26) {
          ended = true;
          pos = end;
          return -1;
        }
        return c;
      }
    }
  };

  // The current order, and room behind it for scans of sixteen bytes.
  struct orderbuf {
    char chars[MAXORDER + 1 + 32] = {};
    std::size_t len = 0;
  };

  // A word copied from the order, with room behind it; the word read last
  // (here or in the order) with its key once a lookup wanted it.
  struct wordbuf {
    char chars[MAXWORD + 1 + 32] = {};
    keyed_word known{chars, 0, false, nullptr};
  };

  // The word at the cursor, copied: '_' is a blank in a word.
  std::string_view next_word();
  // The current order's text and length (in order_buf_.len): the order as
  // read or set, or its shortened form.
  void set_text(const char *text, std::size_t len) {
    text_ = text;
    order_buf_.len = len;
    word_.known.keyed = false;
  }

  input in_;
  orderbuf order_buf_;
  char shortened_[LIMIT_QUOTED + 3 + 32] = {};
  const char *text_ = order_buf_.chars;
  wordbuf word_;
  std::size_t cursor_ = 0;
  long line_no_ = 0;
  bool at_eof_ = false;
  bool line_shortcut_ = true;
};

// The word's number as a 16-bit signed value (low 16 bits), without floor.
int atoi16_any(std::string_view word);
inline int atoi16(std::string_view word) {
  // Most numbers are plain digits: their value at once.
  if (!word.empty() && word.size() <= 9) {
    std::uint32_t v = 0;
    std::size_t i = 0;
    for (; i < word.size(); ++i) {
      const std::uint32_t d = static_cast<unsigned char>(word[i]) - static_cast<std::uint32_t>('0');
      if (d > 9) break;
      v = v * 10u + d;
    }
    if (i == word.size()) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFFu));
  }
  return atoi16_any(word);
}
// The same, negative values read as 0.
inline int atoip(std::string_view word) {
  const int n = atoi16(word);
  return n < 0 ? 0 : n;
}
inline bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace orakel
