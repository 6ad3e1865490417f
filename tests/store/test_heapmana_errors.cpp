// The fatal paths of the list manager: every error code with its screen, the
// list cleared afterwards and exit code 253; the internal errors.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Each helper fills a list through the one record buffer the class holds. The lists live in
// members, not in the lambdas, so a list survives the exception that ends an action and the test
// can still inspect it afterwards.
class Error_Test : public Store_Test {
 public:  // the cases below work on the fixture
  // Both lists are built on the address of this buffer: Appende takes the record from it, and a
  // successful Go leaves the record in it.
  TTest_Rec buf;
  std::unique_ptr<THMListe> u;
  std::unique_ptr<THMSortListe> s;

  // The name has to be set before the constructor runs, since it is not passed as an argument.
  // Record i carries the number i, so position and content can be compared. After filling, the
  // list stands on its last record.
  THMListe& Unsorted(int records, const char* name = "LTest") {
    HM_Set_Name(name);
    u = std::make_unique<THMListe>(THM_Kind::UR, &buf, sizeof buf, Rec_Key);
    for (int i = 1; i <= records; ++i) {
      buf = Make_Rec(i);
      u->Appende();
    }
    return *u;
  }
  // No name is set here, and the error screen then reports the list as unnamed and not swappable.
  // The member is assigned before the filling starts, so it stays valid when an Appende in the
  // loop fails.
  THMSortListe& Sorted(int records) {
    s = std::make_unique<THMSortListe>(THM_Kind::SR, &buf, sizeof buf, Rec_Key);
    for (int i = 1; i <= records; ++i) {
      buf = Make_Rec(i);
      s->Appende();
    }
    return *s;
  }
  // Leaves room for roughly the given number of records above the reserve. A record counts 40
  // bytes: the 32 of TTest_Rec and 8 more. For 50 records the last term is 2000.
  void Budget_For(int records) {
    Heap_Set_Budget(HM_Default_Reserve + 2 * (120 + 8) + static_cast<int64_t>(records) * 40);
  }
  // Cuts the file behind the list's back, so its count still includes the lost records. Keeping 40
  // records means 40 * 32 = 1280 bytes. The name hm0.tmp holds as long as no other swap file
  // exists in the directory.
  void Truncate_Swap_File(off_t records) {
    ASSERT_EQ(::truncate((dir / "hm0.tmp").c_str(), records * static_cast<off_t>(sizeof(TTest_Rec))), 0);
  }
};

struct Error_Case {
  const char* what;
  std::function<void(Error_Test&)> act;
  uint16_t code;
  std::string routine;  // as in the "Routine :" line, kind included
  // Selects the expected screen layout: a sorted list has one line for its name, an unsorted one
  // has a name line and a swap file line.
  bool sorted;
};

