// File names between the program's CP437 and the UTF-8 of the file system.
#include <array>

#include "platform/cp437.h"
#include "platform/filenames.h"

namespace platform {

namespace {

constexpr bool Glyphs_Below(char32_t limit) {
  for (int i = 0x80; i < 256; ++i)
    if (cp437::Glyph[i] >= limit) return false;
  return true;
}
static_assert(Glyphs_Below(0x2600));

// The byte of every glyph above 0x7F, by code point (all lie below U+2600).
// Only these: a name byte below 0x80 is never a glyph of the PC font, so that
// the two directions are exact inverses.
struct Name_Table {
  std::array<uint8_t, 0x2600> byte{};
  Name_Table() {
    for (int i = 0x80; i < 256; ++i) byte[cp437::Glyph[i]] = static_cast<uint8_t>(i);
  }
};

const Name_Table& Names() {
  static const Name_Table t;
  return t;
}

}  // namespace

std::string Os_Name(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (unsigned char c : cp437) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += cp437::Glyph_Utf8(c);
  }
  return out;
}

bool Cp437_Name(std::string_view os_name, std::string& cp437) {
  const Name_Table& t = Names();
  std::string out;
  out.reserve(os_name.size());
  for (size_t i = 0; i < os_name.size();) {
    long cp = cp437::Decode_Utf8(os_name, i);
    if (cp < 0) return false;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      if (cp >= static_cast<long>(t.byte.size()) || t.byte[static_cast<size_t>(cp)] == 0) return false;
      out += static_cast<char>(t.byte[static_cast<size_t>(cp)]);
    }
  }
  // Over-long forms (a '/' hidden in two bytes, an 'ä' in three) decode to
  // the same characters but are other names: only the exact way back counts.
  if (Os_Name(out) != os_name) return false;
  cp437 = std::move(out);
  return true;
}

uint8_t Name_Upper(uint8_t c) { return cp437::Upper(c); }

bool Same_Name_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Name_Upper(static_cast<uint8_t>(a[i])) != Name_Upper(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

}  // namespace platform
