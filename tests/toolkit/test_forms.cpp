// Input forms: field types, pictures, ranges, required fields, checks, the
// keys of ReadFields, nesting and the declaration errors.
#include <gtest/gtest.h>

#include "platform/country.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using namespace platform;

// Runs whole input forms from scripted keys. A test declares fields with SayGet, refines the
// newest one with calls such as SetRange or SetPicture, queues the keys and calls ReadFields,
// which edits until the form is left and returns how it was left. The keys must be queued
// beforehand, because ReadFields does not return in between; Until_Wait stops at the point where
// input runs out, so the screen can be read in the middle of a form. ReadFields also removes the
// declared fields, so a test can declare its next form straight away. Options in Forms are shared,
// and Fresh() separates the cases of a table.
class Forms_Test : public Toolkit_Test {
 public:
  // One key given as text: a character, or "<Name>" for an extended or
  // control key.
  void Keys(std::initializer_list<std::string> keys) {
    // Each pair is character and scan code. Extended keys have character 0 and are told apart by
    // the scan code; for control keys the 0 is only a filler, and Scan_Of_Char supplies the real
    // code below.
    static const std::map<std::string, std::pair<uint8_t, uint8_t>> named = {
        {"<Up>", {0, K_UP}},       {"<Down>", {0, K_DOWN}},     {"<Left>", {0, K_LEFT}},
        {"<Right>", {0, K_RIGHT}}, {"<Home>", {0, K_HOME}},     {"<End>", {0, K_END}},
        {"<Ins>", {0, K_INS}},     {"<Del>", {0, K_DEL}},       {"<PgUp>", {0, K_PGUP}},
        {"<PgDn>", {0, K_PGDN}},   {"<CtrlEnd>", {0, K_CTRL_END}}, {"<CtrlHome>", {0, K_CTRL_HOME}},
        {"<ShiftTab>", {0, K_SHIFT_TAB}}, {"<F2>", {0, K_F2}},
        {"<Enter>", {C_ENTER, 0}}, {"<Esc>", {C_ESC, 0}},       {"<BS>", {C_BACKSPACE, 0}},
        {"<Tab>", {C_TAB, 0}},     {"^A", {C_CTRL_A, 0}},       {"^C", {C_CTRL_C, 0}},
        {"^F", {C_CTRL_F, 0}},     {"^N", {C_CTRL_N, 0}},       {"^Q", {C_CTRL_Q, 0}},
        {"^R", {C_CTRL_R, 0}},     {"^T", {C_CTRL_T, 0}},       {"^U", {C_CTRL_U, 0}},
        {"^W", {C_CTRL_W, 0}},     {"^Y", {C_CTRL_Y, 0}},       {"^X", {C_CTRL_X, 0}},
        {"^E", {C_CTRL_E, 0}},     {"^S", {C_CTRL_S, 0}},       {"^D", {C_CTRL_D, 0}},
        {"^B", {C_CTRL_B, 0}},     {"^V", {C_CTRL_V, 0}},
    };
    for (const auto& k : keys) {
      auto it = named.find(k);
      // A name missing from the table is typed as plain text, so a misspelt "<Foo>" enters five
      // characters instead of failing.
      if (it != named.end())
        hb->Push_Key(it->second.first, it->second.first ? Scan_Of_Char(it->second.first) : it->second.second);
      else
        Text(C(k));
    }
  }
};

// ----------------------------------------------------------- key table

