// Drawing the editor: frame, status line, ruler, text and scroll bars.
#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace ed {

// A pair outside 1 to 10 takes the nearest valid one, so a wrong number stays within that range of
// the table. Below, 1 serves frame and text, 2 marked text, 3 the scroll bars, 4 status line and
// ruler.
uint8_t Color(int pair) { return Editor_Config.colors[std::clamp(pair, 1, 10)]; }

// Each step paints over the one before: blank area, edges, corners, then the title on the top
// edge.
void Box(int x1, int y1, int x2, int y2, uint8_t a, const std::string& title) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put_Char(x, y, ' ', a);
  for (int x = x1 + 1; x < x2; ++x) {
    Put_Char(x, y1, 0xC4, a);
    Put_Char(x, y2, 0xC4, a);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Put_Char(x1, y, 0xB3, a);
    Put_Char(x2, y, 0xB3, a);
  }
  Put_Char(x1, y1, 0xDA, a);
  Put_Char(x2, y1, 0xBF, a);
  Put_Char(x1, y2, 0xC0, a);
  Put_Char(x2, y2, 0xD9, a);
  if (!title.empty()) {
    // The title is cut to the columns between the corners; the max keeps a negative width from
    // becoming a huge size_t.
    std::string t = title.substr(0, static_cast<size_t>(std::max(x2 - x1 - 1, 0)));
    // Centred on the full width: with x1 = 1, x2 = 20 and six characters, 1 + 14 / 2 gives columns
    // 8 to 13.
    Say_Attr(x1 + (x2 - x1 + 1 - static_cast<int>(t.size())) / 2, y1, t, a);
  }
}

int Text_Width() { return E->tx2 - E->tx1 + 1; }
int Text_Height() { return E->ty2 - E->ty1 + 1; }

// Must run before anything is drawn, since the drawing functions take the text area and the two
// extra rows from here. With a frame, y1 = 1 and y2 = 25, the status line gets row 2, the ruler
// row 24 and the text rows 3 to 23.
void Layout() {
  int ix1 = E->x1, iy1 = E->y1, ix2 = E->x2, iy2 = E->y2;
  if (E->frame > 0) {
    ++ix1;
    ++iy1;
    --ix2;
    --iy2;
  }
  E->tx1 = ix1;
  E->tx2 = ix2;
  E->ty1 = iy1;
  E->ty2 = iy2;
  // 0 means that the row is not shown; the functions that draw it test for this.
  E->status_row = 0;
  E->ruler_row = 0;
  // The status line, then the ruler, takes a row only while at least one is left for the text.
  if (!E->nostatus && E->ty2 > E->ty1) E->status_row = E->ty1++;
  if (E->ruler && E->ty2 > E->ty1) E->ruler_row = E->ty2--;
}

void Draw_Frame() {
  if (E->frame <= 0) return;
  uint8_t a = Color(1);
  bool dbl = E->frame == 2;
  uint8_t h = dbl ? 0xCD : 0xC4, v = dbl ? 0xBA : 0xB3;
  for (int x = E->x1 + 1; x < E->x2; ++x) {
    Put_Char(x, E->y1, h, a);
    Put_Char(x, E->y2, h, a);
  }
  for (int y = E->y1 + 1; y < E->y2; ++y) {
    Put_Char(E->x1, y, v, a);
    Put_Char(E->x2, y, v, a);
  }
  Put_Char(E->x1, E->y1, dbl ? 0xC9 : 0xDA, a);
  Put_Char(E->x2, E->y1, dbl ? 0xBB : 0xBF, a);
  Put_Char(E->x1, E->y2, dbl ? 0xC8 : 0xC0, a);
  Put_Char(E->x2, E->y2, dbl ? 0xBC : 0xD9, a);
  if (!E->fullscreen && !E->title.empty()) {
    int room = E->x2 - E->x1 - 3;
    // With the two blanks the title fills at most `room` columns, so some of the top edge stays
    // visible on both sides.
    std::string t = " " + E->title.substr(0, static_cast<size_t>(std::max(room - 2, 0))) + " ";
    int x = E->x1 + 1 + (E->x2 - E->x1 - 1 - static_cast<int>(t.size())) / 2;
    Say_Attr(x, E->y1, t, a);
  }
}

