// The map on a generated game of 100 x 100 regions (tools/gen_report, read by
// the report reader): a full redraw at the largest and the smallest cells, a
// cursor move with and without scrolling, and a zoom out and in, each as a
// ratio against one plain walk over LRegion measured in the same run.  The
// bytes a key sends to the terminal come from the terminal renderer fed with
// every screen the program presents: on an 80 x 50 terminal, and on one of
// 80 x 24 that shows the view following the focus with its status line, each
// also as a ratio against a full repaint of that terminal.  With 50,000 unit comments loaded, a
// cursor move in the unit list (which shows the comment of the unit under
// the cursor) and the map's Ctrl-N jump are timed in milliseconds against
// their aim of 0.1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/orders/unitlist.h"
#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/term_render.h"
#include "platform/viewport.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit.h"

namespace {

// The headless screen, with every presented screen also rendered as the
// terminal backend would, on a terminal of 80 x 50 and one of 80 x 24, and
// their bytes counted.
class Counting_Backend : public platform::Headless_Backend {
 public:
  struct Terminal {
    explicit Terminal(int rows) : renderer(platform::Term_Caps::Ansi()) { view.Resize(80, rows); }
    platform::Screen_Renderer renderer;
    platform::Viewport view;
    uint64_t bytes = 0;
    std::string out;
    void Show(const platform::Cell* cells, int rows, int col, int row, platform::Cursor_Shape shape,
              const platform::Focus_Area& focus) {
      view.Track(focus);
      out.clear();
      renderer.Render(cells, rows, col, row, shape, view.Geometry(), view.Partial() ? view.Status_Text() : "", out);
      bytes += out.size();
    }
    // The bytes of a repaint of everything, the screen as it is now.
    double Full_Repaint(const platform::Cell* cells, int rows) {
      platform::Screen_Renderer fresh(platform::Term_Caps::Ansi());
      std::string all;
      fresh.Render(cells, rows, 1, 1, platform::Cursor_Shape::Hidden, view.Geometry(),
                   view.Partial() ? view.Status_Text() : "", all);
      return static_cast<double>(all.size());
    }
  };
  Counting_Backend() : full(50), small(24) {}
  void Set_Focus(const platform::Focus_Area& f) override {
    Headless_Backend::Set_Focus(f);
    focus_ = f;
  }
  void Present(const platform::Cell* cells, int rows, int cur_col, int cur_row,
               platform::Cursor_Shape shape) override {
    Headless_Backend::Present(cells, rows, cur_col, cur_row, shape);
    full.Show(cells, rows, cur_col, cur_row, shape, focus_);
    small.Show(cells, rows, cur_col, cur_row, shape, focus_);
    bytes = full.bytes;
  }
  uint64_t bytes = 0;
  Terminal full, small;

