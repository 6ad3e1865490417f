/*
 * Holds the 64 colour registers as three palettes in Palette: the start-up one, the program's and
 * the one shown now. Changes to the screen go through Set_Palette_Now, which records them in
 * Palette.shown, so fades and the editor can start from there without asking the terminal.
 * Palette_Init has to run first, since it fills all three; Palette_Toggle then switches between
 * the first two, and Color_Editor can replace the program palette and write it to disk.
 * Closing_Effect is separate and only blanks text cells.
 */
#include "toolkit/palette.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

TPalette Palette;

using namespace platform;

void Standard_Palette(uint8_t out[64][3]) {
  // The EGA register layout: bits 2/1/0 two thirds of red/green/blue, bits
  // 5/4/3 one third; register 6 holds the brown of text colour 6.
  for (int r = 0; r < 64; ++r) {
    // Both bits together give 42 + 21 = 63, the top of the range, so register 63 is white and
    // register 56 (text colour 8) is 21, 21, 21.
    out[r][0] = static_cast<uint8_t>((r & 4 ? 42 : 0) + (r & 32 ? 21 : 0));
    out[r][1] = static_cast<uint8_t>((r & 2 ? 42 : 0) + (r & 16 ? 21 : 0));
    out[r][2] = static_cast<uint8_t>((r & 1 ? 42 : 0) + (r & 8 ? 21 : 0));
  }
  // The bit rule alone would give register 6 the values 42, 42, 0, a dark yellow.
  out[6][0] = 42;
  out[6][1] = 21;
  out[6][2] = 0;
}

namespace {

void Copy(uint8_t to[64][3], const uint8_t from[64][3]) { std::memcpy(to, from, 64 * 3); }

std::string In_Dir(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

}  // namespace

bool Read_Palette_File(const std::string& path, uint8_t out[64][3]) {
  std::string bytes;
  // Size and values are checked in full before out is written. Palette_Init relies on this: a bad
  // file leaves the start-up copy in Palette.program. The cast matters where char is signed, as
  // bytes above 127 would be negative and pass the test.
  if (!platform::Read_File(path, bytes) || bytes.size() != 192) return false;
  for (size_t i = 0; i < 192; ++i)
    if (static_cast<uint8_t>(bytes[i]) > 63) return false;
  for (int r = 0; r < 64; ++r)
    for (int k = 0; k < 3; ++k) out[r][k] = static_cast<uint8_t>(bytes[static_cast<size_t>(r * 3 + k)]);
  return true;
}

bool Write_Palette_File(const std::string& path, const uint8_t rgb[64][3]) {
  std::string bytes;
  for (int r = 0; r < 64; ++r)
    for (int k = 0; k < 3; ++k) bytes += static_cast<char>(rgb[r][k]);
  return Write_File_Atomic(path, bytes);
}

void Set_Palette_Now(const uint8_t rgb[64][3]) {
  // Recorded even when the terminal cannot change its colours, so code that reads Palette.shown
  // works the same there.
  Copy(Palette.shown, rgb);
  if (Screen().Can_Change_Palette()) Screen().Set_Palette(Palette.shown);
}

// Blends from the palette shown to rgb in n steps. rgb must not be Palette.shown itself, because
// each step overwrites that array; the start values are copied to from for the same reason.
void Fade_Palette_To(const uint8_t rgb[64][3]) {
  uint8_t from[64][3], step[64][3];
  Copy(from, Palette.shown);
  const int n = std::max(1, Palette.fade_steps);
  if (Screen().Can_Change_Palette()) {
    for (int s = 1; s < n; ++s) {
      // Computed in int, so falling values work too: from 42 to 0 with n = 63, step 30 gives 42 +
      // (-42 * 30 / 63) = 22.
      for (int r = 0; r < 64; ++r)
        for (int k = 0; k < 3; ++k)
          step[r][k] = static_cast<uint8_t>(from[r][k] + (rgb[r][k] - from[r][k]) * s / n);
      Set_Palette_Now(step);
      Pause_ms(Palette.fade_pause_ms);
    }
  }
  // The last step sets the exact target, and is the only one when n is 1 or the terminal has fixed
  // colours; then there is no pause either.
  Set_Palette_Now(rgb);
}

void Palette_Init() {
  Standard_Palette(Palette.startup);
  Copy(Palette.shown, Palette.startup);
  // Stands in for the program palette when no directory has a valid file, so Palette_Toggle then
  // fades between equal palettes.
  Copy(Palette.program, Palette.startup);
  Palette.program_shown = false;
  if (Palette.data_dirs[1].empty()) Palette.data_dirs[1] = platform::Program_Dir();
  Palette.from_file = false;
  for (const auto& dir : Palette.data_dirs) {
    if (Read_Palette_File(In_Dir(dir, Palette.file_name), Palette.program)) {
      Palette.from_file = true;
      break;
    }
  }
  if (Palette.from_file) {
    Fade_Palette_To(Palette.program);
    Palette.program_shown = true;
  }
}

void Palette_Toggle() {
  if (Palette.program_shown) {
    Fade_Palette_To(Palette.startup);
    Palette.program_shown = false;
  } else {
    Fade_Palette_To(Palette.program);
    Palette.program_shown = true;
  }
}

void Palette_Done() {
  Set_Palette_Now(Palette.startup);
  Palette.program_shown = false;
}

// ------------------------------------------------------------ colour editor

namespace {

std::string Percent(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::lround(v * 100.0 / 63.0)));
  return buf;
}

}  // namespace

