/*
 * Converts text between UTF-8 and code page 437 at run time. Incoming text is decoded one code
 * point at a time and looked up in a table that inverts Glyph; outgoing bytes are encoded from
 * their glyphs. Byte 0 does not survive the round trip: it leaves as a blank and returns as 0x20.
 */
#include "platform/cp437.h"

namespace cp437 {

namespace {
// Reverse table for the run-time conversion, built once.
struct Reverse {
  // Code points below U+2700 cover every glyph of the table.
  std::array<int16_t, 0x2700> byte{};
  Reverse() {
    byte.fill(-1);
    for (int i = 0; i < 0x80; ++i) byte[i] = static_cast<int16_t>(i);
    // Starts at 1 because Glyph[0] is a blank: including it would turn every space into byte 0.
    for (int i = 1; i < 0x20; ++i) byte[Glyph[i]] = static_cast<int16_t>(i);
    byte[Glyph[0x7F]] = 0x7F;
    for (int i = 0x80; i < 256; ++i) byte[Glyph[i]] = static_cast<int16_t>(i);
  }
};
const Reverse& Reverse_Table() {
  static const Reverse r;
  return r;
}

}  // namespace

// U+00E4, for example, becomes 0xC3 0xA4.
void Append_Utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string From_Utf8(std::string_view utf8) {
  const auto& r = Reverse_Table();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    long cp = Decode_Utf8(utf8, i);
    // The range test guards the index, since code points from U+2700 up lie past the table.
    int b = (cp >= 0 && cp < static_cast<long>(r.byte.size())) ? r.byte[cp] : -1;
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

std::string To_Utf8(std::string_view cp) {
  std::string out;
  // Only an estimate: box-drawing glyphs take three bytes each.
  out.reserve(cp.size() * 2);
  for (unsigned char c : cp) {
    // Control bytes inside a text (line ends, tabs) stay controls; only the
    // screen shows their glyphs.
    if (c < 0x20 && (c == '\n' || c == '\r' || c == '\t'))
      out += static_cast<char>(c);
    else
      Append_Utf8(out, c == 0 ? U' ' : Glyph[c]);
  }
  return out;
}

std::string Glyph_Utf8(uint8_t ch) {
  std::string out;
  Append_Utf8(out, ch == 0 ? U' ' : Glyph[ch]);
  return out;
}

}  // namespace cp437
