/*
 * Turns the byte stream of a terminal into key and mouse events as a PC keyboard and mouse would
 * give them. Feed appends bytes to buf_, and Next parses from pos_ until an event comes out or a
 * sequence is still incomplete. Parse chooses by the first byte: escape sequences go through
 * Parse_Escape to Parse_Csi or Parse_Ss3, other bytes are decoded as characters, and Named_Key,
 * Char_Key or Mouse_Report fill in the event. The lock and button state lives on between events,
 * so one stream belongs to one decoder, in order. When no more bytes arrive, Next must be called
 * with timed_out set, which settles a lone Esc or a sequence cut short.
 */
#include "platform/input_decoder.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Modifier bits as xterm numbers them (the parameter minus one).
constexpr int M_Shift = 1, M_Alt = 2, M_Ctrl = 4, M_Meta = 8;

// Keys with their own scan codes.
enum Named : int {
  N_F1 = 0,  // N_F1 + i is F(i+1), up to F12
  N_F12 = 11,
  // From here to N_Del the order must match Cursor_Scans, which is indexed with the value less
  // N_Home: N_Up is 13, N_Home is 12, so N_Up takes entry 1.
  N_Home,
  N_Up,
  N_PgUp,
  N_Left,
  N_Center,
  N_Right,
  N_End,
  N_Down,
  N_PgDn,
  N_Ins,
  N_Del,
  N_None
};

// The scan codes of one key by modifier. Named_Key picks one of them, Alt going before Ctrl and
// Ctrl before Shift.
struct Scans {
  uint8_t plain, shift, ctrl, alt;
};

// F1 to F10 rely on consecutive codes in each of the four groups (i = 2 gives K_F1 + 2 for F3);
// F11 and F12 are named one by one.
constexpr Scans Function_Scans(int i) {
  if (i < 10)
    return {static_cast<uint8_t>(K_F1 + i), static_cast<uint8_t>(K_SHIFT_F1 + i),
            static_cast<uint8_t>(K_CTRL_F1 + i), static_cast<uint8_t>(K_ALT_F1 + i)};
  return i == 10 ? Scans{K_F11, K_SHIFT_F11, K_CTRL_F11, K_ALT_F11}
                 : Scans{K_F12, K_SHIFT_F12, K_CTRL_F12, K_ALT_F12};
}

// The Shift column repeats the plain code, so a shifted cursor key differs only in its shift
// flags.
constexpr Scans Cursor_Scans[] = {
    {K_HOME, K_HOME, K_CTRL_HOME, K_ALT_HOME},   {K_UP, K_UP, K_CTRL_UP, K_ALT_UP},
    {K_PGUP, K_PGUP, K_CTRL_PGUP, K_ALT_PGUP},   {K_LEFT, K_LEFT, K_CTRL_LEFT, K_ALT_LEFT},
    {K_CENTER, K_CENTER, 143, K_CENTER},         {K_RIGHT, K_RIGHT, K_CTRL_RIGHT, K_ALT_RIGHT},
    {K_END, K_END, K_CTRL_END, K_ALT_END},       {K_DOWN, K_DOWN, K_CTRL_DOWN, K_ALT_DOWN},
    {K_PGDN, K_PGDN, K_CTRL_PGDN, K_ALT_PGDN},   {K_INS, K_INS, K_CTRL_INS, K_ALT_INS},
    {K_DEL, K_DEL, K_CTRL_DEL, K_ALT_DEL},
};

