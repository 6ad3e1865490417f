// Read_Map_File and Write_Map_File: the 100-byte records field by field,
// the rules of loading and saving, the order of the records, the progress
// and the failures.
#include "tests/store/mapfile_fixture.h"

namespace {

// Checks how map records pass between the list World.LRegion and a file of 100-byte records, and
// which fields loading and saving change on purpose. A test builds the file with Record and
// Saved_Region, or the list with Add, then calls Read_Map_File or Write_Map_File and looks at
// World.Region or at the bytes, often through Decode. Reading answers 0 for success, 2 for a
// missing file and 100 for a record it could not read whole. World.Region is the list's buffer, so
// Go has to reload it before stored values are checked.
TEST_F(Map_File_Test, ASavedFileReadsAndWritesBackByteForByte) {
  std::string file = Record(Saved_Region(3, -4, "Kornau")) + Record(Saved_Region(-1, 2, "Eichenrode")) +
                     Record(Saved_Region(40, 40, "Ultima Thule 15"));
  Write_File("QUARN1.DAT", file);
  ASSERT_EQ(Read_Map_File(), 0);
  EXPECT_EQ(World.LRegion->Count(), 3);
  EXPECT_FALSE(World.Map_Changed);
  // Loading fills the index too: these coordinates belong to the second record of the file, and
  // record numbers start at 1.
  EXPECT_EQ(Index_Find(-1, 2), 2);
  ASSERT_TRUE(Write_Map_File());
  EXPECT_EQ(File_Bytes("QUARN1.DAT"), file);
  // Offsets of a few fields, little-endian.
  EXPECT_EQ(Get16(file, 0), 3);
  EXPECT_EQ(Get16(file, 2), -4);
  // A name is stored as a length byte followed by its text: 6 at offset 4, then the six letters
  // from offset 5.
  EXPECT_EQ(file[4], 6);
  EXPECT_EQ(file.substr(5, 6), "Kornau");
  EXPECT_EQ(Get16(file, 34), 212);
  EXPECT_EQ(static_cast<uint8_t>(file[87]), 0xF0);
}

TEST_F(Map_File_Test, LoadingResetsWhatMeansNothingInAFile) {
  TRegion r = Saved_Region(1, 1, "Meer");
  r.Terrain = '~';
  r.Road = 150;
  r.Marked = true;
  r.Unit_Order = 5;
  r.Reserved_82 = 7;
  r.Reserved_83 = 0;
  r.Reserved_86 = 9;
  r.Peasant_Silver = 2000;
  r.Entertainment = 12345;
  std::string rec = Record(r);
  // A nonzero byte in each of the three fields makes sure that the null pointers expected below
  // come from the loading, not from the file.
  for (int at : {54, 58, 62}) rec[static_cast<size_t>(at)] = 0x11;  // handles of an old run
  TRegion land = Saved_Region(2, 1, "Land");
  land.Road = 101;
  Write_File("QUARN1.DAT", rec + Record(land));
  ASSERT_EQ(Read_Map_File(), 0);
  World.LRegion->Go(1);
  const TRegion& g = World.Region;
  // The name is dropped for the '~' record, while "Land" below keeps its own. The road values 150
  // and 101 both come back as 0.
  EXPECT_EQ(g.Name.Str(), "");
  EXPECT_EQ(g.Road, 0);
  EXPECT_FALSE(g.Marked);
  EXPECT_EQ(g.Unit_Order, 0);
  EXPECT_EQ(g.Reserved_82, 0);
  EXPECT_EQ(g.Reserved_83, 1);
  EXPECT_EQ(g.Reserved_86, 0);
  EXPECT_EQ(g.Entertainment, 100);
  EXPECT_EQ(g.Own_Units, nullptr);
  EXPECT_EQ(g.Foreign_Units, nullptr);
  EXPECT_EQ(g.Objects, nullptr);
  World.LRegion->Go(2);
  EXPECT_EQ(World.Region.Road, 0);
  EXPECT_EQ(World.Region.Name.Str(), "Land");

  Fresh();
  // The first load cleared a mark stored in the file. With Mark_All set, the same records must all
  // come out marked, so the mark follows the world and not the file.
  World.Mark_All = true;
  Write_File("QUARN1.DAT", rec + Record(land));
  ASSERT_EQ(Read_Map_File(), 0);
  for (int n = 1; n <= 2; ++n) {
    World.LRegion->Go(n);
    EXPECT_TRUE(World.Region.Marked);
  }
}

TEST_F(Map_File_Test, SavingDatesThisTurnsRegionsAndClearsTheTotals) {
  World.Turn_Code = 301;
  Add(0, 0, Status_Current);
  TRegion& g = World.Region;
  g.Own_Silver = 500;
  g.Own_Persons = 10;
  g.Foreign_Persons = 4;
  g.Own_Guards = 3;
  g.Foreign_Guards = 2;
  g.Own_Mage = g.Own_Ship = g.Foreign_Ship = g.Own_Castle = g.Foreign_Castle = true;
  g.Marked = true;
  World.LRegion->Replace();
  // An ocean region is written with status 0 even when it belongs to the current turn, where the
  // land region before it gets the turn code 301.
  Add(1, 0, Status_Current, '~');
  Add(2, 0, 211);
  Add(3, 0, Status_Neighbour);
  ASSERT_TRUE(Write_Map_File());
  std::string f = File_Bytes("QUARN1.DAT");
  ASSERT_EQ(f.size(), 400u);
  TRegion s = Decode(f, 0);
  EXPECT_EQ(s.Status, 301);
  EXPECT_EQ(s.Own_Silver, 0);
  EXPECT_EQ(s.Own_Persons, 0);
  EXPECT_EQ(s.Foreign_Persons, 0);
  EXPECT_EQ(s.Own_Guards, 0);
  EXPECT_FALSE(s.Own_Mage);
  EXPECT_FALSE(s.Own_Ship);
  EXPECT_FALSE(s.Foreign_Ship);
  EXPECT_FALSE(s.Marked);
  // Not every foreign value is cleared: guards and castles are written as they are, persons and
  // ships are not.
  EXPECT_EQ(s.Foreign_Guards, 2);
  EXPECT_TRUE(s.Own_Castle);
  EXPECT_TRUE(s.Foreign_Castle);
  EXPECT_EQ(static_cast<uint8_t>(f[52]), 1);  // booleans as 1
  EXPECT_EQ(Decode(f, 1).Status, 0);          // ocean
  EXPECT_EQ(Decode(f, 2).Status, 211);
  EXPECT_EQ(Decode(f, 3).Status, 0);
  // The records in memory keep status and totals.
  World.LRegion->Go(1);
  // Go has loaded the record from the list again, so these values show that saving changed only
  // what went into the file.
  EXPECT_EQ(World.Region.Status, 1);
  EXPECT_EQ(World.Region.Own_Silver, 500);
  EXPECT_TRUE(World.Region.Marked);
}

TEST_F(Map_File_Test, AChangedMapIsSortedByYThenX) {
  const std::vector<std::pair<int, int>> added = {{2, 1}, {1, 1}, {0, 2}, {-3, -1}, {5, 0}, {-4999, 3}};
  for (auto [x, y] : added) Add(x, y, 211);
  // The unchanged map is saved first and must keep the order of adding. In the sorted pass {-4999,
  // 3} comes last despite its small x, because y is compared first.
  for (bool changed : {false, true}) {
    World.Map_Changed = changed;
    ASSERT_TRUE(Write_Map_File());
    std::string f = File_Bytes("QUARN1.DAT");
    std::vector<std::pair<int, int>> order;
    for (size_t i = 0; i < added.size(); ++i) order.emplace_back(Decode(f, i).X, Decode(f, i).Y);
    if (changed)
      EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{-3, -1}, {5, 0}, {1, 1}, {2, 1}, {0, 2}, {-4999, 3}}));
    else
      EXPECT_EQ(order, added);
  }
}

