// The toolkit in a real terminal: the demo program in tmux at 80 x 50, driven
// with keys and mouse reports, its screen read back and its output checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

// An SGR mouse report of the left button at a cell (1-based), as hex bytes
// for send-keys -H.
std::vector<std::string> Mouse_Report(int col, int row, bool press) {
  std::string text = "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + (press ? "M" : "m");
  std::vector<std::string> hex = {"-H"};
  for (unsigned char c : text) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex.push_back(buf);
  }
  return hex;
}

TEST(Toolkit_In_Tmux, PickerQuestionsAndForm) {
  if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux_Session t("toolkit");
  auto out = t.Dir() / "demo.out";
  // the pane stays a moment after the program, to show how it left the terminal
  t.Start(std::string(DEMO_PATH) + " " + out.string() + "; sleep 5");
  ASSERT_TRUE(t.Wait_Screen("Gelände wählen")) << t.Screen();
  std::string screen = t.Screen();
  EXPECT_NE(screen.find("Toolkit-Demo"), std::string::npos);
  EXPECT_NE(screen.find(" Wüste"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ENTER: Auswahl  ESC: Ende"), std::string::npos);

  // type-ahead search for "Berge", then ENTER
  t.Send({"B"});
  t.Send({"Enter"});
  ASSERT_TRUE(t.Wait_Screen("Ja     Nein")) << t.Screen();
  EXPECT_NE(t.Screen().find("Weiter zur Eingabe?"), std::string::npos);
  EXPECT_NE(e2e::Read_File(out).find("Auswahl: Berge\n"), std::string::npos);
  EXPECT_NE(t.Screen().find("Achtung"), std::string::npos);

  // the first question answered with the mouse on "Ja" (row 26, columns 30 to 33)
  t.Send(Mouse_Report(31, 26, true));
  t.Send(Mouse_Report(31, 26, false));
  ASSERT_TRUE(t.Wait([&] { return t.Screen().find("Wirklich?") != std::string::npos &&
                                  t.Screen().find("Ja     Nein") != std::string::npos; }))
      << t.Screen();
  // the second with the keys: Right to "Nein", ENTER
  t.Send({"Right"});
  t.Send({"Enter"});
  ASSERT_TRUE(t.Wait_Screen("Einheit")) << t.Screen();
  screen = t.Screen();
  EXPECT_NE(screen.find("Name   : Kai"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Anzahl : 1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Burg   : N"), std::string::npos) << screen;

  // the form: append to the name (End goes to its last letter), a new
  // count, the castle switch, Ctrl-W
  t.Send({"End"});
  t.Send({"Right"});
  t.Send({"-l", "ra"});
  t.Send({"Tab"});
  t.Send({"-l", "12"});
  t.Send({"Tab"});
  t.Send({"-l", "j"});
  ASSERT_TRUE(t.Wait_Screen("Burg   : J")) << t.Screen();
  EXPECT_NE(t.Screen().find("Name   : Kaira"), std::string::npos) << t.Screen();
  t.Send({"C-w"});
  // the box comes row by row: the foot is its last text row
  ASSERT_TRUE(t.Wait_Screen("Weiter mit jeder Taste !")) << t.Screen();
  EXPECT_NE(t.Screen().find("Fertig."), std::string::npos);
  t.Send({"Enter"});
  ASSERT_TRUE(t.Wait([&] { return e2e::Read_File(out).find("Ende: 0") != std::string::npos; })) << t.Screen();
  EXPECT_EQ(e2e::Read_File(out),
            "Auswahl: Berge\n"
            "Frage 1: J\n"
            "Frage 2: N\n"
            "Name: Kaira\n"
            "Anzahl: 12\n"
            "Burg: J\n"
            "Formular: 0\n"
            "Ende: 0\n");
  ASSERT_TRUE(t.Wait_Screen("Demo beendet.")) << t.Screen();
  EXPECT_EQ(t.Screen().find("Toolkit-Demo"), std::string::npos) << t.Screen();  // the screen was handed back
}

}  // namespace
