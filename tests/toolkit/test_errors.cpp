// Error texts, the internal error with its log, the toolkit error screen and
// file deletion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "platform/files.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

// Checks how errors are reported: the text for a code, the log and box of an internal error, the
// final screen with its exit code, and the deletion of files with its own failures. Calls that end
// the program run inside Exit_Code, which hands back the code they end with, while Until_Wait
// leaves an error box standing to be read. Logs are read back in binary, so that the \r\n line
// ends can be compared. Errors keeps the log name and the last code and text, which the tests look
// at after the call.
std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Errors_Test : public Toolkit_Test {
 protected:
  std::string dir;
  void SetUp() override {
    Toolkit_Test::SetUp();
    dir = scratch.string();
  }
  // The stream is a temporary and is closed at the end of the statement, so the file is complete
  // on return.
  void Touch(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }
  bool Exists(const std::string& name) { return platform::File_Exists(dir + "/" + name); }
};

// The code is filled up to three digits, so 2 becomes "002", while 1234 keeps its four. Unknown
// codes, small or large, share one text. U brings the result into the encoding of the literals
// here.
TEST_F(Errors_Test, ErrorTextTable) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "000 Alles OK!"},
      {2, "002 Datei nicht vorhanden."},
      {4, "004 Zu viele geöffnete Dateien."},
      {7, "007 Fehlertext nicht bekannt!"},
      {150, "150 Disk ist schreibgeschützt."},
      {220, "220 Ungültiger Parameter."},
      {1234, "1234 Fehlertext nicht bekannt!"},
  };
  for (const auto& c : cases) EXPECT_EQ(U(Error_Text(c.code)), c.text) << c.code;
  // The text for 217 holds an amount of memory that can differ from run to run, so just its start
  // and its end are compared.
  std::string mem = U(Error_Text(217));
  EXPECT_EQ(mem.rfind("217 Ungenügender Speicherplatz : ", 0), 0u) << mem;
  EXPECT_EQ(mem.substr(mem.size() - 7), " Bytes.");
}

TEST_F(Errors_Test, FileErrorWithCodeZeroDoesNothing) {
  // Whatever is still pending goes out first, so that a later change of the count could come from
  // File_Error alone.
  Flush_Screen();
  int presents = hb->Presents();
  File_Error(0, "Kann Datei MAP.TXT nicht anlegen!");
  EXPECT_EQ(hb->Presents(), presents);
  EXPECT_FALSE(platform::File_Exists(Errors.log_name));
}

