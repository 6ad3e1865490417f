// The screen as files, for showing it to someone or keeping it: the
// characters as UTF-8 text (quarn-NNN.txt, a line of 80 characters per row,
// blanks kept) and the same with the colour sequences of a 16-colour ANSI
// terminal (quarn-NNN.ans, to be viewed with cat).  NNN counts up from 001
// to the first number for which no file of either name is in the current
// directory, so that nothing is overwritten.
//
// The key is F11 on every screen, and Shift-F11 for terminals that keep F11
// for their full-screen mode: the files are written and a short notice says
// which ones.
#pragma once

#include <string>

#include "platform/keys.h"

constexpr uint8_t Screen_Dump_Key = platform::K_F11;
constexpr uint8_t Screen_Dump_Key_Shifted = platform::K_SHIFT_F11;

// The screen's characters, each row followed by a line feed.
std::string Screen_Dump_Text();
// The same with the attribute of each cell as an ANSI sequence (where it
// changes, and at the start of each row); each row ends with the reset
// sequence.
std::string Screen_Dump_Ansi();

struct TScreen_Dump {
  bool ok = false;
  std::string text_name, ansi_name;  // the names written (or tried)
  std::string message;               // for the notice, code page 437
};

// Writes both files in the current directory.
TScreen_Dump Write_Screen_Dump();

// Writes the dump and tells what was written: a short notice on the screen
// (a line on standard error without a terminal).  Returns whether the files
// were written.
bool Screen_Dump_Now();

// Puts the dump key in front of the key hook in place (Input.key_hook): it
// is taken there on every screen and never reaches the screen itself.
void Install_Screen_Dump_Key();
