// orakel, the program: the command line, the banner, the loop over the files
// and the summary, over the checker.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "checker/output.h"

namespace orakel {

// Runs orakel with these arguments (the program name first), writing on
// `out` and `err`, which stand for standard output and standard error;
// returns the exit status.  `memory_limit` bounds the memory of the unit
// records, as a machine with little memory would.
int run_program(const std::vector<std::string> &args, outstream &out, outstream &err,
                std::size_t memory_limit = static_cast<std::size_t>(-1));

}  // namespace orakel
