/*
 * Turns the readers' byte counts into full stops on the screen and, if a stream is set, into a
 * line of text per stage. It all works on the one global Loading: opening the window resets the
 * counts, a progress call draws just the stops still missing, and calls made while the window is
 * closed are dropped.
 */
#include "client/views/loading.h"

#include <string>

#include "toolkit/colors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TLoading Loading;

namespace {
constexpr int Left = 25, Top = 19, Right = 55, Bottom = 29;
constexpr int Label_Row[3] = {20, 23, 26};
constexpr int Bar_Col = 27;
const char* const Labels[3] = {"Karte lesen", "Computerreport lesen", "Befehle lesen"};

void End_Line() {
  if (!Loading.line || Loading.line_bar < 0) return;
  std::fputc('\n', Loading.line);
  std::fflush(Loading.line);
  Loading.line_bar = -1;
}

// The stage's line as it is now, written over what the line showed.
void Write_Line(int bar) {
  if (!Loading.line) return;
  // Another stage's line is ended first, or the carriage return would write over it.
  if (Loading.line_bar != bar) End_Line();
  Loading.line_bar = bar;
  std::fprintf(Loading.line, "\r%-21s %s", Labels[bar], std::string(static_cast<size_t>(Loading.dots[bar]), '.').c_str());
  if (Loading.dots[bar] >= Loading_Bar_Width) End_Line();
  std::fflush(Loading.line);
}

}  // namespace

void Open_Loading_Window() {
  // The stream may be set before the window opens, so it has to outlive the reset.
  std::FILE* const line = Loading.line;
  Loading = TLoading{};
  Loading.line = line;
  Open_Window(Left, Top, Right, Bottom, "", "");
  const uint8_t attr = Colors.Interior();
  for (int i = 0; i < 3; ++i) Say_Attr(Left + 1, Label_Row[i], Center(Labels[i], 29), attr);
  Loading.open = true;
  Flush_Screen();
}

void Loading_Progress(int bar, int64_t pos, int64_t size) {
  if (!Loading.open || bar < 0 || bar > 2) return;
  // 50 of 100 bytes give 50 * 27 / 100 = 13 stops; a size of 0 fills the bar.
  int64_t n = size <= 0 || pos >= size ? Loading_Bar_Width : pos * Loading_Bar_Width / size;
  if (n < 0) n = 0;
  if (n <= Loading.dots[bar]) return;
  Say_Attr(Bar_Col + Loading.dots[bar], Label_Row[bar] + 1,
           std::string(static_cast<size_t>(n - Loading.dots[bar]), '.'), Colors.Interior());
  Loading.dots[bar] = static_cast<int>(n);
  Write_Line(bar);
  Flush_Screen();
}

TProgress Loading_Bar(int bar) {
  return [bar](int64_t done, int64_t size) { Loading_Progress(bar, done, size); };
}

void Close_Loading_Window() {
  if (!Loading.open) return;
  End_Line();
  Close_Window();
  Loading.open = false;
}
