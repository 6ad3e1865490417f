// Text helpers of the screens: how numbers are shown (the short money and
// count formats of the map, the panels and the lists, zero padding) and how
// texts are fitted into columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
