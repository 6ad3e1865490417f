// The map file's boxes and windows: the run-time error of a map that cannot
// be read whole, the box of a map that cannot be saved, the map's bar in the
// loading window, and the consistency check of the index in its window.
#include "client/views/loading.h"
#include "client/views/mapfileview.h"
#include "tests/program_exit.h"
#include "tests/store/mapfile_fixture.h"
#include "toolkit/screen.h"

namespace {

TEST_F(Map_File_Test, AFileThatCannotBeWrittenShowsTheBoxAndKeepsTheOldOne) {
  Add(0, 0);
  Map_File.name = "fehlt/QUARN1.DAT";
  EXPECT_THROW(Save_Map(), platform::Input_Exhausted);
  EXPECT_NE(Screen_Text().find("Kartendaten nicht scheibbar"), std::string::npos) << Screen_Text();
  Fresh();
  Add(0, 0);
  Map_File.name = "fehlt/QUARN1.DAT";
  Answer();
  EXPECT_FALSE(Save_Map());
  // The region buffer and the list position are as before.
  EXPECT_EQ(World.LRegion->RecNo(), 1);
}

TEST_F(Map_File_Test, ATruncatedLastRecordEndsTheProgramWithARunTimeError) {
  Write_File("QUARN1.DAT", Record(Saved_Region(1, 1, "A")) + std::string(40, 'x'));
  EXPECT_EQ(Exit_Code_Of([] { Load_Map(); }), 100);
  EXPECT_NE(Screen_Text().find("Programmhalt."), std::string::npos) << Screen_Text();
  EXPECT_NE(Screen_Text().find("unvollständig"), std::string::npos);
}

TEST_F(Map_File_Test, AFailedReadEndsTheProgramInsteadOfLosingTheRestOfTheMap) {
  // A read error (here at the first record) would load part of the map,
  // and the shutdown would then save that part over the whole file.
  Map_File.name = "/proc/self/mem";
  EXPECT_EQ(Exit_Code_Of([] { Load_Map(); }), 100);
  EXPECT_NE(Screen_Text().find("Programmhalt."), std::string::npos) << Screen_Text();

  // A directory of the map's name cannot be opened: no map, no message.
  Fresh();
  std::filesystem::create_directory("QUARN1.DAT");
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
  ASSERT_EQ(Load_Map(Loading_Bar(Bar_Map)), 0);
  EXPECT_EQ(b->Text(27, 21, 53, 21), std::string(27, '.'));
  EXPECT_EQ(b->Text(27, 24, 53, 24), std::string(27, ' '));
  Loading_Progress(Bar_Orders, 1, 3);
  EXPECT_EQ(b->Text(27, 27, 53, 27), std::string(9, '.') + std::string(18, ' '));
  Close_Loading_Window();
  Flush_Screen();
  EXPECT_EQ(b->Text(25, 19, 55, 29).find("Karte"), std::string::npos);
}

// ------------------------------------------------------------ index check

class Index_Test : public Map_File_Test {};

TEST_F(Index_Test, ConsistentListsAreReportedOk) {
  for (int i = 0; i < 300; ++i) Add(i % 20, i / 20);
  World.LRegion->Go(17);
  const TRegion before = World.Region;
  EXPECT_THROW(Index_Check(), platform::Input_Exhausted);
  std::string screen = Screen_Text();
  EXPECT_NE(screen.find("interner Konsistenzcheck:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Listen ok"), std::string::npos);
  Fresh();
  for (int i = 0; i < 300; ++i) Add(i % 20, i / 20);
  World.LRegion->Go(17);
  Answer();
  EXPECT_EQ(Index_Check(), 0);
  EXPECT_EQ(World.LRegion->RecNo(), 17);
  EXPECT_EQ(World.Region.X, before.X);
  EXPECT_EQ(World.Region.Y, before.Y);
}

TEST_F(Index_Test, DifferencesAreReportedOneByOne) {
  Add(0, 0);
  Add(1, 0);
  Add(2, 0);
  // A deleted region keeps its node; a region appended without the index
  // is unknown to it.
  World.LRegion->Go(2);
  World.LRegion->Delete();
  Reset_Region(true);
  World.Region.X = 8;
  World.Region.Y = 9;
  World.LRegion->Appende();
  EXPECT_THROW(Index_Check(), platform::Input_Exhausted);
  EXPECT_NE(Screen_Text().find("Region 1/0 nicht in LRegion^"), std::string::npos) << Screen_Text();
  Fresh();
  Add(0, 0);
  Add(1, 0);
  World.LRegion->Go(2);
  World.LRegion->Delete();
  Reset_Region(true);
  World.Region.X = 8;
  World.Region.Y = 9;
  World.LRegion->Appende();
  Answer();  // the node of 1/0
  EXPECT_THROW(Index_Check(), platform::Input_Exhausted);
  EXPECT_NE(Screen_Text().find("Region 8/9 nicht in quick_region_list"), std::string::npos) << Screen_Text();
  Fresh();
  Add(0, 0);
  Add(1, 0);
  World.LRegion->Go(2);
  World.LRegion->Delete();
  Reset_Region(true);
  World.Region.X = 8;
  World.Region.Y = 9;
  World.LRegion->Appende();
  Answer();
  Answer();
  EXPECT_EQ(Index_Check(), 2);
}

}  // namespace
