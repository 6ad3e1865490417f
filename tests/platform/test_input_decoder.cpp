/*
 * Checks how the bytes a terminal sends become key, mouse and wheel events. Most tests are tables:
 * a row's bytes are decoded, the events are written out as text, and that text is compared with
 * one built by the same formatter from the expected values. Other tests keep one decoder over
 * several calls, because half-received sequences, lock flags, screen bounds and the character set
 * live in it. Those that feed it by hand also check when it holds bytes back and when it gives
 * them up.
 */
#include <gtest/gtest.h>

#include "platform/input_decoder.h"
#include "platform/keys.h"

using namespace platform;

namespace {

// Short forms keep the table rows on one line. A plain Shift is expected as the left one; the
// right one stands for Shift together with Alt on cursor keys and in mouse reports.
constexpr uint8_t SL = Shift_Left, SR = Shift_Right, CT = Shift_Ctrl, AL = Shift_Alt;

// Writes an event as text, with only the fields that matter for its kind, so a failed check shows
// readable values. Up with Shift differs from Up by its last field alone. Buttons are not printed
// for the wheel, so a table cannot notice them there.
std::string Show(const Raw_Event& e) {
  char buf[96];
  if (e.kind == Raw_Event::Key_Press)
    snprintf(buf, sizeof buf, "key(%d,%d,0x%02X)", e.key.ch, e.key.scan, e.key.shift);
  else if (e.kind == Raw_Event::Mouse_Change)
    snprintf(buf, sizeof buf, "mouse(%d,%d,b%d,0x%02X)", e.mouse.col, e.mouse.row, e.mouse.buttons, e.mouse.shift);
  else if (e.kind == Raw_Event::Wheel)
    snprintf(buf, sizeof buf, "wheel(%+d,%+d at %d,%d,0x%02X)", e.wheel_x, e.wheel_y, e.mouse.col, e.mouse.row,
             e.mouse.shift);
  else
    snprintf(buf, sizeof buf, "kind%d", e.kind);
  return buf;
}

// Expected text of a key press. It goes through Show like the decoded event, so both sides change
// together if the format does. A ch of 0 means a key without a character, told by its scan code.
std::string K(uint8_t ch, uint8_t scan, uint8_t shift = 0) {
  Raw_Event e;
  e.kind = Raw_Event::Key_Press;
  e.key = Key{ch, scan, shift};
  return Show(e);
}

// Expected text of a mouse change. buttons are those still held after the event, so a release of
// the last one is 0.
std::string M(int col, int row, uint8_t buttons, uint8_t shift = 0) {
  Raw_Event e;
  e.kind = Raw_Event::Mouse_Change;
  e.mouse = Mouse_State{col, row, buttons, shift};
  return Show(e);
}

// Joins the events with single spaces. Bytes that yield no event give an empty string, which is
// how the tables express that something is dropped.
std::string Decoded(std::string_view bytes) {
  std::string out;
  for (const auto& e : Decode_All(bytes)) out += (out.empty() ? "" : " ") + Show(e);
  return out;
}

// Expected text of one wheel notch: dy is -1 for up and 1 for down, dx is -1 and 1 for the two
// sideways directions.
std::string W(int dx, int dy, int col, int row, uint8_t shift = 0) {
  Raw_Event e;
  e.kind = Raw_Event::Wheel;
  e.wheel_x = static_cast<int8_t>(dx);
  e.wheel_y = static_cast<int8_t>(dy);
  e.mouse = Mouse_State{col, row, 0, shift};
  return Show(e);
}

// Builds an old-style mouse report, where code, column and row are one byte each, raised by 32 to
// stay clear of the control characters. Code 0 at column 10, row 5 becomes the bytes 32, 42, 37.
std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// bytes is a std::string because input may contain a zero byte; the row for Ctrl-Space builds one
// by length, as a plain literal would end at it.
struct Case {
  const char* what;
  std::string bytes;
  std::string expected;
};

}  // namespace

