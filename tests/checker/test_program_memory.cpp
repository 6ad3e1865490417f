// Memory for the unit records running out ends the run the documented way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "checker/program.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(CheckerRobustness, RunningOutOfMemoryEndsWithStatusOne) {
  const Scratch_Dir dir("orakel_memory");
  const std::string path = dir / "orders.txt";
  {
    std::ofstream f(path, std::ios::binary);
    f << "PARTEI 1 pw\n";
    for (int i = 1; i <= 200; ++i) f << "EINHEIT " << i << "\nARBEITEN\n";
    f << "NAECHSTER\n";
  }
  {
    orakel::outstream out, err;
    // Room for a few records' copies only.
    int status = orakel::run_program({"orakel", "-s", "-q", path}, out, err, 1000);
    EXPECT_EQ(status, 1);
    const std::string tail = "Kein freier Speicher mehr.\n";
    ASSERT_GE(out.text().size(), tail.size());
    EXPECT_EQ(out.text().substr(out.text().size() - tail.size()), tail);
    EXPECT_EQ(out.text().find("Es wurden Befehle"), std::string::npos);
  }
  {
    orakel::outstream out, err;  // -m takes no memory for records
    EXPECT_EQ(orakel::run_program({"orakel", "-s", "-q", "-m", path}, out, err, 1000), 0);
  }
}

}  // namespace
