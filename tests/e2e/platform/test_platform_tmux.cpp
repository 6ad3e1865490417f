// The terminal backend in a real terminal: the probe program runs in tmux at
// 80 x 50; keys and mouse reports are typed with send-keys, the screen is
// read with capture-pane and the decoded events from the probe's log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sstream>
#include <thread>

#include "platform/cp437.h"
#include "tests/e2e/tmux_session.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;
using e2e::Read_File;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out.push_back(l);
  }
  return out;
}

class Probe_In_Tmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
    session = std::make_unique<e2e::Tmux_Session>("probe");
    log = session->Dir() / "probe.log";
  }

  std::string Tmux(std::vector<std::string> args) { return session->Tmux(std::move(args)); }
  void Start(int rows, int cols = 80) { session->Start(std::string(PROBE_PATH) + " " + log.string(), rows, cols); }
  std::string Screen(bool colours = false) { return session->Screen(colours); }
  std::string Read(const fs::path& p) { return Read_File(p); }
  // Waits until the screen (or the log) holds the text.
  bool Wait_Screen(const std::string& text) { return session->Wait_Screen(text); }
  bool Wait_Log(const std::string& text) {
    return session->Wait([&] { return Read(log).find(text) != std::string::npos; });
  }

  std::unique_ptr<e2e::Tmux_Session> session;
  fs::path log;
};

}  // namespace

TEST_F(Probe_In_Tmux, ShowsCp437AndDecodesKeysAndClicks) {
  Start(50);
  ASSERT_TRUE(Wait_Screen("Bereit.")) << Screen();

  // The code page, row by row, exactly as the glyphs of CP437.
  auto screen = Lines(Screen());
  ASSERT_GE(screen.size(), 18u);
  static const char hex[] = "0123456789ABCDEF";
  for (int hi = 0; hi < 16; ++hi) {
    std::string want = std::string(1, hex[hi]) + "x   ";
    for (int lo = 0; lo < 16; ++lo) want += cp437::Glyph_Utf8(static_cast<uint8_t>(hi * 16 + lo)) + (lo < 15 ? " " : "");
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(screen[static_cast<size_t>(2 + hi)], want) << "row " << hex[hi] << "x";
  }
  // Colours in the terminal's order (DOS 1 is blue, ANSI 34) and blinking.
  std::string colours = Lines(Screen(true))[19];
  EXPECT_NE(colours.find("\x1b[34m\u2588"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[31m\u2588"), std::string::npos) << colours;  // DOS 4, red
  EXPECT_NE(colours.find("\x1b[5m"), std::string::npos) << colours;

  struct Case {
    std::vector<std::string> keys;
    std::string logged;
  } cases[] = {
      {{"F1"}, "key ch=0 scan=59 shift=0x00 F1"},
      {{"C-Left"}, "key ch=0 scan=115 shift=0x04 Ctrl-Links"},
      {{"M-x"}, "key ch=0 scan=45 shift=0x08 Alt-X"},
      {{"-l", "\u00E4"}, "key ch=132 scan=0 shift=0x00 '\u00E4'"},
      {{"-l", "\u00DF"}, "key ch=225 scan=0 shift=0x00 '\u00DF'"},
      {{"Escape"}, "key ch=27 scan=1 shift=0x00 Esc"},
      {{"S-F1"}, "key ch=0 scan=84 shift=0x02 Shift-F1"},
      {{"C-End"}, "key ch=0 scan=117 shift=0x04 Ctrl-Ende"},
      {{"BTab"}, "key ch=0 scan=15 shift=0x02 Shift-Tab"},
      {{"PPage"}, "key ch=0 scan=73 shift=0x00 Bild hoch"},
      {{"C-s"}, "key ch=19 scan=31 shift=0x04 Ctrl-S"},
      {{"C-F12"}, "key ch=0 scan=117 shift=0x0C Ctrl-Alt-Ende"},
      {{"F12"}, "key ch=0 scan=70 shift=0x10 Rollen"},
      {{"Up"}, "key ch=0 scan=72 shift=0x10 Hoch"},  // Scroll Lock stays on
      {{"F12"}, "key ch=0 scan=70 shift=0x00 Rollen"},
      // SGR mouse reports of a left click at column 10, row 5.
      {{"-H", "1b", "5b", "3c", "30", "3b", "31", "30", "3b", "35", "4d"}, "mouse col=10 row=5 buttons=1 shift=0x00"},
      {{"-H", "1b", "5b", "3c", "30", "3b", "31", "30", "3b", "35", "6d"}, "mouse col=10 row=5 buttons=0 shift=0x00"},
      // The old X10 form: right button with Shift at column 80, row 50.
      {{"-H", "1b", "5b", "4d", "26", "70", "52"}, "mouse col=80 row=50 buttons=2 shift=0x02"},
  };
  std::string expected_log = "Bereit.\n";
  for (const auto& c : cases) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), c.keys.begin(), c.keys.end());
    Tmux(args);
    expected_log += c.logged + "\n";
    // One key at a time, so that a lone Esc is not joined to what follows.
    EXPECT_TRUE(Wait_Log(expected_log)) << c.logged << "\n" << Read(log);
  }
  EXPECT_EQ(Read(log), expected_log);

  // The same lines on the screen, below the code page.
  auto shown = Lines(Screen());
  EXPECT_EQ(shown[21], "Bereit.");
  EXPECT_EQ(shown[22], cases[0].logged);
  EXPECT_EQ(shown[24], cases[2].logged);

  Tmux({"send-keys", "-t", "t", "F10"});
  EXPECT_TRUE(Wait_Log("end\n"));
}

