/*
 * Turns raw key presses and mouse button changes into one queue of events, kept with the areas,
 * hooks and settings in the global Input. KeyPressed and the two wait routines poll the backend;
 * Take passes keys through the key hook and hands mouse changes to Mouse_Change, which tests them
 * against the areas of the current frame. A screen adds its areas, activates them and later
 * deactivates them; a sub-screen brackets this with PushMouse and PopMouse. The waits are also
 * where a requested program end takes effect.
 */
#include "toolkit/events.h"

#include <algorithm>
#include <new>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"

TInput Input;

void Input_Init() { Input = TInput{}; }

bool Mouse_Usable() { return Input.mouse_enabled && platform::Screen().Mouse_Present(); }

// ------------------------------------------------------------------ areas

void AddArea(int x1, int y1, int x2, int y2, int code, uint8_t mask) {
  if (!Mouse_Usable()) return;
  TMouse_Area a;
  // The row arrives in x1 and the column in y1: row 4, column 9 becomes x 10, y 5.
  if (Input.swap_coordinates) {
    // 0-based (row, column) pairs
    a.x1 = y1 + 1;
    a.y1 = x1 + 1;
    a.x2 = y2 + 1;
    a.y2 = x2 + 1;
  } else {
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
  }
  a.code = code;
  a.mask = mask;
  try {
    Input.current.areas.push_back(a);
  } catch (const std::bad_alloc&) {
    // no room for the area: it is skipped, as without a mouse
  }
}

void ActivateAreas() {
  if (!Mouse_Usable()) return;
  auto& cur = Input.current;
  // A second call changes nothing, so the saved position stays the one from before the first call,
  // which DeactivateAreas restores.
  if (cur.areas.empty() || cur.active) return;
  cur.active = true;
  auto where = platform::Screen().Mouse();
  Input.activate_col = where.col;
  Input.activate_row = where.row;
  if (Input.center_on_activate) {
    const auto& first = cur.areas.front();
    Move_Mouse_To((first.x1 + first.x2) / 2, (first.y1 + std::max(first.y2, first.y1)) / 2);
  }
  Show_Mouse();
}

void DeactivateAreas() {
  auto& cur = Input.current;
  bool was_active = cur.active;
  cur.active = false;
  cur.areas.clear();
  if (!Mouse_Usable() || !was_active) return;
  Hide_Mouse();
  Move_Mouse_To(Input.activate_col, Input.activate_row);
}

void PushMouse() {
  try {
    TMouse_Frame saved = std::move(Input.current);
    if (Mouse_Usable()) {
      auto where = platform::Screen().Mouse();
      saved.col = where.col;
      saved.row = where.row;
    }
    Input.stack.push_back(std::move(saved));
  } catch (const std::bad_alloc&) {
    Last_Error(217, "Zu wenig Platz im Arbeitsspeicher[PushMouse]");
    return;
  }
  // The new frame starts empty and inactive with a fresh id (1 for the first push), so releases of
  // presses made in the frame below do not match it.
  Input.current = TMouse_Frame{};
  Input.current.id = ++Input.next_frame_id;
  if (Mouse_Usable()) Hide_Mouse();
}

void PopMouse() {
  if (Input.stack.empty()) {
    Last_Error(218, "Empty mouse stack [PopMouse]");
    return;
  }
  Input.current = std::move(Input.stack.back());
  Input.stack.pop_back();
  if (!Mouse_Usable()) return;
  Move_Mouse_To(Input.current.col, Input.current.row);
  if (Input.current.active)
    Show_Mouse();
  else
    Hide_Mouse();
}

void Enable_Area(int code, bool on) {
  // A disabled area keeps its bottom row as -(y2 + 1), so that it can be
  // enabled again.
  for (auto& a : Input.current.areas) {
    // Row 5 is kept as -6 and comes back as 5. The sign tests make a repeated call do nothing.
    if (a.code != code) continue;
    if (on && a.y2 < 0) a.y2 = -a.y2 - 1;
    if (!on && a.y2 >= 0) a.y2 = -a.y2 - 1;
  }
}

// ------------------------------------------------------------- raw input

