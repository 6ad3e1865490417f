// A generator of large synthetic orders files for the order checker's
// benchmark: many parties and units with a realistic mix of orders.
#pragma once

#include <cstdint>
#include <string>

namespace gen_orders {

struct settings {
  int parties = 5;
  int units = 50000;          // over all parties
  int orders_per_unit = 10;   // lines per unit block, comments included
  std::uint32_t seed = 1;
};

// The whole orders file (CP437 bytes, line feeds).
std::string generate(const settings &s);

}  // namespace gen_orders
