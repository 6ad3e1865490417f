/*
 * Puts text boxes on the screen, waits for a key, a click or a button, and takes the boxes down
 * again. Option words are cut out of a text first, so that the size follows from the lines that
 * remain. INFO, Ask_Text and the wait box use the splash stack, Message_Box the window stack, and
 * both get button answers from Button_Bar. Pushes and pops must pair in reverse order, also for a
 * box left standing, which a later call removes. The shared Boxes holds the settings, the place of
 * the last INFO box and what is still open.
 */
#include "toolkit/boxes.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/batch.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TBoxes Boxes;

using namespace platform;

// ------------------------------------------------------------ text helpers

uint8_t Up_Char(uint8_t c) { return cp437::Upper(c); }

// Works byte by byte, so the result is as long as the input and a position in one holds in the
// other.
std::string Up_Text(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(Up_Char(static_cast<uint8_t>(c)));
  return out;
}

namespace {

// Tries each start position, comparing both sides upper-cased. An empty word counts as not found.
// The word may stand inside a longer one: PLAIN is found at position 2 of EXPLAIN.
size_t Find_Nocase(std::string_view text, std::string_view word) {
  if (word.empty() || word.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && Up_Char(static_cast<uint8_t>(text[i + k])) == Up_Char(static_cast<uint8_t>(word[k])))
      ++k;
    if (k == word.size()) return i;
  }
  return std::string_view::npos;
}

// Letters of code page 437: ASCII, the accented letters from 0x80 to 0x9A and 0xA0 to 0xA5, and
// the sharp s at 0xE1. Button_Bar takes hot keys from these, so digits and punctuation in a
// caption are passed over.
bool Is_Letter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
         (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

// The words of a caption text with the number of blanks before each.
struct TCaption {
  std::string text;
  // Counted for the first word too; Button_Bar and Button_Row_Width leave that one out.
  int gap = 0;
};

// "Ja   Nein" gives Ja with gap 0 and Nein with gap 3. Blanks after the last word are dropped.
std::vector<TCaption> Split_Captions(std::string_view captions) {
  std::vector<TCaption> words;
  int blanks = 0;
  for (size_t i = 0; i < captions.size();) {
    if (captions[i] == ' ') {
      ++blanks;
      ++i;
      continue;
    }
    size_t end = captions.find(' ', i);
    if (end == std::string_view::npos) end = captions.size();
    words.push_back(TCaption{std::string(captions.substr(i, end - i)), blanks});
    blanks = 0;
    i = end;
  }
  return words;
}

uint8_t Button_Attr(bool selected) {
  if (Colors.mono) return selected ? 0x70 : 0x07;
  return selected ? Colors.Emphasis() : Attr(0, 7);
}

}  // namespace

// Only the word itself goes; blanks and ';' around it stay, so "a;STAYON" becomes "a;".
bool Take_Word(std::string& text, std::string_view word) {
  size_t p = Find_Nocase(text, word);
  if (p == std::string::npos) return false;
  text.erase(p, word.size());
  return true;
}

// ------------------------------------------------------------------ keys

namespace {

// Waits for a key or a click (left release ENTER, right release ESC); with
// a timeout false when none came.
bool Wait_Key_Event(TEvent& ev, int timeout_ms) {
  // One area covers the whole screen, so a click anywhere counts. It is set up between push and
  // pop to keep it apart from the areas of the caller.
  PushMouse();
  AddArea(1, 1, Screen_Columns, ::Screen_Rows(), 1, Mask_Any_Release);
  ActivateAreas();
  bool got = true;
  if (timeout_ms < 0)
    WaitEvent(ev);
  else
    got = WaitEvent_For(ev, timeout_ms);
  PopMouse();
  if (got && ev.kind == Event_Mouse) {
    // The click is rewritten as a key event, so that callers handle one kind only. A release
    // without the left button's bit becomes ESC.
    bool left = ev.mask & Mask_Left_Up;
    ev.kind = Event_Key;
    ev.ch = left ? C_ENTER : C_ESC;
    ev.scan = left ? S_ENTER : S_ESC;
  }
  return got;
}

}  // namespace