 private:
  platform::Focus_Area focus_;
};

Counting_Backend* g_backend = nullptr;
constexpr int32_t g_comments = 50000;
double g_unit_move_ms = -1, g_ctrl_n_ms = -1;  // of the last run
double g_baseline_ns = 0;

using Clock = std::chrono::steady_clock;

// One plain walk over LRegion: every record copied into the buffer once.
int64_t Walk_Regions() {
  int64_t sum = 0;
  THMListe& l = *World.LRegion;
  for (l.GoTop(); !l.Eof(); l.Skip(1)) sum += World.Region.X;
  return sum;
}

double Time_Per_Call_ns(void (*f)(), int n) {
  auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
}

void Setup_World() {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("quarn_bench_map_" + std::to_string(::getpid()) + ".txt");
  if (platform::Run_Program(GEN_REPORT_PATH, {file.string()}, "/dev/null") != 0) {
    std::fprintf(stderr, "gen_report failed\n");
    std::exit(1);
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  fs::remove(file);

  auto be = std::make_unique<Counting_Backend>();
  g_backend = be.get();
  platform::Install_Backend(std::move(be));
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
  // A comment for every unit of the game: the comments list of a large game.
  for (int32_t n = 1; n <= g_comments; ++n) {
    World.Bemerkung.Set(std::to_string(n) + " Kommentar zur Einheit " + std::to_string(n));
    World.LBemerkung->Appende();
  }
  Unit_List_Init();
  Map_View_Init();
  Centre_View(0, 0);
  Frame_Region(0, 0, Cursor_Attr);
  Flush_Screen();
  // The baseline: the median-ish of a few rounds of plain walks.
  for (int round = 0; round < 3; ++round) {
    double ns = Time_Per_Call_ns([] { benchmark::DoNotOptimize(Walk_Regions()); }, 200);
    if (round == 0 || ns < g_baseline_ns) g_baseline_ns = ns;
  }
}

// Runs `op` in the benchmark loop and reports its time as a ratio against the
// walk, and the bytes sent to the terminal per call.
template <typename Op>
void Measure(benchmark::State& state, Op op) {
  Flush_Screen();
  const uint64_t bytes0 = g_backend->bytes, small0 = g_backend->small.bytes;
  int64_t calls = 0;
  double ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    op();
    Flush_Screen();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    ++calls;
  }
  state.counters["regions"] = World.LRegion->Count();
  state.counters["x_walk"] = ns / static_cast<double>(calls) / g_baseline_ns;
  const double per_call = static_cast<double>(g_backend->bytes - bytes0) / static_cast<double>(calls);
  const double small_per_call = static_cast<double>(g_backend->small.bytes - small0) / static_cast<double>(calls);
  state.counters["bytes_per_call"] = per_call;
  state.counters["x_full_80x50"] = per_call / g_backend->full.Full_Repaint(Scr.cells.data(), Scr.rows);
  state.counters["bytes_80x24"] = small_per_call;
  state.counters["x_full_80x24"] = small_per_call / g_backend->small.Full_Repaint(Scr.cells.data(), Scr.rows);
}

void BM_Walk_LRegion(benchmark::State& state) {
  Measure(state, [] { benchmark::DoNotOptimize(Walk_Regions()); });
}

void BM_Redraw_Level3(benchmark::State& state) {
  Set_Zoom(3);
  Measure(state, [] { Redraw_Map(); });
}

void BM_Redraw_Level1(benchmark::State& state) {
  Set_Zoom(1);
  Centre_View(0, 0);
  Measure(state, [] { Redraw_Map(); });
  Set_Zoom(3);
  Centre_View(Map_View.cursor_x, Map_View.cursor_y);
}

// Right and left in turn inside the window: the frame moves, nothing scrolls.
void BM_Cursor_Move(benchmark::State& state) {
  Set_Zoom(3);
  Centre_View(0, 0);
  Frame_Region(0, 0, Cursor_Attr);
  bool right = true;
  Measure(state, [&] {
    Move_Cursor(right ? 1 : -1, 0);
    Goto_Region(Map_View.cursor_x, Map_View.cursor_y);  // as the main loop does after a key
    right = !right;
  });
}

// Down on the bottom row of the window: each key scrolls by one row (and
// once in about 90 keys the cursor wraps at the world's edge).
void BM_Cursor_Move_Scrolling(benchmark::State& state) {
  Set_Zoom(3);
  Centre_View(0, 0);
  Draw_Map(Map_View.left_x, 0);
  Frame_Region(0, 5, Cursor_Attr);
  Measure(state, [] {
    Move_Cursor(0, 1);
    Goto_Region(Map_View.cursor_x, Map_View.cursor_y);
  });
}

// The view of the 80 x 24 terminal moved down and up a row in turn (Alt-Down,
// Alt-Up, the wheel): the terminal scrolls, one row of cells is sent.
void BM_View_Row_80x24(benchmark::State& state) {
  Set_Zoom(3);
  Centre_View(0, 0);
  Frame_Region(0, 0, Cursor_Attr);
  Flush_Screen();
  g_backend->small.view.Set_Origin(12, 0);
  bool down = true;
  Measure(state, [&] {
    g_backend->small.view.Move(down ? 1 : -1, 0);
    down = !down;
  });
}

void BM_Zoom_Out_And_In(benchmark::State& state) {
  Set_Zoom(3);
  Centre_View(0, 0);
  Frame_Region(0, 0, Cursor_Attr);
  Map_Hooks.register_areas = [] {
    const auto& v = Map_View;
    for (int c = 1; c <= v.C; ++c)
      for (int r = 1; r <= v.R; ++r) AddArea(4 + (v.W + 1) * (c - 1), 12 + (v.H + 1) * (r - 1),
                                             3 + (v.W + 1) * (c - 1) + v.W, 11 + (v.H + 1) * (r - 1) + v.H,
                                             100 * c + r, 22);
  };
  Measure(state, [] {
    Zoom_Out();
    Zoom_In();
  });
}

// The unit list of a region with own units, opened and left with Esc after
// `moves` cursor moves (Down and Up in turn, each a key of its own).
double Unit_List_ms(int moves) {
  for (int i = 0; i < moves; ++i) {
    g_backend->Push_Idle();
    g_backend->Push_Ext(i % 2 == 0 ? 0x50 : 0x48);  // Down, Up
  }
  g_backend->Push_Idle();
  g_backend->Push_Key(platform::C_ESC);
  auto t0 = Clock::now();
  Show_Units(true, 1);
  Flush_Screen();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One cursor move in the unit list: the difference of a run with 40 moves
// and one without, per move.
void BM_Unit_List_Move_50000_Comments(benchmark::State& state) {
  Goto_Region(0, 0);
  constexpr int moves = 40;
  double ms = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    ms += Unit_List_ms(moves) - Unit_List_ms(0);
    ++runs;
  }
  const double per_move = ms / static_cast<double>(runs) / moves;
  state.counters["ms_per_move"] = per_move;
  state.counters["aim_ms"] = 0.1;
  g_unit_move_ms = per_move;
}

// Ctrl-N on the map: the next region with an own unit that has a plain
// comment, every unit having one.
void BM_Map_Ctrl_N_50000_Comments(benchmark::State& state) {
  double ms = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Next_Commented_Region();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ++runs;
  }
  state.counters["ms_per_jump"] = ms / static_cast<double>(runs);
  state.counters["aim_ms"] = 0.1;
  g_ctrl_n_ms = ms / static_cast<double>(runs);
}