// The number after the semicolon is 1 plus the modifiers: 1 for Shift, 2 for Alt, 4 for Ctrl. So
// 1;5D is Left with Ctrl, and 1;4A is Up with Shift and Alt, which becomes the right Shift.
TEST(Input_Decoder, KeysOfXtermRxvtAndTheLinuxConsole) {
  // Literals such as "\x1b" "1" are split because a hex escape takes in every hex digit that
  // follows; written in one piece, the 1 would become part of the escape.
  const Case cases[] = {
      // function keys in their several dialects
      {"F1 xterm", "\x1bOP", K(0, K_F1)},
      {"F1 rxvt/putty", "\x1b[11~", K(0, K_F1)},
      {"F1 Linux console", "\x1b[[A", K(0, K_F1)},
      {"F5 Linux console", "\x1b[[E", K(0, K_F5)},
      {"F10", "\x1b[21~", K(0, K_F10)},
      {"F11", "\x1b[23~", K(0, K_F11)},
      {"Shift-F1", "\x1b[1;2P", K(0, K_SHIFT_F1, SL)},
      {"Shift-F9", "\x1b[20;2~", K(0, K_SHIFT_F9, SL)},
      {"Shift-F3 rxvt", "\x1b[25~", K(0, K_SHIFT_F3, SL)},
      {"Ctrl-F5", "\x1b[15;5~", K(0, K_CTRL_F5, CT)},
      {"Ctrl-F1 rxvt", "\x1b[11^", K(0, K_CTRL_F1, CT)},
      {"Alt-F10", "\x1b[21;3~", K(0, K_ALT_F10, AL)},
      {"Alt-F10 with Esc prefix", "\x1b\x1b[21~", K(0, K_ALT_F10, AL)},
      {"Shift-F12", "\x1b[24;2~", K(0, K_SHIFT_F12, SL)},
      // cursor block
      {"Up", "\x1b[A", K(0, K_UP)},
      {"Up application mode", "\x1bOA", K(0, K_UP)},
      {"Home", "\x1b[H", K(0, K_HOME)},
      {"Home tilde", "\x1b[1~", K(0, K_HOME)},
      {"Home rxvt", "\x1b[7~", K(0, K_HOME)},
      {"End", "\x1b[F", K(0, K_END)},
      {"End rxvt", "\x1b[8~", K(0, K_END)},
      {"PgUp", "\x1b[5~", K(0, K_PGUP)},
      {"PgDn", "\x1b[6~", K(0, K_PGDN)},
      {"Del", "\x1b[3~", K(0, K_DEL)},
      {"Ctrl-Left", "\x1b[1;5D", K(0, K_CTRL_LEFT, CT)},
      {"Ctrl-Right", "\x1b[1;5C", K(0, K_CTRL_RIGHT, CT)},
      {"Ctrl-Left rxvt", "\x1bOd", K(0, K_CTRL_LEFT, CT)},
      {"Ctrl-Up", "\x1b[1;5A", K(0, K_CTRL_UP, CT)},
      {"Ctrl-Down", "\x1b[1;5B", K(0, K_CTRL_DOWN, CT)},
      {"Ctrl-Home", "\x1b[1;5H", K(0, K_CTRL_HOME, CT)},
      {"Ctrl-End", "\x1b[1;5F", K(0, K_CTRL_END, CT)},
      {"Ctrl-PgUp", "\x1b[5;5~", K(0, K_CTRL_PGUP, CT)},
      {"Ctrl-PgDn", "\x1b[6;5~", K(0, K_CTRL_PGDN, CT)},
      {"Shift-Up", "\x1b[1;2A", K(0, K_UP, SL)},
      {"Shift-Up rxvt", "\x1b[a", K(0, K_UP, SL)},
      {"Shift-Del rxvt", "\x1b[3$", K(0, K_DEL, SL)},
      {"Shift+Alt is the right Shift", "\x1b[1;4A", K(0, K_UP, SR)},
      {"Alt-Up with Esc prefix", "\x1b\x1b[A", K(0, K_ALT_UP, AL)},
      {"Shift-Tab", "\x1b[Z", K(0, K_SHIFT_TAB, SL)},
      // Alt with letters and digits, by US key positions
      {"Alt-X", "\x1bx", K(0, K_ALT_X, AL)},
      {"Alt-Shift-X", "\x1bX", K(0, K_ALT_X, AL | SL)},
      {"Alt-Q", "\x1bq", K(0, K_ALT_Q, AL)},
      {"Alt-M", "\x1bm", K(0, K_ALT_M, AL)},
      {"Alt-H", "\x1bh", K(0, K_ALT_H, AL)},
      {"Alt-1", "\x1b" "1", K(0, K_ALT_1, AL)},
      {"Alt-0", "\x1b" "0", K(0, K_ALT_0, AL)},
      {"Alt-A as CSI u", "\x1b[97;3u", K(0, K_ALT_A, AL)},
      // the keys of completion and undo in the editor
      {"Ctrl-Space as NUL", std::string(1, '\0'), K(0, 3, CT)},
      {"Alt-/", "\x1b/", K(0, 53, AL)},
      {"Alt-Backspace", "\x1b\x7f", K(0, 14, AL)},
      {"Alt-Shift-Backspace as CSI u", "\x1b[127;4u", K(0, 14, AL | SL)},
      // control characters
      {"Ctrl-A", "\x01", K(1, 30, CT)},
      {"Ctrl-S", "\x13", K(19, 31, CT)},
      {"Ctrl-Z", "\x1a", K(26, 44, CT)},
      {"Ctrl-Minus as Ctrl-_", "\x1f", K(31, 12, CT)},
      {"Ctrl-Minus as CSI u", "\x1b[45;5u", K(31, 12, CT)},
      {"Ctrl-Minus modifyOtherKeys", "\x1b[27;5;45~", K(31, 12, CT)},
      {"Ctrl-Break as Ctrl-\\", "\x1c", K(0, 0, CT)},
      {"Enter", "\r", K(13, 28)},
      {"Enter keypad", "\x1bOM", K(13, 28)},
      {"Tab", "\t", K(9, 15)},
      {"Backspace DEL", "\x7f", K(8, 14)},
      {"Backspace as Ctrl-H", "\x08", K(8, 35, CT)},
      {"Space", " ", K(32, 57)},
      {"letter", "e", K('e', 18)},
      {"capital", "E", K('E', 18)},
      // UTF-8 text arrives in CP437
      {"a-umlaut", "\xc3\xa4", K(0x84, 0)},
      {"sharp s", "\xc3\x9f", K(0xE1, 0)},
      {"O-umlaut", "\xc3\x96", K(0x99, 0)},
      {"U-umlaut", "\xc3\x9c", K(0x9A, 0)},
      {"no CP437 glyph", "\xe2\x82\xac", ""},
      {"Latin-1 terminal", "\xe4", K(0x84, 0)},
      // a lone Esc and things that are no keys
      {"Esc", "\x1b", K(27, 1)},
      {"Esc Esc", "\x1b\x1b", K(27, 1) + " " + K(27, 1)},
      {"focus report", "\x1b[I", ""},
      {"unknown sequence", "\x1b[99;9y", ""},
      {"stream", "a\x1bOPb", K('a', 30) + " " + K(0, K_F1) + " " + K('b', 48)},
  };
  // The end of the bytes counts as the end of the input here, so a lone Esc comes out as the key
  // instead of waiting for more.
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.bytes), c.expected) << c.what;
}