char Wait_Key() {
  // With nobody at the keyboard the wait would not end, so ENTER is reported at once, in last_key
  // as well as in the result.
  if (!Input.interactive || Batch.on) {
    Input.last_key = Key{C_ENTER, S_ENTER, 0};
    return static_cast<char>(C_ENTER);
  }
  TEvent ev;
  Wait_Key_Event(ev, -1);
  uint8_t up = Up_Char(ev.ch);
  Input.last_key = Key{up, ev.scan, ev.shift};
  return static_cast<char>(up);
}

// ------------------------------------------------------------- button bar

char Button_Bar(std::string_view captions_in, int default_button, bool horizontal, bool escape_allowed) {
  std::string captions(captions_in);
  // Taken out before the captions are split, or it would become a button of its own.
  const bool stay = Take_Word(captions, "STAYON");
  struct Button {
    std::string caption;
    int gap = 0;  // blanks before it
    uint8_t hot = C_ENTER;
    int x = 0, y = 0;
  };
  std::vector<Button> buttons;
  for (auto& c : Split_Captions(captions)) buttons.push_back(Button{std::move(c.text), c.gap});
  // The code below needs at least one button, for back() and for the remainders by n.
  if (buttons.empty()) return static_cast<char>(C_ENTER);
  int w = 0;
  for (const auto& b : buttons) w = std::max(w, static_cast<int>(b.caption.size()));
  std::string used;
  // Each button gets the first letter of its caption that no earlier button has: "Ja Nein Abbruch"
  // gives J, N and ESC, "Save Send" gives S and E. A caption without a free letter keeps C_ENTER
  // and is chosen by cursor or click.
  for (auto& b : buttons) {
    if (Up_Text(b.caption) == "ABBRUCH") {
      b.hot = C_ESC;
      continue;
    }
    for (unsigned char c : b.caption) {
      uint8_t up = Up_Char(c);
      if (Is_Letter(up) && used.find(static_cast<char>(up)) == std::string::npos) {
        b.hot = up;
        used += static_cast<char>(up);
        break;
      }
    }
  }
  const int cur_col = Scr.cur_col, cur_row = Scr.cur_row;
  int x = cur_col, y = cur_row;
  // In a row the step is the common button width plus the gap: "Ja   Nein   Abbruch" from column
  // 25 has width 7 and gaps of 3, so the buttons start at 25, 35 and 45. In a column the gap alone
  // is the step, so one blank means adjoining rows.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i > 0) {
      if (horizontal)
        x += w + buttons[i].gap;
      else
        y += buttons[i].gap;
    }
    buttons[i].x = x;
    buttons[i].y = y;
  }
  PushWindow(cur_col, cur_row, buttons.back().x + w - 1, buttons.back().y);
  PushMouse();
  // Area codes are button numbers from 1; a click is turned back into an index with code - 1.
  for (size_t i = 0; i < buttons.size(); ++i)
    AddArea(buttons[i].x, buttons[i].y, buttons[i].x + w - 1, buttons[i].y, static_cast<int>(i) + 1, Mask_Left_Up);
  ActivateAreas();

  const int n = static_cast<int>(buttons.size());
  // default_button counts from 1; a number outside the row selects the nearest button.
  int sel = std::clamp(default_button - 1, 0, n - 1);
  uint8_t answer = 0;
  for (bool done = false; !done;) {
    // Each pass paints all buttons again, so a change of sel below needs no drawing of its own.
    for (int i = 0; i < n; ++i)
      Say_Attr(buttons[i].x, buttons[i].y, Center(buttons[i].caption, w), Button_Attr(i == sel));
    Set_Cursor(buttons[sel].x, buttons[sel].y);
    TEvent ev;
    WaitEvent(ev);
    if (ev.kind == Event_Mouse) {
      // a hit on an area of another screen, still waiting, is no button
      if (ev.code < 1 || ev.code > n) continue;
      answer = buttons[ev.code - 1].hot;
      break;
    }
    // A lone button with its own hot key is answered by whatever key comes; one that kept C_ENTER
    // goes on to the tests below.
    if (n == 1 && buttons[0].hot != C_ENTER) {
      answer = buttons[0].hot;
      break;
    }
    if (ev.ch == 0) {
      // Adding n - 1 instead of subtracting 1 keeps the value from going negative: from button 0
      // of 3, (0 + 3 - 1) % 3 is 2, the last one.
      if (ev.scan == K_LEFT || ev.scan == K_UP) sel = (sel + n - 1) % n;
      if (ev.scan == K_RIGHT || ev.scan == K_DOWN) sel = (sel + 1) % n;
      continue;
    }
    switch (ev.ch) {
      case C_SPACE:
        sel = (sel + 1) % n;
        break;
      case C_ENTER:
        answer = buttons[sel].hot;
        done = true;
        break;
      case C_ESC:
        if (escape_allowed) {
          answer = C_ESC;
          done = true;
        }
        break;
      default: {
        uint8_t up = Up_Char(ev.ch);
        for (const auto& b : buttons)
          if (b.hot == up && up != C_ENTER) {
            answer = up;
            done = true;
          }
      }
    }
  }
  PopMouse();
  if (stay) {
    // Painted once more with no button selected, since none takes input any longer.
    for (int i = 0; i < n; ++i)
      Say_Attr(buttons[i].x, buttons[i].y, Center(buttons[i].caption, w), Button_Attr(false));
    // Drops the saved window without PopWindow, so the entry leaves the stack while the buttons
    // stay visible.
    Windows.stack.pop_back();
  } else {
    PopWindow();
  }
  Set_Cursor(cur_col, cur_row);
  return static_cast<char>(answer);
}

