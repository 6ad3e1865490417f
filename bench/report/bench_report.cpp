// Reading a large computer report (tools/gen_report: 100 x 100 regions with
// two own and three foreign units each, talents, items, magic items,
// spells, castles, ships and message sections) into the world lists, as a
// ratio against reading the same file's lines with std::getline (and with the
// reader's own block reader) in the same run; saving and loading the map of
// that world; and the peak memory of one reading.
//
// After the benchmarks a summary gives every aim beside its figure, each a
// median of a few rounds measured side by side:
// - reading the report against reading its lines, on the game above and on
//   games of 2 and 4 times its size and one of 100,000 units, with the cost
//   per byte against the first game (a linear reader stays near 1);
// - the peak resident memory of the process while it reads, against the
//   size of the report;
// - the client started on the game (a second start: map, orders and 50,000
//   comments to read, the title's pauses off) until the notice screen, and
//   its quit (orders, map and comments written, the world disposed), each
//   against reading the report alone.
//
//   bench_report [--width=N --height=N --own=N --foreign=N] [--rounds=N]
//                [--summary-only=yes | --summary=no] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <algorithm>
#include <chrono>

#include "client/report/reader.h"
#include "client/report/report_file.h"
#include "client/settings/config.h"
#include "client/shell/startup.h"
#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/mapfileview.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keys.h"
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

// The baseline of the aims: the file's lines read with std::getline.
int64_t Getline_Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int64_t n = 0;
  while (std::getline(in, line)) n += static_cast<int64_t>(line.size());
  return n;
}

void BM_Report_Getline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Getline_Lines(g_path));
  state.SetBytesProcessed(state.iterations() * g_bytes);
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

BENCHMARK(BM_Report_Getline)->Unit(benchmark::kMillisecond);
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

using Clock = std::chrono::steady_clock;
double Ms_Since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The processor time of this thread (what the work costs when other programs
// share the machine), in milliseconds.
double Cpu_Ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One generated game of the summary.
struct TGame {
  std::string what;
  std::vector<std::string> args;  // of gen_report
  std::string path;
  int64_t bytes = 0;
  double getline_ms = 0, lines_ms = 0, read_ms = 0;           // wall clock
  double getline_cpu = 0, read_cpu = 0;                         // processor time
};

bool Generate(TGame& g) {
  if (platform::Run_Program(GEN_REPORT_PATH, g.args, g.path) != 0) return false;
  g.bytes = static_cast<int64_t>(std::filesystem::file_size(g.path));
  return true;
}

// Reading a game and reading its lines, in turn, `rounds` times.
void Time_Game(TGame& g, int rounds) {
  std::vector<double> gl, bl, rd, glc, rdc;
  const std::string saved = g_path;
  g_path = g.path;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    double c0 = Cpu_Ms();
    benchmark::DoNotOptimize(Getline_Lines(g.path));
    glc.push_back(Cpu_Ms() - c0);
    gl.push_back(Ms_Since(t0));
    t0 = Clock::now();
    benchmark::DoNotOptimize(Read_Lines());
    bl.push_back(Ms_Since(t0));
    Fresh_World();
    t0 = Clock::now();
    c0 = Cpu_Ms();
    Read_Report_Once();
    rdc.push_back(Cpu_Ms() - c0);
    rd.push_back(Ms_Since(t0));
    Dispose_World_Lists();
  }
  g_path = saved;
  g.getline_ms = Median(gl);
  g.lines_ms = Median(bl);
  g.read_ms = Median(rd);
  g.getline_cpu = Median(glc);
  g.read_cpu = Median(rdc);
}

// The headless screen of a whole run of the client, with the moments the
// notice screen first waits for its key and the main loop takes the Esc.
class Run_Backend : public platform::Headless_Backend {
 public:
  Clock::time_point notice{}, esc{};
  bool Poll(platform::Raw_Event& ev, int timeout_ms) override {
    if (notice == Clock::time_point{} && timeout_ms != 0 &&
        Text(1, 1, 80, 50).find("Weiter mit jeder Taste") != std::string::npos)
      notice = Clock::now();
    bool got = Headless_Backend::Poll(ev, timeout_ms);
    if (got && esc == Clock::time_point{} && notice != Clock::time_point{} &&
        ev.kind == platform::Raw_Event::Key_Press && ev.key.ch == platform::C_ESC)
      esc = Clock::now();
    return got;
  }
  void Type(uint8_t ch) {
    Push_Idle();
    Push_Key(ch);
  }
};

struct TRun_Times {
  double start_ms = -1, quit_ms = -1;
};

// One run of the client in the working directory: start, the notice screen,
// Esc, "J".  `first` answers the box of the first start as well.
TRun_Times Client_Run(bool first) {
  auto owned = std::make_unique<Run_Backend>();
  Run_Backend* b = owned.get();
  platform::Install_Backend(std::move(owned));
  if (first) b->Type(' ');  // no checker found
  b->Type(' ');              // the notice screen
  b->Type(platform::C_ESC);  // leave the main loop
  b->Type('J');              // "Beenden ?"
  TRun_Times t;
  const auto t0 = Clock::now();
  try {
    Quarn_Main({"/noexplode"});
    Exit_Handler();
    const auto end = Clock::now();
    t.start_ms = std::chrono::duration<double, std::milli>(b->notice - t0).count();
    t.quit_ms = std::chrono::duration<double, std::milli>(end - b->esc).count();
  } catch (...) {
    Exit_Handler();
    std::fprintf(stderr, "the client run did not end normally:\n%s\n", b->Text(1, 1, 80, 50).c_str());
  }
  platform::Install_Backend(std::make_unique<platform::Headless_Backend>(50));
  return t;
}

