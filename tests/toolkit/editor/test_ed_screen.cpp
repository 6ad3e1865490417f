// The status line, the ruler, option words, the window and its moving, the
// mouse, the help viewer and memo editing.
#include "editor_fixture.h"
#include "platform/input_decoder.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "tests/support/param_name.h"

namespace {

// The help file of the sources.
std::string Shipped_Help_File() {
  const char* dir = std::getenv("QUARN_SOURCE_DIR");
  return std::string(dir ? dir : "/work/main") + "/toolkit/editor/EDITOR.HLP";
}

std::string Status_Of(const Editor_Test& t, int row = 2) {
  std::string r = t.b->Text(2, row, 79, row);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

TEST_F(Editor_Test, Status_Line_At_Start_And_After_A_Key) {
  std::string many;
  for (int i = 1; i <= 80; ++i) many += "z\r\n";
  Write("T.TXT", many);
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(Status_Of(*this), " T.TXT        Zeile 1     Spalte 1   Einfügemodus   Zeilenumbruch Aus");
  // line 70 lies on the second page of 68 lines; the column is rewritten too
  Keys("^ON70\n{End}x^V");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(Status_Of(*this), "*T.TXT        Zeile 3/2   Spalte 3   Überschreiben  Zeilenumbruch Aus");
}

// Line numbers of a page beyond 99 need more room: the rest of the line
// moves on instead of being written over.
TEST_F(Editor_Test, Status_Line_Keeps_Its_Columns_For_Long_Page_Numbers) {
  Set_MaxLines_To(100001);
  std::string many;
  for (int i = 1; i <= 100000; ++i) many += "z\r\n";
  Write("T.TXT", many);
  struct Case {
    const char* line;
    const char* status;
  } cases[] = {
      {"68", " T.TXT        Zeile 1/2   Spalte 1   Einfügemodus   Zeilenumbruch Aus"},
      {"6799", " T.TXT        Zeile 68/100 Spalte 1   Einfügemodus   Zeilenumbruch Aus"},
      {"6809", " T.TXT        Zeile 10/101 Spalte 1   Einfügemodus   Zeilenumbruch Aus"},
      {"100000", " T.TXT        Zeile 41/1471 Spalte 1   Einfügemodus   Zeilenumbruch Aus"},
  };
  for (const Case& c : cases) {
    Keys(std::string("^ON") + c.line + "\n{Right}{Left}");
    EXPECT_FALSE(Run("T.TXT"));
    EXPECT_EQ(Status_Of(*this), c.status) << c.line;
  }
  // back on a short number the columns are the usual ones again
  Keys("^ON6809\n{Right}^ON5\n{Right}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(Status_Of(*this), " T.TXT        Zeile 5/1   Spalte 3   Einfügemodus   Zeilenumbruch Aus");
}

// The prefix shown while its second key is awaited goes when that key has
// opened a prompt or a file list.
TEST_F(Editor_Test, Status_Line_Drops_The_Prefix_Once_Its_Command_Runs) {
  Write("T.TXT", Dos({"abc"}));
  for (const char* keys : {"^QF", "^KR", "^ON", "^OR", "^KR*.TXT\n", "^KO"}) {
    Keys(keys);
    EXPECT_FALSE(Run("T.TXT"));
    EXPECT_EQ(Status_Of(*this).substr(0, 12), " T.TXT      ") << keys;
  }
}

TEST_F(Editor_Test, Status_Line_Names_Block_And_Wrap) {
  Write("T.TXT", Dos({"abc"}));
  Keys("^KB{End}^KK");
  EXPECT_FALSE(Run("T.TXT WRAP=40"));
  EXPECT_EQ(Status_Of(*this), " T.TXT        Zeile 1/1   Spalte 4   Einfügemodus   Zeilenumbruch Ein Block");
  EXPECT_EQ(b->At(2, 2).attr, 0x17);  // status colour: light grey on blue
}

TEST_F(Editor_Test, Ruler_Below_The_Text_Marks_The_Wrap_Width) {
  EXPECT_FALSE(Run("T.TXT RULER WRAP=20"));
  std::string ruler = b->Text(2, 49, 79, 49);
  EXPECT_EQ(ruler.substr(0, 3 * 9 + 1), "∙∙∙∙∙∙∙∙∙1");
  std::string u = cp437::From_Utf8(ruler);
  EXPECT_EQ(u.substr(10, 10), cp437::From_Utf8("∙∙∙∙∙∙∙∙∙]"));
  EXPECT_EQ(u.substr(20, 10), cp437::From_Utf8("∙∙∙∙∙∙∙∙∙3"));
}

TEST_F(Editor_Test, Ruler_Is_Dropped_With_Fullscreen) {
  Write("T.TXT", Dos({"a"}));
  EXPECT_FALSE(Run("T.TXT RULER FULLSCREEN"));
  EXPECT_EQ(b->Text(2, 49, 5, 49), "    ");
}

struct Option_Case {
  const char* param;
  const char* shown;  // the name in the status line
  bool wrap;
  int width;
};

const Option_Case option_cases[] = {
    {"liste", "LISTE.TXT   ", false, 80},
    {"orders.txt NOTITLE", "ORDERS.TXT  ", false, 80},
    {"NOEDIT", "NONAME.TXT  ", false, 80},
    {"", "NONAME.TXT  ", false, 80},
    {"b.txt wrap=60", "B.TXT       ", true, 60},
    {"b.txt WRAP", "B.TXT       ", true, 78},
    {"b.txt WRAP=999", "B.TXT       ", true, 78},
    {"  WRAP=30   b.txt  ", "B.TXT       ", true, 30},
    {"WRAP b.txt", "B.TXT       ", true, 78},
    // an option word counts only as a whole word, not inside a file name
    {"wrapper.txt", "WRAPPER.TXT ", false, 80},
    {"showroom.txt", "SHOWROOM.TXT", false, 80},
    {"plain.txt", "PLAIN.TXT   ", false, 80},
    {"ruler1.txt", "RULER1.TXT  ", false, 80},
    {"noeditor.txt wrap=40", "NOEDITOR.TXT", true, 40},
};

void PrintTo(const Option_Case& c, std::ostream* os) { *os << '"' << c.param << '"'; }

class Options : public Editor_Test, public ::testing::WithParamInterface<Option_Case> {};

TEST_P(Options, Name_And_Wrap) {
  const Option_Case& c = GetParam();
  EXPECT_FALSE(Run(c.param)) << "waits for keys (SHOW returns at once)";
  EXPECT_EQ(b->Text(3, 2, 14, 2), c.shown);
  EXPECT_NE(Row(2).find(c.wrap ? "Zeilenumbruch Ein" : "Zeilenumbruch Aus"), std::string::npos);
  EXPECT_EQ(Editor_Wrap_Width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Editor, Options, ::testing::ValuesIn(option_cases),
                         [](const auto& info) { return Param_Name(info.param.param); });

TEST_F(Editor_Test, Wrap_Setting_Is_Restored_After_The_Run) {
  Keys("^KQ");
  ASSERT_TRUE(Run("T.TXT WRAP=50"));
  EXPECT_FALSE(Editor_Wrap);
  EXPECT_EQ(Editor_Wrap_Width, 50);
}

TEST_F(Editor_Test, Noedit_Alone_Opens_Noname_Read_Only) {
  Keys("abc");
  EXPECT_FALSE(Run("NOEDIT"));
  EXPECT_EQ(b->At(2, 2).ch, ' ');
  EXPECT_EQ(b->Text(2, 3, 4, 3), "   ");
}

TEST_F(Editor_Test, File_Name_Keeps_Its_Case_On_Disk) {
  fs::create_directory("Klein");
  Write("Klein/befehle.txt", Dos({"EINHEIT 12"}));
  Keys("x^KX");
  ASSERT_TRUE(Run("Klein/befehle.txt NOBACKUP"));
  EXPECT_EQ(Read("Klein/befehle.txt"), Dos({"xEINHEIT 12"}));
}

TEST_F(Editor_Test, Window_Frame_Title_And_Text_Area) {
  Set_Editor_Window(10, 5, 60, 20, 1, "Befehle");
  Write("T.TXT", Dos({"EINHEIT 12"}));
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->Text(10, 5, 10, 5), "┌");
  EXPECT_EQ(b->Text(60, 20, 60, 20), "┘");
  EXPECT_NE(b->Row_Text(5).find(" Befehle "), std::string::npos);
  EXPECT_EQ(b->Text(11, 6, 16, 6), " T.TXT");
  EXPECT_EQ(b->Text(11, 7, 20, 7), "EINHEIT 12");
  EXPECT_EQ(b->Text(61, 7, 61, 7), " ");  // nothing drawn outside
}

TEST_F(Editor_Test, Window_Values_That_Do_Not_Fit_Fall_Back_To_The_Screen) {
  Set_Editor_Window(10, 5, 15, 20, 1, "");  // too narrow: the columns of the screen
  EXPECT_EQ(Editor_Config.x1, 1);
  EXPECT_EQ(Editor_Config.x2, 80);
  EXPECT_EQ(Editor_Config.y1, 5);
  Set_Editor_Window(10, 5, 60, 6, 1, "");  // too low: the rows of the screen
  EXPECT_EQ(Editor_Config.x1, 10);
  EXPECT_EQ(Editor_Config.y1, 1);
}

TEST_F(Editor_Test, Screen_Is_Restored_Unless_Norestore) {
  Say_Attr(1, 1, "MAP", 0x07);
  Write("T.TXT", Dos({"a"}));
  Keys("^KQ");
  ASSERT_TRUE(Run("T.TXT"));
  Flush_Screen();
  EXPECT_EQ(b->Text(1, 1, 3, 1), "MAP");
  Keys("^KQ");
  ASSERT_TRUE(Run("T.TXT NORESTORE"));
  Flush_Screen();
  EXPECT_NE(b->Text(1, 1, 3, 1), "MAP");
}

TEST_F(Editor_Test, Show_Returns_At_Once_Leaving_The_Text) {
  Write("T.TXT", Dos({"EINHEIT 7"}));
  ASSERT_TRUE(Run("T.TXT SHOW"));
  Flush_Screen();
  EXPECT_EQ(b->Text(2, 3, 10, 3), "EINHEIT 7");
}

TEST_F(Editor_Test, Colour_Pair_Of_The_Text) {
  Set_Editor_Color(1, 15, 0);
  Write("T.TXT", Dos({"a"}));
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->At(2, 3).attr, 0x0F);
}

TEST_F(Editor_Test, Monochrome_Screen_Has_Its_Own_Default_Colours) {
  Set_Color_Set(true);
  Write("T.TXT", Dos({"abc"}));
  Keys("^KB{Right}^KK");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->At(3, 3).attr, 0x0F);  // text: white on black
  EXPECT_EQ(b->At(2, 3).attr, 0x70);  // block: black on light grey
  EXPECT_EQ(b->At(2, 2).attr, 0x07);  // status line: light grey on black
  EXPECT_EQ(b->At(80, 3).attr, 0x07);  // scroll bar
  // a pair the caller set stays as set; the colour screen gets its defaults back
  Set_Editor_Color(1, 14, 1);
  Keys("^KB{Right}^KK");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->At(3, 3).attr, 0x1E);
  EXPECT_EQ(b->At(2, 3).attr, 0x70);
  Set_Color_Set(false);
  Keys("^KB{Right}^KK");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->At(2, 3).attr, 0x71);
  EXPECT_EQ(b->At(2, 2).attr, 0x17);
}

