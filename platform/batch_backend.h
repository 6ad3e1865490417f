// The backend of a run without a terminal (quarn --batch): the program
// draws its screens into the cell buffer as always, and nothing is shown.
// There is no keyboard and no mouse: a look for waiting input finds none,
// and a wait for input, which could never end, calls the given handler,
// which ends the run.
#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"

namespace platform {

class Batch_Backend : public Backend {
 public:
  // on_wait runs when the program waits for input; it is expected to end
  // the run (throw).  Should it return, the wait finds nothing.
  explicit Batch_Backend(std::function<void()> on_wait, int rows = Screen_Rows)
      : on_wait_(std::move(on_wait)), rows_(rows) {}

  int Rows() const override { return rows_; }
  void Present(const Cell*, int, int, int, Cursor_Shape) override {}
  bool Poll(Raw_Event& ev, int timeout_ms) override {
    ev = Raw_Event{};
    if (timeout_ms != 0 && on_wait_) on_wait_();
    return false;
  }
  uint8_t Shift_Flags() const override { return 0; }
  void Set_Lock_Flags(uint8_t) override {}
  bool Mouse_Present() const override { return false; }
  void Show_Mouse(bool) override {}
  void Move_Mouse(int, int) override {}
  Mouse_State Mouse() const override { return Mouse_State{}; }
  void Tone(int, int) override {}
  bool Can_Change_Palette() const override { return false; }
  void Set_Palette(const uint8_t[64][3]) override {}
  void Suspend() override {}
  void Resume() override {}

 private:
  std::function<void()> on_wait_;
  int rows_;
};

}  // namespace platform
