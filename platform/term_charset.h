// The character set of the user's terminal, as the locale names it, and how
// the screen's code page 437 characters are sent in it.
//
// A UTF-8 locale gets every glyph of the code page.  Any other (LANG=C,
// Latin-1, ...) gets what its character set has of them, the line-drawing
// characters in the terminal's own line-drawing set (terminfo acsc) where it
// has them, and plain ASCII for the rest ("+ - |" for lines, ". : #" for
// shades): one character per cell, so that the screen keeps its columns.
// Nothing is sent in UTF-8 to a terminal whose locale did not ask for it,
// and what the keyboard sends is read in the same character set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Term_Charset {
  bool utf8 = true;
  std::string codeset = "UTF-8";
  // The bytes that show each CP437 character (one character wide).
  std::array<std::string, 256> out;
  // Characters sent in the line-drawing set (between smacs and rmacs).
  std::array<bool, 256> acs{};
  // The code point of each byte 0x80..0xFF the keyboard sends; -1 where the
  // character set has none (such bytes are read as UTF-8 if they form it).
  std::array<int32_t, 128> in{};

  static Term_Charset Utf8();
  // The charset of a locale's codeset (nl_langinfo(CODESET), e.g. "UTF-8",
  // "ISO-8859-1", "ANSI_X3.4-1968") on a terminal with these line-drawing
  // pairs (terminfo acsc; empty: none).
  static Term_Charset For(std::string_view codeset, std::string_view acsc = {});

  // A text for the terminal outside the screen's grid (the notice of a too
  // small window, messages on standard error), given in UTF-8: sent as it is
  // in a UTF-8 locale, else in the charset, with ä ö ü ß as ae oe ue ss
  // where the charset lacks them and other characters approximated.
  std::string Text(std::string_view utf8) const;
};

// The codeset of the user's character type locale (LC_ALL, LC_CTYPE, LANG),
// read without switching the program's own locale; "ANSI_X3.4-1968" for the
// C and POSIX locales and for names that give none.
std::string Locale_Codeset();
bool Is_Utf8_Codeset(std::string_view codeset);

// Text() of the user's locale (for messages on standard error).
std::string Locale_Text(std::string_view utf8);

}  // namespace platform
