// The backend of the tests: nothing reaches a device; a test queues the input
// and reads the presented characters and attributes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// The same screen in memory with an input queue filled by the caller.  When the
// program waits for input and the queue is empty, Poll throws Input_Exhausted,
// so that a test with too few keys fails instead of hanging.
struct Input_Exhausted {};

class Headless_Backend : public Backend {
 public:
  explicit Headless_Backend(int rows = Screen_Rows);

  int Rows() const override { return rows_; }
  void Present(const Cell* cells, int rows, int cur_col, int cur_row,
               Cursor_Shape shape) override;
  bool Poll(Raw_Event& ev, int timeout_ms) override;
  uint8_t Shift_Flags() const override { return shift_; }
  void Set_Lock_Flags(uint8_t flags) override;
  bool Mouse_Present() const override { return mouse_present_; }
  void Show_Mouse(bool on) override { mouse_shown_ = on; }
  void Move_Mouse(int col, int row) override;
  Mouse_State Mouse() const override { return mouse_; }
  void Tone(int freq_hz, int ms) override;
  bool Can_Change_Palette() const override { return true; }
  void Set_Palette(const uint8_t rgb[64][3]) override;
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void Set_Focus(const Focus_Area& f) override { focus_ = f; }
  void Set_Monochrome(bool on) override { monochrome_ = on; }
  bool Bright_Backgrounds() const override { return bright_available_; }
  void Set_Bright_Background(bool on) override { bright_ = on; }

  // ---- for tests
  void Push_Key(uint8_t ch, uint8_t scan = 0, uint8_t shift = 0);
  void Push_Ext(uint8_t scan, uint8_t shift = 0) { Push_Key(0, scan, shift); }
  // Types a text (code page 437 bytes) as ordinary keys.
  void Push_Text(const std::string& text);
  // A mouse change: position and the buttons held afterwards.
  void Push_Mouse(int col, int row, uint8_t buttons, uint8_t shift = 0);
  // Press and release of a button at a cell.
  void Push_Click(int col, int row, uint8_t button = Button_Left);
  void Push_Event(const Raw_Event& ev) { queue_.push_back(ev); }
  // A signal that comes from outside while the program waits here: the wait
  // raises it and ends without input.
  void Push_Signal(int signal) {
    Raw_Event ev;
    ev.kind = Raw_Event::Signal;
    ev.signal = signal;
    queue_.push_back(ev);
  }
  // Time passes before the next event: a poll that does not wait finds
  // nothing here (so type-ahead checks and flushes stop), a waiting poll
  // goes on to the next event.
  void Push_Idle();
  // Idle polls (timeout 0) answered with "nothing" before the next event is
  // handed out; lets a test model time passing while a screen polls.
  size_t Pending() const { return queue_.size() - next_; }
  void Set_Mouse_Present(bool on) { mouse_present_ = on; }
  // A device with 16 background colours (the default has eight).
  void Set_Bright_Backgrounds_Available(bool on) { bright_available_ = on; }
  void Set_Shift(uint8_t flags) { shift_ = flags; }

  // The cells as last presented.
  const std::vector<Cell>& Cells() const { return shown_; }
  Cell At(int col, int row) const;  // 1-based
  // Characters of a rectangle (1-based, inclusive) as UTF-8, rows joined by '\n'.
  std::string Text(int x1, int y1, int x2, int y2) const;
  // One row, trailing blanks kept.
  std::string Row_Text(int row) const { return Text(1, row, Screen_Columns, row); }
  int Cursor_Col() const { return cur_col_; }
  int Cursor_Row() const { return cur_row_; }
  Cursor_Shape Cursor() const { return shape_; }
  int Presents() const { return presents_; }
  int Tones() const { return tones_; }
  int Suspends() const { return suspends_; }
  bool Mouse_Shown() const { return mouse_shown_; }
  const uint8_t (*Palette() const)[3] { return palette_; }
  const Focus_Area& Focus() const { return focus_; }
  bool Monochrome() const { return monochrome_; }
  bool Bright_Background() const { return bright_; }

 private:
  int rows_;
  std::vector<Cell> shown_;
  std::vector<Raw_Event> queue_;
  size_t next_ = 0;
  int cur_col_ = 1, cur_row_ = 1;
  Cursor_Shape shape_ = Cursor_Shape::Underline;
  uint8_t shift_ = 0;
  bool mouse_present_ = true;
  bool mouse_shown_ = false;
  Mouse_State mouse_;
  int presents_ = 0;
  int tones_ = 0;
  int suspends_ = 0;
  uint8_t palette_[64][3] = {};
  Focus_Area focus_;
  bool monochrome_ = false;
  bool bright_available_ = false, bright_ = false;
};

}  // namespace platform