TEST_F(Map_File_Test, SortKeys) {
  // A key is y + 5000 and then x + 5000, each filled up to seven characters: x = -5000 and y = 12
  // give "0005012" and "0000000". Below -5000 the minus sign takes one of the seven places.
  EXPECT_EQ(Map_Sort_Key(0, 0), "00050000005000");
  EXPECT_EQ(Map_Sort_Key(-5000, 12), "00050120000000");
  EXPECT_EQ(Map_Sort_Key(-5001, 0), "0005000-000001");
  EXPECT_EQ(Map_Sort_Key(0, -5010).substr(0, 7), "-000010");
  // Below -5000 the keys sort as text: before every other key.
  EXPECT_LT(Map_Sort_Key(0, -5010), Map_Sort_Key(0, -5000));
}

TEST_F(Map_File_Test, AnEmptyMapWritesAnEmptyFile) {
  // The old contents make sure that saving an empty map empties the file instead of leaving it
  // untouched.
  Write_File("QUARN1.DAT", "old contents");
  ASSERT_TRUE(Write_Map_File());
  EXPECT_TRUE(std::filesystem::exists("QUARN1.DAT"));
  EXPECT_EQ(File_Bytes("QUARN1.DAT"), "");
}

TEST_F(Map_File_Test, MissingFileLeavesTheMapEmpty) {
  EXPECT_EQ(Read_Map_File(), 2);
  EXPECT_EQ(World.LRegion->Count(), 0);
  EXPECT_EQ(b->Presents(), 0);
}

