// Child programs, the search path and the environment.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs a program directly (no shell) with its standard output (and standard
// error) redirected into a file.  `program` is found like Search_Program;
// `args` are the arguments after the program name.  The child's standard input
// is /dev/null; an empty output_file leaves the output where it is.  Returns
// the exit status (128 + the signal when a signal ended it; signal_out then
// holds the signal, else 0), or -1 when the program could not be started;
// errno_out then holds the reason.  The
// program and the output file are CP437 names; the arguments reach the child
// exactly as given, so a file name among them is passed as Os_Name(name).
int Run_Program(const std::string& program, const std::vector<std::string>& args,
                const std::string& output_file, int* errno_out = nullptr, int* signal_out = nullptr);

// The full name of a file found along PATH (or the name itself when it
// contains a '/' and exists); empty when not found.  In each directory the
// exact name is tried first, then a case-insensitive match (Find_File).  The
// current directory is searched only where PATH names it; callers that look
// there first call Find_File before.  Directories of PATH whose names have
// no CP437 form are passed over: a name found there could not be given back.
std::string Search_Path(const std::string& name);
// The same for programs: only executable files count.
std::string Search_Program(const std::string& name);

std::string Get_Env(const char* name);  // empty when unset

// Whether the program's standard error goes to a terminal.
bool Stderr_Is_Terminal();

}  // namespace platform
