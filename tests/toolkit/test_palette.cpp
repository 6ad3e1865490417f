// The palette file, switching palettes, the colour editor and the closing
// screen effect.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using namespace platform;

// Checks the toolkit's global Palette against scratch directories and against the colours the
// headless backend last received. The fixture points the two data directories at scratch/a and
// scratch/b, so a case chooses which program palette is found by writing kdlfarb.dat there before
// Palette_Init. Toggling and Palette_Done switch between that palette and the start-up one. Keys
// for Color_Editor are queued before the call, because it runs until Q saves or Esc discards.
class Palette_Test : public Toolkit_Test {
 public:
  std::string dir;
  void SetUp() override {
    Toolkit_Test::SetUp();
    dir = scratch.string();
    std::filesystem::create_directories(scratch / "a");
    std::filesystem::create_directories(scratch / "b");
    Palette.data_dirs[0] = dir + "/a";
    Palette.data_dirs[1] = dir + "/b";
  }
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the next call reads them.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::string File_Of(uint8_t value) { return std::string(192, static_cast<char>(value)); }
  // The size is written out because an array parameter is a pointer, and sizeof would give the
  // pointer's size.
  bool Backend_Shows(const uint8_t rgb[64][3]) { return std::memcmp(hb->Palette(), rgb, 192) == 0; }
};

TEST_F(Palette_Test, TheFileHoldsExactly192SixBitBytes) {
  uint8_t p[64][3];
  Standard_Palette(p);
  uint8_t keep[64][3];
  std::memcpy(keep, p, sizeof p);
  struct Case {
    std::string bytes;
    // 63 is the largest six-bit value and 64 the first one refused; the sizes 191 and 193 miss by
    // one byte.
    bool ok;
  } cases[] = {{File_Of(10), true}, {File_Of(63), true}, {File_Of(64), false},
               {std::string(191, 1), false}, {std::string(193, 1), false}, {"", false}};
  for (const auto& c : cases) {
    Write(dir + "/f.dat", c.bytes);
    // Undoes the previous good case, so that a refused file can be seen to leave the buffer alone.
    std::memcpy(p, keep, sizeof p);
    EXPECT_EQ(Read_Palette_File(dir + "/f.dat", p), c.ok) << c.bytes.size();
    // Entry [5][1] is byte 5 * 3 + 1 = 16 of the file. The empty string is not indexed, since its
    // case is not ok.
    EXPECT_EQ(p[5][1], c.ok ? static_cast<uint8_t>(c.bytes[16]) : keep[5][1]);
  }
  EXPECT_FALSE(Read_Palette_File(dir + "/none.dat", p));
}

TEST_F(Palette_Test, StartUpFadesToTheProgramPaletteFromTheFirstDirectoryFound) {
  Write(dir + "/b/kdlfarb.dat", File_Of(20));
  Palette_Init();
  EXPECT_TRUE(Palette.from_file);
  EXPECT_TRUE(Palette.program_shown);
  EXPECT_EQ(Palette.program[0][0], 20);
  EXPECT_TRUE(Backend_Shows(Palette.program));
  // Now both directories hold a file, and 30 instead of 20 shows that the first one wins.
  Write(dir + "/a/kdlfarb.dat", File_Of(30));
  Palette_Init();
  EXPECT_EQ(Palette.program[0][0], 30);

  Palette_Toggle();
  EXPECT_FALSE(Palette.program_shown);
  EXPECT_TRUE(Backend_Shows(Palette.startup));
  Palette_Toggle();
  EXPECT_TRUE(Backend_Shows(Palette.program));
  Palette_Done();
  EXPECT_TRUE(Backend_Shows(Palette.startup));
}

TEST_F(Palette_Test, WithoutAFileTheStartUpPaletteStays) {
  Palette_Init();
  EXPECT_FALSE(Palette.from_file);
  EXPECT_EQ(std::memcmp(Palette.program, Palette.startup, 192), 0);
  EXPECT_EQ(Palette.startup[6][0], 42);  // brown
  EXPECT_EQ(Palette.startup[6][1], 21);
  EXPECT_EQ(Palette.startup[Color_Register(9)][2], 63);  // light blue
}

TEST_F(Palette_Test, ColourEditorKeys) {
  // 7 to 9 change red, 4 to 6 green, 1 to 3 blue: the first key of a row takes off 6, the second
  // adds 6, the third adds 1. From 10, the keys 3, 6, 2, 4 give blue 10 + 1 + 6 = 17 and green 10
  // + 1 - 6 = 5.
  struct Case {
    int start;                      // the red, green and blue of text colour 0 before
    std::vector<uint8_t> keys;
    int r, g, b;
  } cases[] = {
      {60, {'8'}, 63, 60, 60},  // 60 + 6 is cut to 63
      {3, {'7'}, 0, 3, 3},      // 3 - 6 is cut to 0
      {10, {'9', '5', '1'}, 11, 16, 4},
      {10, {'R', 'g', 'B', 'B'}, 11, 9, 12},
      {10, {'3', '6', '2', '4'}, 10, 5, 17},
  };
  for (const auto& c : cases) {
    Fresh();
    Palette.data_dirs[0] = dir + "/a";
    for (auto& rgb : Palette.shown[0]) rgb = static_cast<uint8_t>(c.start);
    for (uint8_t k : c.keys) Key(k);
    Key('Q');
    Color_Editor();
    EXPECT_EQ(Palette.program[0][0], c.r);
    EXPECT_EQ(Palette.program[0][1], c.g);
    EXPECT_EQ(Palette.program[0][2], c.b);
  }
}

