// The report's line reader: line ends, block boundaries, the line limit and
// the value, text and tag line forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/report/report_file.h"

namespace {

// Collects lines until Report_Line returns a negative value. An empty line has length 0, so the
// test must be >= 0, or reading would stop at the first blank line.
std::vector<std::string> All_Lines(const std::string& bytes) {
  TReport_File f;
  f.Open_Bytes(bytes);
  std::vector<std::string> out;
  while (f.Report_Line() >= 0) out.emplace_back(f.Line());
  EXPECT_TRUE(f.Eof());
  return out;
}

TEST(ReportLines, LineEndsGiveTheSameLines) {
  const std::vector<std::string> expected = {"VERSION 6.0", "", "PARTEI 3", "last"};
  for (const char* sep : {"\r\n", "\n", "\r"}) {
    std::string bytes;
    // The separator stands only between lines, so "last" is closed by the end of the data alone.
    for (size_t i = 0; i < expected.size(); ++i) bytes += expected[i] + (i + 1 < expected.size() ? sep : "");
    EXPECT_EQ(All_Lines(bytes), expected) << "separator " << (sep[0] == '\r' ? (sep[1] ? "CRLF" : "CR") : "LF");
    // A separator after the last line ends that line and does not open an empty fifth one.
    EXPECT_EQ(All_Lines(bytes + sep), expected);
  }
}

TEST(ReportLines, MixedEndsAndEmptyLines) {
  // Two CRs or two LFs in a row are two line ends with an empty line between them, while CR LF
  // counts once.
  EXPECT_EQ(All_Lines("a\r\rb\n\nc\r\n\r\nd"), (std::vector<std::string>{"a", "", "b", "", "c", "", "d"}));
  EXPECT_EQ(All_Lines(""), std::vector<std::string>{});
  EXPECT_EQ(All_Lines("\r\n"), std::vector<std::string>{""});
}

TEST(ReportLines, CrLfAcrossABlockBoundaryIsOneLineEnd) {
  // The CR is the last byte of the first block, the LF the first of the next.
  std::string bytes;
  // Four lines of 1002 bytes make 4008. The filler of b then stops one byte short of the block
  // size, so the CR appended next is the block's last byte.
  for (int i = 0; i < 4; ++i) bytes += std::string(1000, 'a') + "\r\n";
  bytes += std::string(static_cast<size_t>(Report_Block_Size - 1) - bytes.size(), 'b');
  ASSERT_EQ(bytes.size(), static_cast<size_t>(Report_Block_Size - 1));
  bytes += "\r\nsecond\r\nthird";
  auto lines = All_Lines(bytes);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], std::string(87, 'b'));
  EXPECT_EQ(lines[5], "second");
  EXPECT_EQ(lines[6], "third");
}

// Short lines with every line end, wherever the blocks end: the lines, and
// the position after each (the LF of a CR LF counts with the next line), as
// a plain walk over the bytes gives them.
TEST(ReportLines, ShortLinesAtEveryPlaceOfTheBlocks) {
  std::string bytes;
  unsigned seed = 7;
  // The fixed seed and the wrapping unsigned arithmetic give the same numbers on every run, so a
  // failure can be repeated.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  while (bytes.size() < 3 * static_cast<size_t>(Report_Block_Size)) {
    bytes += std::string(next(20), "x;\" \x81"[next(4)]);
    bytes += std::vector<std::string>{"\r\n", "\n", "\r"}[next(3)];
  }
  // The expected lines come from the finished bytes, not from the pieces put in: a "\r", an empty
  // run and a "\n" appended in turn merge into one CR LF and give one line fewer.
  std::vector<std::string> want_lines;
  std::vector<int64_t> want_positions;
  for (size_t i = 0, start = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    want_lines.push_back(bytes.substr(start, i - start));
    // The position is taken before a following LF is skipped. For "a\r\nb\n" the walk gives
    // positions 2 and 5.
    want_positions.push_back(static_cast<int64_t>(i + 1));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  TReport_File f;
  f.Open_Bytes(bytes);
  std::vector<std::string> lines;
  std::vector<int64_t> positions;
  while (f.Report_Line() >= 0) {
    lines.emplace_back(f.Line());
    positions.push_back(f.Position());
  }
  EXPECT_EQ(lines, want_lines);
  EXPECT_EQ(positions, want_positions);
  // The call that finds no more lines also takes an LF still pending from the last CR LF, so the
  // position ends at the full size.
  EXPECT_EQ(f.Position(), static_cast<int64_t>(bytes.size()));
}