// ------------------------------------------------------------------- INFO

char INFO(std::string_view text_in, int mode) {
  // The box is placed in screen coordinates, so the output window is widened to the full screen;
  // every return has to set the caller's window back first.
  const int wx1 = Scr.win_x1, wy1 = Scr.win_y1, wx2 = Scr.win_x2, wy2 = Scr.win_y2;
  const int rows = ::Screen_Rows();
  Set_Output_Window(1, 1, Screen_Columns, rows);
  std::string text(text_in);
  const bool literal = (mode & Info_Literal) != 0;
  // The test of literal comes first, so that Take_Word does not touch a text to be shown as it
  // stands.
  const bool stayon = !literal && Take_Word(text, "STAYON");
  const bool plain = !literal && Take_Word(text, "PLAIN");
  const int type = mode & 63;
  // Six bits can hold 0 to 63, but titles and feet have 11 entries; this check keeps the index
  // inside them.
  if (type >= 11) {
    Internal_Error("Ungültiger Befehl im 2. Parameter von INFO!"_cp);
    Set_Output_Window(wx1, wy1, wx2, wy2);
    return '?';
  }
  if (stayon && (mode & Info_Timeout)) Internal_Error("Timeout und StayOn zusammen ist nicht sinnvoll!;INFO");
  const bool three = type == Info_Yes_No_Esc || type == Info_No_Yes_Esc;
  const bool question = type == Info_Yes_No || type == Info_No_Yes || three;
  // Without a terminal the box is a line on standard error and a question
  // is answered by --yes or ends the run.  A box that stays (a "please
  // wait") is drawn as always, for its caller to remove.
  if (Batch.on && !stayon) {
    // Set back before the call, because Batch_Question may leave by an exception.
    Set_Output_Window(wx1, wy1, wx2, wy2);
    if (question) return Batch_Question(text);
    Batch_Note(text);
    return '?';
  }

  auto lines = Split_Lines(text);
  const int n = static_cast<int>(lines.size());
  int longest = 0;
  for (auto l : lines) longest = std::max(longest, static_cast<int>(l.size()));
  // The minimum widths keep the buttons, which start at fixed columns 25 and 30, inside the box:
  // on 80 columns a box of 34 starts at column 24, one of 30 at column 26.
  const int width = std::max(longest + 4, three ? 34 : 30);
  // A line of 74 characters gives 78 and passes, one of 75 gives 79 and does not; hence
  // Box_Line_Max.
  if (width >= 79) {
    Say_Attr(1, 1, "*" + std::string(text_in) + "*", Scr.out_attr);
    Internal_Error("Zeichenkette ist zu lang für INFO !"_cp);
    Set_Output_Window(wx1, wy1, wx2, wy2);
    return '?';
  }
  const int height = n + (type == Info_Moment ? 2 : type == Info_Bare ? 0 : 4);

  static constexpr std::string_view titles[11] = {
      "Hinweis :", "Hinweis :", "Achtung", "Achtung", "", "", "", "Eingabe", "Achtung", "Achtung", "Entwicklung"};
  static constexpr std::string_view feet[11] = {"Weiter mit jeder Taste !", "Zurück mit jeder Taste !"_cpv,
                                                "", "", "", "", "", "Abbruch mit ESC", "", "", "Taste..."};
  const int x = (Screen_Columns - width) / 2 + 1;
  // vertical_offset may move the box up, but not above row 1.
  const int y = std::max(1, (rows - std::max(height, 1)) / 2 + 1 + Boxes.vertical_offset);
  Push_Splash();
  Set_Splash_Center(true);
  Open_Splash(width, std::max(height, 1), titles[type], feet[type]);
  if (type == Info_Moment) Splash_Line_Attr(3, height, "Moment bitte!", Colors.foot_attr);
  // Switched only after the box is opened, so that PLAIN acts on the text lines written next.
  Set_Splash_Center(!plain);
  for (int i = 0; i < n; ++i) {
    int row = type == Info_Moment ? i + 2 : type == Info_Bare ? i + 1 : i + 3;
    Splash_Line(2, row, lines[i]);
  }
  // Kept for callers that write into a box left standing; Ask_Text works out its field position
  // from these values.
  Boxes.info_x = x;
  Boxes.info_y = y;
  Boxes.info_w = width;
  Boxes.info_h = height;
  Show_Splash(x, y, (mode & Info_At_Once) ? Splash_At_Once : Splash_Rows);

  char answer = '?';
  if (!stayon) {
    if (question) {
      // The text ends in row y + n + 1, so the buttons come directly below it and one row above
      // the bottom row, y + n + 3.
      Set_Cursor(three ? 25 : 30, y + n + 2);
      int def = (type == Info_Yes_No || type == Info_Yes_No_Esc) ? 1 : 2;
      answer = Button_Bar(three ? "Ja   Nein   Abbruch" : "Ja    Nein", def, true, three);
    } else if (mode & Info_Timeout) {
      TEvent ev;
      // When the time runs out, last_key keeps its former value.
      if (Wait_Key_Event(ev, Boxes.timeout_s * 1000)) Input.last_key = Key{Up_Char(ev.ch), ev.scan, ev.shift};
    } else {
      Wait_Key();
    }
    Pop_Splash();
  }
  Set_Output_Window(wx1, wy1, wx2, wy2);
  // One key typed ahead is dropped, so that it does not answer whatever is asked next. An input
  // box leaves it in the queue, where Ask_Text can read it as the start of the value.
  if (type != Info_Input && KeyPressed() && Input.pending.front().kind == Event_Key) {
    Input.pending.pop_front();
    Input.last_key = Key{};
  }
  Flush_Screen();
  return answer;
}

