// The client on a headless screen with the world's lists for every test, the
// test's own directory as the current one, and a builder of regions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/settings/config.h"
#include "client/settings/mapexchange.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "tests/support/client_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/screen_text.h"
#include "tests/support/world_builder.h"
#include "toolkit/toolkit.h"

class Exchange_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path old_dir, dir;
  std::vector<std::string> trace;  // lines of the debug log

  void SetUp() override {
    hb = Start_Headless_Client();
    dir = Make_Scratch_Dir(Test_Label("quarn"));
    old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Errors.log_name = (dir / "ifehler.tmp").string();
    Create_World_Lists();
    World.Turn_Code = 301;
    Map_Exchange.trace = [this](std::string_view l) { trace.emplace_back(l); };
  }
  void TearDown() override {
    Stop_Headless_Client();
    std::filesystem::current_path(old_dir);
    Remove_Scratch_Dir(dir);
  }

  // Appends a region to LRegion (and the index) as the map file would.
  void Region(int x, int y, std::string_view name, uint8_t terrain = '-', int16_t status = 301,
              const std::function<void(TRegion&)>& setup = nullptr) {
    Add_Region_Record(x, y, name, status, terrain, setup);
  }

  // Every region of LRegion in its order.
  static std::vector<TRegion> Regions() {
    std::vector<TRegion> out;
    THMListe& l = *World.LRegion;
    for (l.GoTop(); !l.Eof(); l.Skip(1)) out.push_back(World.Region);
    return out;
  }
  // The region at (x, y); fails the test when there is none.
  static TRegion At(int x, int y) {
    for (const TRegion& r : Regions())
      if (r.X == x && r.Y == y) return r;
    ADD_FAILURE() << "no region at " << x << "," << y;
    return TRegion{};
  }

  // The screen as the toolkit holds it, as UTF-8 rows.
  static std::string Screen_Text() { return Screen_Cells(1, 1, 80, 50) + "\n"; }
  static bool Shows(std::string_view text) { return Screen_Text().find(text) != std::string::npos; }

  // Answers a box and lets time pass, so that the box's type-ahead flush
  // does not take the next key.
  void Answer(uint8_t ch) {
    hb->Push_Key(ch);
    hb->Push_Idle();
  }
  // Runs code until it waits for input that is not queued.
  static void Until_Wait(const std::function<void()>& code) { EXPECT_THROW(code(), platform::Input_Exhausted); }
};
