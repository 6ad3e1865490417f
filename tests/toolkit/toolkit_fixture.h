// A fresh toolkit on a headless 80 x 50 screen for every test, and helpers
// that read the screen back as readable text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/program_exit.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/screen_text.h"
#include "toolkit/toolkit.h"

class Toolkit_Test : public ::testing::Test {
 public:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path scratch;  // the test's own directory, for its files

  void SetUp() override {
    scratch = Make_Scratch_Dir(Test_Label("quarn_toolkit"));
    auto b = std::make_unique<platform::Headless_Backend>(50);
    hb = b.get();
    platform::Install_Backend(std::move(b));
    platform::Use_Manual_Clock(true);
    Fresh();
  }
  // A fresh toolkit: explode off, the error log in the test's own file.
  void Fresh(int rows = 50, bool mono = false) {
    Toolkit_Init(rows, mono);
    Explode.enabled = false;
    Errors.log_name = (scratch / "ifehler.tmp").string();
  }
  void TearDown() override {
    platform::Use_Manual_Clock(false);
    platform::Remove_Backend();
    Remove_Scratch_Dir(scratch);
  }

  // The toolkit's cells of a rectangle (1-based, inclusive) as UTF-8, rows
  // joined by '\n'.
  static std::string Cells(int x1, int y1, int x2, int y2) { return Screen_Cells(x1, y1, x2, y2); }
  // The attributes of a rectangle, one letter per cell from the legend ('?'
  // for an attribute not in it).
  static std::string Attrs(int x1, int y1, int x2, int y2, const std::map<uint8_t, char>& legend) {
    return Screen_Attrs(x1, y1, x2, y2, legend);
  }
  // What the backend showed last, as Cells.
  std::string Shown(int x1, int y1, int x2, int y2) const { return hb->Text(x1, y1, x2, y2); }

  // Runs a screen until it waits for input that is not there; the backend
  // then holds what the user sees while it waits.
  static void Until_Wait(const std::function<void()>& screen) {
    EXPECT_THROW(screen(), platform::Input_Exhausted);
  }
  // Runs code that must end the program; returns the exit code.
  static int Exit_Code(const std::function<void()>& code) {
    try {
      code();
    } catch (const platform::Program_Exit& e) {
      return e.code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }

  void Key(uint8_t ch) { hb->Push_Key(ch, platform::Scan_Of_Char(ch)); }
  void Ext(uint8_t scan) { hb->Push_Ext(scan); }
  void Text(const std::string& cp437_text) {
    for (unsigned char c : cp437_text) Key(c);
  }
  // An input event that carries nothing: a pause between two keys, so that a
  // screen that throws away typed-ahead keys does not see the next one.
  void Gap() { hb->Push_Event(platform::Raw_Event{}); }

  // A click that a screen took as a hit on one of its areas (with the code)
  // and left waiting when it handed over to another screen.
  void Stale_Click(int code) {
    PushMouse();
    AddArea(1, 1, 80, Screen_Rows(), code, Mask_Left_Down);
    ActivateAreas();
    hb->Push_Mouse(10, 10, platform::Button_Left);
    EXPECT_TRUE(KeyPressed());
    PopMouse();
    Input.prev_buttons = 0;
  }

  static std::string U(const std::string& cp) { return cp437::To_Utf8(cp); }
  static std::string C(const std::string& utf8) { return cp437::From_Utf8(utf8); }
};
