// The files of the editor: block files written and read, reading files up
// to the line limit, saving with backups, opening other files, and file
// names and search texts in the messages.
#include <unistd.h>

#include "editor_fixture.h"

namespace {

TEST_F(Editor_Test, Write_And_Read_Block_Files) {
  Write("B.TXT", Dos({"eins", "zwei", "drei"}));
  // lines 2-3 into TEIL.TXT, then read it in front of line 1
  Keys("{Down}^KB{Down}{Down}{End}^KK^KWteil\n^QR^KRteil.TXT\n^KX");
  ASSERT_TRUE(Run("B.TXT NOBACKUP"));
  EXPECT_EQ(Read("teil.TXT"), Dos({"zwei", "drei"}));
  EXPECT_EQ(Read("B.TXT"), Dos({"zwei", "drei", "eins", "zwei", "drei"}));
}

TEST_F(Editor_Test, Block_File_Of_Whole_Lines_Reads_In_As_Whole_Lines) {
  Write("BL.TXT", Dos({"x", "y"}));
  Write("B.TXT", Dos({"a", "b"}));
  Keys("{Down}^KRBL.TXT\n^KX");
  ASSERT_TRUE(Run("B.TXT NOBACKUP"));
  EXPECT_EQ(Read("B.TXT"), Dos({"a", "x", "y", "b"}));
}

TEST_F(Editor_Test, Reading_A_Missing_Block_File_Offers_The_List) {
  Keys("^KRfehlt.txt\n");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_TRUE(Shows("nicht gefunden."));
  EXPECT_TRUE(Shows("Möchten Sie eine Liste aller Dateien in diesem Verzeichnis?"));
}

TEST_F(Editor_Test, A_Directory_Is_Not_Read_As_A_Block_Or_A_File) {
  fs::create_directory("ordner.txt");
  Write("B.TXT", Dos({"a"}));
  Keys("^KRordner.txt\n");
  EXPECT_FALSE(Run("B.TXT"));
  EXPECT_TRUE(Shows("Blockdatei-Lesefehler")) << Screen();
  // after the error (any key) the text is as it was, under its name
  Keys("^KRordner.txt\n {F3}ordner.txt\n x^KX");
  ASSERT_TRUE(Run("B.TXT NOBACKUP"));
  EXPECT_EQ(Read("B.TXT"), Dos({"xa"}));
}

TEST_F(Editor_Test, A_File_Beyond_The_Line_Limit_Is_Read_Up_To_It) {
  Set_MaxLines_To(30);
  // 100 lines of 300 characters: each read as 255 and 45 characters
  std::vector<std::string> lines, parts;
  for (int i = 0; i < 100; ++i) {
    std::string l = std::to_string(i) + std::string(300 - std::to_string(i).size(), 'a' + i % 26);
    lines.push_back(l);
    parts.push_back(l.substr(0, 255));
    parts.push_back(l.substr(255));
  }
  Write("L.TXT", Dos(lines));
  Keys("");
  EXPECT_FALSE(Run("L.TXT"));
  EXPECT_TRUE(Shows("Höchstens 30 Zeilen zulässig")) << Screen();
  EXPECT_TRUE(Shows("Datei nicht vollständig eingeladen."));
  // what was read is saved under another name (the file keeps its lines)
  Keys(" ^QC{End}!^KX kurz\n");
  ASSERT_TRUE(Run("L.TXT NOBACKUP"));
  parts.resize(30);
  parts.back() += "!";
  EXPECT_EQ(Read("kurz.TXT"), Dos(parts));
  EXPECT_EQ(Read("L.TXT"), Dos(lines));

  // a block fills the room that is left
  Write("K.TXT", Dos({"k1", "k2", "k3", "k4", "k5"}));
  std::vector<std::string> text(28, "t");
  Write("T.TXT", Dos(text));
  Keys("^KRK.TXT\n ^KX");
  ASSERT_TRUE(Run("T.TXT NOBACKUP"));
  text.insert(text.begin(), {"k1", "k2"});
  text[2] = "k3t";
  EXPECT_EQ(Read("T.TXT"), Dos(text));
}

TEST_F(Editor_Test, A_Text_Not_Read_Whole_Never_Replaces_Its_File) {
  Set_MaxLines_To(20);
  std::vector<std::string> lines;
  for (int i = 1; i <= 50; ++i) lines.push_back("Zeile " + std::to_string(i));
  const std::string whole = Dos(lines);
  std::vector<std::string> cut(lines.begin(), lines.begin() + 20);
  cut[0] = "!" + cut[0];
  Write("L.TXT", whole);
  fs::create_symlink("L.TXT", "link.txt");
  struct Case {
    const char* what;
    const char* param;
    const char* keys;  // after the text was changed and the message closed
    const char* saved;  // the file that gets the text, or none
  } cases[] = {
      // saving asks for another name, and the file's own name or another
      // name of it is refused each time
      {"save and leave", "L.TXT NOBACKUP", "^KX \n kurz\n", "kurz.TXT"},
      {"save", "L.TXT", "{F2} L.TXT\n link.txt\n kurz\n^KQ", "kurz.TXT"},
      {"opened through a link", "link.txt", "^KX L.TXT\n kurz\n", "kurz.TXT"},
      {"save as", "L.TXT", "^KOL.TXT\n kurz\n^KX", "kurz.TXT"},
      // an empty name or ESC saves nothing; the editor stays open
      {"cancelled", "L.TXT NOBACKUP", "^KX ^[^KQJ", nullptr},
      {"nocreate", "L.TXT NOCREATE", "^KX  ^KQJ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keys(std::string(" !") + c.keys);
    ASSERT_TRUE(Run(c.param));
    EXPECT_EQ(Read("L.TXT"), whole);
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_FALSE(fs::exists("L.BAK"));
    if (c.saved) {
      EXPECT_EQ(Read(c.saved), Dos(cut));
    }
    fs::remove("kurz.TXT");
  }
  // the refusal names the file and why
  Keys(" !^KX");
  EXPECT_FALSE(Run("L.TXT"));
  EXPECT_TRUE(Shows("/L.TXT")) << Screen();
  EXPECT_TRUE(Shows("Datei nicht vollständig eingeladen.")) << Screen();
  Keys(" !^KX ");
  EXPECT_FALSE(Run("L.TXT"));
  EXPECT_TRUE(Shows("Sichern als:")) << Screen();
  EXPECT_EQ(Read("L.TXT"), whole);
}

TEST_F(Editor_Test, A_Block_Read_Into_A_Line_Is_Refused_When_A_Joined_Line_Would_Pass_254) {
  const std::string line = std::string(200, 'a') + std::string(40, 'c');
  Write("P.TXT", Dos({line}));
  std::string to_201 = "{End}";
  for (int i = 0; i < 40; ++i) to_201 += "{Left}";
  Write("EINS.TXT", Dos({std::string(100, 'x')}));          // 200 + 100 before the cursor's rest
  Write("ZWEI.TXT", "k\r\n" + std::string(230, 'y'));        // 230 + the 40 after the cursor
  Write("PASST.TXT", "k\r\n" + std::string(10, 'y'));
  for (const char* name : {"EINS.TXT", "ZWEI.TXT"}) {
    Keys(to_201 + "^KR" + name + "\n");
    EXPECT_FALSE(Run("P.TXT")) << name;
    EXPECT_TRUE(Shows("Zeile zu lang... Nur 254 Zeichen sind erlaubt.")) << name << Screen();
    Keys(to_201 + "^KR" + name + "\n !^KX");
    ASSERT_TRUE(Run("P.TXT NOBACKUP"));
    EXPECT_EQ(Read("P.TXT"), Dos({std::string(200, 'a') + "!" + std::string(40, 'c')})) << name;
    Write("P.TXT", Dos({line}));
  }
  Keys(to_201 + "^KRPASST.TXT\n^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP"));
  EXPECT_EQ(Read("P.TXT"), Dos({std::string(200, 'a') + "k", std::string(10, 'y') + std::string(40, 'c')}));
}

TEST_F(Editor_Test, A_Block_Read_When_Reformatting_Passed_The_Line_Limit_Goes_Into_The_Cursor_Line) {
  // five lines of twelve words, reformatted to two words a line: 30 lines
  // where 10 are allowed
  Set_MaxLines_To(10);
  const std::string words = "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll";
  Write("P.TXT", Dos(std::vector<std::string>(5, words)));
  Write("B.TXT", Dos({"x", "y", "z"}));
  Editor_Wrap = true;
  Editor_Wrap_Width = 8;
  Keys("^B^QC^KRB.TXT\n");
  EXPECT_FALSE(Run("P.TXT"));
  EXPECT_TRUE(Shows("Höchstens 10 Zeilen zulässig")) << Screen();
  Keys("^B^QC^KRB.TXT\n ^KX");
  ASSERT_TRUE(Run("P.TXT NOBACKUP"));
  std::vector<std::string> pairs;
  for (int i = 0; i < 5; ++i)
    for (size_t p = 0; p < words.size(); p += 8) pairs.push_back(words.substr(p, 7));
  pairs.back() = "x" + pairs.back();
  EXPECT_EQ(Read("P.TXT"), Dos(pairs));
}

TEST_F(Editor_Test, A_Missing_File_Is_An_Empty_Text_Under_Its_Name) {
  // even where it cannot be written yet: saving tells, the editor stays
  Keys("abc^KX");
  EXPECT_FALSE(Run("fehlt/neu.txt"));
  EXPECT_TRUE(Shows("Schreibfehler aktive Datei.")) << Screen();
  EXPECT_FALSE(Shows("ungültiger Dateiname."));
  Keys("abc^KX ");  // the message closed
  EXPECT_FALSE(Run("fehlt/neu.txt"));
  EXPECT_EQ(Status_Name(), "*NEU.TXT");
  EXPECT_EQ(b->Text(2, 3, 4, 3), "abc");
}

TEST_F(Editor_Test, Noname_Is_Tested_And_A_Directory_Refused_At_Start) {
  fs::create_directory("ordner.txt");
  EXPECT_FALSE(Run("ordner.txt"));
  EXPECT_TRUE(Shows("ordner.txt ungültiger Dateiname.")) << Screen();
  // no NONAME.TXT can be made in a directory that is gone
  fs::create_directory("weg");
  fs::current_path("weg");
  fs::remove("../weg");
  EXPECT_FALSE(Run(""));
  EXPECT_TRUE(Shows("NONAME.TXT ungültiger Dateiname.")) << Screen();
}

// ------------------------------------------------------------------ saving

TEST_F(Editor_Test, Saving_Over_A_File_Keeps_The_Old_One_As_Bak) {
  Write("ORDERS.TXT", Dos({"alt"}));
  Keys("^Yneu^KS^KQ");
  ASSERT_TRUE(Run("ORDERS.TXT"));
  EXPECT_EQ(Read("ORDERS.TXT"), Dos({"neu"}));
  EXPECT_EQ(Read("ORDERS.BAK"), Dos({"alt"}));
}

TEST_F(Editor_Test, Nobackup_Writes_No_Bak) {
  Write("ORDERS.TXT", Dos({"alt"}));
  Keys("x^KX");
  ASSERT_TRUE(Run("ORDERS.TXT NOBACKUP"));
  EXPECT_EQ(Read("ORDERS.TXT"), Dos({"xalt"}));
  EXPECT_FALSE(fs::exists("ORDERS.BAK"));
}

TEST_F(Editor_Test, Unchanged_Text_Is_Not_Written_And_Leaving_Ends_At_Once) {
  Write("U.TXT", "ohne Zeilenende");
  Keys("^KS{Down}^KX");
  ASSERT_TRUE(Run("U.TXT"));
  EXPECT_EQ(Read("U.TXT"), "ohne Zeilenende");
  EXPECT_FALSE(fs::exists("U.BAK"));
}

TEST_F(Editor_Test, Lines_Are_Written_With_Cr_Lf_And_Without_Trailing_Blanks) {
  Write("C.TXT", "a  \nb\r\n");
  Keys("{Down}{End}c^KX");
  ASSERT_TRUE(Run("C.TXT NOBACKUP"));
  EXPECT_EQ(Read("C.TXT"), "a\r\nbc\r\n");
}

TEST_F(Editor_Test, Noname_Asks_For_A_Name_And_Refuses_Noname) {
  Keys("Text^KX" "noname.txt\n");
  EXPECT_FALSE(Run(""));
  EXPECT_TRUE(Shows("ist eine reservierte Bezeichnung."));
}

TEST_F(Editor_Test, Noname_Saved_Under_The_Given_Name_Gets_The_Extension) {
  Keys("Text^KXbefehle\n");
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(Read("befehle.TXT"), Dos({"Text"}));
}

TEST_F(Editor_Test, Save_As_Over_An_Existing_File_Asks) {
  Write("DA.TXT", Dos({"alt"}));
  Keys("neu^KODA\n");
  EXPECT_FALSE(Run("N.TXT"));
  EXPECT_TRUE(Shows("Datei "));
  EXPECT_TRUE(Shows("existiert. Überschreiben?"));
}

TEST_F(Editor_Test, Invalid_Name_Is_Refused) {
  Write("DATEI", "x");
  Keys("neu^KODATEI/x.txt\n");
  EXPECT_FALSE(Run("N.TXT"));
  EXPECT_TRUE(Shows("ist ein unzulässiger DOS Dateiname, oder gerät mit einem"));
}

TEST_F(Editor_Test, Nocreate_Refuses_A_New_Name) {
  Keys("^KO");
  EXPECT_FALSE(Run("N.TXT NOCREATE"));
  EXPECT_TRUE(Shows("Dateierstellung nicht zulässig."));
}

TEST_F(Editor_Test, Failed_Save_Keeps_The_Editor_Open_And_The_Old_File) {
  fs::create_directory("sub");
  Write("sub/A.TXT", Dos({"alt"}));
  Set_Editor_Key_Handler(63, [] { fs::remove_all("sub"); });
  // the directory vanishes, ^KX fails; the editor stays and reports it
  Keys("neu{F5}^KX");
  EXPECT_FALSE(Run("sub/A.TXT"));
  EXPECT_TRUE(Shows("Schreibfehler aktive Datei."));
}

TEST_F(Editor_Test, Quit_With_Changes_Asks_And_Keeps_The_File) {
  Write("Q.TXT", Dos({"alt"}));
  Keys("neu^KQ");
  EXPECT_FALSE(Run("Q.TXT"));
  EXPECT_TRUE(Shows("Unverändert lassen Q.TXT?"));
  Keys("J");
  // a second run answers at once
  Keys("neu^KQJ");
  ASSERT_TRUE(Run("Q.TXT"));
  EXPECT_EQ(Read("Q.TXT"), Dos({"alt"}));
}

TEST_F(Editor_Test, Escape_Without_Confirmation_Leaves_At_Once) {
  Editor_Confirm_Escape = false;
  Keys("neu^[");
  ASSERT_TRUE(Run("E.TXT"));
  EXPECT_FALSE(fs::exists("E.TXT"));
}

TEST_F(Editor_Test, Delete_All_Asks_And_Renames_To_Noname) {
  Write("D.TXT", Dos({"a", "b"}));
  Keys("{ShiftF10}J");
  EXPECT_FALSE(Run("D.TXT"));
  EXPECT_NE(Row(2).find("*NONAME.TXT"), std::string::npos) << Row(2);
}

TEST_F(Editor_Test, Open_Another_File_Saves_The_Changed_One_First) {
  Write("A.TXT", Dos({"a"}));
  Write("B.TXT", Dos({"b"}));
  Keys("x{F3}b.txt\nJy^KX");
  ASSERT_TRUE(Run("A.TXT NOBACKUP"));
  EXPECT_EQ(Read("A.TXT"), Dos({"xa"}));
  EXPECT_EQ(Read("B.TXT"), Dos({"yb"}));
}

TEST_F(Editor_Test, Open_Another_File_Stays_When_Saving_The_Changed_One_Is_Cancelled) {
  Write("B.TXT", Dos({"b"}));
  // a text without a name: saving it first asks for one, and ESC cancels
  Keys("x{F3}b.txt\nJ^[");
  EXPECT_FALSE(Run(""));
  EXPECT_FALSE(Shows("Schreibfehler")) << Screen();
  EXPECT_EQ(b->Text(2, 3, 4, 3), "x  ");
  // nothing was written and the text is still there to be saved
  Keys("x{F3}b.txt\nJ^[y^KXc.txt\n");
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(Read("c.txt"), Dos({"xy"}));
  EXPECT_EQ(Read("B.TXT"), Dos({"b"}));
}

TEST_F(Editor_Test, Open_A_Missing_File_Offers_A_New_One) {
  Keys("{F3}neu\n");
  EXPECT_FALSE(Run("A.TXT"));
  EXPECT_TRUE(Shows("nicht gefunden"));
  EXPECT_TRUE(Shows("Neue Datei erstellen?"));
}

TEST_F(Editor_Test, Open_A_Name_That_Cannot_Be_Looked_Up_Is_Not_Found) {
  fs::create_symlink("schleife", "schleife");  // looking it up fails
  Keys("{F3}schleife/neu.txt\nJ");
  EXPECT_FALSE(Run("A.TXT"));
  EXPECT_TRUE(Shows("ungültiger Dateiname.")) << Screen();
}

TEST_F(Editor_Test, Nocreate_Opens_Only_The_Current_File) {
  Write("A.TXT", Dos({"a"}));
  Keys("{F3}b.txt\n");
  EXPECT_FALSE(Run("A.TXT NOCREATE"));
  EXPECT_TRUE(Shows("Dateierstellung unmöglich außer"));
}

TEST_F(Editor_Test, Default_Extension_Refuses_Bad_Characters) {
  b->Push_Ext(86);
  Keys("a.b\n");
  EXPECT_FALSE(Run("A.TXT"));
  EXPECT_TRUE(Shows("Unzulässige Extension...")) << Screen();
}

TEST_F(Editor_Test, Default_Extension_Is_Used_For_Names_Without_One) {
  b->Push_Ext(86);
  Keys("ord\n^KX");
  ASSERT_TRUE(Run("A.TXT"));
  Keys("y^KX");
  ASSERT_TRUE(Run("liste"));
  EXPECT_EQ(Read("liste.ord"), Dos({"y"}));
}

TEST_F(Editor_Test, Current_Directory_Changes_And_Is_Set_Back) {
  fs::create_directory("unter");
  b->Push_Ext(85);
  Keys("unter\n^KOneu\n^KX");
  ASSERT_TRUE(Run("A.TXT"));
  // the new name was completed in the changed directory; the directory is set back
  EXPECT_TRUE(fs::exists("unter/neu.TXT"));
  EXPECT_EQ(fs::current_path(), dir);
}

TEST_F(Editor_Test, Invalid_Directory_Is_Reported) {
  b->Push_Ext(85);
  Keys("/gibt/es/nicht\n");
  EXPECT_FALSE(Run("A.TXT"));
  EXPECT_TRUE(Shows("Ungültiges Verzeichnis:"));
  EXPECT_TRUE(Shows("/gibt/es/nicht"));
}

// Search texts and file names go into the editor's messages as they stand:
// a ';' in them separates no lines and "timeout=" or "centertext" in them
// are no options of the box.
TEST_F(Editor_Test, Names_And_Search_Texts_Are_Shown_As_They_Stand) {
  struct Case {
    const char* what;
    const char* file;
    const char* keys;
    const char* line;  // one row of the box
  } cases[] = {
      {"find", "T.TXT", "^QF;AG\n\n", "\";AG\" nicht gefunden."},
      {"find a timeout", "T.TXT", "^QFtimeout=3\n\n", "\"timeout=3\" nicht gefunden."},
      {"find centertext", "T.TXT", "^QFcentertext\n\n", "\"centertext\" nicht gefunden."},
      {"count", "T.TXT", "^QFa;b\nC\n", "\"a;b\" gefunden 1 time."},
      {"replace", "T.TXT", "^QAa;b\nx;y\nNC\n", "\"a;b\" ersetzt mit \"x;y\" 1 time."},
      {"open a missing file", "T.TXT", "{F3}a;b.txt\n", "/a;b.txt nicht gefunden"},
      {"read a missing block", "T.TXT", "^KRx;y.txt\n", "/x;y.txt nicht gefunden."},
      {"save over a file", "T.TXT", "^KOtimeout=1.txt\n", "/timeout=1.txt existiert. Überschreiben?"},
      {"an invalid name", "T.TXT", "^KOno;dir/x.txt\n", "/no;dir/x.txt"},
      {"quit", "a;b.txt", "x^KQ", "Unverändert lassen A;B.TXT?"},
      {"quit a timeout", "timeout=2.tx", "x^KQ", "Unverändert lassen TIMEOUT=2.TX?"},
  };
  Write("T.TXT", Dos({"a;b"}));
  Write("timeout=1.txt", Dos({"alt"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keys(c.keys);
    EXPECT_FALSE(Run(c.file));
    bool found = false;
    for (int r = 1; r <= 50; ++r) found = found || Row(r).find(c.line) != std::string::npos;
    EXPECT_TRUE(found) << Screen();
  }
}

TEST_F(Editor_Test, A_Message_Line_Too_Long_For_The_Box_Goes_On_At_A_Blank) {
  Keys("a^KOno/x.txt\n");
  EXPECT_FALSE(Run("T.TXT"));
  std::vector<std::string> rows;
  for (int r = 1; r <= 50; ++r) rows.push_back(Row(r));
  auto row_of = [&](const std::string& text) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
  };
  const int first = row_of("║ ist ein unzulässiger DOS Dateiname, oder gerät mit einem ║");
  EXPECT_GT(first, 0) << Screen();
  EXPECT_EQ(row_of("║ Unterverzeichnisnamen in Konflikt. "), first + 1) << Screen();
}

}  // namespace
