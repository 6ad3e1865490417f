// The checker run: the single-unit file, the checker's arguments, the real
// orakel on a file with and without an error, the report window, a checker
// that is gone or cannot start, the all-clear line, the quit question and
// the working files left behind (none).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "client/orders/checkrun.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "tests/support/world_test.h"

namespace {

namespace fs = std::filesystem;

// Drives the checker run from the orders to the answer, partly with the real orakel and partly
// with small shell scripts whose output is known. A check of one unit takes the orders in
// QUARN2.TMP, puts a frame around them in QUARN.TMP and counts the reported lines back; a check of
// the whole file passes the orders file itself. Many tests call twice: once up to the open window,
// to read it, and once on a fresh screen with queued keys, to get the answer, where true means go
// on. Settings and Checkrun are global, and the tests change or read them directly.
class Checker_Run : public World_Test {
 protected:
  fs::path old_cwd;

  void SetUp() override {
    World_Test::SetUp();
    // Saved after the base class has set up `dir` and before the move into it, so TearDown can
    // lead back.
    old_cwd = fs::current_path();
    // The working files have fixed names in the current directory.
    fs::current_path(dir);
  }
  void TearDown() override {
    // Comes before the base class's TearDown, so that the process no longer stands in `dir` when
    // that runs.
    fs::current_path(old_cwd);
    World_Test::TearDown();
  }

