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
}  // namespace

void Open_Loading_Window() {
  Loading = TLoading{};
  Open_Window(Left, Top, Right, Bottom, "", "");
  const char* labels[3] = {"Karte lesen", "Computerreport lesen", "Befehle lesen"};
  const uint8_t attr = Colors.Interior();
  for (int i = 0; i < 3; ++i) Say_Attr(Left + 1, Label_Row[i], Center(labels[i], 29), attr);
  Loading.open = true;
  Flush_Screen();
}

void Loading_Progress(int bar, int64_t pos, int64_t size) {
  if (!Loading.open || bar < 0 || bar > 2) return;
  int64_t n = size <= 0 || pos >= size ? Loading_Bar_Width : pos * Loading_Bar_Width / size;
  if (n < 0) n = 0;
  if (n <= Loading.dots[bar]) return;
  Say_Attr(Bar_Col + Loading.dots[bar], Label_Row[bar] + 1,
           std::string(static_cast<size_t>(n - Loading.dots[bar]), '.'), Colors.Interior());
  Loading.dots[bar] = static_cast<int>(n);
  Flush_Screen();
}

TProgress Loading_Bar(int bar) {
  return [bar](int64_t done, int64_t size) { Loading_Progress(bar, done, size); };
}

void Close_Loading_Window() {
  if (!Loading.open) return;
  Close_Window();
  Loading.open = false;
}
