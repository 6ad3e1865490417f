// The real quarn binary as a user runs it: in tmux at 80 x 50 on the demo
// game, with keys typed into the terminal and the files checked afterwards.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/support/scratch_dir.h"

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
  // The same on a terminal of another size, after shell assignments such as
  // "TERM=vt100 " (with their trailing blank).
  void Start_Sized(int cols, int rows, const std::string& env = "", const std::string& args = "/noexplode") {
    session_->Start("PATH=/nonexistent " + env + Lone_Quarn() + " " + args + "; echo $? > exit.code; sleep 60", rows,
                    cols);
  }
  // Through the first start's two boxes to the main screen.
  void To_The_Map() {
    ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(session_->Wait([&] { return Screen().find("Haftungsausschluss") == std::string::npos; })) << Screen();
  }
  std::string Exit_Code() {
    fs::path f = session_->Dir() / "exit.code";
    session_->Wait([&] { return fs::exists(f) && fs::file_size(f) > 0; });
    return e2e::Read_File(f);
  }
  void Keys(std::vector<std::string> keys) { session_->Send(std::move(keys)); }
  // Ends the tmux server (and what runs in it), waiting until it is gone, so
  // that a session started next gets a server of its own.
  void End_Server() {
    session_->Tmux({"kill-server"});
    ASSERT_TRUE(session_->Wait([&] { return !session_->Tmux({"has-session", "-t", "t"}).empty(); }));
  }
  // Starts the command in a new session and waits until it runs.
  void Start_Session(const std::string& command) {
    session_->Start(command);
    ASSERT_TRUE(session_->Wait([&] { return session_->Tmux({"has-session", "-t", "t"}).empty(); }));
  }
  // From the first start's boxes to the orders of the first unit of Kornau
  // in the editor, with `line` typed below them.
  void Type_Below_The_First_Units_Orders(const std::string& line) {
    ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(Wait("Name:  Kornau")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Wait("4 eigene Einheiten")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Wait("F10:Save")) << Screen();
    Keys({"End", "Enter"});
    Keys({"-l", line});
    ASSERT_TRUE(Wait(line)) << Screen();
  }
  bool Wait(const std::string& text) { return session_->Wait_Screen(text); }
  bool Gone(const std::string& text) {
    return session_->Wait([&] { return Screen().find(text) == std::string::npos; });
  }
  std::string Screen() { return session_->Screen(); }
  // Starts quarn with orakel along PATH, takes it as the checker at the
  // first start and opens the own units of Kornau, the demo's home region.
  void Start_With_Orakel_At_Kornaus_Units() {
    session_->Start("PATH=" + fs::path(ORAKEL_PATH).parent_path().string() + " " + std::string(QUARN_PATH) +
                    " /noexplode; echo $? > exit.code; sleep 60");
    ASSERT_TRUE(Wait("Diese Version installieren?")) << Screen();
    Keys({"j"});
    ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(Wait("Name:  Kornau")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Wait("4 eigene Einheiten")) << Screen();
  }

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