TEST(Input_Decoder, EquivalentsOfKeysTerminalsCannotDeliver) {
  const Case cases[] = {
      {"Ctrl-Alt-End", "\x1b[1;7F", K(0, K_CTRL_END, CT | AL)},
      {"Ctrl-Alt-End tilde", "\x1b[4;7~", K(0, K_CTRL_END, CT | AL)},
      {"Ctrl-F12 stands for Ctrl-Alt-End", "\x1b[24;5~", K(0, K_CTRL_END, CT | AL)},
      {"Ctrl-Alt-Del", "\x1b[3;7~", K(0, K_CTRL_DEL, CT | AL)},
      {"Alt-F12 stands for Ctrl-Alt-Del", "\x1b[24;3~", K(0, K_CTRL_DEL, CT | AL)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decoded(c.bytes), c.expected) << c.what;
    auto ev = Decode_All(c.bytes);
    // Exactly one event is required before ev[0] is used, which would not exist in an empty list.
    ASSERT_EQ(ev.size(), 1u);
    // The table mixes the End and Del rows, so either request will do; the text compared above
    // already fixes which key it is.
    EXPECT_TRUE(Is_Reset_Request(ev[0].key) || Is_Reboot_Request(ev[0].key)) << c.what;
  }
  // Plain Ctrl-End is no reset request.
  EXPECT_FALSE(Is_Reset_Request(Decode_All("\x1b[1;5F")[0].key));
}

