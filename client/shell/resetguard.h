// The reset and break guard.  The client keeps the map, the report and the
// edited orders in memory until it ends, so a reset must not end it unseen:
// the guard sees every key first (Input.key_hook), turns Ctrl-Alt-Del into
// Ctrl-Del, and counts Ctrl-Alt-End (passed on as Ctrl-End): the fourth
// press warns, the fifth ends the program with exit code 254.  Ctrl-Break
// ends the program through the normal end with the exit handler, also with
// "/Reset", which leaves both combinations as the keyboard sends them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/keys.h"

constexpr int Exit_Reset = 254;
constexpr int Exit_Break = 255;  // the run-time's code for Ctrl-Break

struct TReset_Guard {
  uint8_t counter = 0;     // Ctrl-Alt-End presses, never reset
  bool reset_flag = false;  // the program ended on the fifth
  bool guarding = false;   // the reset guard is on (no "/Reset")
  bool installed = false;  // the key hook is in place
  std::function<bool(platform::Key&)> previous_hook;
};

extern TReset_Guard Reset_Guard;

// Start-up, after the toolkit: installs the key hook in front of the one in
// place, with the count of reset requests at 0.  The reset guard is on unless the command line has "/Reset"; the
// Ctrl-Break check always is.
void Install_Reset_Guard();

// The hook itself: may change the key; ends the program on the fifth reset
// request and on Ctrl-Break; otherwise passes the key on to the previous
// hook once and returns its answer (true: queue the key).
bool Reset_Guard_Key(platform::Key& key);

// The warning of the fourth reset request, written at column 1, row 1.
extern const std::string& Reset_Warning;

// Program end: puts the previous key hook back; when the resets ended the
// program, writes the three lines below the warning on the screen.  Safe to
// call more than once.
void Reset_Guard_Exit();

// The three lines (CP437, each ended by '\n') when the resets ended the
// program, else empty; main repeats them on the terminal it hands back.
std::string Reset_End_Text();