namespace {

// Hit test of one change of the mouse buttons.
void Mouse_Change(const platform::Mouse_State& m) {
  if (!Mouse_Usable()) return;
  uint8_t held = m.buttons & (platform::Button_Left | platform::Button_Right | platform::Button_Middle);
  uint8_t prev = Input.prev_buttons;
  if (held == prev) return;  // a movement only; the handler asks for button events
  Input.prev_buttons = held;
  uint8_t released = prev & static_cast<uint8_t>(~held);
  // Combines the buttons held now with those just released: pressing right while left stays down
  // gives 2 + 8 = 10, releasing left alone gives 4.
  uint8_t mask = 0;
  if (held & platform::Button_Left) mask |= Mask_Left_Down;
  if (held & platform::Button_Right) mask |= Mask_Right_Down;
  if (held & platform::Button_Middle) mask |= Mask_Middle_Down;
  if (released & platform::Button_Left) mask |= Mask_Left_Up;
  if (released & platform::Button_Right) mask |= Mask_Right_Up;
  if (released & platform::Button_Middle) mask |= Mask_Middle_Up;
  auto& cur = Input.current;
  // A release whose press went to a frame that has gone since (the press
  // closed a list or a box) is dropped.
  const uint8_t buttons[3] = {platform::Button_Left, platform::Button_Right, platform::Button_Middle};
  const uint8_t up_bits[3] = {Mask_Left_Up, Mask_Right_Up, Mask_Middle_Up};
  const uint8_t pressed = held & static_cast<uint8_t>(~prev);
  bool dropped = false;
  for (int b = 0; b < 3; ++b) {
    if (pressed & buttons[b]) Input.press_frame[b] = cur.id;
    if ((released & buttons[b]) && Input.press_frame[b] != cur.id) {
      mask = static_cast<uint8_t>(mask & ~up_bits[b]);
      dropped = true;
    }
  }
  // With nothing newly pressed and no release left, the mask would report buttons that were merely
  // still held.
  if (dropped && pressed == 0 && (mask & (Mask_Left_Up | Mask_Right_Up | Mask_Middle_Up)) == 0) return;
  if (!cur.active || mask == 0) return;
  int x = m.col - (Scr.win_x1 - 1);
  int y = m.row - (Scr.win_y1 - 1);
  // Searched from the newest area back, so an area added later wins over one it covers.
  for (auto it = cur.areas.rbegin(); it != cur.areas.rend(); ++it) {
    TMouse_Area& a = *it;
    if (a.y2 < 0 || x < a.x1 || x > a.x2 || y < a.y1 || y > a.y2) continue;
    // The area must accept all bits of the event: a mask of 2 does not take a left press made
    // while right is held (10), and the search goes on to older areas.
    if ((a.mask & mask) != mask) continue;
    TEvent e;
    e.kind = Event_Mouse;
    e.shift = m.shift;
    e.x = x;
    e.y = y;
    e.rel_x = x - a.x1;
    e.rel_y = y - a.y1;
    e.mask = mask;
    e.code = a.code;
    // Double clicks are judged on releases with no button left down: a second one in the same area
    // within double_click_ticks counts.
    if ((mask & (Mask_Left_Down | Mask_Right_Down | Mask_Middle_Down)) == 0) {
      int64_t now = platform::Ticks();
      e.double_click = now <= a.last_release + Input.double_click_ticks;
      a.last_release = now;
    }
    Input.pending.push_back(e);
    if (Input.post_event_hook) Input.post_event_hook(e);
    return;
  }
}

void Take(const platform::Raw_Event& r) {
  switch (r.kind) {
    case platform::Raw_Event::Key_Press: {
      platform::Key k = r.key;
      // The hook gets a reference to the copy k, so what it changes is what gets queued.
      if (Input.key_hook && !Input.key_hook(k)) return;
      TEvent e;
      e.kind = Event_Key;
      e.ch = k.ch;
      e.scan = k.scan;
      e.shift = k.shift;
      Input.pending.push_back(e);
      break;
    }
    case platform::Raw_Event::Mouse_Change:
      Mouse_Change(r.mouse);
      break;
    default:
      break;
  }
}

}  // namespace

