// Undo and redo: for each kind of edit, undo gives back the text byte for
// byte with the cursor and the block as they were, and redo the state the
// edit left; a run of typed characters is one step; the history is bounded
// by memory, not by a count; an undo after saving marks the text changed.
#include "editor_fixture.h"

namespace {

struct Undo_Case {
  const char* name;
  std::vector<std::string> before;  // the file's lines
  const char* options;
  const char* setup;  // moves and marks before the edit
  const char* edit;   // one step
};


// '~' in the table stands for the soft line end (Dos_Soft).
const Undo_Case undo_cases[] = {
    {"typed_run", {"abc"}, "", "{Right}", "XYZ"},
    {"typed_run_over_a_wrap", {""}, "WRAP=10", "", "eins zwei drei"},
    {"typed_in_overwrite_mode", {"abcd"}, "", "^V{Right}", "XY"},
    {"typed_beyond_the_end", {"ab"}, "", "{End}{Right}{Right}", "x"},
    {"typed_into_a_soft_line_end", {"abc~", "def"}, "WRAP=60", "{End}", "X"},
    {"delete_key_127", {"abc"}, "", "{End}", "\x7F"},
    {"new_line", {"abcd"}, "", "{Right}{Right}", "\n"},
    {"new_line_keeps_the_indent", {"  abc def"}, "", "{End}{Left}{Left}{Left}", "\n"},
    {"new_line_in_overwrite_mode_at_the_end", {"ab"}, "", "^V", "\n"},
    {"insert_line", {"abcd"}, "", "{Right}", "^N"},
    {"backspace_joins", {"ab", "cd"}, "", "{Down}", "^H"},
    {"backspace_in_the_line", {"abc"}, "", "{End}", "^H"},
    {"del_joins_with_blanks", {"ab", "cd"}, "", "{End}{Right}{Right}", "{Del}"},
    {"del_at_a_soft_line_end", {"abc~", "def"}, "WRAP=60", "{End}", "{Del}"},
    {"delete_word", {"eins zwei"}, "", "", "^T"},
    {"delete_word_on_an_empty_line", {"a", "", "b"}, "", "{Down}", "^T"},
    {"delete_line", {"a", "b", "c"}, "", "{Down}", "^Y"},
    {"delete_the_last_line", {"a", "b"}, "", "{Down}", "^Y"},
    {"tab", {"eins  zwei", "x"}, "", "{Down}", "^I"},
    {"literal_character", {"ab"}, "", "{Right}", "^P^A"},
    {"delete_all", {"a", "b"}, "", "{Down}{Right}", "{ShiftF10}J"},
    {"copy_block", {"eins zwei", "drei"}, "", "^KB{Right}{Right}{Right}{Right}^KK{Down}{End}", "^KC"},
    {"copy_block_of_lines", {"a", "b", "c"}, "", "^KB{Down}{Down}^KK{Up}{Up}", "^KC"},
    {"move_block", {"eins zwei", "drei"}, "", "{Right}^KB{Right}{Right}^KK{Down}", "^KV"},
    {"delete_block", {"eins", "zwei", "drei"}, "", "{Right}^KB{Down}{Right}^KK{Down}", "^KY"},
    {"read_block", {"ab", "cd"}, "", "{Right}", "^KRB.TXT\n"},
    {"replace_everywhere", {"alt alt", "kalt"}, "", "{Down}", "^QAalt\nneu\nGN\n"},
    {"reformat_paragraph", {"aa bb", "cc dd", "ee", "", "ff"}, "WRAP=8", "", "^B"},
    {"wrap_width_reformats", {"aa bb cc dd"}, "WRAP=60", "", "^OR5\n"},
    {"new_file_name", {"ab"}, "", "", "^KOX.TXT\n"},
};

void PrintTo(const Undo_Case& c, std::ostream* os) { *os << c.name; }

class Undo : public Editor_Test, public ::testing::WithParamInterface<Undo_Case> {
 public:
  // The editor's state as the user sees it when the keys have run out: the
  // text of every row (the status line with the cursor's line and column
  // and the block flag among them, the modified mark left out) and where
  // the block colour shows.  A last key that does nothing (back tab) brings
  // the status line into the form it has after a key.
  std::vector<std::string> State(const std::string& keys) {
    const Undo_Case& c = GetParam();
    Editor_Reset();
    Write("T.TXT", Dos_Soft(c.before));
    Write("B.TXT", Dos({"neu1", "neu2"}));
    fs::remove("X.TXT");
    Keys(keys + "{ShiftTab}");
    EXPECT_FALSE(Run(std::string("T.TXT NOBACKUP ") + c.options));
    Cell_At(2, 2).ch = ' ';
    std::vector<std::string> rows;
    for (int y = 1; y <= 50; ++y) {
      std::string row = std::to_string(y) + ": ", marks = std::to_string(y) + "# ";
      for (int x = 1; x <= 80; ++x) {
        row += cp437::Glyph_Utf8(Cell_At(x, y).ch);
        marks += Cell_At(x, y).attr == Editor_Config.colors[2] ? '#' : '.';
      }
      rows.push_back(row);
      rows.push_back(marks);
    }
    return rows;
  }
  // The rows that differ, for the failure message.
  static std::string Differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) out += "\n  " + a[i] + "\n  " + b[i];
    return out;
  }
  // The file T.TXT after the keys and a save.
  std::string Saved(const std::string& keys) {
    const Undo_Case& c = GetParam();
    Editor_Reset();
    Write("T.TXT", Dos_Soft(c.before));
    Write("B.TXT", Dos({"neu1", "neu2"}));
    Keys(keys + "^KX");
    EXPECT_TRUE(Run(std::string("T.TXT NOBACKUP ") + c.options));
    return Read("T.TXT");
  }
};

