// Colour sets and the colour stack, the window stack, framed windows and
// buttons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/text.h"

namespace {

class Windows_Test : public Toolkit_Test {};

// Fills the screen with a pattern of characters and attributes.
void Pattern() {
  // Neighbouring cells differ in character and attribute, so a restore that is one row or column
  // off, or that loses the attributes, cannot compare equal. Cell (1, 1) gets 'c' with attribute
  // 8, cell (2, 1) 'd' with 15.
  for (int y = 1; y <= 50; ++y)
    for (int x = 1; x <= 80; ++x)
      Put_Char(x, y, static_cast<uint8_t>('a' + (x + y) % 26), static_cast<uint8_t>((x * 7 + y) & 0xFF));
}

TEST_F(Windows_Test, TextRoutines) {
  // centring: cut to the width, (width - length) div 2 blanks before it,
  // blanks after it up to the width
  struct Case {
    const char* text;
    int width;
    const char* centred;
  } cases[] = {
      {"Kornau", 8, " Kornau "}, {"ab", 5, " ab  "}, {"Eisenberg", 8, "Eisenber"},
      {"", 3, "   "},            {"x", 1, "x"},      {"Glutsand", 0, ""},
  };
  // "ab" in 5 has 3 places left: 3 div 2 = 1 blank before it and 2 after. Width 0 must give an
  // empty string, not an error.
  for (const auto& c : cases) EXPECT_EQ(Center(c.text, c.width), c.centred) << c.text << " in " << c.width;
  EXPECT_EQ(Right_Align("12", 5), "   12");
  // A request for 300 blanks is cut to 255.
  EXPECT_EQ(Blanks(300), std::string(255, ' '));
  EXPECT_EQ(Replicate('-', 3), "---");
}

TEST_F(Windows_Test, ColourSets) {
  struct Case {
    bool mono_switch, color_switch;
    // For both variables nullptr means unset, which is not the same as the empty string.
    const char* env;
    const char* no_color;
    bool mono;
  } cases[] = {
      {false, false, nullptr, nullptr, false}, {true, false, nullptr, nullptr, true},
      {false, false, "0", nullptr, true},      {false, false, "1", nullptr, false},
      {true, true, nullptr, nullptr, false},   {false, true, "0", nullptr, false},
      // NO_COLOR with any value but the empty one, as COLOR=0; /Color still wins
      {false, false, nullptr, "1", true},      {false, false, "1", "yes", true},
      {false, false, nullptr, "", false},      {false, true, nullptr, "1", false},
  };
  // Both variables are set or unset for each case, so nothing carries over from the case before or
  // from the shell that started the test.
  for (const auto& c : cases) {
    if (c.env)
      setenv("COLOR", c.env, 1);
    else
      unsetenv("COLOR");
    if (c.no_color)
      setenv("NO_COLOR", c.no_color, 1);
    else
      unsetenv("NO_COLOR");
    Choose_Color_Set(c.mono_switch, c.color_switch);
    EXPECT_EQ(Colors.mono, c.mono) << c.mono_switch << c.color_switch << (c.env ? c.env : "-") << (c.no_color ? c.no_color : "-");
    // The monochrome set shows no colours on the terminal either.
    EXPECT_EQ(hb->Monochrome(), c.mono);
  }
  // The environment belongs to the whole process, so later tests would see what the last case left
  // there.
  unsetenv("COLOR");
  unsetenv("NO_COLOR");
  Set_Color_Set(false);
  // An attribute byte has the background in the high nibble and the foreground in the low one:
  // 0x1F is 15 on 1.
  EXPECT_EQ(Colors.Normal(), 0x30);
  EXPECT_EQ(Colors.Emphasis(), 0x1F);
  EXPECT_EQ(Colors.title_attr, 0x74);
  EXPECT_EQ(Colors.foot_attr, 0x31);
  EXPECT_EQ(Colors.Frame(), 0x3B);
  // The output attribute equals Normal() after the switch, so text written next needs no colour
  // call of its own.
  EXPECT_EQ(Scr.out_attr, 0x30);
  Set_Color_Set(true);
  EXPECT_EQ(Colors.Normal(), 0x07);
  EXPECT_EQ(Colors.Emphasis(), 0x7F);
  EXPECT_EQ(Colors.title_attr, 0x0F);
  EXPECT_EQ(Colors.foot_attr, 0x0F);
  EXPECT_EQ(Colors.Frame(), 0x07);
}

TEST_F(Windows_Test, ColourNibblesAndStack) {
  Set_Colors(14, 1, 0, 7);
  auto c = Get_Colors();
  EXPECT_EQ(c.fg, 14);
  EXPECT_EQ(c.bg, 1);
  EXPECT_EQ(c.field_fg, 0);
  EXPECT_EQ(c.field_bg, 7);
  // Foreground 14 on background 1 gives 1 * 16 + 14 = 0x1E; the field pair 0 on 7 gives 0x70.
  EXPECT_EQ(Scr.out_attr, 0x1E);
  EXPECT_EQ(Scr.field_attr, 0x70);
  PushColors();
  // A colour of -1 keeps the one in force, and so do the two field colours left out here: 15 on
  // the old 1 is 0x1F.
  Set_Colors(15, -1);
  EXPECT_EQ(Scr.out_attr, 0x1F);
  EXPECT_EQ(Scr.field_attr, 0x70);
  // The stack entry holds more than colours: state_a is changed after the push and must be back at
  // 0 after the pop.
  Scr.state_a = 9;
  PopColors();
  EXPECT_EQ(Scr.out_attr, 0x1E);
  EXPECT_EQ(Scr.state_a, 0);
  // A pop without a push ends the program with its own exit code instead of returning.
  EXPECT_EQ(Exit_Code([] { PopColors(); }), 228);
  EXPECT_EQ(Errors.last_text, "Leeres Farben Stack [PopColors]");
}

TEST_F(Windows_Test, PushAndPopOfTheWholeScreenRestoreCharactersAndAttributes) {
  Pattern();
  auto before = Scr.cells;
  PushWindow(1, 1, 80, Screen_Rows());
  Scr.out_attr = 0x4F;
  Clear_Area(1, 1, 80, 50);
  PopWindow();
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_EQ(Window_Depth(), 0);
}

TEST_F(Windows_Test, WindowStackNestsAndTakesTheOutputWindowFor255) {
  Pattern();
  auto before = Scr.cells;
  PushWindow(5, 5, 10, 8);
  Clear_Area(5, 5, 10, 8);
  auto middle = Scr.cells;
  Set_Output_Window(20, 30, 30, 35);
  // 255 as the first argument stands for the current output window; the zeros are ignored, as the
  // saved corners show.
  PushWindow(255, 0, 0, 0);
  EXPECT_EQ(Windows.stack.back().x1, 20);
  EXPECT_EQ(Windows.stack.back().y2, 35);
  // Clear_Area counts from the corner of the output window: 30 - 20 + 1 = 11 columns and 35 - 30 +
  // 1 = 6 rows cover it, and its (1, 1) is cell (20, 30) of the screen.
  Clear_Area(1, 1, 11, 6);
  EXPECT_EQ(Cell_At(20, 30).ch, ' ');
  // The pops run in reverse order: the first brings back the screen with the outer area already
  // cleared, the second the pattern.
  PopWindow();
  EXPECT_TRUE(Scr.cells == middle);
  PopWindow();
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_EQ(Exit_Code([] { PopWindow(); }), 218);
  EXPECT_EQ(Errors.last_text, "Empty Window Stack [PopWindow]");
}

TEST_F(Windows_Test, OpenWindowDrawsFrameTitleAndFoot) {
  Pattern();
  auto before = Scr.cells;
  // A semicolon starts a new title line. Of the 10 rows, the frame takes 2, the title 2, the foot
  // 1 and the two rules 2, which leaves 3 inside.
  Open_Window(10, 5, 40, 14, "Finden;zweite Zeile", "Einheit/Region angeben!");
  EXPECT_EQ(Cells(10, 5, 40, 14),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "▐           Finden            ▌\n"
            "▐        zweite Zeile         ▌\n"
            "▐─────────────────────────────▌\n"
            "▐                             ▌\n"
            "▐                             ▌\n"
            "▐                             ▌\n"
            "▐─────────────────────────────▌\n"
            "▐   Einheit/Region angeben!   ▌\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  // The four attributes must differ for this check, as a map keeps only the first of equal keys.
  std::map<uint8_t, char> legend{{Colors.Frame(), 'F'}, {Colors.Interior(), '.'},
                                 {Colors.title_attr, 'T'}, {Colors.foot_attr, 'f'}};
  EXPECT_EQ(Attrs(10, 5, 14, 14, legend),
            "FFFFF\n"
            "FTTTT\n"
            "FTTTT\n"
            "FFFFF\n"
            "F....\n"
            "F....\n"
            "F....\n"
            "FFFFF\n"
            "Fffff\n"
            "FFFFF");
  // the window keeps the row and column beyond its edges as well
  EXPECT_EQ(Windows.stack.back().x2, 41);
  EXPECT_EQ(Windows.stack.back().y2, 15);
  Close_Window();
  EXPECT_TRUE(Scr.cells == before);
}

TEST_F(Windows_Test, TooLongTitleOrFootIsAnInternalError) {
  // room x2 - x1 - 3 = 7 characters
  Until_Wait([] { Open_Window(10, 5, 20, 10, "Zehn Zeich", ""); });
  // Ten characters for seven places give the 3 in the message. The message waits for a key that is
  // not there, so it is still on the backend's screen.
  std::string shown = Shown(1, 1, 80, 50);
  EXPECT_NE(shown.find("Titeltext wurde abgeschnitten!"), std::string::npos);
  EXPECT_NE(shown.find("Bitte Text um mindestens 3 Zeichen kürzen!"), std::string::npos);
  EXPECT_NE(shown.find("\"Zehn Zeich\""), std::string::npos);
  // The exception broke off the call in the middle of its message, so the toolkit is set up anew.
  Fresh();
  // Each foot line is measured by itself: "ok" fits, "achtZeic" has 8 characters and is 1 too
  // long.
  Until_Wait([] { Open_Window(10, 5, 20, 10, "Titel", "ok;achtZeic"); });
  shown = Shown(1, 1, 80, 50);
  EXPECT_NE(shown.find("Fußtext wurde abgeschnitten!"), std::string::npos);
  EXPECT_NE(shown.find("mindestens 1 Zeichen"), std::string::npos);
  Fresh();
  Open_Window(10, 5, 20, 10, "Titel", "1234567");  // exactly the room
  EXPECT_EQ(Window_Depth(), 1);
  // This key answers the message, so the next call gets past its wait and ends the program. Its
  // room is 5 - 1 - 3 = 1 character for "xx".
  Key(13);
  EXPECT_EQ(Exit_Code([] { Open_Window(1, 1, 5, 5, "xx", ""); }), 5);
}

TEST_F(Windows_Test, ButtonsLookRaisedAndMayAddAnArea) {
  Scr.out_attr = 0x1F;
  Draw_Button(60, 40, "Hilfe ;Taste", 32769, true);
  EXPECT_EQ(Cells(60, 40, 67, 43),
            "┌──────┐\n"
            "│Hilfe │\n"
            "│Taste │\n"
            "└──────┘");
  std::map<uint8_t, char> legend{{Colors.Frame(), 'F'}, {0x1F, 'c'}};
  // The top and left edges take the frame colour and the other two the output attribute, which
  // gives the raised look.
  EXPECT_EQ(Attrs(60, 40, 67, 43, legend),
            "FFFFFFFc\n"
            "Fccccccc\n"
            "Fccccccc\n"
            "Fccccccc");
  ASSERT_EQ(Input.current.areas.size(), 1u);
  const auto& a = Input.current.areas[0];
  EXPECT_EQ(a.x1, 60);
  EXPECT_EQ(a.y1, 40);
  EXPECT_EQ(a.x2, 67);
  EXPECT_EQ(a.y2, 43);
  EXPECT_EQ(a.code, 32769);
  EXPECT_EQ(a.mask, Mask_Left_Up);
  // renewing the text adds no area
  Draw_Button(60, 40, "Ende  ;Taste", 32769, false);
  EXPECT_EQ(Cells(61, 41, 66, 41), "Ende  ");
  EXPECT_EQ(Input.current.areas.size(), 1u);
}

}  // namespace