BENCHMARK(BM_Walk_LRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw_Level3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw_Level1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cursor_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cursor_Move_Scrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View_Row_80x24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoom_Out_And_In)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unit_List_Move_50000_Comments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_Ctrl_N_50000_Comments)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Setup_World();
  std::printf("regions: %d, baseline walk over LRegion: %.1f us\n", World.LRegion->Count(), g_baseline_ns / 1000);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_unit_move_ms >= 0)
    std::printf("unit list cursor move with %d comments: %.4f ms (aim < 0.1 ms)\n", g_comments, g_unit_move_ms);
  {
    // For comparison: one walk over every comment, the lookup a cursor move
    // made without the table.
    auto t0 = Clock::now();
    constexpr int walks = 20;
    int64_t sum = 0;
    for (int i = 0; i < walks; ++i) {
      THMListe& l = *World.LBemerkung;
      for (l.GoTop(); !l.Eof(); l.Skip(1)) sum += Read_Long(World.Bemerkung.View());
    }
    benchmark::DoNotOptimize(sum);
    std::printf("one walk over the %d comments (a move's lookup without the table): %.4f ms\n", g_comments,
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / walks);
  }
  if (g_ctrl_n_ms >= 0) std::printf("map Ctrl-N with %d comments: %.4f ms (aim < 0.1 ms)\n", g_comments, g_ctrl_n_ms);
  Dispose_World_Lists();
  return 0;
}
