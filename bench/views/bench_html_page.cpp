// The HTML map of the generated game (100 x 100 regions, 50,000 units) in a
// headless Chromium: the time until the page is loaded, until its script
// has drawn the first picture and until the first frame after that, and the
// frame times while a pointer drags the map at 60 moves a second, once over
// the whole world and once close up with the names shown, and while the
// wheel zooms in and out.  Figures are
// given in milliseconds and as ratios against the same browser loading the
// page of a world of one region in the same run.
//
//   bench_html_page [directory for the page, the screenshots and the log]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/views/generated_world.h"
#include "client/views/html_map.h"
#include "tests/views/browser.h"

namespace {

using browser::json;
using Clock = std::chrono::steady_clock;

struct TLoad {
  double wall_ms;   // from the navigation command until the page's script is done
  double load_ms;   // navigation start to the end of the load event
  double ready_ms;  // navigation start to the end of the page's script
  double frame_ms;  // navigation start to the first frame after it
};

TLoad Load(browser::TBrowser& b, const std::string& file) {
  const auto t0 = Clock::now();
  b.Navigate("file://" + file);
  b.Wait_For("document.documentElement.dataset.ready === 'true'", std::chrono::seconds(60));
  TLoad t;
  t.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const json r = b.Evaluate(
      "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => { "
      "const n = performance.getEntriesByType('navigation')[0]; "
      "const m = performance.getEntriesByName('quarn-ready')[0]; "
      "r([n.loadEventEnd, m ? m.startTime : -1, performance.now()]); })))");
  t.load_ms = r.at(0);
  t.ready_ms = r.at(1);
  t.frame_ms = r.at(2);
  return t;
}

struct TPan {
  int frames = 0;
  double median_ms = 0, p95_ms = 0, max_ms = 0;
  double long_tasks = 0;  // tasks above 50 ms during the pan
};

// Starts recording the page's frames and its long tasks.
void Start_Frames(browser::TBrowser& b) {
  b.Evaluate("(() => { window.quarnFrames = []; window.quarnLong = 0; window.quarnStop = false; "
             "const start = performance.now(); "
             "window.quarnObserver = new PerformanceObserver(l => { for (const e of l.getEntries()) "
             "if (e.startTime >= start) window.quarnLong += 1; }); "
             "quarnObserver.observe({entryTypes: ['longtask']}); "
             "const f = (t) => { quarnFrames.push(t); if (!quarnStop) requestAnimationFrame(f); }; "
             "requestAnimationFrame(f); })()");
}

// Stops the recording: the intervals between the frames the page saw.
TPan Stop_Frames(browser::TBrowser& b) {
  const json r = b.Evaluate("new Promise(r => requestAnimationFrame(() => { quarnStop = true; "
                            "quarnObserver.disconnect(); r([quarnFrames, quarnLong]); }))");
  std::vector<double> t = r.at(0).get<std::vector<double>>();
  // Callbacks of one frame share its time stamp.
  t.erase(std::unique(t.begin(), t.end()), t.end());
  std::vector<double> d;
  for (size_t i = 1; i < t.size(); ++i) d.push_back(t[i] - t[i - 1]);
  TPan p;
  p.frames = static_cast<int>(t.size());
  p.long_tasks = r.at(1);
  if (d.empty()) return p;
  std::sort(d.begin(), d.end());
  p.median_ms = d[d.size() / 2];
  p.p95_ms = d[std::min(d.size() - 1, d.size() * 95 / 100)];
  p.max_ms = d.back();
  return p;
}

std::pair<double, double> Middle(browser::TBrowser& b) {
  const json v = b.Evaluate("(() => { const r = document.getElementById('view').getBoundingClientRect(); "
                            "return [r.x + r.width / 2, r.y + r.height / 2]; })()");
  return {v.at(0).get<double>(), v.at(1).get<double>()};
}

// Drags the map from its middle by (dx, dy) in 60 moves, one every 16 ms.
TPan Pan(browser::TBrowser& b, double dx, double dy) {
  const auto [x, y] = Middle(b);
  b.Mouse_Move(x, y);
  Start_Frames(b);
  b.Call("Input.dispatchMouseEvent",
         {{"type", "mousePressed"}, {"x", x}, {"y", y}, {"button", "left"}, {"buttons", 1}, {"clickCount", 1}});
  const int steps = 60;
  for (int i = 1; i <= steps; ++i) {
    const auto next = Clock::now() + std::chrono::milliseconds(16);
    b.Mouse_Move(x + dx * i / steps, y + dy * i / steps, 1);
    std::this_thread::sleep_until(next);
  }
  b.Call("Input.dispatchMouseEvent", {{"type", "mouseReleased"}, {"x", x + dx}, {"y", y + dy}, {"button", "left"},
                                      {"buttons", 0}, {"clickCount", 1}});
  return Stop_Frames(b);
}

// Ten wheel steps in and ten out at the middle, one every 16 ms.
TPan Wheel_Zoom(browser::TBrowser& b) {
  const auto [x, y] = Middle(b);
  Start_Frames(b);
  for (int i = 0; i < 20; ++i) {
    const auto next = Clock::now() + std::chrono::milliseconds(16);
    b.Wheel(x, y, i < 10 ? -100 : 100);
    std::this_thread::sleep_until(next);
  }
  return Stop_Frames(b);
}

void Print_Pan(const char* what, const TPan& p) {
  std::printf("%-32s %3d frames, frame time median %5.1f ms, p95 %5.1f ms, max %5.1f ms, long tasks %.0f\n",
              what, p.frames, p.median_ms, p.p95_ms, p.max_ms, p.long_tasks);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(argc > 1 ? argv[1] : "bench_html_page");
  fs::create_directories(out);
  const std::string chromium = browser::Find_Chromium();
  if (chromium.empty()) {
    std::fprintf(stderr, "bench_html_page: chromium is not on PATH\n");
    return 1;
  }

  // The baseline page first: a world of one region.
  const std::string small = (out / "one_region.html").string(), large = (out / "world.html").string();
  Load_Generated_World(GEN_REPORT_PATH, {"-w", "1", "-h", "1", "-o", "1", "-f", "0"});
  if (!Write_Html_Map(small).ok) return 1;
  Load_Generated_World(GEN_REPORT_PATH);
  Mark_Some_Regions();
  const auto t0 = Clock::now();
  if (!Write_Html_Map(large).ok) return 1;
  const double write_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  std::printf("regions: %d, page: %.1f MB, written in %.0f ms\n", World.LRegion->Count(),
              static_cast<double>(fs::file_size(large)) / 1e6, write_ms);

  try {
    browser::TBrowser b(chromium, out.string());
    b.timeout = std::chrono::seconds(120);
    b.Set_Viewport(1280, 800);
    const TLoad base = Load(b, small);
    // The first load of a large file also fills the page cache: take the
    // better of two.
    TLoad big = Load(b, large);
    const TLoad again = Load(b, large);
    if (again.frame_ms < big.frame_ms) big = again;
    std::printf("one region: load %.0f ms, script done %.0f ms, first frame %.0f ms (wall %.0f ms)\n", base.load_ms,
                base.ready_ms, base.frame_ms, base.wall_ms);
    std::printf("world:      load %.0f ms, script done %.0f ms, first frame %.0f ms (wall %.0f ms); "
                "first frame %.1f x the one-region page\n",
                big.load_ms, big.ready_ms, big.frame_ms, big.wall_ms, big.frame_ms / base.frame_ms);
    fs::path shot = out / "world_fit.png";
    browser::TBrowser* page = &b;
    auto save = [&](const fs::path& p) {
      const std::string png = page->Screenshot();
      FILE* f = std::fopen(p.string().c_str(), "wb");
      if (f) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
      }
    };
    save(shot);
    Print_Pan("pan over the whole world", Pan(b, 300, 150));
    Print_Pan("wheel in and out", Wheel_Zoom(b));
    // Close up: squares of about 90 pixels, names shown.
    b.Evaluate("(() => { for (let i = 0; i < 6; i++) document.getElementById('zin').click(); })()");
    b.Evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
    Print_Pan("pan close up with names", Pan(b, -400, -200));
    save(out / "world_close.png");
  } catch (const browser::Browser_Error& e) {
    std::fprintf(stderr, "bench_html_page: %s\n", e.what());
    return 1;
  }
  Dispose_World_Lists();
  return 0;
}
