// INFO boxes and their companions: Button_Bar, Wait_Key, Wait_Box, Ask_Text
// and the editor's Message_Box.
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using platform::Button_Left;
using platform::Button_Right;

// Drives the box functions with queued keys and clicks, then compares the answer, the cells drawn
// and what is left on the window and splash stacks. Input has to be queued before the call,
// because the call runs through on it. Until_Wait is used where the queue holds no answer, so the
// box still stands when its cells are read. Tests with a table of cases call Fresh between them,
// so that one case does not start on the screen or input of another.
class Boxes_Test : public Toolkit_Test {
 protected:
  void SetUp() override {
    Toolkit_Test::SetUp();
    // The attribute is set before the clearing, which paints with it. The blank cells expected
    // around a box depend on this start.
    Scr.out_attr = Colors.Normal();
    Clear_Area(1, 1, 80, 50);
  }
};

// The width is at least 30: the text has 16 characters and would need 20. The box is centred on
// the 80 by 50 screen, so it starts at column (80 - 30) / 2 + 1 = 26 and row (50 - 5) / 2 + 1 =
// 23. The five rows are two frame rows, title, text and foot.
TEST_F(Boxes_Test, OneLineNoteIsFiveRowsAndThirtyWide) {
  Until_Wait([] { INFO("Keine Kommentare", Info_Note); });
  EXPECT_EQ(Shown(26, 23, 55, 27),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "█         Hinweis :          █\n"
            "█      Keine Kommentare      █\n"
            "█  Weiter mit jeder Taste !  █\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  // The rows just above and below must stay blank, one column further out on both sides, so a box
  // that is too large or casts a shadow shows up here.
  EXPECT_EQ(Shown(25, 22, 56, 22), std::string(32, ' '));
  EXPECT_EQ(Shown(25, 28, 56, 28), std::string(32, ' '));
  EXPECT_EQ(hb->At(30, 24).attr, Colors.title_attr);
  EXPECT_EQ(hb->At(30, 26).attr, Colors.foot_attr);
  EXPECT_EQ(hb->At(30, 25).attr, Colors.Interior());
  EXPECT_EQ(hb->At(26, 25).attr, Colors.Frame());
}

TEST_F(Boxes_Test, EveryTypeHasItsTitleFootAndHeight) {
  struct Case {
    int type;
    const char* title;  // row 2 of the box, or "" when the type has none
    const char* foot;   // the foot row, or ""
    int height;         // for a text of two lines
  } cases[] = {
      {0, "Hinweis :", "Weiter mit jeder Taste !", 6},
      {1, "Hinweis :", "Zurück mit jeder Taste !", 6},
      {4, "", "Moment bitte!", 4},
      {5, "", "", 2},
      {6, "", "", 6},
      {7, "Eingabe", "Abbruch mit ESC", 6},
      {10, "Entwicklung", "Taste...", 6},
  };
  // The height decides the first row: 6 rows start at (50 - 6) / 2 + 1 = 23, 4 rows at 24 and 2
  // rows at 25. The row before and the row after are blank, which fixes the height from both ends.
  for (const auto& c : cases) {
    Fresh();
    Until_Wait([&] { INFO("erste Zeile;zweite", c.type); });
    const int y = (50 - c.height) / 2 + 1;
    EXPECT_EQ(Shown(26, y - 1, 55, y - 1), std::string(30, ' ')) << c.type;
    EXPECT_EQ(Shown(26, y, 26, y), "█") << c.type;
    EXPECT_EQ(Shown(26, y + c.height - 1, 26, y + c.height - 1), "█") << c.type;
    EXPECT_EQ(Shown(26, y + c.height, 55, y + c.height), std::string(30, ' ')) << c.type;
    std::string box = Shown(26, y, 55, y + c.height - 1);
    EXPECT_NE(box.find("erste Zeile"), std::string::npos) << c.type;
    EXPECT_NE(box.find("zweite"), std::string::npos) << c.type;
    if (*c.title) {
      EXPECT_NE(Shown(26, y + 1, 55, y + 1).find(c.title), std::string::npos) << c.type;
    }
    if (*c.foot) {
      EXPECT_NE(box.find(c.foot), std::string::npos) << c.type;
    }
    // This type has no title, so the text follows the top row directly, and the foot stands in the
    // last row in place of a plain frame. An odd remainder goes to the right: 11 characters in 26
    // columns get 7 blanks before and 8 after.
    if (c.type == 4) {
      EXPECT_EQ(Shown(28, y + 1, 53, y + 2), "       erste Zeile        \n" "          zweite          ");
      EXPECT_NE(Shown(26, y + 3, 55, y + 3).find("Moment bitte!"), std::string::npos);
    }
  }
}

// The order in the type's name gives the default button that Enter takes, while the buttons stay
// in the order Ja, Nein, Abbruch. The arrows and the blank move the choice from there: right from
// Nein reaches Abbruch, which answers 27 like ESC, and the blank on the last of two buttons wraps
// round to Ja. Letters answer at once, in capitals.
TEST_F(Boxes_Test, AnswersOfTheQuestionTypes) {
  struct Case {
    int type;
    std::function<void(Boxes_Test&)> keys;
    char answer;
  } cases[] = {
      {Info_No_Yes, [](Boxes_Test& t) { t.Key(13); }, 'N'},
      {Info_Yes_No, [](Boxes_Test& t) { t.Key(13); }, 'J'},
      {Info_Yes_No, [](Boxes_Test& t) { t.Key(27), t.Key('n'); }, 'N'},  // ESC is not allowed
      {Info_Yes_No, [](Boxes_Test& t) { t.Ext(platform::K_RIGHT), t.Key(13); }, 'N'},
      {Info_Yes_No, [](Boxes_Test& t) { t.Ext(platform::K_LEFT), t.Key(13); }, 'N'},  // wraps around
      {Info_No_Yes, [](Boxes_Test& t) { t.Key(' '), t.Key(13); }, 'J'},
      {Info_No_Yes, [](Boxes_Test& t) { t.Key('j'); }, 'J'},
      {Info_Yes_No_Esc, [](Boxes_Test& t) { t.Key(27); }, 27},
      {Info_Yes_No_Esc, [](Boxes_Test& t) { t.Key(13); }, 'J'},
      {Info_No_Yes_Esc, [](Boxes_Test& t) { t.Key(13); }, 'N'},
      {Info_No_Yes_Esc, [](Boxes_Test& t) { t.Ext(platform::K_RIGHT), t.Key(13); }, 27},
      {Info_Yes_No_Esc, [](Boxes_Test& t) { t.Key('n'); }, 'N'},
  };
  for (const auto& c : cases) {
    Fresh();
    c.keys(*this);
    EXPECT_EQ(INFO("Beenden ?", c.type), c.answer) << "type " << c.type;
    // An answered question must leave neither a window nor a standing box behind, whichever way it
    // was answered.
    EXPECT_EQ(Window_Depth(), 0);
    EXPECT_TRUE(Splash.stack.empty());
  }
  // A box that asks nothing answers '?' whatever key ends it, so callers cannot tell the keys
  // apart.
  Fresh();
  Key('x');
  EXPECT_EQ(INFO("Keine Kommentare", Info_Back), '?');
}

TEST_F(Boxes_Test, QuestionBoxButtons) {
  Until_Wait([] { INFO("Beenden ?", Info_No_Yes); });
  EXPECT_EQ(Shown(26, 23, 55, 27),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "█          Achtung           █\n"
            "█         Beenden ?          █\n"
            "█    Ja     Nein             █\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  // Column 30 is the blank before the J, so this also checks that the button's colour reaches
  // beyond its word.
  EXPECT_EQ(hb->At(30, 26).attr, Attr(0, 7));        // "Ja"
  EXPECT_EQ(hb->At(38, 26).attr, Colors.Emphasis());  // "Nein", the default
  Fresh();
  Until_Wait([] { INFO("Weitere Fehler anzeigen?", Info_Yes_No_Esc); });
  // Three buttons need a wider box: column 26, where the 30 wide box has its frame, is blank here.
  EXPECT_EQ(Shown(25, 26, 51, 26), "  Ja       Nein     Abbruch");
}

// A click answers at once, without Enter, and overrides the default, which is Ja in both boxes.
// The columns must match the layout of the buttons: "Nein" covers columns 38 to 41 in the first
// box.
TEST_F(Boxes_Test, ButtonsAnswerAClick) {
  hb->Push_Click(39, 26);  // on "Nein"
  EXPECT_EQ(INFO("Beenden ?", Info_Yes_No), 'N');
  Fresh();
  hb->Push_Click(47, 26);  // on "Abbruch"
  EXPECT_EQ(INFO("Beenden ?", Info_Yes_No_Esc), 27);
}

TEST_F(Boxes_Test, StayOnLeavesTheBoxStanding) {
  const auto before = Scr.cells;
  // No key is queued, so the call must return by itself. The box is then held on Splash.stack
  // until Pop_Splash, which puts back the cells that were under it.
  EXPECT_EQ(INFO("Karte wird geladen;STAYON", Info_Moment), '?');
  EXPECT_NE(Shown(1, 1, 80, 50).find("Karte wird geladen"), std::string::npos);
  EXPECT_EQ(Splash.stack.size(), 1u);
  Pop_Splash();
  EXPECT_TRUE(Scr.cells == before);
  // the word is found in any case and taken out of the text
  INFO("Keine eigenen Einheiten!stayon", Info_Back);
  EXPECT_NE(Cells(1, 1, 80, 50).find("Keine eigenen Einheiten!  "), std::string::npos);
  Pop_Splash();
}

// Names and other outside text go in literally: their option words are text.
TEST_F(Boxes_Test, LiteralTextKeepsItsOptionWords) {
  // If the option word counted here, the box would stay on Splash.stack and the queued blank would
  // not be needed. The empty stack and the restored cells show that it was an ordinary box.
  const auto before = Scr.cells;
  Key(' ');
  EXPECT_EQ(INFO("stayon plain nicht gefunden", Info_Back | Info_Literal), '?');
  EXPECT_EQ(Splash.stack.size(), 0u);  // waited for the key, nothing left standing
  EXPECT_TRUE(Scr.cells == before);
  Until_Wait([] { INFO("stayon plain nicht gefunden", Info_Back | Info_Literal); });
  EXPECT_NE(Shown(1, 1, 80, 50).find("stayon plain nicht gefunden"), std::string::npos);
}

TEST_F(Boxes_Test, PlainStartsTheLinesAtTheLeftEdge) {
  // Taking out PLAIN leaves an empty first line, because the separator after it stays. The other
  // lines begin right behind the frame instead of being centred, which keeps columns such as the
  // colons aligned.
  Until_Wait([] { INFO("PLAIN;blr   : 10;bsave : 12", Info_Note); });
  // lines "", "blr   : 10", "bsave : 12": box of 7 rows from row 22
  EXPECT_EQ(Shown(26, 25, 37, 26), "█blr   : 10 \n" "█bsave : 12 ");
}

// The eleven separators make twelve lines, and with title, foot and two frame rows that is 16
// rows. At 15 ms a row this takes 240 ms, a little over 4 ticks of about 55 ms, so the bound of 3
// leaves room for rounding. Info_At_Once must not let the clock move at all.
TEST_F(Boxes_Test, AtOnceOrRowByRow) {
  Key('x');
  uint32_t t = platform::Ticks();
  INFO("schnell", Info_Note | Info_At_Once);
  uint32_t at_once = platform::Ticks() - t;
  Gap();
  Key('x');
  t = platform::Ticks();
  INFO("langsam;;;;;;;;;;;", Info_Note);
  uint32_t row_by_row = platform::Ticks() - t;
  EXPECT_EQ(at_once, 0u);
  EXPECT_GE(row_by_row, 3u);  // 16 rows with 15 ms each
}

// Ten seconds at 18.2 ticks a second are 182 ticks. Info_At_Once keeps the drawing time out of the
// measurement. A key still ends the wait early, as the second call shows.
TEST_F(Boxes_Test, TheTimeoutBitWaitsTenSeconds) {
  uint32_t t = platform::Ticks();
  EXPECT_EQ(INFO("Gleich geht es weiter", Info_Note | Info_Timeout | Info_At_Once), '?');
  uint32_t gone = platform::Ticks() - t;
  EXPECT_GE(gone, 182u);
  EXPECT_LE(gone, 185u);
  EXPECT_EQ(Window_Depth(), 0);
  Key('x');
  t = platform::Ticks();
  INFO("Gleich geht es weiter", Info_Note | Info_Timeout | Info_At_Once);
  EXPECT_LT(platform::Ticks() - t, 2u);
}

// Of three keys queued without a pause the box drops x, takes y as its answer and leaves z for the
// next reader. With a Gap after x nothing is dropped: x answers the box and y is left over.
TEST_F(Boxes_Test, AKeyTypedAheadIsThrownAway) {
  Key('x');
  Key('y');
  Key('z');
  INFO("eins", Info_Note);
  TEvent ev;
  WaitEvent(ev);
  EXPECT_EQ(ev.ch, 'z');
  // Neither the box nor WaitEvent leaves its key here, unlike Wait_Key, which records what it
  // returns.
  EXPECT_EQ(Input.last_key.ch, 0);
  Key('x');
  Gap();
  Key('y');
  INFO("zwei", Info_Note);
  WaitEvent(ev);
  EXPECT_EQ(ev.ch, 'y');
}

// A wrong call is reported on the screen and waits there for a key. The width limit is 78 columns
// including 4 for frame and margin, so 74 characters still fit and 75 do not.
TEST_F(Boxes_Test, FaultsOfTheCaller) {
  struct Case {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[] { INFO("x", 11); }, "Ungültiger Befehl im 2. Parameter von INFO!"},
      {[] { INFO("x;stayon", Info_Note | Info_Timeout); }, "Timeout und StayOn zusammen ist nicht sinnvoll!"},
      {[] { INFO(std::string(75, 'w'), Info_Note); }, "Zeichenkette ist zu lang für INFO !"},
  };
  for (const auto& c : cases) {
    Fresh();
    Until_Wait(c.call);
    EXPECT_NE(Shown(1, 1, 80, 50).find(c.text), std::string::npos) << c.text;
  }
  // The refused text itself appears in the top row between asterisks. This reads the screen of the
  // last case, so the text that is too long must stay at the end of the table.
  EXPECT_EQ(Shown(1, 1, 77, 1), "*" + std::string(75, 'w') + "*");
  Fresh();
  Key(13);
  EXPECT_EQ(INFO(std::string(74, 'w'), Info_At_Once), '?');  // 78 wide is still fine
}

// Mouse buttons are turned into keys: left gives Enter, right gives ESC. Capitals follow the code
// page of the screen, where 0x84 becomes 0x8E. A function key has no character and returns 0, so a
// caller has to look at the scan code in Input.last_key.
TEST_F(Boxes_Test, WaitKeyUpperCasesAndTakesClicks) {
  struct Case {
    std::function<void(Boxes_Test&)> input;
    char key;
  } cases[] = {
      {[](Boxes_Test& t) { t.Key('a'); }, 'A'},
      {[](Boxes_Test& t) { t.Key(0x84); }, static_cast<char>(0x8E)},  // ä
      {[](Boxes_Test& t) { t.hb->Push_Click(5, 5, Button_Left); }, 13},
      {[](Boxes_Test& t) { t.hb->Push_Click(5, 5, Button_Right); }, 27},
      {[](Boxes_Test& t) { t.Ext(platform::K_F1); }, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    c.input(*this);
    EXPECT_EQ(Wait_Key(), c.key);
    EXPECT_EQ(static_cast<char>(Input.last_key.ch), c.key);
    EXPECT_TRUE(Input.stack.empty());
  }
  // Still the key of the last case, so F1 has to stay at the end of the table.
  EXPECT_EQ(Input.last_key.scan, platform::K_F1);
  // Without interactive input the call must answer Enter by itself, since no key is queued.
  Input.interactive = false;
  EXPECT_EQ(Wait_Key(), 13);
}

TEST_F(Boxes_Test, ButtonBarLayoutAndHotKeys) {
  Set_Cursor(10, 5);
  Key('e');
  // A button's hot key is its first letter that no earlier button has. Ja takes J and Nein takes
  // N, so Jein falls back to E, and that letter is also the answer.
  EXPECT_EQ(Button_Bar("Ja  Nein  Jein", 1, true, false), 'E');  // J and N are taken
  Set_Cursor(10, 5);
  // The number picks the button chosen at the start, counted from 1. The third one begins at
  // column 22, where both the emphasis and the cursor must be.
  Until_Wait([] { Button_Bar("Ja  Nein  Jein", 3, true, false); });
  EXPECT_EQ(Shown(10, 5, 25, 5), " Ja   Nein  Jein");
  EXPECT_EQ(hb->At(22, 5).attr, Colors.Emphasis());
  EXPECT_EQ(hb->Cursor_Col(), 22);
  Fresh();
  Set_Cursor(10, 5);
  // With the third argument false the buttons stand below each other, one to a row.
  Until_Wait([] { Button_Bar("Eins Zwei", 1, false, false); });
  EXPECT_EQ(Shown(10, 5, 13, 6), "Eins\nZwei");
  Fresh();
  const auto before = Scr.cells;
  Set_Cursor(10, 5);
  Key(27);
  // The last argument allows ESC. Afterwards the bar restores the cells and the cursor column, so
  // the calls below can go on without setting the cursor again.
  EXPECT_EQ(Button_Bar("Ok Abbruch", 1, true, true), 27);
  EXPECT_TRUE(Scr.cells == before);  // the buttons are gone
  EXPECT_EQ(Scr.cur_col, 10);
  Key('x');
  EXPECT_EQ(Button_Bar("Weiter", 1, true, false), 'W');  // one button: any key
  // With two buttons a key that belongs to neither is passed over, and Enter then takes the chosen
  // one.
  Key('x');
  Key(13);
  EXPECT_EQ(Button_Bar("Weiter Ende", 1, true, false), 'W');
  Key(13);
  Button_Bar("Ja Nein STAYON", 1, true, false);
  EXPECT_EQ(Cells(10, 5, 18, 5), " Ja  Nein");
}

// The old area code must not be taken for a button of the new box. Enter then has to find the
// default, Nein, still chosen; any other answer would come from the old click.
TEST_F(Boxes_Test, AClickLeftFromAnotherScreenChoosesNoButton) {
  // codes of other screens' areas: a whole-screen area, a button, a field
  for (int code : {0, 5, 1000, 32769}) {
    Fresh();
    Stale_Click(code);
    Key(13);
    EXPECT_EQ(INFO("Beenden ?", Info_No_Yes), 'N') << code;
  }
}

TEST_F(Boxes_Test, WaitBoxStaysUntilClosed) {
  const auto before = Scr.cells;
  Wait_Box();
  EXPECT_EQ(Shown(32, 24, 48, 26),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "█ Moment Bitte! █\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  Close_Wait_Box();
  EXPECT_TRUE(Scr.cells == before);
  // The text is cut to 76 characters, so that with 4 columns for frame and margin the box just
  // fills the 80 columns.
  Wait_Box(std::string(100, 'x'));
  EXPECT_EQ(Cells(1, 25, 80, 25), "█ " + std::string(76, 'x') + " █");
  Close_Wait_Box();
}

// The prefix is found in any case, and the answer is the hot key of the button, not its number.
// Enter takes the first one.
TEST_F(Boxes_Test, MessageBoxButtons) {
  Key('n');
  EXPECT_EQ(Message_Box("Datei speichern?", "BUTTONS=Ja Nein"), 'N');
  Key(13);
  EXPECT_EQ(Message_Box("Datei speichern?", "buttons=Ja Nein"), 'J');
  Until_Wait([] { Message_Box("Datei speichern?", "BUTTONS=Ja Nein"); });
  EXPECT_NE(Shown(1, 1, 80, 50).find("  Ja  Nein "), std::string::npos);
  EXPECT_EQ(Window_Depth(), 2);  // the box and what is under its buttons
}

TEST_F(Boxes_Test, MessageBoxLayout) {
  // The code \x02 puts a still hint into the bottom frame; \x03 makes it scroll and \x04 makes it
  // blink.
  Until_Wait([] { Message_Box("Suchtext nicht gefunden", "\x02"); });
  // 23 characters, margin 2 each side: 27 wide, centred at column 41, 3 rows
  EXPECT_EQ(Shown(28, 24, 56, 27),
            "╔═════════════════════════╗  \n"
            "║ Suchtext nicht gefunden ║  \n"
            "╚═══ Taste drücken... ════╝  \n"
            "                             ");
}

TEST_F(Boxes_Test, MessageBoxHintScrollsAndBlinks) {
  // the scrolling hint waits in steps of two ticks; the idle hook ends the wait
  int polls = 0;
  // The scrolling hint polls instead of blocking on a key, so the hook has to end it by throwing
  // what an empty queue throws.
  Input.idle_hook = [&] {
    if (++polls > 3) throw platform::Input_Exhausted{};
  };
  Until_Wait([] { Message_Box("Suchtext nicht gefunden", "\x03"); });
  // One step on from the still hint: the text has moved a column to the left and its leading blank
  // has come round to the end.
  EXPECT_EQ(Shown(28, 26, 54, 26), "╚═══Taste drücken...  ════╝");
  Fresh();
  Until_Wait([] { Message_Box("Suchtext nicht gefunden", "\x04"); });
  // Bit 0x80 of the attribute makes the cell blink. Column 33 is the T of the hint.
  EXPECT_EQ(hb->At(33, 26).attr, Colors.Frame() | 0x80);
}

TEST_F(Boxes_Test, MessageBoxControlCodesAndAnswers) {
  const auto before = Scr.cells;
  // The string is built with a length, since a literal "\0" would turn into an empty string, and
  // an empty string stands for any key.
  EXPECT_EQ(Message_Box("weg", std::string(1, '\0')), 0);
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_EQ(Message_Box("steht", std::string(1, '\1')), 0);
  EXPECT_NE(Cells(1, 1, 80, 50).find("steht"), std::string::npos);
  Close_Message_Box();
  EXPECT_TRUE(Scr.cells == before);

  // A list of keys lets through just those keys, in capitals: for "JN" x and y are passed over and
  // n answers 'N'. An empty list takes any key. The timeout case queues nothing and answers 0,
  // which tells it from a key.
  struct Case {
    std::string text, keys;
    std::function<void(Boxes_Test&)> input;
    char answer;
  } cases[] = {
      {"Taste", "\x02", [](Boxes_Test& t) { t.Key('q'); }, 'Q'},
      {"Taste", "\x04", [](Boxes_Test& t) { t.Key('q'); }, 'Q'},
      {"Taste", "\x03", [](Boxes_Test& t) { t.Key('q'); }, 'Q'},
      {"Wahl", "JN", [](Boxes_Test& t) { t.Key('x'), t.Key('y'), t.Key('n'); }, 'N'},
      {"Wahl", "", [](Boxes_Test& t) { t.Key('x'); }, 'X'},
      {"Wahl", " X", [](Boxes_Test& t) { t.hb->Push_Click(3, 3); }, ' '},
      {"Zeit timeout=2", "JN", [](Boxes_Test&) {}, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    c.input(*this);
    EXPECT_EQ(Message_Box(c.text, c.keys), c.answer) << c.text << "/" << c.keys;
    EXPECT_EQ(Window_Depth(), 0);
  }
}

TEST_F(Boxes_Test, MessageBoxOptionsInTheText) {
  // The option stands in the second line but centres both. The longer line has 19 characters, so
  // "kurz" gets (19 - 4) / 2 = 7 blanks and the margin before it, and the odd one goes to the
  // right.
  Until_Wait([] { Message_Box("kurz;centertextviel laengere Zeile", "J"); });
  std::string screen = Shown(1, 1, 80, 50);
  EXPECT_NE(screen.find("║        kurz         ║"), std::string::npos) << screen;
  Fresh();
  uint32_t t = platform::Ticks();
  // Three seconds are 54.6 ticks, and no key is queued. The text keeps the blank that stood before
  // the option, so the box is one column wider than the words need.
  EXPECT_EQ(Message_Box("Ende in Kuerze timeout=3", ""), 0);
  EXPECT_GE(platform::Ticks() - t, 54u);
  // the option is not part of the text
  EXPECT_NE(Shown(1, 1, 80, 50).find("║ Ende in Kuerze  ║"), std::string::npos);
}

// Lines given one by one are shown as they stand; a line too long for the
// screen goes on in the next row, at a blank where it has one.
TEST_F(Boxes_Test, MessageBoxLinesAreShownAsTheyStand) {
  // Neither the separator nor the option words have a meaning here; centring is asked for by the
  // second argument instead.
  Until_Wait([] { Message_Box_Lines({"\";AG\" timeout=1", "centertext"}, false, "J"); });
  std::string screen = Shown(1, 1, 80, 50);
  EXPECT_NE(screen.find("║ \";AG\" timeout=1 ║"), std::string::npos) << screen;
  EXPECT_NE(screen.find("║ centertext      ║"), std::string::npos) << screen;
  Fresh();
  Until_Wait([] { Message_Box_Lines({"kurz", "viel laengere Zeile"}, true, "J"); });
  screen = Shown(1, 1, 80, 50);
  EXPECT_NE(screen.find("║        kurz         ║"), std::string::npos) << screen;

  // A row holds 74 characters. The first break falls at the blank behind "bb"; the 80 c have no
  // blank, so they are cut into 74 and 6. Both ways of passing the text must break it alike.
  const std::string words = std::string(70, 'a') + " bb " + std::string(80, 'c');
  for (bool lines : {false, true}) {
    Fresh();
    Until_Wait([&] { lines ? Message_Box_Lines({words}, false, "J") : Message_Box(words, "J"); });
    screen = Shown(1, 1, 80, 50);
    EXPECT_NE(screen.find("║ " + std::string(70, 'a') + " bb  ║"), std::string::npos) << screen;
    EXPECT_NE(screen.find("║ " + std::string(74, 'c') + " ║"), std::string::npos) << screen;
    EXPECT_NE(screen.find("║ cccccc" + std::string(68, ' ') + " ║"), std::string::npos) << screen;
  }
}

// The cursor is moved before typing, so the value is kept and X goes behind its last letter. ESC
// returns false and also empties the value, so a caller who wants to keep the old name needs a
// copy.
TEST_F(Boxes_Test, AskTextEditsTheValue) {
  std::string name = "BEFEHLE.TXT";
  Ext(platform::K_END);
  Ext(platform::K_RIGHT);
  Text("X");
  Key(13);
  EXPECT_TRUE(Ask_Text("Datei", name));
  EXPECT_EQ(name, "BEFEHLE.TXTX");
  Key(27);
  EXPECT_FALSE(Ask_Text("Datei", name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(Forms.escape_allowed);
  EXPECT_EQ(Window_Depth(), 0);
}

// A name typed into the box replaces the value offered; moving the cursor
// first keeps it for editing.
TEST_F(Boxes_Test, AskTextTypingReplacesTheValueOffered) {
  struct Case {
    const char* offered;
    std::function<void(Boxes_Test&)> keys;
    const char* result;
  } cases[] = {
      {"units.txt   ", [](Boxes_Test& t) { t.Text("meine.txt"); }, "meine.txt"},
      {"BEFEHLE.TXT", [](Boxes_Test& t) { t.Text("x"); }, "x"},
      {"BEFEHLE.TXT", [](Boxes_Test& t) { t.Ext(platform::K_HOME); t.Text("A"); }, "ABEFEHLE.TXT"},
  };
  // Trailing blanks are cut off before comparing, since the offered value may bring some along and
  // they are not part of the name.
  for (const auto& c : cases) {
    Fresh();
    std::string name = c.offered;
    c.keys(*this);
    Key(13);
    EXPECT_TRUE(Ask_Text("Datei", name)) << c.offered;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    EXPECT_EQ(name, c.result) << c.offered;
  }
}

// The value is edited inside a box built from the same kind of text, so a ';' in it could add
// rows. For these values the line is padded to 26 characters, which gives 30 columns from column
// 26 and seven rows, 22 to 28.
TEST_F(Boxes_Test, AskTextValueCannotChangeTheBox) {
  // a file name holding ';' and the option words of INFO texts
  for (std::string value : {"plain;stayon.txt", "STAYON.TXT", "a;;b"}) {
    Fresh();
    std::string name = value;
    Until_Wait([&] { Ask_Text("Datei", name); });
    const std::string line = "Datei : " + value;
    const int width = std::max(30, static_cast<int>(std::max<size_t>(line.size(), 26)) + 4);
    const int x = (80 - width) / 2 + 1;
    EXPECT_EQ(Shown(x, 22, x + width - 1, 28).find("Stayon"), std::string::npos) << value;
    EXPECT_EQ(Shown(x + 2, 25, x + 2 + static_cast<int>(line.size()) - 1, 25), line) << value;
    EXPECT_EQ(Shown(x, 28, x, 28), "█") << value;  // seven rows, the bottom frame
    Fresh();
    // Accepted with Enter alone, the value must come back exactly as it was, and no box may stay
    // behind because of a "stayon" in the name.
    name = value;
    Key(13);
    EXPECT_TRUE(Ask_Text("Datei", name));
    EXPECT_EQ(name, value);
    EXPECT_EQ(Window_Depth(), 0);
    EXPECT_TRUE(Splash.stack.empty());
  }
}

TEST_F(Boxes_Test, AskTextBox) {
  std::string name = "abc";
  Until_Wait([&] { Ask_Text("Name", name); });
  // ";Name : abc<pad to 26>;": box 30 wide, 7 rows, the line on box row 4
  EXPECT_EQ(Shown(26, 22, 55, 28),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "█          Eingabe           █\n"
            "█                            █\n"
            "█ Name : abc                 █\n"
            "█                            █\n"
            "█      Abbruch mit ESC       █\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  EXPECT_EQ(hb->At(35, 25).attr, Scr.field_attr);  // the field runs to the end of the line
  EXPECT_EQ(hb->At(52, 25).attr, Scr.field_attr);
  EXPECT_EQ(hb->Cursor_Col(), 35);
  Fresh();
  name = "abc";
  // Ctrl-Y empties the field first, so "abc" does not mix with the new text. The 17 characters fit
  // into the field, which starts at column 35 and reaches at least column 52.
  Key(platform::C_CTRL_Y);
  Text("Neuer Name: Datei");
  Key(13);
  bool checked = false;
  // The caller's check gets a flag by reference and accepts the input by setting it to true. The
  // flag outside shows that the check was really called.
  EXPECT_TRUE(Ask_Text("Name", name, [&](bool& ok) { checked = true; ok = true; }));
  EXPECT_TRUE(checked);
  EXPECT_EQ(name, "Neuer Name: Datei");
}

}  // namespace
