// The colour set of the client (colour or monochrome), the four colour
// nibbles of the current colours and the colour stack.
#pragma once

#include <cstdint>
#include <vector>

struct TSaved_Colors {
  uint8_t out_attr, field_attr, state_a, state_b;
};

struct TColors {
  bool mono = false;
  uint8_t normal_fg = 0;   // normal text foreground
  uint8_t screen_bg = 3;   // screen and map background
  uint8_t emph_fg = 15, emph_bg = 1;
  uint8_t title_attr = 0x74;  // titles of windows and splash windows
  uint8_t foot_attr = 0x31;   // feet of windows and splash windows
  uint8_t frame_fg = 11;      // frames of windows, splash windows and panel buttons
  std::vector<TSaved_Colors> stack;

  // Normal text on the screen background (also the interior of windows).
  uint8_t Normal() const { return static_cast<uint8_t>(screen_bg << 4 | normal_fg); }
  uint8_t Interior() const { return Normal(); }
  uint8_t Frame() const { return static_cast<uint8_t>(screen_bg << 4 | frame_fg); }
  uint8_t Emphasis() const { return static_cast<uint8_t>(emph_bg << 4 | emph_fg); }
};

extern TColors Colors;

constexpr uint8_t Attr(int fg, int bg) { return static_cast<uint8_t>((bg & 15) << 4 | (fg & 15)); }

// Monochrome is asked for by the switch "/Mono", by the environment variable
// COLOR = "0" or by a non-empty NO_COLOR (the convention of terminal
// programs); "/Color" forces the colour set over all three.
bool Mono_Requested(bool mono_switch, bool color_switch);
// Chooses the colour set as Mono_Requested says.  Also sets the current
// colours to the normal text.
void Choose_Color_Set(bool mono_switch, bool color_switch);
// The colour set; the monochrome one also shows no colours on the terminal.
void Set_Color_Set(bool mono);

// The current colours as four nibbles: output foreground, output background,
// field foreground, field background.
struct TColor_Nibbles {
  int fg, bg, field_fg, field_bg;
};
TColor_Nibbles Get_Colors();
// A negative value keeps that nibble.
void Set_Colors(int fg, int bg, int field_fg = -1, int field_bg = -1);

void PushColors();
void PopColors();