  // A stand-in checker: a shell script (started directly, by its #! line).
  fs::path Script(const fs::path& p, const std::string& body, bool executable = true) {
    // Some tests put the script into a folder that does not exist yet, such as "bin".
    fs::create_directories(p.parent_path());
    Write_File(p, "#!/bin/sh\n" + body);
    ::chmod(p.c_str(), executable ? 0755 : 0644);
    return p;
  }
  // A checker that prints the bytes of a file of the test.
  void Printing_Checker(const std::string& output) {
    // The output goes through a file and cat, so the bytes arrive as given: a text without a line
    // end stays without one, and quotes or "$" need no escaping for the shell.
    Write_File(dir / "output.txt", output);
    Settings.checker_path = Script(dir / "bin" / "checker", "cat '" + (dir / "output.txt").string() + "'\n").string();
  }
  // QUARN2.TMP is left out on purpose: it holds the edited orders, which belong to the caller and
  // have to outlast the check.
  bool Working_Files_Gone() const { return !fs::exists(dir / "QUARN.TMP") && !fs::exists(dir / "QUARN_SX.TMP"); }
  bool On_Screen(const std::string& utf8) { return Screen_Text().find(utf8) != std::string::npos; }
};

const std::string Clean_Orders = "PARTEI 42 \"geheim\"\r\n\r\nEINHEIT 12\r\n  ARBEITE\r\n\r\nNAECHSTER\r\n";
const std::string Faulty_Orders = "PARTEI 42 \"geheim\"\r\nEINHEIT 12\r\n  LERNE Quatsch\r\nNAECHSTER\r\n";

// ------------------------------------------------------------ the single-unit file

TEST(Unit_Check_File, WrapsTheOrdersAndFeedsEveryTemporaryUnit) {
  // The frame puts two lines before the orders. Unit_Check_Output has to take the same two off the
  // reported numbers, so both change together.
  const std::string head = "PARTEI 1 wolke\r\nEINHEIT 1\r\n";
  const std::string tail = "NAECHSTER\r\n";
  // `body` is what must stand between head and tail: the edited lines with CR LF ends, followed by
  // one person and 16000 silver for each time a TEMP number is named. TEMP 2 is named by MACHE and
  // by GIB and so gets two pairs, while "Temp" inside a quoted text gets none. Quotes are counted
  // over the whole text, not line by line.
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
      {"lower-case umlauts spelt out as they will be stored, capitals and blank lines kept",
       "LERNE Holzfällen\r\n\r\nBENENNE EINHEIT \"Ödön Größer\"\r\n   \r\nmache temp 3 ;für üben\r\n"_cp,
       "LERNE Holzfaellen\r\n\r\nBENENNE EINHEIT \"Ödoen Groesser\"\r\n   \r\nmache temp 3 ;fuer ueben\r\n"_cp +
           "GIB TEMP 3 1 PERSON\r\nGIB TEMP 3 16000 SILBER\r\n",
       false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the function must really set it in both
    // cases.
    bool odd = !c.odd;
    EXPECT_EQ(Unit_Check_File(c.edited, &odd), head + c.body + tail) << c.name;
    EXPECT_EQ(odd, c.odd) << c.name;
  }
}

TEST(Unit_Check_Output, NamesTheLinesOfTheUnitsOrders) {
  struct Case {
    const char* name;
    std::string output, shown;
  } cases[] = {
      {"a finding", "QUARN.TMP:4: Fehler: Talent nicht erkannt.\n  `LERNE Quatsch'\n",
       "QUARN.TMP:2: Fehler: Talent nicht erkannt.\n  `LERNE Quatsch'\n"},
      {"the earlier line a finding names",
       "QUARN.TMP:6: Fehler: Einheit 1 hat schon einen langen Befehl auf Zeile 3 (`ARBEITE auf Zeile 9').\n",
       "QUARN.TMP:4: Fehler: Einheit 1 hat schon einen langen Befehl auf Zeile 1 (`ARBEITE auf Zeile 9').\n"},
      {"lines of the frame", "QUARN.TMP:2: Warnung: x.\nQUARN.TMP:9: Fehler: y.\n",
       "QUARN.TMP:0: Warnung: x.\nQUARN.TMP:0: Fehler: y.\n"},
      {"the last order line", "QUARN.TMP:7: Fehler: z.", "QUARN.TMP:5: Fehler: z."},
      {"other lines stay", "Verarbeite Datei `QUARN.TMP'.\nQUARN.TMP:x\nQUARN.TMP:3\nANDERS.TXT:4: Fehler: a.\n",
       "Verarbeite Datei `QUARN.TMP'.\nQUARN.TMP:x\nQUARN.TMP:3\nANDERS.TXT:4: Fehler: a.\n"},
      {"CR LF line ends", "QUARN.TMP:5: Fehler: b.\r\n  `X'\r\n", "QUARN.TMP:3: Fehler: b.\r\n  `X'\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Unit_Check_Output(c.output, "QUARN.TMP", 5), c.shown) << c.name;
}

TEST(Checker_File_Argument, NamesThatLookLikeOptionsStillNameTheFile) {
  // A leading dash is hidden behind "./", and a slash directly before a bare file name becomes
  // "/./". A dash or slash further inside the path does no harm, so such names are passed
  // unchanged.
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

  // Stops while the report waits for its key, so the window can be read and the working files can
  // be seen to be gone already.
  Until_Wait([] { Check_Commands(true); });
  EXPECT_TRUE(On_Screen("ORAKEL meldet folgende Fehler/Warnungen"));
  EXPECT_TRUE(On_Screen("BEFEHLE.TXT:3: Fehler: Talent nicht erkannt."));
  EXPECT_TRUE(On_Screen("`LERNE Quatsch'"));
  EXPECT_TRUE(On_Screen("Es wurde ein Fehler entdeckt."));
  EXPECT_TRUE(On_Screen("ESC: Weiter    ENTER: Einheit suchen"));
  EXPECT_TRUE(Working_Files_Gone()) << "also when the program ends while the report is open";

  Toolkit_Init(50, false);
  Explode.enabled = false;
  // Enter lands on the first line of the report, which belongs to no unit, so it just closes the
  // window.
  hb->Push_Key(platform::C_ENTER);
  const int suspends = hb->Suspends();
  EXPECT_FALSE(Check_Commands(true));
  // The one key was used up, which means the report opened and waited exactly once.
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
  // Tells a real run that ended well from a check that returned true without starting anything.
  EXPECT_EQ(Checkrun.last_status, 0);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, OrdersFileFoundInAnotherLetterCase) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "befehle.txt", Clean_Orders);
  EXPECT_TRUE(Check_Commands(true));
  // The argument is the name as it stands on the disk, not the one from the settings.
  EXPECT_EQ(Checkrun.last_args.back(), (dir / "befehle.txt").string());
}

TEST_F(Checker_Run, SingleUnitWithATemporaryUnitIsInOrder) {
  Settings.checker_path = ORAKEL_PATH;
  const std::string edited = "MACHE TEMP 2\r\nLERNE Taktik\r\nENDE\r\nGIB TEMP 2 3 PERSONEN\r\nARBEITE\r\n";
  Write_File(dir / "QUARN2.TMP", edited);
  EXPECT_TRUE(Check_Unit_Commands());
  // The file goes by its bare name, since the checker works in the same current directory.
  EXPECT_EQ(Checkrun.last_args, (std::vector<std::string>{"-q", "-s", "-m", "QUARN.TMP"}));
  EXPECT_TRUE(Working_Files_Gone());
  EXPECT_EQ(Read_File(dir / "QUARN2.TMP"), edited) << "the edited orders belong to the caller";
}

TEST_F(Checker_Run, SingleUnitErrorIsReportedOnTheLineOfTheOrders) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\nLERNE Quatsch\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("QUARN.TMP:2: Fehler: Talent nicht erkannt.")) << "line 4 of the file with its frame";
  EXPECT_TRUE(On_Screen("Weiter mit ENTER"));
  EXPECT_TRUE(Working_Files_Gone());

  Toolkit_Init(50, false);
  Explode.enabled = false;
  // The first call stopped in the open report and gave no answer, so the check is run again with
  // its key in place.
  hb->Push_Key(platform::C_ENTER);
  EXPECT_FALSE(Check_Commands(false));
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, SingleUnitIsCheckedWithItsUmlautsAsTheyWillBeStored) {
  // LERNE Holzfällen is stored as LERNE Holzfaellen, a skill the checker
  // knows; a capital umlaut stays and is still reported.
  Settings.checker_path = ORAKEL_PATH;
  // The suffix _cp turns the literal into the code page of the orders files, the form in which the
  // edited text arrives.
  const std::string edited = "LERNE Holzfällen\r\nLERNE Bogenschießen\r\nNACH Süden\r\nMACHE 2 Bögen\r\n"_cp;
  Write_File(dir / "QUARN2.TMP", edited);
  EXPECT_TRUE(Check_Unit_Commands());
  EXPECT_TRUE(Working_Files_Gone());
  EXPECT_EQ(Read_File(dir / "QUARN2.TMP"), edited) << "the edited orders belong to the caller";

  // Only lower-case umlauts are spelt out, so the capital one reaches the checker and the skill is
  // not known.
  Write_File(dir / "QUARN2.TMP", "LERNE HOLZFÄLLEN\r\n"_cp);
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("QUARN.TMP:1: Fehler: Talent nicht erkannt.")) << Screen_Text();
}