// ---------------------------------------------------------------- Ask_Text

bool Ask_Text(std::string_view prompt, std::string& text, std::function<void(bool& accept)> check) {
  // Without a terminal the value offered is taken, as Enter would take it,
  // when --yes answers; otherwise the run ends here.
  if (Batch.on) {
    Batch_Question(std::string(prompt) + " " + std::string(Trim(text)));
    return true;
  }
  std::string line = std::string(prompt) + " : " + text;
  // Gives a short value room to type: for the prompt "Name" and an empty text the line grows to
  // 26, which leaves a field of 26 - 4 - 3 = 19 columns.
  if (line.size() < 26) line.resize(26, ' ');
  const int field_width = static_cast<int>(line.size() - prompt.size() - 3);
  // The box gets blanks where the value goes (the field shows the value), so
  // that a value holding ';' or the words STAYON or PLAIN cannot change the box.
  INFO(";" + std::string(prompt) + " : " + Blanks(field_width) + ";Stayon", Info_Input);
  // Repeats the centring of the box to find where its line starts. A line of 26 makes a box of 30,
  // so room is 26 and the line begins at info_x + 2.
  const int room = Boxes.info_w - 4;
  const int line_col = Boxes.info_x + 2 + (room - static_cast<int>(line.size())) / 2;
  const int field_col = line_col + static_cast<int>(prompt.size()) + 3;
  // The ';' in front makes the prompt the second text line. The first is in box row 3, so this one
  // is in row 4, which is info_y + 3.
  const int field_row = Boxes.info_y + 3;

  std::string value = text;
  // The flag is shared by all forms, so the old value is kept and put back after CloseGets.
  const bool escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  // SayGet gets positions relative to the output window, the box position is absolute: column 30
  // in a window starting at 5 becomes 26. The field works on value, so text changes only after the
  // form is closed.
  SayGet(field_col - Scr.win_x1 + 1, field_row - Scr.win_y1 + 1, "", &value, Get_String, field_width, 1);
  // A name typed at once replaces the value offered; a cursor key first
  // keeps it for editing.
  ClearOnType();
  if (check) SetFieldCheck(std::move(check));
  int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = escape;
  // STAYON made INFO leave its box standing, so it is removed here, whether the value was taken or
  // not.
  Pop_Splash();
  Flush_Screen();
  if (code > 0) {
    text.clear();
    return false;
  }
  text = value;
  return true;
}

