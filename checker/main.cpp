// orakel: the order checker as a command-line program.
#include <string>
#include <vector>

#include "checker/program.h"

int main(int argc, char **argv) {
  orakel::outstream out(1), err(2);
  return orakel::run_program(std::vector<std::string>(argv, argv + argc), out, err);
}