TEST_F(Checker_Run, OddQuotesAreToldAndTheCheckGoesOn) {
  Settings.checker_path = ORAKEL_PATH;
  Write_File(dir / "QUARN2.TMP", "BENENNE EINHEIT \"Kahn\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("Ungerade Anzahl von \"!"));
  // The message about the quotes comes before the unit file is written, so a program that ends at
  // this point leaves nothing behind.
  EXPECT_FALSE(fs::exists(dir / "QUARN.TMP"));

  Toolkit_Init(50, false);
  Explode.enabled = false;
  hb->Push_Key(platform::C_ENTER);  // the message
  hb->Push_Idle();  // a key typed at once behind a message box is dropped
  hb->Push_Key(platform::C_ENTER);  // the checker's report
  // False comes from the checker's own report; the message about the quotes by itself does not end
  // the check.
  EXPECT_FALSE(Check_Commands(false));
  EXPECT_GE(Checkrun.last_status, 0) << "the checker ran after the message";
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, SingleUnitWithoutEditedOrdersRunsNothing) {
  Settings.checker_path = ORAKEL_PATH;
  // Without QUARN2.TMP there is nothing to check, and that counts as passed.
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
  // The script prints each argument on a line of its own and then the file named by the fourth,
  // which is the orders file behind -q, -s and -m. An argument split at a blank would show up as
  // two lines.
  Settings.checker_path =
      Script(bin / "orakel", "for a in \"$@\"; do echo \"arg:$a\"; done\necho \"---\"\ncat -- \"$4\"\n").string();
  Settings.orders_name = "-e;x.txt";
  // Written under its plain name, while the checker gets "./-e;x.txt"; both have to lead to the
  // same file.
  Write_File(dir / "-e;x.txt", "PARTEI 42\r\n");

  Until_Wait([] { Check_Commands(true); });
  EXPECT_TRUE(On_Screen("arg:-q"));
  EXPECT_TRUE(On_Screen("arg:-s"));
  EXPECT_TRUE(On_Screen("arg:-m"));
  EXPECT_TRUE(On_Screen("arg:./-e;x.txt"));
  EXPECT_TRUE(On_Screen("PARTEI 42")) << "the argument names the orders file";
  // Either file would appear if some shell had read the path as commands.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned2"));
  EXPECT_FALSE(fs::exists(bin / "pwned"));
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, OnlyTheAllClearAsLastLinePasses) {
  const std::string ok(Checker_All_Clear);
  // The last line has to be the all-clear exactly. One line end may follow, LF or CR LF, but an
  // empty line or a blank after it already counts as a report, and so does no output.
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
    // Only a report needs a key. For a passing case none is queued, so a window that opened by
    // mistake would wait in vain and end the test.
    if (!c.passes) hb->Push_Key(platform::C_ENTER);
    EXPECT_EQ(Check_Commands(true), c.passes) << c.name;
    EXPECT_EQ(hb->Pending(), 0u) << c.name << ": a report waits for its key";
    EXPECT_TRUE(Working_Files_Gone()) << c.name;
  }
}

