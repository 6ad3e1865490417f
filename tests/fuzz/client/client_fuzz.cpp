// libFuzzer target: the whole client on the headless screen, started on a
// fuzzed report with fuzzed keys, as a player would run it.  The input is
// one byte of start switches, the report, the line "#KEYS#" and the input
// events:
//   0 s f     an extended key: scan code s, shift flags f (low four bits)
//   1..252    a key of that character
//   253 c r b a mouse change: column c, row r, buttons b (low three bits)
//   254       the next key comes typed ahead (no pause before it)
//   255       the terminal was resized
// Every key but a typed-ahead one comes after a pause, so that boxes take it
// as typed for them.  The target is confined (fuzz::Confine): typed file
// names stay in its scratch directory and no program is started.
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/startup.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/keys.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t Most_Events = 500;

void Push_Events(platform::Headless_Backend& b, std::string_view keys) {
  bool pause = true;
  size_t events = 0;
  for (size_t i = 0; i < keys.size() && events < Most_Events; ++i, ++events) {
    const uint8_t c = static_cast<uint8_t>(keys[i]);
    if (c == 254) {
      pause = false;
      continue;
    }
    if (c == 255) {
      platform::Raw_Event r;
      r.kind = platform::Raw_Event::Resize;
      b.Push_Event(r);
      continue;
    }
    if (c == 253) {
      if (i + 3 >= keys.size()) break;
      const uint8_t col = static_cast<uint8_t>(keys[i + 1]), row = static_cast<uint8_t>(keys[i + 2]);
      const uint8_t buttons = static_cast<uint8_t>(keys[i + 3]);
      i += 3;
      b.Push_Mouse(col % platform::Screen_Columns + 1, row % platform::Screen_Rows + 1, buttons & 7);
      continue;
    }
    if (pause) b.Push_Idle();
    pause = true;
    if (c == 0) {
      if (i + 2 >= keys.size()) break;
      b.Push_Key(0, static_cast<uint8_t>(keys[i + 1]), static_cast<uint8_t>(keys[i + 2]) & 0x0F);
      i += 2;
    } else {
      b.Push_Key(c, platform::Scan_Of_Char(c));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Initialize(argc, argv, true);
  const std::string here = std::filesystem::current_path().string();
  // No checker along PATH, the printer is a file, scratch files stay here.
  ::setenv("PATH", (here + "/no-programs").c_str(), 1);
  ::setenv("QUARN_PRINTER", "file:printer.out", 1);
  ::setenv("TMPDIR", here.c_str(), 1);
  ::setenv("LOKAL", "", 1);
  ::unsetenv("QUARN_HEAP");
  ::unsetenv("COLOR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Clear_Scratch();
  std::string_view report, keys;
  fuzz::Split(fuzz::Bytes(data + 1, size - 1), "#KEYS#\n", report, keys);
  fuzz::Write_File("REPORT.TXT", report);
  std::vector<std::string> params = {"/noexplode"};
  const uint8_t sw = data[0];
  if (sw & 1) params.push_back("/MarkAll");
  if (sw & 2) params.push_back("/NoBoundary");
  if (sw & 4) params.push_back("/BigEdit");
  if (sw & 8) params.push_back("/Mono");
  auto be = std::make_unique<platform::Headless_Backend>(platform::Screen_Rows);
  platform::Headless_Backend& screen = *be;
  Push_Events(screen, keys);
  const size_t events = screen.Pending();
  platform::Install_Backend(std::move(be));
  platform::Use_Manual_Clock(true);
  platform::Set_Country_Settings(platform::Country{});
  std::string end = "returned";
  int ending_signal = 0;
  try {
    Quarn_Main(params);
  } catch (const platform::Program_Exit& e) {
    end = "exit " + std::to_string(e.code);
    ending_signal = e.signal;
  } catch (const platform::Input_Exhausted&) {
    end = "input used up";
  }
  // QUARN_FUZZ_VERBOSE: how the run ended and its last screen, to see where
  // an input leads.
  static const bool verbose = std::getenv("QUARN_FUZZ_VERBOSE") != nullptr;
  if (verbose)
    std::fprintf(stderr, "client: %s after %zu of %zu events\n%s\n", end.c_str(), events - screen.Pending(), events,
                 screen.Text(1, 1, platform::Screen_Columns, platform::Screen_Rows).c_str());
  Exit_Handler();
  // The client took a signal from outside (a campaign that stops it) as
  // the end of its run; libFuzzer gets it now that its handlers are back.
  if (ending_signal != 0) raise(ending_signal);
  return 0;
}
