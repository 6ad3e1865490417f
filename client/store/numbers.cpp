#include "client/store/numbers.h"

#include <limits>

#include "platform/country.h"

namespace {
// The common form of the report's values: blanks, then digits, then the end
// or a character that is no digit and no mark the general reading skips.
// Reads it in one short loop; false for anything else.
bool Read_Plain_Digits(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t first = i;
  uint64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (i - first >= 18) return false;  // long numbers take the careful way
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (i == first) return false;
  if (i < text.size() && (text[i] == '$' || text[i] == '.' || text[i] == ',')) return false;
  value = static_cast<int64_t>(v);
  return true;
}
}  // namespace

int64_t Read_Number(std::string_view text, bool* overflow) {
  if (overflow) *overflow = false;
  if (int64_t v; Read_Plain_Digits(text, v)) return v;
  // The thousands separator as the country's decimal separator implies: the
  // full stop where the decimal separator is a comma, else the comma.  A
  // blank or an apostrophe that a locale groups with must not join numbers
  // that stand apart ("REGION 3 4").
  const char thousands = platform::Country_Settings().decimal_sep == ',' ? '.' : ',';
  // "$" and the thousands separator count as absent wherever they stand;
  // then leading blanks and "+", an optional "-" and the digits.
  enum { Lead, Sign, Digits } state = Lead;
  bool negative = false;
  bool big = false;
  uint64_t v = 0;
  constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (char c : text) {
    if (c == '$' || c == thousands) continue;
    if (state == Lead) {
      if (c == ' ' || c == '+') continue;
      state = Sign;
      if (c == '-') {
        negative = true;
        continue;
      }
    }
    if (c < '0' || c > '9') break;
    state = Digits;
    uint64_t d = static_cast<uint64_t>(c - '0');
    if (!big && v > (limit - d) / 10) big = true;
    if (!big) v = v * 10 + d;
  }
  if (big) {
    if (overflow) *overflow = true;
    return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  int64_t r = static_cast<int64_t>(v);
  return negative ? -r : r;
}

int32_t Read_Long(std::string_view text) {
  int64_t v = Read_Number(text);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int16_t Read_Int(std::string_view text) {
  int64_t v = Read_Number(text);
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}