TEST(Input_Decoder, ScrollLockAndInsertToggleTheLockFlags) {
  // The decoder is passed to every call below, since a lock set by one key has to be seen by the
  // next.
  Input_Decoder d;
  auto f12 = Decode_All("\x1b[24~", &d);
  ASSERT_EQ(f12.size(), 1u);
  EXPECT_TRUE(Is_Ext(f12[0].key, K_SCROLL_LOCK));
  // The toggle key itself already carries the new state of the lock.
  EXPECT_EQ(f12[0].key.shift, Lock_Scroll);
  // The lock stays on for the keys that follow (the editor's window mode
  // reads it with every key, Shift-Up included) ...
  auto up = Decode_All("\x1b[1;2A", &d);
  EXPECT_EQ(up[0].key.shift, Lock_Scroll | SL);
  // ... until the toggle is pressed again.
  EXPECT_EQ(Decode_All("\x1bOP\x1b[24~", &d).back().key.shift, 0);
  EXPECT_EQ(d.Locks(), 0);

  EXPECT_EQ(Decode_All("\x1b[2~", &d)[0].key.shift, Lock_Insert);
  EXPECT_EQ(Decode_All("\x1b[2~", &d)[0].key.shift, 0);
  // The program switches locks itself, too.
  d.Set_Locks(Lock_Scroll | 0x0F);
  // Of the value just set only the lock remains: the low four bits do not show up on a key typed
  // without modifiers.
  EXPECT_EQ(Decode_All("x", &d)[0].key.shift, Lock_Scroll);
}

// In the button code the low two bits choose the button; 4 adds Shift, 8 Alt, 16 Ctrl, 32 a
// movement and 64 the wheel. So 69 is 64 + 4 + 1, the wheel down with Shift.
TEST(Input_Decoder, MouseReportsGiveCellsAndButtonsHeld) {
  // SGR reports end in M for a press and m for a release and name the button, so one can go up
  // while the other stays held. The X10 release, code 3, names none. Positions are held within 80
  // x 50 unless other bounds are set.
  const Case cases[] = {
      {"SGR left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", M(10, 5, Button_Left) + " " + M(10, 5, 0)},
      {"SGR right", "\x1b[<2;3;4M", M(3, 4, Button_Right)},
      {"SGR middle", "\x1b[<1;3;4M", M(3, 4, Button_Middle)},
      {"SGR both buttons, left up first", "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m\x1b[<2;1;1m",
       M(1, 1, Button_Left) + " " + M(1, 1, Button_Left | Button_Right) + " " + M(1, 1, Button_Right) +
           " " + M(1, 1, 0)},
      {"SGR with Shift", "\x1b[<4;7;8M", M(7, 8, Button_Left, SL)},
      {"SGR with Ctrl", "\x1b[<16;7;8M", M(7, 8, Button_Left, CT)},
      {"SGR with Alt stands for Shift, too", "\x1b[<8;7;8M", M(7, 8, Button_Left, AL | SR)},
      {"SGR drag moves with the button held", "\x1b[<0;2;2M\x1b[<32;3;2M", M(2, 2, Button_Left) + " " + M(3, 2, Button_Left)},
      // The wheel is no button: an event of its own, one per notch.
      {"SGR wheel up and down", "\x1b[<64;1;1M\x1b[<65;3;4M", W(0, -1, 1, 1) + " " + W(0, 1, 3, 4)},
      {"SGR wheel sideways", "\x1b[<66;1;1M\x1b[<67;1;1M", W(-1, 0, 1, 1) + " " + W(1, 0, 1, 1)},
      {"SGR wheel with Shift", "\x1b[<69;5;6M", W(0, 1, 5, 6, SL)},
      {"SGR wheel between clicks leaves the buttons", "\x1b[<0;2;2M\x1b[<65;2;2M\x1b[<0;2;2m",
       M(2, 2, Button_Left) + " " + W(0, 1, 2, 2) + " " + M(2, 2, 0)},
      {"X10 wheel", X10(64, 9, 9) + X10(65, 9, 9), W(0, -1, 9, 9) + " " + W(0, 1, 9, 9)},
      {"extra buttons are dropped", "\x1b[<128;1;1M\x1b[<129;1;1M", ""},
      {"SGR outside the screen is clamped", "\x1b[<0;120;70M", M(80, 50, Button_Left)},
      {"X10 press and release", X10(0, 10, 5) + X10(3, 11, 5), M(10, 5, Button_Left) + " " + M(11, 5, 0)},
      {"X10 right with Shift", X10(2 | 4, 80, 50), M(80, 50, Button_Right, SL)},
      {"key after a click", "\x1b[<0;1;2Mz", M(1, 2, Button_Left) + " " + K('z', 44)},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.bytes), c.expected) << c.what;
}

