// Readable names for the cases of parameterised tests, so that ctest lists
// "Map/Cursor_Move.WrapsAndScrolls/up_at_36_wraps_to_53_and_centres" and
// not a dump of the case's bytes.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// The text with every run of characters other than ASCII letters and digits
// as one '_' (none at the ends), a minus sign before a digit as the word
// "minus"; "none" for a text without any.
inline std::string Param_Name(std::string_view text) {
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      if (!out.empty()) out += '_';
      out += "minus";
      gap = true;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !out.empty()) out += '_';
      out += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return out.empty() ? "none" : out;
}
