// The client on a headless screen with the world's lists, and a scratch
// working directory for the map file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "tests/support/client_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/world_builder.h"
#include "toolkit/toolkit.h"

// A record as a saved file holds it after a run: every field set, the
// reserved bytes and the unused name characters carrying values.
inline TRegion Saved_Region(int x, int y, const char* name) {
  TRegion r;
  r.X = static_cast<int16_t>(x);
  r.Y = static_cast<int16_t>(y);
  std::memset(r.Name.text, 'Z', sizeof r.Name.text);  // characters behind the length
  r.Name.Set(name);
  r.Terrain = 0x05;
  r.Trees = -300;
  r.Peasants = 32000;
  r.Peasant_Silver = 1234567;
  r.Wage = 14;
  r.Horses = 77;
  r.Luxury_Good = 53;
  r.Status = 212;
  r.Foreign_Guards = 12;
  r.Own_Castle = true;
  r.Foreign_Castle = true;
  r.Road = 100;
  r.Recruits = 31;
  r.Luxury_Demand = -2;
  r.Entertainment = 1234567 / 20;
  r.Peasants_Before = 31000;
  r.Peasants_Now = -1;
  r.Reserved_80 = 0xA5;
  r.Highlight_A = 3;
  r.Reserved_83 = 1;
  r.Highlight_B = -7;
  for (int i = 0; i < 13; ++i) r.Reserved_87[i] = static_cast<uint8_t>(0xF0 + i);
  return r;
}

class Map_File_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* b = nullptr;
  std::filesystem::path old_dir, dir;

  void SetUp() override {
    old_dir = std::filesystem::current_path();
    dir = Make_Scratch_Dir("quarn_map");
    std::filesystem::current_path(dir);
    Fresh();
  }
  // A new screen, toolkit and world (the working directory stays).
  void Fresh() {
    b = Start_Headless_Client();
    Create_World_Lists();
  }
  void TearDown() override {
    Stop_Headless_Client();
    std::filesystem::current_path(old_dir);
    Remove_Scratch_Dir(dir);
  }

  static void Write_File(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string File_Bytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string Record(const TRegion& r) {
    uint8_t rec[Region_Record_Size];
    Region_To_Bytes(r, rec);
    return std::string(reinterpret_cast<const char*>(rec), Region_Record_Size);
  }
  static TRegion Decode(const std::string& bytes, size_t i) {
    TRegion r;
    Region_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()) + i * Region_Record_Size, r);
    return r;
  }
  static int16_t Get16(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  }
  // Appends a region record named "Rx_y" to LRegion and the index.
  static void Add(int x, int y, int16_t status = Status_Current, uint8_t terrain = '-') {
    Add_Region_Record(x, y, "R" + std::to_string(x) + "_" + std::to_string(y), status, terrain);
  }
  std::string Screen_Text() const {
    std::string s;
    for (int r = 1; r <= 50; ++r) s += b->Row_Text(r) + "\n";
    return s;
  }
  // An answer to one box, followed by a pause so that the box does not take
  // the next answer for a key typed ahead.
  void Answer(uint8_t ch = 13) {
    b->Push_Key(ch);
    b->Push_Event(platform::Raw_Event{});
  }
};
