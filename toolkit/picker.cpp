/*
 * Runs a scrolling pick list with a bar moved by keys, mouse or type-ahead search. Pick_Area
 * stores the rectangle, title and colours in the shared Pick, so it comes before Pick_List, which
 * copies what it needs into a TPick_Run and loops: draw, wait for an event, let Mouse or Keyboard
 * move cur or call Finish. Handlers change only the state, and the next Draw scrolls the bar into
 * view. The result is the item number, 0 for cancel, -1 for the left and -2 for the right arrow,
 * so item numbers from 1 up stay distinct from these.
 */
#include "toolkit/picker.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TPick Pick;

using namespace platform;

void Pick_Area(int x1, int y1, int x2, int y2, std::string_view title, TPick_Colors colors) {
  Pick.x1 = std::min(x1, x2);
  Pick.x2 = std::max(x1, x2);
  Pick.y1 = std::min(y1, y2);
  Pick.y2 = std::max(y1, y2);
  Pick.title = std::string(title.substr(0, 79));
  int need = static_cast<int>(Pick.title.size());
  // Widens to the right for a long title, but not past column 79: with x1 = 10, x2 = 20 and 30
  // characters, x2 becomes 39. Draw cuts what still does not fit.
  if (need > Pick.x2 - Pick.x1 + 1) Pick.x2 = std::max(Pick.x2, std::min(79, Pick.x1 + need - 1));
  Pick.colors = colors;
}

namespace {

enum : int { Code_Close = 1, Code_Up = 2, Code_Down = 3, Code_Row = 100 };

// Ignores leading blanks and the case of text; prefix must already be in capitals, as Search
// passes it. A blank text matches nothing.
bool Starts_With(const std::string& text, const std::string& prefix) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  return Up_Text(std::string_view(text).substr(i, prefix.size())) == prefix;
}

// One run of the list: its items and rectangle, the bar and the first row
// shown, and how it ended.
struct TPick_Run {
  // A reference, so the caller's function must outlive the run.
  const std::function<std::string(int)>& item_text;
  int first, last;
  int width = 0, list_y1 = 0, n_rows = 1, max_top = 0;
  bool has_title = false;
  uint8_t normal = 0, bar = 0, title_attr = 0;
  std::function<void(int)> on_move;
  int reported = 0;  // the item on_move was last called with
  int cur = 0, top = 0;
  bool done = false;
  int result = 0;
  Key ended{};

  TPick_Run(const std::function<std::string(int)>& text, int first_item, int last_item, int start)
      : item_text(text), first(first_item), last(last_item) {
    // Taken out of Pick so that it serves this run only; a list opened from inside the callback
    // does not inherit it. The explicit nullptr is needed because a moved-from std::function has
    // an unspecified state.
    on_move = std::move(Pick.on_move);
    Pick.on_move = nullptr;
    // No item has this number, so the first Draw already reports the starting item.
    reported = first - 1;
    width = Pick.x2 - Pick.x1 + 1;
    has_title = !Pick.title.empty();
    list_y1 = Pick.y1 + (has_title ? 1 : 0);
    n_rows = std::max(1, Pick.y2 - list_y1 + 1);
    normal = Pick.colors.normal ? Pick.colors.normal : Colors.Normal();
    bar = Pick.colors.bar ? Pick.colors.bar : Colors.Emphasis();
    title_attr = Pick.colors.title ? Pick.colors.title : Colors.title_attr;
    cur = std::clamp(start, first, last);
    max_top = std::max(first, last - n_rows + 1);
    // A start item on the first page leaves the list at its beginning; a later one is put near the
    // middle. With items 1 to 30 and 9 rows, max_top is 22 and start 20 gives top 16, so the bar
    // is in the fifth row.
    top = cur - first < n_rows ? first : std::clamp(cur - n_rows / 2, first, max_top);
  }

