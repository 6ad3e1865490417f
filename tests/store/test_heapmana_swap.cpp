// Swapping under a memory budget: lists larger than the budget walked in
// every direction, the swap request rule, the swap modes and windows, the
// swap files and their names.
#include <random>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Runs record lists against a small heap budget and checks that what does not fit goes to swap
// files and comes back unchanged. Swap_Test supplies one record buffer, buf, shared by the lists
// from Make: a move in one of them overwrites it, so it must be read before another list is
// touched. The usual path is Budget_For, then Make or Fill, whose appends push records out, then
// Go or Contents, which bring them back. Windows and swap states are checked before a list is read
// through, because reading moves the window. The last tests repeat this with lists that share an
// arena.
constexpr int Rec_Cost = sizeof(TTest_Rec) + HM_Links_Unsorted;  // 40 bytes a node

class Swap_Test : public Store_Test {
 protected:
  TTest_Rec buf;

  // A budget with room for about `records` test records above the reserve
  // (the control list's entries included).
  void Budget_For(int records) {
    // Budget_For(200) allows 200 * 40 = 8000 bytes for nodes and 4 * 128 = 512 bytes for control
    // entries on top of the reserve. Call it before filling a list, as the appends themselves have
    // to force the swapping.
    Heap_Set_Budget(HM_Default_Reserve + 4 * (120 + 8) + static_cast<int64_t>(records) * Rec_Cost);
  }
  std::unique_ptr<THMListe> Make(int records, int first = 1) {
    auto l = std::make_unique<THMListe>(THM_Kind::UR, &buf, sizeof buf, Rec_Key);
    Fill(*l, records, first);
    return l;
  }
  // Fill(l, 3, 101) appends 101, 102 and 103. The list must be bound to buf, because Appende takes
  // the record from the list's own buffer.
  void Fill(THMListe& l, int records, int first = 1) {
    for (int i = 0; i < records; ++i) {
      buf = Make_Rec(first + i);
      l.Appende();
    }
  }
  // Works only for lists bound to buf. It leaves the list at its end position, so checks of the
  // current record or the window have to come first.
  std::vector<int> Contents(THMListe& l) {
    std::vector<int> out;
    l.GoTop();
    while (!l.Eof()) {
      out.push_back(buf.n);
      l.Skip(1);
    }
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(Swap_Test, AListTenTimesTheBudgetReadsBackForwardsBackwardsAndAtRandom) {
  Budget_For(200);
  // 2000 nodes need 80000 bytes where about 8000 are allowed, so the appends cannot finish without
  // swapping.
  auto l = Make(2000);
  EXPECT_EQ(l->Count(), 2000);
  EXPECT_TRUE(l->Has_Swap_File());
  EXPECT_EQ(Swap_Files(), (std::set<std::string>{"hm0.tmp"}));
  EXPECT_EQ(l->Swap_File_Name(), (dir / "hm0.tmp").string());
  EXPECT_LE(Heap_Held(), Heap_Budget());
  EXPECT_LT(l->Window_Last() - l->Window_First() + 1, 200);

  EXPECT_EQ(Contents(*l), Range(1, 2000));

  std::vector<int> back;
  l->GoBottom();
  // Bof is already true on record 1, so the number is taken before the test; testing at the top of
  // the loop would lose record 1.
  for (;;) {
    back.push_back(buf.n);
    if (l->Bof()) break;
    l->Skip(-1);
  }
  std::vector<int> expect = Range(1, 2000);
  std::reverse(expect.begin(), expect.end());
  EXPECT_EQ(back, expect);

  std::mt19937 rng(3);
  for (int i = 0; i < 1000; ++i) {
    int n = static_cast<int>(rng() % 2000) + 1;
    l->Go(n);
    ASSERT_EQ(buf.n, n);
    ASSERT_EQ(std::string(buf.text), "Satz " + std::to_string(n));
    ASSERT_EQ(l->RecNo(), n);
  }
  EXPECT_LE(Heap_Held(), Heap_Budget());
  EXPECT_TRUE(l->Locate("Satz 1999"));
  EXPECT_EQ(buf.n, 1999);

  l.reset();
  EXPECT_TRUE(Swap_Files().empty());
}

TEST_F(Swap_Test, TheSwapModePlacesTheWindowAroundTheRecord) {
  Budget_For(200);
  auto l = Make(2000);
  for (int mode : {3, 2, 1}) {
    SCOPED_TRACE(mode);
    Set_Speichermode(l.get(), mode);
    // Both ends are visited first so that record 1000 lies outside the window and Go has to load a
    // new one. A window already holding it would tell nothing about the mode.
    l->Go(2000);
    l->Go(1);
    l->Go(1000);  // outside the window in every mode
    int first = l->Window_First(), last = l->Window_Last();
    EXPECT_LE(first, 1000);
    EXPECT_GE(last, 1000);
    EXPECT_GT(last - first, 50);
    if (mode == 3) {
      EXPECT_EQ(first, 1000);
    } else if (mode == 1) {
      EXPECT_EQ(last, 1000);
    } else {
      // A window with an even number of records cannot have equal sides: 901 to 1100 has 99
      // records before 1000 and 100 after it, a difference of 1.
      EXPECT_LE(std::abs((1000 - first) - (last - 1000)), 1);
    }
    EXPECT_EQ(buf.n, 1000);
  }
}

TEST_F(Swap_Test, ListsInModeZeroAreNeverSwappedOut) {
  Budget_For(100);
  auto pinned = Make(0);
  // The mode is set while the list is still empty, so none of the 60 appends can swap it out. Both
  // lists together need 120 nodes where about 100 fit, so something has to give way, and only the
  // other list may.
  Set_Speichermode(pinned.get(), 0);
  Fill(*pinned, 60);
  auto other = Make(60, 1001);  // takes its memory from itself only
  EXPECT_FALSE(pinned->Has_Swap_File());
  EXPECT_EQ(pinned->Window_Last() - pinned->Window_First() + 1, 60);
  EXPECT_TRUE(other->Has_Swap_File());
  EXPECT_EQ(Contents(*pinned), Range(1, 60));
  EXPECT_EQ(Contents(*other), Range(1001, 1060));
}

TEST_F(Swap_Test, TheSwapRequestPicksTheOldestThenTheLargestWindow) {
  // held bytes are window records * 32; more than 512 bytes count
  struct Case {
    const char* what;
    int age_a, recs_a, mode_a, age_b, recs_b;
    char chosen;  // 'A', 'B' or '-' for none
  };
  // 30 records hold 960 bytes, 63 hold 2016 and 16 exactly 512, which is not above the limit. Age
  // decides first, size only between equal ages, and the order of the lists when both are equal:
  // ages 3 and 1 choose A with 960 bytes over B with 2016.
  const Case cases[] = {
      {"same age: the larger window", 1, 30, 2, 1, 63, 'B'},
      {"the older list though smaller", 3, 30, 2, 1, 63, 'A'},
      {"a later older list wins", 1, 63, 2, 3, 30, 'B'},
      {"a tie: the first list", 2, 30, 2, 2, 30, 'A'},
      {"mode 0 is never taken", 5, 63, 0, 1, 30, 'B'},
      {"512 bytes are too few", 9, 16, 2, 9, 16, '-'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = Make(c.recs_a);
    auto b = Make(c.recs_b);
    Set_Speichermode(a.get(), c.mode_a);
    // The ages are set last, directly before the request, because a request changes them itself.
    a->Set_Age(static_cast<uint16_t>(c.age_a));
    b->Set_Age(static_cast<uint16_t>(c.age_b));
    EXPECT_EQ(Swap_Request(), c.chosen != '-');
    // This must stand before the calls of Contents, which bring the records of the chosen list
    // back into memory.
    EXPECT_EQ(a->Swapped_Out(), c.chosen == 'A');
    EXPECT_EQ(b->Swapped_Out(), c.chosen == 'B');
    // The chosen list starts again at age 1; the others holding more than
    // 512 bytes have aged by one.
    auto aged = [](int age, int recs) { return recs * 32 > 512 ? age + 1 : age; };
    // Mode 0 does not stop the ageing: in the fifth case A cannot be chosen, yet its 2016 bytes
    // take it from age 5 to 6. In the last case both lists stay at 9.
    EXPECT_EQ(a->Age(), c.chosen == 'A' ? 1 : aged(c.age_a, c.recs_a));
    EXPECT_EQ(b->Age(), c.chosen == 'B' ? 1 : aged(c.age_b, c.recs_b));
    EXPECT_EQ(Contents(*a), Range(1, c.recs_a));
    EXPECT_EQ(Contents(*b), Range(1, c.recs_b));
  }
}

TEST_F(Swap_Test, SwapFilesTakeTheFirstFreeNameAndGoWithClearAndDone) {
  // A file of someone else under the first name is passed over and kept.
  {
    std::FILE* f = std::fopen((dir / "hm0.tmp").c_str(), "wb");
    std::fputs("fremd", f);
    std::fclose(f);
  }
  HM_Set_Name("Gleich");
  auto a = Make(40);
  HM_Set_Name("Gleich");  // names only appear in texts
  auto b = Make(40, 501);
  a->Swap_Out();
  b->Swap_Out();
  EXPECT_EQ(Swap_Files(), (std::set<std::string>{"hm0.tmp", "hm1.tmp", "hm2.tmp"}));
  EXPECT_EQ(a->Swap_File_Name(), (dir / "hm1.tmp").string());
  EXPECT_EQ(b->Swap_File_Name(), (dir / "hm2.tmp").string());
  // The file holds the bare records without their links: 40 * 32 = 1280 bytes, not 40 * 40 = 1600.
  EXPECT_EQ(std::filesystem::file_size(dir / "hm1.tmp"), 40 * sizeof(TTest_Rec));
  EXPECT_EQ(Contents(*a), Range(1, 40));
  EXPECT_EQ(Contents(*b), Range(501, 540));

  // Clear removes the file while the list object lives on, and its file name becomes empty. The
  // file of b goes with the object itself.
  a->Clear();
  EXPECT_EQ(a->Swap_File_Name(), "");
  EXPECT_EQ(Swap_Files(), (std::set<std::string>{"hm0.tmp", "hm2.tmp"}));
  b.reset();
  EXPECT_EQ(Swap_Files(), (std::set<std::string>{"hm0.tmp"}));
  std::FILE* f = std::fopen((dir / "hm0.tmp").c_str(), "rb");
  // Eight zero bytes with at most seven read keep the text terminated for the comparison. The
  // count of 5 shows that nothing was added to the file.
  char text[8] = {};
  ASSERT_EQ(std::fread(text, 1, 7, f), 5u);
  std::fclose(f);
  EXPECT_STREQ(text, "fremd");
}

TEST_F(Swap_Test, WithoutLokalTheFilesLieInTheCurrentDirectory) {
  ::unsetenv("LOKAL");
  // The working directory belongs to the whole process, so the old one is kept and set again;
  // otherwise later tests would run in this test's directory.
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto l = Make(40);
  l->Swap_Out();
  EXPECT_EQ(l->Swap_File_Name(), "hm0.tmp");
  EXPECT_TRUE(std::filesystem::exists(dir / "hm0.tmp"));
  // A change of directory does not lose the file.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(Contents(*l), Range(1, 40));
  // The removal has to reach the file in dir, although the reported name is relative and the
  // process stands elsewhere by now.
  l.reset();
  EXPECT_FALSE(std::filesystem::exists(dir / "hm0.tmp"));
}

TEST_F(Swap_Test, StringRecordsAreSwappedWithTheirWholeBufferSize) {
  Budget_For(100);
  TText_Line line;
  THMListe l(THM_Kind::US, &line, sizeof line);
  // The lengths vary from record to record: number 49 ends in 49 stars, number 50 in none. A text
  // read back with its neighbour's length would therefore differ.
  auto text = [](int i) { return "Zeile " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '*'); };
  for (int i = 1; i <= 300; ++i) {
    line = text(i);
    l.Appende();
  }
  ASSERT_TRUE(l.Has_Swap_File());
  // Writes out the part still in memory as well, so that the file covers all 300 records: 300 *
  // 256 = 76800 bytes, however short the texts are.
  l.Swap_Out();
  EXPECT_EQ(std::filesystem::file_size(dir / "hm0.tmp"), 300u * 256u);
  for (int i = 300; i >= 1; i -= 7) {
    l.Go(i);
    ASSERT_EQ(line.Str(), text(i));
  }
}

// Deletes and replaces while parts of the lists are in their swap files:
// two lists against two plain vectors.
TEST_F(Swap_Test, RandomOperationsOnTwoSwappingListsKeepTheirContents) {
  Budget_For(120);
  // The second list has a buffer of its own, so that loading a record of one list cannot overwrite
  // what the other has just loaded.
  TTest_Rec other_buf;
  auto a = Make(0);
  THMListe b(THM_Kind::UR, &other_buf, sizeof other_buf);
  std::vector<int> ma, mb;
  std::mt19937 rng(11);
  // Appends and replaces in both lists draw from this one counter, so no number occurs twice and a
  // record in the wrong list or place is noticed.
  int next = 1;
  // About half the steps append and a fifth delete, so the lists grow by some 0.3 records a step:
  // roughly 1800 after 6000 steps, where about 120 fit in memory.
  for (int step = 0; step < 6000; ++step) {
    bool on_a = rng() % 2;
    THMListe& l = on_a ? *a : b;
    TTest_Rec& r = on_a ? buf : other_buf;
    std::vector<int>& m = on_a ? ma : mb;
    int op = static_cast<int>(rng() % 10);
    if (op < 5 || m.empty()) {
      r = Make_Rec(next);
      l.Appende();
      m.push_back(next++);
    } else if (op < 7) {
      int n = static_cast<int>(rng() % m.size()) + 1;
      l.Go(n);
      l.Delete();
      m.erase(m.begin() + (n - 1));
      if (!m.empty()) {
        // m is already shortened here. Deleting number 4 of 10 makes the old fifth record current,
        // now at index 3; deleting number 10 gives min(10, 9) - 1 = 8, the new last record.
        ASSERT_EQ(r.n, m[std::min<size_t>(n, m.size()) - 1]) << "step " << step;
      }
    } else if (op < 8) {
      int n = static_cast<int>(rng() % m.size()) + 1;
      l.Go(n);
      // The new content is written after Go, which loads the current record into the buffer. In
      // the other order Go would overwrite it and Replace would store the old record again.
      r = Make_Rec(next);
      l.Replace();
      m[n - 1] = next++;
    } else {
      int n = static_cast<int>(rng() % m.size()) + 1;
      l.Go(n);
      ASSERT_EQ(r.n, m[n - 1]) << "step " << step;
    }
    ASSERT_LE(Heap_Held(), Heap_Budget());
  }
  EXPECT_TRUE(a->Has_Swap_File());
  EXPECT_TRUE(b.Has_Swap_File());
  EXPECT_EQ(Contents(*a), ma);
  std::vector<int> got;
  b.GoTop();
  while (!b.Eof()) {
    got.push_back(other_buf.n);
    b.Skip(1);
  }
  EXPECT_EQ(got, mb);
}

TEST_F(Swap_Test, DeleteAtTheEdgeOfAWindowReadForwardsSucceeds) {
  Budget_For(100);
  auto l = Make(600);
  Set_Speichermode(l.get(), 3);
  l->Go(1);
  // Record 399, the predecessor of the one to be deleted, then lies outside the window, so the
  // delete has to work without it in memory.
  l->Go(400);  // mode 3: the window starts at record 400
  ASSERT_EQ(l->Window_First(), 400);
  l->Delete();
  EXPECT_EQ(buf.n, 401);
  EXPECT_EQ(l->RecNo(), 400);
  std::vector<int> expect = Range(1, 600);
  // Index 399 holds the number 400, the record just deleted.
  expect.erase(expect.begin() + 399);
  EXPECT_EQ(Contents(*l), expect);
}

TEST_F(Swap_Test, AListPinnedAfterItSwappedStillReadsItsRecordsBack) {
  Budget_For(100);
  auto l = Make(500);
  ASSERT_TRUE(l->Has_Swap_File());
  Set_Speichermode(l.get(), 0);
  for (int n : {1, 500, 250, 3, 499}) {
    l->Go(n);
    EXPECT_EQ(buf.n, n);
  }
  // No record here has the number 0, so finding it in the buffer after Go_Node proves that nothing
  // was copied.
  buf = Make_Rec(0);
  l->Go_Node(17);  // positions without copying
  EXPECT_EQ(buf.n, 0);
  EXPECT_EQ(l->RecNo(), 17);
  EXPECT_FALSE(Swap_Request());  // nothing else may go
}

TEST_F(Swap_Test, TheBudgetComesFromQuarnHeapWhenTheModuleStarts) {
  const std::pair<const char*, int64_t> cases[] = {
      {"50000", 50000}, {"", HM_Unlimited}, {"viel", HM_Unlimited}, {"-5", HM_Unlimited}, {"0", HM_Unlimited}};
  for (auto [value, budget] : cases) {
    ::setenv("QUARN_HEAP", value, 1);
    // The variable is read at the start, so the module is restarted for each value. An empty text,
    // a word, a negative number and zero all mean no limit.
    HeapMana_Stop();
    HeapMana_Start();
    EXPECT_EQ(Heap_Budget(), budget) << value;
  }
  ::unsetenv("QUARN_HEAP");
  // The last restart read "0", and unsetting the variable does not reach a running module, so the
  // budget is still unlimited here.
  EXPECT_EQ(Mem_Avail(), HM_Unlimited - Heap_Held());
  Heap_Set_Budget(100000);
  EXPECT_EQ(Mem_Avail(), 100000 - Heap_Held());
}

}  // namespace

// Lists whose records share an arena swap like any other; disposed together
// they go without freeing record by record, and their swap files go too.
TEST_F(Swap_Test, ListsOnOneArenaSwapAndGoTogetherWithTheirSwapFiles) {
  Budget_For(200);
  THM_Arena arena;
  std::vector<THMListe*> lists;
  for (int i = 0; i < 3; ++i) {
    // Created with plain new because HM_Dispose_Lists later destroys the lists it is given; one
    // already deleted by hand must not be passed to it.
    lists.push_back(new THMListe(THM_Kind::UR, &buf, sizeof buf, Rec_Key, &arena));
    Fill(*lists.back(), 300, 1000 * i + 1);
  }
  EXPECT_EQ(arena.Users(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lists[i]->Has_Swap_File());
    EXPECT_EQ(Contents(*lists[i]), Range(1000 * i + 1, 1000 * i + 300));
    lists[i]->Go(150);
    buf = Make_Rec(-i);
    lists[i]->Replace();
  }
  EXPECT_LE(Heap_Held(), Heap_Budget());
  EXPECT_GT(arena.Bytes_Reserved(), 0u);
  EXPECT_EQ(Swap_Files().size(), 3u);
  // A loop of its own, after all three replaces: buf holds -2 from the last one, so 0 and -1 can
  // only come from the lists.
  for (int i = 0; i < 3; ++i) {
    lists[i]->Go(150);
    EXPECT_EQ(buf.n, -i);
  }

  // One list leaves on its own: the others keep their records.
  delete lists[1];
  EXPECT_EQ(arena.Users(), 2);
  std::vector<int> third = Range(2001, 2300);
  // Index 149 is record 150, once number 2150 and replaced by -2 above.
  third[149] = -2;
  EXPECT_EQ(Contents(*lists[2]), third);

  HM_Dispose_Lists({lists[0], lists[2]});
  EXPECT_TRUE(Swap_Files().empty());
  EXPECT_EQ(arena.Users(), 0);
  EXPECT_EQ(arena.Bytes_Reserved(), 0u);
  EXPECT_EQ(Heap_Held(), 0);
  EXPECT_EQ(HeapMana.lists_alive, 0);
  EXPECT_EQ(HeapMana_Control_List()->Count(), 0);
}

// Disposing only some lists of an arena frees their records one by one: the
// lists left keep theirs, and the control list keeps their entries in order.
TEST_F(Swap_Test, DisposingPartOfAnArenaKeepsTheOtherListsWhole) {
  THM_Arena arena;
  HM_Set_Name("A");
  auto* a = new THMListe(THM_Kind::UR, &buf, sizeof buf, Rec_Key, &arena);
  HM_Set_Name("B");
  auto* b = new THMListe(THM_Kind::UR, &buf, sizeof buf, Rec_Key, &arena);
  HM_Set_Name("C");
  auto* c = new THMListe(THM_Kind::UR, &buf, sizeof buf, Rec_Key, &arena);
  Fill(*a, 50);
  Fill(*b, 50, 101);
  Fill(*c, 50, 201);
  // This is the memory of all three lists together, so disposing two of them must lower it.
  const int64_t held_b = Heap_Held();
  HM_Dispose_Lists({a, c});
  EXPECT_EQ(arena.Users(), 1);
  EXPECT_EQ(Contents(*b), Range(101, 150));
  EXPECT_LT(Heap_Held(), held_b);
  ASSERT_EQ(HeapMana_Control_List()->Count(), 1);
  // Loads the entry of b into the control buffer; it must still be found after the entries of a
  // and c are gone.
  b->Find_Control_Entry();
  EXPECT_EQ(HeapMana.control_buffer.Name.Str(), "B");
  Fill(*b, 10, 151);  // freed places are taken again
  EXPECT_EQ(Contents(*b), Range(101, 160));
  delete b;
  EXPECT_EQ(arena.Bytes_Reserved(), 0u);
  EXPECT_EQ(Heap_Held(), 0);
}
