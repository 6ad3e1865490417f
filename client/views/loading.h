// The loading window of the start-up: three labels ("Karte lesen",
// "Computerreport lesen", "Befehle lesen"), each with a bar of full stops
// below it that grows with the part of the file read.  The readers report
// their progress to a bar through Loading_Bar; while the window is closed
// (tools, tests) that does nothing.  A run without a terminal may also
// have the progress written to a stream as a line per stage ("Karte lesen"
// and its full stops), written again in place as it grows.
#pragma once

#include <cstdint>
#include <cstdio>

#include "client/store/progress.h"

enum : int { Bar_Map = 0, Bar_Report = 1, Bar_Orders = 2 };

struct TLoading {
  bool open = false;
  int dots[3] = {0, 0, 0};  // full stops shown per bar
  // The stream of the progress lines (nullptr: none); kept when the window
  // opens.  line_bar is the stage whose line is not yet ended.
  std::FILE* line = nullptr;
  int line_bar = -1;
};

extern TLoading Loading;

constexpr int Loading_Bar_Width = 27;

void Open_Loading_Window();
// Shows pos of size on the bar (0 .. Loading_Bar_Width full stops).
void Loading_Progress(int bar, int64_t pos, int64_t size);
// The progress of a reader shown on the bar.
TProgress Loading_Bar(int bar);
void Close_Loading_Window();
