// Cutting message texts into list lines, section headers and income totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/report/report_file.h"
#include "client/report/sections.h"
#include "platform/country.h"
#include "platform/cp437.h"

namespace {

TEST(WrapChunk, LongMessageBecomesThreeLinesCutAtBlanks) {
  // 149 characters of words of five letters.
  std::string text;
  while (text.size() < 150) text += "abcde ";
  // Dropping the last of 150 characters removes the trailing blank. The pieces then hold 71, 65
  // and 11 characters of text, and the two cutting blanks make up the 149.
  text.resize(149);
  auto pieces = Wrap_Text(text, 72, "", "  ");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], text.substr(0, 71));  // cut at the blank at position 72
  EXPECT_EQ(pieces[1].substr(0, 2), "  ");
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), 72u);
    EXPECT_NE(p.back(), ' ');
  }
  // Nothing but the cutting blanks is lost.
  std::string joined = pieces[0] + " " + pieces[1].substr(2) + " " + pieces[2].substr(2);
  EXPECT_EQ(joined, text);
}

TEST(WrapChunk, AWordLongerThanTheWidthIsSplitWithAHyphen) {
  std::string word(100, 'w');
  auto pieces = Wrap_Text(word, 72, "", "  ");
  ASSERT_EQ(pieces.size(), 2u);
  // The hyphen takes one of the 72 columns, so 71 letters fit and 29 go to the next line behind
  // its indent.
  EXPECT_EQ(pieces[0], std::string(71, 'w') + "-");
  EXPECT_EQ(pieces[1], "  " + std::string(29, 'w'));
}

TEST(WrapChunk, Cases) {
  struct Case {
    int width;
    std::string pending, piece, out_piece, out_pending;
  };
  // In the prefix case "R " uses two of the ten columns and the hyphen one, which leaves seven
  // letters. A piece already over the width is only cut to it, and the pending text stays whole.
  const std::vector<Case> cases = {
      {10, "kurz", "", "kurz", ""},                    // fits
      {10, "abcdefghij", "", "abcdefghij", ""},        // exactly the width
      {10, "abcd efghijk", "", "abcd", "efghijk"},     // cut at the blank
      {10, "abcdefghi jk", "", "abcdefghi", "jk"},     // blank right behind the room
      {10, "abcdefghijkl", "R ", "R abcdefg-", "hijkl"},  // prefix counts
      {5, "egal", "zu lang", "zu la", "egal"},         // piece already too long
  };
  for (const auto& c : cases) {
    std::string_view pending = c.pending;
    std::string piece = c.piece;
    // Both arguments are changed: pending moves on to the text not yet placed, and piece grows
    // from its prefix to the finished line.
    Wrap_Chunk(c.width, pending, piece);
    EXPECT_EQ(piece, c.out_piece) << c.pending;
    EXPECT_EQ(std::string(pending), c.out_pending) << c.pending;
  }
  // Empty text gives no pieces at all, not even one holding the first prefix.
  EXPECT_TRUE(Wrap_Text("", 72, "x", "y").empty());
}

TEST(SectionHeader, TitleCentredBetweenMinusSignsIn72) {
  for (std::string title : {"Fehler", "Ereignisse in den Regionen", "ZAT", "Alliierte"}) {
    std::string h = Section_Header(title);
    EXPECT_EQ(h.size(), 72u);
    // The blanks around the title are part of the 72. For "ZAT" the integer division gives 34 - 1
    // = 33 signs on the left, then five characters, then 34 signs, so an odd title has one sign
    // more on the right.
    size_t d1 = static_cast<size_t>((72 - static_cast<int>(title.size())) / 2 - 1);
    EXPECT_EQ(h.substr(0, d1), std::string(d1, '-'));
    EXPECT_EQ(h.substr(d1, title.size() + 2), " " + title + " ");
    EXPECT_EQ(h.find_first_not_of('-', d1 + title.size() + 2), std::string::npos);
  }
}

