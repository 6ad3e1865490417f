// Reading and writing numbers the way the whole client does: one lenient
// reader for numbers in reports, configuration, orders and input fields, and
// the short number formats of the map, the panels and the lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lenient number reading: every "$" and every thousands separator (the
// full stop in a country with a decimal comma, the comma otherwise) are
// dropped, leading blanks and "+" skipped, then an optional "-" and the run
// of digits that follows count; reading stops at the first other character.  Text without a number reads as 0.  `overflow` (when
// given) is set when the digits do not fit 64 bits; the value is then
// saturated.
int64_t Read_Number(std::string_view text, bool* overflow = nullptr);

// The same reading for a 32-bit field (saturated) and for a 16-bit field
// (limited to -32768 .. 32767).
int32_t Read_Long(std::string_view text);
int16_t Read_Int(std::string_view text);

// Money format: the decimal, shortened with "T" (thousands) and then "M"
// when it is wider than `width`, "$" in front when there is room, then
// centred in width + 1 and cut to width, or right-aligned in width.
std::string Money_Str(int32_t value, bool centred, int width);

// Count format: the decimal, or the value in thousands ("T") or millions
// ("M") rounded when it is wider than `width`; right-aligned in width.
std::string Count_Str(int32_t value, int width);

// The decimal padded with leading zeros to `width` digits; a negative number
// keeps its "-" in front of the padding.
std::string Zero_Pad(int64_t value, int width);

// Centres a text in n characters: cut to n, (n - length) div 2 blanks before
// and blanks after it up to n.
std::string Centre_In(std::string_view text, int n);
// Right-aligns a text in n characters: cut to n, blanks before.
std::string Right_In(std::string_view text, int n);
