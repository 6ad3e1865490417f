// A fresh list manager and world on a headless screen for every test (the
// list manager's error screen drawn by the toolkit, as in the program), with
// swap files in a directory of the test's own (LOKAL), and helpers for
// records, files and the fatal screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "client/store/heapmana.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/program_exit.h"
#include "tests/support/client_fixture.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/screen.h"

// A fixed-size test record: its number and a text.
struct TTest_Rec {
  int32_t n = 0;
  char text[28] = {};
};

inline TTest_Rec Make_Rec(int32_t n) {
  TTest_Rec r;
  r.n = n;
  std::snprintf(r.text, sizeof r.text, "Satz %d", n);
  return r;
}

inline std::string Rec_Key(const void* p) {
  TTest_Rec r;
  std::memcpy(&r, p, sizeof r);
  return r.text;
}

class Store_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path dir;

  void SetUp() override {
    hb = Start_Headless_Client();
    HM_Show_Error_Screen = Show_Text_Screen;
    // A short directory: the control list keeps 64 characters of a name.
    dir = Make_Scratch_Dir("hmt");
    ::setenv("LOKAL", (dir.string() + "/").c_str(), 1);
    ::unsetenv("QUARN_HEAP");
    HeapMana_Start();
  }

  void TearDown() override {
    Stop_Headless_Client();
    ::unsetenv("LOKAL");
    Remove_Scratch_Dir(dir);
  }

  // Swap files in the test's directory.
  std::set<std::string> Swap_Files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }

  // Runs an action that must end the program; returns the exit code (-1 when
  // it did not end).
  static int Exit_Code(const std::function<void()>& action) {
    try {
      action();
    } catch (const platform::Program_Exit& e) {
      return e.code;
    }
    return -1;
  }

  // One row of the screen as shown, without trailing blanks.
  std::string Row(int row) const {
    std::string s = hb->Row_Text(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  static TText_Line Line(std::string_view utf8) { return TText_Line(cp437::From_Utf8(utf8)); }
};
