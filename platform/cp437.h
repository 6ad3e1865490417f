// Code page 437, the character set of every text inside quarn and orakel.
//
// Text is held as bytes in code page 437, as in the files the programs read and
// write.  Source literals are written readably in UTF-8 and converted once, at
// compile time, with the literal operator _cp:
//
//     Say(1, 1, "Bäume  :"_cp);     // a const std::string& of CP437 bytes
//     constexpr auto v = "▀▄"_cpv;  // a std::string_view usable in constexpr
//
// Characters below 0x80 stay as they are (so "\r\n" keeps its control codes);
// every other character must be one of the CP437 glyphs, else the program does
// not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code point of every CP437 byte as the screen shows it.  0x00 is
// shown as a blank; 0x01 to 0x1F and 0x7F are the glyphs of the PC font.
inline constexpr std::array<char32_t, 256> Glyph = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The CP437 byte of a code point; -1 when there is none.  Code points below
// 0x80 map to themselves; the PC-font glyphs of 0x01..0x1F and 0x7F map back
// to their control bytes.
constexpr int From_Unicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0x80; i < 256; ++i)
    if (Glyph[i] == c) return i;
  for (int i = 1; i < 0x20; ++i)
    if (Glyph[i] == c) return i;
  if (c == Glyph[0x7F]) return 0x7F;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i.  Returns -1 on a malformed
// sequence (one byte is then consumed).
constexpr long Decode_Utf8(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return -1;
  }
  long cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Upper case of a CP437 character: a-z and the letters that have both forms
// in the code page (ä ö ü é å ç æ ñ); ß and the rest stay as they are.
constexpr uint8_t Upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  switch (c) {
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0xA4: return 0xA5;  // ñ
    default: return c;
  }
}

// Run-time conversions (file names from the command line, terminal input and
// output, test assertions).  Characters without a CP437 byte become '?'.
std::string From_Utf8(std::string_view utf8);
std::string To_Utf8(std::string_view cp);
// One CP437 byte as UTF-8 (its screen glyph; 0 as a blank).
std::string Glyph_Utf8(uint8_t ch);
// Appends a code point in UTF-8.
void Append_Utf8(std::string& out, char32_t c);

// ------------------------------------------------- compile-time literals

template <size_t N>
struct Literal {
  char text[N];
  constexpr Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

constexpr size_t Converted_Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    long cp = Decode_Utf8(s, i);
    if (cp < 0 || From_Unicode(static_cast<char32_t>(cp)) < 0)
      throw "character without a code page 437 byte in a _cp literal";
    ++n;
  }
  return n;
}

template <Literal L>
struct Converted {
  static constexpr size_t length = Converted_Length(L.view());
  static constexpr std::array<char, length + 1> bytes = [] {
    std::array<char, length + 1> out{};
    std::string_view s = L.view();
    size_t k = 0;
    for (size_t i = 0; i < s.size();) {
      long cp = Decode_Utf8(s, i);
      out[k++] = static_cast<char>(From_Unicode(static_cast<char32_t>(cp)));
    }
    out[k] = 0;
    return out;
  }();
};

}  // namespace cp437

template <cp437::Literal L>
constexpr std::string_view operator""_cpv() {
  return std::string_view(cp437::Converted<L>::bytes.data(), cp437::Converted<L>::length);
}

template <cp437::Literal L>
const std::string& operator""_cp() {
  static const std::string s(cp437::Converted<L>::bytes.data(), cp437::Converted<L>::length);
  return s;
}

static_assert(cp437::Glyph[0x7F] == U'\u2302' && cp437::Glyph[0xFF] == U'\u00A0' &&
              cp437::Glyph[0xDB] == U'\u2588');
