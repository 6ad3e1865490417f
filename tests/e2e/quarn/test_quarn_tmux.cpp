// The real quarn binary as a user runs it: in tmux at 80 x 50 on the demo
// game, with keys typed into the terminal and the files checked afterwards.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

class QuarnInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
    session_ = std::make_unique<e2e::Tmux_Session>("quarn");
    fs::copy_file(fs::path(QUARN_SOURCE) / "examples/demo/REPORT.TXT", session_->Dir() / "REPORT.TXT");
  }
  // The quarn binary under a name in a directory of its own: quarn also
  // offers the orakel beside it, and this one has none.
  std::string Lone_Quarn() {
    const fs::path lone = session_->Dir() / "alone" / "quarn";
    if (!fs::exists(lone)) {
      fs::create_directory(lone.parent_path());
      std::error_code ec;
      fs::create_hard_link(QUARN_PATH, lone, ec);
      if (ec) fs::copy_file(QUARN_PATH, lone);
    }
    return lone.string();
  }
  // Starts quarn with no checker along PATH or beside it and writes its exit
  // status into the file "exit.code" when it ends.
  void Start(const std::string& args = "/noexplode") {
    session_->Start("PATH=/nonexistent " + Lone_Quarn() + " " + args + "; echo $? > exit.code; sleep 60");
  }
  std::string Exit_Code() {
    fs::path f = session_->Dir() / "exit.code";
    session_->Wait([&] { return fs::exists(f) && fs::file_size(f) > 0; });
    return e2e::Read_File(f);
  }
  void Keys(std::vector<std::string> keys) { session_->Send(std::move(keys)); }
  bool Wait(const std::string& text) { return session_->Wait_Screen(text); }
  std::string Screen() { return session_->Screen(); }

  std::unique_ptr<e2e::Tmux_Session> session_;
};

TEST_F(QuarnInTmux, WalkZoomListFindSaveAndQuit) {
  Start();
  // First start: no checker found, then the notice screen.
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Karte von Atlantis im Januar des Jahres 3")) << Screen();
  // The view is centred on the region with the most own persons.
  EXPECT_TRUE(Wait("Name:  Kornau")) << Screen();

  // One region to the right: the panel follows the cursor.
  Keys({"Right"});
  EXPECT_TRUE(Wait("X/Y :    4/   3")) << Screen();

  // Smaller cells: the coordinates rows of the large cells are gone; back.
  Keys({"-"});
  EXPECT_TRUE(session_->Wait([&] { return Screen().find("  1/1   ") == std::string::npos; })) << Screen();
  Keys({"+"});
  EXPECT_TRUE(Wait("  3/3   ")) << Screen();

  // The messages list and back.
  Keys({"F2"});
  EXPECT_TRUE(Wait("Rat der Stadt (102) lernt Handeln.")) << Screen();
  Keys({"Escape"});
  EXPECT_TRUE(Wait("Karte von Atlantis")) << Screen();

  // Find a region by name.
  Keys({"f"});
  ASSERT_TRUE(Wait("Einheit/Region angeben!")) << Screen();
  Keys({"-l", "Hafenau"});
  Keys({"Enter"});
  EXPECT_TRUE(Wait("Name:  Hafenau")) << Screen();

  // Save the orders.
  Keys({"C-s"});
  EXPECT_TRUE(Wait("Befehle gespeichert")) << Screen();
  EXPECT_TRUE(fs::exists(session_->Dir() / "BEFEHLE.TXT"));
  Keys({"Space"});
  EXPECT_TRUE(session_->Wait([&] { return Screen().find("Befehle gespeichert") == std::string::npos; }));

  // Quit.
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  EXPECT_TRUE(Wait("QUARN  Version 2.02s")) << Screen();
  for (const char* f : {"BEFEHLE.TXT", "QUARN1.DAT", "QUARN.CFG"})
    EXPECT_TRUE(fs::exists(session_->Dir() / f)) << f;
  EXPECT_EQ(e2e::Read_File(session_->Dir() / "BEFEHLE.TXT").rfind("PARTEI 42", 0), 0u);
  EXPECT_EQ(fs::file_size(session_->Dir() / "QUARN1.DAT") % 100, 0u);
}

TEST_F(QuarnInTmux, QuitAnsweredNoKeepsTheProgramRunning) {
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden."));
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss"));
  Keys({"Space"});
  ASSERT_TRUE(Wait("Karte von Atlantis"));
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?"));
  Keys({"n"});
  // Back on the map with the orders already written; the map is not saved yet.
  EXPECT_TRUE(session_->Wait([&] { return Screen().find("Beenden ?") == std::string::npos; })) << Screen();
  EXPECT_TRUE(fs::exists(session_->Dir() / "BEFEHLE.TXT"));
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN1.DAT"));
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?"));
  Keys({"J"});
  EXPECT_EQ(Exit_Code(), "0\n");
  EXPECT_TRUE(fs::exists(session_->Dir() / "QUARN1.DAT"));
}

