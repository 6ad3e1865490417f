// Error texts, the internal error routine with its log file, and the
// toolkit's own error screen.
//
// Two kinds of failure: what the user can cause or repair goes into an INFO
// box and the program goes on; a state the program cannot continue from goes
// to Internal_Error (log "ifehler.tmp", a box, exit code 5) or, for misuse of
// the toolkit itself, to Last_Error (a plain error screen, the code as exit
// code).  Both end the program by throwing platform::Program_Exit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TErrors {
  int last_code = 0;         // code and text of the last Last_Error
  std::string last_text;
  bool show_errors = true;   // Last_Error shows its screen and ends the program
  bool wait_on_error = false;  // Last_Error waits for a key before it ends
  // Set by the exit handling of a run-time error: Internal_Error then returns
  // to its caller instead of ending the program a second time.
  bool ending_on_runtime_error = false;
  std::string log_name = "ifehler.tmp";
  // The lines of the error screen Last_Error ended the program with, or the
  // message of a misused splash window (empty when neither did): the
  // terminal's restore takes that screen away, so the program's end repeats
  // them where they stay readable.
  std::string screen_text;
};

extern TErrors Errors;

// Reports a state the program cannot continue from: writes the log, shows the
// text in a box, waits for a key and ends the program with exit code 5.
void Internal_Error(std::string_view text);

// The code (three digits, zero-padded), a blank and its text; for an unknown
// code "Fehlertext nicht bekannt!".
std::string Error_Text(int code);

// Nothing for code 0; otherwise an internal error with Error_Text(code), an
// empty line and the context.
void File_Error(int code, std::string_view context);

// The toolkit's own error report: stores code and text, shows the error
// screen and ends the program with the code as exit code.
void Last_Error(int code, std::string_view text);

// The name shown for a code on the error screen ("Unbekannter Fehler" when
// it has none).
std::string Error_Code_Name(int code);

// Deletes a file, or with '*' or '?' in the name every matching file of its
// directory.  Failures go to Last_Error.
void Delete_Files(std::string_view name);
