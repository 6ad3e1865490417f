/*
 * Runs the program at ORAKEL_PATH as a child process in a scratch folder and cuts out of its
 * output the parts that tests compare. The helpers write the orders as f.txt, run the program
 * through scratch::run, and pass the captured text to from_processing or between. E and W build
 * the expected message lines in the same form.
 */
#include "orakel_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_dir.h"

namespace orakel_test {

namespace {

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

scratch::scratch() {
  dir_ = Make_Scratch_Dir("orakel_test").string();
}

scratch::~scratch() { Remove_Scratch_Dir(dir_); }

std::string scratch::write(const std::string &name, const std::string &content) const {
  std::ofstream f(dir_ + "/" + name, std::ios::binary);
  f << content;
  return name;
}

result scratch::run(const std::vector<std::string> &args, const std::string &input) const {
  write(".stdin", input);
  return run_stdin_from(args, dir_ + "/.stdin");
}

result scratch::run_stdin_from(const std::vector<std::string> &args,
                               const std::string &in_path) const {
  const std::string out_path = dir_ + "/.stdout", err_path = dir_ + "/.stderr";
  std::vector<std::string> argv_s;
  argv_s.push_back(ORAKEL_PATH);
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  // Holds pointers into the strings of argv_s, so argv_s must be complete before this loop and
  // stay unchanged until execv; growing it could move the strings.
  std::vector<char *> argv;
  for (auto &a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int i = open(in_path.c_str(), O_RDONLY);
    int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before chdir, so a relative in_path still counts from the caller's
    // folder. _exit leaves without running the parent's exit handlers or flushing its copied stdio
    // buffers.
    if (i < 0 || o < 0 || e < 0 || chdir(dir_.c_str()) != 0) _exit(127);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // The output files are read only after the child has ended, when they are complete.
  waitpid(pid, &status, 0);
  result r;
  // A child ended by a signal gives -1; one that could not be set up or started gives 127.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  return r;
}

std::string from_processing(const std::string &text) {
  std::size_t p = text.find("Verarbeite Datei");
  return p == std::string::npos ? text : text.substr(p);
}

std::string one_unit(const std::vector<std::string> &lines) {
  std::string s = "PARTEI 1 pw\nEINHEIT 1\n";
  for (const auto &l : lines) s += l + "\n";
  return s + "NAECHSTER\n";
}

// The search for last begins behind first, so an earlier occurrence does not count. A missing
// marker yields a text naming it, which then shows up in the failed comparison.
std::string between(const std::string &text, const std::string &first, const std::string &last) {
  std::size_t a = text.find(first);
  if (a == std::string::npos) return "<no '" + first + "'>";
  a += first.size();
  std::size_t b = text.find(last, a);
  if (b == std::string::npos) return "<no '" + last + "'>";
  return text.substr(a, b - a);
}

run_out check(const std::string &file, std::vector<std::string> options) {
  scratch s;
  s.write("f.txt", file);
  options.insert(options.begin(), {"-s", "-q"});
  options.push_back("f.txt");
  auto r = s.run(options);
  return {r.status, from_processing(r.out)};
}

// The newline that begins the end marker is not part of the result.
std::string messages(const std::string &file, std::vector<std::string> options) {
  return between(check(file, std::move(options)).text, "Verarbeite Datei `f.txt'.\n",
                 "\nEs wurden Befehle");
}

namespace {
std::string message_line(int line, const std::string &kind, const std::string &message,
                         const std::string &text) {
  return "f.txt:" + std::to_string(line) + ": " + kind + ": " + message + ".\n  `" + text + "'\n";
}
}  // namespace

std::string E(int line, const std::string &message, const std::string &text) {
  return message_line(line, "Fehler", message, text);
}
std::string W(int line, const std::string &message, const std::string &text) {
  return message_line(line, "Warnung", message, text);
}

// The end marker has no indentation, so blanks in front of the echoed NAECHSTER remain at the end
// of the result.
std::string unit1_output(const std::string &file) {
  scratch s;
  s.write("f.txt", file);
  auto r = s.run({"-s", "-q", "-m", "-e", "f.txt"});
  return between(r.out, "    EINHEIT 1\n", "NAECHSTER\n");
}

}  // namespace orakel_test
