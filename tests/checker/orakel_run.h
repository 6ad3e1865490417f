// Runs the built orakel binary on small orders files in a scratch folder.
#pragma once

#include <string>
#include <vector>

namespace orakel_test {

struct result {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh scratch folder per test; files are written and the program run in it.
class scratch {
 public:
  scratch();
  ~scratch();
  const std::string &dir() const { return dir_; }
  // Writes a file (bytes as given) and returns its name relative to the folder.
  std::string write(const std::string &name, const std::string &content) const;
  // Runs orakel with these arguments (the program name is added) in the
  // folder, with `input` on standard input.
  result run(const std::vector<std::string> &args, const std::string &input = "") const;
  // The same with standard input opened from this path (a folder, say).
  result run_stdin_from(const std::vector<std::string> &args, const std::string &in_path) const;

 private:
  std::string dir_;
};

// The output from the first "Verarbeite Datei" line on (the banner left out);
// the whole text when there is no such line.
std::string from_processing(const std::string &text);

// An orders file of one party and unit 1, with these lines between the
// EINHEIT line (line 2) and NAECHSTER.
std::string one_unit(const std::vector<std::string> &lines);

// The lines of `text` after `first` up to (not including) `last`.
std::string between(const std::string &text, const std::string &first, const std::string &last);

// Runs orakel -s -q, the options and f.txt on the file: its exit status and
// what it printed from the processing line on.
struct run_out {
  int status;
  std::string text;
};
run_out check(const std::string &file, std::vector<std::string> options);

// The message lines alone, without the file line and the summary.
std::string messages(const std::string &file, std::vector<std::string> options = {});

// An error or warning line of f.txt as orakel prints it.
std::string E(int line, const std::string &message, const std::string &text);
std::string W(int line, const std::string &message, const std::string &text);

// Runs orakel -s -q -m -e on the file and returns what it printed between
// the echo of "EINHEIT 1" and the echo of "NAECHSTER": the messages and echo
// lines of unit 1's orders.
std::string unit1_output(const std::string &file);

}  // namespace orakel_test
