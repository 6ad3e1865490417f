// The block pixels of the graphics surface as the backend shows them, read
// back for the tests of the surface and of the pictures drawn on it.
#pragma once

#include <string>

#include "platform/headless.h"
#include "toolkit/graphics.h"

// The block pixels of a rectangle (0-based block pixel coordinates,
// inclusive) as one hex digit per pixel, rows joined by '\n'.
inline std::string Block_Pixels(const platform::Headless_Backend& hb, int px1, int py1, int px2, int py2) {
  std::string out;
  for (int py = py1; py <= py2; ++py) {
    if (py > py1) out += '\n';
    for (int px = px1; px <= px2; ++px) {
      const TCell_Pixels p = Cell_Pixels(hb.At(px + 1, py / 2 + 1));
      out += "0123456789ABCDEF"[py % 2 ? p.lower : p.upper];
    }
  }
  return out;
}

// How many block pixels of the whole screen are not of the colour.
inline int Block_Pixels_Not(const platform::Headless_Backend& hb, uint8_t colour) {
  int n = 0;
  for (int py = 0; py < 2 * hb.Rows(); ++py)
    for (int px = 0; px < 80; ++px) {
      const TCell_Pixels p = Cell_Pixels(hb.At(px + 1, py / 2 + 1));
      if ((py % 2 ? p.lower : p.upper) != colour) ++n;
    }
  return n;
}
