// The client's main program around the main loop: start-up, the quit cycle
// and the shutdown, the trace file of "/debug" and the exit handler that
// disposes the world lists however the program ends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct TShell {
  bool debug = false;
  std::FILE* trace = nullptr;  // "debug.txt" while "/debug" is given
  // The last quit question's answer, and whether the checker reported
  // something before it.
  char quit_answer = 0;
  bool checker_reported = false;
  // Whether the shutdown was reached (configuration, map and comments saved).
  bool saved = false;
  // The start-up palette is put back at the end once the palette was taken.
  bool palette_started = false;
};

extern TShell Shell;

// Writes one trace line to "debug.txt" when "/debug" is given.
void Trace(std::string_view line);

// Exit codes of a run without a terminal (quarn --batch), besides those of
// every run: the checker reported something (--check), and an action could
// not be done (a file not written, no checker to run).  A question without
// an answer ends the run with Exit_No_Answer (toolkit/batch.h).
constexpr int Exit_Checker_Reported = 8;
constexpr int Exit_Action_Failed = 10;

// Runs the client on the given parameters with the backend that is installed
// (the terminal in main, the headless screen in tests).  Returns the exit
// code of a normal end; every other end throws platform::Program_Exit.
// With --batch no box waits: after the start-up the actions asked for run,
// then the shutdown saves (unless --dry-run), and the result is 0,
// Exit_Checker_Reported or Exit_Action_Failed.
int Quarn_Main(const std::vector<std::string>& params);

// Runs however the program ends: closes "debug.txt" and disposes the world
// lists (which deletes any swap files); safe to call more than once.
void Exit_Handler();