bool KeyPressed() {
  if (!Input.pending.empty()) return true;
  platform::Raw_Event r;
  if (platform::Screen().Poll(r, 0)) Take(r);
  if (!Input.pending.empty()) return true;
  if (Input.idle_hook) Input.idle_hook();
  return false;
}

namespace {

// An end asked for from outside (platform/ending.h) is taken at the wait
// for input, where the program's data are whole: the ending hook saves what
// it can, once, and the program ends.
void End_If_Asked() {
  if (!platform::Ending_Requested()) return;
  if (Input.ending_hook) {
    // Moved out before it runs, so a wait for input inside the hook cannot start it a second time.
    const std::function<void()> hook = std::move(Input.ending_hook);
    Input.ending_hook = nullptr;
    hook();
  }
  throw platform::Ending_Exit();
}

}  // namespace

void WaitEvent(TEvent& ev) {
  End_If_Asked();
  Flush_Screen();
  // A raw event need not yield a queued one (a movement, a dropped key), so the loop goes on until
  // the queue has an entry.
  while (Input.pending.empty()) {
    End_If_Asked();
    platform::Raw_Event r;
    if (Input.idle_hook) {
      if (KeyPressed()) break;
      if (platform::Screen().Poll(r, 55)) Take(r);
    } else if (platform::Screen().Poll(r, -1)) {
      Take(r);
    }
  }
  ev = Input.pending.front();
  Input.pending.pop_front();
}

bool WaitEvent_For(TEvent& ev, int timeout_ms) {
  End_If_Asked();
  Flush_Screen();
  // Ticks of about 55 ms; the wait ends at the first tick past the deadline.
  const uint32_t start = platform::Ticks();
  // Rounded up to whole ticks: 1000 ms are about 18.2 ticks and give 19; 0 ms gives 0, so an empty
  // queue returns false at once.
  const uint32_t span = static_cast<uint32_t>((static_cast<int64_t>(timeout_ms) * 1193182 + 65535999) / 65536000);
  while (Input.pending.empty()) {
    End_If_Asked();
    uint32_t gone = platform::Ticks() - start;
    if (gone >= span) return false;
    if (Input.idle_hook && KeyPressed()) break;
    int left_ms = static_cast<int>((span - gone) * 55);
    platform::Raw_Event r;
    // At most 55 ms per poll, so an end request, the deadline and the idle hook are looked at
    // again about once a tick.
    if (platform::Screen().Poll(r, std::min(left_ms, 55))) Take(r);
  }
  ev = Input.pending.front();
  Input.pending.pop_front();
  return true;
}

// ----------------------------------------------------------- mouse cursor

void Show_Mouse() {
  if (!Mouse_Usable()) return;
  Input.cursor_shown = true;
  platform::Screen().Show_Mouse(true);
}

void Hide_Mouse() {
  if (!Mouse_Usable()) return;
  Input.cursor_shown = false;
  platform::Screen().Show_Mouse(false);
}

void Move_Mouse_To(int col, int row) {
  if (!Mouse_Usable()) return;
  platform::Screen().Move_Mouse(col, row);
}

platform::Mouse_State Mouse_Where() {
  if (!Mouse_Usable()) return platform::Mouse_State{};
  return platform::Screen().Mouse();
}

// ---------------------------------------------------------- type-ahead

void Flush_Keys() {
  for (auto it = Input.pending.begin(); it != Input.pending.end();)
    it = it->kind == Event_Key ? Input.pending.erase(it) : it + 1;
}

// Goes straight into the queue and so past key_hook; a scan code of 0 is looked up from the
// character.
void Put_Key(uint8_t ch, uint8_t scan) {
  TEvent e;
  e.kind = Event_Key;
  e.ch = ch;
  e.scan = scan != 0 ? scan : platform::Scan_Of_Char(ch);
  e.shift = platform::Screen().Shift_Flags();
  Input.pending.push_back(e);
}

void Paste_String_to_TBuffer(std::string_view text) {
  // A longer text is refused whole. The return is needed because Internal_Error comes back while
  // ending_on_runtime_error is set.
  if (text.size() > 15) {
    Internal_Error("Parameter laenger als 15;Paste_String_to_TBuffer, Tools1");
    return;
  }
  for (unsigned char c : text) Put_Key(c);
}

void Beep() { platform::Screen().Tone(880, 40); }