TEST_P(Undo, Undo_Restores_The_State_Before_The_Edit_And_Redo_The_One_After) {
  const Undo_Case& c = GetParam();
  const std::string setup = c.setup, edit = c.edit;
  const auto before = State(setup), after = State(setup + edit);
  EXPECT_NE(before, after) << "the edit changes something";
  EXPECT_EQ(Differences(State(setup + edit + "^KU"), before), "") << "undo";
  EXPECT_EQ(Differences(State(setup + edit + "^KU^KZ"), after), "") << "redo";
  EXPECT_EQ(Differences(State(setup + edit + "{AltBksp}"), before), "") << "Alt-Backspace";
  // Byte for byte: the undone text is saved as it was read; typing after
  // the undo lands where the cursor stood, and the block is where it was.
  EXPECT_EQ(Saved(setup + edit + "^KU"), Dos_Soft(c.before));
  EXPECT_EQ(Saved(setup + edit + "^KU@^KY"), Saved(setup + "@^KY"));
}

INSTANTIATE_TEST_SUITE_P(Editor, Undo, ::testing::ValuesIn(undo_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor_Test, Undo_Steps_Back_Through_Every_Edit_And_Redo_Forward) {
  Write("T.TXT", Dos({"eins"}));
  // three steps: a typed run, a new line, a typed run on the new line
  Keys("{End} zwei\ndrei^KU^KU^KZ^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"eins zwei", ""}));
}

TEST_F(Editor_Test, A_Move_Between_Typed_Characters_Ends_The_Step) {
  Write("T.TXT", Dos({"ab"}));
  Keys("xy{End}z^KU^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"xyab"}));
}

TEST_F(Editor_Test, A_New_Edit_Forgets_What_Could_Be_Redone) {
  Write("T.TXT", Dos({"ab"}));
  Keys("x^KUy^KZ^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"yab"}));
}

TEST_F(Editor_Test, Nothing_To_Undo_Or_Redo_Beeps_And_Changes_Nothing) {
  Write("T.TXT", Dos({"ab"}));
  Keys("^KU^KZ{AltBksp}");
  const int beeps = b->Tones();
  EXPECT_FALSE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(b->Tones() - beeps, 3);
  EXPECT_EQ(Status_Name(), " T.TXT") << "not modified";
}

TEST_F(Editor_Test, Alt_Shift_Backspace_Redoes) {
  Write("T.TXT", Dos({"ab"}));
  Keys("x{AltBksp}");
  b->Push_Ext(14, platform::Shift_Alt | platform::Shift_Left);
  Keys("^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"xab"}));
}

TEST_F(Editor_Test, Undo_After_Saving_Marks_The_Text_Changed) {
  Write("T.TXT", Dos({"ab"}));
  Keys("x{F2}");
  EXPECT_FALSE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Status_Name(), " T.TXT") << "saved";
  Write("T.TXT", Dos({"ab"}));
  Keys("x{F2}^KU^[");
  EXPECT_FALSE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Status_Name(), "*T.TXT");
  EXPECT_TRUE(Shows("Unverändert lassen T.TXT?")) << "leaving asks";
  // Saving writes the undone text.
  Write("T.TXT", Dos({"ab"}));
  Keys("x{F2}^KU^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"ab"}));
}

TEST_F(Editor_Test, Undo_Of_Delete_All_Gives_The_Name_Back) {
  Write("T.TXT", Dos({"eins", "zwei"}));
  Keys("{ShiftF10}J^KUx^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"xeins", "zwei"}));
  EXPECT_FALSE(fs::exists("NONAME.TXT"));
}

TEST_F(Editor_Test, A_Text_Read_In_Part_Stays_Protected_After_Undo_Of_Delete_All) {
  Set_MaxLines_To(3);
  Write("T.TXT", Dos({"a", "b", "c", "d", "e"}));
  // The message of the cut text, delete all, undo, then save: saving asks
  // for another name instead of replacing the longer file.
  Keys(" {ShiftF10}J^KU{F2}");
  EXPECT_FALSE(Run("T.TXT NOBACKUP"));
  EXPECT_TRUE(Shows("Datei nicht vollständig eingeladen."));
  EXPECT_EQ(Read("T.TXT"), Dos({"a", "b", "c", "d", "e"}));
}

TEST_F(Editor_Test, The_History_Is_Not_Cut_To_A_Small_Count) {
  Write("T.TXT", Dos({""}));
  // 600 steps, each a character and a move
  std::string keys;
  for (int i = 0; i < 600; ++i) keys += "x{Home}";
  for (int i = 0; i < 600; ++i) keys += "^KU";
  Keys(keys + "^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({""}));
}

TEST_F(Editor_Test, The_Oldest_Steps_Go_When_The_History_Outgrows_Its_Memory) {
  Write("T.TXT", Dos({""}));
  // Each step of one line costs well over 100 bytes: a few fit.
  Editor_Config.undo_memory = 1000;
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += "x{Home}";
  for (int i = 0; i < 20; ++i) keys += "^KU";
  Keys(keys + "^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  const std::string left = Read("T.TXT");
  EXPECT_NE(left, Dos({""})) << "not every step was kept";
  EXPECT_NE(left, Dos({std::string(20, 'x')})) << "the newest steps were undone";
}

TEST_F(Editor_Test, Noedit_Undoes_Nothing) {
  Write("T.TXT", Dos({"ab"}));
  Keys("^KU^KZ^KQ");
  ASSERT_TRUE(Run("T.TXT NOEDIT"));
  EXPECT_EQ(Read("T.TXT"), Dos({"ab"}));
}

TEST_F(Editor_Test, Key_Handler_Insertions_Are_One_Step) {
  Write("T.TXT", Dos({"ab"}));
  Set_Editor_Key_Handler(63, [] {
    Editor_Insert_Text("eins");
    Editor_New_Line();
    Editor_Insert_Text("zwei");
  });
  Keys("{F5}^KU^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"ab"}));
}

TEST_F(Editor_Test, Another_File_Begins_A_New_History) {
  Write("T.TXT", Dos({"ab"}));
  Write("U.TXT", Dos({"cd"}));
  Keys("x{F2}{F3}U.TXT\n^KUy^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"xab"}));
  EXPECT_EQ(Read("U.TXT"), Dos({"ycd"})) << "nothing of T.TXT was undone into it";
}

}  // namespace
