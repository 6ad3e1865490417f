// Message, question and INFO boxes, the one-line text input box, the wait
// box, the key wait, the button bar and the editor's message box.
//
// In every text ';' separates lines (";;" leaves an empty line).  In INFO
// texts the words "STAYON" and "PLAIN" (any case, first occurrence) are
// options: the box stays on the screen without waiting (the caller removes
// it with Pop_Splash), and the lines start at the left edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// INFO modes: bits 0-5 the box type, bit 6 a timed wait, bit 7 shows the box
// at once instead of row by row.
enum : int {
  Info_Note = 0,        // "Hinweis :"     / "Weiter mit jeder Taste !"
  Info_Back = 1,        // "Hinweis :"     / "Zurück mit jeder Taste !"
  Info_Yes_No = 2,      // "Achtung", buttons Ja Nein, ENTER on Ja
  Info_No_Yes = 3,      // "Achtung", buttons Ja Nein, ENTER on Nein
  Info_Moment = 4,      // foot "Moment bitte!"
  Info_Bare = 5,        // no title, no foot, no margin rows
  Info_Plain = 6,       // no title, no foot
  Info_Input = 7,       // "Eingabe" / "Abbruch mit ESC"
  Info_Yes_No_Esc = 8,  // "Achtung", buttons Ja Nein Abbruch, ENTER on Ja
  Info_No_Yes_Esc = 9,  // "Achtung", buttons Ja Nein Abbruch, ENTER on Nein
  Info_Develop = 10,    // "Entwicklung" / "Taste..."
  Info_Timeout = 64,
  Info_At_Once = 128,
  // The text is shown as it stands: the words STAYON and PLAIN in it are
  // text, not options.  For messages that carry names or other outside text.
  Info_Literal = 256,
};

struct TBoxes {
  int timeout_s = 10;       // timed INFO wait
  int vertical_offset = 0;  // rows added to the centred position of INFO boxes
  // Position of the last INFO box (absolute), e.g. for placing an input field.
  int info_x = 0, info_y = 0, info_w = 0, info_h = 0;
  bool wait_box_open = false;
  // Message_Box: a remembered top row (0: centred) and forced centring.
  int message_row = 0;
  bool message_center = false;
  int message_boxes_open = 0;  // boxes left standing with answer code 1
};

extern TBoxes Boxes;

// The message box; returns 'J', 'N' or 27 for the question types and '?'
// for all others.  A line of more than Box_Line_Max characters is an
// internal error: text from outside is shortened by the caller.
char INFO(std::string_view text, int mode);
constexpr size_t Box_Line_Max = 74;

// One-line input box: the prompt, " : " and an editable field prefilled with
// the text.  ESC (or any other way of cancelling the form) clears the text;
// the result tells whether the value was taken.
bool Ask_Text(std::string_view prompt, std::string& text,
              std::function<void(bool& accept)> check = nullptr);

// A row (horizontal) or column of buttons at the cursor position.  Captions
// are words separated by blanks; the number of blanks between two captions is
// the gap between their buttons.  Returns the hot key of the chosen button
// (27 for "Abbruch" and for ESC when escape is allowed).  "STAYON" in the
// captions keeps the buttons on the screen.
char Button_Bar(std::string_view captions, int default_button, bool horizontal, bool escape_allowed);

// Waits for a key or a click and returns the key upper-cased (0 for an
// extended key; its scan code is in Input.last_key).  A left click counts as
// ENTER, a right click as ESC.
char Wait_Key();

// A small box with the text ("Moment Bitte!" when empty) that stays until
// Close_Wait_Box.
void Wait_Box(std::string_view text = {});
void Close_Wait_Box();

// The editor's message box.  Options in the text: "centertext" centres every
// line, "timeout=N" gives up after N seconds (answer 0).  Answer keys: the
// accepted letters (any key when empty), "BUTTONS=caption caption ..." for a
// button row, or one control code: "\0" show and remove at once, "\1" show
// and leave standing (Close_Message_Box removes it), "\2" wait for any key,
// "\3" the same with a scrolling hint, "\4" with a blinking hint.  The
// answer is returned upper-cased.  A line too long for the screen goes on in
// the next one, broken at a blank where it has one.
char Message_Box(std::string_view text, std::string_view answer_keys);
// The same box for lines given one by one, shown as they stand: no ';'
// separates them and no option is read from them (for messages that carry
// names, search texts or other outside text).
char Message_Box_Lines(const std::vector<std::string>& lines, bool center, std::string_view answer_keys);
// Removes the newest box left standing by answer code 1.
void Close_Message_Box();

// CP437 upper case of one character (ä -> Ä and so on).
uint8_t Up_Char(uint8_t c);
std::string Up_Text(std::string_view s);
// Finds a word case-insensitively and removes its first occurrence.
bool Take_Word(std::string& text, std::string_view word);