TEST(Input_Decoder, SequencesSplitAcrossReads) {
  Input_Decoder d;
  Raw_Event ev;
  d.Feed("\x1b[1;");
  // An unfinished sequence gives no event and is not lost: its bytes stay in the decoder, which
  // reports that it is waiting.
  EXPECT_FALSE(d.Next(ev));
  EXPECT_TRUE(d.Waiting());
  // This piece completes Ctrl-Left and also brings the first byte of ü, so one event comes out and
  // one byte stays behind.
  d.Feed("5D\xc3");
  ASSERT_TRUE(d.Next(ev));
  EXPECT_EQ(Show(ev), K(0, K_CTRL_LEFT, CT));
  EXPECT_FALSE(d.Next(ev));  // half an umlaut
  d.Feed("\xbc");
  ASSERT_TRUE(d.Next(ev));
  EXPECT_EQ(Show(ev), K(0x81, 0));  // ü

  // A lone Esc waits for the escape delay; when nothing follows it is Esc,
  // and a later "x" is an ordinary x, not Alt-X.
  d.Feed("\x1b");
  EXPECT_FALSE(d.Next(ev));
  // The second argument says that the delay has passed, which turns the Esc held back into a key
  // of its own.
  ASSERT_TRUE(d.Next(ev, true));
  EXPECT_EQ(Show(ev), K(27, 1));
  d.Feed("x");
  ASSERT_TRUE(d.Next(ev));
  EXPECT_EQ(Show(ev), K('x', 45));

  // A mouse report cut in two.
  d.Feed("\x1b[<0;4");
  EXPECT_FALSE(d.Next(ev));
  // The cut runs through the column number: 4 and 2 have to join to 42, not be read as two values.
  d.Feed("2;7M");
  ASSERT_TRUE(d.Next(ev));
  EXPECT_EQ(Show(ev), M(42, 7, Button_Left));
}

TEST(Input_Decoder, GarbageNeitherHangsNorGrowsTheBuffer) {
  Input_Decoder d;
  Raw_Event ev;
  // An endless parameter list is dropped instead of waited for.
  d.Feed("\x1b[" + std::string(100, '1'));
  // Draining has to come to an end by itself; which events the loop sees does not matter, only
  // that nothing is left waiting.
  while (d.Next(ev)) {
  }
  EXPECT_FALSE(d.Waiting());
  // A q could also be the final letter of a sequence, so its arrival as a plain key shows that the
  // dropped one is really over.
  d.Feed("q");
  ASSERT_TRUE(d.Next(ev));
  EXPECT_EQ(Show(ev), K('q', 16));
  // A control character inside a sequence ends it.
  EXPECT_EQ(Decoded("\x1b[1;\rx"), K(13, 28) + " " + K('x', 45));
}

