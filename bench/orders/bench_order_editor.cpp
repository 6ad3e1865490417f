// The order editor on a unit of 200 order lines (taken from the generated
// orders file), set up as the client edits orders, with and without the
// checker's marks, measured in the same run:
//   - keystroke work while typing in a line (characters and Backspace,
//     2000 keys), per key, with marks against without;
//   - keystroke work of a session that types at the end of a line and goes
//     to the next one (each line left is checked), per key, likewise;
//   - the work that a pause in typing starts (the check of the 200 lines
//     and the redraw with the marks), against its aim of 20 ms, and the
//     check of the lines alone.
// Each editor run opens the text and quits it; the run with no key is
// measured too and taken off, so that the figures are the keys' own work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "client/orders/orderassist.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "toolkit/editor/editor.h"
#include "toolkit/toolkit.h"
#include "tools/gen_orders/gen_orders.h"

namespace {

namespace k = platform;

std::vector<std::string> g_lines;  // the unit's orders
std::string g_file;                // the scratch file the editor reads
platform::Headless_Backend* g_screen = nullptr;

constexpr int Typing_Keys = 2000;
constexpr int Session_Lines = 50;  // each: End, blank, a character, Down

// The editor as the order editing sets it up, with the marks or without.
void Set_Up_Editor(bool marks) {
  Editor_Reset();
  Editor_Wrap_Width = 76;
  Editor_Wrap = true;
  Set_MaxLines_To(1000);
  Set_Editor_Window(3, 36, 77, 46, 0, "");
  if (marks) {
    TEditor_Checker c;
    c.check = Check_Order_Lines;
    c.text_row = 47;
    Set_Editor_Checker(c);
  }
}

void Push_Ctrl(char c) { g_screen->Push_Key(static_cast<uint8_t>(c - '@')); }

// One run of the editor on the unit's orders with the keys `push` queues,
// left without saving.
void Run(bool marks, const std::function<void()>& push) {
  Set_Up_Editor(marks);
  push();
  Push_Ctrl('K');
  g_screen->Push_Key('Q');
  g_screen->Push_Key('J');  // "Unverändert lassen ...?" when the text changed
  EditText(g_file + " NOBACKUP NOTITLE NORESIZE");
}

void No_Keys() {}

void Typing() {
  for (int i = 0; i < Typing_Keys / 20; ++i) {
    for (char c : std::string("abcdefghij")) g_screen->Push_Key(static_cast<uint8_t>(c));
    for (int j = 0; j < 10; ++j) Push_Ctrl('H');
  }
}

void Session() {
  for (int i = 0; i < Session_Lines; ++i) {
    g_screen->Push_Ext(k::K_END);
    g_screen->Push_Key(' ');
    g_screen->Push_Key('x');
    g_screen->Push_Ext(k::K_DOWN);
  }
}

// A character, then a pause long enough for the check.
void Typed_And_Pause() {
  g_screen->Push_Key('x');
  for (int i = 0; i < 20; ++i) g_screen->Push_Idle();
}
void Typed() { g_screen->Push_Key('x'); }

void BM_Open_Plain(benchmark::State& state) {
  for (auto _ : state) Run(false, No_Keys);
}
void BM_Open_Marks(benchmark::State& state) {
  for (auto _ : state) Run(true, No_Keys);
}
void BM_Typing_Plain(benchmark::State& state) {
  for (auto _ : state) Run(false, Typing);
}
void BM_Typing_Marks(benchmark::State& state) {
  for (auto _ : state) Run(true, Typing);
}
void BM_Session_Plain(benchmark::State& state) {
  for (auto _ : state) Run(false, Session);
}
void BM_Session_Marks(benchmark::State& state) {
  for (auto _ : state) Run(true, Session);
}
void BM_Typed_Marks(benchmark::State& state) {
  for (auto _ : state) Run(true, Typed);
}
void BM_Typed_Pause_Marks(benchmark::State& state) {
  for (auto _ : state) Run(true, Typed_And_Pause);
}
void BM_Check_200_Lines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Check_Order_Lines(g_lines));
}

BENCHMARK(BM_Open_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open_Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typing_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typing_Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Session_Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typed_Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typed_Pause_Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Check_200_Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  gen_orders::settings s;
  s.parties = 1;
  s.units = 40;
  const std::string text = gen_orders::generate(s);
  // 200 order lines of unit blocks, without their headers.
  for (size_t at = text.find("EINHEIT"); g_lines.size() < 200 && at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.rfind("EINHEIT", 0) != 0 && line.rfind("NAECHSTER", 0) != 0 && line.rfind("PARTEI", 0) != 0)
      g_lines.push_back(line);
    at = end + 1;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quarn_bench_order_editor";
  std::filesystem::create_directories(dir);
  g_file = (dir / "QUARN2.TMP").string();
  {
    std::ofstream out(g_file, std::ios::binary);
    for (const auto& l : g_lines) out << l << "\r\n";
  }
  auto b = std::make_unique<platform::Headless_Backend>(50);
  g_screen = b.get();
  platform::Install_Backend(std::move(b));
  platform::Use_Manual_Clock(true);
  Toolkit_Init(50, false);
  Explode.enabled = false;
  std::printf("unit of %zu order lines, %d keys typed in a line, %d lines of a session\n", g_lines.size(),
              Typing_Keys, Session_Lines);

  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);

  auto& t = reporter.times;
  auto per_key = [&t](const char* run, const char* open, int keys) { return (t[run] - t[open]) / keys; };
  if (t.count("BM_Typing_Plain") && t.count("BM_Typing_Marks") && t.count("BM_Open_Plain") && t.count("BM_Open_Marks")) {
    const double plain = per_key("BM_Typing_Plain", "BM_Open_Plain", Typing_Keys);
    const double marks = per_key("BM_Typing_Marks", "BM_Open_Marks", Typing_Keys);
    std::printf("typing in a line: %.2f us per key without marks, %.2f us with; with / without = %.2f\n", plain,
                marks, marks / plain);
  }
  if (t.count("BM_Session_Plain") && t.count("BM_Session_Marks") && t.count("BM_Open_Plain") && t.count("BM_Open_Marks")) {
    const double plain = per_key("BM_Session_Plain", "BM_Open_Plain", 4 * Session_Lines);
    const double marks = per_key("BM_Session_Marks", "BM_Open_Marks", 4 * Session_Lines);
    std::printf("typing and going to the next line: %.2f us per key without marks, %.2f us with; with / without = %.2f\n",
                plain, marks, marks / plain);
  }
  if (t.count("BM_Typed_Pause_Marks") && t.count("BM_Typed_Marks")) {
    const double pause = t["BM_Typed_Pause_Marks"] - t["BM_Typed_Marks"];
    std::printf("a pause: check and marks drawn in %.3f ms (aim < 20 ms): %.3f of the aim\n", pause / 1000,
                pause / 20000);
  }
  if (t.count("BM_Check_200_Lines"))
    std::printf("the check of the 200 lines alone: %.3f ms\n", t["BM_Check_200_Lines"] / 1000);
  return 0;
}