TEST_F(Checker_Run, ReportListsEveryLineOfTheOutput) {
  Printing_Checker("erste Zeile\nzweite Zeile\n" + std::string(300, 'x') + "\nletzte\n");
  Until_Wait([] { Check_Commands(true); });
  // Four lines make a window of height 5, which starts at row (50 - 5) / 2 = 22 of the 50 rows;
  // the lines then stand in rows 22 to 25.
  const int h = 5, t = (50 - h) / 2;  // four lines: the smallest window
  EXPECT_EQ(hb->Text(3, t, 14, t), "erste Zeile ");
  EXPECT_EQ(hb->Text(3, t + 1, 15, t + 1), "zweite Zeile ");
  // The 300 letters are cut at columns 3 to 77, which is 75 characters, and do not run on into the
  // next row.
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
  // Set again for the second call, because telling the player about a vanished checker also
  // empties this setting.
  Settings.checker_path = gone;
  hb->Push_Key(platform::C_ENTER);
  // A checker that is gone must not hold the player up, so the check counts as passed.
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_TRUE(Settings.checker_path.empty());
  EXPECT_FALSE(Checker_Installed());
  // Later checks run nothing and say nothing.
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\n");
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_TRUE(Check_Commands(true));
  // The terminal was not handed over in any of these calls, so nothing was started.
  EXPECT_EQ(hb->Suspends(), 0);
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Checker_Run, VanishedCheckerWithALongPathIsToldInOneBox) {
  // A box line holds at most 74 characters: a longer path keeps its end.
  struct Case {
    // The words around the path take 6 + 26 = 32 of the 74 characters, which leaves 42. A path of
    // 42 is shown whole; a longer one becomes "..." and its last 39 characters, so the file name
    // at the end stays readable.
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
    // Only one key is queued. A message spread over two boxes would wait for a second one and
    // throw.
    ASSERT_NO_THROW(ok = Check_Commands(true));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Settings.checker_path.empty());

    Toolkit_Init(50, false);
    Explode.enabled = false;
    // The first pass emptied the setting, so the path is put back before the window is looked at.
    Settings.checker_path = c.path;
    Until_Wait([] { Check_Commands(true); });
    EXPECT_TRUE(On_Screen("Datei " + c.shown + " ist nicht mehr vorhanden!"));
  }
}

TEST_F(Checker_Run, CheckerThatCannotStartCountsAsPassed) {
  // The script exists but lacks the right to be executed: it is found, yet cannot be started.
  Settings.checker_path = Script(dir / "bin" / "orakel", "echo nie\n", false).string();
  // Output of an earlier run must not be taken for this one.
  Write_File(dir / "QUARN_SX.TMP", "alte Meldung\n");
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\n");
  Until_Wait([] { Check_Commands(false); });
  EXPECT_TRUE(On_Screen("DosError: 5"));

  Toolkit_Init(50, false);
  // Laid out again because the call has to clear it away. Were it read as the output of this run,
  // the check would end with a report and false.
  Write_File(dir / "QUARN_SX.TMP", "alte Meldung\n");
  hb->Push_Key(platform::C_ENTER);
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_EQ(hb->Pending(), 0u);
  EXPECT_TRUE(Working_Files_Gone());
  // Unlike a checker that has vanished, this one keeps its setting and will be tried again.
  EXPECT_EQ(Settings.checker_path, (dir / "bin" / "orakel").string()) << "a checker that is there stays on";
}

