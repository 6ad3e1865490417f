// Key codes as the PC keyboard BIOS delivered them.
//
// An extended key arrives as character 0 and a scan code (the K_ constants);
// an ordinary key as its character (the C_ constants for the control
// characters), with the scan code of its key position filled in as well.
// The shift flags of the moment travel with every key (platform::Shift_Flag).
//
// Keys a terminal cannot deliver have equivalents, decoded into exactly the
// key the PC would have produced:
//   Scroll Lock   F12 toggles Lock_Scroll and delivers the key 0/K_SCROLL_LOCK
//   Ctrl-Alt-End  Ctrl-F12 (or the real combination where the terminal sends
//                 it): 0/K_CTRL_END with Shift_Ctrl | Shift_Alt
//   Ctrl-Alt-Del  Alt-F12 (or the real combination): 0/K_CTRL_DEL with
//                 Shift_Ctrl | Shift_Alt
//   Ctrl-Break    Ctrl-\ : 0/0 with Shift_Ctrl, as the BIOS queued it
//   right Shift   Shift+Alt with a cursor, editing or function key reports
//                 Shift_Right (plain Shift reports Shift_Left)
//   Shift+click   Alt+click reports Shift_Right (and Shift_Alt), for terminals
//                 that keep Shift+click for selecting text
//   Ctrl-Minus    Ctrl-_ (or Ctrl-/ or Ctrl-7): the character 31
#pragma once

#include <cstdint>

namespace platform {

// DOS keyboard shift flags (the BIOS byte at 0040:0017).
enum Shift_Flag : uint8_t {
  Shift_Right = 0x01,
  Shift_Left = 0x02,
  Shift_Ctrl = 0x04,
  Shift_Alt = 0x08,
  Lock_Scroll = 0x10,
  Lock_Num = 0x20,
  Lock_Caps = 0x40,
  Lock_Insert = 0x80,
};

// A key as the keyboard BIOS delivers it: the character, or 0 and the scan
// code of an extended key.  `scan` is also filled for ordinary keys where it is
// known (it is what the BIOS had in AH); code above relies only on `scan` when
// `ch` is 0.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;  // shift flags at the moment of the key
  bool operator==(const Key&) const = default;
};

// ------------------------------------------------ control characters

constexpr uint8_t C_CTRL_A = 1, C_CTRL_B = 2, C_CTRL_C = 3, C_CTRL_D = 4, C_CTRL_E = 5,
                  C_CTRL_F = 6, C_CTRL_G = 7, C_CTRL_H = 8, C_CTRL_I = 9, C_CTRL_J = 10,
                  C_CTRL_K = 11, C_CTRL_L = 12, C_CTRL_M = 13, C_CTRL_N = 14, C_CTRL_O = 15,
                  C_CTRL_P = 16, C_CTRL_Q = 17, C_CTRL_R = 18, C_CTRL_S = 19, C_CTRL_T = 20,
                  C_CTRL_U = 21, C_CTRL_V = 22, C_CTRL_W = 23, C_CTRL_X = 24, C_CTRL_Y = 25,
                  C_CTRL_Z = 26;
constexpr uint8_t C_BACKSPACE = 8;
constexpr uint8_t C_TAB = 9;
constexpr uint8_t C_ENTER = 13;
constexpr uint8_t C_ESC = 27;
constexpr uint8_t C_CTRL_BACKSLASH = 28;
constexpr uint8_t C_CTRL_MINUS = 31;
constexpr uint8_t C_SPACE = 32;

// ------------------------------------------- scan codes of ordinary keys

constexpr uint8_t S_ESC = 1;
constexpr uint8_t S_BACKSPACE = 14;
constexpr uint8_t S_TAB = 15;
constexpr uint8_t S_ENTER = 28;
constexpr uint8_t S_SPACE = 57;

// ------------------------------------------------- extended scan codes

constexpr uint8_t K_SHIFT_TAB = 15;

// Alt-letters by their US key positions.
constexpr uint8_t K_ALT_Q = 16, K_ALT_W = 17, K_ALT_E = 18, K_ALT_R = 19, K_ALT_T = 20,
                  K_ALT_Y = 21, K_ALT_U = 22, K_ALT_I = 23, K_ALT_O = 24, K_ALT_P = 25;
constexpr uint8_t K_ALT_A = 30, K_ALT_S = 31, K_ALT_D = 32, K_ALT_F = 33, K_ALT_G = 34,
                  K_ALT_H = 35, K_ALT_J = 36, K_ALT_K = 37, K_ALT_L = 38;
constexpr uint8_t K_ALT_Z = 44, K_ALT_X = 45, K_ALT_C = 46, K_ALT_V = 47, K_ALT_B = 48,
                  K_ALT_N = 49, K_ALT_M = 50;

constexpr uint8_t K_F1 = 59, K_F2 = 60, K_F3 = 61, K_F4 = 62, K_F5 = 63, K_F6 = 64, K_F7 = 65,
                  K_F8 = 66, K_F9 = 67, K_F10 = 68;
