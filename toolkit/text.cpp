#include "toolkit/text.h"

#include <cmath>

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
