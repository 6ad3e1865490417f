// The client on a headless screen for every test, with the world's lists, an
// own party, a directory of the test's own for the orders file, and a small
// builder of regions and units of the report.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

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
#include "toolkit/toolkit.h"

class World_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path dir;  // the test's own directory for files

  void SetUp() override {
    hb = Start_Headless_Client();
    dir = Make_Scratch_Dir(Test_Label("quarn"));
    Errors.log_name = (dir / "ifehler.tmp").string();
    Create_World_Lists();
    World.Own_Party = 42;
    World.Party_Password = "geheim";
    World.Turn_Code = 301;
    Settings.orders_name = (dir / "BEFEHLE.TXT").string();
    Orders.date_text = "24.12.2026";
  }
  void TearDown() override {
    Stop_Headless_Client();
    Remove_Scratch_Dir(dir);
  }

  // Appends a region; a region of the current report (status 1) gets its
  // unit and object lists.  The region stays in the region buffer.
  void Region(int x, int y, std::string_view name, uint8_t terrain = '-', int16_t status = Status_Current,
              const std::function<void(TRegion&)>& setup = nullptr) {
    Add_Region(x, y, name, status, terrain, setup);
  }

  // Appends a unit to the last region: a description, `orders` as its order
  // lines and 100 silver.
  void Unit(bool own, int32_t number, std::string_view name, uint8_t order_state = Orders_None,
            std::initializer_list<std::string_view> orders = {}, int32_t persons = 1) {
    Unit_Spec s;
    s.number = number;
    s.name = name;
    s.party = static_cast<int16_t>(own ? World.Own_Party : 7);
    s.persons = persons;
    s.race = "";
    s.order_state = order_state;
    s.lines.emplace_back(Item_Beschreibung, "eine Beschreibung");
    for (std::string_view o : orders) s.lines.emplace_back(Item_Befehl, o);
    s.lines.emplace_back(Item_Silber, "100");
    Add_Unit(s);
  }

  // Appends a line to the object list of the last region.
  void Object_Line(std::string_view line) { Add_Object_Lines({line}); }

  // The order lines of an own unit, found by number.
  std::vector<std::string> Orders_Of(int32_t number) {
    std::vector<std::string> out;
    if (!Find_Unit(number, "")) {
      ADD_FAILURE() << "unit " << number << " not found";
      return out;
    }
    return Order_Lines();
  }
  uint8_t State_Of(int32_t number) {
    EXPECT_TRUE(Find_Unit(number, ""));
    return World.Einheit.Order_State;
  }

  // A file of tests/orders/ (the source tree comes from the test's
  // environment).
  static std::string Fixture(std::string_view name) {
    const char* src = std::getenv("QUARN_SOURCE_DIR");
    return Read_File(std::filesystem::path(src ? src : ".") / "tests" / "orders" / name);
  }

  // The screen as the toolkit holds it, a rectangle as UTF-8 rows.
  static std::string Cells(int x1, int y1, int x2, int y2) { return Screen_Cells(x1, y1, x2, y2); }
  // The whole screen as UTF-8 rows, for searching a text.
  static std::string Screen_Text() { return Cells(1, 1, 80, 50); }

  // Runs code until it waits for input that is not queued.
  static void Until_Wait(const std::function<void()>& code) { EXPECT_THROW(code(), platform::Input_Exhausted); }
  // Runs code that must end the program; its exit code.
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
