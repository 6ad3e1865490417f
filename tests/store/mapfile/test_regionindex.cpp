// quick_region_list, Goto_Region and the consistency check.
#include "tests/store/mapfile/mapfile_fixture.h"

namespace {

class Index_Test : public Map_File_Test {};

TEST_F(Index_Test, TheNewestNodeOfACoordinateWins) {
  Index_Add(1, 2, 7);
  Index_Add(3, 4, 8);
  Index_Add(1, 2, 9);
  Index_Add(-1, -2, 10);
  EXPECT_EQ(Index_Find(1, 2), 9);
  EXPECT_EQ(Index_Find(3, 4), 8);
  EXPECT_EQ(Index_Find(-1, -2), 10);
  EXPECT_EQ(Index_Find(2, 1), -1);
  EXPECT_EQ(Index_Find(-2, -1), -1);
  EXPECT_EQ(quick_region_list.nodes.size(), 4u);
  Index_Clear();
  EXPECT_EQ(Index_Find(1, 2), -1);
}

TEST_F(Index_Test, GotoRegionFindsTheFirstRecordOrLeavesAPseudoRegion) {
  Add(0, 0);
  Add(5, 5);
  Add(7, 1);
  ASSERT_TRUE(Goto_Region(5, 5));
  EXPECT_EQ(World.LRegion->RecNo(), 2);
  EXPECT_EQ(World.Region.Name.Str(), "R5_5");
  // The last record has lists of its own.
  World.LRegion->Go(3);
  World.Region.Objects = Create_Object_List("R7_1");
  World.LRegion->Replace();
  ASSERT_FALSE(Goto_Region(9, 9));
  EXPECT_TRUE(World.LRegion->Eof());
  EXPECT_EQ(World.Region.X, 9);
  EXPECT_EQ(World.Region.Y, 9);
  EXPECT_EQ(World.Region.Status, -1);
  EXPECT_EQ(World.Region.Name.Str(), "R7_1");  // the rest is the last record's
  EXPECT_EQ(World.Region.Own_Units, nullptr);  // but not its lists
  EXPECT_EQ(World.Region.Objects, nullptr);
  EXPECT_EQ(World.LRegion->Count(), 3);
  // After a deletion the walk still finds what is there.
  World.LRegion->Go(1);
  World.LRegion->Delete();
  EXPECT_TRUE(Goto_Region(7, 1));
  EXPECT_EQ(World.LRegion->RecNo(), 2);
  EXPECT_FALSE(Goto_Region(0, 0));
}

// The lookup gives the walk's answers however LRegion changes between two
// calls: appended, deleted, moved and duplicated regions.
TEST_F(Index_Test, GotoRegionFollowsEveryChangeOfTheList) {
  Add(0, 0);
  Add(5, 5);
  ASSERT_FALSE(Goto_Region(8, 8));
  Add(8, 8);  // appended after a lookup, without the index
  ASSERT_TRUE(Goto_Region(8, 8));
  EXPECT_EQ(World.LRegion->RecNo(), 3);
  Add(5, 5);  // a second record with the same coordinates: the first wins
  ASSERT_TRUE(Goto_Region(5, 5));
  EXPECT_EQ(World.LRegion->RecNo(), 2);
  // A record whose coordinates are replaced moves in the lookup as well.
  World.Region.X = 9;
  World.LRegion->Replace();
  ASSERT_TRUE(Goto_Region(8, 8));
  EXPECT_EQ(World.LRegion->RecNo(), 3);
  ASSERT_TRUE(Goto_Region(9, 5));
  EXPECT_EQ(World.LRegion->RecNo(), 2);
  ASSERT_TRUE(Goto_Region(5, 5));
  EXPECT_EQ(World.LRegion->RecNo(), 4);
  World.LRegion->Delete();
  EXPECT_FALSE(Goto_Region(5, 5));
  EXPECT_TRUE(World.LRegion->Eof());
  EXPECT_EQ(World.Region.Name.Str(), "R8_8");  // the last record's rest
}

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
