// quick_region_list, Goto_Region and the steps of the consistency check.
#include "tests/store/mapfile_fixture.h"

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

// A world of many regions, and worlds made anew again and again (every start
// of a test or benchmark): each lookup gives the newest record of its
// coordinates, and the index of a new world holds that world's only.
TEST_F(Index_Test, LargeWorldsAndWorldsMadeAnew) {
  for (int round = 0; round < 40; ++round) {
    Index_Clear();
    const int side = round % 8 == 0 ? 120 : 3;  // 14,400 regions now and then
    for (int x = -side; x < side; x += 2)
      for (int y = -side; y < side; y += 3) Index_Add(static_cast<int16_t>(x), static_cast<int16_t>(y), x * 1000 + y);
    Index_Add(-1, -1, -1);  // a node that leads nowhere is found as such
    for (int x = -side; x < side; ++x)
      for (int y = -side; y < side; ++y) {
        const bool added = (x + side) % 2 == 0 && (y + side) % 3 == 0;
        const int32_t want = x == -1 && y == -1 ? -1 : added ? x * 1000 + y : -1;
        ASSERT_EQ(Index_Find(static_cast<int16_t>(x), static_cast<int16_t>(y)), want) << x << "," << y;
      }
  }
  Index_Add(0, 0, 5);
  Index_Add(0, 0, 6);
  EXPECT_EQ(Index_Find(0, 0), 6);
}

// After a deletion the records behind it move up; the deleted one's
// coordinates lead nowhere.
TEST_F(Index_Test, ForgettingARecordRenumbersTheOthers) {
  Index_Add(1, 1, 1);
  Index_Add(2, 2, 2);
  Index_Add(3, 3, 3);
  Index_Add(4, 4, 2);  // a second node of record 2
  Index_Forget_Record(2);
  EXPECT_EQ(Index_Find(1, 1), 1);
  EXPECT_EQ(Index_Find(2, 2), -1);
  EXPECT_EQ(Index_Find(3, 3), 2);
  EXPECT_EQ(Index_Find(4, 4), -1);
  ASSERT_EQ(quick_region_list.nodes.size(), 4u);
  EXPECT_EQ(quick_region_list.nodes[1].Rec, -1);
  EXPECT_EQ(quick_region_list.nodes[2].Rec, 2);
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

TEST_F(Index_Test, TheCheckStepsGoOverEveryNodeThenEveryRecord) {
  Add(0, 0);             // known to both
  Index_Add(1, 0, 2);    // a node without a region
  Add(3, 0);
  Reset_Region(true);    // a region without a node
  World.Region.X = 8;
  World.Region.Y = 9;
  World.LRegion->Appende();
  World.LRegion->Go(1);
  const int presents = b->Presents();
  const std::vector<TIndex_Step> steps = Index_Check_Steps();
  struct Step {
    int x, y;
    bool node, found;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> got;
  for (const TIndex_Step& s : steps) got.push_back({s.X, s.Y, s.node, s.found});
  const std::vector<Step> expected = {
      {3, 0, true, true}, {1, 0, true, false}, {0, 0, true, true},    // the nodes, newest first
      {0, 0, false, true}, {3, 0, false, true}, {8, 9, false, false},  // the records in order
  };
  EXPECT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
    EXPECT_TRUE(got[i] == expected[i]) << i << ": " << got[i].x << "/" << got[i].y << " " << got[i].node
                                       << " " << got[i].found;
  EXPECT_EQ(World.LRegion->RecNo(), 1);
  EXPECT_EQ(World.Region.X, 0);
  EXPECT_EQ(b->Presents(), presents) << "the store shows nothing";
}

}  // namespace