void Draw_Status_Text(const std::string& text, uint8_t attr) {
  if (!E->status_row) return;
  int w = std::min(Text_Width(), 80);
  std::string s = text.substr(0, static_cast<size_t>(w));
  // Filled up with blanks so that a shorter text wipes out the rest of a longer one.
  s.resize(static_cast<size_t>(w), ' ');
  Say_Attr(E->tx1, E->status_row, s, attr);
}

namespace {
// The status line with `line` as the line's number (the line itself or its
// place on its page); a number wider than its columns moves the rest on.
std::string Status_Text(const std::string& line) {
  std::string s = E->modified ? "*" : " ";
  s += E->wm_state.empty() ? E->shown : E->wm_state;
  s += " Zeile " + Left_Align(line, 5);
  s += " Spalte " + Left_Align(std::to_string(E->col), 3);
  s += " ";
  // Both mode names take 14 columns, so what follows does not jump when the mode changes.
  s += E->insert ? "Einfügemodus  "_cp : "Überschreiben "_cp;
  s += " ";
  s += Editor_Config.wrap ? "Zeilenumbruch Ein" : "Zeilenumbruch Aus";
  if (E->block) s += " Block";
  return s;
}
}  // namespace

void Draw_Status() {
  if (!E->status_row) return;
  if (Count() > E->limit) {
    Draw_Status_Text("Dokument kann bis zu "_cp + std::to_string(E->limit) + " Zeilen enthalten."_cp, Color(4));
    return;
  }
  Draw_Status_Text(Status_Text(std::to_string(E->line)), Color(4));
}

void Update_Status() {
  // Over the limit the message from Draw_Status stays in place.
  if (!E->status_row || Count() > E->limit) return;
  int w = std::min(Text_Width(), 80);
  // `col` counts from 1 within the status line; characters beyond its width are dropped.
  auto put = [&](int col, const std::string& t) {
    for (size_t i = 0; i < t.size(); ++i)
      if (col + static_cast<int>(i) <= w) Put_Char(E->tx1 + col - 1 + static_cast<int>(i), E->status_row, static_cast<uint8_t>(t[i]), Color(4));
  };
  int line = E->line;
  int in_page = line < 68 ? line : line % 68 + 1;
  const std::string page = std::to_string(in_page) + "/" + std::to_string(line / 68 + 1);
  // Numbers wider than their columns: the whole line anew, so that nothing
  // is written over.
  if (page.size() > 5 || std::to_string(line).size() > 5) {
    Draw_Status_Text(Status_Text(page), Color(4));
    return;
  }
  // Columns 21 and 34 must match the layout of Status_Text: the mark, 12 columns of name or state
  // and " Zeile " fill 20; five for the number and eight for " Spalte " lead to 34.
  put(21, Left_Align(page, 5));
  put(34, Left_Align(std::to_string(E->col), 3));
  put(1, E->modified ? "*" : " ");
}

void Draw_Ruler() {
  if (!E->ruler_row) return;
  // Built once: nine marks and a digit for every ten columns, 254 columns in all, the digit
  // standing on columns 10, 20 and so on.
  static const std::string ruler = [] {
    std::string hundred;
    for (int d = 1; d <= 10; ++d) hundred += std::string(9, static_cast<char>(0xF9)) + static_cast<char>('0' + d % 10);
    return hundred + hundred + hundred.substr(0, 54);
  }();
  std::string s = static_cast<size_t>(E->left - 1) < ruler.size() ? ruler.substr(static_cast<size_t>(E->left - 1)) : "";
  if (Editor_Config.wrap) {
    // Index of the wrap column in the part that is scrolled into view: width 65 with left = 11
    // gives 54. A marker right of the window is cut off by the resize below.
    int p = Editor_Config.wrap_width - E->left;
    if (p >= 0 && p < static_cast<int>(s.size())) s[static_cast<size_t>(p)] = ']';
  }
  s.resize(static_cast<size_t>(Text_Width()), ' ');
  Say_Attr(E->tx1, E->ruler_row, s, Color(4));
}

