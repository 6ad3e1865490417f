// Reading a large computer report (tools/gen_report: 100 x 100 regions with
// two own and three foreign units each, talents, items, magic items,
// spells, castles, ships and message sections) into the world lists, as a
// ratio against reading the same file's lines with the same block reader in
// the same run; saving and loading the map of that world; and the peak
// memory of one reading.
//
//   bench_report [--width=N --height=N --own=N --foreign=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/report/reader.h"
#include "client/report/report_file.h"
#include "client/settings/config.h"
#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "toolkit/toolkit.h"

namespace {

std::string g_path;
int64_t g_bytes = 0;

void Fresh_World() {
  Dispose_World_Lists();
  World = TWorld{};
  Create_World_Lists();
  Index_Clear();
  Settings = TSettings{};
}

int64_t Read_Lines() {
  TReport_File f;
  if (!f.Open(g_path)) return -1;
  int64_t n = 0;
  int len;
  while ((len = f.Report_Line()) >= 0) n += len;
  return n;
}

void Read_Report_Once() {
  Reader.file_name = g_path;
  if (!Reader.file.Open(g_path)) std::abort();
  Read_Report_File();
}

void BM_Report_Lines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Read_Lines());
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

void BM_Report_Read(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh_World();
    state.ResumeTiming();
    Read_Report_Once();
  }
  state.counters["regions"] = World.LRegion->Count();
  state.counters["units"] = World.Stats.Own_Units + World.Stats.Foreign_Units;
  state.SetBytesProcessed(state.iterations() * g_bytes);
  Dispose_World_Lists();
}

// Saving the map of the read report (sorted, as after a run that added
// regions) and loading it into a fresh world.
void BM_Map_Save(benchmark::State& state) {
  Fresh_World();
  Read_Report_Once();
  for (auto _ : state) {
    World.Map_Changed = true;
    if (!Save_Map()) state.SkipWithError("map not written");
  }
  state.counters["records"] = World.LRegion->Count();
  Dispose_World_Lists();
}

void BM_Map_Load(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh_World();
    state.ResumeTiming();
    Load_Map();
  }
  state.counters["records"] = World.LRegion->Count();
  Dispose_World_Lists();
}

BENCHMARK(BM_Report_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_Load)->Unit(benchmark::kMillisecond);

class Ratio_Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// The peak resident size of the process in KiB since the last reset.
long Peak_KiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
long Current_KiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
void Reset_Peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string Take_Option(int& argc, char** argv, const char* name, const char* fallback) {
  std::string prefix = std::string("--") + name + "=";
  std::string value = fallback;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
      value = argv[i] + prefix.size();
    else
      argv[out++] = argv[i];
  }
  argc = out;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string w = Take_Option(argc, argv, "width", "100");
  const std::string h = Take_Option(argc, argv, "height", "100");
  const std::string own = Take_Option(argc, argv, "own", "2");
  const std::string foreign = Take_Option(argc, argv, "foreign", "3");

  g_path = (std::filesystem::temp_directory_path() / "quarn_bench_report.txt").string();
  int rc = platform::Run_Program(GEN_REPORT_PATH, {"-w", w, "-h", h, "-o", own, "-f", foreign}, g_path);
  if (rc != 0) {
    std::fprintf(stderr, "gen_report failed (%d)\n", rc);
    return 1;
  }
  g_bytes = static_cast<int64_t>(std::filesystem::file_size(g_path));
  Map_File.name = (std::filesystem::temp_directory_path() / "quarn_bench_QUARN1.DAT").string();

  // No screen: any box of the reader (a warning) would end the run here.
  platform::Install_Backend(std::make_unique<platform::Headless_Backend>(50));
  Toolkit_Init(50, false);
  HeapMana_Start();

  // One reading first: the figures of the world and the peak memory.
  Fresh_World();
  const long rss_before = Current_KiB();
  Reset_Peak();
  Read_Report_Once();
  const long peak = Peak_KiB();
  std::printf("report: %s bytes, %d regions, %d units (%d own), list data %.1f MiB\n",
              std::to_string(g_bytes).c_str(), World.LRegion->Count(),
              World.Stats.Own_Units + World.Stats.Foreign_Units, World.Stats.Own_Units,
              static_cast<double>(Heap_Held()) / (1 << 20));
  std::printf("memory: resident %.1f MiB before reading, peak %.1f MiB while reading (+%.1f MiB)\n",
              rss_before / 1024.0, peak / 1024.0, (peak - rss_before) / 1024.0);
  Dispose_World_Lists();

  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(g_path.c_str());
  std::remove(Map_File.name.c_str());

  auto& t = reporter.times;
  if (t.count("BM_Report_Lines") && t.count("BM_Report_Read"))
    std::printf("reading the report / reading its lines = %.2f\n", t["BM_Report_Read"] / t["BM_Report_Lines"]);
  for (const char* map : {"BM_Map_Save", "BM_Map_Load"})
    if (t.count("BM_Report_Lines") && t.count(map))
      std::printf("%s / reading the report's lines = %.3f\n", map, t[map] / t["BM_Report_Lines"]);
  return 0;
}
