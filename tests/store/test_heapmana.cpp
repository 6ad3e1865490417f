// The unsorted record lists in memory: numbering, the current record and the
// buffer, the end position, Delete, Replace, Locate, names and registration.
#include <random>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Checks unsorted lists through their shared record buffer: Appende and Replace store what buf
// holds, and moving to a record loads it back into buf. Tests therefore set buf before storing and
// read it after moving. Make builds a numbered list and Contents walks it from the top to the end
// position. The closing random test compares a long run of operations with a plain vector.
class Liste_Test : public Store_Test {
 protected:
  TTest_Rec buf;
  std::unique_ptr<THMListe> Make(int records) {
    auto l = std::make_unique<THMListe>(THM_Kind::UR, &buf, sizeof buf, Rec_Key);
    for (int i = 1; i <= records; ++i) {
      buf = Make_Rec(i);
      l->Appende();
    }
    return l;
  }
  // Moves the current record: afterwards the list is at the end position with the last record in
  // buf. An empty list is at its end at once and gives an empty vector.
  std::vector<int> Contents(THMListe& l) {
    std::vector<int> out;
    l.GoTop();
    while (!l.Eof()) {
      out.push_back(buf.n);
      l.Skip(1);
    }
    return out;
  }
};

TEST_F(Liste_Test, AppendeMakesTheNewRecordCurrentAndNumbersFromOne) {
  auto l = Make(0);
  for (int i = 1; i <= 3; ++i) {
    buf = Make_Rec(i * 10);
    l->Appende();
    EXPECT_EQ(l->Count(), i);
    EXPECT_EQ(l->RecNo(), i);
    EXPECT_EQ(buf.n, i * 10);
    EXPECT_FALSE(l->Eof());
  }
  l->Go(2);
  EXPECT_EQ(buf.n, 20);
  EXPECT_EQ(l->RecNo(), 2);
  EXPECT_FALSE(l->Bof());
  l->GoTop();
  EXPECT_TRUE(l->Bof());
  EXPECT_EQ(buf.n, 10);
  l->GoBottom();
  EXPECT_EQ(buf.n, 30);
}

