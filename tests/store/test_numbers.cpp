// The lenient number reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/store/numbers.h"
#include "platform/country.h"

namespace {

// Checks that the number at the start of a text is read, that a text without one gives 0, and that
// values too large for a field stop at its limit. Which separator is skipped depends on the shared
// country settings, so tests that need one hold a Country_Guard. Its destructor sets the defaults,
// not the earlier settings, so guards must not be nested.
struct Country_Guard {
  explicit Country_Guard(char thousands, char decimal) {
    platform::Country c;
    c.thousands_sep = thousands;
    c.decimal_sep = decimal;
    platform::Set_Country_Settings(c);
  }
  ~Country_Guard() { platform::Set_Country_Settings(platform::Country{}); }
};

TEST(ReadNumber, LenientReadingInAGermanCountry) {
  Country_Guard g('.', ',');
  struct Case {
    std::string text;
    int64_t value;
  };
  // A sign must touch its digits: "- 5" gives 0, while "+-5" gives -5. '$' and full stops are
  // skipped wherever they stand among the digits, so "1.2.3" gives 123; a blank, comma or letter
  // after the digits ends the number.
  const std::vector<Case> cases = {
      {"125", 125},          {"  +42", 42},         {"$1.234.567", 1234567},
      {"-17 Silber", -17},   {"12,5", 12},          {"3$4", 34},
      {"", 0},               {"Ozean", 0},          {"-", 0},
      {"- 5", 0},            {"+-5", -5},           {"  12 34", 12},
      {"007", 7},            {"1.2.3", 123},        {"12-3", 12},
      {"150 ;Talent", 150},  {"12$", 12},           {"7.000 Silber", 7000},
      {"123456789012345678", 123456789012345678},   {"1234567890123456789", 1234567890123456789},
  };
  for (const auto& c : cases) EXPECT_EQ(Read_Number(c.text), c.value) << c.text;
}

TEST(ReadNumber, TheThousandsSeparatorFollowsTheCountry) {
  Country_Guard g(',', '.');
  EXPECT_EQ(Read_Number("1,234"), 1234);
  EXPECT_EQ(Read_Number("1.234"), 1);
}

TEST(ReadNumber, TheSeparatorDroppedIsTheStopOrTheCommaWhateverTheCountryGroupsWith) {
  // A country with a decimal comma drops full stops, any other drops
  // commas, also when its own grouping mark is a blank or an apostrophe.
  struct Case {
    char thousands, decimal;
    std::string text;
    int64_t value;
  };
  const std::vector<Case> cases = {
      {' ', ',', "3 4", 3},        {' ', ',', "1.234", 1234}, {' ', ',', "12,5", 12},
      {'\'', '.', "1'234", 1},     {'\'', '.', "1,234", 1234}, {' ', '.', "-7 8", -7},
  };
  for (const auto& c : cases) {
    Country_Guard g(c.thousands, c.decimal);
    EXPECT_EQ(Read_Number(c.text), c.value) << c.text << " '" << c.thousands << "' '" << c.decimal << "'";
  }
}

TEST(ReadNumber, FieldWidths) {
  EXPECT_EQ(Read_Int("40000"), 32767);
  EXPECT_EQ(Read_Int("-40000"), -32768);
  EXPECT_EQ(Read_Int("-32768"), -32768);
  EXPECT_EQ(Read_Long("99999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot be
  // written as one int literal.
  EXPECT_EQ(Read_Long("-2147483648"), -2147483647 - 1);
  bool overflow = false;
  EXPECT_EQ(Read_Number("123456789012345678901234", &overflow), INT64_MAX);
  EXPECT_TRUE(overflow);
  // The flag is still true from the call before, so this call has to clear it.
  Read_Number("12", &overflow);
  EXPECT_FALSE(overflow);
}

}  // namespace
