// The checker run: the single-unit file, the checker's arguments, the real
// orakel on a file with and without an error, the report window, a checker
// that is gone or cannot start, the all-clear line, the quit question and
// the working files left behind (none).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "client/orders/checkrun.h"
#include "tests/support/world_test.h"

namespace {

namespace fs = std::filesystem;

class Checker_Run : public World_Test {
 protected:
  fs::path old_cwd;

  void SetUp() override {
    World_Test::SetUp();
    old_cwd = fs::current_path();
    // The working files have fixed names in the current directory.
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    World_Test::TearDown();
  }

  // A stand-in checker: a shell script (started directly, by its #! line).
  fs::path Script(const fs::path& p, const std::string& body, bool executable = true) {
    fs::create_directories(p.parent_path());
    Write_File(p, "#!/bin/sh\n" + body);
    ::chmod(p.c_str(), executable ? 0755 : 0644);
    return p;
  }
  // A checker that prints the bytes of a file of the test.
  void Printing_Checker(const std::string& output) {
    Write_File(dir / "output.txt", output);
    Settings.checker_path = Script(dir / "bin" / "checker", "cat '" + (dir / "output.txt").string() + "'\n").string();
  }
  bool Working_Files_Gone() const { return !fs::exists(dir / "QUARN.TMP") && !fs::exists(dir / "QUARN_SX.TMP"); }
  bool On_Screen(const std::string& utf8) { return Screen_Text().find(utf8) != std::string::npos; }
};

const std::string Clean_Orders = "PARTEI 42 \"geheim\"\r\n\r\nEINHEIT 12\r\n  ARBEITE\r\n\r\nNAECHSTER\r\n";
const std::string Faulty_Orders = "PARTEI 42 \"geheim\"\r\nEINHEIT 12\r\n  LERNE Quatsch\r\nNAECHSTER\r\n";

// ------------------------------------------------------------ the single-unit file

TEST(Unit_Check_File, WrapsTheOrdersAndFeedsEveryTemporaryUnit) {
  const std::string head = "PARTEI 1 wolke\r\nEINHEIT 1\r\n";
  const std::string tail = "NAECHSTER\r\n";
  struct Case {
    const char* name;
    std::string edited, body;
    bool odd;
  } cases[] = {
      {"plain orders", "ARBEITE\r\n  LERNE Taktik\r\n", "ARBEITE\r\n  LERNE Taktik\r\n", false},
      {"nothing", "", "", false},
      {"a temporary unit named twice gets two pairs",
       "MACHE TEMP 2\r\nLERNE Taktik\r\nENDE\r\nGIB TEMP 2 3 PERSONEN\r\n",
       "MACHE TEMP 2\r\nLERNE Taktik\r\nENDE\r\nGIB TEMP 2 3 PERSONEN\r\n"
       "GIB TEMP 2 1 PERSON\r\nGIB TEMP 2 16000 SILBER\r\nGIB TEMP 2 1 PERSON\r\nGIB TEMP 2 16000 SILBER\r\n",
       false},
      {"lower case, LF line ends, the last line without one", "mache temp 7\ngib temp 12 1 person",
       "mache temp 7\r\ngib temp 12 1 person\r\n"
       "GIB TEMP 7 1 PERSON\r\nGIB TEMP 7 16000 SILBER\r\nGIB TEMP 12 1 PERSON\r\nGIB TEMP 12 16000 SILBER\r\n",
       false},
      {"TEMP in a text names no unit", "BENENNE EINHEIT \"Temp Truppe\"\r\n", "BENENNE EINHEIT \"Temp Truppe\"\r\n",
       false},
      {"odd quotes over all lines", "BESCHREIBE EINHEIT \"lang\r\nund breit\r\n",
       "BESCHREIBE EINHEIT \"lang\r\nund breit\r\n", true},
  };
  for (const Case& c : cases) {
    bool odd = !c.odd;
    EXPECT_EQ(Unit_Check_File(c.edited, &odd), head + c.body + tail) << c.name;
    EXPECT_EQ(odd, c.odd) << c.name;
  }
}

TEST(Checker_File_Argument, NamesThatLookLikeOptionsStillNameTheFile) {
  struct Case {
    std::string name, argument;
  } cases[] = {
      {"BEFEHLE.TXT", "BEFEHLE.TXT"},
      {"-e.txt", "./-e.txt"},
      {"/BEFEHLE.TXT", "/./BEFEHLE.TXT"},
      {"/home/spieler/BEFEHLE.TXT", "/home/spieler/BEFEHLE.TXT"},
      {"befehle/-x", "befehle/-x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Checker_File_Argument(c.name), c.argument) << c.name;
}

// ------------------------------------------------------------ the real checker

TEST_F(Checker_Run, WholeFileWithAnErrorShowsTheReport) {
  Settings.checker_path = ORAKEL_PATH;
  Settings.orders_name = "BEFEHLE.TXT";
  Write_File(Settings.orders_name, Faulty_Orders);

  Until_Wait([] { Check_Commands(true); });
  EXPECT_TRUE(On_Screen("ORAKEL meldet folgende Fehler/Warnungen"));
  EXPECT_TRUE(On_Screen("BEFEHLE.TXT:3: Fehler: Talent nicht erkannt."));
  EXPECT_TRUE(On_Screen("`LERNE Quatsch'"));
  EXPECT_TRUE(On_Screen("Es wurde ein Fehler entdeckt."));
  EXPECT_TRUE(On_Screen("Weiter mit ENTER"));
  EXPECT_TRUE(Working_Files_Gone()) << "also when the program ends while the report is open";

  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Key(platform::C_ENTER);
  const int suspends = hb->Suspends();
  EXPECT_FALSE(Check_Commands(true));
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_FALSE(On_Screen("ORAKEL meldet")) << "the report window is closed";
  EXPECT_EQ(hb->Suspends(), suspends + 1) << "the terminal is handed to the checker";
  EXPECT_TRUE(Working_Files_Gone());
  EXPECT_EQ(Read_File(Settings.orders_name), Faulty_Orders);
  EXPECT_EQ(Settings.checker_path, ORAKEL_PATH);
}

TEST_F(Checker_Run, WholeFileWithoutErrorPassesSilently) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(Settings.orders_name, Clean_Orders);
  EXPECT_TRUE(Check_Commands(true));  // waiting for a key would throw
  EXPECT_EQ(Checkrun.last_status, 0);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, OrdersFileFoundInAnotherLetterCase) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "befehle.txt", Clean_Orders);
  EXPECT_TRUE(Check_Commands(true));
  EXPECT_EQ(Checkrun.last_args.back(), (dir / "befehle.txt").string());
}

