#include "client/store/numbers.h"

#include <cmath>
#include <limits>

#include "platform/country.h"

int64_t Read_Number(std::string_view text, bool* overflow) {
  if (overflow) *overflow = false;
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

std::string Centre_In(std::string_view text, int n) {
  if (n <= 0) return {};
  std::string s(text.substr(0, static_cast<size_t>(n)));
  std::string out(static_cast<size_t>((n - static_cast<int>(s.size())) / 2), ' ');
  out += s;
  out.resize(static_cast<size_t>(n), ' ');
  return out;
}

std::string Right_In(std::string_view text, int n) {
  if (n <= 0) return {};
  std::string s(text.substr(0, static_cast<size_t>(n)));
  return std::string(static_cast<size_t>(n) - s.size(), ' ') + s;
}

std::string Money_Str(int32_t value, bool centred, int width) {
  std::string s = std::to_string(value);
  auto len = [&] { return static_cast<int>(s.size()); };
  if (len() > width) {
    s.resize(s.size() >= 3 ? s.size() - 3 : 0);
    s += 'T';
    if (len() > width) {
      s.resize(s.size() >= 4 ? s.size() - 4 : 0);
      s += 'M';
    }
  }
  if (len() < width) s = "$" + s;
  if (centred) return Centre_In(s, width + 1).substr(0, static_cast<size_t>(width > 0 ? width : 0));
  return Right_In(s, width);
}

std::string Count_Str(int32_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > width) {
    s = std::to_string(std::llround(value / 1000.0)) + "T";
    if (static_cast<int>(s.size()) > width) s = std::to_string(std::llround(value / 1000000.0)) + "M";
  }
  return Right_In(s, width);
}

std::string Zero_Pad(int64_t value, int width) {
  bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}