// ---------------------------------------------------------------- window mode

TEST_F(Editor_Test, Window_Mode_Moves_Shrinks_And_Ends_With_Esc) {
  Set_Editor_Window(1, 1, 60, 30, 1, "");
  b->Set_Shift(platform::Lock_Scroll);
  Keys("{Right}{Right}{Down}");
  b->Push_Ext(75, platform::Shift_Left);  // shrink: the right edge moves left
  Keys("^[^KQ");
  ASSERT_TRUE(Run("T.TXT"));
  EXPECT_EQ(Editor_Config.x1, 3);
  EXPECT_EQ(Editor_Config.x2, 61);
  EXPECT_EQ(Editor_Config.y1, 2);
  EXPECT_EQ(Editor_Config.y2, 31);
  EXPECT_FALSE(b->Shift_Flags() & platform::Lock_Scroll);
}

// The keys the help names for the window mode, as a terminal sends them:
// Shift with an arrow shrinks, Shift and Alt with an arrow enlarge.
TEST_F(Editor_Test, Window_Mode_Takes_The_Keys_Of_A_Terminal_That_The_Help_Names) {
  Editor_Config.help_file = Shipped_Help_File();
  Keys("{F1}{Down}{Down}{Down}{Down}{Down}{Down}{Down}\n");  // the eighth topic
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows("Fenster verschieben")) << Screen();
  EXPECT_TRUE(Shows("Umschalt+Pfeiltasten      Fenster verkleinern")) << Screen();
  EXPECT_TRUE(Shows("Umschalt+Alt+Pfeiltasten  Fenster vergrößern")) << Screen();
  // no key a terminal cannot send: the left or right Shift key alone, the
  // digits in place of the arrows
  EXPECT_FALSE(Shows("Umschalttaste")) << Screen();
  EXPECT_FALSE(Shows("8 2 4 6")) << Screen();

  Set_Editor_Window(1, 1, 60, 30, 1, "");
  b->Set_Shift(platform::Lock_Scroll);
  for (const auto& ev : platform::Decode_All("\x1b[1;2D\x1b[1;4B")) b->Push_Key(ev.key.ch, ev.key.scan, ev.key.shift);
  Keys("^[^KQ");
  ASSERT_TRUE(Run("T.TXT"));
  EXPECT_EQ(Editor_Config.x1, 1);
  EXPECT_EQ(Editor_Config.x2, 59);  // shrunk: the right edge one column left
  EXPECT_EQ(Editor_Config.y1, 1);
  EXPECT_EQ(Editor_Config.y2, 31);  // enlarged: the bottom edge one row down
}