// The cases share one fixture, so each round restores the memory limits first and drops the lists
// and the screen text last. A case that left something behind would disturb the next one.
TEST_F(Error_Test, EveryErrorShowsItsScreenClearsTheListAndEndsWith253) {
  const std::vector<Error_Case> cases = {
      {"Go below 1", [](Error_Test& t) { t.Unsorted(3).Go(0); }, 1, "go(0) (UR)", false},
      {"Go past the count", [](Error_Test& t) { t.Unsorted(3).Go(4); }, 2, "go(4) (UR)", false},
      {"Skip before the first",
       [](Error_Test& t) {
         auto& l = t.Unsorted(3);
         l.Go(2);
         // From record 2 this aims at -3, which is below 1 and gives code 1.
         l.Skip(-5);
       },
       1, "Skip(-5) (UR)", false},
      {"Skip past the end position",
       [](Error_Test& t) {
         auto& l = t.Unsorted(3);
         l.GoBottom();
         // The first step from record 3 to position 4 is allowed, as that is the end position; the
         // second step raises the error.
         l.Skip(1);
         l.Skip(1);
       },
       2, "Skip(1) (UR)", false},
      {"Delete at the end position",
       [](Error_Test& t) {
         auto& l = t.Unsorted(3);
         l.GoBottom();
         l.Skip(1);
         l.Delete();
       },
       2, "Delete (4/3) (UR)", false},
      {"Delete in an empty list", [](Error_Test& t) { t.Unsorted(0).Delete(); }, 3, "Delete (UR)", false},
      {"Replace in an empty list", [](Error_Test& t) { t.Unsorted(0).Replace(); }, 3, "Replace (UR)", false},
      {"Replace at the end position",
       [](Error_Test& t) {
         auto& l = t.Unsorted(2);
         l.Skip(1);
         l.Replace();
       },
       2, "Replace (UR)", false},
      {"Appende beyond the reserve in mode 0",
       [](Error_Test& t) {
         t.Budget_For(50);
         auto& l = t.Unsorted(0);
         // Without mode 0 the list would swap records out and go on, as the cases that put 100
         // records into the same budget show.
         Set_Speichermode(&l, 0);
         for (int i = 0; i < 100; ++i) l.Appende();
       },
       5, "Appende (UR)", false},
      {"Appende with no room for the node itself",
       [](Error_Test& t) {
         // Static because the list keeps working on this address and outlives the lambda; it is
         // destroyed at the end of the round.
         static TText_Line line;
         Heap_Set_Reserve(0);
         HM_Set_Name("LText");
         t.u = std::make_unique<THMListe>(THM_Kind::US, &line, sizeof line);
         // Set after the constructor, so that the list itself can be made and the 255-character
         // line is what does not fit into the 100 bytes left.
         Heap_Set_Budget(Heap_Held() + 100);
         line = std::string(255, 'x');
         t.u->Appende();
       },
       7, "Appende (US)", false},
      {"a new list without memory",
       [](Error_Test& t) {
         t.Budget_For(5);
         // With no records to append, the error comes from the constructor. The exception leaves
         // the member null, which the checks below allow for.
         t.Unsorted(0);
       },
       4, "Init (UR)", false},
      {"a window without room for three records",
       [](Error_Test& t) {
         t.Budget_For(50);
         auto& l = t.Unsorted(100);
         l.Swap_Out();
         // Beyond the reserve 100 bytes remain, enough for two records of 40 bytes but not for
         // three.
         Heap_Set_Budget(Heap_Held() + HM_Default_Reserve + 100);
         l.Go(10);
       },
       4, "_HeapEinlesen (UR)", false},
      {"a record missing from the swap file",
       [](Error_Test& t) {
         t.Budget_For(50);
         auto& l = t.Unsorted(100);
         l.Swap_Out();
         t.Truncate_Swap_File(40);
         // The file now ends at record 40 while the count is still 100, so 60 passes the range
         // check and fails on reading.
         l.Go(60);
       },
       8, "_HeapEinlesen (UR)", false},
      {"a window that ends at the deleted record",
       [](Error_Test& t) {
         t.Budget_For(50);
         auto& l = t.Unsorted(100);
         l.Swap_Out();
         t.Truncate_Swap_File(40);
         l.Go(40);  // the window ends at 40, records after it exist
         l.Delete();
       },
       6, "Delete (UR)", false},
      {"Locate without a key function",
       [](Error_Test& t) {
         static TText_Line line("x");
         HM_Set_Name("LText");
         t.u = std::make_unique<THMListe>(THM_Kind::US, &line, sizeof line);
         t.u->Appende();
         t.u->Locate("x");
       },
       9, "Locate (US)", false},
      {"sorted Skip in an empty list", [](Error_Test& t) { t.Sorted(0).Skip(1); }, 3, "Skip (SR)", true},
      {"sorted Go in an empty list", [](Error_Test& t) { t.Sorted(0).Go(1); }, 3, "Go (SR)", true},
      {"sorted Skip past the largest",
       [](Error_Test& t) {
         auto& l = t.Sorted(2);
         l.GoBottom();
         l.Skip(2);
       },
       2, "Skip(2) (SR)", true},
      {"sorted Skip before the smallest",
       [](Error_Test& t) {
         auto& l = t.Sorted(2);
         l.GoTop();
         l.Skip(-1);
       },
       1, "Skip(-1) (SR)", true},
      {"sorted Delete at the end position",
       [](Error_Test& t) {
         auto& l = t.Sorted(2);
         // A key that is not found leaves the list at its end position, where there is no record
         // to delete.
         l.Find("nichts");
         l.Delete();
       },
       2, "Delete (SR)", true},
      {"sorted Appende beyond the reserve",
       [](Error_Test& t) {
         t.Budget_For(20);
         // The error arises while the helper is still filling the list, because a sorted list
         // cannot move records to a swap file.
         t.Sorted(100);
       },
       5, "Appende (SR)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases lowered the budget or the reserve, and a leftover limit would make this case
    // fail in the wrong place.
    Heap_Set_Budget(HM_Unlimited);
    Heap_Set_Reserve(HM_Default_Reserve);
    int tones = hb->Tones();
    ASSERT_EQ(Exit_Code([&] { c.act(*this); }), 253);
    // The screen's lines; a line wider than 80 columns goes on in the next row.
    std::vector<std::string> lines = {std::string(79, '-'), "Achtung !  HEAPMANA-Fehler.", "",
                                      "Fehler  : " + cp437::To_Utf8(HM_Error_Text(c.code))};
    std::vector<std::string> rows;
    for (const auto& l : lines) {
      std::string cp = cp437::From_Utf8(l);
      // Cut in CP437, where one byte is one column; in UTF-8 an umlaut would count twice. The test
      // for 0 keeps an empty line as one blank row. A line of 95 characters gives rows of 80 and
      // 15, one of exactly 80 gives a single row.
      for (size_t at = 0; at == 0 || at < cp.size(); at += 80) rows.push_back(cp437::To_Utf8(cp.substr(at, 80)));
    }
    // A running row number, since a wrapped error text pushes everything below it down.
    int r = 1;
    for (const auto& expect : rows) EXPECT_EQ(Row(r++), expect);
    EXPECT_EQ(Row(r++), "Routine : " + c.routine);
    EXPECT_EQ(Row(r++), "");
    // Just the start of the line is compared, as the amount of memory differs from case to case.
    EXPECT_EQ(Row(r++).rfind("Freier Speicher  : ", 0), 0u);
    EXPECT_EQ(Row(r++).rfind(" zu Beginn 1.Li. : ", 0), 0u);
    if (c.sorted) {
      EXPECT_EQ(Row(r++), "Listenname       : unbekannt (nicht auslagerungsfähig)");
      EXPECT_EQ(s->Count(), 0);
    } else {
      EXPECT_EQ(Row(r++).rfind("Listenname       : L", 0), 0u);
      EXPECT_EQ(Row(r++).rfind("Auslagerunsdatei :", 0), 0u);
      if (u) {  // (a list whose constructor failed is gone)
        EXPECT_EQ(u->Count(), 0);
        EXPECT_FALSE(u->Has_Swap_File());
      }
    }
    EXPECT_EQ(Row(r++), std::string(79, '-'));
    EXPECT_EQ(Row(r), "");
    EXPECT_GT(hb->Tones(), tones);  // the bell
    EXPECT_EQ(hb->At(1, 4).attr, 0x07);
    EXPECT_TRUE(Swap_Files().empty());
    // The lists have to go before the two checks below, which show that the interrupted action
    // left neither a control entry nor memory behind.
    u.reset();
    s.reset();
    EXPECT_EQ(HeapMana_Control_List()->Count(), 0);
    EXPECT_EQ(Heap_Held(), 0);
    // The screens differ in length, so old rows would otherwise show up below the next, shorter
    // one.
    Clear_Area(1, 1, 80, 50);
  }
}

TEST_F(Error_Test, TheScreenNamesTheListItsSwapFileAndTheMemory) {
  Budget_For(60);
  // Read before the first list exists, because the screen reports the memory at that moment.
  int64_t at_first = Mem_Avail();
  auto& l = Unsorted(200, "LMeldungen");
  ASSERT_TRUE(l.Has_Swap_File());
  // Read before the error, since clearing the list afterwards gives memory back. The 200 records
  // exceed the budget for 60, so part of the list is in the swap file by now.
  int64_t free_now = Mem_Avail();
  ASSERT_EQ(Exit_Code([&] { l.Go(201); }), 253);
  EXPECT_EQ(Row(5), "Routine : go(201) (UR)");
  EXPECT_EQ(Row(7), "Freier Speicher  : " + std::to_string(free_now) + " Bytes");
  EXPECT_EQ(Row(8), " zu Beginn 1.Li. : " + std::to_string(at_first) + " Bytes");
  EXPECT_EQ(Row(9), "Listenname       : LMeldungen");
  EXPECT_EQ(Row(10), "Auslagerunsdatei : " + (dir / "hm0.tmp").string());
  EXPECT_TRUE(Swap_Files().empty());  // cleared, so the file went
}

// These errors have a screen of their own and, unlike the list errors, leave the records of the
// list in place. The last block stops the module, so it has to stay last.
TEST_F(Error_Test, InternalErrorsShowTheirMessageAndEndWith253) {
  const std::string foot = "------------------------------------------------------------SS-------";
  // The message starts in row 3 and the closing line follows directly, so a missing or additional
  // message line is noticed as well.
  auto check = [&](const std::vector<std::string>& message) {
    EXPECT_EQ(Row(1), "Interner Fehler von Heapmana:");
    EXPECT_EQ(Row(2), std::string(69, '-'));
    for (size_t i = 0; i < message.size(); ++i) EXPECT_EQ(Row(3 + static_cast<int>(i)), message[i]);
    EXPECT_EQ(Row(3 + static_cast<int>(message.size())), foot);
  };
  {
    SCOPED_TRACE("the control list has no entry of its own");
    EXPECT_EQ(Exit_Code([] { HeapMana_Control_List()->Find_Control_Entry(); }), 253);
    check({"Eintrag in HeapMana_Control_List nicht vorhanden!"});
  }
  {
    SCOPED_TRACE("every swap file name taken");
    for (int i = 0; i < HM_Max_Swap_Files; ++i)
      ::close(::open((dir / ("hm" + std::to_string(i) + ".tmp")).c_str(), O_CREAT | O_WRONLY, 0600));
    auto& l = Unsorted(30);
    EXPECT_EQ(Exit_Code([&] { l.Swap_Out(); }), 253);
    // The last name tried is the one reported. The files made above belong to no list, so they are
    // all still there after the list is gone.
    check({"Kann Datei " + dir.string() + "/hm999.tmp nicht anlegen!"});
    EXPECT_EQ(l.Count(), 30);  // nothing was lost
    u.reset();
    EXPECT_EQ(Swap_Files().size(), 1000u);
  }
  {
    SCOPED_TRACE("LOKAL names a missing directory");
    ::setenv("LOKAL", "/nicht/vorhanden/", 1);
    auto& l = Unsorted(30);
    EXPECT_EQ(Exit_Code([&] { l.Swap_Out(); }), 253);
    // The very first name is reported here: a missing directory does not lead to trying the other
    // 999.
    check({"Kann Datei /nicht/vorhanden/hm0.tmp nicht anlegen!"});
    u.reset();
  }
  {
    SCOPED_TRACE("a swap file that cannot be made while another list appends");
    ::setenv("LOKAL", "/nicht/vorhanden/", 1);
    Budget_For(60);
    auto& big = Unsorted(50);
    TTest_Rec other_buf = Make_Rec(99);
    THMListe other(THM_Kind::UR, &other_buf, sizeof other_buf);
    int64_t held = Heap_Held();
    EXPECT_EQ(Exit_Code([&] {
                // The 50 records of the first list and 20 more exceed the room for 60, so one of
                // these calls needs a swap file.
                for (int i = 0; i < 20; ++i) other.Appende();
              }),
              253);
    check({"Kann Datei /nicht/vorhanden/hm0.tmp nicht anlegen!"});
    EXPECT_EQ(big.Count(), 50);  // nothing lost, nothing half-made
    // Each record that was appended accounts for 40 bytes; the failed call must not add to that.
    EXPECT_EQ(Heap_Held(), held + other.Count() * 40);
    u.reset();
  }
  {
    SCOPED_TRACE("a list before the module started");
    HeapMana_Stop();
    EXPECT_EQ(Exit_Code([&] { THMListe l(THM_Kind::US, &buf, 32); }), 253);
    check({"Es ist wichtig, HeapMana am Anfang zu initailisieren.",
           "Also HeapMana weit oben in der Uses-Anweisung einbinden!"});
  }
}

// With fatal errors off, a failed Go returns normally and keeps the records. The next successful
// call sets the code back to HM_OK, so it has to be read before another call.
TEST_F(Error_Test, ErrorsCanBeMadeNonFatalAndThenOnlySetTheCode) {
  auto& l = Unsorted(3);
  l.Set_Errors_Not_Fatal(true);
  l.Go(9);
  EXPECT_EQ(l.Error(), HM_RecNo_Too_Big);
  EXPECT_EQ(l.Count(), 3);  // kept
  l.Go(2);
  EXPECT_EQ(l.Error(), HM_OK);
  EXPECT_EQ(buf.n, 2);
}

TEST_F(Error_Test, WithoutAScreenTheLinesAreKeptForTheEndOfTheProgram) {
  // The list manager draws nothing itself: without the screen the program
  // hands in, its lines only wait for the end of the program.
  HM_Show_Error_Screen = nullptr;
  auto& l = Unsorted(3, "LMeldungen");
  // Counted before the error, so that an unchanged number shows that nothing was put on the
  // screen.
  const int presents = hb->Presents();
  ASSERT_EQ(Exit_Code([&] { l.Go(4); }), 253);
  // Restored right after the error; the text is read from HeapMana below and does not depend on
  // it.
  HM_Show_Error_Screen = Show_Text_Screen;
  EXPECT_EQ(hb->Presents(), presents);
  EXPECT_EQ(Row(2), "");
  const std::string& text = HeapMana.fatal_text;
  EXPECT_EQ(text.rfind(std::string(79, '-') + "\nAchtung !  HEAPMANA-Fehler.\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nRoutine : go(4) (UR)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nListenname       : LMeldungen\n"), std::string::npos) << text;
  EXPECT_EQ(l.Count(), 0) << "the list is cleared all the same";
}

}  // namespace
