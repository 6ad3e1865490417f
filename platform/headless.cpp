/*
 * Stands in for a terminal in memory. The Push functions append events to queue_, and Poll hands
 * them out in order from next_ on, keeping mouse_ in step and adding the lock flags of shift_ to
 * keys, so that the state a program asks for agrees with the events it has received. In the other
 * direction Present copies the program's cells into shown_, where At and Text read them back.
 */
#include "platform/headless.h"

#include <algorithm>
#include <csignal>

#include "platform/cells.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/mouse.h"

namespace platform {

Headless_Backend::Headless_Backend(int rows)
    : rows_(rows), shown_(static_cast<size_t>(rows) * Screen_Columns) {}

void Headless_Backend::Present(const Cell* cells, int rows, int cur_col, int cur_row,
                               Cursor_Shape shape) {
  // Only the rows that both sides have are copied; the resize below fills the rest with default
  // cells, so shown_ keeps rows_ full rows, which At relies on. With rows_ 50 and rows 25, rows 26
  // to 50 become default cells.
  size_t n = static_cast<size_t>(std::min(rows, rows_)) * Screen_Columns;
  shown_.assign(cells, cells + n);
  shown_.resize(static_cast<size_t>(rows_) * Screen_Columns);
  cur_col_ = cur_col;
  cur_row_ = cur_row;
  shape_ = shape;
  ++presents_;
}

bool Headless_Backend::Poll(Raw_Event& ev, int timeout_ms) {
  for (;;) {
    if (next_ >= queue_.size()) {
      if (timeout_ms >= 0) {
        Delay_ms(timeout_ms);
        return false;
      }
      throw Input_Exhausted{};
    }
    ev = queue_[next_++];
    // ev already holds a copy, so a drained queue can be emptied; next_ must go back to 0 with it,
    // or Pending would underflow.
    if (next_ == queue_.size()) {
      queue_.clear();
      next_ = 0;
    }
    if (ev.kind == Raw_Event::Signal) {
      // A handler installed for the signal runs in this thread before raise returns, so its
      // effects are in place when the caller sees "no input".
      raise(ev.signal);
      return false;
    }
    if (ev.kind != Raw_Event::None) break;
    // An idle mark: nothing arrives within a short wait.
    if (timeout_ms >= 0) {
      Delay_ms(timeout_ms);
      return false;
    }
  }
  if (ev.kind == Raw_Event::Mouse_Change) mouse_ = ev.mouse;
  // Only the upper four bits, the locks, are added; the held Shift, Ctrl and Alt bits stay as the
  // event gives them.
  if (ev.kind == Raw_Event::Key_Press) ev.key.shift |= static_cast<uint8_t>(shift_ & 0xF0);
  return true;
}

void Headless_Backend::Push_Idle() { queue_.push_back(Raw_Event{}); }

void Headless_Backend::Set_Lock_Flags(uint8_t flags) {
  shift_ = static_cast<uint8_t>((shift_ & 0x0F) | (flags & 0xF0));
}

void Headless_Backend::Move_Mouse(int col, int row) {
  mouse_.col = col;
  mouse_.row = row;
}

void Headless_Backend::Tone(int, int ms) {
  ++tones_;
  Delay_ms(ms);
}

void Headless_Backend::Set_Palette(const uint8_t rgb[64][3]) {
  for (int i = 0; i < 64; ++i)
    for (int k = 0; k < 3; ++k) palette_[i][k] = rgb[i][k];
}

void Headless_Backend::Push_Key(uint8_t ch, uint8_t scan, uint8_t shift) {
  Raw_Event ev;
  ev.kind = Raw_Event::Key_Press;
  ev.key = Key{ch, scan, shift};
  queue_.push_back(ev);
}

void Headless_Backend::Push_Text(const std::string& text) {
  for (unsigned char c : text) Push_Key(c);
}

void Headless_Backend::Push_Mouse(int col, int row, uint8_t buttons, uint8_t shift) {
  Raw_Event ev;
  ev.kind = Raw_Event::Mouse_Change;
  ev.mouse = Mouse_State{col, row, buttons, shift};
  queue_.push_back(ev);
}

void Headless_Backend::Push_Click(int col, int row, uint8_t button) {
  Push_Mouse(col, row, button);
  Push_Mouse(col, row, 0);
}

Cell Headless_Backend::At(int col, int row) const {
  if (col < 1 || col > Screen_Columns || row < 1 || row > rows_) return Cell{};
  return shown_[static_cast<size_t>(row - 1) * Screen_Columns + (col - 1)];
}

std::string Headless_Backend::Text(int x1, int y1, int x2, int y2) const {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    if (y > y1) out += '\n';
    for (int x = x1; x <= x2; ++x) out += cp437::Glyph_Utf8(At(x, y).ch);
  }
  return out;
}

}  // namespace platform
