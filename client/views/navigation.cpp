/*
 * Moves the cursor and the visible window over the map, and toggles marks and display switches.
 * The movers change Map_View, let Draw_Map or Frame_Region bring the screen in line and then call
 * the panel hook. Draw_Map wipes the old frame; without a redraw it must get the grid colour
 * before the cursor changes, since Map_View alone knows where it was. The searches set just the
 * cursor and leave the drawing to their caller.
 */
#include "client/views/navigation.h"

#include <string>
#include <string_view>

#include "client/store/commentindex.h"
#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"

TMap_Hooks Map_Hooks;

namespace {

// The rectangle the zoom animation grows from or shrinks into.
constexpr int Zoom_X1 = 28, Zoom_Y1 = 27, Zoom_X2 = 33, Zoom_Y2 = 32;
constexpr int Map_X1 = 3, Map_Y1 = 11, Map_X2 = 57, Map_Y2 = 47;

// The overshoot is not carried over: with bounds -36 .. 53 both 54 and 60 become -36.
int16_t Wrap(int v, int16_t lo, int16_t hi) {
  if (v < lo) return hi;
  if (v > hi) return lo;
  return static_cast<int16_t>(v);
}

void Toggle_Mark_Of_Current() {
  World.Region.Marked = !World.Region.Marked;
  // Replace writes the buffer to the current record, so LRegion must stand on the region that
  // World.Region holds.
  World.LRegion->Replace();
}

// Walks LRegion for the next region that qualifies, starting after the
// cursor region (or at the first or last record when the cursor region is
// not in the list) and wrapping around once.  The cursor region itself is
// tested last when `test_cursor` is set.  On success the cursor is set to the
// region found; otherwise the message is shown.
template <typename Pred>
bool Next_Region(Pred qualifies, bool forward, bool test_cursor, std::string_view message) {
  auto& v = Map_View;
  const bool in_list = Goto_Region(v.cursor_x, v.cursor_y);
  const int32_t n = World.LRegion->Count();
  const int32_t start = in_list ? World.LRegion->RecNo() : (forward ? 0 : n + 1);
  for (int32_t k = 1; k <= n; ++k) {
    int32_t rec;
    if (in_list) {
      // With 5 records, the first step forward from 5 gives (5 - 1 + 1) % 5 + 1 = 1, and backward
      // from 1 it gives 5; the added n keeps the remainder from being negative. Step n is the
      // cursor region again.
      rec = forward ? (start - 1 + k) % n + 1 : ((start - 1 - k) % n + n) % n + 1;
      if (rec == start && !test_cursor) break;
    } else {
      rec = forward ? k : n + 1 - k;
    }
    World.LRegion->Go(rec);
    if (qualifies(World.Region)) {
      v.cursor_x = World.Region.X;
      v.cursor_y = World.Region.Y;
      return true;
    }
  }
  Goto_Region(v.cursor_x, v.cursor_y);
  INFO(message, Info_Note);
  return false;
}

}  // namespace

void Refresh_Panel() {
  if (Map_Hooks.panel) Map_Hooks.panel();
}

void Show_Cursor() {
  Frame_Region(Map_View.cursor_x, Map_View.cursor_y, Cursor_Attr);
  Refresh_Panel();
}

void Redraw_Map() {
  Draw_Map(Map_View.left_x, Map_View.top_y);
  Show_Cursor();
}

void Centre_View(int16_t x, int16_t y) {
  const auto& v = Map_View;
  // Puts x in the middle column, or with an even count in the one left of the middle: for 6
  // columns left_x is x - 2, for 9 it is x - 4.
  Draw_Map(static_cast<int16_t>(x - (v.C + 1) / 2 + 1), static_cast<int16_t>(y - (v.R + 1) / 2 + 1));
}

void Put_Cursor(int16_t x, int16_t y) {
  Frame_Region(Map_View.cursor_x, Map_View.cursor_y, Map_View.grid_attr);
  Frame_Region(x, y, Cursor_Attr);
  Refresh_Panel();
}

void Jump_Cursor(int16_t x, int16_t y) {
  auto& v = Map_View;
  if (x == v.cursor_x && y == v.cursor_y) return;
  Frame_Region(v.cursor_x, v.cursor_y, v.grid_attr);
  v.cursor_x = x;
  v.cursor_y = y;
  Centre_View(x, y);
  Show_Cursor();
}

