// A run without a terminal on a large game, as a mail filter makes it each
// turn: quarn --batch --dry-run (start-up only: the configuration, the map
// of the game's 10,000 regions and the report merged into it, no save), the
// real program from start to end, against reading the same report with the
// report reader alone (in this process, as bench_report's BM_Report_Read
// measures it), each the median of a few rounds taken in turn.  The same
// run once more with the orders file of the game's 20,000 own units to
// read, and with the PNG and the HTML map written (less the run without
// them).
//
//   bench_batch [--width=N --height=N --own=N --foreign=N] [--rounds=N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/store/heapmana.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Ms_Since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string Take_Option(int argc, char** argv, const char* name, const char* fallback) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
  return fallback;
}

// The report reader alone, into fresh world lists.
double Read_Report_Ms(const std::string& path) {
  Dispose_World_Lists();
  World = TWorld{};
  Create_World_Lists();
  Index_Clear();
  Settings = TSettings{};
  Reader.file_name = path;
  if (!Reader.file.Open(path)) std::abort();
  const auto t0 = Clock::now();
  Read_Report_File();
  const double ms = Ms_Since(t0);
  Dispose_World_Lists();
  return ms;
}

// One run of quarn in the current directory; -1 when it failed.
double Quarn_Ms(const std::vector<std::string>& args) {
  const auto t0 = Clock::now();
  const int status = platform::Run_Program(QUARN_PATH, args, "/dev/null");
  const double ms = Ms_Since(t0);
  if (status != 0) {
    std::fprintf(stderr, "quarn %s ended with %d\n", args.empty() ? "" : args.back().c_str(), status);
    return -1;
  }
  return ms;
}

void Aim(const char* what, double value, double aim, const char* unit) {
  std::printf("  %-60s %8.2f %s  aim <= %.1f %s  %s\n", what, value, unit, aim, unit, value <= aim ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string w = Take_Option(argc, argv, "width", "100");
  const std::string h = Take_Option(argc, argv, "height", "100");
  const std::string own = Take_Option(argc, argv, "own", "2");
  const std::string foreign = Take_Option(argc, argv, "foreign", "3");
  const int rounds = std::max(1, std::atoi(Take_Option(argc, argv, "rounds", "9").c_str()));

  const fs::path dir = fs::temp_directory_path() / ("quarn_bench_batch_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string report = (dir / "REPORT.TXT").string();
  if (platform::Run_Program(GEN_REPORT_PATH, {"-w", w, "-h", h, "-o", own, "-f", foreign}, report) != 0) {
    std::fprintf(stderr, "gen_report failed\n");
    return 1;
  }
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  ::setenv("PATH", "/nonexistent", 1);

  // The first start of the game: the configuration (the orakel beside quarn
  // as its checker) and the map; then the orders of all own units, kept
  // aside for the runs that read them.
  if (Quarn_Ms({"--batch", "--yes"}) < 0) return 1;
  const std::string map = (dir / "QUARN1.DAT").string(), config = (dir / "QUARN.CFG").string();
  if (Quarn_Ms({"--batch", "--dry-run", "--orders", "--all-units"}) < 0) return 1;
  fs::rename("BEFEHLE.TXT", "orders.txt");
  std::printf("game: report %.1f MB, map %.1f MB (%ju regions), orders of all own units %.1f MB\n",
              static_cast<double>(fs::file_size("REPORT.TXT")) / 1e6, static_cast<double>(fs::file_size(map)) / 1e6,
              static_cast<uintmax_t>(fs::file_size(map) / 100), static_cast<double>(fs::file_size("orders.txt")) / 1e6);

  platform::Install_Backend(std::make_unique<platform::Headless_Backend>(50));
  Toolkit_Init(50, false);
  HeapMana_Start();

  std::vector<double> reader, dry, orders, pictures;
  for (int i = 0; i < rounds; ++i) {
    reader.push_back(Read_Report_Ms(report));
    dry.push_back(Quarn_Ms({"--batch", "--dry-run"}));
    fs::copy_file("orders.txt", "BEFEHLE.TXT", fs::copy_options::overwrite_existing);
    orders.push_back(Quarn_Ms({"--batch", "--dry-run"}));
    fs::remove("BEFEHLE.TXT");
    pictures.push_back(Quarn_Ms({"--batch", "--dry-run", "--png", "welt.png", "--html", "welt.html"}));
  }
  for (const auto* v : {&dry, &orders, &pictures})
    if (*std::min_element(v->begin(), v->end()) < 0) return 1;
  const double r = Median(reader), d = Median(dry), o = Median(orders), p = Median(pictures);
  std::printf("\nsummary (medians of %d rounds)\n", rounds);
  std::printf("  report reader %.1f ms; quarn --batch --dry-run %.1f ms, with the orders file %.1f ms, with --png and "
              "--html %.1f ms\n",
              r, d, o, p);
  std::printf("  PNG %.2f MB, HTML %.2f MB\n", static_cast<double>(fs::file_size("welt.png")) / 1e6,
              static_cast<double>(fs::file_size("welt.html")) / 1e6);
  Aim("quarn --batch --dry-run (read and merge) / the report reader", d / r, 2.0, "x");
  std::printf("  %-60s %8.2f x\n", "the same with the orders of all own units / the report reader", o / r);
  Aim("the PNG and the HTML map in a batch run", (p - d) / 1000.0, 1.0, "s");

  fs::current_path(old);
  fs::remove_all(dir);
  return 0;
}