// ---------------------------------------------------------------- wait box

void Wait_Box(std::string_view text) {
  // One flag stands for one splash, so an open wait box goes before the next comes; otherwise a
  // single close would leave one behind.
  if (Boxes.wait_box_open) Close_Wait_Box();
  // Cut to four less than the screen width, as the box adds four columns.
  std::string t = text.empty() ? std::string("Moment Bitte!") : std::string(text.substr(0, Screen_Columns - 4));
  const int width = static_cast<int>(t.size()) + 4;
  Push_Splash();
  Set_Splash_Center(true);
  Open_Splash(width, 3, "", "");
  Splash_Line(3, 2, t);
  Show_Splash((Screen_Columns - width) / 2 + 1, (::Screen_Rows() - 3) / 2 + 1, Splash_At_Once);
  Boxes.wait_box_open = true;
  Flush_Screen();
}

// Pops the newest splash, so a splash opened over the wait box must be closed before this call.
// Without an open wait box it does nothing.
void Close_Wait_Box() {
  if (!Boxes.wait_box_open) return;
  Boxes.wait_box_open = false;
  Pop_Splash();
}

// ------------------------------------------------------------ Message_Box

namespace {

// What the text and the answer keys of a message box ask for.
struct TMessage_Options {
  std::vector<std::string> lines;  // without the options
  bool center = false;
  int timeout_s = -1;  // -1: no timeout
  std::string keys;    // accepted keys, without the buttons
  std::string captions;
  bool buttons = false;
  int code = -1;  // a control code 0 to 4 in place of the keys
};

// The answer keys: letters, "BUTTONS=" and captions, or a control code.
void Answer_Options(TMessage_Options& o, std::string_view keys) {
  o.keys = keys;
  // All that follows "buttons=" is captions, so it has to come last in the keys.
  if (size_t p = Find_Nocase(o.keys, "buttons="); p != std::string::npos) {
    o.captions = o.keys.substr(p + 8);
    o.keys.erase(p);
    o.buttons = true;
  }
  // The code is a byte with the value 0 to 4, not a digit. A caller must pass code 0 with its
  // length, because a string_view made from a plain "\0" literal is empty, and empty keys mean any
  // key.
  if (!o.buttons && o.keys.size() == 1 && static_cast<uint8_t>(o.keys[0]) <= 4) o.code = o.keys[0];
}

// A line longer than a box can show goes on in the next line, broken at its
// last blank that fits (or, without one, where it no longer fits).
void Wrap_Lines(std::vector<std::string>& lines) {
  // The same limit as for inner in TMessage_Box, so that Draw does not clip a wrapped line.
  const size_t most = Screen_Columns - 6;
  std::vector<std::string> out;
  for (std::string& line : lines) {
    std::string_view rest = line;
    while (rest.size() > most) {
      // Looks one character past the limit, so that a blank right behind a full line counts as a
      // break: with a limit of 74, a blank at index 74 leaves all 74 characters in the line. A
      // break at 0 would give an empty line, so the text is cut at the limit instead.
      size_t cut = rest.substr(0, most + 1).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) cut = most;
      out.emplace_back(rest.substr(0, cut));
      // The blank at the break is dropped; after a cut inside a word no character is lost. Each
      // round shortens rest, so the loop ends.
      rest.remove_prefix(cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
    }
    out.emplace_back(rest);
  }
  lines = std::move(out);
}

TMessage_Options Message_Options(std::string_view text_in, std::string_view keys) {
  TMessage_Options o;
  std::string text(text_in);
  // Take_Word stands first, so the option word leaves the text even when message_center already
  // asks for centring.
  o.center = Take_Word(text, "centertext") || Boxes.message_center;
  if (size_t p = Find_Nocase(text, "timeout="); p != std::string::npos) {
    size_t e = p + 8;
    int v = 0;
    bool digits = false;
    while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
      // The cap keeps a long run of digits from overflowing, here and in the later product with
      // 1000.
      v = std::min(v * 10 + (text[e] - '0'), 100000);
      digits = true;
      ++e;
    }
    text.erase(p, e - p);
    // "timeout=" without digits is removed from the text but sets no timeout.
    if (digits) o.timeout_s = v;
  }
  for (std::string_view l : Split_Lines(text)) o.lines.emplace_back(l);
  Wrap_Lines(o.lines);
  Answer_Options(o, keys);
  return o;
}

