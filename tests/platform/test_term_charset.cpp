// Code page 437 on terminals whose locale is not UTF-8: what each character
// becomes, texts outside the grid, and the locale's codeset.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/term_charset.h"

using namespace platform;

namespace {

const char* const Xterm_Acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// The environment variables of the locale, put back at the end of a test.
class Locale_Env {
 public:
  Locale_Env() {
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(names_[i])) saved_[i] = v, had_[i] = true;
  }
  ~Locale_Env() {
    for (int i = 0; i < 3; ++i)
      if (had_[i])
        setenv(names_[i], saved_[i].c_str(), 1);
      else
        unsetenv(names_[i]);
  }
  void Set(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* values[3] = {lc_all, lc_ctype, lang};
    for (int i = 0; i < 3; ++i)
      if (values[i])
        setenv(names_[i], values[i], 1);
      else
        unsetenv(names_[i]);
  }

 private:
  const char* names_[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved_[3];
  bool had_[3] = {};
};

}  // namespace

TEST(Term_Charset, EachCharacterInTheLocalesCharset) {
  const Term_Charset ascii = Term_Charset::For("ANSI_X3.4-1968", Xterm_Acsc);
  const Term_Charset latin1 = Term_Charset::For("ISO-8859-1");
  const Term_Charset latin9 = Term_Charset::For("ISO-8859-15");
  const Term_Charset utf8 = Term_Charset::For("UTF-8");
  struct Case {
    uint8_t ch;
    const char *ascii, *latin1, *latin9;
    bool acs;  // in the line-drawing set of the ASCII terminal
  } cases[] = {
      {'A', "A", "A", "A", false},
      {0x00, " ", " ", " ", false},
      {0xC4, "q", "-", "-", true},   // ─
      {0xCD, "q", "=", "=", true},   // ═ as a single line
      {0xC9, "l", "+", "+", true},   // ╔
      {0xB3, "x", "|", "|", true},   // │
      {0xB1, "a", ":", ":", true},   // ▒ as the checker board
      {0xDB, "#", "#", "#", false},  // █: xterm's set has no block
      {0xDF, "-", "-", "-", false},  // ▀
      {0x84, "a", "\xE4", "\xE4", false},  // ä: one cell, one character
      {0xE1, "s", "\xDF", "\xDF", false},  // ß
      {0x9A, "U", "\xDC", "\xDC", false},  // Ü
      {0xAB, "2", "\xBD", "2", false},     // ½, which Latin-9 lacks
      {0xF8, "f", "\xB0", "\xB0", true},   // ° in the line-drawing set
      {0x11, "<", "<", "<", false},        // ◄
      {0x7F, "^", "^", "^", false},        // ⌂
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ascii.out[c.ch], c.ascii) << int(c.ch);
    EXPECT_EQ(ascii.acs[c.ch], c.acs) << int(c.ch);
    EXPECT_EQ(latin1.out[c.ch], c.latin1) << int(c.ch);
    EXPECT_FALSE(latin1.acs[c.ch]) << int(c.ch);
    EXPECT_EQ(latin9.out[c.ch], c.latin9) << int(c.ch);
  }
  EXPECT_FALSE(ascii.utf8);
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.out[0xC4], "\u2500");
  // Nothing but single bytes, and no UTF-8, outside a UTF-8 locale.
  for (const Term_Charset* c : {&ascii, &latin1, &latin9})
    for (int ch = 0; ch < 256; ++ch) {
      ASSERT_EQ(c->out[ch].size(), 1u) << c->codeset << " " << ch;
      if (c == &ascii) EXPECT_LT(static_cast<unsigned char>(c->out[ch][0]), 0x80) << ch;
    }
  // What the keyboard sends in Latin-1; its C1 controls are no characters.
  EXPECT_EQ(latin1.in[0xE4 - 0x80], 0xE4);
  EXPECT_EQ(latin1.in[0x85 - 0x80], -1);
  EXPECT_EQ(latin9.in[0xA4 - 0x80], 0x20AC);
  EXPECT_EQ(ascii.in[0xE4 - 0x80], -1);
}

TEST(Term_Charset, TextsOutsideTheGrid) {
  const std::string text = "Bitte vergr\u00F6\u00DFern \u2013 80 \u00D7 50, \u00C4rger \u00FCber \u00C9t\u00E9";
  EXPECT_EQ(Term_Charset::For("UTF-8").Text(text), text);
  EXPECT_EQ(Term_Charset::For("ANSI_X3.4-1968").Text(text), "Bitte vergroessern - 80 x 50, Aerger ueber Ete");
  EXPECT_EQ(Term_Charset::For("ISO-8859-1").Text(text), "Bitte vergr\xF6\xDF" "ern - 80 \xD7 50, \xC4rger \xFC" "ber \xC9t\xE9");
}

TEST(Term_Charset, TheLocalesCodeset) {
  Locale_Env env;
  struct Case {
    const char *lc_all, *lc_ctype, *lang, *codeset;
  } cases[] = {
      {nullptr, nullptr, nullptr, "ANSI_X3.4-1968"},
      {"C", nullptr, "C.UTF-8", "ANSI_X3.4-1968"},  // LC_ALL first
      {nullptr, nullptr, "C.UTF-8", "UTF-8"},
      {nullptr, "C.UTF-8", "C", "UTF-8"},
      {"POSIX", nullptr, nullptr, "ANSI_X3.4-1968"},
      {nullptr, nullptr, "xx_YY.ISO-8859-1", "ISO-8859-1"},  // not installed: its name says
      {nullptr, nullptr, "xx_YY.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, nullptr, "xx_YY", "ANSI_X3.4-1968"},
  };
  for (const auto& c : cases) {
    env.Set(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(Locale_Codeset(), c.codeset) << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
  }
  EXPECT_TRUE(Is_Utf8_Codeset("utf8"));
  EXPECT_TRUE(Is_Utf8_Codeset("UTF-8"));
  EXPECT_FALSE(Is_Utf8_Codeset("ISO-8859-1"));
}
