// Find and replace, reformatting, printing.
#include "editor_fixture.h"

namespace {

// One row of the table below: a file is written from before, keys is typed at it, and the saved
// file must equal after. Both hold lines without their ends, since Dos adds the CR LF.
struct Replace_Case {
  const char* name;
  std::vector<std::string> before;
  const char* keys;  // followed by ^KX
  std::vector<std::string> after;
};

// ^QA asks "Suche:", "Ersetzen:" and "Wahl (BCGNUW):".
const Replace_Case replace_cases[] = {
    {"global_without_asking", {"a Bogen b Bogen", "Bogen"}, "^QABogen\nPfeil\nGN\n", {"a Pfeil b Pfeil", "Pfeil"}},
    {"first_only_by_default", {"x x x"}, "^QAx\ny\nN\n", {"y x x"}},
    {"limited_by_a_number", {"x x x x x"}, "^QAx\ny\nGN3\n", {"y y y x x"}},
    {"from_the_cursor_on", {"x x", "x"}, "{Right}^QAx\ny\nN9\n", {"x y", "y"}},
    {"whole_words", {"Langbogen Bogen, Bogen", "Bogen"}, "^QABogen\nPfeil\nGNW\n",
     {"Langbogen Pfeil, Pfeil", "Pfeil"}},
    {"ignore_case_and_sharp_s", {"Straße STRASSE strasse"}, "^QAstrasse\nWeg\nGNU\n", {"Weg Weg Weg"}},
    {"case_kept_without_u", {"Bogen bogen"}, "^QAbogen\nX\nGN\n", {"Bogen X"}},
    {"question_answers", {"x x x x"}, "^QAx\ny\nG\nJNJ^[", {"y x y x"}},
    {"question_q_ends", {"x x x"}, "^QAx\ny\nG\nJq", {"y x x"}},
    {"question_v_replaces_the_rest", {"x x x", "x"}, "^QAx\ny\nG\nNV", {"x y y", "y"}},
    {"backwards", {"x", "x", "x"}, "^QC{End}^QAx\ny\nBN\n", {"x", "x", "y"}},
    {"backwards_global_from_the_end", {"xx", "x"}, "^QAx\ny\nBGN\n", {"yy", "y"}},
    {"repeat_with_ctrl_l", {"x x x"}, "^QAx\ny\nN\n^L^L", {"y y y"}},
    {"replacement_longer_than_text", {"ab ab"}, "^QAab\nabab\nGN\n", {"abab abab"}},
};

// googletest finds this through the namespace of Replace_Case, so it has to stay beside the type;
// a failing case is then reported by its name and not as raw bytes.
void PrintTo(const Replace_Case& c, std::ostream* os) { *os << c.name; }

class Replace : public Editor_Test, public ::testing::WithParamInterface<Replace_Case> {};

// The whole script is queued before the editor starts. An answer too few in a row lets a prompt
// swallow the ^KX, and Run then returns false because the keys ran out.
TEST_P(Replace, Keys_Give_File) {
  const Replace_Case& c = GetParam();
  Write("R.TXT", Dos(c.before));
  Keys(std::string(c.keys) + "^KX");
  ASSERT_TRUE(Run("R.TXT NOBACKUP"));
  EXPECT_EQ(Read("R.TXT"), Dos(c.after));
}

// The name of a row becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Editor, Replace, ::testing::ValuesIn(replace_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cursor after a find: where a typed character lands.
TEST_F(Editor_Test, Find_Moves_Behind_The_Next_Occurrence_And_Ctrl_L_Repeats) {
  Write("F.TXT", Dos({"ein Bogen", "zwei Bogen"}));
  Keys("^QFBogen\n\n1^L2^KX");
  ASSERT_TRUE(Run("F.TXT NOBACKUP"));
  EXPECT_EQ(Read("F.TXT"), Dos({"ein Bogen1", "zwei Bogen2"}));
}

TEST_F(Editor_Test, Find_Whole_Word_Skips_Inside_A_Longer_Word) {
  Write("F.TXT", Dos({"Langbogen", "Bogen"}));
  Keys("^QFBogen\nW\n!^KX");
  ASSERT_TRUE(Run("F.TXT NOBACKUP"));
  EXPECT_EQ(Read("F.TXT"), Dos({"Langbogen", "Bogen!"}));
}

TEST_F(Editor_Test, Not_Found_Is_Reported) {
  Write("F.TXT", Dos({"abc"}));
  // There is no ^KX here: the keys run out while the message is up, so Run returns false and the
  // screen can still be read. The other tests that expect false from Run work the same way.
  Keys("^QFxyz\n\n");
  EXPECT_FALSE(Run("F.TXT"));
  EXPECT_TRUE(Shows("\"xyz\" nicht gefunden."));
}

TEST_F(Editor_Test, Count_Of_Replacements_Is_Reported) {
  Write("F.TXT", Dos({"x x", "x"}));
  Keys("^QAx\ny\nGNC\n");
  EXPECT_FALSE(Run("F.TXT"));
  EXPECT_TRUE(Shows("Replacing completed."));
  EXPECT_TRUE(Shows("\"x\" ersetzt mit \"y\" 3 times."));
}

TEST_F(Editor_Test, Count_Of_Finds_Says_Time_For_One) {
  Write("F.TXT", Dos({"x"}));
  Keys("^QFx\nC\n");
  EXPECT_FALSE(Run("F.TXT"));
  EXPECT_TRUE(Shows("Suche beendet."));
  EXPECT_TRUE(Shows("\"x\" gefunden 1 time."));
}

TEST_F(Editor_Test, Replace_Question_In_The_Status_Line) {
  Write("F.TXT", Dos({"a", "b x"}));
  // Without N each hit is asked about. The keys end at the first question, which leaves it
  // standing in row 2 for the checks.
  Keys("^QAx\ny\nG\n");
  EXPECT_FALSE(Run("F.TXT"));
  EXPECT_NE(Row(2).find("\"x\" gefunden auf Zeile 2 Ersetzen [J/N/V] ? "), std::string::npos) << Row(2);
  EXPECT_EQ(b->At(2, 2).attr, 0x71);  // in the block colour
}

TEST_F(Editor_Test, Replace_Does_Nothing_With_Noedit) {
  Write("F.TXT", Dos({"x"}));
  // No answers follow ^QA. If it did open its prompts, they would take the ^KX and the editor
  // would not end.
  Keys("^QA^KX");
  ASSERT_TRUE(Run("F.TXT NOEDIT"));
  EXPECT_EQ(Read("F.TXT"), Dos({"x"}));
}

// -------------------------------------------------------------- reformatting

TEST_F(Editor_Test, Paragraph_Reformat_Joins_And_Breaks_At_The_Width) {
  // At width 20 "eins zwei drei vier" takes 19 columns, and fuenf would make it 25, so it starts
  // the next line. The empty line ends the paragraph, which keeps acht out of it.
  Write("P.TXT", Dos({"eins zwei", "drei", "vier fuenf sechs", "sieben", "", "acht"}));
  Keys("^B^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP WRAP=20"));
  EXPECT_EQ(Read("P.TXT"), Dos({"eins zwei drei vier", "fuenf sechs sieben", "", "acht"}));
}

