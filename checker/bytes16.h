// Sixteen bytes looked at together: which of them equal a value or lie below
// one, as a mask of sixteen bits (bit i for byte i).  SSE2 where the machine
// has it, else a plain loop with the same results.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orakel {

struct bytes16 {
#if defined(__SSE2__)
  __m128i v;

  explicit bytes16(const void *p) : v(_mm_loadu_si128(static_cast<const __m128i *>(p))) {}
  explicit bytes16(__m128i x) : v(x) {}
  unsigned eq(unsigned char c) const {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)))));
  }
  // Bytes below c, compared without sign (c > 0).
  unsigned below(unsigned char c) const {
    const __m128i low = _mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(c - 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, v)));
  }
  void store(void *p) const { _mm_storeu_si128(static_cast<__m128i *>(p), v); }
  // The same bytes with every blank replaced by `to`.
  bytes16 blanks_as(unsigned char to) const {
    const __m128i blanks = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    return bytes16(_mm_xor_si128(v, _mm_and_si128(blanks, _mm_set1_epi8(static_cast<char>(' ' ^ to)))));
  }
  // The same bytes with every `from` replaced by `to`.
  bytes16 replaced(unsigned char from, unsigned char to) const {
    const __m128i hits = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(from)));
    return bytes16(_mm_xor_si128(v, _mm_and_si128(hits, _mm_set1_epi8(static_cast<char>(from ^ to)))));
  }
  // ASCII capitals as small letters; every other byte as it is.
  bytes16 lowered() const {
    const __m128i off = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    const __m128i upper = _mm_cmpeq_epi8(_mm_min_epu8(off, _mm_set1_epi8(25)), off);
    return bytes16(_mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
  }
  // Only the first n bytes (n <= 16); the others are 0.
  bytes16 first(std::size_t n) const {
    return bytes16(_mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(prefix_masks + 16 - n))));
  }
  void halves(std::uint64_t &lo, std::uint64_t &hi) const {
    lo = static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
    hi = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
  }
#else
  unsigned char b[16];

  explicit bytes16(const void *p) { std::memcpy(b, p, 16); }
  unsigned eq(unsigned char c) const {
    unsigned m = 0;
    for (int i = 0; i < 16; ++i) m |= static_cast<unsigned>(b[i] == c) << i;
    return m;
  }
  unsigned below(unsigned char c) const {
    unsigned m = 0;
    for (int i = 0; i < 16; ++i) m |= static_cast<unsigned>(b[i] < c) << i;
    return m;
  }
  void store(void *p) const { std::memcpy(p, b, 16); }
  bytes16 blanks_as(unsigned char to) const {
    bytes16 r = *this;
    for (auto &c : r.b)
      if (c == ' ') c = to;
    return r;
  }
  bytes16 replaced(unsigned char from, unsigned char to) const {
    bytes16 r = *this;
    for (auto &c : r.b)
      if (c == from) c = to;
    return r;
  }
  bytes16 lowered() const {
    bytes16 r = *this;
    for (auto &c : r.b)
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    return r;
  }
  bytes16 first(std::size_t n) const {
    bytes16 r = *this;
    for (std::size_t i = n; i < 16; ++i) r.b[i] = 0;
    return r;
  }
  void halves(std::uint64_t &lo, std::uint64_t &hi) const {
    lo = hi = 0;
    for (int i = 0; i < 8; ++i) {
      lo |= static_cast<std::uint64_t>(b[i]) << (8 * i);
      hi |= static_cast<std::uint64_t>(b[8 + i]) << (8 * i);
    }
  }
#endif

  // Sixteen bytes of 0xFF followed by sixteen of 0: a window of 16 starting
  // at 16 - n keeps the first n bytes.
  static constexpr unsigned char prefix_masks[32] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Bits below position k (k <= 16).
inline unsigned bits_below(unsigned k) { return (1u << k) - 1u; }

}  // namespace orakel