void Color_Editor() {
  uint8_t before[64][3], edit[64][3];
  Copy(before, Palette.shown);
  Copy(edit, Palette.shown);
  const int rows = ::Screen_Rows();
  const int x1 = 12, x2 = 67;
  const int y1 = std::max(1, (rows - 24) / 2 + 1), y2 = y1 + 23;
  PushColors();
  PushMouse();
  Open_Window(x1, y1, x2, y2, "Tastenbelegung", "Bitte eine Taste wählen!"_cp);
  static constexpr std::string_view keys[] = {
      "1,4,7  : - 10%", "2,5,8  : + 10%", "3,6,9  : + 01% oder + 02%", "CrsUp  : Farbe hoch",
      "CrsDwn : Farbe runter", "Q      : zurück mit speichern", "ESC    : zurück ohne speichern"};
  const uint8_t inner = Colors.Interior();
  for (int i = 0; i < 7; ++i) Say_Attr(x1 + 3, y1 + 4 + i, cp437::From_Utf8(keys[i]), inner);
  int cur = 0;
  for (;;) {
    for (int k = 0; k < 16; ++k) {
      char num[4];
      std::snprintf(num, sizeof num, "%2d", k);
      Say_Attr(x1 + 36, y1 + 4 + k, num, inner);
      Say_Attr(x1 + 39, y1 + 4 + k, k == cur ? "*" : " ", inner);
      Say_Attr(x1 + 41, y1 + 4 + k, "████████"_cp, static_cast<uint8_t>(k));
    }
    const uint8_t* c = edit[Color_Register(cur)];
    Say_Attr(x1 + 3, y1 + 13, "R: " + Percent(c[0]) + "%", inner);
    Say_Attr(x1 + 3, y1 + 14, "G: " + Percent(c[1]) + "%", inner);
    Say_Attr(x1 + 3, y1 + 15, "B: " + Percent(c[2]) + "%", inner);
    Set_Cursor(x1 + 39, y1 + 4 + cur);
    TEvent ev;
    WaitEvent(ev);
    if (ev.kind != Event_Key) continue;
    uint8_t* reg = edit[Color_Register(cur)];
    // Each key only fills in delta; the clamp and the update of the screen happen once, at the end
    // of the loop.
    int delta[3] = {0, 0, 0};
    if (ev.ch == 0) {
      if (ev.scan == K_UP) cur = std::max(0, cur - 1);
      if (ev.scan == K_DOWN) cur = std::min(15, cur + 1);
      if (ev.scan == K_RIGHT) delta[0] = delta[1] = delta[2] = 1;
      if (ev.scan == K_LEFT) delta[0] = delta[1] = delta[2] = -1;
    } else if (ev.ch >= '1' && ev.ch <= '9') {
      // keypad grid: rows 7-8-9 red, 4-5-6 green, 1-2-3 blue; columns
      // minus 6, plus 6, plus 1
      int d = ev.ch - '1';
      // Key 7 gives d = 6, so component 0 (red) and amount -6; key 5 gives d = 4, so component 1
      // (green) and +6. Six of 63 is about 10 per cent, one about 2.
      int comp = 2 - d / 3;
      static constexpr int amount[3] = {-6, 6, 1};
      delta[comp] = amount[d % 3];
    } else if (ev.ch == C_ESC) {
      Fade_Palette_To(before);
      break;
    } else if (ev.ch == 'Q' || ev.ch == 'q') {
      // Every edit was already shown by Set_Palette_Now, so nothing has to be sent here. The
      // palette being edited began as the one on the screen, so saving while the start-up palette
      // is shown makes that the base of the program palette.
      Copy(Palette.program, edit);
      Write_Palette_File(In_Dir(Palette.data_dirs[0], Palette.file_name), edit);
      Palette.program_shown = true;
      break;
    } else {
      switch (ev.ch) {
        case 'R': delta[0] = 1; break;
        case 'G': delta[1] = 1; break;
        case 'B': delta[2] = 1; break;
        case 'r': delta[0] = -1; break;
        case 'g': delta[1] = -1; break;
        case 'b': delta[2] = -1; break;
        default: break;
      }
    }
    if (delta[0] || delta[1] || delta[2]) {
      // Clamping in int before the cast stops 0 - 6 from wrapping to 250.
      for (int k = 0; k < 3; ++k) reg[k] = static_cast<uint8_t>(std::clamp(reg[k] + delta[k], 0, 63));
      Set_Palette_Now(edit);
    }
  }
  Close_Window();
  PopMouse();
  PopColors();
}

