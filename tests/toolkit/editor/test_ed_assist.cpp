// The caller's checker and completer in the editor: marks beside the lines
// it names and the text of the cursor line's findings, checked when the
// cursor leaves a changed line or typing pauses, never while typing; the
// word before the cursor completed from one candidate or a pick list.
#include "editor_fixture.h"

namespace {

constexpr uint8_t Error_Attr = 0x4F, Warning_Attr = 0x70;

class Assist : public Editor_Test {
 public:
  int checks = 0;
  std::vector<std::string> seen;  // the text of line 2 at each check

  // Lines holding FEHLER are errors, lines holding WARN warnings.
  void Install_Checker(int text_row) {
    TEditor_Checker c;
    c.check = [this](const std::vector<std::string>& lines) {
      ++checks;
      seen.push_back(lines.size() > 1 ? lines[1] : "");
      std::vector<TEditor_Finding> out;
      for (size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        if (lines[i].find("FEHLER") != std::string::npos) out.push_back({n, true, "Fehler: kaputt."});
        if (lines[i].find("WARN") != std::string::npos) out.push_back({n, false, "Warnung: seltsam."});
      }
      return out;
    };
    c.text_row = text_row;
    c.error_attr = Error_Attr;
    c.warning_attr = Warning_Attr;
    Set_Editor_Checker(c);
  }
  // A window without a frame of its own over rows 10 to 20, text from row
  // 11, with a frame drawn by the caller in column 2 and a line of its own
  // on row 22.
  void Framed_By_Caller() {
    for (int y = 9; y <= 23; ++y) Put_Char(2, y, 0xB3, 0x07);
    Say_Attr(3, 22, "unten", 0x07);
    Set_Editor_Window(3, 10, 77, 20, 0, "");
  }
  // A pause in typing: idle polls until well past the checker's pause.
  void Pause() {
    for (int i = 0; i < 40; ++i) b->Push_Idle();
  }
  static std::string At(int x, int y) { return cp437::Glyph_Utf8(Cell_At(x, y).ch); }
  static uint8_t Attr(int x, int y) { return Cell_At(x, y).attr; }
  static std::string Text_Row(int y) {
    std::string s;
    for (int x = 3; x <= 77; ++x) s += cp437::Glyph_Utf8(Cell_At(x, y).ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(Assist, Marks_Stand_Beside_The_Lines_And_The_Cursor_Line_Shows_Its_Text) {
  Framed_By_Caller();
  Install_Checker(22);
  Write("T.TXT", Dos({"gut", "FEHLER hier", "WARN da", "gut"}));
  EXPECT_FALSE(Run("T.TXT"));
  // line 1 on row 11
  EXPECT_EQ(At(2, 11), "│") << "the caller's frame where no mark is";
  EXPECT_EQ(At(2, 12), "!");
  EXPECT_EQ(Attr(2, 12), Error_Attr);
  EXPECT_EQ(At(2, 13), "?");
  EXPECT_EQ(Attr(2, 13), Warning_Attr);
  EXPECT_EQ(At(2, 14), "│");
  EXPECT_EQ(Text_Row(22), "unten") << "the cursor line has no finding";

  Keys("{Down}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(Text_Row(22), "Fehler: kaputt.");
  EXPECT_EQ(Attr(3, 22), Error_Attr);
  Keys("{Down}{Down}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(Text_Row(22), "Warnung: seltsam.");
  EXPECT_EQ(Attr(3, 22), Warning_Attr);
}

TEST_F(Assist, Typing_Is_Checked_When_It_Pauses_And_Not_At_Each_Key) {
  Framed_By_Caller();
  Install_Checker(22);
  Write("T.TXT", Dos({"gut", "auch gut"}));
  Keys("FEHLER");
  EXPECT_FALSE(Run("T.TXT"));
  // one check at the start, one when the keys ran out (a pause)
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(At(2, 11), "!");

  // The pause checks the line as it stands then; typing goes on unchecked
  // until the next pause.
  seen.clear();
  Keys("{Down}WARN");
  Pause();
  Keys("xy");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(seen, (std::vector<std::string>{"auch gut", "WARNauch gut", "WARNxyauch gut"}));
  EXPECT_EQ(At(2, 12), "?");
}

TEST_F(Assist, Leaving_A_Changed_Line_Checks_It_And_A_Fixed_Line_Loses_Its_Mark) {
  Framed_By_Caller();
  Install_Checker(22);
  Write("T.TXT", Dos({"FEHLER", "gut"}));
  Keys("{Del}{Down}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(checks, 2) << "at the start and on leaving the line";
  EXPECT_EQ(At(2, 11), "│");
  EXPECT_EQ(Text_Row(22), "unten");
}

TEST_F(Assist, Lines_That_Come_Or_Go_Are_Checked_At_Once_And_The_Marks_Follow) {
  Framed_By_Caller();
  Install_Checker(22);
  Write("T.TXT", Dos({"gut", "FEHLER"}));
  Keys("\n");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(At(2, 12), "│");
  EXPECT_EQ(At(2, 13), "!") << "the marked line moved down";
  Keys("^Y");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(At(2, 11), "!");
}

TEST_F(Assist, The_Marks_Never_Change_The_Text) {
  Framed_By_Caller();
  Install_Checker(22);
  Write("T.TXT", Dos({"FEHLER", "WARN"}));
  Keys("x");
  Pause();
  Keys("^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"xFEHLER", "WARN"}));
}

TEST_F(Assist, A_Frame_Of_The_Editor_Carries_The_Marks_And_Column_1_Takes_Their_Colour) {
  Install_Checker(0);
  Write("T.TXT", Dos({"FEHLER", "gut"}));
  EXPECT_FALSE(Run("T.TXT"));  // the whole screen, framed: text from row 3, column 2
  EXPECT_EQ(At(1, 3), "!");
  EXPECT_EQ(At(1, 4), "│");

  Set_Editor_Window(1, 10, 80, 20, 0, "");
  Keys("{Down}");
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(At(1, 11), "F") << "the text stays";
  EXPECT_EQ(Attr(1, 11), Error_Attr);
  EXPECT_EQ(Attr(2, 11), Editor_Config.colors[1]);
  EXPECT_EQ(Attr(1, 12), Editor_Config.colors[1]);
}

TEST_F(Assist, Without_A_Checker_Nothing_Is_Marked) {
  Framed_By_Caller();
  Write("T.TXT", Dos({"FEHLER"}));
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(At(2, 11), "│");
}

// ---------------------------------------------------------------- completion

class Completion : public Editor_Test {
 public:
  std::vector<std::string> asked;  // "line|column" for each call

  // Completes the word before the cursor from the words given.
  void Words(std::vector<std::string> words) {
    Set_Editor_Completer([this, words](const std::string& line, int col) {
      asked.push_back(line + "|" + std::to_string(col));
      int from = std::min(col, static_cast<int>(line.size()) + 1);
      while (from > 1 && line[static_cast<size_t>(from - 2)] != ' ') --from;
      const std::string prefix = line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(col - from));
      TEditor_Completion c;
      c.from = from;
      for (const auto& w : words)
        if (w.compare(0, prefix.size(), prefix) == 0) c.candidates.push_back(w);
      return c;
    });
  }
};

TEST_F(Completion, One_Candidate_Replaces_The_Word_Before_The_Cursor) {
  Words({"LERNE", "LEHRE"});
  Write("T.TXT", Dos({"LER Taktik"}));
  Keys("{Right}{Right}{Right}^KE!^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"LERNE! Taktik"})) << "the cursor stands behind the word";
  EXPECT_EQ(asked, std::vector<std::string>{"LER Taktik|4"});
}

TEST_F(Completion, Every_Completion_Key_Completes) {
  for (const char* key : {"{CtrlSpace}", "{AltSlash}", "^KE", "^Ke"}) {
    SCOPED_TRACE(key);
    Words({"NACH"});
    Write("T.TXT", Dos({"NA"}));
    Keys(std::string("{End}") + key + "^KX");
    ASSERT_TRUE(Run("T.TXT NOBACKUP"));
    EXPECT_EQ(Read("T.TXT"), Dos({"NACH"}));
  }
}

TEST_F(Completion, Several_Candidates_Are_Offered_In_A_List_At_The_Cursor) {
  Words({"Schwertkampf", "Speerkampf", "Segeln", "Taktik"});
  Write("T.TXT", Dos({"LERNE S"}));
  Keys("{End}^KE");
  EXPECT_FALSE(Run("T.TXT"));
  // the cursor on row 3, column 9: the list from row 4
  EXPECT_TRUE(Shows(" Schwertkampf")) << Screen();
  EXPECT_TRUE(Shows(" Speerkampf"));
  EXPECT_TRUE(Shows(" Segeln"));
  EXPECT_FALSE(Shows("Taktik"));
  EXPECT_NE(Row(5).find("Schwertkampf"), std::string::npos) << Row(5);

  Keys("{End}^KE{Down}\n^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"LERNE Speerkampf"}));
  Write("T.TXT", Dos({"LERNE S"}));
  Keys("{End}^KE^[^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"LERNE S"})) << "Esc leaves the word as it was";
}

TEST_F(Completion, No_Candidate_Beeps_And_Changes_Nothing) {
  Words({"LERNE"});
  Write("T.TXT", Dos({"XYZ"}));
  Keys("{End}^KE");
  const int tones = b->Tones();
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->Tones() - tones, 1);
  EXPECT_EQ(Status_Name(), " T.TXT");
}

TEST_F(Completion, Without_A_Completer_Or_With_Noedit_The_Key_Beeps) {
  Write("T.TXT", Dos({"LER"}));
  Keys("{End}^KE");
  int tones = b->Tones();
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->Tones() - tones, 1);
  Words({"LERNE"});
  Keys("{End}^KE");
  tones = b->Tones();
  EXPECT_FALSE(Run("T.TXT NOEDIT"));
  EXPECT_EQ(b->Tones() - tones, 1);
  EXPECT_TRUE(asked.empty());
}

TEST_F(Completion, A_Word_That_Would_Make_The_Line_Too_Long_Is_Refused) {
  Words({"LERNE" + std::string(10, 'X')});
  Write("T.TXT", Dos({std::string(245, 'a') + " L"}));
  Keys("{End}^KE");
  const int tones = b->Tones();
  EXPECT_FALSE(Run("T.TXT"));
  EXPECT_EQ(b->Tones() - tones, 2);
  EXPECT_EQ(Status_Name(), " T.TXT");
}

TEST_F(Completion, A_Completion_Is_One_Step_Of_The_Undo_History) {
  Words({"LERNE"});
  Write("T.TXT", Dos({"L"}));
  Keys("{End}^KE^KU^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  EXPECT_EQ(Read("T.TXT"), Dos({"L"}));
}

}  // namespace
