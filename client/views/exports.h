// Plain-text exports for use outside the client, in code page 437 with CR LF
// line ends: a character map of a rectangle of the world (key "X", file
// map.txt) and the numbers and names of the own units (Ctrl-U).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TMap_Box {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

// The corners of a box text such as "(x1,y1,x2,y2)": the first character is
// dropped, then each number is read up to the next ","; a missing "," reads
// the same number again, a missing number as 0.  Swapped into order.
TMap_Box Parse_Map_Box(std::string_view box_text);

// The text of map.txt for a box: the three header lines, the rows of terrain
// letters and the legend, each line cut to 255 characters.
std::string Map_Text(const TMap_Box& box);

constexpr int Map_Text_Max_Columns = 125;  // wider boxes are cut at the right

// The smallest box holding every region of LRegion (0,0,0,0 for none).
TMap_Box Known_Map_Box();

// Key "X" (and the switch "/map"): writes map.txt in the current directory
// for the box text the main loop builds from cursor and anchor; a box text
// of at most one character (the switch without corners) maps every known
// region.  Returns whether the file was written (a failure has been told).
bool Export_Map_Text(std::string_view box_text);

// The lines of the unit number list: number, TAB, name cut or padded to 10.
std::string Unit_Numbers_Text();

// Writes the own units' numbers and names into the file; a file that cannot
// be written is told.  Returns whether it was written.
bool Write_Unit_Numbers(const std::string& file_name);

// Ctrl-U: asks for the file name and writes the own units' numbers and names.
void Export_Unit_Numbers();
