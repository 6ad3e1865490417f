// orakel: the order checker as a command-line program.
#include <string>
#include <vector>

#include "checker/orakel.h"

int main(int argc, char **argv) {
  std::vector<std::string> args(argv, argv + argc);
  orakel::checker c;
  return c.run(args);
}