// The named key of the "CSI n ~" form (xterm, rxvt, the Linux console).
int Tilde_Key(int n, int& extra_mods) {
  // Cleared first, so that callers can OR it into their modifiers whatever the outcome.
  extra_mods = 0;
  switch (n) {
    case 1: case 7: return N_Home;
    case 2: return N_Ins;
    case 3: return N_Del;
    case 4: case 8: return N_End;
    case 5: return N_PgUp;
    case 6: return N_PgDn;
    case 11: case 12: case 13: case 14: case 15: return N_F1 + (n - 11);
    // The numbering skips 16 and 22, which end as N_None: 15 is F5 and 17 is F6, hence the
    // separate ranges.
    case 17: case 18: case 19: case 20: case 21: return N_F1 + 5 + (n - 17);
    case 23: return N_F1 + 10;
    case 24: return N_F12;
    // rxvt and the Linux console: F13 to F20 are Shift-F3 to Shift-F10.
    case 25: case 26: extra_mods = M_Shift; return N_F1 + 2 + (n - 25);
    case 28: case 29: extra_mods = M_Shift; return N_F1 + 4 + (n - 28);
    case 31: case 32: case 33: case 34: extra_mods = M_Shift; return N_F1 + 6 + (n - 31);
    default: return N_None;
  }
}

// The cursor-key letters shared by the CSI and SS3 forms.
int Letter_Key(char c) {
  switch (c) {
    case 'A': return N_Up;
    case 'B': return N_Down;
    case 'C': return N_Right;
    case 'D': return N_Left;
    case 'E': return N_Center;
    case 'H': return N_Home;
    case 'F': return N_End;
    case 'P': case 'Q': case 'R': case 'S': return N_F1 + (c - 'P');
    default: return N_None;
  }
}

// The parameter is the modifier bits plus one: 6 gives 5, Shift and Ctrl. A missing parameter
// reads as 0 and, like 1, means no modifier.
int Mods_Of_Param(int p) { return p > 1 ? (p - 1) : 0; }

bool Is_Letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Starts from a fresh event, so nothing of an earlier mouse or wheel event stays in a reused ev.
void Set_Key(Raw_Event& ev, uint8_t ch, uint8_t scan, uint8_t shift) {
  ev = Raw_Event{};
  ev.kind = Raw_Event::Key_Press;
  ev.key = Key{ch, scan, shift};
}

