/*
 * Checks the conversion between UTF-8 and CP437, for literals at compile time and for single bytes
 * at run time.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"

TEST(Cp437, LiteralsConvertAtCompileTime) {
  constexpr auto v = "Bäume ▀▄█⌂◄"_cpv;
  // Eleven characters give eleven bytes, although their UTF-8 form is longer.
  static_assert(v.size() == 11);
  EXPECT_EQ(v, std::string_view("B\x84ume \xDF\xDC\xDB\x7F\x11"));
  EXPECT_EQ("Größe\r\n"_cp, std::string("Gr\x94\xE1" "e\r\n"));
}

TEST(Cp437, RoundTripOfAllGlyphs) {
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    if (b == '\n' || b == '\r' || b == '\t') continue;
    EXPECT_EQ(cp437::From_Utf8(cp437::To_Utf8(one)), one) << b;
  }
  EXPECT_EQ(cp437::From_Utf8("€"), "?");
  EXPECT_EQ(cp437::From_Utf8("\xC3"), "?");  // truncated sequence
}
