// The 64 colour registers: the palette found at start-up, the program palette
// from the file "kdlfarb.dat" (192 bytes: red, green, blue of register 0 to
// 63, 0 to 63 each), switching between them with a fade, and the colour
// editor.  Where the terminal cannot redefine colours the functions keep
// their state and change nothing visible.
#pragma once

#include <cstdint>
#include <string>

struct TPalette {
  uint8_t startup[64][3] = {};  // the palette found at start-up
  uint8_t program[64][3] = {};  // the program palette (the file's, else the start-up one)
  uint8_t shown[64][3] = {};    // what the registers hold now
  bool program_shown = false;
  bool from_file = false;       // the program palette came from the file
  // Where the palette file is looked for: the first directory, then the
  // second; the editor saves into the first.
  std::string data_dirs[2] = {".", ""};
  std::string file_name = "kdlfarb.dat";
  int fade_steps = 63;
  int fade_pause_ms = 2;
};

extern TPalette Palette;

// The register of text colour k (0 to 15): k for k <= 7, k + 48 above.
constexpr int Color_Register(int k) { return k <= 7 ? k : k + 48; }

// The standard text-mode palette (what a VGA holds after a mode set).
void Standard_Palette(uint8_t out[64][3]);

// Start-up: takes the start-up palette, reads the program palette and fades
// to it.  The second data directory defaults to the program's own directory.
void Palette_Init();
// Key "c": the program palette when the start-up palette is shown and back.
void Palette_Toggle();
// Key "C" (and "/editcolor"): the colour editor of the 16 text colours.
void Color_Editor();
// Program end: the start-up palette in one step.
void Palette_Done();

// Sets the registers at once, or fades to the palette over the fade steps.
void Set_Palette_Now(const uint8_t rgb[64][3]);
void Fade_Palette_To(const uint8_t rgb[64][3]);

// Reads or writes a palette file; false (and nothing changed) on any error.
bool Read_Palette_File(const std::string& path, uint8_t out[64][3]);
bool Write_Palette_File(const std::string& path, const uint8_t rgb[64][3]);

// The closing screen effect of the shutdown: settings 0 to 3 wipe the screen
// in different ways; any other value just blanks it.
void Closing_Effect(int setting);
