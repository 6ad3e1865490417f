// Load_Map and Save_Map: the 100-byte records field by field, the rules of
// loading and saving, the order of the records and the failures.
#include "tests/program_exit.h"
#include "tests/store/mapfile/mapfile_fixture.h"
#include "toolkit/screen.h"

namespace {

// A record as a saved file holds it after a run: every field set, the
// reserved bytes and the unused name characters carrying values.
TRegion Saved_Region(int x, int y, const char* name) {
  // The values are ones that Load_Map leaves alone, since the round trip compares every byte. A
  // value that loading corrects would make the written file differ.
  TRegion r;
  r.X = static_cast<int16_t>(x);
  r.Y = static_cast<int16_t>(y);
  // The fill has to come before Set, which would otherwise lose the name; the Z's that remain show
  // whether the unused characters survive the round trip.
  std::memset(r.Name.text, 'Z', sizeof r.Name.text);  // characters behind the length
  r.Name.Set(name);
  r.Terrain = 0x05;
  r.Trees = -300;
  r.Peasants = 32000;
  r.Peasant_Silver = 1234567;
  r.Wage = 14;
  r.Horses = 77;
  r.Luxury_Good = 53;
  r.Status = 212;
  r.Foreign_Guards = 12;
  r.Own_Castle = true;
  r.Foreign_Castle = true;
  // The highest value here that loading keeps: 101 and 150 come back as 0.
  r.Road = 100;
  r.Recruits = 31;
  r.Luxury_Demand = -2;
  // Loading works this out again as a twentieth of the silver, so it must agree: 1234567 / 20 =
  // 61728.
  r.Entertainment = 1234567 / 20;
  r.Peasants_Before = 31000;
  r.Peasants_Now = -1;
  r.Reserved_80 = 0xA5;
  r.Highlight_A = 3;
  r.Reserved_83 = 1;
  r.Highlight_B = -7;
  for (int i = 0; i < 13; ++i) r.Reserved_87[i] = static_cast<uint8_t>(0xF0 + i);
  return r;
}

TEST_F(Map_File_Test, ASavedFileReadsAndWritesBackByteForByte) {
  std::string file = Record(Saved_Region(3, -4, "Kornau")) + Record(Saved_Region(-1, 2, "Eichenrode")) +
                     Record(Saved_Region(40, 40, "Ultima Thule 15"));
  Write_File("QUARN1.DAT", file);
  ASSERT_EQ(Load_Map(), 0);
  EXPECT_EQ(World.LRegion->Count(), 3);
  EXPECT_FALSE(World.Map_Changed);
  // Record numbers start at 1, and (-1,2) is the second record of the file.
  EXPECT_EQ(Index_Find(-1, 2), 2);
  ASSERT_TRUE(Save_Map());
  EXPECT_EQ(File_Bytes("QUARN1.DAT"), file);
  // Offsets of a few fields, little-endian.
  EXPECT_EQ(Get16(file, 0), 3);
  EXPECT_EQ(Get16(file, 2), -4);
  // The name is stored as a length byte at 4 and its characters from 5 on; "Kornau" has six.
  EXPECT_EQ(file[4], 6);
  EXPECT_EQ(file.substr(5, 6), "Kornau");
  EXPECT_EQ(Get16(file, 34), 212);
  // The 13 reserved bytes run from 87 to 99 and so close the 100-byte record.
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
  // A wrong value on purpose: loading replaces it with 2000 / 20 = 100.
  r.Entertainment = 12345;
  std::string rec = Record(r);
  // These bytes lie in the three stored list pointers. Whatever the file says, the loaded region
  // must have null there, as the lists of an earlier run are gone.
  for (int at : {54, 58, 62}) rec[static_cast<size_t>(at)] = 0x11;  // handles of an old run
  TRegion land = Saved_Region(2, 1, "Land");
  land.Road = 101;
  Write_File("QUARN1.DAT", rec + Record(land));
  ASSERT_EQ(Load_Map(), 0);
  World.LRegion->Go(1);
  const TRegion& g = World.Region;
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
  // Set after Fresh, which clears World, and before Load_Map, which then marks every region it
  // reads.
  World.Mark_All = true;
  Write_File("QUARN1.DAT", rec + Record(land));
  ASSERT_EQ(Load_Map(), 0);
  for (int n = 1; n <= 2; ++n) {
    World.LRegion->Go(n);
    EXPECT_TRUE(World.Region.Marked);
  }
}

TEST_F(Map_File_Test, SavingDatesThisTurnsRegionsAndClearsTheTotals) {
  World.Turn_Code = 301;
  Add(0, 0, Status_Current);
  // A reference to the buffer, which still holds the region just added. Replace below writes the
  // changes back into the list before the next Add reuses the buffer.
  TRegion& g = World.Region;
  g.Own_Silver = 500;
  g.Own_Persons = 10;
  g.Foreign_Persons = 4;
  g.Own_Guards = 3;
  g.Foreign_Guards = 2;
  g.Own_Mage = g.Own_Ship = g.Foreign_Ship = g.Own_Castle = g.Foreign_Castle = true;
  g.Marked = true;
  World.LRegion->Replace();
  Add(1, 0, Status_Current, '~');
  Add(2, 0, 211);
  Add(3, 0, Status_Neighbour);
  ASSERT_TRUE(Save_Map());
  std::string f = File_Bytes("QUARN1.DAT");
  ASSERT_EQ(f.size(), 400u);
  TRegion s = Decode(f, 0);
  // Status_Current has a meaning during this turn alone, so the file gets the turn code 301 in its
  // place.
  EXPECT_EQ(s.Status, 301);
  EXPECT_EQ(s.Own_Silver, 0);
  EXPECT_EQ(s.Own_Persons, 0);
  EXPECT_EQ(s.Foreign_Persons, 0);
  EXPECT_EQ(s.Own_Guards, 0);
  EXPECT_FALSE(s.Own_Mage);
  EXPECT_FALSE(s.Own_Ship);
  EXPECT_FALSE(s.Foreign_Ship);
  EXPECT_FALSE(s.Marked);
  // Foreign guards and both castle flags are kept in the file, while the own guards and the other
  // totals are zeroed.
  EXPECT_EQ(s.Foreign_Guards, 2);
  EXPECT_TRUE(s.Own_Castle);
  EXPECT_TRUE(s.Foreign_Castle);
  EXPECT_EQ(static_cast<uint8_t>(f[52]), 1);  // booleans as 1
  EXPECT_EQ(Decode(f, 1).Status, 0);          // ocean
  // A region dated in an earlier turn keeps its date; the neighbour after it, like the ocean
  // before, is saved with 0.
  EXPECT_EQ(Decode(f, 2).Status, 211);
  EXPECT_EQ(Decode(f, 3).Status, 0);
  // The records in memory keep status and totals.
  World.LRegion->Go(1);
  EXPECT_EQ(World.Region.Status, 1);
  EXPECT_EQ(World.Region.Own_Silver, 500);
  EXPECT_TRUE(World.Region.Marked);
}

TEST_F(Map_File_Test, AChangedMapIsSortedByYThenX) {
  const std::vector<std::pair<int, int>> added = {{2, 1}, {1, 1}, {0, 2}, {-3, -1}, {5, 0}, {-4999, 3}};
  for (auto [x, y] : added) Add(x, y, 211);
  // The unchanged pass goes first because the list is not built again in between: its order must
  // still be the one in which the regions were added.
  for (bool changed : {false, true}) {
    World.Map_Changed = changed;
    ASSERT_TRUE(Save_Map());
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
  // The key is Y + 5000 followed by X + 5000, each padded to seven characters. For (-5000,12) that
  // is 0005012 and 0000000, so comparing text compares Y first and then X.
  EXPECT_EQ(Map_Sort_Key(0, 0), "00050000005000");
  EXPECT_EQ(Map_Sort_Key(-5000, 12), "00050120000000");
  // -5001 + 5000 = -1, and the sign takes up one of the seven places.
  EXPECT_EQ(Map_Sort_Key(-5001, 0), "0005000-000001");
  EXPECT_EQ(Map_Sort_Key(0, -5010).substr(0, 7), "-000010");
  // Below -5000 the keys sort as text: before every other key.
  EXPECT_LT(Map_Sort_Key(0, -5010), Map_Sort_Key(0, -5000));
}

TEST_F(Map_File_Test, AnEmptyMapWritesAnEmptyFile) {
  Write_File("QUARN1.DAT", "old contents");
  ASSERT_TRUE(Save_Map());
  EXPECT_TRUE(std::filesystem::exists("QUARN1.DAT"));
  EXPECT_EQ(File_Bytes("QUARN1.DAT"), "");
}

TEST_F(Map_File_Test, MissingFileLeavesTheMapEmpty) {
  EXPECT_EQ(Load_Map(), 2);
  EXPECT_EQ(World.LRegion->Count(), 0);
  // No screen output at all: a missing map is a normal first start, not an error to report.
  EXPECT_EQ(b->Presents(), 0);
}

TEST_F(Map_File_Test, AFileUnderAnotherLetterCaseIsReadAndWrittenBack) {
  Write_File("quarn1.dat", Record(Saved_Region(1, 2, "Klein")));
  ASSERT_EQ(Load_Map(), 0);
  EXPECT_EQ(World.LRegion->Count(), 1);
  ASSERT_TRUE(Save_Map());
  // Saving goes to the name found on disk; a second file in capitals would leave two maps side by
  // side.
  EXPECT_FALSE(std::filesystem::exists("QUARN1.DAT"));
  EXPECT_EQ(File_Bytes("quarn1.dat").size(), 100u);
}

TEST_F(Map_File_Test, AFileThatCannotBeWrittenShowsTheBoxAndKeepsTheOldOne) {
  Add(0, 0);
  Map_File.name = "fehlt/QUARN1.DAT";
  // With no key waiting, the box runs out of input and throws while it is still on the screen, so
  // its text can be read. The second half answers the box to get at the return value.
  EXPECT_THROW(Save_Map(), platform::Input_Exhausted);
  EXPECT_NE(Screen_Text().find("Kartendaten nicht scheibbar"), std::string::npos) << Screen_Text();
  Fresh();
  Add(0, 0);
  Map_File.name = "fehlt/QUARN1.DAT";
  // Must follow Fresh, as keys pushed earlier would be waiting in the replaced screen.
  Answer();
  EXPECT_FALSE(Save_Map());
  // The region buffer and the list position are as before.
  EXPECT_EQ(World.LRegion->RecNo(), 1);
}

TEST_F(Map_File_Test, ATruncatedLastRecordEndsTheProgramWithARunTimeError) {
  Write_File("QUARN1.DAT", Record(Saved_Region(1, 1, "A")) + std::string(40, 'x'));
  // The 40 bytes after the first full record are not dropped silently: the program ends with code
  // 100.
  EXPECT_EQ(Exit_Code_Of([] { Load_Map(); }), 100);
  EXPECT_NE(Screen_Text().find("Programmhalt."), std::string::npos) << Screen_Text();
  EXPECT_NE(Screen_Text().find("unvollständig"), std::string::npos);
}

TEST_F(Map_File_Test, AFailedReadEndsTheProgramInsteadOfLosingTheRestOfTheMap) {
  // A read error (here at the first record) would load part of the map,
  // and the shutdown would then save that part over the whole file.
  Map_File.name = "/proc/self/mem";
  // On Linux this file opens, but reading at address 0 fails, which gives a read error without a
  // damaged disk.
  EXPECT_EQ(Exit_Code_Of([] { Load_Map(); }), 100);
  EXPECT_NE(Screen_Text().find("Programmhalt."), std::string::npos) << Screen_Text();

  // A directory of the map's name cannot be opened: no map, no message.
  Fresh();
  std::filesystem::create_directory("QUARN1.DAT");
  // Load_Map returns 0 for success and otherwise an error code, here 5, where the missing file
  // gave 2.
  EXPECT_EQ(Load_Map(), 5);
  EXPECT_EQ(World.LRegion->Count(), 0);
}

TEST_F(Map_File_Test, TheLoadingWindowShowsTheMapBar) {
  std::string file;
  for (int i = 0; i < 30; ++i) file += Record(Saved_Region(i, 0, "X"));
  Write_File("QUARN1.DAT", file);
  Open_Loading_Window();
  EXPECT_EQ(b->Text(26, 20, 54, 20), "         Karte lesen         ");
  EXPECT_EQ(b->Text(26, 23, 54, 23), "    Computerreport lesen     ");
  EXPECT_EQ(b->Text(26, 26, 54, 26), "        Befehle lesen        ");
  EXPECT_EQ(b->Text(27, 21, 53, 21), std::string(27, ' '));
  ASSERT_EQ(Load_Map(), 0);
  // The bar is 27 columns wide, and 30 records must still end with it exactly full.
  EXPECT_EQ(b->Text(27, 21, 53, 21), std::string(27, '.'));
  EXPECT_EQ(b->Text(27, 24, 53, 24), std::string(27, ' '));
  Loading_Progress(Bar_Orders, 1, 3);
  // One third of 27 columns is 9 dots.
  EXPECT_EQ(b->Text(27, 27, 53, 27), std::string(9, '.') + std::string(18, ' '));
  Close_Loading_Window();
  // Without the flush the backend might still hold the picture with the window.
  Flush_Screen();
  EXPECT_EQ(b->Text(25, 19, 55, 29).find("Karte"), std::string::npos);
}

}  // namespace
