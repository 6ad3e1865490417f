// Length-prefixed strings for the records of the lists: a length byte and up
// to N characters (code page 437), the layout the records and the swap files
// hold.  The type is trivially copyable, so records that contain it are copied
// by size into and out of the lists.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct PString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
  static constexpr int Capacity = N;

  uint8_t len = 0;
  char text[N] = {};

  PString() = default;
  PString(std::string_view s) { Set(s); }  // NOLINT: texts convert implicitly

  // Takes the text, cut at N characters; it may be a piece of this very
  // text.  Characters behind the new length are left as they are (they carry
  // no meaning).
  void Set(std::string_view s) {
    size_t n = s.size() < static_cast<size_t>(N) ? s.size() : static_cast<size_t>(N);
    if (n) std::memmove(text, s.data(), n);
    len = static_cast<uint8_t>(n);
  }
  PString& operator=(std::string_view s) {
    Set(s);
    return *this;
  }

  // A length byte above N (bytes from outside) never reads past the text.
  size_t size() const { return len <= N ? len : static_cast<size_t>(N); }
  bool empty() const { return len == 0; }
  std::string_view View() const { return std::string_view(text, size()); }
  std::string Str() const { return std::string(View()); }
  operator std::string_view() const { return View(); }  // NOLINT

  bool operator==(std::string_view s) const { return View() == s; }
  template <int M>
  bool operator==(const PString<M>& o) const {
    return View() == o.View();
  }
};

// A text line of the report lists, 256 bytes: the record of every "US" list.
using TText_Line = PString<255>;
static_assert(sizeof(TText_Line) == 256);
