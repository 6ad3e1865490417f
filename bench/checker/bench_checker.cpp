// Throughput of the order checker on a large generated orders file
// (50,000 units with 10 lines each, in five parties), as ratios against
// reading the same file line by line and against `grep -c` over it, all in
// the same run.  For grep both sides run as programs, as a user would time
// them: orakel's binary and grep, each started on the file.  The stages of
// the order reader alone (orders, then orders and their words) show how much
// of the check is reading; the library's check of one unit of 200 lines is
// timed as the order editor will call it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "checker/orakel.h"
#include "checker/order_reader.h"
#include "checker/program.h"
#include "tools/gen_orders/gen_orders.h"

extern char **environ;

namespace {

// Both globals are filled by main before any benchmark starts, so every benchmark reads the same
// file and reports its throughput from the same byte count.
std::string g_path;
std::size_t g_bytes = 0;

void BM_Baseline_StdGetline(benchmark::State &state) {
  for (auto _ : state) {
    std::ifstream f(g_path, std::ios::binary);
    std::string line;
    std::size_t n = 0;
    while (std::getline(f, line)) n += line.size();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}

void BM_Baseline_CGetline(benchmark::State &state) {
  for (auto _ : state) {
    std::FILE *f = std::fopen(g_path.c_str(), "rb");
    // A null pointer with capacity 0 makes getline allocate the buffer and grow it as needed; it
    // is reused for all lines of one pass and freed after it, so each iteration pays for its own
    // allocation.
    char *line = nullptr;
    std::size_t cap = 0, n = 0;
    ssize_t len;
    while ((len = ::getline(&line, &cap, f)) > 0) n += static_cast<std::size_t>(len);
    std::free(line);
    std::fclose(f);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}

void run_checker(benchmark::State &state, std::vector<std::string> args) {
  int devnull = ::open("/dev/null", O_WRONLY);
  args.insert(args.begin(), "orakel");
  args.push_back(g_path);
  int status = 0;
  for (auto _ : state) {
    orakel::outstream out(devnull), err(devnull);
    status = orakel::run_program(args, out, err);
  }
  ::close(devnull);
  state.counters["status"] = status;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}

void BM_Checker(benchmark::State &state) { run_checker(state, {"-s", "-q"}); }
void BM_Checker_LowMem(benchmark::State &state) { run_checker(state, {"-s", "-q", "-m"}); }
void BM_Checker_Echo(benchmark::State &state) { run_checker(state, {"-s", "-q", "-e"}); }

// The order reader alone over the file: its orders, or its orders and their
// words.
void read_orders(benchmark::State &state, bool words) {
  std::size_t n = 0;
  for (auto _ : state) {
    int fd = ::open(g_path.c_str(), O_RDONLY);
    orakel::order_reader in;
    in.open_fd(fd);
    while (in.get_order()) {
      if (!words) {
        n += in.order().size();
        continue;
      }
      for (std::string_view w = in.igetstr(0); !w.empty(); w = in.getstr()) n += w.size();
    }
    ::close(fd);
  }
  benchmark::DoNotOptimize(n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}
void BM_Stage_Orders(benchmark::State &state) { read_orders(state, false); }
void BM_Stage_OrdersAndWords(benchmark::State &state) { read_orders(state, true); }

// One unit's orders of 200 lines (the first lines of the file's units, with
// their TEMP units), checked as the order editor checks them after a pause.
std::vector<std::string> g_unit_lines;
void BM_Library_CheckUnit200(benchmark::State &state) {
  const std::vector<std::string_view> lines(g_unit_lines.begin(), g_unit_lines.end());
  const std::vector<int> temps = {1, 2, 3};
  orakel::check_options o;
  o.mem_scarce = true;
  std::size_t findings = 0;
  for (auto _ : state) findings += orakel::check_unit(lines, temps, o).findings.size();
  benchmark::DoNotOptimize(findings);
}

// Starts a program on the orders file with its output to /dev/null or to a
// scratch file, and waits for it; the time of a run is the processor time
// the program used (user and system), which waiting for a processor on a
// busy machine does not change.  grep writes to the file: on /dev/null it
// stops at the first match.
void run_program(benchmark::State &state, std::vector<std::string> args, bool to_file) {
  const std::string output = g_path + ".out";
  args.push_back(g_path);
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, to_file ? output.c_str() : "/dev/null",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
  posix_spawn_file_actions_destroy(&files);
  std::remove(output.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}

// grep counting the unit headers: one pass over the file looking at every line.
void BM_Baseline_GrepCount(benchmark::State &state) {
  run_program(state, {"grep", "-c", "EINHEIT"}, true);
}
void BM_Orakel(benchmark::State &state) { run_program(state, {ORAKEL_PATH, "-s", "-q"}, false); }
void BM_Orakel_LowMem(benchmark::State &state) {
  run_program(state, {ORAKEL_PATH, "-s", "-q", "-m"}, false);
}
void BM_Orakel_Echo(benchmark::State &state) {
  run_program(state, {ORAKEL_PATH, "-s", "-q", "-e"}, false);
}
// The echo (18 MB here) written to a file.
void BM_Orakel_Echo_ToFile(benchmark::State &state) {
  run_program(state, {ORAKEL_PATH, "-s", "-q", "-e"}, true);
}

BENCHMARK(BM_Baseline_StdGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker_LowMem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker_Echo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_GrepCount)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Orakel)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Orakel_LowMem)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Orakel_Echo)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Orakel_Echo_ToFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Stage_Orders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_OrdersAndWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_CheckUnit200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  gen_orders::settings s;  // 50,000 units, 10 lines each, five parties
  g_path = (std::filesystem::temp_directory_path() / "orakel_bench_orders.txt").string();
  {
    std::string text = gen_orders::generate(s);
    g_bytes = text.size();
    // The first 200 lines of unit blocks, without the block headers.
    std::size_t at = text.find("EINHEIT 1\n") + 10;
    while (g_unit_lines.size() < 200 && at < text.size()) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      if (line.rfind("EINHEIT", 0) != 0) g_unit_lines.push_back(line);
      at = end + 1;
    }
    std::ofstream(g_path, std::ios::binary) << text;
  }
  std::printf("orders file: %d units, %d lines each, %zu bytes\n", s.units, s.orders_per_unit,
              g_bytes);
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(g_path.c_str());