// A window smaller than the screen shows a part of it with a status line;
// Alt-Down and the wheel move the view (the program never sees them), and a
// click lands on the screen cell it shows.
TEST_F(Probe_In_Tmux, ASmallWindowShowsAViewThatMovesAndClicksLandRight) {
  Start(24);
  ASSERT_TRUE(Wait_Screen("Zeilen 1-23 von 50, Spalten 1-80")) << Screen();
  EXPECT_EQ(Lines(Screen())[0], "QUARN Plattform-Test: Tasten und Maus werden unten angezeigt, F10 beendet.");
  ASSERT_TRUE(Wait_Log("Bereit.\n"));

  Tmux({"send-keys", "-t", "t", "M-Down", "M-Down"});
  ASSERT_TRUE(Wait_Screen("Zeilen 3-25 von 50")) << Screen();
  session->Send_Bytes("\x1b[<65;10;5M");  // the wheel, one notch down
  ASSERT_TRUE(Wait_Screen("Zeilen 6-28 von 50")) << Screen();
  EXPECT_EQ(Lines(Screen())[0].substr(0, 7), "3x   0 ");  // row 6 of the screen: CP437 0x30 to 0x3F

  // A click at terminal row 5 is screen row 10; a press on the status line
  // is dropped with its release.
  session->Send_Bytes("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<0;10;24M\x1b[<0;10;24m");
  Tmux({"send-keys", "-t", "t", "q"});
  EXPECT_TRUE(Wait_Log("mouse col=10 row=10 buttons=1 shift=0x00\nmouse col=10 row=10 buttons=0 shift=0x00\n"
                       "key ch=113 scan=16 shift=0x00 'q'\n"))
      << Read(log);
  EXPECT_EQ(Read(log).find("scan=160"), std::string::npos) << Read(log);  // no Alt-Down reached it

  Tmux({"send-keys", "-t", "t", "F10"});
  EXPECT_TRUE(Wait_Log("end\n"));
}

// Below the floor the notice waits; Esc there does not end the program (it
// lost every unsaved edit), a larger window brings the screen back centred.
TEST_F(Probe_In_Tmux, BelowTheFloorTheNoticeWaitsAndEscDoesNotEnd) {
  Start(10, 30);
  ASSERT_TRUE(Wait_Screen("Das Fenster ist zu klein")) << Screen();
  EXPECT_NE(Screen().find("(jetzt 30 \u00D7 10)"), std::string::npos) << Screen();
  Tmux({"send-keys", "-t", "t", "Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Read(log).find("exit"), std::string::npos) << Read(log);

  session->Resize(100, 56);
  ASSERT_TRUE(Wait_Screen("Bereit.")) << Screen();
  auto screen = Lines(Screen());
  EXPECT_EQ(screen[3], "          QUARN Plattform-Test: Tasten und Maus werden unten angezeigt, F10 beendet.");
  EXPECT_EQ(screen[15].substr(0, 17), "          Ax   \u00E1");
  EXPECT_TRUE(Wait_Log("resize\n"));
  // The Esc typed on the notice never arrived.
  EXPECT_EQ(Read(log).find("Esc"), std::string::npos) << Read(log);
  Tmux({"send-keys", "-t", "t", "F10"});
  EXPECT_TRUE(Wait_Log("end\n"));
}
