// What the caller's checker finds in the text, shown as marks beside the
// lines, and the completion of the word before the cursor.
#include <algorithm>

#include "platform/cells.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

void Set_Editor_Checker(TEditor_Checker checker) { Editor_Config.checker = std::move(checker); }

void Set_Editor_Completer(TEditor_Completer completer) { Editor_Config.completer = std::move(completer); }

namespace ed {

namespace {

uint8_t Mark_Attr(uint8_t kind) {
  return kind == 2 ? Editor_Config.checker.error_attr : Editor_Config.checker.warning_attr;
}

// The cell of the screen that was under the editor when it started.
platform::Cell Under(int x, int y) {
  size_t i = static_cast<size_t>(y - 1) * platform::Screen_Columns + static_cast<size_t>(x - 1);
  return i < E->saved_screen.size() ? E->saved_screen[i] : platform::Cell{' ', Color(1)};
}

void Put_Under(int x, int y) {
  platform::Cell c = Under(x, y);
  Put_Char(x, y, c.ch, c.attr);
}

uint8_t Mark_Of(int line) {
  return line >= 1 && static_cast<size_t>(line) <= E->mark.size() ? E->mark[static_cast<size_t>(line - 1)] : 0;
}

// The row for the finding text: outside the editor's window, so that what
// it restores there is what the caller drew.
int Text_Row() {
  int r = Editor_Config.checker.text_row;
  if (r < 1 || r > Screen_Rows() || (r >= E->y1 && r <= E->y2)) return 0;
  return r;
}

}  // namespace

bool Checking() { return static_cast<bool>(Editor_Config.checker.check); }

void Run_Check() {
  E->check_due = false;
  E->check_now = false;
  if (!Checking()) return;
  std::vector<TEditor_Finding> found = Editor_Config.checker.check(E->lines);
  E->mark.assign(E->lines.size(), 0);
  E->mark_text.assign(E->lines.size(), std::string());
  for (const TEditor_Finding& f : found) {
    if (f.line < 1 || f.line > Count()) continue;
    const size_t i = static_cast<size_t>(f.line - 1);
    E->mark[i] = std::max<uint8_t>(E->mark[i], f.error ? 2 : 1);
    std::string& t = E->mark_text[i];
    if (!t.empty()) t += "  ";
    t += f.text;
  }
}

void Schedule_Check(const TSpot& before, int count_before) {
  if (!Checking()) return;
  if (E->check_now || (E->text_changed && (Count() != count_before || E->line != before.line))) {
    Run_Check();
  } else if (E->text_changed) {
    E->check_due = true;
    E->due_line = E->line;
  } else if (E->check_due && E->line != E->due_line) {
    Run_Check();
  }
}

void Draw_Marks() {
  if (!Checking()) return;
  const int mx = E->tx1 - 1;
  for (int y = E->ty1; y <= E->ty2; ++y) {
    const int n = E->top + y - E->ty1;
    const uint8_t kind = Mark_Of(n);
    const uint8_t attr = Mark_Attr(kind);
    if (mx >= 1) {
      if (kind)
        Put_Char(mx, y, kind == 2 ? Editor_Config.checker.error_mark : Editor_Config.checker.warning_mark, attr);
      else if (E->frame <= 0)
        Put_Under(mx, y);  // a frame of the editor's own is drawn anew each time
    } else if (kind) {
      Cell_At(E->tx1, y).attr = attr;
    }
  }
  if (int row = Text_Row()) {
    const uint8_t kind = Mark_Of(E->line);
    if (kind) {
      std::string t = E->mark_text[static_cast<size_t>(E->line - 1)];
      t.resize(static_cast<size_t>(Text_Width()), ' ');
      Say_Attr(E->tx1, row, t, Mark_Attr(kind));
    } else {
      for (int x = E->tx1; x <= E->tx2; ++x) Put_Under(x, row);
    }
  }
}

// ---------------------------------------------------------------- completion

namespace {

// A pick list of the candidates just below the cursor (above it where the
// screen ends); empty when none was chosen.
std::string Pick_Word(const std::vector<std::string>& words) {
  size_t longest = 0;
  for (const auto& w : words) longest = std::max(longest, w.size());
  const int rows = Screen_Rows();
  const int w = std::clamp(static_cast<int>(longest) + 2, 12, 78);
  const int h = std::min(static_cast<int>(words.size()), std::min(12, rows - 4));
  const int cx = E->tx1 + E->col - E->left, cy = E->ty1 + E->line - E->top;
  const int x1 = std::clamp(cx - 1, 1, platform::Screen_Columns - w - 1);
  int y1 = cy + 1;
  if (y1 + h + 1 > rows) y1 = std::max(1, cy - h - 2);
  const int x2 = x1 + w + 1, y2 = y1 + h + 1;
  PushWindow(x1, y1, x2, y2);
  Box(x1, y1, x2, y2, Color(7), "");
  Pick_Area(x1 + 1, y1 + 1, x2 - 1, y2 - 1, "", TPick_Colors{Color(7), Color(8), Color(7)});
  const int n = Pick_List([&](int i) { return " " + words[static_cast<size_t>(i - 1)]; }, 1,
                          static_cast<int>(words.size()), 1);
  PopWindow();
  return n >= 1 ? words[static_cast<size_t>(n - 1)] : std::string();
}

}  // namespace

void Complete() {
  if (E->noedit || !Editor_Config.completer) {
    Beep();
    return;
  }
  const int n = E->line;
  TEditor_Completion c = Editor_Config.completer(Line(n), E->col);
  if (c.candidates.empty()) {
    Beep();
    return;
  }
  const std::string word = c.candidates.size() == 1 ? c.candidates[0] : Pick_Word(c.candidates);
  if (word.empty()) return;
  const int from = std::clamp(c.from, 1, E->col);
  const int to = std::min(E->col, Len(n) + 1);  // beyond the line's end there is nothing to replace
  const int rest = Len(n) - std::max(to - from, 0);
  if (std::max(rest, from - 1) + static_cast<int>(word.size()) > Max_Line) {
    Tones();
    return;
  }
  if (to > from) Delete_Range(TPos{n, from}, TPos{n, to});
  Insert_At(TPos{n, from}, {word});
  E->col = from + static_cast<int>(word.size());
}

}  // namespace ed
