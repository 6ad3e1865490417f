// Keyboard and mouse input: one event routine that returns either a key or a
// mouse click on a registered screen area, the stack of area lists that lets a
// sub-screen replace the clickable areas of the screen below it, and the
// keyboard type-ahead queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/mouse.h"

enum : uint8_t { Event_Key = 1, Event_Mouse = 2 };

// Button event mask.  The "down" bits show the buttons held at the moment of
// the event; the release bits the buttons released since the previous event
// (only for buttons that were seen down).
enum : uint8_t {
  Mask_Left_Down = 2,
  Mask_Left_Up = 4,
  Mask_Right_Down = 8,
  Mask_Right_Up = 16,
  Mask_Middle_Down = 32,
  Mask_Middle_Up = 64,
  Mask_Any_Press = Mask_Left_Down | Mask_Right_Down,    // 10
  Mask_Any_Release = Mask_Left_Up | Mask_Right_Up,      // 20
};

struct TEvent {
  uint8_t shift = 0;  // keyboard shift flags at the moment of the event
  uint8_t kind = 0;   // Event_Key or Event_Mouse
  // key
  uint8_t ch = 0;     // the character, 0 for an extended key
  uint8_t scan = 0;   // the scan code (of the extended key when ch is 0)
  // mouse area hit
  int x = 0, y = 0;          // mouse cell, 1-based, less the output window origin
  int rel_x = 0, rel_y = 0;  // the same relative to the top-left cell of the area hit (0-based)
  uint8_t mask = 0;          // button event mask
  int code = 0;              // code of the area hit
  bool double_click = false;

  platform::Key Key() const { return platform::Key{ch, scan, shift}; }
  bool Is_Ext(uint8_t sc) const { return kind == Event_Key && ch == 0 && scan == sc; }
  bool Is_Char(uint8_t c) const { return kind == Event_Key && ch == c; }
};

struct TMouse_Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive; a negative y2 disables the area
  int code = 0;
  uint8_t mask = 0;
  int64_t last_release = -1000000;  // tick of the last release, for double clicks
};

struct TMouse_Frame {
  std::vector<TMouse_Area> areas;  // oldest first; hits search from the back
  bool active = false;             // the handler is installed for this list
  int col = 1, row = 1;            // mouse position at the push
  uint32_t id = 0;                 // tells the frames apart (0: the base list)
};

struct TInput {
  bool mouse_enabled = true;  // mouse support (the mouse itself comes from the backend)
  int double_click_ticks = 5;
  bool swap_coordinates = false;  // AddArea takes 0-based (row, column) pairs
  bool center_on_activate = false;
  bool interactive = true;        // false: Wait_Key answers ENTER at once

  TMouse_Frame current;
  std::vector<TMouse_Frame> stack;
  int activate_col = 1, activate_row = 1;  // cursor position saved by ActivateAreas
  uint8_t prev_buttons = 0;
  // The frame that saw each button (left, right, middle) go down: a release
  // belongs to that frame only, so the click that closes a screen does not
  // also act on the screen below it.
  uint32_t press_frame[3] = {0, 0, 0};
  uint32_t next_frame_id = 0;
  bool cursor_shown = false;

  // Keys and area hits waiting to be read, in the order they came.
  std::deque<TEvent> pending;

  std::function<void()> idle_hook;        // called by KeyPressed while nothing waits
  std::function<void(const TEvent&)> post_event_hook;  // called after every area hit
  // Sees every key the keyboard delivers before it is queued; may change it,
  // or return false to drop it (the reset guard lives here).
  std::function<bool(platform::Key&)> key_hook;
  // Called once, at the wait for input, when an end was asked for from
  // outside (a signal, the terminal gone), before the wait ends the program
  // with platform::Ending_Exit(): what the program saves then.
  std::function<void()> ending_hook;

  platform::Key last_key;  // the program's last key (Wait_Key, list screens)
};

extern TInput Input;

// Fresh input state (areas, stacks, queue, hooks and settings).
void Input_Init();
// True when mouse support is on and the backend has a mouse.
bool Mouse_Usable();

void AddArea(int x1, int y1, int x2, int y2, int code, uint8_t mask);
void ActivateAreas();
void DeactivateAreas();
void PushMouse();
void PopMouse();
// Enables or disables (negative y2) every area of the current list with the code.
void Enable_Area(int code, bool on);

// True when a key or an area hit is waiting; calls the idle hook otherwise.
bool KeyPressed();
// Presents the screen and waits for the next key or area hit.  An end asked
// for from outside ends the program here (after Input.ending_hook).
void WaitEvent(TEvent& ev);
// As WaitEvent, but gives up after timeout_ms (false then).
bool WaitEvent_For(TEvent& ev, int timeout_ms);

// Mouse cursor.
void Show_Mouse();
void Hide_Mouse();
void Move_Mouse_To(int col, int row);
platform::Mouse_State Mouse_Where();

// Type-ahead queue.
void Flush_Keys();
void Put_Key(uint8_t ch, uint8_t scan = 0);
// Puts the characters of a text of at most 15 characters into the queue.
void Paste_String_to_TBuffer(std::string_view text);

// The short warning beep of the toolkit.
void Beep();
