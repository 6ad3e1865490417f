// The editor in a real terminal: a file opened in tmux at 80 x 50, typed
// into, a block marked and copied, a word found, saved with Ctrl-K D; the
// file on disk checked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The screen row (1-based) that holds a text, with its colour sequences.
std::string Row_With(e2e::Tmux_Session& t, const std::string& text) {
  std::string screen = t.Screen(true);
  size_t p = screen.find(text);
  if (p == std::string::npos) return "";
  size_t b = screen.rfind('\n', p);
  b = b == std::string::npos ? 0 : b + 1;
  return screen.substr(b, screen.find('\n', p) - b);
}

TEST(Editor_In_Tmux, Type_Mark_Find_Copy_And_Save) {
  if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux_Session t("editor");
  {
    std::ofstream f(t.Dir() / "BEFEHLE.TXT", std::ios::binary);
    f << "EINHEIT 1\r\nLERNE Bogenschiessen\r\nEINHEIT 2\r\nARBEITE\r\n";
  }
  t.Start(std::string(EDITOR_DEMO_PATH) + " BEFEHLE.TXT; sleep 5");
  ASSERT_TRUE(t.Wait_Screen(" BEFEHLE.TXT  Zeile 1     Spalte 1   Einfügemodus   Zeilenumbruch Aus")) << t.Screen();
  EXPECT_NE(t.Screen().find("│LERNE Bogenschiessen"), std::string::npos) << t.Screen();

  // a new last line
  t.Send({"C-q", "c", "End", "Enter"});
  t.Send({"-l", "NACH Norden"});
  ASSERT_TRUE(t.Wait_Screen("│NACH Norden")) << t.Screen();
  EXPECT_NE(t.Screen().find("*BEFEHLE.TXT  Zeile 5/1   Spalte 12"), std::string::npos) << t.Screen();

  // lines 1 and 2 as the block: shown in the block colour, named in the status
  t.Send({"C-q", "r", "C-k", "b", "Down", "Down", "C-k", "k"});
  ASSERT_TRUE(t.Wait_Screen("Zeilenumbruch Aus Block")) << t.Screen();
  EXPECT_NE(Row_With(t, "EINHEIT 1").find("\x1b[47mEINHEIT 1"), std::string::npos) << Row_With(t, "EINHEIT 1");
  EXPECT_EQ(Row_With(t, "EINHEIT 2").find("\x1b[47mEINHEIT 2"), std::string::npos) << Row_With(t, "EINHEIT 2");

  // find from the start of the text: the cursor goes behind the word
  t.Send({"C-q", "r", "C-q", "f"});
  ASSERT_TRUE(t.Wait_Screen("Suche:")) << t.Screen();
  t.Send({"-l", "Bogen"});
  t.Send({"Enter"});
  ASSERT_TRUE(t.Wait_Screen("Wahl (BCGNUW):")) << t.Screen();
  t.Send({"Enter"});
  t.Send({"-l", "!"});
  ASSERT_TRUE(t.Wait_Screen("│LERNE Bogen!schiessen")) << t.Screen();

  // the block copied behind the last line
  t.Send({"C-q", "c", "End", "Enter", "C-k", "c"});
  ASSERT_TRUE(t.Wait([&] { return Occurrences(t.Screen(), "│EINHEIT 1 ") == 2; })) << t.Screen();

  // Ctrl-K D saves and leaves; the old file is kept as the backup
  t.Send({"C-k", "d"});
  ASSERT_TRUE(t.Wait_Screen("Editor beendet: 0")) << t.Screen();
  EXPECT_EQ(e2e::Read_File(t.Dir() / "BEFEHLE.TXT"),
            "EINHEIT 1\r\nLERNE Bogen!schiessen\r\nEINHEIT 2\r\nARBEITE\r\nNACH Norden\r\n"
            "EINHEIT 1\r\nLERNE Bogen!schiessen\r\n");
  EXPECT_EQ(e2e::Read_File(t.Dir() / "BEFEHLE.BAK"), "EINHEIT 1\r\nLERNE Bogenschiessen\r\nEINHEIT 2\r\nARBEITE\r\n");
  // the screen under the editor is given back
  EXPECT_EQ(t.Screen().find("BEFEHLE.TXT"), std::string::npos) << t.Screen();
}

}  // namespace
