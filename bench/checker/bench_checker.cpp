// Throughput of the order checker on a large generated orders file
// (50,000 units with 10 lines each, in five parties), as a ratio against
// reading the same file line by line in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker/program.h"
#include "tools/gen_orders/gen_orders.h"

namespace {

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

BENCHMARK(BM_Baseline_StdGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker_LowMem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker_Echo)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run for the ratios at the end.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run> &runs) override {
    // With --benchmark_repetitions the median is taken, else the one run.
    for (const auto &r : runs) {
      if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.function_name))
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
        medians.insert(r.run_name.function_name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::set<std::string> medians;
};

}  // namespace

int main(int argc, char **argv) {
  gen_orders::settings s;  // 50,000 units, 10 lines each, five parties
  g_path = (std::filesystem::temp_directory_path() / "orakel_bench_orders.txt").string();
  {
    std::string text = gen_orders::generate(s);
    g_bytes = text.size();
    std::ofstream(g_path, std::ios::binary) << text;
  }
  std::printf("orders file: %d units, %d lines each, %zu bytes\n", s.units, s.orders_per_unit,
              g_bytes);
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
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
  return 0;
}