TEST_F(Forms_Test, KeysInsideATextField) {
  // Exit is 0 when the form is finished forwards, -1 for page down, -2 when it is left backwards
  // over its first field or by page up, and 1 for ^Q. <Left> leaves backwards only from the first
  // position.
  struct Case {
    std::initializer_list<std::string> keys;
    std::string text;
    int exit;
  } cases[] = {
      {{"<End>", "X", "<Enter>"}, "abc deXf", 0},  // End goes to the last character
      {{"<End>", "<Right>", "X", "<Enter>"}, "abc defX", 0},
      {{"<Home>", "X", "<Enter>"}, "Xabc def", 0},
      {{"<Right>", "<Right>", "<BS>", "<Enter>"}, "ac def", 0},
      {{"<Del>", "<Enter>"}, "bc def", 0},
      {{"^T", "<Enter>"}, "def", 0},
      {{"<Right>", "^Y", "<Enter>"}, "a", 0},
      {{"x", "y", "^U", "<Enter>"}, "abc def", 0},
      {{"<Ins>", "X", "<Enter>"}, "Xbc def", 0},
      {{"^F", "X", "<Enter>"}, "abc Xdef", 0},
      {{"<End>", "^A", "X", "<Enter>"}, "abc Xdef", 0},
      {{"<Right>", "<Right>", "<Left>", "X", "<Enter>"}, "aXbc def", 0},
      {{"^D", "X", "^W"}, "aXbc def", 0},
      {{"^W"}, "abc def", 0},
      {{"<CtrlEnd>"}, "abc def", 0},
      {{"<PgDn>"}, "abc def", -1},
      {{"^N"}, "abc def", -1},
      {{"<PgUp>"}, "abc def", -2},
      {{"<Up>"}, "abc def", -2},
      {{"<Left>"}, "abc def", -2},
      {{"^E"}, "abc def", -2},
      {{"^Q"}, "abc def", 1},
      {{"<Esc>", "Z", "<Enter>"}, "Zabc def", 0},  // escape not allowed: ESC does nothing
      {{"<Down>"}, "abc def", 0},
      {{"<Tab>"}, "abc def", 0},
      // typed past the end of the full field: the rest is refused, the last
      // character typed stays (in insert and in overwrite mode)
      {{"<Ins>", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "y", "<Enter>"}, "0123456789", 0},
      {{"<Ins>", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "<BS>", "Z", "<Enter>"},
       "012345678Z", 0},
      {{"<End>", "<Right>", "<Right>", "<Right>", "<Right>", "X", "Y", "<Enter>"}, "abc def  X", 0},
      {{"<End>", "<Right>", "<Right>", "<Right>", "<Right>", "X", "<Left>", "<Right>", "Y", "<Enter>"},
       "abc def  Y", 0},
  };
  for (const auto& c : cases) {
    // Also brings insert mode back. The rows with <Ins> switch it off, and without this the rows
    // after them would overwrite.
    Fresh();
    std::string s = "abc def";
    SayGet(1, 1, "Text: ", &s, Get_String, 10, 1);
    // In the last two rows X lands on place 10, the last one, and the cursor then counts as past
    // the end, so a Y typed next is refused. <Left> and <Right> end that state, and Y replaces X.
    Keys(c.keys);
    int exit = ReadFields();
    EXPECT_EQ(exit, c.exit) << *c.keys.begin() << " ... " << c.text;
    EXPECT_EQ(s, c.text) << *c.keys.begin() << " ... ";
  }
}