// 1500 characters is the longest line accepted, and eight of them run over several blocks. Tab and
// 0x1A are ordinary bytes; 0x1A does not end the data.
TEST(ReportLines, LongLinesAcrossBlocksAndOtherBytesKept) {
  std::string a(1500, 'a');
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += a + "\r\n";
  bytes += std::string("tab\there\x1a end");
  auto lines = All_Lines(bytes);
  ASSERT_EQ(lines.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], a);
  EXPECT_EQ(lines[8], "tab\there\x1a end");
}

TEST(ReportLines, ALineOfMoreThan1500CharactersIsFatal) {
  TReport_File f;
  f.Open_Bytes("ok\r\n" + std::string(1501, 'z') + "\r\n");
  // Report_Line returns the length of the line read, here 2 for "ok".
  EXPECT_EQ(f.Report_Line(), 2);
  try {
    f.Report_Line();
    FAIL() << "no fatal report";
  } catch (const Report_Fatal& e) {
    EXPECT_EQ(e.text,
              "Es existiert im Computerreport eine Zeile mit einer Laenge;groesser als 1500 Zeichen.;;"
              "Fehler: unerwartete Zeilenlaenge.;;Bitte Fehler melden!");
  }
}

TEST(ReportLines, EveryCallCountsALineAndPositionReachesTheSize) {
  TReport_File f;
  f.Open_Bytes("a\r\nbb\r\n");
  EXPECT_EQ(f.Size(), 7);
  f.Report_Line();
  EXPECT_EQ(f.Position(), 2);  // the LF after the CR is not yet taken
  f.Report_Line();
  EXPECT_EQ(f.Report_Line(), -1);
  EXPECT_EQ(f.Position(), 7);
  // Two lines were read, yet the count is 3, because the call that returned -1 counts too.
  EXPECT_EQ(f.Line_Count(), 3u);
}

TEST(ReportLineForms, ValueAndTextLines) {
  struct Case {
    std::string raw, value, text;
  };
  // The value form ends at the first ';' and loses its outer blanks. The text form is what stands
  // between the first two quotes, or the whole line unchanged if there are fewer than two.
  const std::vector<Case> cases = {
      {"125 ;Bauern", "125", "125 ;Bauern"},
      {"   42   ", "42", "   42   "},
      {"\"Kornau\"", "\"Kornau\"", "Kornau"},
      {"\"Kornau\" (3,3)", "\"Kornau\" (3,3)", "Kornau"},
      {"\"offen", "\"offen", "\"offen"},
      {"ohne Anführung", "ohne Anführung", "ohne Anführung"},
      {"\"\"", "\"\"", ""},
      {"\"a;b\"", "\"a", "a;b"},
  };
  for (const auto& c : cases) {
    TReport_File f;
    f.Open_Bytes(c.raw + "\r\n" + c.raw + "\r\n");
    EXPECT_EQ(f.Value_Line(), c.value) << c.raw;
    EXPECT_EQ(f.Text_Line(), c.text) << c.raw;
    // Past the end both forms return an empty string, the same as for an empty line, so only Eof
    // tells the two apart.
    EXPECT_EQ(f.Value_Line(), "");
    EXPECT_EQ(f.Text_Line(), "");
    EXPECT_TRUE(f.Eof());
  }
}

