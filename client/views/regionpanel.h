// The region panel right of the map: name, coordinates, terrain, resources,
// own silver and persons, castles and ships of the region under the cursor,
// and the texts of the panel buttons.
#pragma once

#include <string>

// Redraws the panel (columns 62 to 77, rows 5 to 32) for the cursor region:
// makes it the current region (Goto_Region) and shows what its status allows.
void Show_Region_Panel();

// Draws the panel for the region in the region buffer as it is.
void Draw_Region_Panel();

// The German name of a month (1 to 12); empty for any other number.
std::string Month_Name(int month);
