// The orders file: its exact bytes, the backup copy and the safe
// replacement, the all-units switch, reading it back (party and turn
// questions, unit blocks, the two-blank rule, comments, NAECHSTER, the next
// temporary unit number).
#include <gtest/gtest.h>

#include "tests/support/world_test.h"

namespace {

// Drives write_commands, Build_Commands and read_commands over a small world set up with Region
// and Unit, and compares file bytes, screen text and the unit lists with fixed expectations. A
// unit goes into the region made just before it, so the order of these calls is part of the setup.
// Keys queued in hb answer boxes. Until_Wait instead stops a call where it waits with no key left,
// so the box can be read from Screen_Text. Orders_Reading adds a default region with units to the
// same fixture for reading files back.
class Orders_File : public World_Test {
 protected:
  // Two regions of the report with own units in states 3, 0 and 4, a foreign
  // unit, a region known only as a neighbour and a described region without
  // units whose terrain is not in the table.
  void Sample_World() {
    // The three kinds of region matter to the layout: Tal and the nameless ocean region hold own
    // units, while the neighbour (6, 6) and the region (7, 7) hold none. With the all-units switch
    // off, unit 13 counts as own but is not written, since its state is Orders_None.
    Region(3, 4, "Tal", '-');
    Unit(true, 12, "Hans", Orders_From_File, {"ARBEITE", "LERNE Magie"}, 3);
    Unit(true, 13, "Grete", Orders_None, {"ARBEITE"});
    Unit(false, 99, "Fremder", Orders_None);
    Region(5, -2, "", Terrain_Ocean);
    Unit(true, 14, "Seefahrer", Orders_Edited, {"NACH O", "BENENNE EINHEIT \"Kahn\""});
    Region(6, 6, "Alt", '-', Status_Neighbour);
    Region(7, 7, "", 'x');
  }
  // Reads through Settings.orders_name, the setting the writer uses too, so the expected text must
  // match it down to the CR LF pairs.
  std::string Orders_File_Bytes() { return Read_File(Settings.orders_name); }
};

TEST_F(Orders_File, WritesTheLayoutWithCommentsByteForByte) {
  Sample_World();
  EXPECT_TRUE(write_commands());
  EXPECT_EQ(Orders_File_Bytes(), Fixture("fixtures/befehle_comments.txt"));
  EXPECT_TRUE(Splash.stack.empty()) << "the working notice is removed";
}

TEST_F(Orders_File, WritesOnlyOrderLinesWhenCommentsAreOff) {
  Sample_World();
  // With comments off the unit lines lose their trailing name and head count: "EINHEIT 13" stands
  // alone instead of being followed by ";Grete, ...".
  Settings.comments_in_orders = false;
  write_commands();
  EXPECT_EQ(Orders_File_Bytes(), Fixture("fixtures/befehle_plain.txt"));
}

TEST_F(Orders_File, AllUnitsSwitchWritesUnitsWithoutOrdersToo) {
  Sample_World();
  Settings.comments_in_orders = false;
  // Toggle_All_Units ends with a message that waits for a key. Without this one queued the call
  // would run out of input.
  hb->Push_Key(platform::C_ENTER);
  Toggle_All_Units();
  int written = 0, own = 0;
  // The text comes back as a string, without a file. The two pointers receive how many units were
  // written and how many own units there are.
  std::string bytes = Build_Commands(false, &written, &own);
  // Own units are 12, 13 and 14. Unit 13 is in state Orders_None and gets in only through the
  // switch; the foreign unit 99 is in neither count.
  EXPECT_EQ(written, 3);
  EXPECT_EQ(own, 3);
  EXPECT_NE(bytes.find("EINHEIT 13\r\n  ARBEITE\r\n\r\n"), std::string::npos);
  // The summary line is written although comments_in_orders is off, so that setting does not
  // govern every line that starts with a semicolon.
  EXPECT_NE(bytes.find("; Befehle fuer 3/3 Einheiten.\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("EINHEIT 99"), std::string::npos) << "foreign units are never written";
}

TEST_F(Orders_File, AllUnitsSwitchSaysWhatIsOn) {
  Until_Wait(Toggle_All_Units);
  EXPECT_TRUE(Orders.all_units);
  EXPECT_NE(Screen_Text().find("Es werden nun die Befehle aller Einheiten gespeichert"), std::string::npos);
  // The first call was left standing at its message. A new toolkit gives the second call a clean
  // screen, so the text found below cannot stem from the first. Orders.all_units survives this,
  // which is why the second toggle turns it off again.
  Toolkit_Init(50, false);
  Until_Wait(Toggle_All_Units);
  EXPECT_FALSE(Orders.all_units);
  EXPECT_NE(Screen_Text().find("Es werden nur die editierten Befehle gespeichert"), std::string::npos);
}

TEST_F(Orders_File, EveryLineEndsInCrLfTheLastOneToo) {
  Sample_World();
  std::string bytes = Build_Commands(false);
  // Guards the substr below: size() - 11 is unsigned and would wrap round for a shorter text. The
  // 11 bytes are the 9 letters of NAECHSTER and CR LF.
  ASSERT_GE(bytes.size(), 11u);
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "NAECHSTER\r\n");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
    }
    if (bytes[i] == '\r') {
      // For a CR in the last position, i + 1 equals size(), where std::string yields a null
      // character. A line end cut in half is therefore reported, not read out of range.
      EXPECT_EQ(bytes[i + 1], '\n') << "at byte " << i;
    }
  }
}