void Move_Cursor(int dx, int dy) {
  auto& v = Map_View;
  Frame_Region(v.cursor_x, v.cursor_y, v.grid_attr);
  if (dx != 0) {
    int x = v.cursor_x + dx;
    v.cursor_x = Wrap(x, v.min_x, v.max_x);
    // A changed value means the cursor wrapped; a scroll step could not follow that jump, so the
    // view is centred anew.
    if (v.cursor_x != x) Centre_View(v.cursor_x, v.cursor_y);
    // One scroll step is enough if the cursor was visible and moved by no more than S: on level 2
    // with left_x 0, going from 8 to 9 makes the window 3 .. 11.
    if (v.cursor_x < v.left_x)
      Draw_Map(static_cast<int16_t>(v.left_x - v.S), v.top_y);
    else if (v.cursor_x > v.left_x + v.C - 1)
      Draw_Map(static_cast<int16_t>(v.left_x + v.S), v.top_y);
  }
  if (dy != 0) {
    int y = v.cursor_y + dy;
    v.cursor_y = Wrap(y, v.min_y, v.max_y);
    if (v.cursor_y != y) Centre_View(v.cursor_x, v.cursor_y);
    if (v.cursor_y < v.top_y)
      Draw_Map(v.left_x, static_cast<int16_t>(v.top_y - v.S));
    else if (v.cursor_y > v.top_y + v.R - 1)
      Draw_Map(v.left_x, static_cast<int16_t>(v.top_y + v.S));
  }
  Show_Cursor();
  Flush_Keys();
}

void Zoom_In() {
  auto& v = Map_View;
  if (v.zoom != 1 && v.zoom != 2) return;
  Explode_From_To(Zoom_X1, Zoom_Y1, Zoom_X2, Zoom_Y2, Map_X1, Map_Y1, Map_X2, Map_Y2);
  Set_Zoom(static_cast<uint8_t>(v.zoom + 1));
  // Takes back the areas that Zoom_Out pushed; the two have to stay paired, one pop for each push.
  PopMouse();
  Centre_View(v.cursor_x, v.cursor_y);
  Show_Cursor();
}

void Zoom_Out() {
  auto& v = Map_View;
  if (v.zoom != 2 && v.zoom != 3) return;
  Explode_From_To(Map_X1, Map_Y1, Map_X2, Map_Y2, Zoom_X1, Zoom_Y1, Zoom_X2, Zoom_Y2);
  Set_Zoom(static_cast<uint8_t>(v.zoom - 1));
  Centre_View(v.cursor_x, v.cursor_y);
  // The areas of the larger cells stay on the stack while the hook registers those for the new
  // geometry, which Set_Zoom must have set by then.
  PushMouse();
  if (Map_Hooks.register_areas) Map_Hooks.register_areas();
  Show_Cursor();
  ActivateAreas();
}

void Toggle_Ship_Highlight() {
  Map_View.ship_highlight = Map_View.ship_highlight ? 0 : 128;
  Redraw_Map();
}

void Toggle_Peasant_View() {
  Map_View.peasant_view = Map_View.peasant_view ? 0 : 1;
  Redraw_Map();
}

void Toggle_Letters() {
  Map_View.letters = !Map_View.letters;
  Redraw_Map();
}

void Mark_Cursor_Region() {
  auto& v = Map_View;
  if (Goto_Region(v.cursor_x, v.cursor_y)) {
    Toggle_Mark_Of_Current();
    Redraw_Map();
  }
  // The anchor is set even where no region is known, so a box can start at an empty place.
  v.anchor_x = v.cursor_x;
  v.anchor_y = v.cursor_y;
}

// The corners may come in any order and belong to the box: (3, 5) and (1, 2) cover X 1 .. 3 and Y
// 2 .. 5. Marks are toggled, so a second call undoes the first.
void Mark_Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int lx = std::min(x1, x2), hx = std::max(x1, x2);
  const int ly = std::min(y1, y2), hy = std::max(y1, y2);
  World.LRegion->GoTop();
  while (!World.LRegion->Eof()) {
    if (World.Region.X >= lx && World.Region.X <= hx && World.Region.Y >= ly && World.Region.Y <= hy) Toggle_Mark_Of_Current();
    World.LRegion->Skip(1);
  }
}

void Mark_Box_Key() {
  auto& v = Map_View;
  Wait_Box("Moment Bitte!");
  Mark_Box(v.cursor_x, v.cursor_y, v.anchor_x, v.anchor_y);
  // Mark_Box leaves the list at its end, and Redraw_Map would not bring it back to the cursor
  // region.
  Goto_Region(v.cursor_x, v.cursor_y);
  Close_Wait_Box();
  Redraw_Map();
}

