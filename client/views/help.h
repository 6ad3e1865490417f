// The help pages of the map screen (F1 and the "Hilfe " button): the mouse
// and keyboard controls, the cell layouts of the three zoom levels and the
// table of talent levels.
#pragma once

#include <string>
#include <vector>

struct THelp_Line {
  int row;           // row of the box
  std::string text;  // code page 437
};

struct THelp_Page {
  std::string title;
  std::string foot;
  std::vector<THelp_Line> lines;
};

// The three pages as they are shown (texts in code page 437).
const std::vector<THelp_Page>& Help_Pages();

// Shows the pages one after the other in a splash window; a key or click turns
// to the next page, Escape ends.  The screen and the mouse areas are restored.
void Map_Help();