TEST_F(Checker_Run, SingleUnitWithATemporaryUnitIsInOrder) {
  Settings.checker_path = ORAKEL_PATH;
  const std::string edited = "MACHE TEMP 2\r\nLERNE Taktik\r\nENDE\r\nGIB TEMP 2 3 PERSONEN\r\nARBEITE\r\n";
  Write_File(dir / "QUARN2.TMP", edited);
  EXPECT_TRUE(Check_Unit_Commands());
  EXPECT_EQ(Checkrun.last_args, (std::vector<std::string>{"-q", "-s", "-m", "QUARN.TMP"}));
  EXPECT_TRUE(Working_Files_Gone());
  EXPECT_EQ(Read_File(dir / "QUARN2.TMP"), edited) << "the edited orders belong to the caller";
}

TEST_F(Checker_Run, SingleUnitErrorIsReportedOnTheWrappedLine) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\nLERNE Quatsch\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("QUARN.TMP:4: Fehler: Talent nicht erkannt."));
  EXPECT_TRUE(Working_Files_Gone());

  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Key(platform::C_ENTER);
  EXPECT_FALSE(Check_Commands(false));
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, OddQuotesAreToldAndTheCheckGoesOn) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "QUARN2.TMP", "BENENNE EINHEIT \"Kahn\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("Ungerade Anzahl von \"!"));
  EXPECT_FALSE(fs::exists(dir / "QUARN.TMP"));

  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Key(platform::C_ENTER);  // the message
  hb->Push_Idle();  // a key typed at once behind a message box is dropped
  hb->Push_Key(platform::C_ENTER);  // the checker's report
  EXPECT_FALSE(Check_Commands(false));
  EXPECT_GE(Checkrun.last_status, 0) << "the checker ran after the message";
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, SingleUnitWithoutEditedOrdersRunsNothing) {
  Settings.checker_path = ORAKEL_PATH;
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_TRUE(Checkrun.last_program.empty());
  EXPECT_EQ(hb->Suspends(), 0);
  EXPECT_TRUE(Working_Files_Gone());
}