TEST_F(Forms_Test, AFieldOfOnePositionTakesTheNewestCharacter) {
  char c = 'N';
  SayGet(1, 1, "Burg : ", &c, Get_Char, 1);
  // In a field of one place each letter replaces the one before, whereas a longer field refuses
  // what is typed past its end.
  Keys({"J", "N", "J", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(c, 'J');
}

TEST_F(Forms_Test, EscapeWhenAllowed) {
  Forms.escape_allowed = true;
  std::string s = "alt";
  SayGet(1, 1, "", &s, Get_String, 10, 1);
  Keys({"<Esc>"});
  EXPECT_EQ(ReadFields(), Form_Escape);
}

TEST_F(Forms_Test, MovingBetweenFields) {
  struct Case {
    std::initializer_list<std::string> keys;
    int exit;
    int16_t a;
    std::string b;
    bool c;
  } cases[] = {
      {{"<Down>", "<Down>", "<Down>"}, 0, 42, "x", false},
      {{"<Enter>", "<Left>", "<End>", "1", "<Enter>", "<Enter>", "<Enter>"}, 0, 412, "x", false},
      {{"<Enter>", "<Left>", "<Left>", "<Left>", "<Left>"}, -2, 42, "x", false},
      {{"^C", "j", "<Enter>"}, 0, 42, "x", true},
      {{"^C", "y", "^R", "7", "^W"}, 0, 7, "x", true},
      {{"<Tab>", "<End>", "<Right>", "z", "<ShiftTab>", "<ShiftTab>"}, -2, 42, "xz", false},
      {{"<Enter>", "<Enter>", "t", "<Up>", "<BS>", "<Enter>", "<Enter>"}, 0, 42, "x", true},
  };
  for (const auto& c : cases) {
    Fresh();
    int16_t a = 42;
    std::string b = "x";
    bool yes = false;
    SayGet(1, 1, "A: ", &a, Get_Integer);
    // Applies to field A only. A 7 typed first replaces the 42, but after <End> the clearing is
    // off and the 1 goes in before the 2, giving 412.
    ClearOnType();
    SayGet(1, 2, "B: ", &b, Get_String, 5, 1);
    SayGet(1, 3, "C: ", &yes, Get_Logical);
    // In the second row <Left> on the first position of B steps back into A. In the fifth, ^C
    // jumps to the last field and ^R back to the first, and ^W finishes the form from there.
    Keys(c.keys);
    EXPECT_EQ(ReadFields(), c.exit) << *c.keys.begin();
    EXPECT_EQ(a, c.a) << *c.keys.begin();
    EXPECT_EQ(b, c.b) << *c.keys.begin();
    EXPECT_EQ(yes, c.c) << *c.keys.begin();
  }
}

TEST_F(Forms_Test, SkippedFieldsArePassedOver) {
  std::string a = "a", b = "b", c = "c";
  SayGet(1, 1, "", &a, Get_String, 3, 1);
  SayGet(1, 2, "", &b, Get_String, 3, 1);
  // Acts on the field declared last, here b.
  SetSkip();
  SayGet(1, 3, "", &c, Get_String, 3, 1);
  // <Down> goes from a straight to c and <Up> straight back. Two <Enter> keys are then enough to
  // finish a form of three fields.
  Keys({"<Down>", "<Home>", "X", "<Up>", "<Home>", "Y", "<Enter>", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(a, "Ya");
  EXPECT_EQ(b, "b");
  EXPECT_EQ(c, "Xc");
}

TEST_F(Forms_Test, AClickMovesToTheField) {
  std::string a = "a", b = "b";
  SayGet(1, 1, "A: ", &a, Get_String, 5, 1);
  SayGet(1, 2, "B: ", &b, Get_String, 5, 1);
  hb->Push_Click(5, 2);  // second position of field B
  Keys({"X", "^W"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(b, "bX");
  // ReadFields lays mouse areas of its own over the screen for clicks on fields, and must have
  // removed them when it returns.
  EXPECT_TRUE(Input.stack.empty());
}

// A click inside the field being edited puts the cursor on the position
// clicked, or on the editable position left of a picture literal.
TEST_F(Forms_Test, AClickInTheFieldPlacesTheCursor) {
  struct Case {
    const char* start;
    const char* picture;
    int col;  // screen column clicked; the field starts in column 4
    const char* value;
  } cases[] = {
      {"abc", "", 5, "aXbc"},
      {"abc", "", 9, "abc  X"},
      {"12-3", "XX-XX", 6, "1X-23"},  // on the '-': the position before it
  };
  for (const auto& c : cases) {
    Fresh();
    std::string v = c.start;
    // The picture has five places, and the plain rows use six, in columns 4 to 9. In the last row
    // X takes the place of the 2, which moves over the literal, and the 3 moves into the blank
    // last place: "1X-23".
    SayGet(1, 1, "A: ", &v, Get_String, *c.picture ? 5 : 6, 1);
    if (*c.picture) SetPicture(c.picture);
    hb->Push_Click(c.col, 1);
    Keys({"X", "^W"});
    EXPECT_EQ(ReadFields(), 0) << c.start << " " << c.col;
    EXPECT_EQ(v, c.value) << c.start << " " << c.col;
  }
}

// The right button ends a form that allows escape, as ESC does.
TEST_F(Forms_Test, ARightClickIsEscape) {
  for (bool allowed : {true, false}) {
    Fresh();
    Forms.escape_allowed = allowed;
    std::string s = "alt";
    SayGet(1, 1, "", &s, Get_String, 10, 1);
    hb->Push_Click(40, 20, platform::Button_Right);
    // These keys matter only when escape is not allowed: the click is then ignored, X goes into
    // the field and ^W finishes the form.
    Keys({"X", "^W"});
    EXPECT_EQ(ReadFields(), allowed ? Form_Escape : Form_Done) << allowed;
    EXPECT_EQ(s, allowed ? "alt" : "Xalt") << allowed;
  }
  Forms.escape_allowed = false;
}

TEST_F(Forms_Test, AClickLeftFromAnotherScreenIsNoField) {
  for (int code : {2, 999, 1002, 32769}) {
    Fresh();
    std::string a = "a", b = "b";
    SayGet(1, 1, "A: ", &a, Get_String, 5, 1);
    SayGet(1, 2, "B: ", &b, Get_String, 5, 1);
    // Even code 2, in a form with two fields, must not be read as a click on B: the cursor stays
    // in A and X lands there.
    Stale_Click(code);
    Keys({"X", "^W"});
    EXPECT_EQ(ReadFields(), 0) << code;
    EXPECT_EQ(a, "Xa") << code;
    EXPECT_EQ(b, "b") << code;
  }
}

// --------------------------------------------------------- edge cases

TEST_F(Forms_Test, ClearOnTypeAndInsert) {
  int16_t n = 42;
  SayGet(1, 1, "Anzahl: ", &n, Get_Integer);
  ClearOnType();
  Keys({"7", "<Enter>"});
  ReadFields();
  EXPECT_EQ(n, 7);
  n = 42;
  SayGet(1, 1, "Anzahl: ", &n, Get_Integer);
  ClearOnType();
  // <Right> turns the clearing off and moves behind the 4, so the 7 is inserted there: 472.
  Keys({"<Right>", "7", "<Enter>"});
  ReadFields();
  EXPECT_EQ(n, 472);
}

// Only a key that does something in the field disarms the clearing: a
// refused character or a key without meaning leaves it armed.
TEST_F(Forms_Test, KeysWithoutEffectKeepTheClearingArmed) {
  struct Case {
    std::initializer_list<std::string> first;
    int16_t value;
  } cases[] = {
      {{"x"}, 7},             // refused by the integer field
      {{"<F2>"}, 7},          // no procedure for the key
      {{"^B"}, 7},            // a control key without meaning in forms
      {{"<Right>"}, 472},     // moves the cursor: typing inserts
      {{"<Home>", "^V"}, 72}, // the cursor stays, insert mode is off: overwrites
  };
  for (const auto& c : cases) {
    Fresh();
    int16_t n = 42;
    SayGet(1, 1, "Anzahl: ", &n, Get_Integer);
    ClearOnType();
    Keys(c.first);
    Keys({"7", "<Enter>"});
    ReadFields();
    EXPECT_EQ(n, c.value) << *c.first.begin();
  }
  // The last row switched insert mode off with ^V and no Fresh() follows the loop, so it is
  // switched on again here.
  Forms.insert_mode = true;
}

TEST_F(Forms_Test, ARangeKeepsTheUserInTheField) {
  int16_t n = 35;
  SayGet(10, 5, "Zahl : ", &n, Get_Integer);
  SetRange("1", "34");
  Keys({"<Enter>"});
  // Stops while the range message waits for a key, so the message line can be read before it is
  // cleared.
  Until_Wait([] { ReadFields(); });
  EXPECT_EQ(Shown(1, 50, 80, 50), "Reichweite = 1 bis 34   Taste drücken..." + std::string(40, ' '));
  EXPECT_GE(hb->Tones(), 1);

  Fresh();
  n = 35;
  SayGet(10, 5, "Zahl : ", &n, Get_Integer);
  SetRange("1", "34");
  // The first <Enter> is refused because 35 is above 34. The x only dismisses the message and is
  // not typed; ^Y clears the field, and 34 passes because the limits belong to the range.
  Keys({"<Enter>", "x", "^Y", "3", "4", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(n, 34);
  EXPECT_EQ(Cells(1, 50, 80, 50), std::string(80, ' '));  // the range line is gone again
}

TEST_F(Forms_Test, ACharacterRangeListsTheAllowedLetters) {
  char c = 'J';
  SayGet(1, 1, "Burg : ", &c, Get_Char);
  // With an empty upper limit the first text is a list of allowed letters, not the start of a
  // range.
  SetRange("JN", "");
  Keys({"X", "<Enter>"});
  Until_Wait([] { ReadFields(); });
  EXPECT_EQ(Shown(1, 50, 40, 50), "Reichweite = JN   Taste drücken...      ");
  Fresh();
  SayGet(1, 1, "Burg : ", &c, Get_Char);
  SetRange("JN", "");
  // The blank answers the message, as any key would be used up by it; the N after it is the first
  // key to reach the field again.
  Keys({"X", "<Enter>", " ", "N", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(c, 'N');
}

TEST_F(Forms_Test, RangesAreClippedToTheType) {
  uint8_t b = 5;
  SayGet(1, 1, "", &b, Get_Byte, 2);
  // The lower limit rises to 0 because a byte has no sign. The upper one falls to 99, not 255,
  // because the field is only two places wide.
  SetRange("-5", "500");
  EXPECT_EQ(Forms.levels[0].fields.back().low, "0");
  EXPECT_EQ(Forms.levels[0].fields.back().high, "99");
  bool yes = true;
  SayGet(1, 2, "", &yes, Get_Logical);
  // A yes/no field takes no range; the call has no effect.
  SetRange("a", "b");
  EXPECT_FALSE(Forms.levels[0].fields.back().has_range);
}

TEST_F(Forms_Test, RequiredFieldsMustBeFilled) {
  // Blanks alone count as empty, so each of the first two <Enter> keys is refused with a tone.
  std::string name = "   ";
  SayGet(1, 1, "Datei : ", &name, Get_String, 12, 1);
  SetRequired();
  Keys({"<Enter>", "<Enter>", "a", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(name, "a");
  EXPECT_GE(hb->Tones(), 2);

  bool yes = true;
  SayGet(1, 1, "Kommentare : ", &yes, Get_Logical);
  SetRequired();
  Keys({" ", "<Enter>", "n", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_FALSE(yes);

  std::string when;
  SayGet(1, 1, "Datum : ", &when, Get_Date);
  SetRequired();
  // Only digits are typed; the picture supplies the dots.
  Keys({"<Enter>", "0", "1", "0", "2", "9", "9", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(when, "01.02.99");
}

TEST_F(Forms_Test, CancellingNeedsNoValidValue) {
  Forms.escape_allowed = true;
  int16_t n = 35;
  SayGet(1, 1, "", &n, Get_Integer);
  // The starting value 35 is already out of range, so <Enter> would be refused. Escape and ^Q
  // leave without that check.
  SetRange("1", "34");
  Keys({"<Esc>"});
  EXPECT_EQ(ReadFields(), Form_Escape);
  SayGet(1, 1, "", &n, Get_Integer);
  SetRange("1", "34");
  Keys({"^Q"});
  EXPECT_EQ(ReadFields(), Form_Quit);
}

TEST_F(Forms_Test, DateAndTimeValidity) {
  struct Case {
    int type;
    const char* typed;
    bool valid;
  } cases[] = {
      {Get_Date, "311298", true},  {Get_Date, "310498", false}, {Get_Date, "290200", true},
      {Get_Date, "290299", false}, {Get_Date, "290296", true},  {Get_Date, "011398", false},
      {Get_Date, "000198", false}, {Get_Date, "", true},        {Get_Date, "01", false},
      {Get_Time, "1259", true},    {Get_Time, "1260", false},   {Get_Time, "2359", true},
      {Get_Time, "", true},
  };
  for (const auto& c : cases) {
    Fresh();
    std::string v;
    SayGet(1, 1, "", &v, c.type);
    for (const char* p = c.typed; *p; ++p) Key(static_cast<uint8_t>(*p));
    Keys({"<Enter>"});
    // An empty value is valid in a field that is not required, so clearing it is a way out of the
    // refusal.
    if (!c.valid) Keys({"^Y", "<Enter>"});  // refused: cleared, the empty value is taken
    // The tone count runs on, so it is noted before the form is read and only the difference is
    // judged.
    int tones = hb->Tones();
    EXPECT_EQ(ReadFields(), 0);
    EXPECT_EQ(hb->Tones() > tones, !c.valid) << c.typed;
  }
  EXPECT_TRUE(Valid_Date_Text("29.02.2000"));
  // 1900 divides by 100 but not by 400 and is no leap year; 2000 is one. That "290200" passes
  // above shows that the two-digit year 00 is not taken as 1900.
  EXPECT_FALSE(Valid_Date_Text("29.02.1900"));
  EXPECT_TRUE(Valid_Time_Text("23:59:59"));
  EXPECT_FALSE(Valid_Time_Text("23:59:60"));
}

TEST_F(Forms_Test, CountrySettingsShapeDatesNumbersAndLetters) {
  Country c;
  // Order 0 puts the month first and 2, further down, the year; the default has the day first.
  c.date_order = 0;
  c.date_sep = '/';
  c.decimal_sep = '.';
  Set_Country_Settings(c);
  EXPECT_EQ(Date_Picture(8), "99/99/99");
  EXPECT_EQ(Date_Picture(10), "99/99/9999");
  std::string when;
  SayGet(1, 1, "", &when, Get_Date);
  Keys({"0", "2", "2", "9", "9", "6", "<Enter>"});  // February 29th, 1996, month first
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(when, "02/29/96");
  c.date_order = 2;
  c.date_sep = '-';
  Set_Country_Settings(c);
  EXPECT_EQ(Date_Picture(10), "9999-99-99");
  // Back to the defaults, whose decimal comma and letters J and N the rest of this test relies on.
  c = Country{};
  Set_Country_Settings(c);
  EXPECT_EQ(Date_Picture(8), "99.99.99");

  double price = 2.5;
  SayGet(1, 1, "", &price, Get_Real, 8, 2);
  EXPECT_EQ(Cells(1, 1, 8, 1), "2,50    ");
  ClearOnType();
  Keys({"3", ",", "7", "5", "<Enter>"});
  ReadFields();
  EXPECT_DOUBLE_EQ(price, 3.75);

  bool yes = false;
  SayGet(1, 1, "", &yes, Get_Logical);
  EXPECT_EQ(Cells(1, 1, 1, 1), "N");
  Keys({"y", "<Enter>"});
  ReadFields();
  EXPECT_TRUE(yes);
  EXPECT_EQ(Cells(1, 1, 1, 1), "J");
  for (const char* k : {"J", "t", "Y"}) {
    // Starts from the opposite answer, so a key that was ignored would show up.
    yes = false;
    SayGet(1, 1, "", &yes, Get_Logical);
    Keys({k, "<Enter>"});
    ReadFields();
    EXPECT_TRUE(yes) << k;
  }
  for (const char* k : {"n", "F", " "}) {
    yes = true;
    SayGet(1, 1, "", &yes, Get_Logical);
    Keys({k, "<Enter>"});
    ReadFields();
    EXPECT_FALSE(yes) << k;
  }
}

TEST_F(Forms_Test, TypesRefuseForeignCharacters) {
  struct Case {
    int type;
    const char* typed;
    long long value;
    int beeps;
  } cases[] = {
      {Get_Byte, "-12", 12, 1},       {Get_Byte, "300", 255, 0},     {Get_Byte, "a7", 7, 1},
      {Get_Integer, "-12", -12, 0},   {Get_Integer, "40000", 32767, 0}, {Get_Word, "-1", 1, 1},
      {Get_ShortInt, "-99", -99, 0},  {Get_LongInt, "-2147483648", -2147483648LL, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    // The variable is 32 bits wide for every row, so the limits must come from the field type: 300
    // becomes 255 in a byte field and 40000 becomes 32767 in an integer field. Values too large
    // are cut without a tone; only refused characters beep.
    int32_t v = 0;
    // "-2147483648" has 11 characters, so that field is given room for all of them.
    SayGet(1, 1, "", &v, c.type, c.type == Get_LongInt ? 11 : 0);
    ClearOnType();
    for (const char* p = c.typed; *p; ++p) Key(static_cast<uint8_t>(*p));
    Keys({"<Enter>"});
    int tones = hb->Tones();
    ReadFields();
    EXPECT_EQ(v, c.value) << c.typed;
    EXPECT_EQ(hb->Tones() - tones, c.beeps) << c.typed;
  }
  uint8_t b = 7;
  SayGet(1, 1, "", &b, Get_Byte);
  EXPECT_EQ(Cells(1, 1, 3, 1), "  7");  // bytes right-aligned
  int32_t big = 1234567;
  SayGet(1, 2, "", &big, Get_Integer, 4);
  // Seven digits do not fit into four places. Stars are shown rather than a shortened number that
  // would look real.
  EXPECT_EQ(Cells(1, 2, 4, 2), "****");
}

TEST_F(Forms_Test, CharacterFieldsKeepTheUpperHalfOfTheCodePage) {
  // the region form's terrain field is a char: letters such as Ä and ü
  // (0x8E, 0x81 in code page 437) must come back unchanged
  for (const char* typed : {"Ä", "ü", "é", "X"}) {
    Fresh();
    char c = 'B';
    SayGet(1, 1, "", &c, Get_Char, 1);
    ClearOnType();
    // C() turns the literal into code page text, in which each of these letters is a single byte.
    Text(C(typed));
    Keys({"<Enter>"});
    ReadFields();
    EXPECT_EQ(static_cast<uint8_t>(c), static_cast<uint8_t>(C(typed)[0])) << typed;
  }
  char shown = static_cast<char>(0x8E);
  SayGet(1, 1, "", &shown, Get_Char, 1);
  EXPECT_EQ(Cells(1, 1, 1, 1), "Ä");
}

TEST_F(Forms_Test, Pictures) {
  // The literal '-' is stepped over while typing, and characters that do not fit a place are
  // refused, so "ab12cd" gives "12-cd". With M a blank moves to the next entry of the list and
  // goes round: Nord, Ost, Sued, then Nord again. K replaces the old value at the first key.
  struct Case {
    const char* start;
    const char* picture;
    const char* functions;
    const char* typed;
    const char* value;
  } cases[] = {
      {"", "99-AA", "", "12xy", "12-xy"},
      {"", "99-AA", "", "ab12cd", "12-cd"},
      {"", "!!!!", "", "abcd", "ABCD"},
      {"", "XXXX", "!", "ab1d", "AB1D"},
      {"", "LL", "", "yf", "JN"},
      {"", "Y", "", "xy", "J"},
      {"", "##9", "", "-,5", "-,5"},
      {"Nord", "Nord;Ost;Sued", "M", "  ", "Sued"},
      {"Sued", "Nord;Ost;Sued", "M", " x", "Nord"},
      {"Nord", "XXXX", "K", "z", "z"},
      {"Nord", "XXXX", "", "z", "Nord"},  // full: inserting would push a character out
  };
  for (const auto& c : cases) {
    Fresh();
    std::string v = c.start;
    // A picture overrides the four places asked for here: "99-AA" gives back five characters.
    SayGet(1, 1, "", &v, Get_String, 4, 1);
    SetPicture(c.picture, c.functions);
    for (const char* p = c.typed; *p; ++p) Key(static_cast<uint8_t>(*p));
    Keys({"<Enter>"});
    ReadFields();
    EXPECT_EQ(v, c.value) << c.picture << " " << c.typed;
  }
  Fresh();
  std::string v = "ab";
  SayGet(1, 1, "", &v, Get_String, 6, 1);
  SetPicture("XXXXXX", "E");
  Keys({"c", "<Enter>"});
  ReadFields();
  EXPECT_EQ(v, "abc");  // the cursor started at the end
  // End stops on the last character, over picture literals; a blank field
  // keeps the cursor at its start
  struct End_Case {
    const char* start;
    const char* picture;
    int col;
  } ends[] = {{"12-ab", "99-AA", 5}, {"1 -  ", "99-AA", 1}, {"", "99-AA", 1}, {"", "", 1}};
  for (const auto& c : ends) {
    Fresh();
    std::string w = c.start;
    SayGet(1, 1, "", &w, Get_String, 5, 1);
    if (*c.picture) SetPicture(c.picture);
    Keys({"<End>"});
    Until_Wait([] { ReadFields(); });
    // With no prompt the field starts in column 1, so the column is the position. In "1 -  " the
    // dash belongs to the picture, which leaves the 1 as the last character.
    EXPECT_EQ(hb->Cursor_Col(), c.col) << c.start << " " << c.picture;
  }
  Fresh();
  int32_t zero = 0;
  SayGet(1, 1, "", &zero, Get_Integer);
  // Z shows a zero as blanks, over the six places of an integer field declared without a width.
  SetPicture("", "Z");
  EXPECT_EQ(Cells(1, 1, 6, 1), "      ");
}

TEST_F(Forms_Test, FixedLengthTextFields) {
  // type 13 shows its text from the left and gives back all its places;
  // type 14 shows it right-aligned and, with decimals set, is trimmed like a
  // string when it is taken back
  std::string left = "abc", right = "abc", trimmed = "abc";
  SayGet(1, 1, "", &left, Get_Fixed, 6);
  SayGet(1, 2, "", &right, Get_Fixed_Right, 6);
  SayGet(1, 3, "", &trimmed, Get_Fixed_Right, 6, 1);
  EXPECT_EQ(Cells(1, 1, 6, 3), "abc   \n   abc\n   abc");
  // Typing must overwrite here: the right-aligned text already ends on the last place, and an
  // insertion that would push a character out is refused.
  Forms.insert_mode = false;
  Keys({"x", "<Enter>", "y", "<Enter>", "z", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(left, "xbc   ");
  // The cursor starts on the first place of "   abc", not on the text, so the y replaces a blank.
  EXPECT_EQ(right, "y  abc");
  EXPECT_EQ(trimmed, "z  abc");
  trimmed = "  ab  ";
  SayGet(1, 3, "", &trimmed, Get_Fixed_Right, 6, 1);
  Keys({"<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  // The blanks go at both ends, not only behind the text.
  EXPECT_EQ(trimmed, "ab");
}

TEST_F(Forms_Test, DelimitersPromptsAndColours) {
  Set_Delimiters('[', ']');
  Scr.out_attr = 0x30;
  Scr.field_attr = 0x1F;
  std::string v = "abc";
  SayGet(5, 3, "Name:", &v, Get_String, 5, 1);
  EXPECT_EQ(Cells(5, 3, 16, 3), "Name:[abc  ]");
  // The prompt and both delimiters have the output colour; only the five places between them have
  // the field colour.
  EXPECT_EQ(Attrs(5, 3, 16, 3, {{0x30, 'p'}, {0x1F, 'f'}}), "pppppp" "fffff" "p");
  Until_Wait([] { ReadFields(); });
  // Five characters of prompt from column 5 put the bracket in column 10 and the first place in
  // 11.
  EXPECT_EQ(hb->Cursor_Col(), 11);
  EXPECT_EQ(hb->Cursor_Row(), 3);
  Fresh();
  Scr.out_attr = 0x30;
  Scr.field_attr = 0x1F;
  SayGet(5, 3, "Name:", &v, Get_String, 5, 1);
  Keys({"<Enter>"});
  ReadFields();
  EXPECT_EQ(Attrs(10, 3, 14, 3, {{0x30, 'n'}, {0x1F, 'f'}}), "nnnnn");  // shown once more in the normal colours
  EXPECT_TRUE(Forms.levels[0].fields.empty());
}

TEST_F(Forms_Test, OutputWindowOffsetsTheFields) {
  Set_Output_Window(21, 11, 60, 30);
  std::string v = "w";
  SayGet(2, 3, "X:", &v, Get_String, 3, 1);
  // Positions count from the window's corner: column 21 + 2 - 1 = 22 and row 11 + 3 - 1 = 13.
  EXPECT_EQ(Cells(22, 13, 26, 13), "X:w  ");
}

TEST_F(Forms_Test, CheckProceduresMayRefuseOrEndTheForm) {
  int16_t a = 1, b = 2;
  int calls = 0;
  SayGet(1, 1, "", &a, Get_Integer);
  ClearOnType();
  SetFieldCheck([&](bool& ok) {
    ++calls;
    // The check reads the variable itself, so the typed value must be stored before the check
    // runs. 13 is refused and the cursor stays; after ^Y the 4 passes, which makes two calls.
    ok = a != 13;
  });
  SayGet(1, 2, "", &b, Get_Integer);
  Keys({"1", "3", "<Enter>", "^Y", "4", "<Enter>", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(calls, 2);

  SayGet(1, 1, "", &a, Get_Integer);
  // The check may change another field's variable and end the form at once. The 99 must survive,
  // so the second field must not write back the value it was declared with.
  SetFieldCheck([&](bool&) {
    b = 99;
    End_Form();
  });
  SayGet(1, 2, "", &b, Get_Integer);
  Keys({"<Enter>"});
  EXPECT_EQ(ReadFields(), Form_Next);
  EXPECT_EQ(b, 99);
}

TEST_F(Forms_Test, FunctionKeysMayOpenANestedLevel) {
  std::string outer = "aussen", inner = "innen";
  Set_Form_Key(K_F2, [&] {
    // ReadGets opens a level with its own fields, so the inner form leaves the outer one alone.
    // CloseGets must follow to return to the outer level.
    ReadGets();
    EXPECT_EQ(Get_Level(), 1);
    SayGet(1, 10, "", &inner, Get_String, 8, 1);
    ReadFields();
    CloseGets();
  });
  SayGet(1, 1, "", &outer, Get_String, 8, 1);
  // The outer field holds "aussen1" when F2 opens the inner form. The first <Enter> ends only that
  // one, and the 3 goes in where the outer cursor stood.
  Keys({"<End>", "<Right>", "1", "<F2>", "<End>", "<Right>", "2", "<Enter>", "3", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(inner, "innen2");
  EXPECT_EQ(outer, "aussen13");
  EXPECT_EQ(Get_Level(), 0);
}

TEST_F(Forms_Test, NestingLimits) {
  for (int i = 0; i < 6; ++i) ReadGets();
  EXPECT_EQ(Get_Level(), 6);
  // Six levels above the first are allowed; the seventh call ends the program.
  EXPECT_EQ(Exit_Code([] { ReadGets(); }), 220);
  EXPECT_EQ(Errors.last_text, "GETS-Verschachtelversuch mehr als 6 Stufen [ReadGets]");
  Fresh();
  // Sized once at the start, because the fields refer to the elements until the form is read and
  // growing the vector would move them.
  std::vector<int16_t> v(129);
  for (int i = 0; i < 128; ++i) SayGet(1, 1, "", &v[i], Get_Integer);
  // The 129th field is not added. A message appears at its position instead, and the program goes
  // on.
  SayGet(3, 7, "", &v[128], Get_Integer);
  EXPECT_EQ(Forms.levels[0].fields.size(), 128u);
  EXPECT_EQ(Cells(3, 7, 15, 7), "Zu viele GETs");
}

TEST_F(Forms_Test, DeclarationErrors) {
  int16_t n = 0;
  EXPECT_EQ(Exit_Code([&] { SayGet(1, 1, "", &n, Get_Undefined); }), 220);
  EXPECT_EQ(Errors.last_text, "\"_UNDEFINED\" Feldtyp angegeben [SayGet]");
  std::string memo;
  auto editor = Memo_Editor;
  Memo_Editor = nullptr;
  EXPECT_EQ(Exit_Code([&] { SayGet(1, 1, "", &memo, Get_Memo); }), 220);
  // The editor is shared by all tests. Exit_Code returns here although the call ended the program,
  // so it can be put back.
  Memo_Editor = editor;
  EXPECT_EQ(Errors.last_text, "Memo Unit nicht ins Program eingebunden. [SayGet]");
}

TEST_F(Forms_Test, MemoFieldsHandOverToTheEditor) {
  // Static so that the lambda can count without capturing anything.
  static int edits = 0;
  auto editor = Memo_Editor;
  Memo_Editor = [](std::string& memo) {
    ++edits;
    memo = "Zeile 1\r\nZeile 2";
  };
  std::string memo;
  SayGet(1, 1, "Notiz: ", &memo, Get_Memo);
  // Small letters mark an empty memo and capitals one with text, as the check after the edit
  // shows.
  EXPECT_EQ(Cells(8, 1, 11, 1), "memo");
  // The x does not reach the memo; <CtrlHome> opens the editor, and <Enter> then finishes the
  // form.
  Keys({"x", "<CtrlHome>", "<Enter>"});
  EXPECT_EQ(ReadFields(), 0);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(memo, "Zeile 1\r\nZeile 2");
  EXPECT_EQ(Cells(8, 1, 11, 1), "MEMO");
  Memo_Editor = editor;
}

}  // namespace
