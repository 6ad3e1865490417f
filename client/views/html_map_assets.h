// The style sheet and the script of the HTML map page, built into the program
// from html_map.css and html_map.js beside this file.
#pragma once

#include <string_view>

extern const std::string_view Html_Map_Style;
extern const std::string_view Html_Map_Script;