TEST_F(Palette_Test, ColourEditorChoosesAmongSixteenColours) {
  // Down selects the next colour, clamped to 15; colour 9 is register 57
  for (int i = 0; i < 20; ++i) Ext(K_DOWN);
  // Twenty downs stop at 15, and six ups from there reach colour 9.
  for (int i = 0; i < 6; ++i) Ext(K_UP);
  Ext(K_RIGHT);
  Ext(K_RIGHT);
  Ext(K_LEFT);
  Key('Q');
  uint8_t before[64][3];
  std::memcpy(before, Palette.shown, 192);
  Color_Editor();
  EXPECT_EQ(Palette.program[57][0], before[57][0] + 1);
  EXPECT_EQ(Palette.program[57][2], 62);  // 63 stays 63 twice, then one less
  // Register 9 must not move: the colour number is not the register index.
  EXPECT_EQ(Palette.program[9][0], before[9][0]);
  EXPECT_EQ(Read(dir + "/a/kdlfarb.dat").size(), 192u);
  EXPECT_EQ(static_cast<uint8_t>(Read(dir + "/a/kdlfarb.dat")[57 * 3]), before[57][0] + 1);
  EXPECT_TRUE(Backend_Shows(Palette.program));
}

TEST_F(Palette_Test, ColourEditorScreenAndEscape) {
  for (auto& rgb : Palette.shown[0]) rgb = 32;
  // Red rises from 32 to 38, which is 60.3% of 63; 32 is 50.8% and is shown rounded up as 051%.
  Key('8');
  Until_Wait([] { Color_Editor(); });
  std::string screen = Shown(1, 1, 80, 50);
  for (const char* line : {"Tastenbelegung", "Bitte eine Taste wählen!", "1,4,7  : - 10%", "2,5,8  : + 10%",
                           "3,6,9  : + 01% oder + 02%", "CrsUp  : Farbe hoch", "CrsDwn : Farbe runter",
                           "Q      : zurück mit speichern", "ESC    : zurück ohne speichern", "R: 060%",
                           "G: 051%", "B: 051%", " 0 * ████████", " 1   ████████"})
    EXPECT_NE(screen.find(line), std::string::npos) << line;
  Fresh();
  Palette.data_dirs[0] = dir + "/a";
  uint8_t before[64][3];
  std::memcpy(before, Palette.shown, 192);
  Key('8');
  Key('R');
  Key(C_ESC);
  // Copied before the editor draws, to prove below that it puts the screen back.
  const auto cells = Scr.cells;
  Color_Editor();
  EXPECT_EQ(std::memcmp(Palette.shown, before, 192), 0);
  EXPECT_TRUE(Backend_Shows(before));
  EXPECT_FALSE(File_Exists(dir + "/a/kdlfarb.dat"));
  EXPECT_TRUE(Scr.cells == cells);
}

// A terminal that cannot redefine colours.
class Fixed_Colours : public Headless_Backend {
 public:
  int sets = 0;
  bool Can_Change_Palette() const override { return false; }
  void Set_Palette(const uint8_t rgb[64][3]) override {
    ++sets;
    Headless_Backend::Set_Palette(rgb);
  }
};

TEST_F(Palette_Test, WithoutPaletteSupportNothingVisibleChanges) {
  auto b = std::make_unique<Fixed_Colours>();
  // The move gives ownership away, so a plain pointer is kept for reading the counter.
  Fixed_Colours* fixed = b.get();
  hb = b.get();
  Install_Backend(std::move(b));
  Write(dir + "/a/kdlfarb.dat", File_Of(20));
  Palette_Init();
  // The toolkit's own state still changes as usual; only the calls to the backend are left out.
  EXPECT_TRUE(Palette.program_shown);
  EXPECT_EQ(Palette.shown[0][0], 20);
  Palette_Toggle();
  Key('Q');
  Color_Editor();
  EXPECT_EQ(fixed->sets, 0);
}

TEST_F(Palette_Test, ClosingEffectsLeaveABlankScreen) {
  for (int setting = 0; setting <= 4; ++setting) {
    Fresh();
    // A colour other than the 0x07 expected below, so that the check notices an effect that leaves
    // the attributes alone.
    Scr.out_attr = 0x1E;
    for (int y = 1; y <= 50; ++y) Say(1, y, std::string(80, 'x'));
    Closing_Effect(setting);
    EXPECT_EQ(Shown(1, 1, 80, 50).find('x'), std::string::npos) << setting;
    EXPECT_EQ(hb->At(40, 25).attr, 0x07);
  }
}

}  // namespace
