/*
 * Animates up to five rectangle outlines at once, moving each from its source to its target in
 * equal steps. explode_set fills the slots of the global Explode, Explode_Run plays the active
 * ones directly in Scr.cells and puts the saved cells back after each frame, and Explode_From_To
 * wraps both for a single outline in slot 1.
 */
#include "toolkit/explode.h"

#include <cmath>
#include <vector>

#include "toolkit/errors.h"
#include "toolkit/screen.h"

TExplode Explode;

void explode_set(int slot, int sx1, int sy1, int sx2, int sy2, int tx1, int ty1, int tx2, int ty2) {
  if (slot < 0 || slot > 5) {
    Internal_Error("explode_set");
    return;
  }
  if (slot == 0) {
    Explode.default_source = TExplode_Rect{sx1, sy1, sx2, sy2};
    return;
  }
  auto& s = Explode.slots[slot];
  s.active = true;
  // The default source is copied here, so slot 0 must be set first; changing it later does not
  // move a slot already filled.
  s.source = sx1 == 0 ? Explode.default_source : TExplode_Rect{sx1, sy1, sx2, sy2};
  s.target = TExplode_Rect{tx1, ty1, tx2, ty2};
}

void Explode_Clear() {
  for (int i = 1; i <= 5; ++i) Explode.slots[i].active = false;
}

namespace {

// Gives the exact start at i = 0 and the exact end at i = n. From 10 to 40 with n = 15, step 5
// yields 10 + 5 * 30 / 15 = 20.
int Step(int from, int to, int i, int n) {
  return from + static_cast<int>(std::lround(static_cast<double>(i) * (to - from) / n));
}

// Black foreground, the cell's background kept.
void Outline_Cell(int x, int y, uint8_t ch) {
  auto& c = Cell_At(x, y);
  c.ch = ch;
  c.attr &= 0xF0;
}

}  // namespace

void Explode_Run() {
  if (!Explode.enabled) return;
  bool any = false;
  for (int i = 1; i <= 5; ++i) any = any || Explode.slots[i].active;
  if (!any) return;
  if (Scr.cells.empty()) Screen_Init();
  const std::vector<platform::Cell> saved = Scr.cells;
  const int n = Explode.steps > 0 ? Explode.steps : 1;
  // Both ends are drawn, so 15 steps make 16 frames. The corner cells are left out.
  for (int i = 0; i <= n; ++i) {
    for (int k = 1; k <= 5; ++k) {
      const auto& s = Explode.slots[k];
      if (!s.active) continue;
      int x1 = Step(s.source.x1, s.target.x1, i, n), y1 = Step(s.source.y1, s.target.y1, i, n);
      int x2 = Step(s.source.x2, s.target.x2, i, n), y2 = Step(s.source.y2, s.target.y2, i, n);
      for (int x = x1 + 1; x < x2; ++x) {
        Outline_Cell(x, y1, 0xC4);
        Outline_Cell(x, y2, 0xC4);
      }
      for (int y = y1 + 1; y < y2; ++y) {
        Outline_Cell(x1, y, 0xB3);
        Outline_Cell(x2, y, 0xB3);
      }
    }
    Pause_ms(Explode.pause_ms);
    Scr.cells = saved;
  }
}

void Explode_From_To(int sx1, int sy1, int sx2, int sy2, int tx1, int ty1, int tx2, int ty2) {
  Explode_Clear();
  explode_set(1, sx1, sy1, sx2, sy2, tx1, ty1, tx2, ty2);
  Explode_Run();
  Explode_Clear();
}

void Explode_To(int tx1, int ty1, int tx2, int ty2) { Explode_From_To(0, 0, 0, 0, tx1, ty1, tx2, ty2); }