// The width of a button row laid out as Button_Bar does it: equal widths,
// the blanks between the captions as gaps.
int Button_Row_Width(const std::string& captions) {
  int gaps = 0, count = 0, w = 0;
  for (const auto& c : Split_Captions(captions)) {
    if (Up_Text(c.text) == "STAYON") continue;
    if (count++ > 0) gaps += c.gap;
    w = std::max(w, static_cast<int>(c.text.size()));
  }
  return count * w + gaps;
}

// A message box on the screen: its rectangle, lines and key hint.
struct TMessage_Box {
  // Held by reference, and lines are views into its strings, so the options must outlive the box
  // and stay unchanged.
  const TMessage_Options& o;
  std::vector<std::string_view> lines;
  int inner = 0, w = 0, h = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int bar_width = 0;
  uint8_t frame = 0, interior = 0;
  std::string hint = " Taste drücken... "_cp;

  explicit TMessage_Box(const TMessage_Options& options) : o(options), lines(o.lines.begin(), o.lines.end()) {
    const int n = static_cast<int>(lines.size());
    for (auto l : lines) inner = std::max(inner, static_cast<int>(l.size()));
    // The hint drawn into the bottom frame is 18 characters long.
    if (o.code >= 2) inner = std::max(inner, 18);
    if (o.buttons) {
      bar_width = Button_Row_Width(o.captions);
      inner = std::max(inner, bar_width);
    }
    inner = std::min(inner, Screen_Columns - 6);
    w = inner + 4;
    // Two frame rows, and with buttons an empty row and the button row as well.
    h = n + 2 + (o.buttons ? 2 : 0);
    const int rows = ::Screen_Rows();
    // Centred on 80 columns: a width of 30 runs from column 26 to 55, with 25 columns free on
    // either side.
    x1 = std::max(1, 41 - w / 2);
    x2 = x1 + w - 1;
    // With 25 rows and a height of 5 the box is centred at row 11. A remembered row 23 would reach
    // past the end, so it becomes 20 and the shadow falls on row 25. The last limit makes a box
    // taller than the screen start at row 1.
    y1 = Boxes.message_row > 0 ? Boxes.message_row : (rows - h) / 2 + 1;
    if (y1 + h > rows) y1 = rows - h;  // the shadow row stays on the screen
    y1 = std::max(1, y1);
    y2 = y1 + h - 1;
  }

