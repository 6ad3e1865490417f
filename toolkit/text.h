// Text helpers of the screens: blanks at the ends of a text, fitting texts
// into columns, shortening them for a box, and how numbers are shown (the
// short money and count formats of the map, the panels and the lists, zero
// padding).  Texts are CP437 bytes; only the blank counts as white space
// (a tab is a character like any other).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ------------------------------------------------------------- blanks

// The text without the blanks at its ends (at its start, at its end).  The
// view points into the text given.
// Inline: the report reader trims every value line.
inline std::string_view Trim_Left(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return first == text.size() ? std::string_view() : text.substr(first);
}
inline std::string_view Trim_Right(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return end == 0 ? std::string_view() : text.substr(0, end);
}
inline std::string_view Trim(std::string_view text) { return Trim_Right(Trim_Left(text)); }

std::string Blanks(int n);              // n <= 255
std::string Replicate(char ch, int n);  // n <= 255

// ------------------------------------------------------------- columns

// Fitted into n characters: cut to n, then blanks after it (Left_In) or
// before it (Right_In) up to n; centred: (n - length) div 2 blanks before and
// the rest after it (the odd blank goes after it).  Nothing for n <= 0.
std::string Left_In(std::string_view text, int n);
std::string Right_In(std::string_view text, int n);
std::string Center(std::string_view text, int n);

// At least n characters: blanks after the text (Left_Align) or before it
// (Right_Align) up to n; a longer text is kept whole.
std::string Left_Align(std::string_view text, int n);
std::string Right_Align(std::string_view text, int n);

// The decimal right-aligned in n characters; a longer number is kept whole.
std::string Right_Num(int64_t value, int n);

// The text shortened to at most max characters (max > 3), "..." standing
// where it was cut: Keep_End keeps its end (paths), Keep_Start its beginning.
std::string Keep_End(std::string_view text, size_t max);
std::string Keep_Start(std::string_view text, size_t max);

// ------------------------------------------------------------- numbers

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