TEST_F(Checker_Run, BareCheckerNameIsLookedForHereFirst) {
  // The file has a capital letter and the setting does not, so the search in the current directory
  // has to ignore the case. The result starts with "./", which names the file here and not one
  // from the search path.
  Script(dir / "Orakel", "echo \"" + std::string(Checker_All_Clear) + "\"\n");
  EXPECT_EQ(Resolve_Checker("orakel"), "./Orakel");
  Settings.checker_path = "orakel";
  EXPECT_TRUE(Check_Commands(true));
  EXPECT_EQ(Checkrun.last_status, 0);
}

// ------------------------------------------------------------ a checker that fails

TEST_F(Checker_Run, ACheckerThatCrashesOrPrintsNothingSaysSo) {
  struct Case {
    const char* name;
    // "$$" is the shell's own process number, so the started checker itself ends by the signal and
    // not some child of it.
    std::string script;
    std::string told;
    const char* before = nullptr;  // output that stays in the list
  } cases[] = {
      {"killed after some output", "echo 'Verarbeite Datei.'\nkill -9 $$\n", "ORAKEL ist abgebrochen (Signal 9).",
       "Verarbeite Datei."},
      {"crashed", "kill -SEGV $$\n", "ORAKEL ist abgebrochen (Signal 11)."},
      {"silent with an exit status", "exit 3\n", "ORAKEL hat nichts ausgegeben (Exit-Status 3)."},
      {"silent with status 0", "exit 0\n", "ORAKEL hat nichts ausgegeben (Exit-Status 0)."},
  };
  // The orders are in order, so whatever is reported comes from the way the checker ended.
  Write_File(Settings.orders_name, Clean_Orders);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings.checker_path = Script(dir / "bin" / "orakel", c.script).string();
    Until_Wait([] { Check_Commands(true); });
    EXPECT_TRUE(On_Screen(c.told)) << Screen_Text();
    if (c.before) EXPECT_TRUE(On_Screen(c.before));
    // A silent checker must be explained by its exit status and not by the text of an empty list.
    EXPECT_FALSE(On_Screen("Keine Daten"));

    Toolkit_Init(50, false);
    Explode.enabled = false;
    hb->Push_Key(platform::C_ESC);
    EXPECT_FALSE(Check_Commands(true)) << "a failed check is no all-clear";
    EXPECT_TRUE(Working_Files_Gone());
  }
}

// ------------------------------------------------------------ the full check at quit

// A new player's mistake: two long orders in one unit.  The Parts' check
// at quit (-m) lets it pass; the full check reports it.
TEST_F(Checker_Run, FullCheckAtQuitFindsTwoLongOrdersOfAUnit) {
  Settings.checker_path = ORAKEL_PATH;
  Settings.orders_name = "BEFEHLE.TXT";
  Write_File(Settings.orders_name, "PARTEI 42 \"geheim\"\r\nEINHEIT 12\r\n  ARBEITE\r\n  LERNE Handeln\r\nNAECHSTER\r\n");
  EXPECT_TRUE(Check_Commands(true));
  EXPECT_EQ(Checkrun.last_args, (std::vector<std::string>{"-q", "-s", "-m", "BEFEHLE.TXT"}));

  Settings.full_check_at_quit = true;
  Until_Wait([] { Check_Commands(true); });
  // The full check differs only by leaving out -m.
  EXPECT_EQ(Checkrun.last_args, (std::vector<std::string>{"-q", "-s", "BEFEHLE.TXT"}));
  EXPECT_TRUE(On_Screen("BEFEHLE.TXT:4: Fehler: Einheit 12 hat schon einen langen Befehl auf Zeile 3"))
      << Screen_Text();  // the list shows 75 characters of a line

  // The check after editing one unit stays as it was.
  Write_File(dir / "QUARN2.TMP", "ARBEITE\r\n");
  // Still with full_check_at_quit switched on, which must not reach the check of a single unit.
  EXPECT_TRUE(Check_Commands(false));
  EXPECT_EQ(Checkrun.last_args, (std::vector<std::string>{"-q", "-s", "-m", "QUARN.TMP"}));
}

