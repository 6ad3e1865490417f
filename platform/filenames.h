// File names between the program and the file system.
//
// Inside the program a file name is CP437 bytes like every other text (typed
// in forms, kept in QUARN.CFG, shown on screen); the Linux file system names
// files in UTF-8.  Every function of this layer that takes or returns a file
// name speaks CP437 and converts at this one boundary, so that "Grüße.txt"
// is the same file for the program, the screen and the shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The file system's name of a CP437 name: bytes below 0x80 stay as they are
// (control characters too), every other byte becomes the UTF-8 of its glyph.
std::string Os_Name(std::string_view cp437);

// The CP437 name of a name from the file system (a directory entry, the
// current directory, a directory of PATH).  False when it has none that leads
// back to the same bytes: a character without a CP437 glyph, or bytes that
// are not plain UTF-8.  Such names are left out of listings and searches, as
// the program could neither show nor open them.
bool Cp437_Name(std::string_view os_name, std::string& cp437);

// Upper case of a name character as the program compares names: a-z and the
// CP437 letters with both forms (ä ö ü é å ç æ ñ); ß has none and stays.
uint8_t Name_Upper(uint8_t c);
bool Same_Name_Ignoring_Case(std::string_view a, std::string_view b);

}  // namespace platform
