// A headless screen, a fresh editor and toolkit state, and a scratch
// directory as the current directory, for running the editor with keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/colors.h"
#include "toolkit/editor/editor.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"

namespace fs = std::filesystem;

class Editor_Test : public ::testing::Test {
 public:
  platform::Headless_Backend* b = nullptr;
  fs::path dir, home;
  int idle_polls = 0;

  void SetUp() override {
    auto be = std::make_unique<platform::Headless_Backend>(50);
    b = be.get();
    platform::Install_Backend(std::move(be));
    platform::Use_Manual_Clock(true);
    Screen_Init(50);
    Input_Init();
    // A screen that waits with an animation polls with timeouts; when the
    // keys have run out, such a wait ends the run like any other wait.  A
    // look for type-ahead (printing, reformatting) polls only a few times.
    Input.idle_hook = [this] {
      if (b->Pending() == 0 && ++idle_polls > 5000) throw platform::Input_Exhausted{};
    };
    Set_Color_Set(false);
    Editor_Reset();
    home = fs::current_path();
    dir = Make_Scratch_Dir(Test_Label("quarn_ed"));
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(home);
    Remove_Scratch_Dir(dir);
    ::unsetenv("QUARN_PRINTER");
  }

  // Keys in a small script: "^X" is Ctrl-X ("^[" ESC), "{Name}" an extended
  // key, "\n" ENTER; everything else is typed (UTF-8 turned into CP437).
  void Keys(const std::string& script) {
    static const std::pair<const char*, uint8_t> ext[] = {
        {"Up", 72},     {"Down", 80},   {"Left", 75},   {"Right", 77},  {"Home", 71},  {"End", 79},
        {"PgUp", 73},   {"PgDn", 81},   {"Ins", 82},    {"Del", 83},    {"F1", 59},    {"F2", 60},
        {"F3", 61},     {"F5", 63},     {"F6", 64},     {"F7", 65},     {"F8", 66},    {"F9", 67},
        {"ShiftF6", 89}, {"ShiftF9", 92}, {"ShiftF10", 93}, {"CtrlPgDn", 118}, {"CtrlPgUp", 132},
        {"CtrlEnd", 117}, {"CtrlLeft", 115}, {"CtrlRight", 116}, {"ShiftTab", 15}, {"AltX", 45},
        {"AltBksp", 14}, {"CtrlSpace", 3}, {"AltSlash", 53}};
    std::string s = cp437::From_Utf8(script);
    for (size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (c == '^' && i + 1 < s.size()) {
        char k = s[++i];
        b->Push_Key(k == '[' ? 27 : static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(k)) - '@'));
      } else if (c == '{') {
        size_t e = s.find('}', i);
        std::string name = s.substr(i + 1, e - i - 1);
        bool found = false;
        for (auto& [n, scan] : ext)
          if (name == n) {
            b->Push_Ext(scan);
            found = true;
          }
        if (!found) ADD_FAILURE() << "unknown key " << name;
        i = e;
      } else if (c == '\n') {
        b->Push_Key(13);
      } else {
        b->Push_Key(static_cast<uint8_t>(c));
      }
    }
  }

  // Runs the editor; when the keys run out before it ends, the screen stays
  // as it was shown at that moment (a box waiting for its answer).
  bool Run(const std::string& param) {
    idle_polls = 0;
    try {
      EditText(cp437::From_Utf8(param));
      return true;
    } catch (const platform::Input_Exhausted&) {
      return false;
    }
  }

  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream o(name, std::ios::binary);
    o << bytes;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lines joined with CR LF, as the editor writes them.
  static std::string Dos(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += cp437::From_Utf8(l) + "\r\n";
    return s;
  }
  // The same with '~' standing for the soft line end (0x8D).
  static std::string Dos_Soft(const std::vector<std::string>& lines) {
    std::string s = Dos(lines);
    for (auto& c : s)
      if (c == '~') c = static_cast<char>(0x8D);
    return s;
  }
  std::string Screen() const { return b->Text(1, 1, 80, 50); }
  std::string Row(int r) const { return b->Row_Text(r); }
  bool Shows(const std::string& utf8) const { return Screen().find(utf8) != std::string::npos; }
  // The modified mark and the name at the start of the status line.
  std::string Status_Name() const {
    std::string s = b->Text(2, 2, 14, 2);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};
