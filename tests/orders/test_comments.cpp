// Comments: the exact bytes of the comments file read and written back,
// standing orders given at start-up, the recognisers, the lookup, the '*'
// and '+' keys of the unit list and the comments manager.
#include <gtest/gtest.h>

#include "client/orders/comments.h"
#include "toolkit/text.h"
#include "tests/support/world_test.h"

namespace {

namespace fs = std::filesystem;

// Base fixture of the file tests, which others derive from. A test fills the World lists through
// the helpers, in part by writing a comments file into dir and calling read_comments, then checks
// the list, the orders of the units or the bytes written back. The lists work through one shared
// buffer record, so the helpers set the buffer first and append it afterwards, and a walk or
// lookup changes what the buffer holds.
class Comments_Test : public World_Test {
 protected:
  // The working directory belongs to the whole process, so it is kept here and given back in
  // TearDown; otherwise later tests would run in the directory of this one.
  fs::path old_cwd;

  void SetUp() override {
    World_Test::SetUp();
    old_cwd = fs::current_path();
    fs::current_path(dir);  // the comments file has a fixed name here
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    World_Test::TearDown();
  }

  void Party(int16_t number, std::string_view name) {
    World.Partei.Number = number;
    World.Partei.Name = name;
    World.LPartei->Appende();
  }
  // Takes the whole record as it stands in the file, number included, and appends it unchecked.
  // This lets tests store odd forms such as "012   alt  " or "x e".
  void Comment(std::string_view record) {
    World.Bemerkung.Set(record);
    World.LBemerkung->Appende();
  }
  // Walks the list from top to end and copies the buffer at each step. Afterwards the list stands
  // at its end, so a test that needs a certain comment under the cursor has to look it up again.
  std::vector<std::string> Records() {
    std::vector<std::string> out;
    THMListe* L = World.LBemerkung;
    for (L->GoTop(); !L->Eof(); L->Skip(1)) out.push_back(World.Bemerkung.Str());
    return out;
  }
  // The unit under the cursor of a unit list: found, its list positioned.
  void Select(int32_t number) { ASSERT_TRUE(Find_Unit(number, "")) << number; }
  bool On_Screen(const std::string& utf8) { return Screen_Text().find(utf8) != std::string::npos; }
  // Starts the toolkit anew, so text left by an earlier window cannot satisfy or spoil a screen
  // check. Keys have to be pushed after this call.
  void Fresh_Screen() {
    Toolkit_Init(50, false);
    Explode.enabled = false;
  }
};

using Lines = std::vector<std::string>;

// ------------------------------------------------------------ the file

TEST_F(Comments_Test, FileIsReadAndWrittenBackByteForByte) {
  // The bytes cover what a tidy-up on reading would lose: an empty line, two comments for unit 12,
  // trailing blanks and an umlaut in code page 437.
  const std::string bytes = cp437::From_Utf8(
      "12 Späher im Wald\r\n7 *\r\n\r\n99 \"ARBEITE\"\r\n123456 $AG 50\r\n12 zweiter Kommentar  \r\n");
  Write_File(dir / "QUARN3.DAT", bytes);
  read_comments();
  EXPECT_EQ(Records(), (Lines{cp437::From_Utf8("12 Späher im Wald"), "7 *", "", "99 \"ARBEITE\"", "123456 $AG 50",
                              "12 zweiter Kommentar  "}));
  // With the old file gone, the comparison below can succeed only if write_comments made the file
  // again from the list.
  fs::remove(dir / "QUARN3.DAT");
  write_comments();
  EXPECT_EQ(Read_File(dir / "QUARN3.DAT"), bytes);
}

TEST_F(Comments_Test, OtherLineEndsAndOverlongLinesAreRead) {
  // LF, CR and CRLF each end a line, and the last line needs no end. A record holds 255
  // characters: of "4 " and 300 x, the two leading characters and 253 x remain. Writing uses CRLF
  // throughout.
  Write_File(dir / "QUARN3.DAT", "1 a\n2 b\r3 c\r\n4 " + std::string(300, 'x'));
  read_comments();
  EXPECT_EQ(Records(), (Lines{"1 a", "2 b", "3 c", "4 " + std::string(253, 'x')}));
  write_comments();
  EXPECT_EQ(Read_File(dir / "QUARN3.DAT"), "1 a\r\n2 b\r\n3 c\r\n4 " + std::string(253, 'x') + "\r\n");
}

TEST_F(Comments_Test, FileFoundInAnotherLetterCaseIsReplacedInPlace) {
  // The name differs from the usual one in letter case alone. Reading has to find it, and writing
  // has to go to the same file instead of putting a second one beside it.
  Write_File(dir / "quarn3.dat", "5 alt\r\n");
  read_comments();
  Comment("6 neu");
  write_comments();
  EXPECT_EQ(Read_File(dir / "quarn3.dat"), "5 alt\r\n6 neu\r\n");
  EXPECT_FALSE(fs::exists(dir / "QUARN3.DAT"));
}

TEST_F(Comments_Test, MissingFileMeansNoCommentsAndNoMessage) {
  read_comments();  // a message would wait for a key
  EXPECT_EQ(World.LBemerkung->Count(), 0);
}

TEST_F(Comments_Test, UnwritableFileIsToldAndLeavesNothingBehind) {
  // The folder "fehlt" does not exist, so the file cannot be opened for writing. The check at the
  // end makes sure that write_comments does not create the folder either.
  Comments.file_name = (dir / "fehlt" / "QUARN3.DAT").string();
  Comment("12 x");
  Until_Wait(write_comments);
  EXPECT_TRUE(On_Screen("Bemerkungen nicht scheibbar"));
  EXPECT_FALSE(fs::exists(dir / "fehlt"));
}

// ------------------------------------------------------------ standing orders

TEST_F(Comments_Test, StandingOrdersGoToOwnUnitsWithoutOrdersFromTheFile) {
  Region(3, 4, "Tal");
  Unit(true, 12, "Hans", Orders_None, {"ARBEITE"});
  Unit(true, 13, "Grete", Orders_From_File, {"LERNE Magie"});
  Unit(true, 14, "Leer", Orders_None);
  Unit(false, 99, "Fremder", Orders_None);
  Region(5, 5, "Berg");
  Unit(true, 16, "Doppelt", Orders_Edited);
  // 12345 is the beginning of 123456, and 12 the beginning of both. A comparison by leading digits
  // would give the order to the wrong unit.
  Unit(true, 12345, "Kurz", Orders_None);
  Unit(true, 123456, "Lang", Orders_None);
  Unit(true, 17, "Blank", Orders_None);
  // Nine records, of which four give an order: the one for 12, the first for 16, and those for
  // 123456 and 17. Unit 18 does not exist, and its record must do no harm.
  Write_File(dir / "QUARN3.DAT",
             "12 \"LERNE Taktik\"\r\n"
             "13 \"ARBEITE\"\r\n"
             "14 \"\"\r\n"
             "99 \"ARBEITE\"\r\n"
             "16 \"LERNE Reiten\"\r\n"
             "16 \"LERNE Segeln\"\r\n"
             "123456 \"LERNE Bergbau\"\r\n"
             "17   \"  MACHE TEMP 1 \"  \r\n"
             "18 \"ARBEITE\"\r\n");
  read_comments();

  struct Expect {
    int32_t unit;
    Lines orders;
    uint8_t state;
  } expected[] = {
      {12, {"ARBEITE", "LERNE Taktik"}, Orders_Standing},  // appended to the orders it had
      {13, {"LERNE Magie"}, Orders_From_File},             // orders of the file win
      {14, {}, Orders_None},                               // two quotes are no order
      {16, {"LERNE Reiten"}, Orders_Standing},             // the first of two, once
      {12345, {}, Orders_None},                            // not taken for 123456
      {123456, {"LERNE Bergbau"}, Orders_Standing},
      {17, {"  MACHE TEMP 1 "}, Orders_Standing},          // blanks inside the quotes stay
  };
  // Orders and state are checked together, because a unit that received a standing order must also
  // carry Orders_Standing, while a refused one keeps the state it had.
  for (const Expect& e : expected) {
    EXPECT_EQ(Orders_Of(e.unit), e.orders) << e.unit;
    EXPECT_EQ(State_Of(e.unit), e.state) << e.unit;
  }
  ASSERT_TRUE(Find_Unit(99, ""));
  EXPECT_FALSE(Unit_Lookup.found_own);
  EXPECT_EQ(World.Einheit.Order_State, Orders_None) << "foreign units get no orders";
  EXPECT_EQ(World.LBemerkung->Count(), 9) << "the comments themselves stay";
}

TEST_F(Comments_Test, StandingOrderGivesAnOrderListToAUnitWithout) {
  Region(3, 4, "Tal");
  Unit(true, 12, "Hans");
  Select(12);
  // Select has loaded unit 12 into the buffer. Its order list is disposed of there, and Replace
  // writes the buffer back; without that step the stored unit would still refer to the old list.
  Dispose_Sub_List(World.Einheit.Lines);
  World.Region.Own_Units->Replace();
  Write_File(dir / "QUARN3.DAT", "12 \"ARBEITE\"\r\n");
  read_comments();
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
}

// ------------------------------------------------------------ records

TEST(Comment_Records, StandingOrdersAndClientCommands) {
  // A standing order needs a number, then quotes around at least one character; blanks outside the
  // quotes do not matter. A lone quote must not count as both opening and closing one. A command
  // needs more than one letter after the dollar sign: "$AG" is one, "$A" is not.
  struct Case {
    const char* record;
    bool standing, command;
  } cases[] = {
      {"12 \"ARBEITE\"", true, false},
      {"12   \"x\"  ", true, false},
      {"12 \"\"", false, false},
      {"12 \"", false, false},
      {"12 \"ARBEITE", false, false},
      {"12 Notiz", false, false},
      {"12 *", false, false},
      {"12 $AG", false, true},
      {"12 $A", false, false},
      {"12  $AG 50 ", false, true},
      {"12", false, false},
      {"\"ARBEITE\"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Is_Standing_Order(c.record), c.standing) << c.record;
    EXPECT_EQ(Is_Client_Command(c.record), c.command) << c.record;
  }
}

TEST_F(Comments_Test, LookupTakesTheFirstRecordOfTheNumber) {
  // "120 a" stands before "12 b" so that a match on leading digits would show: 12 must give "b",
  // and 1 must find nothing. "+7" is read as the number 7, and "x e" belongs to no unit.
  for (const char* r : {"120 a", "12 b", "12 c", "+7 d", "x e"}) Comment(r);
  struct Case {
    int32_t unit;
    bool found;
    std::string comment;
  } cases[] = {{12, true, "b"}, {120, true, "a"}, {1, false, ""}, {7, true, "d"}, {13, false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(Find_Comment(c.unit), c.found) << c.unit;
    EXPECT_EQ(Unit_Comment(c.unit), c.comment) << c.unit;
  }
  // The loop ended with a lookup of 13 that failed, so the position has to come from this new
  // call: "12 b" is the second record.
  ASSERT_TRUE(Find_Comment(12));
  EXPECT_EQ(World.LBemerkung->RecNo(), 2) << "the list stands on the comment";
}

// The lookup answers from a table; every change of the comments list is
// seen by the next lookup, and a unit without a comment leaves the list at
// its end with the last comment loaded, as a walk over all of them does.
TEST_F(Comments_Test, LookupFollowsEveryChangeOfTheComments) {
  for (const char* r : {"12 a", "7 b", "12 c"}) Comment(r);
  THMListe* L = World.LBemerkung;
  ASSERT_TRUE(Find_Comment(12));
  EXPECT_EQ(L->RecNo(), 1);
  // Delete works on the record under the cursor, which the lookup above has set to the first. The
  // records left are "7 b" and "12 c", hence record 2 for unit 12 below.
  L->Delete();  // "12 a" goes: "12 c" is the first of 12 now
  EXPECT_EQ(Unit_Comment(12), "c");
  EXPECT_EQ(L->RecNo(), 2);
  Comment("99 neu");
  EXPECT_EQ(Unit_Comment(99), "neu");
  ASSERT_TRUE(Find_Comment(7));
  // The lookup of 7 has put the list on its record, and Replace now gives that record the number
  // 8. The old number must vanish from the table and the new one appear, though the count of
  // records stays the same.
  World.Bemerkung.Set("8 umgezogen");
  L->Replace();
  EXPECT_FALSE(Find_Comment(7));
  EXPECT_TRUE(L->Eof());
  EXPECT_EQ(World.Bemerkung.Str(), "99 neu");
  EXPECT_EQ(Unit_Comment(8), "umgezogen");
  // An emptied list must not answer from old entries, and a number used before must be found again
  // once it is appended anew.
  L->Clear();
  EXPECT_FALSE(Find_Comment(8));
  Comment("8 wieder");
  EXPECT_EQ(Unit_Comment(8), "wieder");
}

// ------------------------------------------------------------ the '+' key

TEST_F(Comments_Test, StarKeyTogglesOnlyTheStar) {
  // The star is added when the unit has no comment and removed when the comment is a star, blanks
  // around it ignored. Any other comment stays as it is and the key answers with a beep.
  struct Case {
    const char* name;
    Lines before, after;
    int beeps;
  } cases[] = {
      {"no comment", {"5 x"}, {"5 x", "12 *"}, 0},
      {"star", {"12 *"}, {}, 0},
      {"star with blanks", {"12  * ", "5 x"}, {"5 x"}, 0},
      {"a note", {"12 Spion"}, {"12 Spion"}, 1},
      {"a standing order", {"12 \"ARBEITE\""}, {"12 \"ARBEITE\""}, 1},
  };
  Region(3, 4, "Tal");
  Unit(true, 12, "Hans");
  for (const Case& c : cases) {
    World.LBemerkung->Clear();
    for (const auto& r : c.before) Comment(r);
    Select(12);
    // The tone counter runs on through all cases, so the beeps of one case are the difference
    // between before and after.
    const int tones = hb->Tones();
    Toggle_Star();
    EXPECT_EQ(Records(), c.after) << c.name;
    EXPECT_EQ(hb->Tones() - tones, c.beeps) << c.name;
    EXPECT_EQ(State_Of(12), Orders_None) << c.name;
  }
}

// ------------------------------------------------------------ the '*' key

class Comment_Edit : public Comments_Test {
 protected:
  void SetUp() override {
    Comments_Test::SetUp();
    Party(42, "Die Wanderer");
    Region(3, 4, "Tal");
    Unit(true, 12, "Hans", Orders_None, {"ARBEITE"});
    Unit(true, 13, "Grete");
    Unit(false, 99, "Fremder");
  }
  // Edits the comment of the unit with the keys given.
  void Edit(int32_t unit, const std::function<void()>& keys) {
    // The order matters: the new screen first, then the unit under the cursor, then the keys. They
    // must be waiting in the queue before Edit_Comment starts to read input.
    Fresh_Screen();
    Select(unit);
    keys();
    Edit_Comment();
  }
};

TEST_F(Comment_Edit, WindowShowsTheUnitAndItsComment) {
  Comment("12 alter Kommentar");
  Select(12);
  // The leading byte 1 is not shown in the window. The 150 characters after it wrap at 73 columns:
  // 73 a, then 27 a with 46 b, then the last 4 b, which are the three rows checked below.
  World.Attribut.Set("\x01" + std::string(100, 'a') + std::string(50, 'b'));
  World.Einheit.Lines->Appende();
  Until_Wait(Edit_Comment);
  EXPECT_EQ(Cells(3, 36, 77, 36), Center("Beschreibung der Einheit 12", 75));
  EXPECT_EQ(Cells(4, 38, 16, 38), "Name   : Hans");
  EXPECT_EQ(Cells(4, 39, 29, 39), "Partei : Die Wanderer     ");
  EXPECT_EQ(Cells(4, 40, 21, 40), "eine Beschreibung ");
  EXPECT_EQ(Cells(4, 41, 76, 41), std::string(73, 'a'));
  EXPECT_EQ(Cells(4, 42, 76, 42), std::string(27, 'a') + std::string(46, 'b'));
  EXPECT_EQ(Cells(4, 43, 8, 43), "bbbb ");
  // The entry field is 73 cells wide: 15 characters of the comment and 58 blanks.
  EXPECT_EQ(Cells(4, 48, 76, 48), "alter Kommentar" + std::string(58, ' '));
}

TEST_F(Comment_Edit, EntryAddsChangesOrDeletesTheComment) {
  // A new comment goes to the end of the list, a changed one keeps its place and an emptied one is
  // deleted. Enter on an empty field adds no record, yet the unit is still marked Orders_Comment.
  struct Case {
    const char* name;
    Lines before;
    std::function<void(platform::Headless_Backend&)> keys;
    Lines after;
  } cases[] = {
      {"new comment, trimmed", {"5 x"},
       [](auto& b) {
         b.Push_Text("  Spion  ");
         b.Push_Key(platform::C_ENTER);
       },
       {"5 x", "12 Spion"}},
      {"changed comment", {"12 alt", "5 x"},
       [](auto& b) {
         // Ctrl-Y empties the field, so that the typed text replaces the old comment instead of
         // joining it.
         b.Push_Key(platform::C_CTRL_Y);
         b.Push_Text("neu");
         b.Push_Key(platform::C_ENTER);
       },
       {"12 neu", "5 x"}},
      {"emptied comment", {"5 x", "12 alt"},
       [](auto& b) {
         b.Push_Key(platform::C_CTRL_Y);
         b.Push_Key(platform::C_ENTER);
       },
       {"5 x"}},
      {"nothing entered", {"5 x"}, [](auto& b) { b.Push_Key(platform::C_ENTER); }, {"5 x"}},
      {"a comment taken as it was is stored trimmed after the number", {"012   alt  ", "5 x"},
       [](auto& b) { b.Push_Key(platform::C_ENTER); },
       {"12 alt", "5 x"}},
  };
  for (const Case& c : cases) {
    World.LBemerkung->Clear();
    for (const auto& r : c.before) Comment(r);
    Edit(12, [&] { c.keys(*hb); });
    EXPECT_EQ(Records(), c.after) << c.name;
    EXPECT_EQ(State_Of(12), Orders_Comment) << c.name << ": the unit goes into the orders file";
    EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"})) << c.name;
    EXPECT_EQ(State_Of(13), Orders_None) << c.name << ": its neighbour is untouched";
  }
}

TEST_F(Comment_Edit, EscapeChangesNothing) {
  Comment("12 alt");
  // The field is emptied before Escape, so there is a change to throw away; storing it would
  // delete the comment.
  Edit(12, [&] {
    hb->Push_Key(platform::C_CTRL_Y);
    hb->Push_Key(platform::C_ESC);
  });
  EXPECT_EQ(Records(), (Lines{"12 alt"}));
  EXPECT_EQ(State_Of(12), Orders_None);
  EXPECT_FALSE(On_Screen("Beschreibung der Einheit")) << "the window is closed";
}

TEST_F(Comment_Edit, LongCommentLeftAsItWasKeepsItsEnd) {
  // 85 characters, more than the 73 cells of the field. Enter without a change must keep the
  // stored text whole and not cut it to what the field can hold.
  const std::string long_comment = std::string(80, 'k') + " Ende";
  Comment("12 " + long_comment);
  Edit(12, [&] { hb->Push_Key(platform::C_ENTER); });
  EXPECT_EQ(Records(), (Lines{"12 " + long_comment}));
  EXPECT_EQ(State_Of(12), Orders_Comment);

  Edit(12, [&] {
    hb->Push_Key(platform::C_CTRL_Y);
    hb->Push_Text("kurz");
    hb->Push_Key(platform::C_ENTER);
  });
  EXPECT_EQ(Records(), (Lines{"12 kurz"})) << "an edited comment is what the field holds";
}

TEST_F(Comment_Edit, ForeignUnitIsStoredInTheForeignList) {
  // Unit 99 is in the foreign list, so its new state has to be written there. The count of 1 shows
  // that the unit was replaced and not appended a second time.
  Edit(99, [&] {
    hb->Push_Text("Feind");
    hb->Push_Key(platform::C_ENTER);
  });
  EXPECT_EQ(Records(), (Lines{"99 Feind"}));
  ASSERT_TRUE(Find_Unit(99, ""));
  EXPECT_FALSE(Unit_Lookup.found_own);
  EXPECT_EQ(World.Einheit.Order_State, Orders_Comment);
  EXPECT_EQ(World.Region.Foreign_Units->Count(), 1);
}

TEST_F(Comment_Edit, StoresTheRightUnitWhenTheListMovedOn) {
  Select(13);
  const TEinheit grete = World.Einheit;
  Select(12);
  // Moving the list loads the buffer, so the copy of unit 13 is put back after Go. Edit_Comment
  // now has to find the unit by its number; a plain Replace at this position would overwrite unit
  // 12 with unit 13 and lose its orders.
  World.Region.Own_Units->Go(1);  // the list moved, the buffer holds unit 13
  World.Einheit = grete;
  Fresh_Screen();
  hb->Push_Key(platform::C_ENTER);
  Edit_Comment();
  EXPECT_EQ(State_Of(13), Orders_Comment);
  EXPECT_EQ(State_Of(12), Orders_None);
  EXPECT_EQ(Orders_Of(12), (Lines{"ARBEITE"}));
}

// ------------------------------------------------------------ the manager

class Comment_Manager_Test : public Comments_Test {
 protected:
  // The four comments stand for the kinds the manager treats differently: a note on an own unit, a
  // unit that no longer exists, an own star and a foreign star. Go(1) returns to the first region,
  // since building the second one moved the list.
  void SetUp() override {
    Comments_Test::SetUp();
    Party(42, "Die Wanderer");
    Party(7, "Nachbarn");
    Region(3, 4, "Tal");
    Unit(true, 12, "Hans");
    Unit(true, 13, "Grete");
    Region(-2, 8, "Berg");
    Unit(false, 99, "Fremder");
    Comment("12 Spion");
    Comment("4711 Einheit von frueher");
    Comment("13 *");
    Comment("99 *");
    World.LRegion->Go(1);
  }
  // The answer to the question before the walk; a key typed at once behind
  // a message box is dropped, so time passes before the next one.
  void Answer(uint8_t key) {
    hb->Push_Key(key);
    hb->Push_Idle();
  }
};

TEST_F(Comment_Manager_Test, EmptyListIsTold) {
  World.LBemerkung->Clear();
  Until_Wait(Comment_Manager);
  EXPECT_TRUE(On_Screen("Keine Kommentare"));
}

TEST_F(Comment_Manager_Test, ShowsEachCommentWithItsUnit) {
  // Enter takes the default answer Nein. The counter still shows 4 as the total, because it counts
  // the records of the list, including the own star that will be passed over.
  Answer(platform::C_ENTER);  // own star comments: Nein
  Until_Wait(Comment_Manager);
  EXPECT_EQ(Cells(3, 11, 77, 11), Center("Kommentare loeschen", 75));
  EXPECT_EQ(Cells(3, 21, 77, 21), Center("L: loeschen  SPACE: naechster  ESC:zurueck", 75));
  EXPECT_EQ(Cells(69, 13, 71, 13), "1/4");
  EXPECT_EQ(Cells(4, 13, 20, 13), "Einheit   : 12   ");
  EXPECT_EQ(Cells(4, 14, 20, 14), "Name      : Hans ");
  EXPECT_EQ(Cells(4, 15, 31, 15), "Partei    : 42 Die Wanderer ");
  EXPECT_EQ(Cells(4, 16, 20, 16), "Aufenthalt: 3,4  ");
  EXPECT_EQ(Cells(4, 18, 15, 18), "Kommentar : ");
  EXPECT_EQ(Cells(4, 19, 9, 19), "Spion ");

  Fresh_Screen();
  Answer(platform::C_ENTER);
  hb->Push_Key(platform::C_SPACE);
  Until_Wait(Comment_Manager);
  EXPECT_EQ(Cells(69, 13, 71, 13), "2/4");
  EXPECT_EQ(Cells(4, 13, 21, 13), "Einheit   : 4711  ");
  // Cells joins the rows of a block with a line feed, so two blank rows of 74 cells are compared
  // as one string.
  EXPECT_EQ(Cells(4, 14, 77, 15), std::string(74, ' ') + "\n" + std::string(74, ' '))
      << "no name and party of a unit that is gone";
  EXPECT_EQ(Cells(4, 16, 25, 16), "Aufenthalt: unbekannt ");
}

TEST_F(Comment_Manager_Test, DeletesWithLAndSkipsOwnStarsUnlessWanted) {
  // Nein to the stars; delete 12 with 'L', then 4711 with 'l'; the own star
  // of 13 is passed over, the foreign star of 99 is shown; ESC ends.
  Answer(platform::C_ENTER);
  // Deleting 12 moves 4711 up to record 1, where 'l' deletes it as well. Then "13 *" is record 1
  // and is skipped, so "99 *" shows as 2/2.
  hb->Push_Key('L');
  hb->Push_Key('l');
  Until_Wait(Comment_Manager);
  EXPECT_EQ(Cells(69, 13, 71, 13), "2/2");
  EXPECT_EQ(Cells(4, 13, 18, 13), "Einheit   : 99 ");
  EXPECT_EQ(Cells(4, 15, 26, 15), "Partei    : 7 Nachbarn ");
  EXPECT_EQ(Cells(4, 16, 20, 16), "Aufenthalt: -2,8 ");
  EXPECT_EQ(Records(), (Lines{"13 *", "99 *"}));

  Fresh_Screen();
  Answer('J');  // the stars too
  // With the stars included, the walk starts at "13 *". Space leaves that one alone and 'L'
  // deletes "99 *"; as nothing follows, the manager returns without an Escape.
  hb->Push_Key(platform::C_SPACE);
  hb->Push_Key('L');
  Comment_Manager();  // ends at the end of the list
  EXPECT_EQ(Records(), (Lines{"13 *"}));
  EXPECT_FALSE(On_Screen("Kommentare loeschen")) << "the window is closed";
}

TEST_F(Comment_Manager_Test, EscapeEndsTheWalkAndTheCursorRegionStays) {
  // Both the position of the region list and the region in the buffer are noted, because finding
  // where a unit stays can disturb either, and the caller's cursor depends on them.
  const int32_t rec = World.LRegion->RecNo();
  const int16_t x = World.Region.X;
  Answer(platform::C_ENTER);
  hb->Push_Key(platform::C_ESC);
  Comment_Manager();
  EXPECT_EQ(World.LBemerkung->Count(), 4);
  EXPECT_EQ(World.LRegion->RecNo(), rec);
  EXPECT_EQ(World.Region.X, x);
}

}  // namespace