// Start-up and quit of the client on a game, each round a second start.
TRun_Times Time_Client(const TGame& g, int rounds) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quarn_bench_start_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(g.path, dir / "REPORT.TXT");
  {
    // A comment for every unit.
    std::ofstream c(dir / "QUARN3.DAT", std::ios::binary);
    for (int n = 1; n <= 50000; ++n) c << n << " Kommentar zur Einheit " << n << "\r\n";
  }
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  const std::string old_path = platform::Get_Env("PATH");
  ::setenv("PATH", "/nonexistent", 1);
  platform::Use_Manual_Clock(true);  // the title's pauses return at once
  Client_Run(true);  // the first start writes the configuration, map and orders
  std::vector<double> st, qu;
  for (int i = 0; i < rounds; ++i) {
    TRun_Times t = Client_Run(false);
    if (t.start_ms < 0) break;
    st.push_back(t.start_ms);
    qu.push_back(t.quit_ms);
  }
  platform::Use_Manual_Clock(false);
  ::setenv("PATH", old_path.c_str(), 1);
  fs::current_path(old);
  fs::remove_all(dir);
  HeapMana_Start();
  TRun_Times t;
  if (!st.empty()) {
    t.start_ms = Median(st);
    t.quit_ms = Median(qu);
  }
  return t;
}

void Aim(const char* what, double ratio, double aim) {
  std::printf("  %-58s %6.2f x   aim <= %.1f x  %s\n", what, ratio, aim, ratio <= aim ? "met" : "NOT MET");
}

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

  const int rounds = std::max(1, std::atoi(Take_Option(argc, argv, "rounds", "5").c_str()));
  const bool summary_only = Take_Option(argc, argv, "summary-only", "no") != "no";
  const bool summary = Take_Option(argc, argv, "summary", "yes") != "no";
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
  const auto dispose_start = std::chrono::steady_clock::now();
  Dispose_World_Lists();
  std::printf("freeing the world: %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - dispose_start).count());

  const double peak_ratio = static_cast<double>(peak) * 1024.0 / static_cast<double>(g_bytes);

  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  if (!summary_only) benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(Map_File.name.c_str());

  auto& t = reporter.times;
  if (t.count("BM_Report_Getline") && t.count("BM_Report_Read"))
    std::printf("reading the report / reading its lines (std::getline) = %.2f\n",
                t["BM_Report_Read"] / t["BM_Report_Getline"]);
  if (t.count("BM_Report_Lines") && t.count("BM_Report_Read"))
    std::printf("reading the report / reading its lines (block reader) = %.2f\n", t["BM_Report_Read"] / t["BM_Report_Lines"]);
  for (const char* map : {"BM_Map_Save", "BM_Map_Load"})
    if (t.count("BM_Report_Lines") && t.count(map))
      std::printf("%s / reading the report's lines = %.3f\n", map, t[map] / t["BM_Report_Lines"]);

  // The summary: each aim beside its figure.
  if (!summary) return 0;
  const std::string tmp = std::filesystem::temp_directory_path().string() + "/quarn_bench_game_";
  std::vector<TGame> games = {
      {"the game above", {"-w", w, "-h", h, "-o", own, "-f", foreign}, g_path},
      {"2 x its regions", {"-w", std::to_string(2 * std::atoi(w.c_str())), "-h", h, "-o", own, "-f", foreign},
       tmp + "2.txt"},
      {"4 x its regions",
       {"-w", std::to_string(2 * std::atoi(w.c_str())), "-h", std::to_string(2 * std::atoi(h.c_str())), "-o", own,
        "-f", foreign},
       tmp + "4.txt"},
      {"100,000 units", {"-w", "100", "-h", "100", "-o", "4", "-f", "6"}, tmp + "u.txt"},
  };
  games[0].bytes = g_bytes;
  for (size_t i = 1; i < games.size(); ++i)
    if (!Generate(games[i])) {
      std::fprintf(stderr, "gen_report failed\n");
      return 1;
    }
  std::printf("\nsummary (medians of %d rounds; baseline: the same file's lines read with std::getline)\n", rounds);
  for (auto& g : games) Time_Game(g, rounds);
  const double per_byte_1 = games[0].read_ms / static_cast<double>(games[0].bytes);
  for (const auto& g : games) {
    std::printf("  %-16s %6.1f MB: lines %6.1f ms (block reader %6.1f ms), reader %7.1f ms, cost per byte %.2f x the first\n",
                g.what.c_str(), static_cast<double>(g.bytes) / 1e6, g.getline_ms, g.lines_ms, g.read_ms,
                g.read_ms / static_cast<double>(g.bytes) / per_byte_1);
    Aim(("reading the report / its lines, " + g.what).c_str(), g.read_ms / g.getline_ms, 2.0);
    Aim(("  the same in processor time (" + std::to_string(static_cast<int>(g.read_cpu + 0.5)) + " / " +
         std::to_string(static_cast<int>(g.getline_cpu + 0.5)) + " ms)").c_str(),
        g.read_cpu / g.getline_cpu, 2.0);
  }
  Aim("peak resident memory while reading / the report's size", peak_ratio, 2.0);
  const TRun_Times run = Time_Client(games[0], rounds);
  if (run.start_ms < 0) {
    std::printf("  the client runs did not end normally\n");
  } else {
    std::printf("  client start to the notice screen %.1f ms, quit %.1f ms, reader alone %.1f ms\n", run.start_ms,
                run.quit_ms, games[0].read_ms);
    Aim("start-up to the notice screen / the reader", run.start_ms / games[0].read_ms, 3.0);
    Aim("quit (orders, map, comments, world freed) / the reader", run.quit_ms / games[0].read_ms, 1.0);
  }
  for (const auto& g : games) std::remove(g.path.c_str());
  return 0;
}
