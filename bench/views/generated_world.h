// The world of the picture benchmarks: a report made by tools/gen_report
// (100 x 100 regions, 50,000 units by default) read by the report reader
// into fresh world lists, on the headless screen.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "toolkit/events.h"
#include "toolkit/toolkit.h"

inline void Load_Generated_World(const std::string& gen_report, const std::vector<std::string>& args = {}) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("quarn_bench_world_" + std::to_string(::getpid()) + ".txt");
  std::vector<std::string> all = args;
  all.push_back(file.string());
  if (platform::Run_Program(gen_report, all, "/dev/null") != 0) {
    std::fprintf(stderr, "gen_report failed\n");
    std::exit(1);
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  fs::remove(file);

  platform::Install_Backend(std::make_unique<platform::Headless_Backend>(50));
  platform::Use_Manual_Clock(true);
  Toolkit_Init(50, false);
  Input.interactive = false;
  World = TWorld{};
  Create_World_Lists();
  Index_Clear();
  Settings = TSettings{};
  Reader.file.Open_Bytes(bytes.str());
  Reader.file_name = "REPORT.TXT";
  Read_Report_File();
  Map_View_Init();
}

// Marks every 17th region, as a player marks some.
inline void Mark_Some_Regions() {
  int n = 0;
  for (World.LRegion->GoTop(); !World.LRegion->Eof(); World.LRegion->Skip(1))
    if (++n % 17 == 0) {
      World.Region.Marked = true;
      World.LRegion->Replace();
    }
}
