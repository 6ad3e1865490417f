// The client on a headless screen for every test, with a fresh editor and the
// world's lists, run in a directory of its own (the scratch file of order
// editing has a fixed name in the current directory), two parties, and the
// builders of tests/support/world_builder.h in the form these tests use them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/orders/checkrun.h"
#include "client/orders/comments.h"
#include "client/orders/ordersfile.h"
#include "client/settings/config.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/program_exit.h"
#include "tests/support/client_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/screen_text.h"
#include "tests/support/world_builder.h"
#include "toolkit/editor/editor.h"
#include "toolkit/toolkit.h"

class Unit_World_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path dir, home;
  int32_t next_seq = 1;

  void SetUp() override {
    hb = Start_Headless_Client();
    Editor_Reset();
    dir = Make_Scratch_Dir(Test_Label("quarn_units"));
    home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Errors.log_name = (dir / "ifehler.tmp").string();
    Create_World_Lists();
    World.Own_Party = 42;
    World.Turn_Code = 301;
    Party(42, "Die Nordlichter");
    Party(7, "Die Fremden");
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    Stop_Headless_Client();
    Remove_Scratch_Dir(dir);
  }

  static void Party(int16_t number, std::string_view name) { Add_Party(number, name); }

  // Appends a region of the current report (with its lists) or of another
  // status (without lists); it stays the current region.
  static void Region(int x, int y, std::string_view name, int16_t status = Status_Current) {
    Add_Region(x, y, name, status);
  }

  // Appends a unit to the current region (own list for the own party), at
  // the next report position unless the test gives one, and counts its
  // persons in the region record.
  void Unit(Unit_Spec s) {
    if (!s.seq) s.seq = next_seq;
    ++next_seq;
    Add_Unit(s);
    TRegion& r = World.Region;
    (s.party == World.Own_Party ? r.Own_Persons : r.Foreign_Persons) += static_cast<int16_t>(s.persons);
    Store_Region();
  }

  // Positions the unit list of the current region on the unit (buffer loaded).
  static bool Go_Unit(int32_t number) {
    for (THMListe* list : {World.Region.Own_Units, World.Region.Foreign_Units}) {
      if (!list) continue;
      for (list->GoTop(); !list->Eof(); list->Skip(1))
        if (World.Einheit.Number == number) return true;
    }
    return false;
  }

  // The order lines of a unit of the current region.
  static std::vector<std::string> Orders_Of(int32_t number) {
    std::vector<std::string> out;
    if (!Go_Unit(number)) {
      ADD_FAILURE() << "unit " << number << " not found";
      return out;
    }
    for (const std::string& line : Order_Lines()) out.push_back(cp437::To_Utf8(line));
    return out;
  }
  static uint8_t State_Of(int32_t number) {
    EXPECT_TRUE(Go_Unit(number));
    return World.Einheit.Order_State;
  }

  // Characters of a screen rectangle as UTF-8 rows joined by '\n'.
  static std::string Text(int x1, int y1, int x2, int y2) { return Screen_Cells(x1, y1, x2, y2); }
  static std::string Row(int y, int x1 = 1, int x2 = 80) { return Text(x1, y, x2, y); }
  // A row with its trailing blanks removed.
  static std::string Row_Trim(int y, int x1 = 1, int x2 = 80) {
    std::string s = Row(y, x1, x2);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  static bool On_Screen(const std::string& utf8) { return Text(1, 1, 80, 50).find(utf8) != std::string::npos; }
  static uint8_t Attr_At(int x, int y) { return Cell_At(x, y).attr; }

  // Runs a screen that must return by itself (all its keys queued); a screen
  // that waits for more keys fails the test instead of hanging.
  static void Run(const std::function<void()>& screen) {
    try {
      screen();
    } catch (const platform::Input_Exhausted&) {
      ADD_FAILURE() << "the screen waited for more keys";
    }
  }
  // Runs code until it waits for a key that is not queued.
  static void Until_Wait(const std::function<void()>& code) { EXPECT_THROW(code(), platform::Input_Exhausted); }
  static int Exit_Code(const std::function<void()>& code) {
    try {
      code();
    } catch (const platform::Program_Exit& e) {
      return e.code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
};
