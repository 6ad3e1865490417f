/*
 * Switches between the colour and monochrome sets and keeps the current attributes, which live in
 * Scr, in step with them. Choosing a set overwrites the output and field attributes, while the
 * stack of saved colours survives. Pushes and pops should pair up: a pop with nothing saved
 * reports error 228 and changes no colours, and a push that runs out of memory reports 217.
 */
#include "toolkit/colors.h"

#include <new>

#include "platform/backend.h"
#include "platform/process.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"

TColors Colors;

void Set_Color_Set(bool mono) {
  // Assigning a fresh TColors resets each field, so the stack is moved out and back; otherwise
  // colours pushed before the switch could not be popped after it.
  auto stack = std::move(Colors.stack);
  Colors = TColors{};
  Colors.stack = std::move(stack);
  Colors.mono = mono;
  if (mono) {
    Colors.normal_fg = 7;
    Colors.screen_bg = 0;
    Colors.emph_fg = 15;
    Colors.emph_bg = 7;
    Colors.title_attr = 0x0F;
    Colors.foot_attr = 0x0F;
    Colors.frame_fg = 7;
  }
  Scr.out_attr = Colors.Normal();
  Scr.field_attr = Colors.Emphasis();
  platform::Screen().Set_Monochrome(mono);
}

bool Mono_Requested(bool mono_switch, bool color_switch) {
  return !color_switch && (mono_switch || platform::Get_Env("COLOR") == "0" || !platform::Get_Env("NO_COLOR").empty());
}

void Choose_Color_Set(bool mono_switch, bool color_switch) { Set_Color_Set(Mono_Requested(mono_switch, color_switch)); }

TColor_Nibbles Get_Colors() {
  // The background sits in the high nibble: 0x1F splits into foreground 15 and background 1.
  return TColor_Nibbles{Scr.out_attr & 15, Scr.out_attr >> 4, Scr.field_attr & 15, Scr.field_attr >> 4};
}

void Set_Colors(int fg, int bg, int field_fg, int field_bg) {
  auto now = Get_Colors();
  if (fg < 0) fg = now.fg;
  if (bg < 0) bg = now.bg;
  if (field_fg < 0) field_fg = now.field_fg;
  if (field_bg < 0) field_bg = now.field_bg;
  Scr.out_attr = Attr(fg, bg);
  Scr.field_attr = Attr(field_fg, field_bg);
}

void PushColors() {
  try {
    Colors.stack.push_back(TSaved_Colors{Scr.out_attr, Scr.field_attr, Scr.state_a, Scr.state_b});
  } catch (const std::bad_alloc&) {
    Last_Error(217, "[PushColors]");
  }
}

void PopColors() {
  if (Colors.stack.empty()) {
    Last_Error(228, "Leeres Farben Stack [PopColors]");
    return;
  }
  const auto& s = Colors.stack.back();
  Scr.out_attr = s.out_attr;
  Scr.field_attr = s.field_attr;
  Scr.state_a = s.state_a;
  Scr.state_b = s.state_b;
  Colors.stack.pop_back();
}
