// The screen and the input devices behind one interface.
//
// The DOS program wrote video memory, read the keyboard BIOS and asked a mouse
// driver for events.  Here a backend stands in for all of that: it shows the
// toolkit's cell buffer and delivers keys, mouse changes and resizes.  There
// are three: the terminal (platform/terminal.h), a screen in memory for tests
// (platform/headless.h) and the run without a terminal, which shows nothing
// and has no input (platform/batch_backend.h).  Nothing above this layer
// knows which one it runs on.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/cells.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/viewport.h"

namespace platform {

struct Raw_Event {
  // Signal: a signal from outside arrives at this point (the headless
  // backend raises it when its queue gets there; terminals never deliver it).
  enum Kind : uint8_t { None, Key_Press, Mouse_Change, Resize, Wheel, Signal } kind = None;
  Key key;
  Mouse_State mouse;
  // Wheel: one notch up (-1) or down (1), left (-1) or right (1).
  int8_t wheel_x = 0, wheel_y = 0;
  int signal = 0;
};

// The screen and the input devices.
class Backend {
 public:
  virtual ~Backend() = default;

  // Rows of the text screen the program works with (normally 50).
  virtual int Rows() const = 0;

  // Shows the cell buffer (rows * 80 cells, row-major) and the cursor.  Only
  // cells that changed since the last call need reach the device.
  virtual void Present(const Cell* cells, int rows, int cur_col, int cur_row,
                       Cursor_Shape shape) = 0;

  // Waits up to timeout_ms (negative: forever) for input; false when none came.
  virtual bool Poll(Raw_Event& ev, int timeout_ms) = 0;

  // The shift and lock flags as they are now.
  virtual uint8_t Shift_Flags() const = 0;
  // Lock states the program switches itself (Scroll Lock for the editor's
  // window mode, Insert).  Backends that cannot set them keep them here.
  virtual void Set_Lock_Flags(uint8_t flags) = 0;

  virtual bool Mouse_Present() const = 0;
  virtual void Show_Mouse(bool on) = 0;
  virtual void Move_Mouse(int col, int row) = 0;
  virtual Mouse_State Mouse() const = 0;

  // A short tone; terminals ring the bell.
  virtual void Tone(int freq_hz, int ms) = 0;

  // The 64 colour registers (6-bit components).  Backends that cannot change
  // colours keep nothing and return false from Can_Change_Palette.
  virtual bool Can_Change_Palette() const = 0;
  virtual void Set_Palette(const uint8_t rgb[64][3]) = 0;

  // Hands the terminal to a child program and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // The part of the screen the user works in (the toolkit tells; a terminal
  // smaller than the screen shows it, platform/viewport.h).
  virtual void Set_Focus(const Focus_Area&) {}
  // The monochrome colour set is in use: attributes without colours.
  virtual void Set_Monochrome(bool) {}
  // Bit 7 of the attribute as a bright background instead of blinking (the
  // graphics of the overview map need 16 backgrounds); false where the
  // device has only eight.
  virtual bool Bright_Backgrounds() const { return false; }
  virtual void Set_Bright_Background(bool) {}
};

// The backend in use.  Installing replaces (and destroys) the previous one;
// without one installed, Screen() installs a headless backend.
Backend& Screen();
bool Has_Backend();
void Install_Backend(std::unique_ptr<Backend> backend);
void Remove_Backend();

}  // namespace platform