// ------------------------------------------------------------ closing

void Closing_Effect(int setting) {
  const int rows = ::Screen_Rows();
  const platform::Cell blank{' ', 0x07};
  auto blank_row = [&](int y) {
    for (int x = 1; x <= Screen_Columns; ++x) Cell_At(x, y) = blank;
  };
  auto blank_col = [&](int x) {
    for (int y = 1; y <= rows; ++y) Cell_At(x, y) = blank;
  };
  switch (setting) {
    case 0:  // top to bottom
      for (int y = 1; y <= rows; ++y) {
        blank_row(y);
        Pause_ms(6);
      }
      break;
    case 1:  // from top and bottom to the middle
      // With an odd number of rows a and b meet on the middle row, which is blanked twice.
      for (int a = 1, b = rows; a <= b; ++a, --b) {
        blank_row(a);
        blank_row(b);
        Pause_ms(12);
      }
      break;
    case 2:  // from the sides to the middle
      for (int a = 1, b = Screen_Columns; a <= b; ++a, --b) {
        blank_col(a);
        blank_col(b);
        Pause_ms(8);
      }
      break;
    case 3: {  // dissolving in ten steps
      // The fixed seed makes the pattern the same on every run. The multiplication wraps at 32
      // bits, and the shift drops the low bits, which repeat after short cycles in such a
      // generator.
      uint32_t seed = 1;
      for (int step = 0; step < 10; ++step) {
        for (int i = 0; i < Screen_Columns * rows / 8; ++i) {
          seed = seed * 1103515245u + 12345u;
          int cell = static_cast<int>((seed >> 8) % static_cast<uint32_t>(Screen_Columns * rows));
          // Cells count from 0 along the rows: with 80 columns, cell 85 is column 6 of row 2.
          Cell_At(cell % Screen_Columns + 1, cell / Screen_Columns + 1) = blank;
        }
        Pause_ms(30);
      }
      break;
    }
    default: break;
  }
  // Needed after the dissolve, whose random draws can hit a cell twice and miss others; for an
  // unknown setting it is the whole effect.
  for (int y = 1; y <= rows; ++y) blank_row(y);
  Flush_Screen();
}