TEST_F(Editor_Test, Reformat_Keeps_The_Indent_Of_The_Paragraph) {
  // The indent counts towards the width: "  aa bb cc" is 10 columns and dd would make 13, over the
  // 12 allowed. The gg left over gets the indent too.
  Write("P.TXT", Dos({"  aa bb cc", "  dd ee ff gg"}));
  Keys("^B^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP WRAP=12"));
  EXPECT_EQ(Read("P.TXT"), Dos({"  aa bb cc", "  dd ee ff", "  gg"}));
}

TEST_F(Editor_Test, Reformat_Needs_Word_Wrap) {
  Write("P.TXT", Dos({"a", "b"}));
  Keys("^B^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP"));
  EXPECT_EQ(Read("P.TXT"), Dos({"a", "b"}));
}

TEST_F(Editor_Test, Whole_Text_Reformat_Passes_Empty_Lines) {
  Write("P.TXT", Dos({"a b", "c", "", "d", "e"}));
  // 63 is the scan code that Keys pushes for {F5}. The handler passes its own width, here the same
  // as WRAP.
  Set_Editor_Key_Handler(63, [] { Reformat(10, false); });
  Keys("{F5}^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP WRAP=10"));
  EXPECT_EQ(Read("P.TXT"), Dos({"a b c", "", "d e"}));
}

// A paragraph group at width 20 and what reformatting makes of it: joined and
// broken lines, an indent carried on, a word longer than the width left whole.
const std::vector<std::string> group_before = {
    "Erster Absatz mit", "  einigen kurzen", "Zeilen.", "", "  Eingerueckt eins zwei drei vier",
    "Wortohneleerzeichenlang", "kurz", ""};
// Eight lines become nine, because the indented line of the second paragraph breaks in two. The
// long word has 23 letters and goes over the width even alone. The empty line at the end keeps one
// copy of the group from joining the next.
const std::vector<std::string> group_after = {
    "Erster Absatz mit", "einigen kurzen", "Zeilen.", "", "  Eingerueckt eins", "  zwei drei vier",
    "  Wortohneleerzeichenlang", "kurz", ""};

std::vector<std::string> Groups(const std::vector<std::string>& group, int copies) {
  std::vector<std::string> lines;
  for (int i = 0; i < copies; ++i) lines.insert(lines.end(), group.begin(), group.end());
  return lines;
}

