// The clock: timer ticks, pauses and the date, as the DOS timer and clock
// gave them.  Tests switch to a manual clock so that nothing waits.
#pragma once

#include <cstdint>

namespace platform {

// Timer ticks of about 18.2 per second, counted from program start.
uint32_t Ticks();
// Pause; presents nothing (the toolkit presents the screen before it pauses).
void Delay_ms(int ms);
// Tests switch real time off: ticks then advance only through Delay_ms and
// Advance_Ticks, and delays return at once.
void Use_Manual_Clock(bool on);
void Advance_Ticks(uint32_t ticks);
// Seconds since midnight and today's date, as the DOS clock gave them.
struct Date_Time {
  int year, month, day, hour, minute, second;
};
Date_Time Now();

}  // namespace platform
