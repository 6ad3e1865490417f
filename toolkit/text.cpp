/*
 * Builds new strings for fitting texts into columns and for showing numbers in little room. The
 * fitting functions cut first and then pad through Fill, while the aligning ones only pad. The
 * number formats shorten the decimal step by step until it fits and leave the final placing to
 * Center or Right_In.
 */
#include "toolkit/text.h"

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------- blanks

std::string Blanks(int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), ' '); }

std::string Replicate(char ch, int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), ch); }

// ------------------------------------------------------------- columns

namespace {

// The text cut to n characters (n > 0).
std::string_view Cut(std::string_view text, int n) { return text.substr(0, static_cast<size_t>(n)); }

// Unlike Blanks it has no upper limit; a negative n gives an empty string, which is how the
// aligning functions keep longer texts whole.
std::string Fill(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

}  // namespace

std::string Left_In(std::string_view text, int n) {
  // Cut turns n into an unsigned size, so a negative n would become huge and cut nothing.
  if (n <= 0) return {};
  return Left_Align(Cut(text, n), n);
}

std::string Right_In(std::string_view text, int n) {
  if (n <= 0) return {};
  return Right_Align(Cut(text, n), n);
}

std::string Center(std::string_view text, int n) {
  if (n <= 0) return {};
  text = Cut(text, n);
  const int len = static_cast<int>(text.size());
  const int left = (n - len) / 2;
  return Fill(left) + std::string(text) + Fill(n - len - left);
}

std::string Left_Align(std::string_view text, int n) {
  return std::string(text) + Fill(n - static_cast<int>(text.size()));
}

std::string Right_Align(std::string_view text, int n) {
  return Fill(n - static_cast<int>(text.size())) + std::string(text);
}

std::string Right_Num(int64_t value, int n) { return Right_Align(std::to_string(value), n); }

std::string Keep_End(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // The dots count towards max: 15 characters with max 10 give "..." and the last 7.
  return "..." + std::string(text.substr(text.size() - (max - 3)));
}

std::string Keep_Start(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max - 3)) + "...";
}

// ------------------------------------------------------------- numbers

std::string Money_Str(int32_t value, bool centred, int width) {
  std::string s = std::to_string(value);
  auto len = [&] { return static_cast<int>(s.size()); };
  if (len() > width) {
    // Digits are dropped, not rounded. 1234567 in width 4 becomes "1234T", still too wide, then
    // loses the "T" and three more digits to give "1M", and finally "$1M".
    s.resize(s.size() >= 3 ? s.size() - 3 : 0);
    s += 'T';
    if (len() > width) {
      s.resize(s.size() >= 4 ? s.size() - 4 : 0);
      s += 'M';
    }
  }
  if (len() < width) s = "$" + s;
  // Centring in one column more and cutting the end moves an odd blank to the front: "$12" in
  // width 6 gets two blanks before it and one after.
  if (centred) return Center(s, width + 1).substr(0, static_cast<size_t>(width > 0 ? width : 0));
  return Right_In(s, width);
}

std::string Count_Str(int32_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > width) {
    s = std::to_string(std::llround(value / 1000.0)) + "T";
    // Computed from the value again, so it is not rounded twice.
    if (static_cast<int>(s.size()) > width) s = std::to_string(std::llround(value / 1000000.0)) + "M";
  }
  return Right_In(s, width);
}

std::string Zero_Pad(int64_t value, int width) {
  bool negative = value < 0;
  // Negated as unsigned, because the smallest int64_t has no positive counterpart. The sign is not
  // part of the width: -5 in width 3 gives "-005".
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}