TEST_F(Editor_Test, Window_Mode_Shows_Its_State) {
  Set_Editor_Window(1, 1, 60, 30, 1, "");
  b->Set_Shift(platform::Lock_Scroll);
  Keys("{Right}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_NE(b->Row_Text(2).find("Verschieben"), std::string::npos) << b->Row_Text(2);
  EXPECT_EQ(b->Text(2, 1, 2, 1), "┌");  // moved one column right
}

TEST_F(Editor_Test, Noresize_Keeps_The_Keys_For_The_Text) {
  b->Set_Shift(platform::Lock_Scroll);
  Keys("x^KX");
  ASSERT_TRUE(Run("T.TXT NORESIZE"));
  EXPECT_EQ(Read("T.TXT"), Dos({"x"}));
}

// ---------------------------------------------------------------------- mouse

TEST_F(Editor_Test, Click_In_The_Text_Moves_The_Cursor) {
  Write("T.TXT", Dos({"abcdef", "ghijkl"}));
  b->Push_Click(5, 4);  // line 2, column 4
  Keys("X^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"abcdef", "ghiXjkl"}));
}

TEST_F(Editor_Test, Click_Below_The_Last_Line_Adds_Lines) {
  Write("T.TXT", Dos({"a"}));
  b->Push_Click(3, 5);
  Keys("X^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"a", "", " X"}));
}

TEST_F(Editor_Test, Scroll_Arrow_And_Right_Button) {
  Write("T.TXT", Dos({"a", "b", "c"}));
  b->Push_Click(80, 49);                          // the arrow at the bottom: one line down
  Keys("X");
  b->Push_Click(40, 20, platform::Button_Right);  // as ESC: asks, J leaves
  Keys("J");
  ASSERT_TRUE(Run("T.TXT"));
  EXPECT_EQ(Read("T.TXT"), Dos({"a", "b", "c"}));
}

TEST_F(Editor_Test, Scroll_Bar_Below_The_Marker_Pages_Down) {
  std::string many;
  for (int i = 1; i <= 200; ++i) many += std::to_string(i) + "\r\n";
  Write("T.TXT", many);
  b->Push_Click(80, 40);
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_NE(Row(2).find("Zeile 48/1"), std::string::npos) << Row(2);  // 47 rows further
}

// ----------------------------------------------------------------------- help

TEST_F(Editor_Test, Help_Menu_And_Topic) {
  Write("EDITOR.HLP", cp437::From_Utf8("Vorspann\r\n*Blöcke\r\nStrg-K B  Anfang\r\nStrg-K K  Ende\r\n#\r\n*Suchen\r\nStrg-Q F\r\n#\r\n"));
  Keys("{F1}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows("EDITOR HILFE MENÜ"));
  EXPECT_TRUE(Shows("Blöcke"));
  EXPECT_TRUE(Shows("Suchen"));
  EXPECT_FALSE(Shows("Vorspann"));
  Keys("{F1}\n");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows(" Blöcke "));
  EXPECT_TRUE(Shows("Strg-K K  Ende"));
  EXPECT_TRUE(Shows("Taste drücken..."));
  EXPECT_FALSE(Shows("Strg-Q F"));
}

TEST_F(Editor_Test, Help_Topic_Picked_With_The_Mouse_Outside_A_Small_Window) {
  Write("EDITOR.HLP", cp437::From_Utf8("*Blöcke\r\nStrg-K B  Anfang\r\n#\r\n*Suchen\r\nStrg-Q F\r\n#\r\n"));
  Set_Editor_Window(1, 40, 80, 50, 1, "");
  Keys("{F1}");
  b->Push_Click(41, 26);  // the second title of the centred menu
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows(" Suchen ")) << Screen();
  EXPECT_TRUE(Shows("Strg-Q F"));
}

TEST_F(Editor_Test, Help_Without_Topics_Shows_An_Empty_Menu) {
  Write("EDITOR.HLP", "nur Text\r\n");
  Keys("{F1}\n");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows("EDITOR HILFE MENÜ"));
  EXPECT_FALSE(Shows("nur Text"));
}

TEST_F(Editor_Test, Missing_Help_File_Is_Reported_And_Nohelp_Does_Nothing) {
  Keys("{F1}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_TRUE(Shows("Hife-Datei nicht gefunden: EDITOR.HLP"));
  Keys("{F1}");
  EXPECT_FALSE(Run("T.TXT NOHELP"));
  EXPECT_FALSE(Shows("Hife-Datei"));
}

TEST_F(Editor_Test, Shipped_Help_File_Lists_Its_Topics) {
  Editor_Config.help_file = Shipped_Help_File();
  Keys("{F1}");
  EXPECT_FALSE(Run("T.TXT"));
  for (const char* t : {"Cursor bewegen", "Blöcke", "Suchen und Ersetzen", "Dateien", "Drucken", "Fenster verschieben",
                        "Rückgängig und Ergänzen"})
    EXPECT_TRUE(Shows(t)) << t;
}

TEST_F(Editor_Test, Shipped_Help_File_Names_The_Keys_Of_Undo_And_Completion) {
  Editor_Config.help_file = Shipped_Help_File();
  Keys("{F1}{End}\n");  // the last topic
  EXPECT_FALSE(Run("T.TXT"));
  for (const char* t : {"Strg-K U, Alt-Rückschritt", "Strg-K Z", "Strg-Leertaste, Alt-/,", "Strg-K E"})
    EXPECT_TRUE(Shows(t)) << t << "\n" << Screen();
}

// ----------------------------------------------------------------------- memo

TEST_F(Editor_Test, Memo_Is_Edited_Through_The_Editor) {
  std::string memo = "alt\r\n";
  Keys("neu^KX");
  Edit_Memo(memo);
  EXPECT_EQ(memo, "neualt\r\n");
  Keys("weg^KQJ");
  Edit_Memo(memo);
  EXPECT_EQ(memo, "neualt\r\n");
}

TEST_F(Editor_Test, Memo_Scratch_File_Is_Not_Cut_At_A_Blank_Of_The_Temp_Directory) {
  fs::create_directory("mit blank");
  Write("mit", "fremd\r\n");
  const char* old_tmp = std::getenv("TMPDIR");
  std::string saved = old_tmp ? old_tmp : "";
  ::setenv("TMPDIR", (dir / "mit blank").c_str(), 1);
  std::string memo = "alt\r\n";
  Keys("neu^KX");
  Edit_Memo(memo);
  if (old_tmp)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_EQ(memo, "neualt\r\n");
  EXPECT_EQ(Read("mit"), "fremd\r\n");
  EXPECT_FALSE(fs::exists("mit.TXT"));
}

}  // namespace