TEST(IncomeScan, KeywordsAndAmounts) {
  struct Case {
    std::string piece;
    TIncome expect;
  };
  auto inc = [](int32_t v, int32_t t, int32_t z, int32_t k, int32_t vk) {
    TIncome i;
    i.verdienen = v, i.treiben = t, i.zahlen = z, i.kaufen = k, i.verkaufen = vk;
    return i;
  };
  // Keywords match in either case, and one text may add its amount to several totals, as the 12
  // does for two of them. "verkauft" does not count as buying, and a keyword without an amount
  // adds nothing.
  const std::vector<Case> cases = {
      {"Saenger (4) verdient als Entertainer 45 Silber.", inc(45, 0, 0, 0, 0)},
      {"Haendler (5) verkauft 10 Seide fuer $300.", inc(0, 0, 0, 0, 300)},
      {"Karawane (6) kauft 3 Juwelen fuer $267.", inc(0, 0, 0, 267, 0)},
      {"Eintreiber (3) treibt 300 Silber ein.", inc(0, 300, 0, 0, 0)},
      {"Wache (1) zahlt 400 Silber Unterhalt.", inc(0, 0, 400, 0, 0)},
      {"ENTERTAINER und zahlt beide 12 silber", inc(12, 0, 12, 0, 0)},
      {"Jemand verkauft, ohne Betrag.", inc(0, 0, 0, 0, 0)},
      {"Bauern kaufen 5 Silber", inc(0, 0, 0, 0, 0)},  // "kaufen" is not " kauft"
      {"Nichts von Belang 99 Silber", inc(0, 0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    TIncome t;
    Income_Scan(c.piece, t);
    EXPECT_EQ(t.verdienen, c.expect.verdienen) << c.piece;
    EXPECT_EQ(t.treiben, c.expect.treiben) << c.piece;
    EXPECT_EQ(t.zahlen, c.expect.zahlen) << c.piece;
    EXPECT_EQ(t.kaufen, c.expect.kaufen) << c.piece;
    EXPECT_EQ(t.verkaufen, c.expect.verkaufen) << c.piece;
  }
}

TEST(IncomeScan, TotalsAddUpAndOverflowIsAReadingError) {
  TIncome t;
  Income_Scan("A verdient als Entertainer 45 Silber.", t);
  Income_Scan("B verdient als Entertainer 55 Silber.", t);
  EXPECT_EQ(t.verdienen, 100);
  // This leaves room for only 647 more in an int32_t, so adding 1000 must raise the error and not
  // wrap to a negative total.
  t.zahlen = 2147483000;
  try {
    Income_Scan("zahlt $1000", t);
    FAIL();
  } catch (const Report_Read_Error& e) {
    EXPECT_EQ(e.code, 215);
  }
}

TEST(IncomeScan, DollarAmountUsesTheCountrysThousandsSeparator) {
  // The country settings are shared by the whole process. They are set explicitly here and put
  // back at the end, so that other tests do not read amounts with the US separators.
  platform::Set_Country_Settings(platform::Country{});  // German: '.' thousands
  EXPECT_EQ(Income_Amount("verkauft fuer $1.250 insgesamt"), 1250);
  platform::Country us;
  us.decimal_sep = '.';
  us.thousands_sep = ',';
  platform::Set_Country_Settings(us);
  EXPECT_EQ(Income_Amount("verkauft fuer $1,250 insgesamt"), 1250);
  // With ',' as the thousands separator the '.' ends the number, so only the 1 in front of it
  // counts.
  EXPECT_EQ(Income_Amount("verkauft fuer $1.250 insgesamt"), 1);
  platform::Set_Country_Settings(platform::Country{});
}

TEST(IncomeSummary, OnlyNonZeroTotalsInOrder) {
  TIncome t;
  EXPECT_FALSE(t.Any());
  t.verdienen = 120;
  t.verkaufen = 1234567;
  EXPECT_TRUE(t.Any());
  // Amounts fill five columns. 1234567 is too wide and is shown in thousands, cut and not rounded:
  // 1234T, not 1235T. The three zero totals leave no gap.
  EXPECT_EQ(Income_Summary(t), "verdienen :  $120  verkaufen : 1234T  ");
}

}  // namespace
