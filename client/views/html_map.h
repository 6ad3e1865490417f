// The known world as one self-contained HTML page (UTF-8; no network, no
// external script, style or font): an SVG grid of the regions as the text
// map lays them out (X to the right, Y downwards) in the terrain colours of
// the overview map, with names and coordinates; a panel that shows what the
// region panel shows for the region under the pointer or the one selected,
// the own units of the selected region with their orders, a search for
// names, coordinates and unit numbers, and zoom and pan with wheel, drag and
// two fingers.
//
// The data goes into the page as one JSON blob; the page's script draws
// labels and panels from it with text nodes only, so no name can become
// markup.
#pragma once

#include <string>
#include <string_view>

#include "client/views/pictures.h"

// Text for an HTML element or attribute: & < > " ' as character references.
std::string Html_Escape(std::string_view utf8);

// A JSON string literal of UTF-8 text that is safe inside a <script>
// element: besides quote, backslash and control characters also < > & and
// the line separators U+2028 and U+2029 are escaped.
std::string Json_String(std::string_view utf8);

// Cell size of the SVG grid in user units.
constexpr int Html_Cell = 100;

// The whole page for the world as it is (UTF-8).
std::string Html_Map_Page();

// Writes the HTML map of the known world into the file.
TPicture_Result Write_Html_Map(const std::string& file_name);

// Key "w" of the main screen: asks for the file name (weltkarte.html is
// offered) and writes the HTML map of the known world.
void Html_Map_Key();
