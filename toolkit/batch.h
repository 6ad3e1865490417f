// A run without a terminal (quarn --batch): the screens are drawn into the
// cell buffer as always, but no box waits.  A message box becomes one line
// on standard error; a question has no one to answer it, so it ends the run
// with Exit_No_Answer, unless the run was told to answer every question
// with "J" (--yes).
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The exit code of a run that met a question without an answer (or a screen
// that waits for a key).
constexpr int Exit_No_Answer = 7;

struct TBatch {
  bool on = false;   // no terminal: boxes are lines on standard error
  bool yes = false;  // questions are answered "J"
  // Takes each line (UTF-8, without its line end); empty: standard error,
  // in the locale's character set.
  std::function<void(const std::string&)> write_line;
};

extern TBatch Batch;

// Text of code page 437 as the screen shows it, in UTF-8: control
// characters become their glyphs, so that no text from a report or a file
// can send a terminal sequence.
std::string Shown_Utf8(std::string_view text);

// The text of a box (code page 437, ';' separating its lines) as one line
// in UTF-8: its lines without the blanks around them, empty ones left out,
// joined by a blank.
std::string Box_Text_Line(std::string_view text);

// Writes "quarn: " and the text of a box as one line.
void Batch_Note(std::string_view text);

// A question in batch mode: with --yes the line, followed by " J", and the
// answer 'J'; otherwise the line with the reason, and the run ends with
// Exit_No_Answer (nothing is saved).
char Batch_Question(std::string_view text);
