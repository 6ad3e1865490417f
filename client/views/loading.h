// The loading window of the start-up: three labels ("Karte lesen",
// "Computerreport lesen", "Befehle lesen"), each with a bar of full stops
// below it that grows with the part of the file read.  The readers report
// their progress to a bar through Loading_Bar; while the window is closed
// (tools, tests) that does nothing.
#pragma once

#include <cstdint>

#include "client/store/progress.h"

enum : int { Bar_Map = 0, Bar_Report = 1, Bar_Orders = 2 };

struct TLoading {
  bool open = false;
  int dots[3] = {0, 0, 0};  // full stops shown per bar
};

extern TLoading Loading;

constexpr int Loading_Bar_Width = 27;

void Open_Loading_Window();
// Shows pos of size on the bar (0 .. Loading_Bar_Width full stops).
void Loading_Progress(int bar, int64_t pos, int64_t size);
// The progress of a reader shown on the bar.
TProgress Loading_Bar(int bar);
void Close_Loading_Window();
