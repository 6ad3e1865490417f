#include "toolkit/windows.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/cp437.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TWindows Windows;

// The parts are views into the caller's text, which has to outlive them. The result has at least
// one entry, also for an empty text; "A;;B" gives "A", "" and "B", and "A;" gives "A" and "".
std::vector<std::string_view> Split_Lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t p = text.find(';', start);
    if (p == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + 1;
  }
}

void PushWindow(int x1, int y1, int x2, int y2) {
  if (x1 == 255 || y1 == 255 || x2 == 255 || y2 == 255) {
    x1 = Scr.win_x1;
    y1 = Scr.win_y1;
    x2 = Scr.win_x2;
    y2 = Scr.win_y2;
  }
  if (Scr.cells.empty()) Screen_Init();
  TSaved_Window w;
  w.x1 = std::max(x1, 1);
  w.y1 = std::max(y1, 1);
  w.x2 = std::min(x2, platform::Screen_Columns);
  w.y2 = std::min(y2, Scr.rows);
  w.focus = Scr.focus;
  try {
    if (w.x2 >= w.x1 && w.y2 >= w.y1) {
      w.cells.reserve(static_cast<size_t>(w.x2 - w.x1 + 1) * static_cast<size_t>(w.y2 - w.y1 + 1));
      for (int y = w.y1; y <= w.y2; ++y)
        for (int x = w.x1; x <= w.x2; ++x) w.cells.push_back(Cell_At(x, y));
    }
    Windows.stack.push_back(std::move(w));
  } catch (const std::bad_alloc&) {
    Last_Error(217, "Arbeitsspeicher ungenügend  [PushWindow/FillWindow]"_cp);
  }
}

void PopWindow() {
  if (Windows.stack.empty()) {
    Last_Error(218, "Empty Window Stack [PopWindow]");
    return;
  }
  const TSaved_Window& w = Windows.stack.back();
  size_t i = 0;
  for (int y = w.y1; y <= w.y2 && i < w.cells.size(); ++y)
    for (int x = w.x1; x <= w.x2 && i < w.cells.size(); ++x) Cell_At(x, y) = w.cells[i++];
  Scr.focus = w.focus;
  Windows.stack.pop_back();
}

int Window_Depth() { return static_cast<int>(Windows.stack.size()); }

namespace {

// Measures in bytes, one per character in code page 437: in a box from x1 = 10 to x2 = 36 the room
// is 23, so a line of 30 is reported as 7 too long.
void Check_Lines(const std::vector<std::string_view>& lines, int room, const std::string& what) {
  for (auto line : lines) {
    int excess = static_cast<int>(line.size()) - room;
    if (excess > 0)
      Internal_Error(what + "Bitte Text um mindestens " + std::to_string(excess) + " Zeichen kürzen!;;\""_cp +
                     std::string(line) + "\"");
  }
}

// One title or foot line: the row inside the frame in the given attribute,
// the text centred between x1 + 2 and x2 - 2.
void Band_Line(int x1, int x2, int y, std::string_view text, uint8_t attr) {
  // Blanks go first because the centred text leaves out columns x1 + 1 and x2 - 1, which would
  // otherwise keep the interior attribute.
  Say_Attr(x1 + 1, y, Blanks(x2 - x1 - 1), attr);
  Say_Attr(x1 + 2, y, Center(text, x2 - x1 - 3), attr);
}

}  // namespace

void Open_Window(int x1, int y1, int x2, int y2, std::string_view title, std::string_view foot) {
  std::vector<std::string_view> title_lines, foot_lines;
  if (!title.empty()) title_lines = Split_Lines(title);
  if (!foot.empty()) foot_lines = Split_Lines(foot);
  const int room = x2 - x1 - 3;
  Check_Lines(title_lines, room, "Titeltext wurde abgeschnitten!;");
  Check_Lines(foot_lines, room, "Fußtext wurde abgeschnitten!;"_cp);

  PushWindow(x1, y1, x2 + 1, y2 + 1);
  Focus_On_Box(x1, y1, x2 + 1, y2 + 1);
  const uint8_t frame = Colors.Frame();
  const uint8_t inner = Colors.Interior();
  constexpr uint8_t block = 0xDB, upper = 0xDF, lower = 0xDC, right_half = 0xDE, left_half = 0xDD;
  for (int x = x1; x <= x2; ++x) {
    bool corner = x == x1 || x == x2;
    Put_Char(x, y1, corner ? block : upper, frame);
    Put_Char(x, y2, corner ? block : lower, frame);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Put_Char(x1, y, right_half, frame);
    Put_Char(x2, y, left_half, frame);
    if (x2 - x1 > 1) Say_Attr(x1 + 1, y, Blanks(x2 - x1 - 1), inner);
  }
  const std::string rule = Replicate(static_cast<char>(0xC4), x2 - x1 - 1);
  int y = y1 + 1;
  if (!title_lines.empty()) {
    for (auto line : title_lines) Band_Line(x1, x2, y++, line, Colors.title_attr);
    if (y < y2) Say_Attr(x1 + 1, y, rule, frame);
  }
  if (!foot_lines.empty()) {
    int n = static_cast<int>(foot_lines.size());
    y = y2 - n;
    for (auto line : foot_lines) Band_Line(x1, x2, y++, line, Colors.foot_attr);
    if (y2 - n - 1 > y1) Say_Attr(x1 + 1, y2 - n - 1, rule, frame);
  }
}

void Close_Window() { PopWindow(); }

void Draw_Button(int x, int y, std::string_view text, int code, bool with_area) {
  auto lines = Split_Lines(text);
  // The first line sets the width; the others are cut or padded to it, so "Ende;Hilfe" shows
  // "Ende" and "Hilf".
  const int w = static_cast<int>(lines.front().size());
  const int n = static_cast<int>(lines.size());
  const uint8_t cur = Scr.out_attr;
  const uint8_t frame = Colors.Frame();
  const std::string dashes = Replicate(static_cast<char>(0xC4), w);
  Put_Char(x + w + 1, y, 0xBF, cur);  // ┐
  for (int i = 1; i <= n; ++i) {
    std::string line(lines[i - 1].substr(0, w));
    line.resize(w, ' ');
    Say_Attr(x + 1, y + i, line, cur);
    Put_Char(x + w + 1, y + i, 0xB3, cur);  // │
    Put_Char(x, y + i, 0xB3, frame);
  }
  Say_Attr(x + 1, y + n + 1, dashes, cur);
  Put_Char(x + w + 1, y + n + 1, 0xD9, cur);  // ┘
  Put_Char(x, y, 0xDA, frame);                // ┌
  Say_Attr(x + 1, y, dashes, frame);
  Put_Char(x, y + n + 1, 0xC0, frame);  // └
  if (with_area) AddArea(x, y, x + w + 1, y + n + 1, code, Mask_Left_Up);
}