// The keys that move the view of a small terminal, as terminals send them.
TEST(Input_Decoder, ViewKeysOfTheTerminals) {
  // Alt arrives in two ways: as modifier 3, which is 1 + 2, or as an extra Esc before the plain
  // sequence. Modifier 9 is 1 + 8, the Meta bit, and gives the same keys.
  const Case cases[] = {
      {"Alt-Up xterm", "\x1b[1;3A", K(0, K_ALT_UP, AL)},
      {"Alt-Down xterm", "\x1b[1;3B", K(0, K_ALT_DOWN, AL)},
      {"Alt-Right xterm", "\x1b[1;3C", K(0, K_ALT_RIGHT, AL)},
      {"Alt-Left xterm", "\x1b[1;3D", K(0, K_ALT_LEFT, AL)},
      {"Alt-PgUp xterm", "\x1b[5;3~", K(0, K_ALT_PGUP, AL)},
      {"Alt-PgDn xterm", "\x1b[6;3~", K(0, K_ALT_PGDN, AL)},
      {"Meta-Down (kitty, foot) is Alt", "\x1b[1;9B", K(0, K_ALT_DOWN, AL)},
      {"Alt-Down rxvt", "\x1b\x1b[B", K(0, K_ALT_DOWN, AL)},
      {"Alt-PgDn rxvt", "\x1b\x1b[6~", K(0, K_ALT_PGDN, AL)},
      {"Alt-Left application mode", "\x1b\x1bOD", K(0, K_ALT_LEFT, AL)},
      // Shift with Alt stays the right Shift key of the editor's window mode.
      {"Shift-Alt-Up", "\x1b[1;4A", K(0, K_UP, SR)},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.bytes), c.expected) << c.what;
}

TEST(Input_Decoder, MousePositionsWithinTheTerminalsBounds) {
  // The backend gives the terminal's size: positions beyond 80 x 50 are the
  // terminal's cells, which the view translates.
  Input_Decoder d;
  d.Set_Bounds(120, 40);
  // Column 110 lies within 120 and stays, row 60 is cut to 40. The wheel report is held to the
  // same bounds: column 130 becomes 120.
  auto ev = Decode_All("\x1b[<0;110;60M\x1b[<64;130;2M", &d);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(Show(ev[0]), M(110, 40, Button_Left));
  EXPECT_EQ(Show(ev[1]), W(0, -1, 120, 2));
}

TEST(Input_Decoder, ACharsetOtherThanUtf8) {
  // Latin-9 (ISO-8859-15): 0xE4 is ä, 0xBC is Œ, which code page 437 lacks;
  // without the charset 0xBC would be read as Latin-1's ¼.
  std::array<int32_t, 128> latin9;
  // The table covers the bytes from 0x80 up, so a byte's place is its value minus 0x80: 0xE4 is
  // entry 100. Only the three bytes used below get a character; the rest stay at -1.
  latin9.fill(-1);
  latin9[0xE4 - 0x80] = 0xE4;
  latin9[0xBC - 0x80] = 0x152;
  latin9[0xDF - 0x80] = 0xDF;
  Input_Decoder plain;
  // The decoder without a charset is the counterpart: the same byte gives ¼, which is 0xAC in code
  // page 437.
  EXPECT_EQ(Show(Decode_All("\xbc", &plain).at(0)), K(0xAC, 0));
  Input_Decoder d;
  d.Set_Charset(latin9);
  // With a charset set, each high byte is a character by itself. 0xE4 could otherwise begin a
  // three-byte UTF-8 sequence, but here it gives ä at once and the 0xDF after it gives ß.
  const Case cases[] = {
      {"a letter of the charset", "\xe4", K(0x84, 0)},
      {"two in a row are no UTF-8", "\xe4\xdf", K(0x84, 0) + " " + K(0xE1, 0)},
      {"a character code page 437 lacks is dropped", "\xbcx", K('x', 45)},
      {"keys and sequences as always", "\x1b[A\xe4", K(0, K_UP) + " " + K(0x84, 0)},
  };
  for (const auto& c : cases) {
    std::string got;
    // Decoded takes no decoder, so the text is put together here. All rows share d, which keeps
    // its charset from row to row.
    for (const auto& e : Decode_All(c.bytes, &d)) got += (got.empty() ? "" : " ") + Show(e);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}