// A hang-up or a termination signal while the orders of a unit are in the
// editor: the typed line is rescued, the terminal handed back, and the
// program ends by the signal; the next start offers the rescue and "J"
// brings the line back into the unit's orders.
TEST_F(QuarnInTmux, ASignalWhileEditingIsRescuedAndTheNextStartBringsItBack) {
  for (int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    for (const char* f : {"QUARN.CFG", "QUARN1.DAT", "QUARN3.DAT", "BEFEHLE.TXT", "BEFEHLE.bak", "QUARN_R.TXT",
                          "exit.code", "quarn.pid"})
      fs::remove(session_->Dir() / f);
    // The shell that starts quarn gives it its own number first.
    const std::string quarn = "sh -c 'echo $$ > quarn.pid; PATH=/nonexistent exec " + Lone_Quarn() + " /noexplode'";
    ASSERT_NO_FATAL_FAILURE(Start_Session(quarn + "; echo $? > exit.code; sleep 60"));
    ASSERT_NO_FATAL_FAILURE(Type_Below_The_First_Units_Orders("LERNE Taktik"));
    const pid_t pid = std::stoi(e2e::Read_File(session_->Dir() / "quarn.pid"));
    ASSERT_EQ(kill(pid, signal), 0);
    EXPECT_EQ(Exit_Code(), std::to_string(128 + signal) + "\n");
    EXPECT_TRUE(Wait("quarn: Gerettet in QUARN_R.TXT; der nächste Start bietet die Rettung an.")) << Screen();
    EXPECT_NE(e2e::Read_File(session_->Dir() / "QUARN_R.TXT").find("  BEWACHE\r\n  LERNE Taktik\r\n"),
              std::string::npos);
    for (const char* f : {"BEFEHLE.TXT", "QUARN1.DAT", "QUARN3.DAT", "QUARN2.TMP"})
      EXPECT_FALSE(fs::exists(session_->Dir() / f)) << f;
    ASSERT_NO_FATAL_FAILURE(End_Server());

    fs::remove(session_->Dir() / "exit.code");
    ASSERT_NO_FATAL_FAILURE(Start_Session(quarn + "; echo $? > exit.code; sleep 60"));
    ASSERT_TRUE(Wait("Eine unterbrochene Sitzung hat ihre Arbeit gerettet:")) << Screen();
    EXPECT_TRUE(Wait("Befehle in QUARN_R.TXT.")) << Screen();
    Keys({"j"});
    ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
    Keys({"Space"});
    ASSERT_TRUE(Wait("Name:  Kornau")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Wait("4 eigene Einheiten")) << Screen();
    // The orders box of the unit under the bar shows the line again.
    EXPECT_TRUE(Wait("LERNE Taktik")) << Screen();
    Keys({"Escape"});
    ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
    Keys({"Escape"});
    ASSERT_TRUE(Wait("Beenden ?")) << Screen();
    Keys({"j"});
    EXPECT_EQ(Exit_Code(), "0\n");
    EXPECT_NE(e2e::Read_File(session_->Dir() / "BEFEHLE.TXT").find("  BEWACHE\r\n  LERNE Taktik\r\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(session_->Dir() / "QUARN_R.TXT"));
    ASSERT_NO_FATAL_FAILURE(End_Server());
  }
}

// The terminal window closed under an interactive shell (the tmux server
// ends): the shell and the system send their hang-ups, the program rescues
// the typed line before it ends.
TEST_F(QuarnInTmux, AClosedTerminalLeavesTheRescue) {
  session_->Start("bash --norc --noprofile -i");
  session_->Send({"-l", "PATH=/nonexistent " + Lone_Quarn() + " /noexplode"});
  session_->Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Type_Below_The_First_Units_Orders("LERNE Hiebwaffen"));
  ASSERT_NO_FATAL_FAILURE(End_Server());
  const fs::path rescue = session_->Dir() / "QUARN_R.TXT";
  ASSERT_TRUE(session_->Wait([&] {
    return fs::exists(rescue) && e2e::Read_File(rescue).find("NAECHSTER") != std::string::npos;
  })) << "no rescue";
  EXPECT_NE(e2e::Read_File(rescue).find("  BEWACHE\r\n  LERNE Hiebwaffen\r\n"), std::string::npos);
}

// With orakel along PATH: the first start takes it as the checker; orders
// edited in the unit list check themselves while they are typed (when
// typing pauses, a wrong order gets its mark in the window's left edge and
// its text above the window's foot, and both go when the line is put
// right), are checked when leaving and land in the file.
TEST_F(QuarnInTmux, EditOrdersOfAUnitAndLeaveThroughTheChecker) {
  Start_With_Orakel_At_Kornaus_Units();
  if (HasFatalFailure()) return;
  Keys({"Enter"});  // the orders of the first one: BEWACHE, no long order
  ASSERT_TRUE(Wait("F10:Save")) << Screen();
  // The orders window of size 1: line 1 on row 37, the findings on row 47.
  auto row = [this](int r) {
    std::istringstream in(Screen());
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
  };
  ASSERT_TRUE(session_->Wait([&] { return row(37).rfind(" ?BEWACHE", 0) == 0; })) << Screen();
  Keys({"End", "Enter"});
  Keys({"-l", "FOO"});
  ASSERT_TRUE(Wait("Fehler: Befehl nicht erkannt.")) << Screen();
  EXPECT_EQ(row(38).rfind(" !FOO", 0), 0u) << Screen();
  EXPECT_NE(row(47).find("Fehler: Befehl nicht erkannt."), std::string::npos) << Screen();
  Keys({"BSpace", "BSpace", "BSpace"});
  Keys({"-l", "LERNE Taktik"});
  ASSERT_TRUE(Wait("LERNE Taktik")) << Screen();
  ASSERT_TRUE(Gone("Fehler: Befehl nicht erkannt.")) << Screen();
  ASSERT_TRUE(session_->Wait([&] { return row(37).rfind(" ▐BEWACHE", 0) == 0; })) << "a long order now\n" << Screen();
  EXPECT_EQ(row(38).rfind(" ▐LERNE Taktik", 0), 0u) << Screen();
  EXPECT_NE(row(47).find("────"), std::string::npos) << "the window's rule is back\n" << Screen();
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
  EXPECT_EQ(orders.find("FOO"), std::string::npos) << orders;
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

// ---------------------------------------------------------------- terminals

std::vector<std::string> Screen_Lines(const std::string& screen) {
  std::vector<std::string> out;
  std::stringstream s(screen);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// The box around a text is on the screen whole: its top edge above the text
// and its bottom edge below it, neither on the status line.
bool Box_Whole(const std::string& screen, const std::string& text) {
  auto lines = Screen_Lines(screen);
  size_t at = 0;
  while (at < lines.size() && lines[at].find(text) == std::string::npos) ++at;
  if (at == lines.size()) return false;
  bool top = false, bottom = false;
  for (size_t i = 0; i < at; ++i) top = top || lines[i].find("\u2580\u2580\u2580") != std::string::npos;
  for (size_t i = at + 1; i + 1 < lines.size(); ++i)
    bottom = bottom || lines[i].find("\u2584\u2584\u2584") != std::string::npos;
  return top && bottom;
}

// Where the text starts on the screen (0-based column in cells, row).
bool Find_Cell(const std::string& screen, const std::string& text, int& col, int& row) {
  auto lines = Screen_Lines(screen);
  for (size_t r = 0; r < lines.size(); ++r) {
    size_t p = lines[r].find(text);
    if (p == std::string::npos) continue;
    col = 0;
    for (size_t i = 0; i < p; ++i) col += (static_cast<unsigned char>(lines[r][i]) & 0xC0) != 0x80;
    row = static_cast<int>(r);
    return true;
  }
  return false;
}

std::string Sgr_Click(int col, int row) {  // 1-based terminal cell
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

class QuarnOnATerminalOfSize : public QuarnInTmux, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The box comes row by row; once drawn it is there whole.
  bool Box_Shown(const std::string& text) {
    return session_->Wait([&] { return Box_Whole(Screen(), text); }, 3);
  }
  // The map cursor's frame (blue on the map's cyan) is in the view above the
  // status line.
  bool Map_Cursor_Visible() {
    auto lines = Screen_Lines(session_->Screen(true));
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].find("\x1b[34m\u2500") != std::string::npos || lines[i].find("\x1b[34m\u2502") != std::string::npos ||
          lines[i].find("\x1b[34m\u253C") != std::string::npos)
        return true;
    return false;
  }
  // The terminal's cursor is shown, above the status line, on a row that
  // holds the text.
  bool Text_Cursor_On(const std::string& text) {
    std::string where = session_->Tmux({"display", "-p", "-t", "t", "#{cursor_flag} #{cursor_y}"});
    int flag = 0, y = -1;
    if (std::sscanf(where.c_str(), "%d %d", &flag, &y) != 2 || !flag) return false;
    auto lines = Screen_Lines(Screen());
    return y >= 0 && y + 1 < GetParam().second && static_cast<size_t>(y) < lines.size() &&
           lines[static_cast<size_t>(y)].find(text) != std::string::npos;
  }
};

// A whole turn on a terminal smaller than the screen: the view follows the
// boxes, the map cursor, the lists and the editor's cursor; Alt-PgUp and the
// wheel move it; a click selects the region under it; a resize to 80 x 50 and
// back changes nothing; the orders land in the file.
TEST_P(QuarnOnATerminalOfSize, PlaysATurnWithoutResizing) {
  const auto [cols, rows] = GetParam();
  Start_Sized(cols, rows);
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  EXPECT_TRUE(Box_Shown("Checker wurde nicht gefunden.")) << Screen();
  EXPECT_TRUE(Wait("Zeilen ")) << Screen();
  To_The_Map();
  ASSERT_TRUE(session_->Wait([&] { return Map_Cursor_Visible(); })) << Screen();

  // Across the map and back, the cursor in view after every key.
  for (const char* key : {"Right", "Down", "Left", "Up"})
    for (int i = 0; i < 7; ++i) {
      Keys({key});
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      EXPECT_TRUE(session_->Wait([&] { return Map_Cursor_Visible(); }, 2)) << key << " " << i << "\n" << Screen();
    }

  // A list and back.
  Keys({"F2"});
  EXPECT_TRUE(Wait("Rat der Stadt (102) lernt Handeln.")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Gone("Rat der Stadt (102)")) << Screen();

  // The input box of the search, whole.
  Keys({"f"});
  ASSERT_TRUE(Wait("Einheit/Region angeben!")) << Screen();
  EXPECT_TRUE(Box_Shown("Einheit/Region angeben!")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Gone("Einheit/Region angeben!")) << Screen();

  // The orders of Kornau's guard (the walk ended where it began), the
  // editor's cursor always in view.
  Keys({"Enter"});
  ASSERT_TRUE(Wait("Wache von Ko")) << Screen();  // the bar of the unit list
  Keys({"Enter"});
  ASSERT_TRUE(Wait("BEWACHE")) << Screen();
  Keys({"End", "Enter"});
  Keys({"-l", "LERNE Taktik"});
  ASSERT_TRUE(Wait("LERNE Taktik")) << Screen();
  EXPECT_TRUE(session_->Wait([&] { return Text_Cursor_On("LERNE Taktik"); }, 3)) << Screen();
  Keys({"F10"});
  ASSERT_TRUE(Gone("F10:Save")) << Screen();
  EXPECT_TRUE(Wait("Wache von Ko")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Gone("Wache von Ko ")) << Screen();

  // A message box, whole.
  Keys({"C-s"});
  ASSERT_TRUE(Wait("Befehle gespeichert")) << Screen();
  EXPECT_TRUE(Box_Shown("Befehle gespeichert")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Gone("Befehle gespeichert")) << Screen();

  // A click on Hafenau's cell selects Hafenau; the panel is higher up, where
  // Alt-PgUp takes the view.
  int col = 0, row = 0;
  ASSERT_TRUE(Find_Cell(Screen(), "Hafenau", col, row)) << Screen();
  session_->Send_Bytes(Sgr_Click(col + 2, row + 1));
  Keys({"M-PPage", "M-PPage", "M-PPage"});
  EXPECT_TRUE(Wait("Name:  Hafenau")) << Screen();
  EXPECT_TRUE(Wait("Zeilen 1-")) << Screen();
  // The wheel: three rows a notch.
  session_->Send_Bytes("\x1b[<65;10;10M");
  EXPECT_TRUE(Wait("Zeilen 4-")) << Screen();

  // 80 x 50 shows everything, and back again.
  session_->Resize(80, 50);
  ASSERT_TRUE(Gone("Zeilen ")) << Screen();
  EXPECT_TRUE(Wait("Name:  Hafenau")) << Screen();
  EXPECT_TRUE(Wait("Karte von Atlantis im Januar des Jahres 3")) << Screen();
  session_->Resize(cols, rows);
  EXPECT_TRUE(Wait("Zeilen ")) << Screen();

  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  EXPECT_TRUE(Box_Shown("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  std::string orders = e2e::Read_File(session_->Dir() / "BEFEHLE.TXT");
  EXPECT_NE(orders.find("  BEWACHE\r\n  LERNE Taktik\r\n"), std::string::npos) << orders;
}

INSTANTIATE_TEST_SUITE_P(Terminal, QuarnOnATerminalOfSize,
                         ::testing::Values(std::pair{80, 24}, std::pair{100, 30}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Esc at the notice of a window below the floor ended the program without
// saving (exit code 3): now it waits, and the orders, the comment and the
// map edited before are all there after a normal end.
TEST_F(QuarnInTmux, EscAtTheTooSmallNoticeLosesNothing) {
  Start();
  To_The_Map();
  Keys({"Enter"});
  ASSERT_TRUE(Wait("4 eigene Einheiten")) << Screen();
  Keys({"*"});
  ASSERT_TRUE(Wait("Beschreibung der Einheit 101")) << Screen();
  Keys({"-l", "Notiz zur Wache"});
  Keys({"C-w"});
  ASSERT_TRUE(Gone("Beschreibung der Einheit")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Wait("F10:Save")) << Screen();
  Keys({"End", "Enter"});
  Keys({"-l", "LERNE Taktik"});
  Keys({"F10"});
  ASSERT_TRUE(Gone("F10:Save")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();

  session_->Resize(30, 10);
  ASSERT_TRUE(Wait("Das Fenster ist zu klein")) << Screen();
  Keys({"Escape"});
  Keys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(fs::exists(session_->Dir() / "exit.code"));
  session_->Resize(80, 50);
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  EXPECT_EQ(Screen().find("Beenden ?"), std::string::npos);  // the Esc keys went nowhere
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  EXPECT_NE(e2e::Read_File(session_->Dir() / "BEFEHLE.TXT").find("  LERNE Taktik\r\n"), std::string::npos);
  EXPECT_NE(e2e::Read_File(session_->Dir() / "QUARN3.DAT").find("Notiz zur Wache"), std::string::npos);
  ASSERT_TRUE(fs::exists(session_->Dir() / "QUARN1.DAT"));
  EXPECT_GT(fs::file_size(session_->Dir() / "QUARN1.DAT"), 0u);
  EXPECT_EQ(fs::file_size(session_->Dir() / "QUARN1.DAT") % 100, 0u);
}

// A terminal larger than the screen shows it in the middle, and a click
// lands on the region it shows.
TEST_F(QuarnInTmux, ALargeTerminalShowsTheScreenCentredAndClicksLandRight) {
  Start_Sized(100, 60);
  To_The_Map();
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  int col = 0, row = 0;
  ASSERT_TRUE(Find_Cell(Screen(), "Karte von Atlantis", col, row)) << Screen();
  // The title is centred over the map (columns 3 to 58) on screen row 9.
  EXPECT_EQ(row, 8 + 5) << Screen();
  EXPECT_GE(col, 10) << Screen();
  EXPECT_EQ(Screen().find("Zeilen "), std::string::npos);
  ASSERT_TRUE(Find_Cell(Screen(), "Hafenau", col, row)) << Screen();
  session_->Send_Bytes(Sgr_Click(col + 2, row + 1));
  EXPECT_TRUE(Wait("Name:  Hafenau")) << Screen();
}

// Terminal types: vt100 pads its strings (no "$<" may show); dumb cannot
// address the cursor and is refused with its own exit code.
TEST_F(QuarnInTmux, TerminalTypesVt100AndDumb) {
  Start_Sized(80, 50, "TERM=vt100 ");
  To_The_Map();
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  EXPECT_EQ(Screen().find("$<"), std::string::npos) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  EXPECT_EQ(Screen().find("$<"), std::string::npos) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");

  e2e::Tmux_Session dumb("dumb");
  dumb.Start("TERM=dumb " + std::string(QUARN_PATH) + "; echo \"exit $?\"; sleep 60");
  EXPECT_TRUE(dumb.Wait_Screen("exit 6")) << dumb.Screen();
  EXPECT_NE(dumb.Screen().find("quarn: TERM=dumb kann den Cursor nicht setzen"), std::string::npos) << dumb.Screen();
}

// NO_COLOR: the monochrome set, and no colour at all in what the terminal
// shows.
TEST_F(QuarnInTmux, NoColorSendsNoColours) {
  Start_Sized(80, 50, "NO_COLOR=1 ");
  To_The_Map();
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  const std::string shown = session_->Screen(true);
  // 39 and 49 are the terminal's own colours.
  static const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m");
  EXPECT_FALSE(std::regex_search(shown, colour)) << shown;
  EXPECT_NE(shown.find("\x1b[7m"), std::string::npos) << shown;  // reverse video instead
}

// LC_ALL=C: nothing above 127 reaches the terminal; lines go in its
// line-drawing set, letters lose their accents.
TEST_F(QuarnInTmux, CLocaleSendsNothingAbove127) {
  session_->Start("sleep 0.5; PATH=/nonexistent LC_ALL=C " + Lone_Quarn() +
                  " /noexplode; echo $? > exit.code; sleep 60");
  session_->Tmux({"pipe-pane", "-o", "-t", "t", "cat > " + (session_->Dir() / "sent.bin").string()});
  To_The_Map();
  ASSERT_TRUE(Wait("Karte von Atlantis")) << Screen();
  // Lines in the terminal's line-drawing set (capture-pane marks it with
  // SO and SI), letters without accents.
  EXPECT_NE(session_->Screen(true).find("\x0eqqqq"), std::string::npos) << session_->Screen(true);
  EXPECT_NE(Screen().find("Baume  :"), std::string::npos) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
  const std::string sent = e2e::Read_File(session_->Dir() / "sent.bin");
  ASSERT_GT(sent.size(), 1000u);
  size_t high = 0;
  for (unsigned char b : sent) high += b > 127;
  EXPECT_EQ(high, 0u);
  EXPECT_NE(sent.find("unverandert"), std::string::npos);  // the notice's "unverändert"
}

// The messages repeated on standard error once the terminal is back are in
// the locale's character set too: ae for ä in the C locale.
TEST_F(QuarnInTmux, MessagesAfterTheEndInTheCLocale) {
  const std::string map = e2e::Read_File(fs::path(QUARN_SOURCE) / "examples/demo/QUARN1.DAT");
  std::ofstream(session_->Dir() / "QUARN1.DAT", std::ios::binary) << map.substr(0, map.size() - 50);
  Start_Sized(80, 50, "LC_ALL=C ");
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  EXPECT_EQ(Exit_Code(), "100\n");
  EXPECT_TRUE(Wait("der letzte Satz ist unvollstaendig.")) << Screen();
}

// F11 writes the screen as the terminal shows it: each row of the text dump
// is the row tmux holds (which drops the blanks at the end of a row).
TEST_F(QuarnInTmux, TheScreenDumpIsWhatTheTerminalShows) {
  Start();
  ASSERT_TRUE(Wait("Checker wurde nicht gefunden.")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Haftungsausschluss")) << Screen();
  Keys({"Space"});
  ASSERT_TRUE(Wait("Name:  Kornau")) << Screen();
  const std::string shown = Screen();
  Keys({"F11"});
  ASSERT_TRUE(Wait("quarn-001.txt und quarn-001.ans")) << Screen();
  // The notice goes by itself.
  ASSERT_TRUE(session_->Wait([&] { return Screen() == shown; })) << Screen();
  std::stringstream dump(e2e::Read_File(session_->Dir() / "quarn-001.txt")), terminal(shown);
  int rows = 0;
  for (std::string d, t; std::getline(dump, d); ++rows) {
    std::getline(terminal, t);
    while (!d.empty() && d.back() == ' ') d.pop_back();
    EXPECT_EQ(d, t) << "row " << rows + 1;
  }
  EXPECT_EQ(rows, 50);
  EXPECT_TRUE(fs::exists(session_->Dir() / "quarn-001.ans"));
  Keys({"Escape"});
  ASSERT_TRUE(Wait("Beenden ?")) << Screen();
  Keys({"j"});
  EXPECT_EQ(Exit_Code(), "0\n");
}

TEST(QuarnCommandLine, UsageTextWithoutATerminal) {
  const Scratch_Dir dir("quarn_usage");
  int status = platform::Run_Program(QUARN_PATH, {"/?"}, dir / "usage.txt");
  EXPECT_EQ(status, 0);
  std::string text = e2e::Read_File(dir / "usage.txt");
  EXPECT_NE(text.find("                             QUARN  Version 2.02s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Usage : QUARN [/?] [[/R:]<file>] [/C:<file>] [/I:<file>] \n"), std::string::npos);
  // No terminal control sequence reached the output.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
