// How screens show numbers: the money and count formats, zero padding,
// centring and right-aligning in a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/text.h"

namespace {

TEST(MoneyStr, Cases) {
  struct Case {
    int32_t value;
    bool centred;
    int width;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1234567, false, 6, "$1234T"},
      {123, false, 6, "  $123"},
      {12345678, false, 6, "12345T"},
      {12345678, false, 5, " $12M"},
      {99, true, 5, " $99 "},
      {0, false, 5, "   $0"},
      {-5, true, 8, "   $-5  "},
      {99999, false, 5, "99999"},
      {100000, false, 5, "$100T"},
      {120, false, 10, "      $120"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Money_Str(c.value, c.centred, c.width), c.text) << c.value << " " << c.width;
}

TEST(CountStr, Cases) {
  struct Case {
    int32_t value;
    int width;
    std::string text;
  };
  const std::vector<Case> cases = {
      {65535, 3, "66T"}, {1000, 4, "1000"}, {7, 4, "   7"},   {12345, 4, " 12T"},
      {1499, 3, " 1T"},  {1500, 3, " 2T"},  {2500000, 3, " 3M"}, {123456789, 4, "123M"},
      {-1500, 3, "-2T"},
  };
  for (const auto& c : cases) EXPECT_EQ(Count_Str(c.value, c.width), c.text) << c.value;
}

TEST(ZeroPad, Cases) {
  EXPECT_EQ(Zero_Pad(3, 3), "003");
  EXPECT_EQ(Zero_Pad(12, 2), "12");
  EXPECT_EQ(Zero_Pad(1234, 2), "1234");
  EXPECT_EQ(Zero_Pad(-5, 3), "-005");
  EXPECT_EQ(Centre_In("abc", 8), "  abc   ");
  EXPECT_EQ(Centre_In("abcdefghij", 8), "abcdefgh");
  EXPECT_EQ(Right_In("abc", 5), "  abc");
}

}  // namespace
