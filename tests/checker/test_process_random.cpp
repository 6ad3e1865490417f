// The checker on random input: random bytes and random orders never crash
// it, and its counts agree with the lines it prints.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "checker/checker.h"
#include "random_orders.h"

namespace {

std::size_t count(const std::string &text, const std::string &what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

orakel::check_options options_of(unsigned flags) {
  orakel::check_options o;
  o.echo_it = flags & 1;
  o.mem_scarce = flags & 2;
  o.show_warnings = !(flags & 4);
  return o;
}

// A check of one text, echo and messages in memory on one stream.
struct run {
  orakel::outstream out;
  orakel::checker check;
  run(const std::string &data, unsigned flags) : check(options_of(flags), out, &out) {
    check.input().open_memory(data);
    check.check("mem");
  }
};

TEST(CheckerRobustness, RandomInputIsReadSafelyAndCountedAsPrinted) {
  std::mt19937 rng(20240601u);
  for (int i = 0; i < 3000; ++i) {
    std::string data = orakel_test::random_orders(rng);
    unsigned flags = static_cast<unsigned>(i) % 8;
    run c(data, flags);
    const std::string &out = c.out.text();
    SCOPED_TRACE("case " + std::to_string(i));
    ASSERT_GE(c.check.error_count(), 0);
    ASSERT_GE(c.check.warning_count(), 0);
    // Every error is printed; warnings unless hidden.
    ASSERT_EQ(count(out, ": Fehler: "), static_cast<std::size_t>(c.check.error_count()));
    if (!(flags & 4))
      ASSERT_EQ(count(out, ": Warnung: "), static_cast<std::size_t>(c.check.warning_count()));
    else
      ASSERT_EQ(count(out, ": Warnung: "), 0u);
    // The bookkeeping is released at the end of every file.
    ASSERT_EQ(c.check.units().records(), 0u);
    ASSERT_EQ(c.check.units().memory_used(), 0u);
    ASSERT_LE(c.check.input().order().size(), 1023u);
  }
}

TEST(CheckerRobustness, RandomBytesAreReadSafely) {
  std::mt19937 rng(7u);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 3000);
  for (int i = 0; i < 1500; ++i) {
    std::string data = "PARTEI 1 x\nEINHEIT 1\n";
    int n = len(rng);
    for (int j = 0; j < n; ++j) data += static_cast<char>(byte(rng));
    run c(data, static_cast<unsigned>(i) % 4);
    ASSERT_EQ(count(c.out.text(), ": Fehler: "), static_cast<std::size_t>(c.check.error_count()));
    ASSERT_EQ(c.check.faction_count(), 1);
  }
}

}  // namespace