  // Mouse areas (relative to the output window): a right press anywhere
  // closes, the rows above and below the list scroll, each list row is a
  // row.
  void Register_Areas() const {
    const int ox = Scr.win_x1 - 1, oy = Scr.win_y1 - 1;
    AddArea(1, 1, Screen_Columns, ::Screen_Rows(), Code_Close, Mask_Right_Down);
    AddArea(Pick.x1 - ox, list_y1 - 1 - oy, Pick.x2 - ox, list_y1 - 1 - oy, Code_Up, Mask_Left_Down);
    AddArea(Pick.x1 - ox, Pick.y2 + 1 - oy, Pick.x2 - ox, Pick.y2 + 1 - oy, Code_Down, Mask_Left_Down);
    for (int r = 0; r < n_rows; ++r)
      AddArea(Pick.x1 - ox, list_y1 + r - oy, Pick.x2 - ox, list_y1 + r - oy, Code_Row + r,
              Mask_Left_Down | Mask_Left_Up);
  }

  // Brings the bar into view, draws the list and tells on_move.
  void Draw() {
    if (cur < top) top = cur;
    if (cur > top + n_rows - 1) top = cur - n_rows + 1;
    // Comes last, and cannot hide the bar again, since cur lies within first..last.
    top = std::clamp(top, first, max_top);
    // a title wider than the rectangle could be widened is cut to it
    if (has_title) Say_Attr(Pick.x1, Pick.y1, Center(std::string_view(Pick.title).substr(0, width), width), title_attr);
    for (int r = 0; r < n_rows; ++r) {
      int item = top + r;
      std::string text = item <= last ? item_text(item) : std::string();
      text.resize(static_cast<size_t>(width), ' ');
      Say_Attr(Pick.x1, list_y1 + r, text, item == cur ? bar : normal);
    }
    if (on_move && cur != reported) {
      // Set before the call, so the same item is not reported again on the next Draw.
      reported = cur;
      on_move(cur);
    }
    Set_Cursor(Pick.x1, list_y1 + (cur - top));
    Focus_On(Pick.x1, list_y1 + (cur - top), Pick.x2, list_y1 + (cur - top));
  }

  void Finish(int with, Key key) {
    result = with;
    ended = key;
    done = true;
  }

  void Mouse(const TEvent& ev) {
    if (ev.code == Code_Close) return Finish(0, Key{C_ESC, S_ESC, ev.shift});
    if (ev.code == Code_Up) {
      cur = std::max(first, cur - 1);
      return;
    }
    if (ev.code == Code_Down) {
      cur = std::min(last, cur + 1);
      return;
    }
    // a hit on an area of another screen, still waiting, is no row
    const int row = ev.code - Code_Row;
    // The scroll and close codes are below Code_Row and give a negative row; code 103 is row 3.
    if (row < 0 || row >= n_rows) return;
    const int item = top + row;
    if (item > last) return;
    cur = item;
    // A single click just moves the bar; the release of a double click acts as Enter.
    if ((ev.mask & Mask_Left_Up) && ev.double_click) Finish(cur, Key{C_ENTER, S_ENTER, ev.shift});
  }

  void Extended(const Key& k) {
    switch (k.scan) {
      case K_UP:
      case K_SHIFT_TAB: cur = std::max(first, cur - 1); break;
      case K_DOWN: cur = std::min(last, cur + 1); break;
      case K_PGUP:
        cur = std::max(first, cur - n_rows);
        // Moving top by the same amount keeps the bar on its screen row while there is room to
        // scroll.
        top = std::max(first, top - n_rows);
        break;
      case K_PGDN:
        cur = std::min(last, cur + n_rows);
        top = std::min(max_top, top + n_rows);
        break;
      case K_HOME: cur = first; break;
      case K_END: cur = last; break;
      case K_LEFT: Finish(-1, k); break;
      case K_RIGHT: Finish(-2, k); break;
      default: break;
    }
  }