  // The frame, the interior, the shadow and the lines.
  void Draw() {
    frame = Colors.Frame();
    interior = Colors.Interior();
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        uint8_t ch = ' ';
        bool top = y == y1, bottom = y == y2, left = x == x1, right = x == x2;
        if ((top || bottom) && (left || right))
          ch = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
        else if (top || bottom)
          ch = 0xCD;
        else if (left || right)
          ch = 0xBA;
        Put_Char(x, y, ch, (top || bottom || left || right) ? frame : interior);
      }
    // The shadow changes only the attribute, so the characters below it stay. The right strip
    // includes the corner, which is why the bottom strip ends at x2.
    for (int y = y1 + 1; y <= y2 + 1; ++y)
      for (int x = x2 + 1; x <= x2 + 2; ++x) Cell_At(x, y).attr = 0x08;
    for (int x = x1 + 2; x <= x2; ++x) Cell_At(x, y2 + 1).attr = 0x08;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view l = lines[i].substr(0, static_cast<size_t>(inner));
      Say_Attr(x1 + 2, y1 + 1 + static_cast<int>(i), o.center ? Center(l, inner) : std::string(l), interior);
    }
    // Bit 7 of the attribute makes the hint of code 4 blink.
    if (o.code >= 2) Draw_Hint(o.code == 4 ? static_cast<uint8_t>(frame | 0x80) : frame);
  }

  void Draw_Hint(uint8_t attr) { Say_Attr(x1 + (w - static_cast<int>(hint.size())) / 2, y2, hint, attr); }

  // Waits for the next event; false when the timeout passed first.  The
  // scrolling hint moves on every two ticks meanwhile.
  bool Next_Event(TEvent& ev, uint32_t start) {
    if (o.code == 3) {
      while (!WaitEvent_For(ev, 109)) {
        // Moves the hint one column to the left; its length stays the same, so each drawing covers
        // the one before.
        std::rotate(hint.begin(), hint.begin() + 1, hint.end());
        Draw_Hint(frame);
      }
      return true;
    }
    if (o.timeout_s >= 0 && o.code < 0) {
      // Time already spent is taken off, so keys that are not accepted do not start the timeout
      // again: timeout=5 with 40 ticks gone leaves 5000 - 2200 = 2800 ms.
      int gone_ms = static_cast<int>((Ticks() - start) * 55);
      return WaitEvent_For(ev, std::max(0, o.timeout_s * 1000 - gone_ms));
    }
    WaitEvent(ev);
    return true;
  }

  // Waits for an accepted key (a mouse button counts as a blank); 0 when
  // the timeout passed.
  uint8_t Wait_Answer() {
    // The area goes into the mouse level that Show_Message_Box pushed and pops again afterwards.
    AddArea(1, 1, Screen_Columns, ::Screen_Rows(), 1, Mask_Any_Press);
    ActivateAreas();
    const std::string accepted = Up_Text(o.keys);
    const uint32_t start = Ticks();
    for (;;) {
      TEvent ev;
      if (!Next_Event(ev, start)) return 0;
      uint8_t c = ev.kind == Event_Mouse ? static_cast<uint8_t>(' ') : Up_Char(ev.ch);
      // An extended key has c 0 and ends only a wait that takes any key. A click counts as a
      // blank, so with a list of keys it answers only if the list holds one.
      if (o.code >= 2 || accepted.empty() || (c != 0 && accepted.find(static_cast<char>(c)) != std::string::npos)) {
        Input.last_key = Key{c, ev.scan, ev.shift};
        return c;
      }
    }
  }
};

}  // namespace