constexpr uint8_t K_SCROLL_LOCK = 70;  // delivered when the Scroll Lock toggle is pressed
constexpr uint8_t K_HOME = 71, K_UP = 72, K_PGUP = 73, K_LEFT = 75, K_CENTER = 76, K_RIGHT = 77,
                  K_END = 79, K_DOWN = 80, K_PGDN = 81, K_INS = 82, K_DEL = 83;

constexpr uint8_t K_SHIFT_F1 = 84, K_SHIFT_F2 = 85, K_SHIFT_F3 = 86, K_SHIFT_F4 = 87,
                  K_SHIFT_F5 = 88, K_SHIFT_F6 = 89, K_SHIFT_F7 = 90, K_SHIFT_F8 = 91,
                  K_SHIFT_F9 = 92, K_SHIFT_F10 = 93;
constexpr uint8_t K_CTRL_F1 = 94, K_CTRL_F2 = 95, K_CTRL_F3 = 96, K_CTRL_F4 = 97, K_CTRL_F5 = 98,
                  K_CTRL_F6 = 99, K_CTRL_F7 = 100, K_CTRL_F8 = 101, K_CTRL_F9 = 102,
                  K_CTRL_F10 = 103;
constexpr uint8_t K_ALT_F1 = 104, K_ALT_F2 = 105, K_ALT_F3 = 106, K_ALT_F4 = 107, K_ALT_F5 = 108,
                  K_ALT_F6 = 109, K_ALT_F7 = 110, K_ALT_F8 = 111, K_ALT_F9 = 112,
                  K_ALT_F10 = 113;

constexpr uint8_t K_CTRL_LEFT = 115, K_CTRL_RIGHT = 116, K_CTRL_END = 117, K_CTRL_PGDN = 118,
                  K_CTRL_HOME = 119;
constexpr uint8_t K_ALT_1 = 120, K_ALT_2 = 121, K_ALT_3 = 122, K_ALT_4 = 123, K_ALT_5 = 124,
                  K_ALT_6 = 125, K_ALT_7 = 126, K_ALT_8 = 127, K_ALT_9 = 128, K_ALT_0 = 129;
constexpr uint8_t K_ALT_MINUS = 130, K_ALT_EQUALS = 131, K_CTRL_PGUP = 132;

constexpr uint8_t K_F11 = 133, K_F12 = 134, K_SHIFT_F11 = 135, K_SHIFT_F12 = 136,
                  K_CTRL_F11 = 137, K_CTRL_F12 = 138, K_ALT_F11 = 139, K_ALT_F12 = 140;

constexpr uint8_t K_CTRL_UP = 141, K_CTRL_DOWN = 145, K_CTRL_INS = 146, K_CTRL_DEL = 147,
                  K_CTRL_TAB = 148;
constexpr uint8_t K_ALT_HOME = 151, K_ALT_UP = 152, K_ALT_PGUP = 153, K_ALT_LEFT = 155,
                  K_ALT_RIGHT = 157, K_ALT_END = 159, K_ALT_DOWN = 160, K_ALT_PGDN = 161,
                  K_ALT_INS = 162, K_ALT_DEL = 163;

// ------------------------------------------------------------ helpers

constexpr bool Is_Ext(const Key& k, uint8_t scan) { return k.ch == 0 && k.scan == scan; }

// The program's reset request (Ctrl-Alt-End) and the reboot combination
// (Ctrl-Alt-Del); the reset guard clears Shift_Alt to pass them on as
// Ctrl-End and Ctrl-Del.
constexpr bool Is_Ctrl_Alt(const Key& k) {
  return (k.shift & (Shift_Ctrl | Shift_Alt)) == (Shift_Ctrl | Shift_Alt);
}
constexpr bool Is_Reset_Request(const Key& k) { return Is_Ext(k, K_CTRL_END) && Is_Ctrl_Alt(k); }
constexpr bool Is_Reboot_Request(const Key& k) { return Is_Ext(k, K_CTRL_DEL) && Is_Ctrl_Alt(k); }
// Ctrl-Break as the BIOS queued it: the word 0000h.
constexpr bool Is_Break(const Key& k) { return k.ch == 0 && k.scan == 0; }

// Scan code of the US key position of an ordinary character (0 when none).
constexpr uint8_t Scan_Of_Char(uint8_t ch) {
  constexpr const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  constexpr const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  constexpr uint8_t first[] = {2, 16, 30, 43};
  if (ch == ' ') return S_SPACE;
  if (ch == C_ENTER) return S_ENTER;
  if (ch == C_TAB) return S_TAB;
  if (ch == C_ESC) return S_ESC;
  if (ch == C_BACKSPACE || ch == 127) return S_BACKSPACE;
  if (ch >= 1 && ch <= 26) ch = static_cast<uint8_t>('a' + ch - 1);  // Ctrl-letters
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == ch || shifted[r][i] == ch) return static_cast<uint8_t>(first[r] + i);
  return 0;
}

static_assert(Scan_Of_Char('q') == K_ALT_Q && Scan_Of_Char('M') == K_ALT_M &&
              Scan_Of_Char('0') == 11 && Scan_Of_Char('/') == 53 && Scan_Of_Char(C_CTRL_X) == K_ALT_X);

}  // namespace platform