// ------------------------------------------------------------ from the report to the units

class Report_To_Units : public Checker_Run {
 protected:
  // One call of the unit list: its two arguments and the map column at that moment, by which the
  // tests tell the regions apart.
  struct Shown {
    bool own;
    int start;
    int16_t x;
  };
  std::vector<Shown> shown;

  void SetUp() override {
    Checker_Run::SetUp();
    Map_View_Init();
    // Clears the hooks first, so that only the one set next is active.
    Map_Hooks = TMap_Hooks{};
    Map_Hooks.show_units = [this](bool own, int start) { shown.push_back({own, start, Map_View.cursor_x}); };
    // One unit in each of two regions, at x = 1 and x = 2. Both are the first of their region, so
    // the column alone shows which was opened.
    Region(1, 1, "Hochwald");
    Unit(true, 12, "Holz", Orders_Edited, {"ARBEITE"});
    Region(2, 1, "Tal");
    Unit(true, 30, "Stein", Orders_Edited, {"LERNE Quatsch"});
  }
  // The line of the orders file written last that holds the text.
  static int Line_Of(std::string_view text) {
    // Compares whole lines, counted from 1, including the blanks in front of an order. It steps
    // over CR LF after each line, so the written text must end its lines that way.
    int n = 1;
    for (size_t from = 0; from < Orders.written.size(); ++n) {
      const size_t end = Orders.written.find("\r\n", from);
      if (Orders.written.compare(from, end - from, text) == 0) return n;
      from = end + 2;
    }
    ADD_FAILURE() << text << " not written";
    return 0;
  }
  void Down(int n) {
    for (int i = 0; i < n; ++i) hb->Push_Ext(platform::K_DOWN);
  }
};

TEST_F(Report_To_Units, EnterOnAFindingOpensTheUnitWhoseBlockHoldsItsLine) {
  // Has to run first: it fills Orders.written, from which Line_Of takes the numbers, and writes
  // the file the findings refer to.
  ASSERT_TRUE(write_commands());
  const std::string& f = Settings.orders_name;
  const std::string line = std::to_string(Line_Of("  LERNE Quatsch"));
  const std::string head = std::to_string(Line_Of("EINHEIT 12    ;Holz, 1 Pers."));
  Printing_Checker("Verarbeite Datei `" + f + "'.\n" +                           // 1
                   f + ":1: Warnung: Kein Passwort.\n  `PARTEI 42'\n" +          // 2, 3
                   f + ":" + line + ": Fehler: Talent nicht erkannt.\n" +       // 4
                   "  `LERNE Quatsch'\n" +                                       // 5
                   f + ":" + head + ": Warnung: Einheit 12 hat keinen langen Befehl bekommen.\n" +  // 6
                   "Es wurden 2 Fehler entdeckt.\n");                             // 7
  Down(3);
  hb->Push_Key(platform::C_ENTER);  // the finding: unit 30 in the second region
  Down(1);
  hb->Push_Key(platform::C_ENTER);  // its quoted order, back in the list on the same line
  Down(1);
  hb->Push_Key(platform::C_ENTER);  // the EINHEIT line of unit 12
  Until_Wait([] { Check_Commands(true); });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].own);
  EXPECT_EQ(shown[0].start, 1);
  EXPECT_EQ(shown[0].x, 2) << "the cursor on the unit's region";
  // The quoted order has no line number of its own and leads to the unit of the finding above it.
  EXPECT_EQ(shown[1].x, 2);
  EXPECT_EQ(shown[2].x, 1);
  EXPECT_TRUE(On_Screen("ORAKEL meldet folgende Fehler/Warnungen")) << "Esc in the unit list comes back to the report";

  // Enter on a line of no unit, or Esc, goes on as before.
  for (int down : {0, 1, 6}) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    shown.clear();
    Down(down);
    hb->Push_Key(platform::C_ENTER);
    EXPECT_FALSE(Check_Commands(true)) << down;
    EXPECT_TRUE(shown.empty()) << down;
  }
  Toolkit_Init(50, false);
  Explode.enabled = false;
  // Here the cursor stands on a finding that Enter would open, so it is Esc that makes the
  // difference.
  Down(3);
  hb->Push_Key(platform::C_ESC);
  EXPECT_FALSE(Check_Commands(true));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(Working_Files_Gone());
}