  // The first item from `from` on (wrapping round) whose text begins with
  // `wanted`; -1 when none.
  int Find_From(int from, const std::string& wanted) const {
    const int count = last - first + 1;
    for (int i = 0; i < count; ++i) {
      // The double remainder keeps the offset within 0..count-1 even for a from below first. With
      // items 1 to 5 and from 6 the search starts at item 1. When from is cur + 1, the current
      // item is tried last.
      int item = first + ((from - first + i) % count + count) % count;
      if (Starts_With(item_text(item), wanted)) return item;
    }
    return -1;
  }

  // Type-ahead search: a key soon after the previous one extends the text.
  void Search(uint8_t ch) {
    uint32_t now = Ticks();
    uint8_t up = Up_Char(ch);
    // Unsigned subtraction stays right when the tick counter wraps. The time runs from key to key,
    // not from the first one.
    bool extend = !Pick.search.empty() && now - Pick.search_tick <= static_cast<uint32_t>(Pick.search_ticks);
    Pick.search_tick = now;
    std::string wanted = extend ? Pick.search + static_cast<char>(up) : std::string(1, static_cast<char>(up));
    // A longer text starts at cur, so the bar stays if its item still matches; a new one starts
    // behind it. Typing B twice quickly looks for BB and, failing that, goes on to the next item
    // with B.
    int found = Find_From(extend ? cur : cur + 1, wanted);
    if (found < 0 && extend) {
      // the longer text matches nothing: search for the new key alone
      wanted = std::string(1, static_cast<char>(up));
      found = Find_From(cur + 1, wanted);
    }
    Pick.search = wanted;
    if (found >= 0) cur = found;
  }

  void Keyboard(const Key& k) {
    // Extra keys are tested first, so they take precedence over Enter, Esc and the search. The
    // caller tells them apart by Pick.last_key, as the result is just the current item.
    const bool extra = std::any_of(Pick.extra_keys.begin(), Pick.extra_keys.end(), [&](const Key& e) {
      return e.ch != 0 ? e.ch == k.ch : (k.ch == 0 && e.scan == k.scan);
    });
    if (extra) return Finish(cur, k);
    if (k.ch == 0) return Extended(k);
    if (k.ch == C_ENTER) return Finish(cur, k);
    if (k.ch == C_ESC) return Finish(0, k);
    // Space moves the bar down, so it never becomes part of the search text.
    if (k.ch == C_TAB || k.ch == C_SPACE) {
      cur = std::min(last, cur + 1);
      return;
    }
    if (k.ch >= 32) Search(k.ch);
  }
};

}  // namespace

int Pick_List(const std::function<std::string(int)>& item_text, int first, int last, int start) {
  // Returns before the run is built: Pick.on_move stays set, and Pick.top and Pick.last_key keep
  // their earlier values. The clamps in TPick_Run also need first <= last.
  if (first > last) return 0;
  TPick_Run run(item_text, first, last, start);

  const uint8_t saved_attr = Scr.out_attr;
  const int saved_col = Scr.cur_col, saved_row = Scr.cur_row;
  // Read again at the end to decide on PopWindow, so a callback must not change keep_screen while
  // the list is open.
  if (Pick.keep_screen) PushWindow(Pick.x1, Pick.y1, Pick.x2, Pick.y2);
  PushMouse();
  run.Register_Areas();
  ActivateAreas();
  // Keeps the first key from extending a text typed in an earlier list.
  Pick.search.clear();

  while (!run.done) {
    run.Draw();
    TEvent ev;
    WaitEvent(ev);
    if (ev.kind == Event_Mouse)
      run.Mouse(ev);
    else
      run.Keyboard(ev.Key());
  }
  Pick.top = run.top;
  Pick.last_key = run.ended;
  PopMouse();
  if (Pick.keep_screen) PopWindow();
  // Attribute and cursor come last, after the window is popped, so the caller goes on writing
  // where it left off.
  Scr.out_attr = saved_attr;
  Set_Cursor(saved_col, saved_row);
  return run.result;
}
