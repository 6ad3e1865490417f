// The text screen as the program draws it: rows of 80 cells, each a code page
// 437 character and a DOS attribute, and the cursor shapes of the BIOS.
//
// The toolkit owns the cell buffer; a backend only shows it (platform/backend.h).
#pragma once

#include <cstdint>

namespace platform {

// One text cell: a code page 437 character and a DOS attribute byte
// (background * 16 + foreground, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr int Screen_Columns = 80;
constexpr int Screen_Rows = 50;

// Cursor shapes as the BIOS knew them.
enum class Cursor_Shape : uint8_t { Hidden, Underline, Block };

}  // namespace platform
