// A small bitmap font for texts drawn into pictures (the legend of the PNG
// map): glyphs of 5 x 10 pixels for the printable ASCII characters and the
// German letters of code page 437 (ä ö ü Ä Ö Ü ß).
//
// Row 0 holds the dots of the capital umlauts, rows 1 to 7 the capitals and
// digits (the baseline is below row 7), rows 3 to 7 the small letters and
// rows 8 and 9 their descenders.  A character without a glyph is drawn as
// "?".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

constexpr int Glyph_Width = 5;
constexpr int Glyph_Height = 10;
constexpr int Glyph_Advance = Glyph_Width + 1;  // one column between glyphs

// The rows of a glyph, bit 4 the leftmost column.
using TGlyph = std::array<uint8_t, Glyph_Height>;

// The glyph of a CP437 character ("?" for one the font lacks).
const TGlyph& Glyph_Of(uint8_t ch);
// True when the font has a glyph of its own for the character.
bool Has_Glyph(uint8_t ch);

// Width in pixels of a CP437 text drawn at the scale (each font pixel a
// square of scale x scale); no trailing gap after the last glyph.
int Text_Width(std::string_view text, int scale);

// Draws a CP437 text with its top-left corner at (x, y) by calling
// plot(x, y) for every ink pixel.
template <typename Plot>
void Draw_Text(std::string_view text, int x, int y, int scale, Plot&& plot) {
  for (const char c : text) {
    const TGlyph& g = Glyph_Of(static_cast<uint8_t>(c));
    for (int row = 0; row < Glyph_Height; ++row)
      for (int col = 0; col < Glyph_Width; ++col)
        if (g[row] & (0x10 >> col))
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) plot(x + col * scale + dx, y + row * scale + dy);
    x += Glyph_Advance * scale;
  }
}
