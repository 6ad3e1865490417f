// The screen as files: the text dump is what the screen shows, the ANSI
// dump the same with every cell's colours, and neither overwrites a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_dir.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/screendump.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One cell of an ANSI dump read back: its character and the colours the
// sequences before it selected.
struct TAnsi_Cell {
  std::string glyph;
  int fg = -1, bg = -1;  // DOS colours
  bool blink = false;
};

int Dos_Colour(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

// Reads an ANSI dump as a terminal would: SGR 0, 5, 30-37, 90-97, 40-47
// and 100-107; everything else is a character.
std::vector<std::vector<TAnsi_Cell>> Read_Ansi(const std::string& s) {
  std::vector<std::vector<TAnsi_Cell>> rows(1);
  TAnsi_Cell now;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\x1b') {
      EXPECT_EQ(s[i + 1], '[');
      size_t end = s.find('m', i);
      std::stringstream ps(s.substr(i + 2, end - i - 2));
      std::string p;
      while (std::getline(ps, p, ';')) {
        const int v = std::stoi(p);
        if (v == 0) now = TAnsi_Cell{};
        else if (v == 5) now.blink = true;
        else if (v >= 30 && v <= 37) now.fg = Dos_Colour(v - 30);
        else if (v >= 90 && v <= 97) now.fg = Dos_Colour(v - 90 + 8);
        else if (v >= 40 && v <= 47) now.bg = Dos_Colour(v - 40);
        else if (v >= 100 && v <= 107) now.bg = Dos_Colour(v - 100 + 8);
        else ADD_FAILURE() << "SGR " << v;
      }
      i = end + 1;
      continue;
    }
    if (s[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    TAnsi_Cell c = now;
    c.glyph = s.substr(i, n);
    rows.back().push_back(c);
    i += n;
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

class Screen_Dump_Test : public Toolkit_Test {
 protected:
  void SetUp() override {
    Toolkit_Test::SetUp();
    dir_ = Make_Scratch_Dir(Test_Label("quarn_dump"));
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    Remove_Scratch_Dir(dir_);
    Toolkit_Test::TearDown();
  }
  // A screen with a window, umlauts, the PC font's control glyphs and
  // colours of every kind, bright and blinking ones among them.
  void Draw_Something() {
    Scr.out_attr = Colors.Normal();
    Open_Window(3, 4, 40, 12, C("Karte von Atlantis"), "");
    Say_Attr(5, 6, C("Bäume: 30 ☺♥ ▲▲ ~~"), 0x1E);
    Say_Attr(5, 7, "blinkt", 0xCF);
    for (int a = 0; a < 256; ++a) Put_Char(1 + a % 80, 30 + a / 80, static_cast<uint8_t>(a), static_cast<uint8_t>(a));
    Flush_Screen();
  }
  fs::path dir_, old_;
};

TEST_F(Screen_Dump_Test, TheTextIsWhatTheScreenShows) {
  Draw_Something();
  EXPECT_EQ(Screen_Dump_Text(), hb->Text(1, 1, 80, 50) + "\n");
}

TEST_F(Screen_Dump_Test, TheAnsiDumpHasEveryCellsCharacterAndColours) {
  Draw_Something();
  const auto rows = Read_Ansi(Screen_Dump_Ansi());
  ASSERT_EQ(rows.size(), 50u);
  for (int y = 1; y <= 50; ++y) {
    ASSERT_EQ(rows[y - 1].size(), 80u) << y;
    for (int x = 1; x <= 80; ++x) {
      const platform::Cell c = hb->At(x, y);
      const TAnsi_Cell& a = rows[y - 1][x - 1];
      EXPECT_EQ(a.glyph, cp437::Glyph_Utf8(c.ch)) << x << "," << y;
      EXPECT_EQ(a.fg, c.attr & 15) << x << "," << y;
      EXPECT_EQ(a.bg, (c.attr >> 4) & 7) << x << "," << y;
      EXPECT_EQ(a.blink, (c.attr & 0x80) != 0) << x << "," << y;
    }
  }
  // Each row ends with the reset, so that cat leaves the terminal as it was.
  EXPECT_EQ(Screen_Dump_Ansi().substr(Screen_Dump_Ansi().size() - 5), "\x1b[0m\n");
}

// While the overview's graphics use bit 7 for the bright half of the
// background, the dump shows it so and nothing blinks.
TEST_F(Screen_Dump_Test, TheOverviewsBrightBackgroundsStayBright) {
  Put_Char(1, 1, 0xDF, 0x9E);  // yellow over light blue in graphics
  Graph.active = true;
  Graph.bright_backgrounds = true;
  const auto rows = Read_Ansi(Screen_Dump_Ansi());
  Graph_Reset();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][0].fg, 14);
  EXPECT_EQ(rows[0][0].bg, 9);
  EXPECT_FALSE(rows[0][0].blink);
}

TEST_F(Screen_Dump_Test, NothingIsOverwritten) {
  std::ofstream("quarn-001.txt") << "mine";
  std::ofstream("QUARN-002.ANS") << "mine too";  // another letter case counts as well
  fs::create_symlink(dir_ / "elsewhere", "quarn-003.ans");  // a link is not written through
  Draw_Something();
  const TScreen_Dump d = Write_Screen_Dump();
  ASSERT_TRUE(d.ok) << d.message;
  EXPECT_EQ(d.text_name, "quarn-004.txt");
  EXPECT_EQ(d.ansi_name, "quarn-004.ans");
  EXPECT_EQ(Read("quarn-004.txt"), Screen_Dump_Text());
  EXPECT_EQ(Read("quarn-004.ans"), Screen_Dump_Ansi());
  EXPECT_EQ(Read("quarn-001.txt"), "mine");
  EXPECT_EQ(Read("QUARN-002.ANS"), "mine too");
  EXPECT_FALSE(fs::exists("quarn-002.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  EXPECT_EQ(d.message, "Bildschirm gespeichert:;quarn-004.txt und quarn-004.ans");
  EXPECT_EQ(Write_Screen_Dump().text_name, "quarn-005.txt");
}

TEST_F(Screen_Dump_Test, ADirectoryThatCannotBeWrittenIsTold) {
  // The current directory is gone: nothing can be created in it.
  fs::create_directories(dir_ / "gone");
  fs::current_path(dir_ / "gone");
  fs::remove(dir_ / "gone");
  const TScreen_Dump d = Write_Screen_Dump();
  EXPECT_FALSE(d.ok);
  EXPECT_NE(d.message.find(";;Kann Datei quarn-001.txt nicht anlegen!"), std::string::npos) << d.message;
  fs::current_path(dir_);
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator());
}

// F11 on any screen: the files of the screen as it was, a notice that goes
// away by itself, and the key never reaches the screen.
TEST_F(Screen_Dump_Test, TheKeyWritesTheScreenAndIsTakenAway) {
  Install_Screen_Dump_Key();
  Draw_Something();
  const std::string shown = hb->Text(1, 1, 80, 50);
  for (uint8_t scan : {Screen_Dump_Key, Screen_Dump_Key_Shifted}) Ext(scan);
  Key('x');
  TEvent ev;
  WaitEvent(ev);
  EXPECT_TRUE(ev.Is_Char('x'));
  EXPECT_EQ(Read("quarn-001.txt"), shown + "\n");
  EXPECT_EQ(Read("quarn-002.txt"), shown + "\n");
  EXPECT_TRUE(fs::exists("quarn-002.ans"));
  EXPECT_FALSE(fs::exists("quarn-003.txt"));
  // The notice was shown, and the screen is as it was.
  EXPECT_EQ(Cells(1, 1, 80, 50), shown);
}

TEST_F(Screen_Dump_Test, TheNoticeSaysWhatWasWritten) {
  Draw_Something();
  // The notice as it stands while it is shown: the backend presents it
  // before the pause.
  struct Notice_Backend : platform::Headless_Backend {
    std::string during;
    void Present(const platform::Cell* cells, int rows, int c, int r, platform::Cursor_Shape s) override {
      Headless_Backend::Present(cells, rows, c, r, s);
      const std::string t = Text(1, 1, 80, 50);
      if (t.find("Bildschirm gespeichert") != std::string::npos) during = t;
    }
  };
  auto b = std::make_unique<Notice_Backend>();
  Notice_Backend* nb = b.get();
  platform::Install_Backend(std::move(b));
  EXPECT_TRUE(Screen_Dump_Now());
  EXPECT_NE(nb->during.find("quarn-001.txt und quarn-001.ans"), std::string::npos) << nb->during;
  EXPECT_EQ(nb->Text(1, 1, 80, 50).find("Bildschirm gespeichert"), std::string::npos);
  hb = nullptr;
}

}  // namespace