// ------------------------------------------------------------ how the checker is started

TEST_F(Checker_Run, ArgumentsReachTheCheckerAsTheyAreWithoutAShell) {
  // Blanks, ';' and '$(...)' in the checker's path and the orders file's
  // name would mean something to a command interpreter.
  const fs::path bin = dir / "a b;touch pwned $(touch pwned2)";
  Settings.checker_path =
      Script(bin / "orakel", "for a in \"$@\"; do echo \"arg:$a\"; done\necho \"---\"\ncat -- \"$4\"\n").string();
  Settings.orders_name = "-e;x.txt";
  Write_File(dir / "-e;x.txt", "PARTEI 42\r\n");

  Until_Wait([] { Check_Commands(true); });
  EXPECT_TRUE(On_Screen("arg:-q"));
  EXPECT_TRUE(On_Screen("arg:-s"));
  EXPECT_TRUE(On_Screen("arg:-m"));
  EXPECT_TRUE(On_Screen("arg:./-e;x.txt"));
  EXPECT_TRUE(On_Screen("PARTEI 42")) << "the argument names the orders file";
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned2"));
  EXPECT_FALSE(fs::exists(bin / "pwned"));
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, OnlyTheAllClearAsLastLinePasses) {
  const std::string ok(Checker_All_Clear);
  struct Case {
    const char* name;
    std::string output;
    bool passes;
  } cases[] = {
      {"all clear", "Verarbeite Datei `x'.\n\n" + ok + "\n", true},
      {"all clear without a line end", ok, true},
      {"all clear with CR LF", ok + "\r\n", true},
      {"an empty line after the all clear", ok + "\n\n", false},
      {"a warning", "x:3: Warnung: Kein Passwort.\n  `PARTEI 42'\nEs wurde eine Warnung entdeckt.\n", false},
      {"all clear with a blank behind", ok + " \n", false},
      {"no output at all", "", false},
  };
  for (const Case& c : cases) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Printing_Checker(c.output);
    if (!c.passes) hb->Push_Key(platform::C_ENTER);
    EXPECT_EQ(Check_Commands(true), c.passes) << c.name;
    EXPECT_EQ(hb->Pending(), 0u) << c.name << ": a report waits for its key";
    EXPECT_TRUE(Working_Files_Gone()) << c.name;
  }
}

TEST_F(Checker_Run, ReportListsEveryLineOfTheOutput) {
  Printing_Checker("erste Zeile\nzweite Zeile\n" + std::string(300, 'x') + "\nletzte\n");
  Until_Wait([] { Check_Commands(true); });
  const int h = 5, t = (50 - h) / 2;  // four lines: the smallest window
  EXPECT_EQ(hb->Text(3, t, 14, t), "erste Zeile ");
  EXPECT_EQ(hb->Text(3, t + 1, 15, t + 1), "zweite Zeile ");
  EXPECT_EQ(hb->Text(3, t + 2, 77, t + 2), std::string(75, 'x'));
  EXPECT_EQ(hb->Text(3, t + 3, 9, t + 3), "letzte ");
}

