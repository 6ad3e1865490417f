// The window "explode" animation: outlines that grow from a source rectangle
// (a button, a map cell) to the rectangle of the window that opens next.  The
// animation leaves the screen as it was; the window is drawn afterwards.
#pragma once

struct TExplode_Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TExplode {
  TExplode_Rect default_source;  // slot 0
  struct Slot {
    bool active = false;
    TExplode_Rect source, target;
  } slots[6];  // 1 to 5 are used
  int steps = 15;
  int pause_ms = 10;
  bool enabled = true;  // off with "/noexplode"
};

extern TExplode Explode;

// Slot 0 stores the default source; slots 1 to 5 become active with the
// source (the default one when source x1 is 0) and the target.  Screen
// coordinates, 1-based.
void explode_set(int slot, int sx1, int sy1, int sx2, int sy2, int tx1, int ty1, int tx2, int ty2);
void Explode_Clear();
void Explode_Run();
// Clears the slots, plays one animation from source to target, clears again;
// a source x1 of 0 takes the default source.
void Explode_From_To(int sx1, int sy1, int sx2, int sy2, int tx1, int ty1, int tx2, int ty2);
// The same from the default source of slot 0.
void Explode_To(int tx1, int ty1, int tx2, int ty2);
