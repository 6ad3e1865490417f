// The exit code a call ends the program with, for tests of fatal paths.
#pragma once

#include <functional>

#include "platform/program_exit.h"

// The code of the program end the call runs into; -1 when it returns.
inline int Exit_Code_Of(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Program_Exit& e) {
    return e.code;
  }
  return -1;
}