namespace {

char Show_Message_Box(const TMessage_Options& o) {
  // Without a terminal: a box that waits for any key is a line, one that
  // wants an answer a question.  Boxes that do not wait are drawn as always
  // (one left standing is removed by its caller).
  if (Batch.on && o.code != 0 && o.code != 1) {
    std::string text;
    // Joined with ';', at which Box_Text_Line takes the lines apart again.
    for (const auto& line : o.lines) text += (text.empty() ? "" : ";") + line;
    if (o.code >= 2 || (o.keys.empty() && !o.buttons)) {
      Batch_Note(text);
      return static_cast<char>(C_ENTER);
    }
    return Batch_Question(text);
  }
  TMessage_Box box(o);

  PushColors();
  PushMouse();
  // Takes in the shadow, two columns to the right and one row below, so that it goes away with the
  // box.
  PushWindow(box.x1, box.y1, box.x2 + 2, box.y2 + 1);
  box.Draw();

  uint8_t answer = 0;
  if (o.code == 0 || o.code == 1) {
    // Nothing waits on this path, so the box is sent to the screen here; with code 0 it is removed
    // straight after.
    Flush_Screen();
  } else if (o.buttons) {
    // Button_Bar starts at the cursor, so this centres the row: a bar of 27 in a box of 31 starts
    // two columns in from x1.
    Set_Cursor(box.x1 + (box.w - box.bar_width) / 2, box.y1 + static_cast<int>(box.lines.size()) + 2);
    answer = static_cast<uint8_t>(Button_Bar(o.captions, 1, true, true));
  } else {
    answer = box.Wait_Answer();
  }
  if (o.code == 1) {
    // Only the window stays pushed; the mouse level and the colors are popped for this box as
    // well.
    ++Boxes.message_boxes_open;  // left standing until Close_Message_Box
  } else {
    PopWindow();
  }
  PopMouse();
  PopColors();
  return static_cast<char>(answer);
}

}  // namespace

char Message_Box(std::string_view text, std::string_view answer_keys) {
  return Show_Message_Box(Message_Options(text, answer_keys));
}

// The text passes neither Split_Lines nor Take_Word, and no timeout can be set; the answer keys
// are still read for captions and control codes.
char Message_Box_Lines(const std::vector<std::string>& lines, bool center, std::string_view answer_keys) {
  TMessage_Options o;
  o.lines = lines;
  Wrap_Lines(o.lines);
  o.center = center || Boxes.message_center;
  Answer_Options(o, answer_keys);
  return Show_Message_Box(o);
}

void Close_Message_Box() {
  // Without this check a call too many would pop a window that belongs to something else. Windows
  // opened over the box must be closed before it.
  if (Boxes.message_boxes_open <= 0) return;
  --Boxes.message_boxes_open;
  PopWindow();
}