TEST_F(Editor_Test, Whole_Text_Reformat_Of_A_Large_Text) {
  constexpr int copies = 2000;  // 16,001 lines
  // The limit has to hold the result as well as the input: 2000 groups of 9 lines and the last
  // line make 18,001.
  Set_MaxLines_To(20000);
  auto before = Groups(group_before, copies);
  before.push_back("Ende");
  Write("G.TXT", Dos(before));
  // The cursor goes back to its line; keys typed during the reformat would
  // ask to stop it, so the next keys come afterwards.
  Set_Editor_Key_Handler(63, [this] {
    Reformat(20, false);
    Keys("#^KX");
  });
  Keys("^ON5000\n{F5}");
  ASSERT_TRUE(Run("G.TXT NOBACKUP WRAP=20"));
  auto after = Groups(group_after, copies);
  after.push_back("Ende");
  after[4999] = "#" + after[4999];
  EXPECT_EQ(Read("G.TXT"), Dos(after));
}

TEST_F(Editor_Test, Whole_Text_Reformat_Of_A_Large_Text_Keeps_The_Block_On_Its_Text) {
  constexpr int copies = 2000;
  Set_MaxLines_To(20000);
  auto before = Groups(group_before, copies);
  before.push_back("Ende");
  Write("G.TXT", Dos(before));
  // The block runs from group 10 to the end of group 19 (its end marked at
  // column 1 of group 20); the lines after it stay as they are.
  Set_Editor_Key_Handler(63, [this] {
    Reformat(20, false);
    Keys("#^QB[^QK{End}]^KX");
  });
  Keys("^ON73\n^KB^ON153\n^KK^ON5000\n{F5}");
  ASSERT_TRUE(Run("G.TXT NOBACKUP WRAP=20"));
  // The groups before the block are expected reformatted too, so the first 19 have the new form
  // and only the text behind the block keeps the old one.
  auto after = Groups(group_after, 19);
  auto rest = Groups(group_before, copies - 19);
  after.insert(after.end(), rest.begin(), rest.end());
  after.push_back("Ende");
  // Counted in the new 9-line groups: index 81 is the first line of group 10, and index 170 the
  // empty last line of group 19, where the end of the block is expected now.
  after[9 * 9] = "[" + after[9 * 9];
  after[19 * 9 - 1] += "]";
  after[4999] = "#" + after[4999];
  EXPECT_EQ(Read("G.TXT"), Dos(after));
}

TEST_F(Editor_Test, Reformat_Stays_Inside_A_Marked_Block) {
  Write("P.TXT", Dos({"a", "b", "c"}));
  // ^QR takes the cursor back to the start of the text before ^B. The width would have room for c
  // as well; only the block's end keeps it apart.
  Keys("^KB{Down}{End}^KK^QR^B^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP WRAP=20"));
  EXPECT_EQ(Read("P.TXT"), Dos({"a b", "c"}));
}

TEST_F(Editor_Test, Wrap_Width_Prompt_Repeats_Until_Valid) {
  Write("P.TXT", Dos({"aa bb cc dd"}));
  // 200 and 1 are refused and the prompt comes again; 6 is taken. The text is then broken without
  // a ^B: "aa bb" is 5 columns, and cc would make 8.
  Keys("^OR200\n1\n6\n^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP WRAP"));
  EXPECT_EQ(Editor_Wrap_Width, 6);
  EXPECT_EQ(Read("P.TXT"), Dos({"aa bb", "cc dd"}));
}

// ------------------------------------------------------------------ printing

std::string Printed_Lines(int from, int to) {
  // The ten spaces are the left margin the editor starts with, as the settings box test shows; a
  // changed default must be changed here too.
  std::string s;
  for (int i = from; i <= to; ++i) s += std::string(10, ' ') + "Zeile " + std::to_string(i) + "\r\n";
  return s;
}

TEST_F(Editor_Test, Printing_Lays_Out_Pages_With_Margins_And_Form_Feeds) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("Zeile " + std::to_string(i));
  Write("P.TXT", Dos(lines));
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "out.prn").string()).c_str(), 1);
  Keys("{F6}J^KQ");
  ASSERT_TRUE(Run("P.TXT"));
  std::string top(6 * 2, ' ');
  top.clear();
  for (int i = 0; i < 6; ++i) top += "\r\n";
  // 54 lines fill the first page and the other 6 go on the second. Each form feed is followed by a
  // line end and the top margin, even after the last page.
  std::string expect = top + Printed_Lines(1, 54) + "\x0C\r\n" + top + Printed_Lines(55, 60) + "\x0C\r\n" + top;
  EXPECT_EQ(Read("out.prn"), expect);
}