TEST_F(Liste_Test, SkipPastTheLastRecordGivesTheEndPositionWithTheLastRecordInTheBuffer) {
  auto l = Make(3);
  l->GoTop();
  std::vector<int> seen;
  while (!l->Eof()) {
    seen.push_back(buf.n);
    l->Skip(1);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // The end position is Count + 1, here 4, and the buffer keeps record 3. Stepping back one
  // therefore reaches the record already in the buffer.
  EXPECT_EQ(l->RecNo(), 4);
  EXPECT_EQ(buf.n, 3);
  l->Skip(-1);  // back from the end position: the last record
  EXPECT_EQ(l->RecNo(), 3);
  EXPECT_EQ(buf.n, 3);
  l->Skip(-2);
  EXPECT_EQ(buf.n, 1);
  l->Skip(0);
  EXPECT_EQ(l->RecNo(), 1);
}

TEST_F(Liste_Test, AnEmptyListStaysAsItIsOnGoTopAndGoBottom) {
  auto l = Make(0);
  buf = Make_Rec(77);
  // On an empty list these two calls are no error and leave the buffer untouched, unlike Delete or
  // Replace.
  l->GoTop();
  l->GoBottom();
  EXPECT_TRUE(l->Eof());
  EXPECT_EQ(l->RecNo(), 0);
  EXPECT_EQ(buf.n, 77);
  EXPECT_FALSE(l->Locate("Satz"));
}

TEST_F(Liste_Test, DeleteRenumbersAndPicksTheFollowingRecord) {
  // In the first case record 4 moves up to number 3 and becomes current. In the third, number 5 is
  // kept while only four records remain, which is the end position.
  struct Case {
    int count, deleted;
    std::vector<int> left;
    int recno_after, buffer_after;
  };
  const Case cases[] = {
      {5, 3, {1, 2, 4, 5}, 3, 4},  // the following record takes the number
      {5, 1, {2, 3, 4, 5}, 1, 2},
      {5, 5, {1, 2, 3, 4}, 5, 4},  // the last: end position, new last in buffer
      {1, 1, {}, 0, 1},            // the only one: the list is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " records, delete " << c.deleted);
    auto l = Make(c.count);
    l->Go(c.deleted);
    l->Delete();
    EXPECT_EQ(l->Count(), c.count - 1);
    EXPECT_EQ(l->RecNo(), c.recno_after);
    EXPECT_EQ(buf.n, c.buffer_after);
    // Must be the last check, because the walk changes both the position and the buffer.
    EXPECT_EQ(Contents(*l), c.left);
  }
}

TEST_F(Liste_Test, ReplaceChangesTheCurrentRecordAndKeepsItsPlace) {
  auto l = Make(4);
  l->Go(3);
  buf.n = 333;
  l->Replace();
  EXPECT_EQ(l->RecNo(), 3);
  EXPECT_EQ(Contents(*l), (std::vector<int>{1, 2, 333, 4}));
}

TEST_F(Liste_Test, StringRecordsCostTheirLengthAndComeBackWhole) {
  TText_Line line;
  THMListe l(THM_Kind::US, &line, sizeof line);
  // Measured after the constructor, so the list's control entry isn't counted.
  int64_t before = Heap_Held();
  const std::string texts[] = {"", "a", std::string(255, 'x'), "Bäume  :"_cp};
  for (const auto& t : texts) {
    line = t;
    l.Appende();
  }
  // A string costs its length byte, its characters and 8 bytes more: 9 + 10 + 264 + 17 = 300 in
  // total. The umlaut is one byte in CP437, so the last text has 8 characters.
  EXPECT_EQ(Heap_Held() - before, (1 + 8) + (2 + 8) + (256 + 8) + (9 + 8));
  for (int i = 0; i < 4; ++i) {
    // Overwrites the buffer so that the comparison can succeed only if Go really loads the record.
    line = "garbage";
    l.Go(i + 1);
    EXPECT_EQ(line.Str(), texts[i]);
  }
  l.Go(2);
  line = "longer now";
  l.Replace();
  EXPECT_EQ(Heap_Held() - before, (1 + 8) + (11 + 8) + (256 + 8) + (9 + 8));
  l.Clear();
  EXPECT_EQ(Heap_Held(), before);
  EXPECT_EQ(l.Count(), 0);
}

// Bit five (0x20) separates upper from lower case ASCII letters, so "SATZ" matches "Satz". "Satz
// 1" also begins the keys of records 10 to 12, but the lowest number wins. A miss leaves the end
// position with the last record in the buffer.
TEST_F(Liste_Test, LocateMatchesKeyPrefixesIgnoringBitFive) {
  auto l = Make(12);  // keys "Satz 1" .. "Satz 12"
  struct Case {
    std::string text;
    bool found;
    int record;
  };
  const Case cases[] = {
      {"Satz 1", true, 1},  // the first record whose key begins so
      {"SATZ 12", true, 12},  // on the last record
      {"satz 7", true, 7},
      {"", true, 1},        // the empty prefix
      {"Satz 13", false, 0},
      {"Satz 12 und mehr", false, 0},  // longer than every key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(l->Locate(c.text), c.found);
    EXPECT_EQ(HM_Found(), c.found);
    if (c.found) {
      EXPECT_EQ(buf.n, c.record);
      EXPECT_EQ(l->RecNo(), c.record);
    } else {
      EXPECT_TRUE(l->Eof());
      EXPECT_EQ(buf.n, 12);
    }
  }
}

// A pending name serves one list and is then used up. It is cut to 50 characters, and the number
// counts unnamed lists only: the fourth list is NONAME 2.
TEST_F(Liste_Test, ListsTakeThePendingNameOrANonameNumber) {
  HM_Set_Name("LTest");
  auto a = Make(0);
  auto b = Make(0);
  HM_Set_Name(std::string(60, 'N'));
  auto c = Make(0);
  auto d = Make(0);
  EXPECT_EQ(a->List_Name(), "LTest");
  EXPECT_EQ(b->List_Name(), "NONAME -  1");
  EXPECT_EQ(c->List_Name(), std::string(50, 'N'));
  EXPECT_EQ(d->List_Name(), "NONAME -  2");
  EXPECT_EQ(HeapMana.lists_alive, 4);

  // The control list holds one 120-byte entry per list, in creation order.
  THMListe* control = HeapMana_Control_List();
  ASSERT_EQ(control->Count(), 4);
  EXPECT_EQ(control->Record_Size(), 120);
  control->Go(2);
  EXPECT_EQ(HeapMana.control_buffer.List, b->Id());
  // Makes the list's own entry current in the control list and loads it into the shared
  // control_buffer.
  b->Find_Control_Entry();
  EXPECT_EQ(control->RecNo(), 2);
  b.reset();
  EXPECT_EQ(control->Count(), 3);
  EXPECT_EQ(HeapMana.lists_alive, 3);
  d->Find_Control_Entry();
  // Removing the second entry moves the fourth to number 3, so entry numbers can't be kept across
  // a list's destruction.
  EXPECT_EQ(control->RecNo(), 3);
  EXPECT_EQ(HeapMana.control_buffer.Name.Str(), "NONAME -  2");
}

TEST_F(Liste_Test, SpeichermodeStoresOneToThreeAndOtherwiseZero) {
  auto l = Make(0);
  EXPECT_EQ(l->Speichermode(), 2);
  // Values outside 1 to 3 become 0 instead of being clamped: 4 gives 0, not 3.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {4, 0}, {-1, 0}, {255, 0}};
  for (auto [given, stored] : cases) {
    Set_Speichermode(l.get(), given);
    EXPECT_EQ(l->Speichermode(), stored) << given;
  }
}

// Random appends, deletes, replaces and jumps against a plain vector; a
// large list so that the index and its compaction are exercised.
TEST_F(Liste_Test, RandomOperationsKeepNumberingAndContents) {
  auto l = Make(0);
  std::vector<int> model;
  // A fixed seed repeats the same run each time. Four in ten steps append and two delete, so the
  // list grows to about 8000 records.
  std::mt19937 rng(7);
  int next = 1;
  for (int step = 0; step < 40000; ++step) {
    int op = static_cast<int>(rng() % 10);
    if (op < 4 || model.empty()) {
      buf = Make_Rec(next);
      l->Appende();
      model.push_back(next++);
    } else if (op < 6) {
      int n = static_cast<int>(rng() % model.size()) + 1;
      l->Go(n);
      l->Delete();
      model.erase(model.begin() + (n - 1));
      // With no record left there is no current one to compare.
      if (model.empty()) continue;
      // Deleting number 5 of 5 leaves four records and the end position 5, with model[3] in the
      // buffer. Deleting number 2 keeps number 2, now the following record.
      int expect_cur = n > static_cast<int>(model.size()) ? static_cast<int>(model.size()) + 1 : n;
      ASSERT_EQ(l->RecNo(), expect_cur);
      ASSERT_EQ(buf.n, model[std::min<size_t>(n, model.size()) - 1]);
    } else if (op < 7) {
      int n = static_cast<int>(rng() % model.size()) + 1;
      l->Go(n);
      // Filled after Go, since Go loads the old record into the buffer.
      buf = Make_Rec(next);
      l->Replace();
      model[n - 1] = next++;
    } else {
      int n = static_cast<int>(rng() % model.size()) + 1;
      l->Go(n);
      ASSERT_EQ(buf.n, model[n - 1]) << "step " << step;
      // Skipping from the last record would reach the end position, where the model has no
      // element.
      if (n < static_cast<int>(model.size())) {
        l->Skip(1);
        ASSERT_EQ(buf.n, model[n]);
      }
    }
    ASSERT_EQ(l->Count(), static_cast<int>(model.size()));
  }
  EXPECT_EQ(Contents(*l), model);
}

}  // namespace