TEST_F(Report_To_Units, AFileNotWrittenByThisRunLeadsToNoUnit) {
  ASSERT_TRUE(write_commands());
  const std::string& f = Settings.orders_name;
  const std::string line = std::to_string(Line_Of("  LERNE Quatsch"));
  // The file was changed behind the program's back: its lines are not
  // those of the units any more.
  Write_File(f, "PARTEI 42\r\n" + Orders.written);
  // The number would fit the text in Orders.written, but the file on disk now differs from that
  // text, so Enter only closes the report.
  Printing_Checker(f + ":" + line + ": Fehler: Talent nicht erkannt.\n");
  hb->Push_Key(platform::C_ENTER);
  EXPECT_FALSE(Check_Commands(true));
  EXPECT_TRUE(shown.empty());
}

// Orders corrected from the report are in the orders file when the player
// leaves: the file is written and checked again before the question.
TEST_F(Report_To_Units, OrdersChangedFromTheReportAreWrittenAndCheckedAgain) {
  Settings.checker_path = ORAKEL_PATH;
  ASSERT_TRUE(write_commands());
  // Plays the player who corrects the order in the unit list: it finds unit 30, walks its lines
  // and rewrites the order.
  Map_Hooks.show_units = [this](bool own, int start) {
    shown.push_back({own, start, Map_View.cursor_x});
    ASSERT_TRUE(Find_Unit(30, ""));
    THMListe* a = World.Einheit.Lines;
    for (a->GoTop(); !a->Eof(); a->Skip(1))
      if (World.Attribut.size() > 0 && World.Attribut.text[0] == '\0') {
        // The first byte is the code of the line, zero for an order, and has to stay. It is built
        // as a string of its own, because a literal beginning with a zero byte would be taken as
        // empty.
        World.Attribut.Set(std::string(1, '\0') + "LERNE Taktik");
        a->Replace();
      }
  };
  Down(4);  // banner, empty line, "Verarbeite Datei": the finding
  hb->Push_Key(platform::C_ENTER);
  hb->Push_Key(platform::C_ESC);  // the report, still the old one
  hb->Push_Idle();                // a key typed at once behind a box is dropped
  hb->Push_Key(platform::C_ENTER);  // "Beenden ?" with Nein preselected
  // Starts as true, so the false expected below has to come from the second check.
  bool reported = true;
  EXPECT_EQ(Quit_Question(&reported, true), 'N');
  EXPECT_FALSE(reported) << "the orders as corrected are clean";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(Read_File(Settings.orders_name).find("  LERNE Taktik\r\n"), std::string::npos);
  EXPECT_EQ(Read_File(Settings.orders_name).find("Quatsch"), std::string::npos);
  // The file matches the text kept in memory, so it was written anew as a whole after the
  // correction.
  EXPECT_EQ(Read_File(Settings.orders_name), Orders.written);
}

// ------------------------------------------------------------ the quit question

TEST_F(Checker_Run, QuitQuestionFollowsTheCheck) {
  // What a report changes is the question and the preselected button: 'J' after findings, 'N'
  // otherwise. The last case would give findings if the file were checked, but as it was not
  // written in this run, the check is left out.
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
    // The report comes before the question and needs its own key; without it the run would stop
    // there and the question would not be on the screen.
    if (c.reported) hb->Push_Key(platform::C_ENTER);  // closes the report
    Until_Wait([&c] { Quit_Question(nullptr, c.written); });
    EXPECT_TRUE(On_Screen(c.question)) << c.name;

    Toolkit_Init(50, false);
    Explode.enabled = false;
    if (c.reported) hb->Push_Key(platform::C_ENTER);
    hb->Push_Key(platform::C_ENTER);
    // Set to the opposite first, so that Quit_Question must fill it in for each case.
    bool reported = !c.reported;
    EXPECT_EQ(Quit_Question(&reported, c.written), c.enter_answer) << c.name;
    EXPECT_EQ(reported, c.reported) << c.name;
    EXPECT_TRUE(Working_Files_Gone()) << c.name;
  }
}

}  // namespace
