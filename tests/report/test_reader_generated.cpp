// A report of the generator of large reports reads without any warning and
// gives the world it describes.
#include "platform/process.h"
#include "tests/report/report_fixture.h"

namespace {

class Generated_Test : public Report_Test {};

TEST_F(Generated_Test, AGeneratedReportReadsWithoutAWarning) {
  int rc = platform::Run_Program(GEN_REPORT_PATH, {"-w", "12", "-h", "9", "-o", "2", "-f", "3", "-t", "40"},
                                 "REPORT.TXT");
  ASSERT_EQ(rc, 0);
  ASSERT_TRUE(Reader.file.Open("REPORT.TXT"));
  Reader.file_name = "REPORT.TXT";
  Read_Report_File();  // a box would wait for a key and throw
  EXPECT_EQ(b->Presents(), 0);
  EXPECT_EQ(World.Report_Turn, 40);
  EXPECT_EQ(World.Stats.Own_Units, 12 * 9 * 2);
  EXPECT_EQ(World.Stats.Foreign_Units, 12 * 9 * 3);
  // The square and the ring of neighbours around it.
  EXPECT_EQ(World.LRegion->Count(), 12 * 9 + 2 * 12 + 2 * 9);
  int described = 0;
  for (World.LRegion->GoTop(); !World.LRegion->Eof(); World.LRegion->Skip(1))
    if (World.Region.Status == 1) ++described;
  EXPECT_EQ(described, 12 * 9);
  EXPECT_GT(World.Stats.Castles[0][0] + World.Stats.Ships[0][0], 0);
  EXPECT_GT(Texts(World.LEreignisse).size(), 100u);
}

TEST_F(Generated_Test, AWriteThatFailsIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_NE(platform::Run_Program(GEN_REPORT_PATH, {"-w", "30", "-h", "30", "/dev/full"}, "out.txt"), 0);
  EXPECT_NE(platform::Run_Program(GEN_REPORT_PATH, {"-w", "30", "-h", "30"}, "/dev/full"), 0);
}

TEST_F(Generated_Test, UnitCountsBeyondTheLimitAreRefusedBeforeWriting) {
  // -o and -f count units per region: 25,000 each on 100 x 100 regions would
  // be half a billion units, hundreds of gigabytes.
  EXPECT_EQ(platform::Run_Program(GEN_REPORT_PATH, {"-o", "25000", "-f", "25000", "big.txt"}, "out.txt"), 2);
  EXPECT_FALSE(std::filesystem::exists("big.txt"));
  EXPECT_EQ(platform::Run_Program(GEN_REPORT_PATH, {"-w", "5000", "-h", "5000", "-o", "2147483647", "big.txt"},
                                  "out.txt"),
            2);
  EXPECT_FALSE(std::filesystem::exists("big.txt"));
}

}  // namespace
