// Typing, wrapping and the line commands, run as a user would: a file, keys,
// and the file the editor wrote.
#include "editor_fixture.h"
#include "platform/program_exit.h"

namespace {

// One row of the table: the text to start from, how the editor is called, what is typed and what
// must be on disk afterwards. Keys_Give_File runs each row as a test of its own.
struct Edit_Case {
  const char* name;
  // An empty list writes no file at all, so the editor starts with a name that has nothing on disk
  // yet.
  std::vector<std::string> before;  // the file's lines
  // Appended to the file name and NOBACKUP; an empty string adds no option.
  const char* options;
  const char* keys;                 // the editor is left with ^KX after them
  std::vector<std::string> after;
};

// '~' in the table stands for the soft line end (Dos_Soft).
const Edit_Case edit_cases[] = {
    {"type_into_empty", {}, "", "Hallo", {"Hallo"}},
    {"insert_in_line", {"abc"}, "", "{Right}X", {"aXbc"}},
    {"overwrite", {"abc"}, "", "^VXY", {"XYc"}},
    {"insert_key_toggles", {"abc"}, "", "{Ins}X{Ins}Y", {"XYbc"}},
    {"type_beyond_end_fills_blanks", {"ab"}, "", "{End}{Right}{Right}x", {"ab  x"}},
    {"trailing_blanks_dropped", {}, "", "a   \nb", {"a", "b"}},
    {"enter_splits_and_indents", {"  abc def"}, "", "{End}{Left}{Left}{Left}\n", {"  abc", "  def"}},
    {"enter_on_indented_end", {"  abc"}, "", "{End}\nx", {"  abc", "  x"}},
    {"enter_in_overwrite_moves_down", {"ab", "cd"}, "", "^V\nX", {"ab", "Xd"}},
    {"backspace_joins_lines", {"ab", "cd"}, "", "{Down}^H", {"abcd"}},
    {"backspace_deletes_left", {"abc"}, "", "{End}^H^H", {"a"}},
    {"del_char", {"abc"}, "", "{Del}", {"bc"}},
    {"del_beyond_end_joins_with_blanks", {"ab", "cd"}, "", "{End}{Right}{Right}{Del}", {"ab  cd"}},
    {"delete_key_127", {"abc"}, "", "{End}\x7F", {"ab"}},
    {"delete_word_then_blanks", {"eins zwei drei"}, "", "^T^T", {"zwei drei"}},
    {"delete_word_umlauts", {"Bäume fällen"}, "", "^T", {" fällen"}},
    {"delete_word_on_empty_line_removes_it", {"a", "", "b"}, "", "{Down}^T", {"a", "b"}},
    {"delete_line", {"a", "b", "c"}, "", "{Down}^Y", {"a", "c"}},
    {"delete_last_line_empties_it", {"a", "b"}, "", "{Down}^Y", {"a", ""}},
    {"insert_line_keeps_cursor", {"abcd"}, "", "{Right}{Right}^NX", {"abX", "cd"}},
    {"tab_to_next_word_above", {"eins  zwei   drei", "", "z"}, "", "{Down}^Ix^Iy", {"eins  zwei   drei", "      x      y", "z"}},
    {"literal_control_character", {}, "", "^P^Aa", {"\x01" "a"}},
    {"literal_refuses_enter", {}, "", "^P\na", {"a"}},
    {"word_left_and_right", {"eins zwei drei"}, "", "^F^FX^A^AY", {"eins Yzwei Xdrei"}},
    {"word_right_at_end_goes_to_next_line", {"ab", "cd"}, "", "{End}^FX", {"ab", "Xcd"}},
    {"word_left_at_column_1_goes_up", {"ab", "cd"}, "", "{Down}^AX", {"aXb", "cd"}},
    // with word wrap the cursor stops at the wrap width; from there (a line
    // as long as the width, as reformatting leaves them) the next word is on
    // the next line
    {"word_right_stops_at_the_wrap_width_then_goes_on", {"abcd efghi", "jk lm"}, "WRAP=10", "^F^F^F^FX",
     {"abcd efghi", "jk Xlm"}},
    {"word_right_beyond_the_wrap_width_goes_to_the_next_line", {"abcdefghijkl mn", "op"}, "WRAP=5",
     "{End}{Left}{Left}{Left}{Left}^FX", {"abcdefghijkl mn", "Xop"}},
    {"end_of_text_keeps_the_column_start_of_text", {"ab", "c", "def"}, "", "{Right}^QCX^QRY", {"Yab", "c", "dXef"}},
    {"ctrl_pgdn_and_ctrl_pgup", {"ab", "c", "def"}, "", "{Right}{CtrlPgDn}X{CtrlPgUp}Y", {"Yab", "c", "dXef"}},
    {"go_to_line", {"a", "b", "c", "d"}, "", "^ON3\nX", {"a", "b", "Xc", "d"}},
    {"go_to_line_beyond_count", {"a", "b"}, "", "^ON99\nX", {"a", "Xb"}},
    {"wrap_moves_word", {}, "WRAP=20", "eins zwei drei vier fuenf", {"eins zwei drei", "vier fuenf"}},
    {"wrap_blank_at_width", {}, "WRAP=10", "abcdefgh ijk", {"abcdefgh", "ijk"}},
    {"wrap_without_blank_breaks_at_cursor", {}, "WRAP=5", "abcdefg", {"abcd", "efg"}},
    {"wrap_keeps_indent", {}, "WRAP=12", "  aaa bbb ccc", {"  aaa bbb", "  ccc"}},
    {"soft_end_joins_with_wrap", {"abc~", "def"}, "WRAP=60", "{End}{Del}", {"abcdef"}},
    {"soft_end_kept_while_typing", {"abc~"}, "WRAP=60", "{End}X", {"abcX~"}},
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Edit_Case& c, std::ostream* os) { *os << c.name; }

class Editing : public Editor_Test, public ::testing::WithParamInterface<Edit_Case> {};


TEST_P(Editing, Keys_Give_File) {
  const Edit_Case& c = GetParam();
  if (!c.before.empty()) Write("T.TXT", Dos_Soft(c.before));
  // The keys are only queued here and are consumed by Run, so they must be set before it.
  Keys(std::string(c.keys) + "^KX");
  ASSERT_TRUE(Run(std::string("T.TXT NOBACKUP ") + c.options));
  // The whole file is compared, line ends included. Both sides go through Dos_Soft, so a '~' in
  // the table demands a soft end in the file: "abc~" with X typed at its end must come back as
  // "abcX~".
  EXPECT_EQ(Read("T.TXT"), Dos_Soft(c.after));
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Editor, Editing, ::testing::ValuesIn(edit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor_Test, Wrap_At_Column_76_Moves_The_Word_Being_Typed) {
  std::string text;
  while (text.size() < 70) text += "wort ";  // 70 characters, the cursor at 71
  // "langes" takes columns 71 to 76, so its last letter is the one that reaches the wrap width and
  // sends the whole word to the next line.
  Keys(text + "langes^KX");
  ASSERT_TRUE(Run("W.TXT WRAP=76"));
  // Character 70 is the blank before the moved word. It would end the first line and is dropped,
  // which leaves 69.
  std::string expect = Dos({text.substr(0, 69), "langes"});
  EXPECT_EQ(Read("W.TXT"), expect);
}

TEST_F(Editor_Test, Full_Line_Refuses_Typing_With_Two_Tones) {
  Write("L.TXT", std::string(255, 'x') + "\r\n");
  Keys("{End}a^KQJ");
  // Tones are counted as a difference, so those sounded before Run do not matter.
  int before = b->Tones();
  ASSERT_TRUE(Run("L.TXT"));
  EXPECT_EQ(b->Tones() - before, 2);
}

TEST_F(Editor_Test, Line_Limit_Stops_Enter_With_Its_Message) {
  // The limit equals the number of lines in the file, so the very first ENTER asks for one too
  // many.
  Set_MaxLines_To(3);
  Write("M.TXT", Dos({"a", "b", "c"}));
  Keys("\n");
  // Run gives false because the keys run out with the editor still open, which leaves the message
  // on the screen to be checked.
  EXPECT_FALSE(Run("M.TXT"));
  EXPECT_TRUE(Shows("Dokument kann bis zu 3 Zeilen enthalten."));
}

TEST_F(Editor_Test, Wrap_At_The_Line_Limit_Leaves_The_Cursor_Where_It_Was) {
  Set_MaxLines_To(1);
  // each character beyond the width asks for a new line and is refused
  // (a key closes the message)
  Keys("abcdefgh i j ^KX");
  ASSERT_TRUE(Run("W.TXT WRAP=11"));
  // The j stands directly behind the i: the refused blank left neither a gap nor a moved cursor.
  EXPECT_EQ(Read("W.TXT"), Dos({"abcdefgh ij"}));
}

TEST_F(Editor_Test, Default_Limit_Of_1024_Lines_Is_Named_In_The_Message) {
  std::string many;
  // Exactly as many lines as the default limit allows, so the file still fits and only the ENTER
  // goes over it.
  for (int i = 0; i < 1024; ++i) many += "z\r\n";
  Write("M.TXT", many);
  Keys("\n");
  EXPECT_FALSE(Run("M.TXT"));
  EXPECT_TRUE(Shows("Dokument kann bis zu 1024 Zeilen enthalten."));
}

TEST_F(Editor_Test, Too_Many_Lines_For_Memory_Ends_The_Program_With_220) {
  try {
    // A line limit as large as the memory figure itself cannot be met. The end of the program
    // arrives here as an exception, so the test can catch it and read the exit code; FAIL covers
    // the case that the call returns.
    Set_MaxLines_To(Editor_Config.memory);
    FAIL() << "no exit";
  } catch (const platform::Program_Exit& e) {
    EXPECT_EQ(e.code, 220);
  }
}

TEST_F(Editor_Test, Noedit_Refuses_Changes_But_Moves_And_Marks) {
  Write("R.TXT", Dos({"eins", "zwei"}));
  // typing, literal, delete, enter and ^KY do nothing; the block is marked
  Keys("abc^P^A{Del}\n^Y{Down}^KB{End}^KK");
  EXPECT_FALSE(Run("R.TXT NOEDIT"));
  EXPECT_EQ(Read("R.TXT"), Dos({"eins", "zwei"}));
  std::string status = cp437::To_Utf8(cp437::From_Utf8(Row(2)));
  EXPECT_NE(status.find(" Zeile 2/1"), std::string::npos) << status;
  EXPECT_NE(status.find("Block"), std::string::npos) << status;
  // This cell of the status line holds '*' once the text has been changed.
  EXPECT_EQ(b->At(2, 2).ch, ' ');  // not modified
}

TEST_F(Editor_Test, Key_Handler_Types_Into_The_Text_And_Can_End_The_Editor) {
  // Handlers are registered by the key's extended scan code: 63 is F5, 64 is F6. They stay in
  // force for both runs below.
  Set_Editor_Key_Handler(63, [] { Editor_Insert_Text("NACH 1"); Editor_New_Line(); });
  Set_Editor_Key_Handler(64, [] { Editor_Exit_Request = true; });
  Set_Editor_Key_Handler(130, [] { ADD_FAILURE() << "scan code out of range kept"; });
  // With the question switched off, the request from F6 ends the editor at once although the text
  // has changed.
  Editor_Confirm_Escape = false;
  Keys("{F5}LERNE{F6}");
  ASSERT_TRUE(Run("K.TXT"));
  EXPECT_FALSE(fs::exists("K.TXT"));  // left without saving
  Keys("{F5}^KX");
  ASSERT_TRUE(Run("K.TXT"));
  // The empty second line comes from the handler's Editor_New_Line; LERNE from the first run was
  // never saved.
  EXPECT_EQ(Read("K.TXT"), Dos({"NACH 1", ""}));
}

TEST_F(Editor_Test, Exit_Request_Declined_Is_Not_Asked_Again_By_Another_Handler) {
  Set_Editor_Key_Handler(63, [] { Editor_Exit_Request = true; });
  Set_Editor_Key_Handler(64, [] { Editor_Insert_Text("!"); });
  // the changed text asks before leaving; 'N' stays, and a handler that asks
  // for nothing does not bring the question back
  Keys("a{F5}N{F6}");
  EXPECT_FALSE(Run("K.TXT"));
  EXPECT_FALSE(Shows("Unverändert lassen")) << Screen();
  // The first run saved nothing, so this one starts from an empty text again and repeats the same
  // keys before saving.
  Keys("a{F5}N{F6}b^KX");
  ASSERT_TRUE(Run("K.TXT NOBACKUP"));
  EXPECT_EQ(Read("K.TXT"), Dos({"a!b"}));
  // asked again, the request ends the editor
  Keys("c{F5}N{F5}J");
  ASSERT_TRUE(Run("K.TXT"));
  // The J left without saving, so the c is not in the file.
  EXPECT_EQ(Read("K.TXT"), Dos({"a!b"}));
}

TEST_F(Editor_Test, Undefined_Ctrl_Second_Key_Beeps) {
  Keys("^K1^KQ");
  int before = b->Tones();
  ASSERT_TRUE(Run("B.TXT"));
  // The one tone belongs to ^K1; leaving with ^KQ adds none.
  EXPECT_EQ(b->Tones() - before, 1);
}

}  // namespace

namespace {

TEST_F(Editor_Test, Caller_Can_Change_The_Key_Tables) {
  Editor_Ctrl_Keys['J' - 'A'][0] = 21;        // Ctrl-J: new line
  Editor_Ext_Keys[68] = 34;                  // F10: print text
  // Column 0 holds the function of the Ctrl key alone, and second keys A to Z follow in columns 1
  // to 26. Ctrl-K Z is therefore row 10, column 26.
  Editor_Ctrl_Keys['K' - 'A']['Z' - 'A' + 1] = 62;  // Ctrl-K Z: word wrap on/off
  Keys("a^Jb^KZ");
  EXPECT_FALSE(Run("K.TXT"));
  EXPECT_NE(Row(2).find("Zeile 2/1"), std::string::npos) << Row(2);
  EXPECT_NE(Row(2).find("Zeilenumbruch Ein"), std::string::npos);
  // The changed tables outlast the first run, so F10 still has its new function here.
  b->Push_Ext(68);
  EXPECT_FALSE(Run("K.TXT"));
  EXPECT_TRUE(Shows("Dokument ausdrucken?"));
}

TEST_F(Editor_Test, Undefined_Function_Entry_Is_Reported) {
  Editor_Ext_Keys[68] = 254;
  b->Push_Ext(68);
  EXPECT_FALSE(Run("K.TXT"));
  EXPECT_TRUE(Shows("Undefined function requested in [EditText/EditMemo]"));
}

TEST_F(Editor_Test, Autosave_Writes_After_500_Changes) {
  // 500 events that change the text: 200 + ENTER + 200 + ENTER + 98
  std::string x(200, 'x');
  // One change short: 200 + 1 + 200 + 1 + 97 = 499, so no file may appear. The next run has to
  // count from zero again, or its save would come too early and ^KQ would ask.
  Keys(x + "\n" + x + "\n" + std::string(97, 'x'));
  EXPECT_FALSE(Run("A.TXT AUTOSAVE NOBACKUP"));
  EXPECT_FALSE(fs::exists("A.TXT"));
  Keys(x + "\n" + x + "\n" + std::string(98, 'x') + "^KQ");  // saved: quit does not ask
  ASSERT_TRUE(Run("A.TXT AUTOSAVE NOBACKUP"));
  EXPECT_EQ(Read("A.TXT"), Dos({x, x, std::string(98, 'x')}));
}

}  // namespace