// Length of the UTF-8 sequence that starts with b; 0 when b cannot start one.
int Utf8_Length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// Numeric parameters of a control sequence; empty ones count as 0.
std::vector<int> Params(std::string_view p) {
  // Begins with one 0, so out[0] exists even for an empty text, and callers may read it unchecked.
  // ";5" gives {0, 5}.
  std::vector<int> out(1, 0);
  for (char c : p) {
    if (c == ';' || c == ':') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      // Digits are ignored once the value has six of them, which keeps it at 999999 or less and
      // the multiplication from overflowing on a long run of digits.
      if (v < 100000) v = v * 10 + (c - '0');
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- keys

bool Input_Decoder::Named_Key(int named, int mods, Raw_Event& ev) {
  // An unknown key gives no event; the callers turn the false into Skip, so its bytes are consumed
  // without effect.
  if (named == N_None) return false;
  if (mods & M_Meta) mods = (mods & ~M_Meta) | M_Alt;
  bool shift = mods & M_Shift, alt = mods & M_Alt, ctrl = mods & M_Ctrl;
  uint8_t flags = 0;
  if (shift && alt) {
    // Shift+Alt stands for the right Shift key, which terminals cannot tell.
    alt = false;
    flags = Shift_Right;
  } else if (shift) {
    flags = Shift_Left;
  }
  if (ctrl) flags |= Shift_Ctrl;
  if (alt) flags |= Shift_Alt;

  constexpr uint8_t ctrl_alt = Shift_Ctrl | Shift_Alt;
  // F12 stands in for keys that a terminal does not pass on: alone it is Scroll Lock. The lock is
  // toggled before the event is built, so the event carries the new state. With Shift, or with
  // Ctrl and Alt together, F12 goes on to its ordinary scan codes.
  if (named == N_F12 && !shift) {
    if (!ctrl && !alt) {
      locks_ ^= Lock_Scroll;
      Set_Key(ev, 0, K_SCROLL_LOCK, static_cast<uint8_t>(locks_));
      return true;
    }
    if (ctrl != alt) {  // Ctrl-F12: Ctrl-Alt-End, Alt-F12: Ctrl-Alt-Del
      Set_Key(ev, 0, ctrl ? K_CTRL_END : K_CTRL_DEL, static_cast<uint8_t>(ctrl_alt | locks_));
      return true;
    }
  }
  // Must come before the general choice below, which prefers Alt and would give the Alt codes.
  // Here the Ctrl code is kept and the flags show that Alt is held as well.
  if (ctrl && alt && (named == N_End || named == N_Del)) {
    Set_Key(ev, 0, named == N_End ? K_CTRL_END : K_CTRL_DEL,
            static_cast<uint8_t>(flags | locks_));
    return true;
  }

  Scans s = named <= N_F12 ? Function_Scans(named) : Cursor_Scans[named - N_Home];
  uint8_t scan = alt ? s.alt : ctrl ? s.ctrl : shift ? s.shift : s.plain;
  // Insert changes its lock with or without Shift, but not with Ctrl or Alt. It is done before
  // Set_Key so that the event shows the lock as it is after the press.
  if (named == N_Ins && !ctrl && !alt) locks_ ^= Lock_Insert;
  Set_Key(ev, 0, scan, static_cast<uint8_t>(flags | locks_));
  return true;
}

// Makes a key of a character code and modifiers: Alt combinations first, then Ctrl with a
// printable character, then control codes and plain characters. A case that finds no Alt or Ctrl
// form falls through to the next stage with its flags kept. False only when the character has no
// CP437 form.
bool Input_Decoder::Char_Key(char32_t cp, int mods, Raw_Event& ev) {
  if (mods & M_Meta) mods = (mods & ~M_Meta) | M_Alt;
  bool shift = mods & M_Shift, alt = mods & M_Alt, ctrl = mods & M_Ctrl;
  uint8_t flags = static_cast<uint8_t>((shift ? Shift_Left : 0) | (ctrl ? Shift_Ctrl : 0) |
                                       (alt ? Shift_Alt : 0));
  // The flags from mods are joined with those that the character itself implies (extra) and the
  // current locks; returning true lets each case end with a single return.
  auto key = [&](uint8_t ch, uint8_t scan, uint8_t extra = 0) {
    Set_Key(ev, ch, scan, static_cast<uint8_t>(flags | extra | locks_));
    return true;
  };

  if (alt) {
    if (Is_Letter(cp)) {
      // A terminal sends Alt-Shift-A as ESC and a capital, without a modifier for Shift, so the
      // case of the letter tells it.
      uint8_t f = (cp >= 'A' && cp <= 'Z') ? Shift_Left : 0;
      return key(0, Scan_Of_Char(static_cast<uint8_t>(cp)), f);
    }
    if (cp >= '1' && cp <= '9') return key(0, static_cast<uint8_t>(K_ALT_1 + (cp - '1')));
    if (cp == '0') return key(0, K_ALT_0);
    if (cp == '-') return key(0, K_ALT_MINUS);
    if (cp == '=') return key(0, K_ALT_EQUALS);
    if (cp == C_ENTER || cp == '\n') return key(0, S_ENTER);
    if (cp == 127 || cp == C_BACKSPACE) return key(0, S_BACKSPACE);
    if (cp == C_TAB) return key(0, 165);
    if (cp == C_ESC) return key(0, S_ESC);
    // A control code already implies Ctrl: ESC and byte 1 is Ctrl-Alt-A. Enter, line feed,
    // Backspace and Tab lie in this range too and therefore have to be tested above.
    if (cp >= 1 && cp <= 26) return key(0, Scan_Of_Char(static_cast<uint8_t>(cp)), Shift_Ctrl);
    if (cp < 0x80) {
      uint8_t scan = Scan_Of_Char(static_cast<uint8_t>(cp));
      if (scan) return key(0, scan);
    }
    // Anything else (an umlaut, say) arrives as the character with Alt held.
  }

  // Reached by sequences that send the plain character with Ctrl as a modifier. A Ctrl key sent as
  // a bare control byte has no Ctrl bit and is below 0x20, so the later switch and range handle
  // it.
  if (ctrl && cp >= 0x20) {
    if (Is_Letter(cp)) {
      auto c = static_cast<uint8_t>(cp);
      // Keeping the low five bits gives the control character for either case: 'c' (99) and 'C'
      // (67) both become 3.
      return key(static_cast<uint8_t>(c & 0x1F), Scan_Of_Char(c));
    }
    switch (cp) {
      case '-': case '_': case '/': return key(C_CTRL_MINUS, 12);
      case '[': return key(C_ESC, 26);
      case ']': return key(29, 27);
      case '\\': return key(0, 0);  // Ctrl-Break
      case '@': case '2': return key(0, 3);
      case '6': case '^': return key(30, 7);
      case ' ': return key(' ', S_SPACE);
      case 127: return key(127, S_BACKSPACE);
      default: break;
    }
  }

  // These codes have keys or scan codes of their own. They must come before the range 1 to 26
  // below, which would otherwise take Tab, Enter, line feed and Backspace for Ctrl with a letter.
  switch (cp) {
    case 0: return key(0, 3, Shift_Ctrl);                     // Ctrl-@
    case C_TAB:
      if (shift) return key(0, K_SHIFT_TAB);
      if (ctrl) return key(0, K_CTRL_TAB);
      return key(C_TAB, S_TAB);
    case C_ENTER: return ctrl ? key('\n', S_ENTER) : key(C_ENTER, S_ENTER);
    case '\n': return key('\n', S_ENTER, Shift_Ctrl);         // Ctrl-Enter, Ctrl-J
    case C_BACKSPACE: return key(C_BACKSPACE, 35, Shift_Ctrl);  // Ctrl-H
    // Terminals commonly send 127 for the Backspace key, so it becomes the PC's C_BACKSPACE; only
    // with Ctrl does it stay 127.
    case 127: return ctrl ? key(127, S_BACKSPACE) : key(C_BACKSPACE, S_BACKSPACE);
    case C_ESC: return key(C_ESC, S_ESC);
    case C_CTRL_BACKSLASH: return key(0, 0, Shift_Ctrl);    // Ctrl-Break
    case 29: return key(29, 27, Shift_Ctrl);
    case 30: return key(30, 7, Shift_Ctrl);
    case 31: return key(C_CTRL_MINUS, 12, Shift_Ctrl);
    default: break;
  }
  if (cp >= 1 && cp <= 26) return key(static_cast<uint8_t>(cp), Scan_Of_Char(static_cast<uint8_t>(cp)), Shift_Ctrl);
  if (cp < 0x80) return key(static_cast<uint8_t>(cp), Scan_Of_Char(static_cast<uint8_t>(cp)));
  // Characters beyond ASCII carry scan code 0, as no key position is known for them.
  int b = cp437::From_Unicode(cp);
  if (b < 0) return false;  // no CP437 character: dropped
  return key(static_cast<uint8_t>(b), 0);
}

// ---------------------------------------------------------------- mouse

Input_Decoder::Result Input_Decoder::Mouse_Report(int code, int col, int row, bool sgr,
                                                  bool release, Raw_Event& ev) {
  if (code & 128) return Result::Skip;  // extra buttons: the PC mouse had none
  if (code & 64) {
    // The wheel (up, down, left, right) is no button of the PC mouse either;
    // it comes as an event of its own, once per notch.
    if (release) return Result::Skip;
    // Indexed by the low two bits: code 64 is up (dy -1), 65 down (dy 1), 66 left and 67 right.
    static constexpr int8_t dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    ev = Raw_Event{};
    ev.kind = Raw_Event::Wheel;
    ev.wheel_x = dx[code & 3];
    ev.wheel_y = dy[code & 3];
    // The wheel leaves mouse_ and buttons_ as they are; the event only reports the buttons already
    // held. The position is clamped so that a report from outside the screen still names a cell.
    ev.mouse = Mouse_State{std::clamp(col, 1, cols_), std::clamp(row, 1, rows_), buttons_,
                           static_cast<uint8_t>(((code & 4) ? Shift_Left : 0) | ((code & 8) ? Shift_Alt : 0) |
                                                ((code & 16) ? Shift_Ctrl : 0) | locks_)};
    return Result::Event;
  }
  // Entry 3 means no button; its 0 makes the set and clear operations below do nothing.
  static constexpr uint8_t bit[4] = {Button_Left, Button_Middle, Button_Right, 0};
  int b = code & 3;
  bool motion = code & 32;
  // buttons_ gathers what is held over several reports. A motion report names a button that is
  // already down, so it adds none. In the SGR form a release clears just its own button: with left
  // and right held, releasing code 2 leaves the left one.
  if (!sgr) {
    if (b == 3)
      buttons_ = 0;  // the old form does not say which button came up
    else if (!motion)
      buttons_ |= bit[b];
  } else if (release) {
    buttons_ &= static_cast<uint8_t>(~bit[b]);
  } else if (!motion) {
    buttons_ |= bit[b];
  }
  // Alt with a click also reports the right Shift key: terminals such as
  // xterm keep Shift+click for selecting text.
  uint8_t flags = static_cast<uint8_t>(((code & 4) ? Shift_Left : 0) | ((code & 8) ? Shift_Alt | Shift_Right : 0) |
                                       ((code & 16) ? Shift_Ctrl : 0) | locks_);
  mouse_ = Mouse_State{std::clamp(col, 1, cols_), std::clamp(row, 1, rows_), buttons_, flags};
  ev = Raw_Event{};
  ev.kind = Raw_Event::Mouse_Change;
  ev.mouse = mouse_;
  return Result::Event;
}

// ---------------------------------------------------------------- parsing

Input_Decoder::Result Input_Decoder::Parse_Ss3(std::string_view s, bool final, int mods,
                                               Raw_Event& ev, size_t& used) {
  // s starts with ESC O
  size_t i = 2;
  // Some terminals put a modifier between ESC O and the letter: ESC O 5 P gives m = 5, which is
  // Ctrl-F1.
  int m = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') m = m * 10 + (s[i++] - '0');
  if (i >= s.size()) {
    if (!final) return Result::Need_More;
    // Only ESC and O are consumed; digits read after them stay in the buffer and are parsed as
    // keys of their own.
    used = 2;  // ESC O alone: Alt-Shift-O
    return Char_Key('O', mods | M_Alt, ev) ? Result::Event : Result::Skip;
  }
  used = i + 1;
  mods |= Mods_Of_Param(m);
  char c = s[i];
  if (int n = Letter_Key(c); n != N_None) return Named_Key(n, mods, ev) ? Result::Event : Result::Skip;
  if (c >= 'a' && c <= 'd') {  // rxvt: Ctrl with the arrows
    static constexpr int arrows[] = {N_Up, N_Down, N_Right, N_Left};
    return Named_Key(arrows[c - 'a'], mods | M_Ctrl, ev) ? Result::Event : Result::Skip;
  }
  // The numeric keypad in application mode.
  if (c == 'M') return Char_Key(C_ENTER, mods, ev) ? Result::Event : Result::Skip;
  // The two strings run in parallel: 'j' is '*', 'p' is '0', 'y' is '9' and 'X' is '='. A change
  // to one needs the same change in the other.
  static constexpr std::string_view keypad_keys = "jklmnopqrstuvwxyX";
  static constexpr std::string_view keypad_chars = "*+,-./0123456789=";
  if (auto k = keypad_keys.find(c); k != std::string_view::npos)
    return Char_Key(static_cast<unsigned char>(keypad_chars[k]), mods, ev) ? Result::Event : Result::Skip;
  return Result::Skip;
}

// Handles ESC [ sequences. The mouse report with raw bytes and the Linux console's function keys
// do not follow the general grammar, so they are recognised before parameters, intermediates and
// the final byte are read. `used` is set on each way out except Need_More, since Next advances by
// it.
Input_Decoder::Result Input_Decoder::Parse_Csi(std::string_view s, bool final, int mods,
                                               Raw_Event& ev, size_t& used) {
  // s starts with ESC [
  auto incomplete = [&]() {
    if (!final) return Result::Need_More;
    used = 2;  // ESC [ alone: Alt-[
    return Char_Key('[', mods | M_Alt, ev) ? Result::Event : Result::Skip;
  };
  if (s.size() < 3) return incomplete();

  if (s[2] == 'M') {  // X10 mouse: ESC [ M b x y, each plus 32
    // A report cut short is dropped whole, so that its button and position bytes are not taken for
    // typed characters.
    if (s.size() < 6) return final ? (used = s.size(), Result::Skip) : Result::Need_More;
    used = 6;
    // The bytes 32, 33, 33 give b = 0, x = 1, y = 1: the left button pressed in the top left cell.
    // The cast keeps bytes from 128 on positive where char is signed.
    int b = static_cast<unsigned char>(s[3]) - 32, x = static_cast<unsigned char>(s[4]) - 32,
        y = static_cast<unsigned char>(s[5]) - 32;
    if (b < 0 || x < 1 || y < 1) return Result::Skip;
    return Mouse_Report(b, x, y, false, false, ev);
  }
  if (s[2] == '[') {  // Linux console: ESC [ [ A .. E are F1 to F5
    if (s.size() < 4) return incomplete();
    used = 4;
    if (s[3] >= 'A' && s[3] <= 'E') return Named_Key(N_F1 + (s[3] - 'A'), mods, ev) ? Result::Event : Result::Skip;
    return Result::Skip;
  }

  // Parameters, intermediates, final byte.
  size_t i = 2;
  bool sgr_mouse = s[2] == '<';
  // '<' lies in the range of parameter bytes, so it is stepped over here to make p0 the start of
  // the numbers.
  if (sgr_mouse) ++i;
  size_t p0 = i;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  size_t p1 = i;
  // rxvt ends shifted keys with '$', which is an intermediate byte elsewhere.
  if (i < s.size() && s[i] == '$' && p1 > p0) {
    // ESC [ 3 $ is Shift-Del. The test for a parameter before the '$' leaves sequences that use it
    // as a plain intermediate to the code below.
    used = i + 1;
    int extra = 0;
    int n = Tilde_Key(Params(s.substr(p0, p1 - p0))[0], extra);
    return Named_Key(n, mods | extra | M_Shift, ev) ? Result::Event : Result::Skip;
  }
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  // An unfinished sequence is waited for only up to 40 bytes after ESC [; a longer one is dropped
  // at once, so a stream without a final byte cannot hold back input for good.
  if (i >= s.size()) return i - 2 > 40 ? (used = s.size(), Result::Skip) : incomplete();
  char fin = s[i];
  used = i + 1;
  if (fin < 0x40 || fin > 0x7E) {  // broken sequence: drop what was read
    // The offending byte is not consumed, because it may begin something new, such as the ESC of
    // the next sequence.
    used = i;
    return Result::Skip;
  }
  std::vector<int> p = Params(s.substr(p0, p1 - p0));
  bool has_params = p1 > p0;

  if (sgr_mouse) {
    if ((fin != 'M' && fin != 'm') || p.size() < 3) return Result::Skip;
    return Mouse_Report(p[0], p[1], p[2], true, fin == 'm', ev);
  }

  if (int n = Letter_Key(fin); n != N_None) {
    // The modifier is normally the second parameter: ESC [ 1 ; 5 A is Ctrl-Up. With a single
    // parameter above 1 that one is taken, so ESC [ 5 A means the same.
    int m = p.size() >= 2 ? p[1] : (has_params && p[0] > 1 ? p[0] : 1);
    return Named_Key(n, mods | Mods_Of_Param(m), ev) ? Result::Event : Result::Skip;
  }
  switch (fin) {
    case 'Z':
      return Char_Key(C_TAB, mods | M_Shift, ev) ? Result::Event : Result::Skip;
    case '~': case '^': case '@': {
      // The form is 27 ; modifier ; code. ESC [ 27 ; 5 ; 9 ~ is code 9 with Ctrl, so Char_Key
      // gives K_CTRL_TAB. It has to be caught before Tilde_Key, which knows no 27.
      if (fin == '~' && p[0] == 27 && p.size() >= 3)  // xterm modifyOtherKeys
        return Char_Key(static_cast<char32_t>(p[2]), mods | Mods_Of_Param(p[1]), ev) ? Result::Event : Result::Skip;
      int extra = 0;
      int n = Tilde_Key(p[0], extra);
      // Modifiers from four sources add up: a leading ESC, the shifted function-key numbers, the
      // second parameter and rxvt's final byte, where '^' is Ctrl and '@' Ctrl with Shift.
      int m = mods | extra | (p.size() >= 2 ? Mods_Of_Param(p[1]) : 0);
      if (fin == '^') m |= M_Ctrl;
      if (fin == '@') m |= M_Ctrl | M_Shift;
      return Named_Key(n, m, ev) ? Result::Event : Result::Skip;
    }
    case 'u':  // CSI code ; mods u (fixterms, kitty, foot, xterm formatOtherKeys)
      // ESC [ 97 ; 5 u is 'a' with Ctrl, for which Char_Key gives character 1.
      return Char_Key(static_cast<char32_t>(p[0]), mods | (p.size() >= 2 ? Mods_Of_Param(p[1]) : 0), ev)
                 ? Result::Event
                 : Result::Skip;
    case 'a': case 'b': case 'c': case 'd': {  // rxvt: Shift with the arrows
      static constexpr int arrows[] = {N_Up, N_Down, N_Right, N_Left};
      return Named_Key(arrows[fin - 'a'], mods | M_Shift, ev) ? Result::Event : Result::Skip;
    }
    default:
      return Result::Skip;  // focus reports, paste brackets, answers to queries
  }
}

// Decides what an ESC at the start means: the Esc key, the start of a sequence, or Alt with what
// follows. Since these begin alike, a short input gives Need_More until `final` says that nothing
// else is coming.
Input_Decoder::Result Input_Decoder::Parse_Escape(std::string_view s, bool final, int mods,
                                                  Raw_Event& ev, size_t& used) {
  if (s.size() < 2) {
    if (!final) return Result::Need_More;
    used = 1;
    return Char_Key(C_ESC, mods, ev) ? Result::Event : Result::Skip;
  }
  if (s[1] == '[') return Parse_Csi(s, final, mods, ev, used);
  if (s[1] == 'O') return Parse_Ss3(s, final, mods, ev, used);
  if (s[1] == '\x1b') {
    // ESC ESC: a sequence with Alt (rxvt and the Linux console send Alt so),
    // or Esc pressed twice.
    if (s.size() >= 3 && (s[2] == '[' || s[2] == 'O')) {
      // The inner call counts from the second ESC, so the first is added below: for ESC ESC [ A it
      // uses 3 bytes, 4 in all, and the result is Alt-Up.
      Result r = Parse_Escape(s.substr(1), final, mods | M_Alt, ev, used);
      if (r == Result::Need_More) return r;
      if (used > 1) {
        ++used;
        return r;
      }
    } else if (s.size() < 3 && !final) {
      return Result::Need_More;
    }
    // Only the first ESC is consumed; the second is looked at afresh by the next parse and may
    // still begin a sequence.
    used = 1;
    return Char_Key(C_ESC, mods, ev) ? Result::Event : Result::Skip;
  }
  // ESC and a character: that character with Alt.
  size_t n = 1;
  // Going through Parse lets a character of several bytes take part: ESC and a two-byte UTF-8
  // character give n = 2 and use 3 bytes. If it is incomplete, the ESC waits with it.
  Result r = Parse(s.substr(1), final, mods | M_Alt, ev, n);
  if (r == Result::Need_More) return r;
  used = 1 + n;
  return r;
}

// Reads one item from the start of s, which must not be empty. High bytes are tried in order: the
// table of a set charset, then UTF-8, then Latin-1.
Input_Decoder::Result Input_Decoder::Parse(std::string_view s, bool final, int extra_mods,
                                           Raw_Event& ev, size_t& used) {
  auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) {
    if (extra_mods & M_Alt) {  // ESC ESC x: Alt-Esc, then x on its own
      used = 1;
      return Char_Key(C_ESC, extra_mods, ev) ? Result::Event : Result::Skip;
    }
    return Parse_Escape(s, final, extra_mods, ev, used);
  }
  if (b < 0x80) {
    used = 1;
    return Char_Key(b, extra_mods, ev) ? Result::Event : Result::Skip;
  }
  if (charset_ && high_[b - 0x80] >= 0) {
    used = 1;
    return Char_Key(static_cast<char32_t>(high_[b - 0x80]), extra_mods, ev) ? Result::Event : Result::Skip;
  }
  int len = Utf8_Length(b);
  if (len > 1 && s.size() < static_cast<size_t>(len)) {
    bool cont = true;
    // Waiting makes sense only while the bytes so far can still become a character. If one of them
    // is no continuation byte, the first byte is treated as Latin-1 at once.
    for (size_t k = 1; k < s.size(); ++k) cont = cont && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    if (cont) {
      if (!final) return Result::Need_More;
      if (s.size() > 1) {
        used = s.size();  // a character cut short: dropped
        return Result::Skip;
      }
      // A single high byte and nothing after it: Latin-1, below.
    }
  }
  if (len > 1 && s.size() >= static_cast<size_t>(len)) {
    size_t i = 0;
    long cp = cp437::Decode_Utf8(s.substr(0, static_cast<size_t>(len)), i);
    if (cp >= 0) {
      used = static_cast<size_t>(len);
      return Char_Key(static_cast<char32_t>(cp), extra_mods, ev) ? Result::Event : Result::Skip;
    }
  }
  // Not UTF-8: a terminal sending Latin-1.
  used = 1;
  // In Latin-1, 0x80 to 0x9F are control codes and are dropped. From 0xA0 on the byte equals its
  // Unicode number, so it can be passed on unchanged: 0xE4 is U+00E4.
  if (b < 0xA0) return Result::Skip;
  return Char_Key(b, extra_mods, ev) ? Result::Event : Result::Skip;
}

void Input_Decoder::Feed(std::string_view bytes) {
  // Parsed bytes are removed here and not in Next. A partly read buffer is shifted only after more
  // than 4096 bytes, which saves moving the rest on each call; pos_ has to return to 0 in both
  // cases.
  if (pos_ > 0 && pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  } else if (pos_ > 4096) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  buf_.append(bytes);
}

bool Input_Decoder::Next(Raw_Event& ev, bool timed_out) {
  while (pos_ < buf_.size()) {
    std::string_view s(buf_);
    s.remove_prefix(pos_);
    size_t used = 1;
    Result r = Parse(s, timed_out, 0, ev, used);
    // pos_ stays at the start of the incomplete sequence, so the next call parses it again from
    // its first byte, with the new bytes or as timed out.
    if (r == Result::Need_More) return false;
    // At least one byte is passed over, so the loop ends even if a parser reports none used.
    // Skipped items give no event and the loop goes on to the next one.
    pos_ += std::max<size_t>(used, 1);
    if (r == Result::Event) return true;
  }
  return false;
}

// With a decoder passed in, its locks, held buttons and unread bytes carry over from earlier
// calls; without one, each call starts anew.
std::vector<Raw_Event> Decode_All(std::string_view bytes, Input_Decoder* d) {
  Input_Decoder local;
  Input_Decoder& dec = d ? *d : local;
  dec.Feed(bytes);
  std::vector<Raw_Event> out;
  Raw_Event ev;
  while (dec.Next(ev, false)) out.push_back(ev);
  // A timeout settles one event, then parsing goes on without it, so that complete sequences
  // behind it are read normally. Two ESC bytes give two Esc keys, each through a timeout of its
  // own.
  while (dec.Next(ev, true)) {
    out.push_back(ev);
    while (dec.Next(ev, false)) out.push_back(ev);
  }
  return out;
}

}  // namespace platform
