// Endings asked for from outside while the program runs: a signal that would
// end it (hang-up, termination, interrupt, quit, the CPU-time limit) or the
// terminal going away.
//
// While they are caught, the first such signal is only noted and wakes the
// wait for input; the program then saves the player's work at its next wait
// for input and ends (the toolkit's wait throws Ending_Exit()).  A second
// signal ends the program at once, with the terminal handed back, through
// the disposition the signal had before; further hang-ups do not count, as
// one hang-up sends several.
#pragma once

#include "platform/program_exit.h"

namespace platform {

// Installs the handlers (once; signals that are ignored, as under nohup,
// stay ignored) and forgets an ending noted before.
void Catch_Ending_Signals();
// Puts the dispositions from before back.
void Release_Ending_Signals();
// Whether the handlers are installed.
bool Endings_Caught();

// Notes an ending and wakes the wait for input; safe in a signal handler.
// `signal` 0 stands for the terminal that went away.
void Request_Ending(int signal);
bool Ending_Requested();
// The signal noted (0 for the terminal, or when none was).
int Ending_Signal();
void Clear_Ending();

// What ends the program for the ending noted: exit code 128 + the signal
// (and the signal, which main raises again once all is put back), or 1 for
// the terminal gone.
Program_Exit Ending_Exit();

// The descriptor a noted ending writes one byte ('E') to, so that a wait
// for input on it wakes; -1 for none.  The terminal backend gives its own.
void Set_Ending_Wake(int fd);

}  // namespace platform
