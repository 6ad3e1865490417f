// Splash windows: a framed box with title and foot lines prepared off screen
// and then shown (in up to 10 copies, each saving the screen below it on the
// window stack), and the splash stack that lets a screen prepare a new box
// while another one is active.
#pragma once

#include <string_view>
#include <vector>

#include "platform/cells.h"

struct TSplash_Box {
  bool open = false;
  int width = 0, height = 0;
  std::vector<platform::Cell> cells;  // width * height, row-major
  struct Copy {
    int col, row;
  };
  std::vector<Copy> copies;  // shown copies, the last one on top
  bool center = true;        // centring switch for title, foot and lines
  uint8_t interior = 0;      // attribute of the interior
};

struct TSplash {
  TSplash_Box active;
  std::vector<TSplash_Box> stack;
  int pause_ms = 3;  // pause of one animation step
};

extern TSplash Splash;

// Appearance and removal effects.
enum : int { Splash_At_Once = 1, Splash_Fly = 2, Splash_Slide = 3, Splash_Rows = 4 };

void Open_Splash(int width, int height, std::string_view title, std::string_view foot);
// Writes a line into the prepared box at (column, row) of the box, cut to fit;
// centred between the frame margins when the centring switch is on.
void Splash_Line(int col, int row, std::string_view text);
// The same with an explicit attribute.
void Splash_Line_Attr(int col, int row, std::string_view text, uint8_t attr);
void Set_Splash_Center(bool on);
void Show_Splash(int col, int row, int effect);
void Hide_Splash(int effect);
void Move_Splash(int col, int row);
void Close_Splash();
void Push_Splash();
void Pop_Splash();