TEST_F(Errors_Test, InternalErrorLogsShowsTheBoxAndEndsWithFive) {
  Until_Wait([] { Internal_Error("Set_Zoom, ungueltiger Level"); });
  // width max(27, 25) + 5 = 32, from column 40 - 16; rows 8 + 2k to 18 + n + 2k with k = 12
  EXPECT_EQ(Shown(24, 32, 56, 43),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "▐                               ▌\n"
            "▐       Interner Fehler :       ▌\n"
            "▐                               ▌\n"
            "▐  Set_Zoom, ungueltiger Level  ▌\n"
            "▐───────────────────────────────▌\n"
            "▐───────────────────────────────▌\n"
            "▐   Zum Abbruch des Programms   ▌\n"
            "▐      jede Taste drücken!      ▌\n"
            "▐       (s.a. IFEHLER.TMP       ▌\n"
            "▐   im aktuellen Verzeichnis)   ▌\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  EXPECT_EQ(hb->At(40, 34).attr, Colors.title_attr);
  EXPECT_EQ(hb->At(40, 40).attr, Colors.foot_attr);
  EXPECT_EQ(hb->At(24, 32).attr, Colors.Frame());
  EXPECT_GE(hb->Tones(), 6);

  // The first line holds date and time, so its two ends are checked and the message is compared
  // from behind the first line break.
  std::string log = Read_File(Errors.log_name);
  auto crlf = log.find("\r\n");
  ASSERT_NE(crlf, std::string::npos);
  std::string head = log.substr(0, crlf);
  EXPECT_EQ(head.rfind("Fehler am ", 0), 0u) << head;
  EXPECT_EQ(head.substr(head.size() - 5), " Uhr:");
  EXPECT_EQ(log.substr(crlf + 2), "Set_Zoom, ungueltiger Level\r\n");
}

// A key or a click of either kind ends the box, and the exit code is 5 both times. The log is
// written anew for each error: behind its first line stands just the second message.
TEST_F(Errors_Test, InternalErrorEndsAfterAKeyOrAClick) {
  Key('x');
  EXPECT_EQ(Exit_Code([] { Internal_Error("Keine Partei aktiv;read_commands, quarn_r"); }), 5);
  EXPECT_EQ(Window_Depth(), 0);  // every window closed
  hb->Push_Click(3, 3, platform::Button_Right);
  EXPECT_EQ(Exit_Code([] { Internal_Error("noch einmal"); }), 5);
  EXPECT_EQ(Read_File(Errors.log_name).substr(Read_File(Errors.log_name).find("\r\n") + 2), "noch einmal\r\n");
}

// The log takes 250 characters of the message: 100 a, the separator and 149 b. The box cuts by
// line instead, to 73 characters, so the log can hold more of a long line than the screen shows.
TEST_F(Errors_Test, LongMessagesAreCutInTheLogAndInTheBox) {
  std::string line(100, 'a');
  std::string text = line + ";" + std::string(200, 'b');
  Key(13);
  EXPECT_EQ(Exit_Code([&] { Internal_Error(text); }), 5);
  std::string log = Read_File(Errors.log_name);
  std::string body = log.substr(log.find("\r\n") + 2);
  EXPECT_EQ(body, line + "\r\n" + std::string(149, 'b') + "\r\n");  // 250 characters of the message

  Until_Wait([&] { Internal_Error(text); });
  // box width 73 + 5: from column 40 - 39 = 1 to 79; each line cut to 73
  EXPECT_EQ(Shown(4, 36, 76, 36), std::string(73, 'a'));  // title rows: "", the title, "", the lines
  EXPECT_EQ(Shown(3, 36, 3, 36), " ");
  EXPECT_EQ(Shown(77, 36, 77, 36), " ");
  EXPECT_EQ(Shown(4, 37, 76, 37), std::string(73, 'b'));
  EXPECT_EQ(Shown(1, 32, 1, 32), "█");
  EXPECT_EQ(Shown(79, 32, 79, 32), "█");
}

// While the program is already ending, the call must come back instead of ending it a second time.
// It still writes the log and waits for the key.
TEST_F(Errors_Test, InternalErrorReturnsWhileARunTimeErrorEnds) {
  Errors.ending_on_runtime_error = true;
  Key(13);
  EXPECT_NO_THROW(Internal_Error("Laufzeitfehler"));
  EXPECT_TRUE(platform::File_Exists(Errors.log_name));
}

// The message is the error text, an empty line and the context from the caller. Code 4, too many
// open files, gets a further hint behind the context.
TEST_F(Errors_Test, FileErrorNamesTheCodeAndTheContext) {
  Until_Wait([] { File_Error(2, "Kann Datei MAP.TXT nicht anlegen!"); });
  std::string log = Read_File(Errors.log_name);
  EXPECT_EQ(U(log.substr(log.find("\r\n") + 2)),
            "002 Datei nicht vorhanden.\r\n\r\nKann Datei MAP.TXT nicht anlegen!\r\n");
  Fresh();
  // The name is read at the time of the error, so the second report goes to its own file and the
  // first log cannot be mistaken for it.
  Errors.log_name = dir + "/ifehler.tmp";
  Until_Wait([] { File_Error(4, "QUARN1.DAT"); });
  log = Read_File(Errors.log_name);
  EXPECT_NE(U(log).find("QUARN1.DAT\r\n\r\nBitte Vars Belegte_Kanaele und Max_Kanaele von Filemana prüfen!"),
            std::string::npos);
}

TEST_F(Errors_Test, LastErrorScreenAndExitCode) {
  // The screen gets its own attribute first, which shows how far the error screen clears: row 6
  // has the new colour and row 7 still has 0x30.
  Scr.out_attr = 0x30;
  Clear_Area(1, 1, 80, 50);
  // Taking from an empty mouse stack is a simple way to a real error. Its code is used as the exit
  // code and kept in Errors together with the text.
  EXPECT_EQ(Exit_Code([] { PopMouse(); }), 218);
  EXPECT_EQ(Errors.last_code, 218);
  EXPECT_EQ(Errors.last_text, "Empty mouse stack [PopMouse]");
  EXPECT_EQ(Shown(1, 1, 80, 7),
            std::string(80, ' ') + "\n" +
            "Programmhalt." + std::string(67, ' ') + "\n" +
            std::string("Fehler Nr. 218 (Unzulässige Zeigervariable)") + std::string(37, ' ') + "\n" +
            "Empty mouse stack [PopMouse]" + std::string(52, ' ') + "\n" +
            std::string(80, '-') + "\n" +
            std::string(80, ' ') + "\n" +
            std::string(80, ' '));
  EXPECT_EQ(hb->At(1, 2).attr, 0x0E);
  EXPECT_EQ(hb->At(1, 6).attr, 0x0E);  // the cleared window: text rows + 5
  EXPECT_EQ(hb->At(1, 7).attr, 0x30);
  EXPECT_EQ(hb->Cursor_Row(), 6);
  // The same lines are kept for the program's end, which repeats them once
  // the terminal no longer shows this screen.
  EXPECT_EQ(U(Errors.screen_text), "Programmhalt.\nFehler Nr. 218 (Unzulässige Zeigervariable)\n"
                                   "Empty mouse stack [PopMouse]\n" + std::string(80, '-') + "\n");
}

TEST_F(Errors_Test, LastErrorCodeNames) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {{2, "Datei nicht gefunden"},       {5, "Dateizugriff verweigert"},
               {9, "Unzulässige Speicher-Blockadresse"}, {217, "Zu wenig Platz im Arbeitsspeicher"},
               {228, "Unausgewogene Push/Pop-Anordnung "}, {4711, "Unbekannter Fehler"}};
  for (const auto& c : cases) EXPECT_EQ(U(Error_Code_Name(c.code)), c.name) << c.code;
  // The code is set right-aligned in three places, so 9 stands behind two further blanks in the
  // line below.
  EXPECT_EQ(Exit_Code([] { Last_Error(9, "Attempt to free NIL pointer [FreeMem()]"); }), 9);
  EXPECT_EQ(Shown(1, 3, 80, 3).rfind("Fehler Nr.   9 (Unzulässige Speicher-Blockadresse)", 0), 0u);
}

