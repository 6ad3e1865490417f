// Timer ticks, pauses and the date.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {
struct Clock_State {
  bool manual = false;
  uint64_t manual_ms = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Clock_State& Clock() {
  static Clock_State c;
  return c;
}
}  // namespace

uint32_t Ticks() {
  auto& c = Clock();
  uint64_t ms = c.manual ? c.manual_ms
                         : static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - c.start)
                                                     .count());
  // 1193182 / 65536 ticks per second, as the PC timer ran.
  return static_cast<uint32_t>(ms * 1193182ull / 65536000ull);
}

void Delay_ms(int ms) {
  if (ms <= 0) return;
  auto& c = Clock();
  if (c.manual)
    c.manual_ms += static_cast<uint64_t>(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Use_Manual_Clock(bool on) {
  auto& c = Clock();
  c.manual = on;
  c.manual_ms = 0;
}

void Advance_Ticks(uint32_t ticks) {
  auto& c = Clock();
  // Rounded up so that n ticks always pass at least n tick boundaries.
  c.manual_ms += (static_cast<uint64_t>(ticks) * 65536000ull + 1193181ull) / 1193182ull;
}

Date_Time Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return Date_Time{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