TEST_F(Orders_File, TurnCodeHasAtLeastFourDigits) {
  World.Turn_Code = 1203;
  // The whole first line is 41 bytes long: 18 up to the closing quote, 5 blanks, 11 for
  // ";Jahr/Monat", a blank, 4 digits and CR LF. A turn code of 12 is filled up to 0012, which
  // keeps that length.
  EXPECT_EQ(Build_Commands(false).substr(0, 41), "PARTEI 42 \"geheim\"     ;Jahr/Monat 1203\r\n");
  World.Turn_Code = 12;
  EXPECT_EQ(Build_Commands(false).substr(0, 41), "PARTEI 42 \"geheim\"     ;Jahr/Monat 0012\r\n");
}

TEST_F(Orders_File, KeepsThePreviousFileAsBackupCopy) {
  Sample_World();
  // The old text differs from anything the writer produces here: another password, no line end
  // after NAECHSTER. Only a true byte copy can pass, not a backup built anew from the lists.
  const std::string previous = "PARTEI 42 \"alt\"\r\nEINHEIT 12\r\n  alte Befehle\r\nNAECHSTER";
  Write_File(Settings.orders_name, previous);
  write_commands();
  EXPECT_EQ(Read_File(dir / "BEFEHLE.bak"), previous);
  EXPECT_EQ(Orders_File_Bytes(), Fixture("fixtures/befehle_comments.txt"));
  // The next save refreshes the backup with what the first one wrote.
  write_commands();
  EXPECT_EQ(Read_File(dir / "BEFEHLE.bak"), Fixture("fixtures/befehle_comments.txt"));
}

TEST_F(Orders_File, NoBackupWithoutAPreviousFile) {
  write_commands();
  EXPECT_FALSE(std::filesystem::exists(dir / "BEFEHLE.bak"));
  EXPECT_TRUE(std::filesystem::exists(Settings.orders_name));
}

TEST(Backup_Name, ReplacesTheExtensionOfTheName) {
  const struct {
    const char* orders;
    const char* backup;
  } cases[] = {
      {"BEFEHLE.TXT", "BEFEHLE.bak"},
      {"/home/p/atlantis/zug.txt", "/home/p/atlantis/zug.bak"},
      {"befehle", "befehle.bak"},
      {"spiel.v2/befehle", "spiel.v2/befehle.bak"},
      {"a.tar.gz", "a.tar.bak"},
  };
  // Only the last extension goes, so a.tar.gz becomes a.tar.bak. A dot in a directory name does
  // not count: spiel.v2/befehle has no extension and gets .bak added.
  for (const auto& c : cases) EXPECT_EQ(Backup_Name(c.orders), c.backup) << c.orders;
}

TEST_F(Orders_File, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
  Sample_World();
  // The target is a directory: the new file cannot take its place.
  std::filesystem::create_directories(dir / "BEFEHLE.TXT");
  Until_Wait(write_commands);
  std::string screen = Screen_Text();
  EXPECT_NE(screen.find("nicht scheibbar!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Fehler: "), std::string::npos);
  // The failed replacement must leave what stood at the target, here the directory, in place.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "BEFEHLE.TXT"));
  EXPECT_EQ(State_Of(12), Orders_From_File) << "the lists are unchanged";
}

