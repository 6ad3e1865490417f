// The configuration dialog: a form over copies of the settings of
// QUARN.CFG that stores them only when it is left normally (not with ESC).
// The changed settings reach the file at the next normal quit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Runs the dialog ("K", the button "Konfig").
void Configure();

// Whether a text (blanks at both ends removed) can name a file to read or
// write: not empty, no control characters, no wildcard or redirection
// characters (* ? " < > |), at most 255 characters, not a directory.
bool Valid_File_Name(std::string_view name);

// The central region as the form shows it: "X,Y", or empty when X is above
// 9999 (automatic).
std::string Centre_Text(int16_t x, int16_t y);
// The central region from the form's text: split at the first ','; two
// numbers of absolute value at most 10000 give X and Y, anything else (also
// an empty text) 10000, 10000.
void Parse_Centre(std::string_view text, int16_t& x, int16_t& y);

// The order checker named by an entry (blanks at both ends removed): a path
// as given, or a bare name in the current directory and then along PATH.
// The full name (absolute) of the file found, or empty.
std::string Find_Checker_File(std::string_view entry);
