// gen_orders: writes a large synthetic orders file.
//   gen_orders [-u UNITS] [-o ORDERS_PER_UNIT] [-p PARTIES] [-s SEED] [FILE]
// Without FILE the orders go to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/gen_orders/gen_orders.h"

int main(int argc, char **argv) {
  gen_orders::settings s;
  const char *file = nullptr;
  for (int i = 1; i < argc; ++i) {
    // Reads the argument after the option and moves i on to it, so the loop does not take the
    // number for a file name. Text that does not start with a number counts as 0.
    auto value = [&](int &into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a number\n", argv[0], argv[i]);
        std::exit(1);
      }
      into = std::atoi(argv[++i]);
    };
    if (!std::strcmp(argv[i], "-u")) value(s.units);
    else if (!std::strcmp(argv[i], "-o")) value(s.orders_per_unit);
    else if (!std::strcmp(argv[i], "-p")) value(s.parties);
    else if (!std::strcmp(argv[i], "-s")) {
      int seed = 0;
      value(seed);
      s.seed = static_cast<std::uint32_t>(seed);
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "usage: %s [-u UNITS] [-o ORDERS_PER_UNIT] [-p PARTIES] [-s SEED] [FILE]\n",
                   argv[0]);
      return 1;
    } else file = argv[i];
  }
  std::string text = gen_orders::generate(s);
  // Binary mode keeps the bare line feeds on systems that would translate them.
  std::FILE *f = file ? std::fopen(file, "wb") : stdout;
  if (!f) {
    std::perror(file);
    return 1;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands before ok so that the file is closed even after a short write; it also writes
  // out buffered data, so its failure counts.
  if (file) ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : 1;
}
