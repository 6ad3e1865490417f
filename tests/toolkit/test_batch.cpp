// The boxes without a terminal (quarn --batch): a message is one line on
// standard error, a question is answered by --yes or ends the run, and no
// box waits for a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

class Batch_Test : public Toolkit_Test {
 protected:
  void SetUp() override {
    Toolkit_Test::SetUp();
    Batch_On(false);
  }
  void Batch_On(bool yes) {
    Batch.on = true;
    Batch.yes = yes;
    Batch.write_line = [this](const std::string& line) { lines.push_back(line); };
  }
  std::vector<std::string> lines;
};

// No key is queued in these tests: a box that waited would throw
// Input_Exhausted.
TEST_F(Batch_Test, AMessageIsOneLineAndNothingWaits) {
  struct Case {
    std::string text;
    int mode;
    std::string line;
  } cases[] = {
      {"Karte in Datei MAP.TXT gespeichert.", Info_Note, "quarn: Karte in Datei MAP.TXT gespeichert."},
      {"002 Datei nicht gefunden;;  Kann Datei MAP.TXT nicht anlegen!  ", Info_Back,
       "quarn: 002 Datei nicht gefunden Kann Datei MAP.TXT nicht anlegen!"},
      {C("Der Kartenausschnitt ist zu groß;und wird abgeschnitten."), Info_Note | Info_Timeout,
       "quarn: Der Kartenausschnitt ist zu groß und wird abgeschnitten."},
      // The option words are taken out, unless the text is literal.
      {"PLAINerste;zweite", Info_Plain, "quarn: erste zweite"},
      {"Datei PLAIN.TXT fehlt", Info_Note | Info_Literal, "quarn: Datei PLAIN.TXT fehlt"},
      // A name from a report cannot send a terminal sequence.
      {"Region \x1b[2J\x07", Info_Moment, "quarn: Region ←[2J•"},
  };
  const std::string before = Cells(1, 1, 80, 50);
  for (const auto& c : cases) {
    lines.clear();
    EXPECT_EQ(INFO(c.text, c.mode), '?') << c.line;
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
  EXPECT_EQ(Cells(1, 1, 80, 50), before);
  EXPECT_EQ(Wait_Key(), platform::C_ENTER);
}

TEST_F(Batch_Test, AQuestionEndsTheRunUnlessYesAnswersIt) {
  for (int type : {Info_Yes_No, Info_No_Yes, Info_Yes_No_Esc, Info_No_Yes_Esc}) {
    Batch_On(false);
    lines.clear();
    EXPECT_EQ(Exit_Code([&] { INFO("Es exisitiert eine veraltete Befehlsdatei;;Trotzdem fortfahren?", type); }),
              Exit_No_Answer)
        << type;
    ASSERT_EQ(lines.size(), 1u) << type;
    EXPECT_EQ(lines[0].rfind("quarn: Es exisitiert eine veraltete Befehlsdatei Trotzdem fortfahren? -- ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("--yes"), std::string::npos) << lines[0];

    Batch_On(true);
    lines.clear();
    EXPECT_EQ(INFO("Beenden ?", type), 'J') << type;
    EXPECT_EQ(lines, std::vector<std::string>{"quarn: Beenden ? J"});
  }
}

// A box that stays is drawn for its caller to take away again, and says
// nothing: it only tells that something is under way.
TEST_F(Batch_Test, ABoxThatStaysIsDrawnAsAlways) {
  EXPECT_EQ(INFO("Erstellen der BefehleSTAYON", Info_At_Once | Info_Bare), '?');
  EXPECT_NE(Cells(1, 1, 80, 50).find("Erstellen der Befehle"), std::string::npos);
  Pop_Splash();
  EXPECT_EQ(Cells(1, 1, 80, 50).find("Erstellen der Befehle"), std::string::npos);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Batch_Test, AnInputBoxTakesTheOfferedTextWithYes) {
  std::string name = "units.txt   ";
  EXPECT_EQ(Exit_Code([&] { Ask_Text("Ausgabe der Einheitennummern in Datei :", name); }), Exit_No_Answer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("quarn: Ausgabe der Einheitennummern in Datei : units.txt -- ", 0), 0u) << lines[0];

  Batch_On(true);
  lines.clear();
  EXPECT_TRUE(Ask_Text("Ausgabe der Einheitennummern in Datei :", name));
  EXPECT_EQ(name, "units.txt   ");
  EXPECT_EQ(lines, std::vector<std::string>{"quarn: Ausgabe der Einheitennummern in Datei : units.txt J"});
}

TEST_F(Batch_Test, TheEditorsMessageBoxes) {
  // Shown and removed at once, or left standing: drawn, no line.
  EXPECT_EQ(Message_Box("weg", std::string(1, '\0')), 0);
  EXPECT_EQ(Message_Box("steht", std::string(1, '\1')), 0);
  EXPECT_NE(Cells(1, 1, 80, 50).find("steht"), std::string::npos);
  Close_Message_Box();
  EXPECT_TRUE(lines.empty());
  // Any key: a line.
  EXPECT_EQ(Message_Box("Suchtext nicht gefunden", "\x03"), platform::C_ENTER);
  EXPECT_EQ(lines, std::vector<std::string>{"quarn: Suchtext nicht gefunden"});
  // An answer: a question.
  EXPECT_EQ(Exit_Code([] { Message_Box("Datei speichern?", "BUTTONS=Ja Nein"); }), Exit_No_Answer);
  Batch_On(true);
  EXPECT_EQ(Message_Box("Datei speichern?", "JN"), 'J');
}

TEST_F(Batch_Test, AnInternalErrorIsALineAndEndsWithoutAKey) {
  EXPECT_EQ(Exit_Code([] { Internal_Error("Datei kaputt;zweite Zeile"); }), 5);
  EXPECT_EQ(lines, std::vector<std::string>{"quarn: Interner Fehler : Datei kaputt zweite Zeile"});
}

}  // namespace