TEST_F(Editor_Test, Printing_A_Block_Prints_Its_Lines) {
  Write("P.TXT", Dos({"a", "b", "c"}));
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "out.prn").string()).c_str(), 1);
  // settings: top margin 0, left margin 2, 54 lines
  b->Push_Ext(89);
  // The box asks for four values in turn; a bare ENTER keeps the interface and the 54 lines.
  Keys("\n0\n2\n\n");
  Keys("{Down}^KB{Down}{End}^KK^KPJ^KQ");
  ASSERT_TRUE(Run("P.TXT"));
  EXPECT_EQ(Read("out.prn"), "  b\r\n  c\r\n\x0C\r\n");
}

TEST_F(Editor_Test, Printing_Can_Be_Declined) {
  Write("P.TXT", Dos({"a"}));
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "out.prn").string()).c_str(), 1);
  Keys("{F6}N^KQ");
  ASSERT_TRUE(Run("P.TXT"));
  // The current directory is the scratch directory, so this is the same file that QUARN_PRINTER
  // names.
  EXPECT_FALSE(fs::exists("out.prn"));
}

TEST_F(Editor_Test, Printer_Not_Ready_Is_Told_And_A_Failed_Print_Asks) {
  Write("P.TXT", Dos({"a"}));
  // no such print command: told at once, nothing printed
  ::setenv("QUARN_PRINTER", "/gibt/es/nicht/lpr", 1);
  Keys("{F6}J");
  EXPECT_FALSE(Run("P.TXT"));
  EXPECT_TRUE(Shows("Drucker nicht bereit")) << Screen();
  EXPECT_FALSE(Shows("Wiederhoeln"));
  EXPECT_FALSE(Shows("Escape-Taste bricht Druckvorgang ab."));
  // a printer that fails while printing: the question; A ends
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "fehlt" / "out.prn").string()).c_str(), 1);
  // The directory fehlt is never made, so the output file cannot be opened and the failure comes
  // only once printing has begun.
  Keys("{F6}J");
  EXPECT_FALSE(Run("P.TXT"));
  EXPECT_TRUE(Shows("Drucker nicht bereit")) << Screen();
  EXPECT_TRUE(Shows("Wiederhoeln")) << Screen();
  EXPECT_TRUE(Shows("Abbrechen?"));
  Keys("{F6}J");
  b->Push_Idle();  // the answer comes after the printing has started
  Keys("A^KQ");
  ASSERT_TRUE(Run("P.TXT"));
}

TEST_F(Editor_Test, Keys_Typed_Ahead_While_Printing_Keep_Their_Order) {
  Write("P.TXT", Dos({"a", "b"}));
  // ESC waiting stops the printing after the first line
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "out.prn").string()).c_str(), 1);
  // Without a top margin the output begins with the first text line, so the file shows just what
  // was printed before ESC. No form feed follows it.
  Editor_Config.top_margin = 0;
  Keys("{F6}J^[x^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP"));
  EXPECT_EQ(Read("out.prn"), std::string(10, ' ') + "a\r\n");
  EXPECT_EQ(Read("P.TXT"), Dos({"xa", "b"}));
  // other keys go to what comes next: here the question of a failing printer
  ::setenv("QUARN_PRINTER", ("file:" + (dir / "fehlt" / "out.prn").string()).c_str(), 1);
  // The A waits in the queue while printing starts and answers the question of the failed print;
  // it must not be lost or typed into the text.
  Keys("{F6}JA^KQ");
  ASSERT_TRUE(Run("P.TXT"));
  Keys("y^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP"));
  EXPECT_EQ(Read("P.TXT"), Dos({"yxa", "b"}));
}

TEST_F(Editor_Test, Printer_Settings_Box_Shows_The_Fields) {
  b->Push_Ext(89);
  EXPECT_FALSE(Run("P.TXT"));
  EXPECT_TRUE(Shows("Druckerparameter"));
  // each prompt followed by its value in a two-column field
  auto value_after = [&](const std::string& prompt) {
    std::string screen = Screen();
    size_t p = screen.find(prompt);
    // A missing prompt gives a text that shows up in the failure message. It is built as a
    // std::string because both returns of the lambda must have the same type.
    if (p == std::string::npos) return std::string("(no prompt)");
    std::string v = screen.substr(p + prompt.size(), 2);
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  };
  EXPECT_EQ(value_after("LPT Drucker-Schnittstelle: "), "1");
  // The layout expected by the page test above rests on these three values: 6 lines on top, 10
  // columns at the left, 54 lines a page.
  EXPECT_EQ(value_after("Oberkante (Linien).......: "), "6");
  EXPECT_EQ(value_after("Linker Rand (Zeichen)....: "), "10");
  EXPECT_EQ(value_after("Zeilen pro Seite.........: "), "54");
}

}  // namespace
