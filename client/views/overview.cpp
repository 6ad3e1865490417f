#include "client/views/overview.h"

#include <cmath>
#include <string_view>

#include "client/store/world.h"
#include "client/views/keepregion.h"
#include "client/views/map.h"
#include "client/views/png_map.h"
#include "platform/keys.h"
#include "toolkit/events.h"
#include "toolkit/graphics.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

TOverview Overview;

namespace {

struct TTerrain_Color {
  std::string_view name;
  uint8_t color;
};

constexpr TTerrain_Color Terrain_Colors[] = {
    {"Wald", 2},       {"Berge", 0},     {"Gletscher", 15}, {"Ebene", 10},  {"Wueste", 14},
    {"unbekannt", 5},  {"Hochland", 6},  {"Ozean", 1},      {"Sumpf", 3},
};

void Draw_Picture() {
  auto& o = Overview;
  uint16_t x_asp, y_asp;
  Get_Aspect_Ratio(x_asp, y_asp);
  // Scales the height by the aspect ratio of the screen: width 10 with a ratio of 5 to 6 gives
  // 8.33, rounded to 8. A height of 0 would break the division for the rows, hence the minimum of
  // 1.
  o.h = static_cast<int>(std::lround(static_cast<double>(o.w) * x_asp / (y_asp ? y_asp : 1)));
  if (o.h < 1) o.h = 1;
  o.columns = Graph_Max_X() / o.w;
  o.rows = Graph_Max_Y() / o.h;
  o.left_x = o.cx - o.columns / 2;
  o.top_y = o.cy - o.rows / 2;
  ++o.pictures;

  Set_Fill_Color(Overview_Background);
  Bar(0, 0, Graph_Max_X(), Graph_Max_Y());
  THMListe* list = World.LRegion;
  if (!list || list->Count() == 0) return;
  TKeep_Region keep;
  const TRegion& r = World.Region;
  // In 64 bits, so that the products for regions far from the centre cannot overflow.
  const int64_t w = o.w, h = o.h;
  for (list->GoTop(); !list->Eof(); list->Skip(1)) {
    const int64_t i = r.X - static_cast<int64_t>(o.left_x), j = r.Y - static_cast<int64_t>(o.top_y);
    Set_Fill_Color(Overview_Color(r.Terrain));
    Bar(i * w, j * h, (i + 1) * w - 1, (j + 1) * h - 1);
  }
  // The walk changed the list position and the region buffer, which the main screen still needs.
  keep.Restore();
}

// Drops the keys typed ahead, also those still on their way from the
// keyboard.
void Discard_Keys() {
  // Repeats until no key arrives between flushing and checking. Waiting mouse hits end the loop
  // too, since flushing leaves them in the queue.
  for (;;) {
    Flush_Keys();
    if (!Input.pending.empty()) return;  // only mouse hits are left
    if (!KeyPressed()) return;
  }
}

}  // namespace

void Overview_Init() { Overview = TOverview{}; }

uint8_t Overview_Color(uint8_t terrain_symbol) {
  const std::string_view name = Terrain_Table[Terrain_Index(terrain_symbol)].Name;
  for (const auto& t : Terrain_Colors)
    if (t.name == name) return t.color;
  return 5;
}

void Graphic_Overview(int16_t x, int16_t y, int cell_width) {
  if (Init_Graph() != Graph_Ok) return;
  auto& o = Overview;
  o.pictures = 0;
  o.w = cell_width < 1 ? 1 : cell_width > Overview_Max_Width ? Overview_Max_Width : cell_width;
  o.cx = x;
  o.cy = y;
  PushMouse();  // no areas: clicks do nothing while the picture is shown
  bool leave = false;
  while (!leave) {
    Draw_Picture();
    Discard_Keys();
    bool redraw = false;
    while (!leave && !redraw) {
      TEvent ev;
      WaitEvent(ev);
      if (ev.kind != Event_Key) continue;
      // "w" writes the PNG map of the whole known world (the character, not
      // an extended key of that scan code); the box asking for its name is
      // drawn over the picture, which is drawn again afterwards.
      if (ev.ch == 'w' || ev.ch == 'W') {
        Png_Map_Key();
        redraw = true;
        continue;
      }
      // An extended key comes as 0 (ignored) and then its scan code, so the
      // capital letters H, K, P and M move the picture like the arrows.
      const uint8_t c = ev.ch != 0 ? ev.ch : ev.scan;
      redraw = true;
      switch (c) {
        case platform::C_ESC: leave = true; break;
        case '+':
          if (o.w <= Overview_Max_Width / 2) o.w *= 2;
          break;
        case '-': o.w = o.w / 2 < 1 ? 1 : o.w / 2; break;
        case platform::K_UP: --o.cy; break;
        case platform::K_DOWN: ++o.cy; break;
        case platform::K_LEFT: --o.cx; break;
        case platform::K_RIGHT: ++o.cx; break;
        default: redraw = false; break;
      }
    }
  }
  PopMouse();
  Close_Graph();
}

void Show_Overview_Map() {
  PushWindow(1, 1, platform::Screen_Columns, Screen_Rows());
  Graphic_Overview(Map_View.cursor_x, Map_View.cursor_y, 10);
  PopWindow();
}