TEST_F(Map_File_Test, AFileUnderAnotherLetterCaseIsReadAndWrittenBack) {
  Write_File("quarn1.dat", Record(Saved_Region(1, 2, "Klein")));
  ASSERT_EQ(Read_Map_File(), 0);
  EXPECT_EQ(World.LRegion->Count(), 1);
  // Saving must reuse the name found when reading. A new QUARN1.DAT beside quarn1.dat would leave
  // two maps where file names differ by case.
  ASSERT_TRUE(Write_Map_File());
  EXPECT_FALSE(std::filesystem::exists("QUARN1.DAT"));
  EXPECT_EQ(File_Bytes("quarn1.dat").size(), 100u);
}

TEST_F(Map_File_Test, ARecordThatCannotBeReadWholeIsReportedNotTakenForTheEnd) {
  // A truncated last record or a read that fails inside the file: the map
  // would be incomplete, and saving it would lose the rest for good.
  const struct {
    const char* name;
    std::string bytes;  // the file written first (none for a special file)
    std::string error;
  } cases[] = {
      {"QUARN1.DAT", Record(Saved_Region(1, 1, "A")) + std::string(40, 'x'),
       "Kartendatei QUARN1.DAT: der letzte Satz ist unvollständig."_cp},
      {"/proc/self/mem", "", "Kartendatei /proc/self/mem: Lesefehler."_cp},
  };
  // The first file has 140 bytes, one whole record and 40 left over. The special file can be
  // opened, but reading at its start fails; its empty bytes field keeps the test from writing to
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (!c.bytes.empty()) Write_File(c.name, c.bytes);
    Map_File.name = c.name;
    EXPECT_EQ(Read_Map_File(), 100);
    EXPECT_EQ(Map_File.read_error, c.error);
    EXPECT_EQ(b->Presents(), 0) << "the store shows nothing";
  }
}

TEST_F(Map_File_Test, ReadingReportsItsProgressUpToTheWholeFile) {
  std::string file;
  for (int i = 0; i < 3; ++i) file += Record(Saved_Region(i, 0, "X"));
  Write_File("QUARN1.DAT", file);
  std::vector<std::pair<int64_t, int64_t>> calls;
  ASSERT_EQ(Read_Map_File([&](int64_t done, int64_t size) { calls.emplace_back(done, size); }), 0);
  // Three records give four calls: one with 0 before the first record and one after each, so the
  // last reaches the full size.
  const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 300}, {100, 300}, {200, 300}, {300, 300}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(b->Presents(), 0);
}

}  // namespace
