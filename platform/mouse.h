// The mouse as the mouse driver reported it: the buttons and the text cell
// under the pointer.  Changes arrive as events of the backend
// (platform/backend.h).
#pragma once

#include <cstdint>

namespace platform {

// Mouse buttons as the mouse driver reports them.
enum Mouse_Button : uint8_t {
  Button_Left = 0x01,
  Button_Right = 0x02,
  Button_Middle = 0x04,
};

// The state of the mouse after a change: text cell (1-based) and the buttons
// held down at that moment.
struct Mouse_State {
  int col = 1;
  int row = 1;
  uint8_t buttons = 0;
  uint8_t shift = 0;
  bool operator==(const Mouse_State&) const = default;
};

}  // namespace platform
