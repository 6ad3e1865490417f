// The ship, castle and description screens of a region: the region's report
// lines of one kind in the list browser, with the jump to a unit named in the
// chosen line.
#pragma once

#include <string_view>

struct TRect {
  int x1, y1, x2, y2;
};

// Shows the lines of the region's object list whose key letter is `key`
// ('S' ships, 'B' castles, 'R' description), under the title, the window
// growing from the source rectangle.  Only for regions of the current report
// (status 1); nothing else happens otherwise.
void Show_Region_Lines(char key, std::string_view title, TRect source);

// The three screens as the keys and panel buttons open them ("s", "b"/"B",
// "r"/"R", buttons 9 and 8), for the region in the region buffer.
void Show_Ships();
void Show_Castles();
void Show_Description();
