// Blocks: marking, copying, moving and deleting them, how they follow the
// text, and how they are shown.
#include "editor_fixture.h"

namespace {

struct Block_Case {
  const char* name;
  std::vector<std::string> before;
  const char* keys;  // followed by ^KX
  std::vector<std::string> after;
};

const Block_Case block_cases[] = {
    // Lines 1-2 marked with ^KB at 1,1 and ^KK at column 1 of line 3: the
    // block ends at the end of line 2, without the line break.  A copy puts
    // the rest of the cursor line behind its last line; a deletion joins
    // what stood before and after it.
    {"copy_lines_ended_at_column_1", {"a", "b", "c", "d"}, "^KB{Down}{Down}^KK{Down}^KC", {"a", "b", "c", "a", "bd"}},
    {"move_lines_ended_at_column_1", {"a", "b", "c", "d"}, "^KB{Down}{Down}^KK{Down}^KV", {"", "c", "a", "bd"}},
    {"delete_lines_ended_at_column_1", {"a", "b", "c", "d"}, "{Down}^KB{Down}{Down}^KK^KY", {"a", "", "d"}},
    {"copy_a_line_ended_at_column_1_into_a_line", {"ARBEITE", "LERNE Taktik", "BEWACHE"},
     "{Down}^KB{Down}^KK^KC", {"ARBEITE", "LERNE Taktik", "LERNE TaktikBEWACHE"}},
    {"delete_a_line_ended_at_column_1_leaves_it_empty", {"ARBEITE", "LERNE Taktik", "BEWACHE"},
     "{Down}^KB{Down}^KK^KY", {"ARBEITE", "", "BEWACHE"}},
    // the end of a line stays the end of its line while the text changes
    {"end_of_line_follows_a_split_of_its_line", {"abc", "def", "g"}, "^KB{Down}{Down}^KK{Up}{Right}\n^QC^KC",
     {"abc", "d", "ef", "abc", "d", "efg"}},
    // typed at its end the text joins the block; a line joined to it does not
    {"end_of_line_follows_typing_and_joining", {"abc", "def", "g"}, "{Down}^KB{Down}^KK{Up}{End}xy{Del}^QC{End}^KC",
     {"abc", "defxygdefxy"}},
    {"whole_lines_are_copied_with_an_end_in_the_next_line", {"a", "b", "c"}, "^KB{Down}{Down}{Right}^KK^QC{End}^KC",
     {"a", "b", "ca", "b", "c"}},
    {"copy_part_of_line", {"Hallo Welt"}, "^KB{Right}{Right}{Right}{Right}{Right}^KK{End}^KC", {"Hallo WeltHallo"}},
    {"copy_across_lines_into_a_line", {"abc", "def", "XY"}, "{Right}^KB{Down}{Right}^KK{Down}{Left}^KC",
     {"abc", "def", "Xbc", "deY"}},
    {"delete_part_joins_rest", {"abc", "def"}, "{Right}^KB{Down}{Right}^KK^KY", {"af"}},
    {"copy_into_itself_does_nothing", {"a", "b", "c"}, "^KB{Down}{Down}^KK{Up}^KC", {"a", "b", "c"}},
    {"copy_in_overwrite_does_nothing", {"a", "b"}, "^KB{Down}^KK^V^KC", {"a", "b"}},
    {"f7_f8_mark_the_block", {"a", "b", "c"}, "{F7}{Down}{F8}{Down}^KC", {"a", "b", "ac"}},
    {"prefix_letter_in_any_case", {"a", "b"}, "^Kb{Down}^K^K{Down}^Kc", {"a", "ab"}},
    {"hidden_block_is_not_copied", {"a", "b"}, "^KB{Down}^KK^KH^KC", {"a", "b"}},
    // the block follows the text: a line inserted above it, a character typed
    // before it on its line
    {"block_follows_new_line_above", {"a", "b", "c"}, "{Down}^KB{Down}^KK{Up}{Up}\n^KY", {"", "a", "", "c"}},
    {"block_follows_typing_before_it", {"abcd"}, "{Right}{Right}^KB{Right}^KK^QRXY^KY", {"XYabd"}},
    {"block_follows_deleted_line_above", {"a", "b", "c"}, "{Down}{Down}^KB{End}^KK^QR^Y^KY", {"b", ""}},
    {"block_end_stays_when_overwriting_before_it", {"abc"}, "^KB{End}^KK^V{Left}XY^KY", {"Y"}},
    {"to_block_begin_and_end", {"abc", "def"}, "{Right}^KB{Down}{Right}{Right}^KK^QR^QBX^QKY", {"aXbc", "defY"}},
    // a block end beyond the end of its line (the column kept from a longer
    // line) stays on that line when ENTER is pressed further right: the block
    // does not take the line break
    {"block_end_beyond_the_line_stays_before_a_later_new_line", {"abc", "defgh"},
     "^KB{Down}{End}{Right}{Right}^KK{Right}{Right}\n^QC^KC", {"abc", "defgh", "abc", "defgh"}},
    {"block_begin_beyond_the_line_moves_with_a_new_line_before_it", {"abcdef", "xy", "z"},
     "{Down}{End}{Right}{Right}{Right}^KB{Down}{Home}^KK{Up}{End}{Right}\n^QC^KC", {"abcdef", "xy", "", "z"}},
};

void PrintTo(const Block_Case& c, std::ostream* os) { *os << c.name; }

TEST_F(Editor_Test, Moving_A_Block_Refuses_A_Line_Longer_Than_254) {
  // the block (the y's up to the end of line 1) goes between the z's of
  // line 2, which would make 258 characters
  std::vector<std::string> text = {"xxxx" + std::string(250, 'y'), "zzzzzzzz"};
  Write("B.TXT", Dos(text));
  Keys("{Right}{Right}{Right}{Right}^KB{Down}{Home}^KK{Right}{Right}{Right}{Right}^KV");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_TRUE(Shows("Zeile zu lang... Nur 254 Zeichen sind erlaubt.")) << Screen();
  Keys("{Right}{Right}{Right}{Right}^KB{Down}{Home}^KK{Right}{Right}{Right}{Right}^KV !^KX");
  ASSERT_TRUE(Run("B.TXT NOBACKUP"));
  text[1] = "zzzz!zzzz";
  EXPECT_EQ(Read("B.TXT"), Dos(text));
}

class Blocks : public Editor_Test, public ::testing::WithParamInterface<Block_Case> {};

TEST_P(Blocks, Keys_Give_File) {
  const Block_Case& c = GetParam();
  Write("B.TXT", Dos(c.before));
  Keys(std::string(c.keys) + "^KX");
  ASSERT_TRUE(Run("B.TXT NOBACKUP"));
  EXPECT_EQ(Read("B.TXT"), Dos(c.after));
}

INSTANTIATE_TEST_SUITE_P(Editor, Blocks, ::testing::ValuesIn(block_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor_Test, Block_End_At_Column_1_Is_The_End_Of_The_Line_Before) {
  Write("B.TXT", Dos({"a", "b", "c", "d", "e"}));
  // to the block end: line 4, column 255
  Keys("^KB^ON5\n^KK^QR^QK");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_NE(Row(2).find("Zeile 4/1   Spalte 255 "), std::string::npos) << Row(2);
  EXPECT_NE(Row(2).find(" Block"), std::string::npos) << Row(2);
  // at column 1 of line 1 there is no line before: the block ends there
  Keys("{Down}^KB^QR^KK");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_EQ(Row(2).find(" Block"), std::string::npos) << Row(2);
}

TEST_F(Editor_Test, Writing_A_Block_Ended_At_Column_1_Writes_Its_Lines_Whole) {
  // a line of 255 characters (read from a file) and an empty line
  const std::string full(255, 'w');
  Write("B.TXT", Dos({"a", full, "", "z"}));
  Keys("{Down}^KB{Down}{Down}^KK^KWteil\n^KQ");
  ASSERT_TRUE(Run("B.TXT"));
  EXPECT_EQ(Read("teil.TXT"), Dos({full, ""}));
}

TEST_F(Editor_Test, Block_Is_Shown_In_The_Block_Colour_And_Named_In_The_Status) {
  Write("B.TXT", Dos({"abcdef"}));
  Keys("{Right}^KB{Right}{Right}^KK");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_EQ(b->At(2, 3).attr, 0x1E);  // text colour: yellow on blue
  EXPECT_EQ(b->At(3, 3).attr, 0x71);  // block colour: blue on light grey
  EXPECT_EQ(b->At(4, 3).attr, 0x71);
  EXPECT_EQ(b->At(5, 3).attr, 0x1E);
  EXPECT_NE(Row(2).find(" Block"), std::string::npos);
}

}  // namespace