// The line forms found while the line end is searched agree with their
// definitions on lines of every length, with the marks anywhere in them,
// also in a line that runs over the end of a block.
TEST(ReportLineForms, FormsAgreeWithTheirDefinitionsWhereverTheMarksStand) {
  std::vector<std::string> lines;
  for (size_t len = 0; len <= 40; ++len)
    for (size_t at : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31}, size_t{39}}) {
      if (at >= len) continue;
      std::string l(len, 'x');
      l[at] = ';';
      lines.push_back(l);
      l[at] = '"';
      if (at + 3 < len) l[at + 3] = '"';
      lines.push_back(l);
      // The ';' may fall on a quote and replace it. With length 40 and mark 16, the quotes stand
      // at 16, 19 and 39 and the ';' at 20.
      l[len / 2] = ';';
      if (len > 20) l[len - 1] = '"';
      lines.push_back(" " + l + " ");
    }
  std::string bytes;
  // The line ends rotate through all three kinds. No line here is empty, so a "\r" is never
  // followed directly by a "\n" and each line keeps its own end.
  for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  // A line that begins 20 bytes before a block ends, its second quote in
  // the next block.
  const size_t block = static_cast<size_t>(Report_Block_Size);
  size_t block_end = (bytes.size() / block + 1) * block;
  // The filler line needs room for its own CR LF before the last 20 bytes of the block, so a block
  // end that is too near is passed over for the next one.
  if (block_end - bytes.size() < 30) block_end += block;
  while (block_end - 20 - bytes.size() > 1000) bytes += std::string(998, 'z') + "\r\n";
  bytes += std::string(block_end - 20 - bytes.size() - 2, 'z') + "\r\n";
  // The line starts 20 bytes before the block end, with its first quote and ';' in front of it.
  // The second quote is at offset 48, 28 bytes into the next block.
  const std::string across = "ab\"cd;e" + std::string(40, 'y') + "f\"g;h";
  bytes += across + "\r\n";
  // Each form call consumes a line, so two readers walk the same bytes in step.
  TReport_File values, texts;
  values.Open_Bytes(bytes);
  texts.Open_Bytes(bytes);
  std::vector<std::string> got_values, got_texts;
  for (;;) {
    std::string v = values.Value_Line();
    std::string t = texts.Text_Line();
    // Eof is asked after the reads, since it is the read that finds no line which sets it.
    // Breaking before the push keeps that empty result out of the lists.
    if (values.Eof()) break;
    got_values.push_back(v);
    got_texts.push_back(t);
  }
  std::vector<std::string> want_values, want_texts;
  TReport_File raw;
  raw.Open_Bytes(bytes);
  while (raw.Report_Line() >= 0) {
    want_values.push_back(Cut_255(Cut_Comment(raw.Line())));
    want_texts.push_back(Cut_255(Unquote(raw.Line())));
  }
  EXPECT_EQ(got_values, want_values);
  EXPECT_EQ(got_texts, want_texts);
  ASSERT_FALSE(got_texts.empty());
  EXPECT_EQ(got_values.back(), "ab\"cd");
  EXPECT_EQ(got_texts.back(), "cd;e" + std::string(40, 'y') + "f");
}

TEST(ReportLineForms, ValuesAreCutTo255Characters) {
  TReport_File f;
  std::string long_text(400, 'q');
  f.Open_Bytes("\"" + long_text + "\"\r\n" + long_text + "\r\n");
  // The quotes are removed before the cut, so all 255 characters left are from the text.
  EXPECT_EQ(f.Text_Line(), std::string(255, 'q'));
  EXPECT_EQ(f.Value_Line(), std::string(255, 'q'));
}

TEST(ReportLineForms, FindTagSkipsLinesAndMatchesPrefixes) {
  TReport_File f;
  f.Open_Bytes("Betreff: Report\r\nversion klein\r\nVERSIONEN 5.9 ; alt\r\nPARTEI 7\r\n");
  std::string rest;
  // The match is case-sensitive and needs only the start of the line, so "version klein" is
  // skipped and "VERSIONEN" is taken. The rest comes back without its comment and outer blanks.
  ASSERT_TRUE(f.Find_Tag("VERSION", rest));
  EXPECT_EQ(rest, "EN 5.9");
  EXPECT_EQ(f.Line_Count(), 3u);
  ASSERT_TRUE(f.Find_Tag("PARTEI", rest));
  EXPECT_EQ(rest, "7");
  // The search only goes forward from the current line, so a failed one uses up all remaining
  // lines.
  EXPECT_FALSE(f.Find_Tag("PARTEI", rest));
  EXPECT_TRUE(f.Eof());
}

}  // namespace
