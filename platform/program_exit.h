// How the program ends with an exit code.
//
// Everything that "ends the program with exit code N" throws Program_Exit, so
// that the exit handler's work (disposing lists, deleting swap files,
// restoring the terminal) runs however the program ends, and tests can assert
// the code.  main catches it and returns the code.
#pragma once

namespace platform {

struct Program_Exit {
  int code;
  // The signal from outside that asked for the end (platform/ending.h); main
  // raises it again once everything is put back, so that the program ends
  // by it.  0 for every other end.
  int signal = 0;
};

}  // namespace platform
