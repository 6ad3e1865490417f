// The text helpers of the screens: blanks at the ends, fitting texts into
// columns, shortening them, and how numbers are shown (the money and count
// formats, zero padding).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/text.h"

namespace {

// Runs the text helpers over tables of inputs and expected strings. Money_Str and Count_Str
// shorten a number to thousands (T) or millions (M) when it is too wide, Left_In, Right_In and
// Center cut or pad to the width, and the Align functions and Right_Num only pad. The tests share
// no state.
TEST(MoneyStr, Cases) {
  struct Case {
    int32_t value;
    // With an odd number of blanks the extra one goes to the left here, while Center puts it on
    // the right.
    bool centred;
    int width;
    std::string text;
  };
  // The dollar sign is given up before digits are: 99999 fits width 5 without it, while 100000
  // needs $100T. Shortening drops the rest without rounding, so 12345678 becomes 12345T.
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
  // Unlike money, counts are rounded, halves away from zero: 1499 gives 1T, 1500 gives 2T and
  // -1500 gives -2T.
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
  // The width counts digits only; the sign comes on top.
  EXPECT_EQ(Zero_Pad(-5, 3), "-005");
  EXPECT_EQ(Center("abc", 8), "  abc   ");
  EXPECT_EQ(Center("abcdefghij", 8), "abcdefgh");
  EXPECT_EQ(Right_In("abc", 5), "  abc");
}

TEST(Trim, TakesTheBlanksAtTheEndsAndNothingElse) {
  struct Case {
    std::string text, both, left, right;
  };
  const std::vector<Case> cases = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"abc", "abc", "abc", "abc"},
      {"", "", "", ""},
      {"    ", "", "", ""},
      {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},  // a tab is no blank
      {" \t ", "\t", "\t ", " \t"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << "[" << c.text << "]";
    EXPECT_EQ(Trim_Left(c.text), c.left) << "[" << c.text << "]";
    EXPECT_EQ(Trim_Right(c.text), c.right) << "[" << c.text << "]";
  }
  // The result is a piece of the text given, not a copy.
  const std::string text = "  Kornau ";
  // The view points into the named string, which has to outlive it.
  const std::string_view t = Trim(text);
  EXPECT_EQ(t.data(), text.data() + 2);
}

TEST(Columns, TextsAreFittedCutOrKeptWhole) {
  struct Case {
    std::string text;
    int n;
    std::string left_in, right_in, center, left_align, right_align;
  };
  // For a width of zero or less the cutting functions return an empty text, and the aligning ones
  // the whole text.
  const std::vector<Case> cases = {
      {"abc", 6, "abc   ", "   abc", " abc  ", "abc   ", "   abc"},
      {"abcdef", 4, "abcd", "abcd", "abcd", "abcdef", "abcdef"},
      {"", 2, "  ", "  ", "  ", "  ", "  "},
      {"ab", 2, "ab", "ab", "ab", "ab", "ab"},
      {"ab", 0, "", "", "", "ab", "ab"},
      {"ab", -3, "", "", "", "ab", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.n));
    EXPECT_EQ(Left_In(c.text, c.n), c.left_in);
    EXPECT_EQ(Right_In(c.text, c.n), c.right_in);
    EXPECT_EQ(Center(c.text, c.n), c.center);
    EXPECT_EQ(Left_Align(c.text, c.n), c.left_align);
    EXPECT_EQ(Right_Align(c.text, c.n), c.right_align);
  }
  // Wider than a box line: no limit of 255 as for Blanks.
  EXPECT_EQ(Left_In("x", 300).size(), 300u);
  EXPECT_EQ(Right_Align("x", 300).size(), 300u);
}

TEST(Columns, NumbersRightAlignedAreNeverCut) {
  // INT64_MIN has no positive counterpart in 64 bits, so simply negating it would overflow.
  const std::pair<int64_t, int> values[] = {{5, 3}, {-12, 2}, {12345, 3}, {0, 0}, {INT64_MIN, 4}};
  const std::string shown[] = {"  5", "-12", "12345", "0", "-9223372036854775808"};
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(Right_Num(values[i].first, values[i].second), shown[i]) << values[i].first;
}

TEST(Columns, LongTextsKeepTheirEndOrTheirStart) {
  // The three dots count towards the width: 3 + 10 characters make 13.
  EXPECT_EQ(Keep_End("/home/spieler/REPORT.TXT", 13), "...REPORT.TXT");
  EXPECT_EQ(Keep_Start("Eine sehr lange Zeile", 10), "Eine se...");
  EXPECT_EQ(Keep_End("kurz", 10), "kurz");
  // Exactly as long as the limit, so nothing is shortened.
  EXPECT_EQ(Keep_Start("genau zehn", 10), "genau zehn");
}

}  // namespace