// A right click closes the messages list; its release, which the terminal
// sends right after the press, must not also centre the map on the cell
// under the mouse.
TEST_F(QuarnInTmux, TheRightClickThatClosesAListLeavesTheMapAsItWas) {
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden."));
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss"));
  Keys({"Space"});
  ASSERT_TRUE(Wait("X/Y :    3/   3")) << Screen();
  Keys({"F2"});
  ASSERT_TRUE(Wait("Rat der Stad")) << Screen();
  // Press and release of the right button at column 40, row 44 (SGR form):
  // below the list, on the map cell of region 5/6.
  std::vector<std::string> keys = {"-H"};
  for (char c : std::string("\x1b[<2;40;44M\x1b[<2;40;44m")) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    keys.push_back(hex);
  }
  Keys(keys);
  ASSERT_TRUE(session_->Wait([&] { return Screen().find("Rat der Stad") == std::string::npos; })) << Screen();
  // Give a centring that would come a moment to show, then look.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(Screen().find("X/Y :    3/   3"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("Name:  Kornau"), std::string::npos) << Screen();
}

TEST_F(QuarnInTmux, AListErrorScreenStaysReadableAfterTheProgramEnds) {
  // Room for the world lists, not for the lists of the report's regions:
  // none of them may swap, so reading the report ends in a list error.
  session_->Start("PATH=/nonexistent QUARN_HEAP=40000 " + Lone_Quarn() +
                  " /noexplode; echo $? > exit.code; sleep 60");
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  EXPECT_EQ(Exit_Code(), "253\n");
  // The terminal is back in the shell's screen, and the error is still there.
  EXPECT_TRUE(Wait("Achtung !  HEAPMANA-Fehler.")) << Screen();
  std::string screen = Screen();
  EXPECT_NE(screen.find("Fehler  : Zu wenig Heapspeicher"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Listenname       : LObjekte fuer "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Es ist ein Fehler beim Einlesen aufgetreten :"), std::string::npos) << screen;
}

// The fifth reset request (Ctrl-F12 for Ctrl-Alt-End) ends the program
// without saving; the three lines that say so are still readable once the
// terminal is back in the shell's screen.
TEST_F(QuarnInTmux, TheResetEndingTellsSoAfterTheProgramEnds) {
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  for (int i = 1; i <= 4; ++i) Keys({"C-F12"});
  ASSERT_TRUE(Wait("Ein weiterer Reset führt zu Datenverlusten !")) << Screen();
  Keys({"C-F12"});
  EXPECT_EQ(Exit_Code(), "254\n");
  EXPECT_TRUE(Wait("Programmende durch Resetversuch.")) << Screen();
  std::string screen = Screen();
  EXPECT_NE(screen.find("Dateien wurden noch geschlossen,"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Datenverlust nicht aussgeschlossen!"), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN1.DAT"));
}

// A map file cut inside its last record ends the start with exit code 100
// after the toolkit's error screen; what it said stays readable afterwards.
TEST_F(QuarnInTmux, TheErrorScreenOfATruncatedMapStaysReadable) {
  const std::string map = e2e::Read_File(fs::path(QUARN_SOURCE) / "examples/demo/QUARN1.DAT");
  ASSERT_GT(map.size(), 150u);
  std::ofstream(session_->Dir() / "QUARN1.DAT", std::ios::binary) << map.substr(0, map.size() - 50);
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  EXPECT_EQ(Exit_Code(), "100\n");
  EXPECT_TRUE(Wait("Programmhalt.")) << Screen();
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Fehler Nr. 100"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Kartendatei QUARN1.DAT: der letzte Satz ist unvollständig."), std::string::npos) << screen;
}

// Under a file-size limit that the map file does not fit: its save fails
// with its box (the write fails with EFBIG instead of the signal ending the
// program), the shutdown goes on to the comments and the program ends
// normally with the terminal handed back.
TEST_F(QuarnInTmux, AFileSizeLimitFailsTheMapSaveWithItsBoxAndTheShutdownGoesOn) {
  // 4 KiB: the configuration and the orders of the demo game fit, its map
  // does not.
  session_->Start("bash -c 'ulimit -f 4; PATH=/nonexistent exec " + Lone_Quarn() +
                  " /noexplode'; echo $? > exit.code; sleep 60");
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  ASSERT_TRUE(Wait("Kartendaten nicht scheibbar")) << Screen();
  Keys({"Space"});
  EXPECT_EQ(Exit_Code(), "0\n");
  EXPECT_TRUE(Wait("QUARN  Version 2.02s")) << Screen();
  for (const char* f : {"BEFEHLE.TXT", "QUARN.CFG", "QUARN3.DAT"})
    EXPECT_TRUE(fs::exists(session_->Dir() / f)) << f;
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN1.DAT"));
  for (const auto& e : fs::directory_iterator(session_->Dir()))
    EXPECT_NE(e.path().filename().string().rfind(".QUARN1.DAT.", 0), 0u) << e.path();
}

