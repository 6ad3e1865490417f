// The PNG and the HTML map of a generated game of 100 x 100 regions and
// 50,000 units (tools/gen_report, read by the report reader): drawing,
// encoding and writing each, as ratios against two baselines measured in the
// same run: the text map of the same world (map.txt of every known region,
// Map_Text) and one walk over every region, unit and unit line (the data
// the HTML page carries).
// The files of the last run stay in the current directory (bench_world.png,
// bench_world.html) for a look and for bench_html_page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/views/generated_world.h"
#include "client/store/world.h"
#include "client/views/exports.h"
#include "client/views/html_map.h"
#include "client/views/map.h"
#include "client/views/png_map.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_baseline_ns = 0, g_walk_ns = 0;

// Every region, every unit of both lists and every line of each unit, copied
// into the buffers once.
void Walk_Data() {
  int64_t sum = 0;
  THMListe& regions = *World.LRegion;
  for (regions.GoTop(); !regions.Eof(); regions.Skip(1)) {
    const TRegion r = World.Region;
    for (THMListe* units : {r.Own_Units, r.Foreign_Units, r.Objects}) {
      if (!units) continue;
      for (units->GoTop(); !units->Eof(); units->Skip(1)) {
        if (units == r.Objects) {
          sum += World.Objekt.size();
          continue;
        }
        if (THMListe* lines = World.Einheit.Lines)
          for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) sum += World.Attribut.size();
      }
    }
  }
  benchmark::DoNotOptimize(sum);
}

double Time_Ns(void (*f)(), int n) {
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
}

void Map_Text_All() { benchmark::DoNotOptimize(Map_Text(Known_Map_Box())); }

template <typename Op>
void Measure(benchmark::State& state, Op op) {
  double ns = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    ++calls;
  }
  state.counters["regions"] = World.LRegion->Count();
  state.counters["ms"] = ns / static_cast<double>(calls) / 1e6;
  state.counters["x_map_text"] = ns / static_cast<double>(calls) / g_baseline_ns;
  state.counters["x_walk_data"] = ns / static_cast<double>(calls) / g_walk_ns;
}

void BM_Map_Text(benchmark::State& state) { Measure(state, Map_Text_All); }
void BM_Walk_Data(benchmark::State& state) { Measure(state, Walk_Data); }

void BM_Png_Draw(benchmark::State& state) {
  Measure(state, [] {
    TPng_Picture p;
    std::string why;
    if (!Draw_Png_Map(p, why)) std::abort();
    benchmark::DoNotOptimize(p.pixels.data());
  });
}

void BM_Png_Encode(benchmark::State& state) {
  TPng_Picture p;
  std::string why;
  if (!Draw_Png_Map(p, why)) std::abort();
  Measure(state, [&] { benchmark::DoNotOptimize(Encode_Png(p)); });
  state.counters["width"] = p.layout.width;
  state.counters["height"] = p.layout.height;
  state.counters["bytes"] = static_cast<double>(Encode_Png(p).size());
}

void BM_Write_Png_Map(benchmark::State& state) {
  Measure(state, [] {
    if (!Write_Png_Map("bench_world.png").ok) std::abort();
  });
}

void BM_Html_Page(benchmark::State& state) {
  Measure(state, [] { benchmark::DoNotOptimize(Html_Map_Page()); });
  state.counters["bytes"] = static_cast<double>(Html_Map_Page().size());
}

void BM_Write_Html_Map(benchmark::State& state) {
  Measure(state, [] {
    if (!Write_Html_Map("bench_world.html").ok) std::abort();
  });
}

BENCHMARK(BM_Map_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Data)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_Draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Png_Map)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html_Page)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Html_Map)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Load_Generated_World(GEN_REPORT_PATH);
  Mark_Some_Regions();
  // The baselines: the fastest of a few rounds each.
  for (int round = 0; round < 3; ++round) {
    const double text = Time_Ns(Map_Text_All, 5), walk = Time_Ns(Walk_Data, 3);
    if (round == 0 || text < g_baseline_ns) g_baseline_ns = text;
    if (round == 0 || walk < g_walk_ns) g_walk_ns = walk;
  }
  std::printf("regions: %d, baselines: map.txt of the whole world %.2f ms, walk over all data %.2f ms\n",
              World.LRegion->Count(), g_baseline_ns / 1e6, g_walk_ns / 1e6);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Dispose_World_Lists();
  return 0;
}
