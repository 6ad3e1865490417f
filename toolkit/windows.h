// The stack of saved screen rectangles, framed windows with title and foot
// lines, and the raised buttons of the main screen and the panels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cells.h"
#include "toolkit/screen.h"

struct TSaved_Window {
  int x1, y1, x2, y2;  // absolute, clipped to the screen
  std::vector<platform::Cell> cells;
  TFocus focus;  // the focus of what the window covers
};

struct TWindows {
  std::vector<TSaved_Window> stack;
};

extern TWindows Windows;

// Saves the rectangle (absolute, inclusive).  Any coordinate of 255 takes the
// current output window instead.
void PushWindow(int x1, int y1, int x2, int y2);
// Restores the top rectangle and drops it.
void PopWindow();
int Window_Depth();

// Saves (x1, y1)-(x2 + 1, y2 + 1) and draws a framed box over (x1, y1)-(x2, y2)
// with the title lines at the top and the foot lines at the bottom (";"
// separates lines).
void Open_Window(int x1, int y1, int x2, int y2, std::string_view title, std::string_view foot);
void Close_Window();

// A raised button at (x, y); ";" separates the lines of its text.  With the
// area flag a mouse area for a left-button release with the code is added.
void Draw_Button(int x, int y, std::string_view text, int code, bool with_area);

// Splits a text at ';' (an empty part is an empty line).
std::vector<std::string_view> Split_Lines(std::string_view text);