TEST_F(Orders_File, AFailedWriteRemovesItsNoticeAndKeepsTheOldFile) {
  Sample_World();
  // The directory "fehlt" is never created, so no file can be opened in it. This fails in another
  // way than a target that is itself a directory.
  Settings.orders_name = (dir / "fehlt" / "BEFEHLE.TXT").string();
  // The working notice swallows a key typed ahead; the second one answers
  // the message.
  hb->Push_Key(platform::C_ENTER);
  hb->Push_Key(platform::C_ENTER);
  EXPECT_FALSE(write_commands());
  EXPECT_TRUE(Splash.stack.empty());
  EXPECT_FALSE(Splash.active.open);
  EXPECT_FALSE(std::filesystem::exists(Settings.orders_name));
}

TEST_F(Orders_File, ALongFileNameIsShortenedInTheMessage) {
  // A message box wider than the screen would end the program; the name
  // keeps its end instead.
  Settings.orders_name = (dir / std::string(120, 'v') / "BEFEHLE.TXT").string();
  Until_Wait(write_commands);
  std::string s = Screen_Text();
  EXPECT_NE(s.find("...vvvvvvvvvvvvvvvvvvvvvvvvv/BEFEHLE.TXT nicht scheibbar!"), std::string::npos) << s;
}

TEST_F(Orders_File, OddNumberOfQuotesIsWarnedAndTheFileStillWritten) {
  Region(1, 1, "Berg", 0x1E);
  // Unit 21 has two quotes and must not be named in the warning. Unit 22 has a single one, with
  // nothing to close it in its second line.
  Unit(true, 21, "Even", Orders_Edited, {"BENENNE EINHEIT \"Zwei\""});
  Unit(true, 22, "Odd", Orders_Edited, {"BESCHREIBE EINHEIT \"Ein", "  langer Text"});
  Until_Wait(write_commands);
  EXPECT_NE(Screen_Text().find("Ungerade Anzahl von \" bei Einheit 22"), std::string::npos);
  EXPECT_EQ(Screen_Text().find("bei Einheit 21"), std::string::npos);

  // The first run was abandoned at the warning. Keys queued ahead let this one get past it to the
  // point where the file is written.
  hb->Push_Key(platform::C_ENTER);
  hb->Push_Key(platform::C_ENTER);
  write_commands();
  std::string bytes = Orders_File_Bytes();
  // Each order is indented by two blanks on top of its own: "  langer Text" leaves with four.
  // Reading takes just two away again, so the order's own indentation survives.
  EXPECT_NE(bytes.find("EINHEIT 22    ;Odd, 1 Pers.\r\n  BESCHREIBE EINHEIT \"Ein\r\n    langer Text\r\n"),
            std::string::npos);
}

TEST_F(Orders_File, WritingKeepsTheCurrentRegion) {
  Sample_World();
  ASSERT_TRUE(Goto_Region(5, -2));
  write_commands();
  EXPECT_EQ(World.Region.X, 5);
  EXPECT_EQ(World.Region.Y, -2);
  // The ocean region was the second one made, hence record 2. The list position must come back as
  // well as the buffer World.Region, or the two would no longer belong together.
  EXPECT_EQ(World.LRegion->RecNo(), 2);

  // The cursor on an empty position: its pseudo region stays in the buffer.
  ASSERT_FALSE(Goto_Region(40, 41));
  // No record stands behind this position, so going back to a record number could not restore it.
  // The buffer's own content has to outlast the save.
  write_commands();
  EXPECT_EQ(World.Region.X, 40);
  EXPECT_EQ(World.Region.Y, 41);
  EXPECT_EQ(World.Region.Status, Status_Empty_Position);
}

// ------------------------------------------------------------ reading

class Orders_Reading : public Orders_File {
 protected:
  void SetUp() override {
    Orders_File::SetUp();
    Base_World();
  }
  // One region of the report with own units 12 and 13 and a foreign unit 99.
  void Base_World() {
    Region(3, 4, "Tal");
    Unit(true, 12, "Hans", Orders_None, {"ARBEITE"});
    Unit(true, 13, "Grete", Orders_None, {"LERNE Reiten"});
    Unit(false, 99, "Fremder");
  }
  // Puts back everything a read can change, so that one test can run many cases without orders or
  // states of the last one leaking in. Party 42 and turn 301 are what the files in these tests are
  // measured against; a first line with 0301 raises no question. The orders file on disk is left
  // alone.
  void Fresh_World() {
    Empty_World();
    World.Own_Party = 42;
    World.Party_Password = "geheim";
    World.Turn_Code = 301;
    Orders_Init();
    Base_World();
  }
  void Orders_File_Is(const std::string& text) { Write_File(Settings.orders_name, text); }
};