  auto &t = reporter.times;
  for (const char *baseline : {"BM_Baseline_StdGetline", "BM_Baseline_CGetline"}) {
    if (!t.count(baseline)) continue;
    for (const char *checker : {"BM_Checker", "BM_Checker_LowMem", "BM_Checker_Echo"})
      if (t.count(checker))
        std::printf("%-18s / %-22s = %.2f\n", checker, baseline, t[checker] / t[baseline]);
  }
  // The aim: every mode of the program within twice grep's time; the
  // reader's stages for comparison.
  if (t.count("BM_Baseline_GrepCount")) {
    const double grep = t["BM_Baseline_GrepCount"];
    for (const char *program : {"BM_Orakel", "BM_Orakel_LowMem", "BM_Orakel_Echo"})
      if (t.count(program))
        std::printf("%-23s / %-17s = %.2f (aim <= 2.00)\n", program, "grep -c EINHEIT", t[program] / grep);
    for (const char *other : {"BM_Orakel_Echo_ToFile", "BM_Stage_Orders", "BM_Stage_OrdersAndWords"})
      if (t.count(other))
        std::printf("%-23s / %-17s = %.2f\n", other, "grep -c EINHEIT", t[other] / grep);
  }
  if (t.count("BM_Library_CheckUnit200"))
    std::printf("check_unit, 200 lines: %.0f us (aim: a few ms)\n", t["BM_Library_CheckUnit200"]);
  return 0;
}
