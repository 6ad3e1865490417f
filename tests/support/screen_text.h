// The toolkit's screen read back as text for the tests: the characters of a
// rectangle as UTF-8, and its attributes as letters of a legend.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "toolkit/screen.h"

// The characters of a rectangle (1-based, inclusive) as UTF-8, rows joined
// by '\n'.
inline std::string Screen_Cells(int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    if (y > y1) out += '\n';
    for (int x = x1; x <= x2; ++x) out += cp437::Glyph_Utf8(Cell_At(x, y).ch);
  }
  return out;
}

// The attributes of a rectangle, one letter per cell from the legend ('?'
// for an attribute not in it), rows joined by '\n'.
inline std::string Screen_Attrs(int x1, int y1, int x2, int y2, const std::map<uint8_t, char>& legend) {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    if (y > y1) out += '\n';
    for (int x = x1; x <= x2; ++x) {
      auto it = legend.find(Cell_At(x, y).attr);
      out += it == legend.end() ? '?' : it->second;
    }
  }
  return out;
}