TEST_F(Orders_Reading, ReadsBackWhatWasWritten) {
  Region(5, -2, "", Terrain_Ocean);
  Unit(true, 14, "Seefahrer", Orders_Edited, {"NACH O", "BENENNE EINHEIT \"Kahn\""});
  write_commands();
  Fresh_World();
  Region(5, -2, "", Terrain_Ocean);
  // The unit comes back with a different order, so NACH O can only have come from the file.
  Unit(true, 14, "Seefahrer", Orders_None, {"NACH W"});
  EXPECT_EQ(read_commands(), 0);
  EXPECT_EQ(Orders_Of(14), (std::vector<std::string>{"NACH O", "BENENNE EINHEIT \"Kahn\""}));
  // Unit 14 was Orders_Edited when written. The state is not stored in the file; a unit read from
  // it becomes Orders_From_File.
  EXPECT_EQ(State_Of(14), Orders_From_File);
  EXPECT_EQ(Orders_Of(12), std::vector<std::string>{"ARBEITE"}) << "a unit not in the file keeps its orders";
  EXPECT_EQ(State_Of(12), Orders_None);
}

TEST_F(Orders_Reading, UnitBlocksCommentsAndTheTwoBlankRule) {
  // Both units are checked in every case, because a skipped block must not spill into a neighbour:
  // the order under unit 77 may reach neither 12 nor 13, and the one under 99 must not be added to
  // 12. A semicolon in the first column makes a comment, while after the two blanks it begins an
  // order. A second block replaces the first and does not add to it.
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> orders_12;
    std::vector<std::string> orders_13;
  } cases[] = {
      {"an unknown unit's block is skipped",
       "PARTEI 42\r\nEINHEIT 77\r\n  ARBEITE\r\nEINHEIT 12\r\n  LERNE Magie\r\nNAECHSTER\r\n",
       {"LERNE Magie"}, {"LERNE Reiten"}},
      {"two leading blanks go, one stays, three leave one",
       "PARTEI 42\r\nEINHEIT 12\r\n  ARBEITE\r\n MACHE Schwert\r\n   LERNE Hiebe\r\nNAECHSTER\r\n",
       {"ARBEITE", " MACHE Schwert", " LERNE Hiebe"}, {"LERNE Reiten"}},
      {"a comment line is dropped, an indented one is an order",
       "PARTEI 42\r\nEINHEIT 12\r\n; nur ein Kommentar\r\n  ; ein Befehlskommentar\r\n  ARBEITE ; Silber\r\n"
       "NAECHSTER\r\n",
       {"; ein Befehlskommentar", "ARBEITE ; Silber"}, {"LERNE Reiten"}},
      {"empty lines and trailing blanks go",
       "PARTEI 42\r\n\r\nEINHEIT 12\r\n\r\n  ARBEITE   \r\n   \r\n  LERNE Magie\r\nNAECHSTER\r\n",
       {"ARBEITE", "LERNE Magie"}, {"LERNE Reiten"}},
      {"NAECHSTER ends the reading",
       "PARTEI 42\r\nEINHEIT 12\r\n  ARBEITE\r\nnaechster\r\nEINHEIT 13\r\n  LERNE Magie\r\n",
       {"ARBEITE"}, {"LERNE Reiten"}},
      {"the last block of a unit given twice counts",
       "PARTEI 42\r\nEINHEIT 12\r\n  ARBEITE\r\nEINHEIT 13\r\n  LERNE Magie\r\nEINHEIT 12\r\n  LERNE Taktik\r\n",
       {"LERNE Taktik"}, {"LERNE Magie"}},
      {"lines before PARTEI are ignored, keywords in any case, LF alone ends a line",
       "EINHEIT 12\n  TREIBE\n  partei 42\neinheit 12\n  UNTERHALTE\n", {"UNTERHALTE"}, {"LERNE Reiten"}},
      {"a foreign unit's block gives orders to nobody",
       "PARTEI 42\r\nEINHEIT 12\r\n  ARBEITE\r\nEINHEIT 99\r\n  ATTACKIERE 12\r\n", {"ARBEITE"}, {"LERNE Reiten"}},
      {"an empty unit block leaves the unit without orders", "PARTEI 42\r\nEINHEIT 13\r\nNAECHSTER\r\n",
       {"ARBEITE"}, {}},
      {"without PARTEI line nothing is read", "EINHEIT 12\r\n  TREIBE\r\n", {"ARBEITE"}, {"LERNE Reiten"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh_World();
    World.Turn_Code = 0;  // every turn of a file is recent enough
    Orders_File_Is(c.file);
    // The result is 0 even for the file without a PARTEI line, from which no order is taken. It
    // tells that the file was dealt with, not that a unit was changed.
    EXPECT_EQ(read_commands(), 0);
    EXPECT_EQ(Orders_Of(12), c.orders_12);
    EXPECT_EQ(Orders_Of(13), c.orders_13);
  }
}

TEST_F(Orders_Reading, UnitsReadGetTheirOrderState) {
  Orders_File_Is("PARTEI 42 \"geheim\"     ;Jahr/Monat 0301\r\nEINHEIT 13\r\n  ARBEITE\r\nNAECHSTER\r\n");
  EXPECT_EQ(read_commands(), 0);
  EXPECT_EQ(State_Of(13), Orders_From_File);
  EXPECT_EQ(State_Of(12), Orders_None);
  EXPECT_EQ(Orders_Of(13), std::vector<std::string>{"ARBEITE"});
}

TEST_F(Orders_Reading, MacheTempRaisesTheNextTemporaryUnitNumber) {
  // The number becomes n + 1 only if that is higher than before: TEMP 7 turns 1 or 7 into 8 but
  // leaves 9. TEMP must be a whole word, so TEMPEL does not count, and GIB TEMP 30 merely refers
  // to a unit and creates none.
  const struct {
    int16_t before;
    const char* order;
    int16_t after;
  } cases[] = {
      {1, "  MACHE TEMP 7", 8},    {9, "  MACHE TEMP 7", 9},          {7, "  MACHE TEMP 7", 8},
      {1, "  mache   temp 12", 13}, {1, "  MACHE TEMPEL", 1},          {1, "  GIB TEMP 30 5 PERSONEN", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    Fresh_World();
    // Set after Fresh_World, which runs Orders_Init and would otherwise come between this value
    // and the read.
    Orders.next_temp_unit = c.before;
    Orders_File_Is(std::string("PARTEI 42 \"x\" ;J 0301\r\nEINHEIT 12\r\n") + c.order + "\r\nNAECHSTER\r\n");
    EXPECT_EQ(read_commands(), 0);
    EXPECT_EQ(Orders.next_temp_unit, c.after);
  }
}

TEST_F(Orders_Reading, AFileOfThisOrALaterTurnIsReadWithoutQuestion) {
  // 402 is later than the world's 301, so the check is not for equality. The third line has
  // leading blanks, a keyword in mixed case and a semicolon inside the password; the turn must be
  // taken from behind the closing quote.
  for (const char* partei : {"PARTEI 42 \"geheim\"     ;Jahr/Monat 0301", "PARTEI 42 \"geheim\" ;Jahr/Monat 0402",
                             "  Partei 42 \"a;b c\"     ;Jahr/Monat 0301"}) {
    SCOPED_TRACE(partei);
    Fresh_World();
    Orders_File_Is(std::string(partei) + "\r\nEINHEIT 12\r\n  TREIBE\r\n");
    EXPECT_EQ(read_commands(), 0);  // no key is queued: a question would run out of input
    EXPECT_EQ(Orders_Of(12), std::vector<std::string>{"TREIBE"});
  }
}

TEST_F(Orders_Reading, QuestionsOfAnOutdatedOrForeignFile) {
  // 212 is below 301 and so outdated. Without a turn code the 42 of the party is compared with 301
  // and is outdated too. In the third case the turn fits and only the party differs.
  const struct {
    const char* name;
    const char* partei;
    const char* question;
  } cases[] = {
      {"outdated", "PARTEI 42 \"geheim\"     ;Jahr/Monat 0212", "Es exisitiert eine veraltete Befehlsdatei"},
      {"no turn code: the party number is taken for it", "PARTEI 42 \"geheim\"", "veraltete Befehlsdatei"},
      {"another party", "PARTEI 7 \"geheim\"     ;Jahr/Monat 0301", "Vorhandene Befehle von Partei:   7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "Ja": the orders are not read (the file is overwritten later).
    Fresh_World();
    Orders_File_Is(std::string(c.partei) + "\r\nEINHEIT 12\r\n  TREIBE\r\n");
    hb->Push_Key('J');
    // Going on without the old orders is no failure: the result is 0, as after a full read.
    EXPECT_EQ(read_commands(), 0);
    EXPECT_EQ(Orders_Of(12), std::vector<std::string>{"ARBEITE"});
    EXPECT_EQ(State_Of(12), Orders_None);

    // The question as it stands; "Nein" (also ENTER, the default) ends the
    // program at once.
    Fresh_World();
    // Starts from a clean screen, so that the question found below is the one of this run. The
    // file written above is still in place.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Until_Wait([] { read_commands(); });
    EXPECT_NE(Screen_Text().find(c.question), std::string::npos) << Screen_Text();
    EXPECT_NE(Screen_Text().find("Trotzdem fortfahren?"), std::string::npos);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    hb->Push_Key(platform::C_ENTER);
    // The world need not be rebuilt for this third run, since the one before stopped at the
    // question with no orders read. Refusing to go on is an orderly end with exit code 0.
    EXPECT_EQ(Exit_Code([] { read_commands(); }), 0);
  }
}

TEST_F(Orders_Reading, ForeignPartyQuestionNamesBothParties) {
  Orders_File_Is("PARTEI 7 \"x\"     ;Jahr/Monat 0301\r\n");
  Until_Wait([] { read_commands(); });
  std::string s = Screen_Text();
  // The party numbers are right-aligned, two blanks before 42 and three before 7, so that they
  // line up.
  EXPECT_NE(s.find("Aktuelle Partei:  42"), std::string::npos) << s;
  EXPECT_NE(s.find("Die vorhandenen Befehle werden beim Fortfahren überschrieben!"), std::string::npos) << s;
}

TEST_F(Orders_Reading, MissingFileReadsNothing) {
  // A missing file is told apart from one that was read or declined, which gives 0. It raises no
  // question: no key is queued here.
  EXPECT_EQ(read_commands(), 2);
  EXPECT_EQ(Orders_Of(12), std::vector<std::string>{"ARBEITE"});
}

TEST_F(Orders_Reading, FileNameFoundInAnyLetterCase) {
  // The setting says BEFEHLE.TXT. On a file system that distinguishes case, a plain open of that
  // name would miss this file.
  Write_File(dir / "befehle.txt", "PARTEI 42 \"g\" ;J 0301\r\nEINHEIT 12\r\n  TREIBE\r\n");
  EXPECT_EQ(read_commands(), 0);
  EXPECT_EQ(Orders_Of(12), std::vector<std::string>{"TREIBE"});
}

TEST_F(Orders_Reading, WithoutOwnPartyItIsAnInternalError) {
  World.Own_Party = -1;
  Orders_File_Is("PARTEI 42\r\n");
  // Answers the error box, after which the program ends with code 5 and not with the 0 of a
  // declined question.
  hb->Push_Key(platform::C_ENTER);
  EXPECT_EQ(Exit_Code([] { read_commands(); }), 5);
}

TEST_F(Orders_Reading, ManyUnitsReadInOnePass) {
  // 2000 regions of 5 own units each and a file with orders for all of
  // them: every block finds its unit, the first and the last one too.
  Fresh_World();
  std::string file = "PARTEI 42 \"g\" ;J 0301\r\n";
  // n runs on across the regions: 2000 times 5 units gives 1000 to 10999, clear of the units 12,
  // 13 and 99 of the base world. Each order repeats its unit's number, so a block given to the
  // wrong unit would show.
  int32_t n = 1000;
  for (int x = 0; x < 2000; ++x) {
    Region(x, 1, "R");
    for (int u = 0; u < 5; ++u, ++n) {
      Unit(true, n, "U");
      file += "EINHEIT " + std::to_string(n) + "\r\n  ARBEITE " + std::to_string(n) + "\r\n";
    }
  }
  Orders_File_Is(file);
  EXPECT_EQ(read_commands(), 0);
  EXPECT_EQ(Orders_Of(1000), std::vector<std::string>{"ARBEITE 1000"});
  EXPECT_EQ(Orders_Of(10999), std::vector<std::string>{"ARBEITE 10999"});
}

}  // namespace