TEST_F(Checker_Run, VanishedCheckerIsSwitchedOffWithOneMessage) {
  const std::string gone = "weg/orakel";
  Settings.checker_path = gone;
  Until_Wait([] { Check_Commands(true); });
  EXPECT_TRUE(On_Screen("Datei " + gone + " ist nicht mehr vorhanden!"));
  EXPECT_TRUE(On_Screen("ORAKEL wird deaktiviert."));

  Toolkit_Init(50, false);
  Settings.checker_path = gone;
  hb->Push_Key(platform::C_ENTER);
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_TRUE(Settings.checker_path.empty());
  EXPECT_FALSE(Checker_Installed());
  // Later checks run nothing and say nothing.
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\n");
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_TRUE(Check_Commands(true));
  EXPECT_EQ(hb->Suspends(), 0);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, VanishedCheckerWithALongPathIsToldInOneBox) {
  // A box line holds at most 74 characters: a longer path keeps its end.
  struct Case {
    std::string path, shown;
  } cases[] = {
      {std::string(42, 'a'), std::string(42, 'a')},
      {"/usr/local/games/atlantis/werkzeuge/orakel", "/usr/local/games/atlantis/werkzeuge/orakel"},
      {"/usr/local/games/atlantis/werkzeuge/pruefer/orakel", "...games/atlantis/werkzeuge/pruefer/orakel"},
      {"/" + std::string(200, 'x') + "/orakel", "..." + std::string(32, 'x') + "/orakel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings.checker_path = c.path;
    hb->Push_Key(platform::C_ENTER);
    bool ok = false;
    ASSERT_NO_THROW(ok = Check_Commands(true));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Settings.checker_path.empty());

    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings.checker_path = c.path;
    Until_Wait([] { Check_Commands(true); });
    EXPECT_TRUE(On_Screen("Datei " + c.shown + " ist nicht mehr vorhanden!"));
  }
}

TEST_F(Checker_Run, CheckerThatCannotStartCountsAsPassed) {
  Settings.checker_path = Script(dir / "bin" / "orakel", "echo nie\n", false).string();
  // Output of an earlier run must not be taken for this one.
  Write_File(dir / "QUARN_SX.TMP", "alte Meldung\n");
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("DosError: 5"));

  Toolkit_Init(50, false);
  Write_File(dir / "QUARN_SX.TMP", "alte Meldung\n");
  hb->Push_Key(platform::C_ENTER);
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Working_Files_Gone());
  EXPECT_EQ(Settings.checker_path, (dir / "bin" / "orakel").string()) << "a checker that is there stays on";
}

TEST_F(Checker_Run, BareCheckerNameIsLookedForHereFirst) {
  Script(dir / "Orakel", "echo \"" + std::string(Checker_All_Clear) + "\"\n");
  EXPECT_EQ(Resolve_Checker("orakel"), "./Orakel");
  Settings.checker_path = "orakel";
  EXPECT_TRUE(Check_Commands(true));
  EXPECT_EQ(Checkrun.last_status, 0);
}

// ------------------------------------------------------------ the quit question

TEST_F(Checker_Run, QuitQuestionFollowsTheCheck) {
  struct Case {
    const char* name;
    std::string checker;
    std::string orders;
    std::string question;
    char enter_answer;  // the preselected button
    bool reported;
    bool written = true;  // whether this run's orders file was written
  } cases[] = {
      {"no checker", "", Faulty_Orders, "Beenden ?", 'N', false},
      {"clean orders", ORAKEL_PATH, Clean_Orders, "Beenden ?", 'N', false},
      {"reported problems", ORAKEL_PATH, Faulty_Orders, "Trotz ORAKEL-Meldung beenden?", 'J', true},
      // The file on disk is an earlier save: its findings (or its all-clear)
      // would not be about the orders of this run.
      {"orders file not written", ORAKEL_PATH, Faulty_Orders, "Beenden ?", 'N', false, false},
  };
  for (const Case& c : cases) {
    Write_File(Settings.orders_name, c.orders);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings.checker_path = c.checker;
    if (c.reported) hb->Push_Key(platform::C_ENTER);  // closes the report
    Until_Wait([&c] { Quit_Question(nullptr, c.written); });
    EXPECT_TRUE(On_Screen(c.question)) << c.name;

    Toolkit_Init(50, false);
    Explode.enabled = false;
    if (c.reported) hb->Push_Key(platform::C_ENTER);
    hb->Push_Key(platform::C_ENTER);
    bool reported = !c.reported;
    EXPECT_EQ(Quit_Question(&reported, c.written), c.enter_answer) << c.name;
    EXPECT_EQ(reported, c.reported) << c.name;
    EXPECT_TRUE(Working_Files_Gone()) << c.name;
  }
}

}  // namespace