// A link to a file of another user in the place of the orders file (as one
// could plant it in a shared directory): the save does not write through it
// but fails with its box, and once the terminal is back a line says why.
TEST_F(QuarnInTmux, ALinkToAFileOfAnotherUserIsNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const passwd* pw = getpwnam("nobody");
  const uid_t other = pw ? pw->pw_uid : 65534;
  const fs::path elsewhere = session_->Dir() / "elsewhere";
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere / "passwd") << "nobody:x:65534\n";
  ASSERT_EQ(chown((elsewhere / "passwd").c_str(), other, static_cast<gid_t>(-1)), 0);
  fs::create_symlink(elsewhere / "passwd", session_->Dir() / "BEFEHLE.TXT");
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Befehlsdatei BEFEHLE.TXT nicht scheibbar!")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  // The line is wider than the terminal and goes on in the next row.
  EXPECT_TRUE(Wait("quarn: BEFEHLE.TXT nicht geschrieben: die Verknüpfung zeigt auf eine Datei eines")) << Screen();
  EXPECT_NE(Screen().find("anderen Benutzers (" + elsewhere.string() + "/passwd)."), std::string::npos) << Screen();
  EXPECT_EQ(e2e::Read_File(elsewhere / "passwd"), "nobody:x:65534\n");
  EXPECT_TRUE(fs::is_symlink(session_->Dir() / "BEFEHLE.TXT"));
  // Only the temporary files of the program's own saves could be there.
  for (const auto& e : fs::directory_iterator(elsewhere)) EXPECT_EQ(e.path().filename(), "passwd");
}

// With orakel along PATH: the first start takes it as the checker; orders
// edited in the unit list are checked when leaving and land in the file.
TEST_F(QuarnInTmux, EditOrdersOfAUnitAndLeaveThroughTheChecker) {
  session_->Start("PATH=" + fs::path(ORAKEL_PATH).parent_path().string() + " " + std::string(QUARN_PATH) +
                  " /noexplode; echo $? > exit.code; sleep 60");
  ASSERT_TRUE(Wait("Diese Version installieren?")) << Screen();
  Keys({"j"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Name:  Kornau")) << Screen();
  Keys({"Enter"});  // the own units of Kornau
  ASSERT_TRUE(Wait("4 eigene Einheiten")) << Screen();
  Keys({"Enter"});  // the orders of the first one
  ASSERT_TRUE(Wait("F10:Save")) << Screen();
  Keys({"End", "Enter"});
  Keys({"-l", "LERNE Taktik"});
  ASSERT_TRUE(Wait("LERNE Taktik")) << Screen();
  Keys({"F10"});
  ASSERT_TRUE(session_->Wait([&] { return Screen().find("F10:Save") == std::string::npos; })) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  Keys({"Escape"});
  // The checker finds nothing wrong, so the plain question comes.
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  std::string orders = e2e::Read_File(session_->Dir() / "BEFEHLE.TXT");
  EXPECT_NE(orders.find("EINHEIT 101    ;Wache von Kornau, 20 Pers.\r\n  BEWACHE\r\n  LERNE Taktik\r\n"),
            std::string::npos)
      << orders;
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN.TMP"));
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN_SX.TMP"));
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN2.TMP"));
}

// A build tree or an unpacked install has orakel beside quarn: the first
// start offers it even when PATH has none.
TEST_F(QuarnInTmux, FirstStartOffersTheOrakelBesideTheProgram) {
  session_->Start("PATH=/nonexistent " + std::string(QUARN_PATH) + " /noexplode; echo $? > exit.code; sleep 60");
  ASSERT_TRUE(Wait("Folgende Version wurde gefunden:")) << Screen();
  EXPECT_TRUE(Wait(ORAKEL_PATH)) << Screen();
  Keys({"n"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
}

// Without a report the run fails: after the box the message is repeated on
// the shell's screen, the exit code says so and nothing is saved.
TEST_F(QuarnInTmux, AMissingReportEndsWithItsCodeAndTheMessageOnStandardError) {
  fs::remove(session_->Dir() / "REPORT.TXT");
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Reportdatei nicht gefunden!")) << Screen();
  Keys({"Space"});
  EXPECT_EQ(Exit_Code(), "4\n");
  EXPECT_TRUE(Wait("Hilfe: QUARN /?")) << Screen();
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Reportdatei nicht gefunden!\nHilfe: QUARN /?\n"), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN.CFG"));
  EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN1.DAT"));
}

TEST(QuarnCommandLine, UsageTextWithoutATerminal) {
  fs::path out = fs::temp_directory_path() / ("quarn_usage_" + std::to_string(getpid()));
  int status = platform::Run_Program(QUARN_PATH, {"/?"}, out.string());
  EXPECT_EQ(status, 0);
  std::string text = e2e::Read_File(out);
  fs::remove(out);
  EXPECT_NE(text.find("                             QUARN  Version 2.02s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Usage : QUARN [/?] [[/R:]<file>] [/C:<file>] [/I:<file>] \n"), std::string::npos);
  // No terminal control sequence reached the output.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