void Map_Mouse(const TEvent& ev) {
  auto& v = Map_View;
  // The code is column * 100 + row, counted from 1: 304 with the origin 10/20 is the region 12/23.
  const int c = ev.code / 100, r = ev.code % 100;
  const auto x = static_cast<int16_t>(v.left_x + c - 1);
  const auto y = static_cast<int16_t>(v.top_y + r - 1);
  const uint8_t m = ev.mask;
  if ((m & Mask_Right_Up) && (m & Mask_Left_Down)) {
    // Left held, right released: toggle the mark of the cursor region.
    if (ev.double_click) return;
    if (Goto_Region(v.cursor_x, v.cursor_y)) {
      Toggle_Mark_Of_Current();
      Redraw_Map();
    }
  } else if (m & Mask_Left_Down) {
    if (x != v.cursor_x || y != v.cursor_y) Put_Cursor(x, y);
  } else if (m & Mask_Left_Up) {
    if (ev.double_click && Map_Hooks.show_units) {
      bool shifted = ev.shift & (platform::Shift_Left | platform::Shift_Right);
      Goto_Region(v.cursor_x, v.cursor_y);
      Map_Hooks.show_units(!shifted, 1);
    }
  } else if (m & Mask_Right_Up) {
    if (!ev.double_click) {
      Centre_View(x, y);
      Frame_Region(x, y, Cursor_Attr);
      Refresh_Panel();
      return;
    }
    // Just the edge cells scroll, a corner in both directions; the frame then goes to the middle
    // of the new window.
    int dx = c == 1 ? -10 : c == v.C ? 10 : 0;
    int dy = r == 1 ? -10 : r == v.R ? 10 : 0;
    if (dx == 0 && dy == 0) return;
    Draw_Map(static_cast<int16_t>(v.left_x + dx), static_cast<int16_t>(v.top_y + dy));
    Frame_Region(static_cast<int16_t>(v.left_x + (v.C + 1) / 2 - 1),
                 static_cast<int16_t>(v.top_y + (v.R + 1) / 2 - 1), Cursor_Attr);
    Refresh_Panel();
  }
}

bool Next_Ship_Region() {
  return Next_Region([](const TRegion& r) { return r.Own_Ship || r.Foreign_Ship; }, true, false,
                     "Keine weiteren Region vorhanden, in;denen sich Schiffe befinden.");
}

bool Next_Own_Region(bool forward) {
  return Next_Region([](const TRegion& r) { return r.Own_Persons > 0; }, forward, true,
                     "Keine weiteren Region vorhanden, in;denen sich eigene Personen befinden.");
}

// The text after the number is trimmed and judged. From 3 characters on, text in double quotes or
// starting with $ is not plain; "12 $a" and a record without text still are.
bool Is_Plain_Comment(std::string_view record) {
  auto blank = record.find(' ');
  std::string_view t = blank == std::string_view::npos ? std::string_view() : record.substr(blank + 1);
  auto first = t.find_first_not_of(' ');
  t = first == std::string_view::npos ? std::string_view() : t.substr(first, t.find_last_not_of(' ') - first + 1);
  if (t.size() >= 3 && ((t.front() == '"' && t.back() == '"') || t.front() == '$')) return false;
  return true;
}

namespace {

// A unit whose comment (the first record of the comments list with its
// number) is a plain comment.
bool Has_Plain_Comment(int32_t number) {
  int32_t rec = Comment_Record(number);
  if (rec == 0) return false;
  World.LBemerkung->Go(rec);
  return Is_Plain_Comment(World.Bemerkung.View());
}

}  // namespace

bool Next_Commented_Region() {
  // The walk over the units loads them into World.Einheit, so the unit buffer is saved here and
  // put back at the end.
  const TEinheit saved_unit = World.Einheit;
  bool found = Next_Region(
      [](const TRegion& r) {
        if (!World.LBemerkung || World.LBemerkung->Count() == 0) return false;
        if (r.Status != 1 || r.Own_Persons <= 0 || !r.Own_Units) return false;
        for (r.Own_Units->GoTop(); !r.Own_Units->Eof(); r.Own_Units->Skip(1))
          if (Has_Plain_Comment(World.Einheit.Number)) return true;
        return false;
      },
      true, true, "Keine Einheiten mit Kommentar vorhanden.");
  World.Einheit = saved_unit;
  return found;
}