// Patterns work as under DOS: '?' stands for one character, and "*.*" also takes a name without a
// dot. A pattern that matches nothing is no error, unlike a single name that does not exist.
TEST_F(Errors_Test, DeleteFilesSingleAndPattern) {
  Touch("QUARN.TMP");
  Delete_Files(dir + "/QUARN.TMP");
  EXPECT_FALSE(Exists("QUARN.TMP"));

  Touch("a.tmp");
  Touch("b.tmp");
  Touch("c.txt");
  Touch("noext");
  Delete_Files(dir + "/*.tmp");
  EXPECT_FALSE(Exists("a.tmp"));
  EXPECT_FALSE(Exists("b.tmp"));
  EXPECT_TRUE(Exists("c.txt"));
  Delete_Files(dir + "/?.txt");
  EXPECT_FALSE(Exists("c.txt"));
  Delete_Files(dir + "/*.*");
  EXPECT_FALSE(Exists("noext"));
  Delete_Files(dir + "/*.none");  // nothing matches: nothing to report
}

// A missing single file ends the run with code 2. With a pattern the files that could not be
// deleted are counted and reported together, with code 5.
TEST_F(Errors_Test, DeleteFilesReportsWhatCannotBeDeleted) {
  std::string name = dir + "/QUARN_SX.TMP";
  EXPECT_EQ(Exit_Code([&] { Delete_Files(name); }), 2);
  EXPECT_EQ(Errors.last_text, C("Fehler beim Löschen von ") + name);

  Touch("x.tmp");
  Touch("y.tmp");
  Touch("z.txt");
  // files that cannot be deleted: a read-only directory, or for root
  // immutable files
  const bool root = geteuid() == 0;
  const std::string lock = "chattr +i '" + dir + "/x.tmp' '" + dir + "/y.tmp' 2>/dev/null";
  const std::string unlock = "chattr -i '" + dir + "/x.tmp' '" + dir + "/y.tmp' 2>/dev/null";
  if (root && std::system(lock.c_str()) != 0) {
    GTEST_SKIP() << "no way to make a file undeletable";
  }
  if (!root) {
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  }
  // The code is kept and compared after the lock is undone. Otherwise the files or the directory
  // would stay locked and could not be cleared away after the test.
  int code = Exit_Code([&] { Delete_Files(dir + "/*.tmp"); });
  if (root) {
    EXPECT_EQ(std::system(unlock.c_str()), 0);
  } else {
    chmod(dir.c_str(), 0755);
  }
  EXPECT_EQ(code, 5);
  // The count is 2 because z.txt does not match the pattern, and the text names the pattern
  // instead of the files.
  EXPECT_EQ(Errors.last_text, "2 Datei(en) mit Namen wie " + dir + "/*.tmp");
}

}  // namespace