void Draw_Text() {
  uint8_t normal = Color(1), marked = Color(2);
  for (int y = E->ty1; y <= E->ty2; ++y) {
    int n = E->top + y - E->ty1;
    // Rows below the last line have no string and are drawn blank, which also clears old text.
    const std::string* s = n <= Count() ? &Line(n) : nullptr;
    for (int x = E->tx1; x <= E->tx2; ++x) {
      int c = E->left + x - E->tx1;
      uint8_t ch = ' ';
      if (s && c - 1 < static_cast<int>(s->size())) ch = static_cast<uint8_t>((*s)[static_cast<size_t>(c - 1)]);
      // The soft line end is a character of the stored line but shows as a blank.
      if (ch == Soft_End) ch = ' ';
      TPos p{n, c};
      // The begin belongs to the block, the end does not. Cells beyond the line's text are marked
      // too, so lines inside a block are coloured across the whole window.
      bool in = s && E->block && E->bb <= p && p < E->be;
      Put_Char(x, y, ch, in ? marked : normal);
    }
  }
}

void Draw_Scroll_Bars() {
  // The bars lie on the right and bottom edges of the frame, so they need one and must be drawn
  // after it.
  if (E->frame <= 0) return;
  uint8_t a = Color(3);
  if (E->y2 - E->y1 + 1 > 3 && E->ty2 > E->ty1) {
    int x = E->x2;
    Put_Char(x, E->ty1, 0x1E, a);
    Put_Char(x, E->ty2, 0x1F, a);
    int t1 = E->ty1 + 1, t2 = E->ty2 - 1;
    for (int y = t1; y <= t2; ++y) Put_Char(x, y, 0xB0, a);
    if (t2 >= t1) {
      int span = t2 - t1;
      int pos = t1 + (Count() > 1 ? static_cast<int>(static_cast<long>(E->line - 1) * span / (Count() - 1)) : 0);
      Put_Char(x, pos, 0xFE, a);
    }
  }
  if (E->x2 - E->x1 + 1 > 5 && E->tx2 > E->tx1) {
    int y = E->y2;
    Put_Char(E->tx1, y, 0x11, a);
    Put_Char(E->tx2, y, 0x10, a);
    int t1 = E->tx1 + 1, t2 = E->tx2 - 1;
    for (int x = t1; x <= t2; ++x) Put_Char(x, y, 0xB0, a);
    // Columns 1 to 255 are spread over the track, so 254 is the largest distance.
    if (t2 >= t1) Put_Char(t1 + (E->col - 1) * (t2 - t1) / 254, y, 0xFE, a);
  }
}

void Adjust_View() {
  // The clamp needs at least one line in the document.
  E->line = std::clamp(E->line, 1, Count());
  E->col = std::clamp(E->col, 1, 255);
  int h = std::max(Text_Height(), 1), w = std::max(Text_Width(), 1);
  if (E->line < E->top) E->top = E->line;
  if (E->line > E->top + h - 1) E->top = E->line - h + 1;
  if (E->top < 1) E->top = 1;
  if (E->col < E->left) E->left = E->col;
  if (E->col > E->left + w - 1) E->left = E->col - w + 1;
  if (E->left < 1) E->left = 1;
}

void Place_Cursor() {
  // Lies inside the text area only after Adjust_View has brought line and column into view.
  Set_Cursor(E->tx1 + E->col - E->left, E->ty1 + E->line - E->top);
  Focus_On_Cursor();
  Set_Cursor_Shape(E->insert ? platform::Cursor_Shape::Block : platform::Cursor_Shape::Underline);
}

void Draw_All() {
  // Comes first because text, ruler and cursor are all placed by the top and left it sets.
  Adjust_View();
  Draw_Frame();
  Draw_Status();
  Draw_Ruler();
  Draw_Text();
  Draw_Scroll_Bars();
  Draw_Marks();
  Place_Cursor();
}

}  // namespace ed
