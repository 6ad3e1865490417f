// What the checker writes: the buffered output streams, the echo line of
// the recognised orders, and the reporting of errors, warnings and
// information.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/orakel.h"
#include "checker/vocabulary.h"

namespace orakel {

// Copies n bytes; the short pieces the echo is made of without a call.
inline void copy_bytes(char *to, const char *from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {  // two pieces of eight, overlapping where n < 16
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A buffered output stream on a file descriptor, or in memory.  Writing to
// one of two paired streams first flushes the other one, so that standard
// output and standard error keep their relative order on a shared terminal.
class outstream {
 public:
  static constexpr std::size_t BLOCK = 1 << 16;

  // fd < 0: everything put stays in text().
  explicit outstream(int fd = -1) : fd_(fd) {}
  outstream(const outstream &) = delete;
  outstream &operator=(const outstream &) = delete;
  ~outstream() { flush(); }

  static void pair(outstream &a, outstream &b) {
    a.other_ = &b;
    b.other_ = &a;
  }
  const std::string &text() const { return buf_; }

  void put(std::string_view s) {
    if (other_ && other_->used_) other_->flush();
    if (fd_ < 0) {
      buf_.append(s);
    } else if (s.size() <= BLOCK - used_ && block_) {
      copy_bytes(block_.get() + used_, s.data(), s.size());
      used_ += s.size();
    } else {
      put_slow(s);
    }
  }
  void put(char c) { put(std::string_view(&c, 1)); }
  // The same for a text that has PADDED readable bytes from its start (or
  // sixteen behind it when it is longer): short ones are copied in one piece.
  static constexpr std::size_t PADDED = 64;
  void put_padded(std::string_view s) {
    if (fd_ >= 0 && s.size() <= BLOCK - used_ && block_ && !(other_ && other_->used_)) {
      char *to = block_.get() + used_;
      if (s.size() <= PADDED)
        std::memcpy(to, s.data(), PADDED);
      else
        for (std::size_t i = 0; i < s.size(); i += 16) std::memcpy(to + i, s.data() + i, 16);
      used_ += s.size();
    } else {
      put_other(s);
    }
  }
  void flush();

 private:
  void put_other(std::string_view s);
  void put_slow(std::string_view s);
  void write_out(const char *p, std::size_t n);

  int fd_ = -1;
  std::string buf_;
  outstream *other_ = nullptr;
  std::unique_ptr<char[]> block_;  // what waits to be written to fd
  std::size_t used_ = 0;
};

// The echo: each recognised order rebuilt from its words as the tables write
// them, indented by its level, one line each.  Only built when it is on.
class echo_line {
 public:
  static constexpr std::size_t LIMIT = 1023;

  echo_line(bool on, outstream &out) : on_(on), out_(out) {}

  bool on() const { return on_; }
  bool empty() const { return len_ == 0; }
  void clear() { len_ = 0; }
  // 0 for PARTEI and NAECHSTER, 1 for EINHEIT, 2 for orders, 3 within a TEMP
  // unit's orders.
  void set_indent(int level) { indent_ = level; }

  void scat(std::string_view s) {
    if (on_) append(s);
  }
  void space() {
    if (on_) append(" ");
  }
  void icat(long n) {  // a blank and the number
    if (on_) append_number(n);
  }
  void qcat(std::string_view s) {  // a blank and the text in quotation marks
    if (on_) append_quoted(s);
  }
  // The same for the entries of the vocabulary's tables.
  void scat(table_id t, int i) {
    if (on_) append_word(tables[t][static_cast<std::size_t>(i)]);
  }
  void qcat(table_id t, int i) {
    if (on_) {
      append(" \"");
      append_word(tables[t][static_cast<std::size_t>(i)]);
      append("\"");
    }
  }
  // A text argument: a blank and the text in quotation marks, broken into
  // lines of at most 68 characters when it does not fit behind the line.
  void text(std::string_view s);
  // Ends the line: written when the echo is on, emptied in any case.
  void porder() {
    if (on_) write_line();
    len_ = 0;
  }

  // Breaks a text in place into lines of at most 68 characters where it has
  // white space.
  static void wrap(char *text, std::size_t size);

 private:
  static constexpr std::size_t LEAD = 12;  // three levels of four blanks, never changed

  // What does not fit is cut off.
  void append(std::string_view s) {
    const std::size_t room = LIMIT - len_;
    if (s.size() <= room) {  // a literal's size is known here
      copy_bytes(checked_buf_ + LEAD + len_, s.data(), s.size());
      len_ += s.size();
    } else {
      copy_bytes(checked_buf_ + LEAD + len_, s.data(), room);
      len_ += room;
    }
  }
  // A word of the tables, which has sixteen readable bytes (see
  // vocabulary.h): a short one is copied in one piece.
  void append_word(std::string_view s) {
    if (s.size() <= 16 && len_ + 16 <= LIMIT) {
      std::memcpy(checked_buf_ + LEAD + len_, s.data(), 16);
      len_ += s.size();
    } else {
      append(s);
    }
  }
  void append_number(long n);
  void append_quoted(std::string_view s);
  void write_line();

  bool on_;
  outstream &out_;
  int indent_ = 0;
  std::size_t len_ = 0;
  // The line with room before it for the indentation and behind it for the
  // line feed and the copies of put_padded, so that it is written in one piece.
  char checked_buf_[LEAD + LIMIT + 1 + outstream::PADDED] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// Errors, warnings and information lines: counted, and printed on the report
// stream or kept as findings.
class reporter {
 public:
  // Printed on `stream`, or, with none, kept in findings().
  reporter(const check_options &options, outstream *stream)
      : brief_(options.brief), show_warnings_(options.show_warnings), stream_(stream) {}

  // The file name the messages give.
  void set_file(std::string_view name) { orders_file_.assign(name); }

  void error(std::string_view message, long line, std::string_view text);
  void warning(std::string_view message, long line, std::string_view text);
  // An information line; `line` is that of the order it is about (kept with
  // a finding, not printed).
  void amessage(std::string_view message, long line);

  long error_count() const { return error_count_; }
  long warning_count() const { return warning_count_; }
  std::vector<finding> &findings() { return findings_; }

 private:
  void line(finding_kind kind, std::string_view message, long line, std::string_view text);

  bool brief_;
  bool show_warnings_;
  outstream *stream_;
  std::string orders_file_;
  long error_count_ = 0;
  long warning_count_ = 0;
  std::vector<finding> findings_;
};

}  // namespace orakel
