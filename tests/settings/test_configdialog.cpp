// The configuration dialog: its window, the values it stores and their
// limits, the file-name and checker checks, ESC, and what it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/settings/config.h"
#include "client/settings/configdialog.h"
#include "client/store/heapmana.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "tests/support/client_fixture.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/toolkit.h"

namespace {

using platform::C_CTRL_W;
using platform::C_CTRL_Y;
using platform::C_ENTER;
using platform::C_ESC;

// Keys are queued before Configure runs, and the form takes them field by field: report file,
// orders file, comment switch, edit window, centre, sort order, export file, overwrite switch,
// checker, full check. The field numbers in the tests follow this order. The working directory is
// a scratch directory and PATH names an empty one, so a checker exists only where a test makes it.
class Config_Dialog : public ::testing::Test {
 protected:
  platform::Headless_Backend* hb = nullptr;
  std::filesystem::path old_dir, dir;
  std::string saved_path;

  void SetUp() override {
    hb = Start_Headless_Client();
    dir = Make_Scratch_Dir(Test_Label("quarn"));
    std::filesystem::create_directories(dir / "leer");
    old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    saved_path = platform::Get_Env("PATH");
    setenv("PATH", (dir / "leer").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    // Leaving the scratch directory has to come before its removal, and PATH must not go on
    // pointing into it for the next test.
    std::filesystem::current_path(old_dir);
    Stop_Headless_Client();
    Remove_Scratch_Dir(dir);
  }

  // Field keys: keep the value, or replace it.
  void Keep(int n = 1) {
    // Enter leaves a field with the value it has and goes to the next. On the tenth and last it
    // stores the form, so Keep(10) passes through it all without a change.
    for (int i = 0; i < n; ++i) hb->Push_Key(C_ENTER);
  }
  void Set(std::string_view text) {
    // Ctrl-Y empties the field first, so an empty text can be set too.
    hb->Push_Key(C_CTRL_Y);
    hb->Push_Text(std::string(text));
    hb->Push_Key(C_ENTER);
  }
  // Sets field n (1-based, in form order) and ends the form there.
  void Set_Field(int n, std::string_view text) {
    // n - 1 Enters lead from the first field to field n. Ctrl-W then stores the form from there,
    // without a key for the fields after it.
    Keep(n - 1);
    hb->Push_Key(C_CTRL_Y);
    hb->Push_Text(std::string(text));
    hb->Push_Key(C_CTRL_W);
  }
  void Answer_Box() {
    // The Enter closes a message box; keys queued after the idle entry go on in the field that was
    // refused.
    hb->Push_Key(C_ENTER);
    hb->Push_Idle();
  }
  void Make_Program(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    chmod(p.c_str(), 0755);
  }

  // Corners count from 1 and belong to the area. Each cell is turned from CP437 into UTF-8, so a
  // frame character takes several bytes: compare whole strings and don't count columns in them.
  static std::string Cells(int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
      if (y > y1) out += '\n';
      for (int x = x1; x <= x2; ++x) out += cp437::Glyph_Utf8(Cell_At(x, y).ch);
    }
    return out;
  }
  // The same with the blanks at the end of each row removed.
  static std::string Rows(int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
      if (y > y1) out += '\n';
      std::string row = Cells(x1, y, x2, y);
      // For a row of blanks the search returns npos, and npos + 1 is 0, so the whole row is
      // erased.
      row.erase(row.find_last_not_of(' ') + 1);
      out += row;
    }
    return out;
  }
  static std::string Screen_Text() { return Cells(1, 1, 80, 50); }
  static bool Shows(std::string_view text) { return Screen_Text().find(text) != std::string::npos; }
  // Runs the code until it asks for a key that isn't there. The exception is swallowed and the
  // screen stays as it was, with the window or box still open for the checks. A test that goes on
  // to call Configure again starts with a new toolkit.
  static void Until_Wait(const std::function<void()>& code) { EXPECT_THROW(code(), platform::Input_Exhausted); }
};

TEST_F(Config_Dialog, WindowShowsTheSettings) {
  Settings.checker_path = "/opt/atlantis/orakel";
  Settings.centre_x = 12;
  Settings.centre_y = -7;
  Settings.comments_in_orders = false;
  // A fixed budget gives the free memory a definite figure. Both lines are built before the dialog
  // opens, so it must show the figures as they stood then.
  Heap_Set_Budget(4000000);
  const std::string free_line = "free memory : " + std::to_string(Mem_Avail()) + " Bytes";
  const std::string lists_line =
      "dyn. lists  : " + std::to_string(Heap_Held()) + " Bytes (# " + std::to_string(HeapMana.lists_alive) + ")";
  Until_Wait(Configure);
  // The budget would outlast this test, so it is lifted again before the checks.
  Heap_Set_Budget(HM_Unlimited);
  EXPECT_EQ(Rows(11, 18, 74, 37),
            "                         Konfiguration\n"
            "────────────────────────────────────────────────────────────────\n"
            " Auswertungsdatei  (Input): REPORT.TXT\n"
            " Befehlsdatei     (Output): BEFEHLE.TXT\n"
            " Kommentare in Bef.datei  : N\n"
            "\n"
            " Größe Editfenster (1..34): 1\n"
            " Zentrale Region     (X,Y): 12,-7     leer=auto\n"
            " Startsortierung    (1..5): 4\n"
            "\n"
            " Exportdatei              : EXPORT.TXT\n"
            " immer überschreiben      : J N=anhängen\n"
            "\n"
            " ORAKEL-Datei             : /opt/atlantis/orakel\n"
            "  leer=keine Überprüfung der Befehle\n"
            " Volle Prüfung beim Ende  : N J=mit Einheitenprüfung\n"
            " " + free_line + "\n"
            " " + lists_line + "\n"
            "────────────────────────────────────────────────────────────────\n"
            "                        Abbruch mit ESC");
  // The frame: columns 10 to 75, rows 17 to 38.
  for (auto [x, y] : {std::pair{10, 17}, std::pair{75, 17}, std::pair{10, 38}, std::pair{75, 38}})
    EXPECT_EQ(Cells(x, y, x, y), "█") << x << "," << y;
  // Both strips are 22 rows high, as they must be to compare equal: rows 17 to 38 on the left, 20
  // to 41 on the right.
  EXPECT_EQ(Cells(9, 17, 9, 38), Cells(76, 20, 76, 41)) << "nothing drawn beside the frame";
  // The first field is in row 20, below title and rule. Its label takes 28 cells from column 11,
  // so the entry begins in column 39.
  EXPECT_EQ(hb->Cursor_Col(), 39);
  EXPECT_EQ(hb->Cursor_Row(), 20);
}

TEST_F(Config_Dialog, AutomaticCentreShowsAnEmptyField) {
  // The pair 10000,10000 stands for the automatic centre, and Centre_Text makes an empty text of
  // it.
  Until_Wait(Configure);
  EXPECT_EQ(Rows(12, 25, 60, 25), "Zentrale Region     (X,Y):           leer=auto");
}

TEST_F(Config_Dialog, StoresEveryFieldWhenLeftNormally) {
  // The program must exist, because the checker field refuses a name it can't find. The bare name
  // typed below is stored as the full path.
  Make_Program(dir / "orakel");
  Set("  neu.txt ");
  Set("Befehle2.txt");
  Set("n");
  Set("12");
  Set("5,6");
  Set("2");
  Set("Karte.txt");
  Set("n");
  Set("orakel");
  // Enter on this last field stores the form, so no Ctrl-W is needed.
  Set("j");
  Configure();
  EXPECT_EQ(Settings.report_name, "neu.txt");
  EXPECT_EQ(Settings.orders_name, "Befehle2.txt") << "the letter case names another file here";
  EXPECT_FALSE(Settings.comments_in_orders);
  EXPECT_EQ(Settings.edit_window, 12);
  EXPECT_EQ(Settings.centre_x, 5);
  EXPECT_EQ(Settings.centre_y, 6);
  EXPECT_EQ(Settings.start_sort_order, 2);
  EXPECT_EQ(Settings.export_name, "Karte.txt");
  EXPECT_FALSE(Settings.export_overwrite);
  EXPECT_EQ(Settings.checker_path, (dir / "orakel").string());
  EXPECT_TRUE(Settings.full_check_at_quit);
}

// Typing into a field replaces the value it shows, as a new user expects;
// the old value is not kept behind or in front of the new one.
TEST_F(Config_Dialog, TypingIntoAFieldReplacesItsValue) {
  Make_Program(dir / "orakel");
  Make_Program(dir / "bin" / "orakel");
  Settings.orders_name = "BEFEHLE.TXT";
  Settings.centre_x = 12;
  Settings.centre_y = -7;
  Settings.edit_window = 34;
  Settings.export_name = "EXPORT.TXT";
  // The stored checker and the one the typed name leads to are two different files, so the check
  // can tell whether the path was replaced.
  Settings.checker_path = (dir / "bin" / "orakel").string();
  struct Case {
    int field;
    const char* typed;
    std::function<void()> check;
  };
  const Case cases[] = {
      {2, "neu.txt", [] { EXPECT_EQ(Settings.orders_name, "neu.txt"); }},
      {4, "2", [] { EXPECT_EQ(Settings.edit_window, 2); }},
      {5, "3,3", [] {
         EXPECT_EQ(Settings.centre_x, 3);
         EXPECT_EQ(Settings.centre_y, 3);
       }},
      {7, "karte.txt", [] { EXPECT_EQ(Settings.export_name, "karte.txt"); }},
      {9, "orakel", [this] { EXPECT_EQ(Settings.checker_path, (dir / "orakel").string()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Keep(c.field - 1);
    // No Ctrl-Y here: the first character typed into a field just entered must itself clear the
    // old value.
    hb->Push_Text(c.typed);
    hb->Push_Key(C_CTRL_W);
    Configure();
    c.check();
  }
}

// The centre field shows 9 characters; a centre with a longer text (from
// the file) passes through the form unchanged.
TEST_F(Config_Dialog, LongCentreLeftAsItShowsIsKept) {
  // The text is -1234,-5678, 11 characters, two more than the field shows. If the form read the
  // shown part back, the second number would lose its end.
  Settings.centre_x = -1234;
  Settings.centre_y = -5678;
  Keep(10);
  Configure();
  EXPECT_EQ(Settings.centre_x, -1234);
  EXPECT_EQ(Settings.centre_y, -5678);
  // Edited, it takes what it shows.
  Set_Field(5, "-1,-2");
  Configure();
  EXPECT_EQ(Settings.centre_x, -1);
  EXPECT_EQ(Settings.centre_y, -2);
}

// The comment switch must be filled: a blank is refused in the field
// instead of being taken as "no".
TEST_F(Config_Dialog, CommentSwitchCannotBeLeftBlank) {
  for (bool blank_by_space : {false, true}) {
    SCOPED_TRACE(blank_by_space ? "blank typed" : "cleared");
    // The run before may have ended in an exception with the dialog still open, so the toolkit
    // starts anew. Explode.enabled is switched off after each such start.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings.comments_in_orders = false;
    Keep(2);
    if (blank_by_space)
      hb->Push_Text(" ");
    else
      hb->Push_Key(C_CTRL_Y);
    hb->Push_Key(C_ENTER);
    Until_Wait(Configure);
    // Row 22 is the third field. Had the blank been accepted, the cursor would stand in row 24, at
    // the edit window.
    EXPECT_EQ(hb->Cursor_Row(), 22) << "the cursor stays in the field";
    EXPECT_EQ(hb->Cursor_Col(), 39);

    Toolkit_Init(50, false);
    Explode.enabled = false;
    Keep(2);
    if (blank_by_space)
      hb->Push_Text(" ");
    else
      hb->Push_Key(C_CTRL_Y);
    hb->Push_Key(C_ENTER);
    // The refused Enter left the cursor where it was, so the j goes into the same field and Ctrl-W
    // can then store.
    hb->Push_Text("j");
    hb->Push_Key(C_CTRL_W);
    Configure();
    EXPECT_TRUE(Settings.comments_in_orders);
  }
}

TEST_F(Config_Dialog, EditWindowSizeIsKeptWithinItsRange) {
  struct Case {
    const char* typed;
    int stored;
  };
  // A size out of range is moved to the nearer limit without a message: 50 becomes 34, and 0 and
  // -5 become 1. The sort order is handled differently and refuses such a number in the field.
  for (Case c : {Case{"50", 34}, Case{"0", 1}, Case{"-5", 1}, Case{"34", 34}, Case{"17", 17}}) {
    Set_Field(4, c.typed);
    Configure();
    EXPECT_EQ(Settings.edit_window, c.stored) << c.typed;
  }
}

TEST_F(Config_Dialog, CentralRegionFromItsText) {
  struct Case {
    const char* typed;
    int16_t x, y;
  };
  // Blanks around the numbers are ignored, and -10000 is still accepted while 10001 is not. A text
  // that isn't two valid numbers makes the whole centre automatic: "12,10001" gives 10000 for
  // both, and the valid 12 is not kept.
  const Case cases[] = {
      {"12,-7", 12, -7},      {" 3 , 4", 3, 4},        {"-10000,1", -10000, 1}, {"12", 10000, 10000},
      {"12,10001", 10000, 10000}, {"", 10000, 10000},  {"a,b", 10000, 10000},   {"1,2,3", 10000, 10000},
      {"1,", 10000, 10000},
  };
  for (const Case& c : cases) {
    // Zeroed each time, so that an expected 10000 can't be left over from the case before.
    Settings.centre_x = Settings.centre_y = 0;
    Set_Field(5, c.typed);
    Configure();
    EXPECT_EQ(Settings.centre_x, c.x) << c.typed;
    EXPECT_EQ(Settings.centre_y, c.y) << c.typed;
  }
  EXPECT_EQ(Centre_Text(10000, 10000), "");
  EXPECT_EQ(Centre_Text(9999, -3), "9999,-3");
}

TEST_F(Config_Dialog, EscapeAfterChangesKeepsAllOldSettings) {
  Make_Program(dir / "orakel");
  Settings.report_name = "ALT.TXT";
  Settings.centre_x = 1;
  Settings.centre_y = 2;
  Set("neu.txt");
  Set("anders.txt");
  Set("n");
  Set("30");
  Set("4,4");
  Set("1");
  Set("x.txt");
  Set("n");
  // The first eight fields were left with Enter and the ninth is still being typed in when ESC
  // comes. None of them may reach Settings before the form ends normally.
  hb->Push_Text("orakel");
  hb->Push_Key(C_ESC);
  Configure();
  // Settings this test didn't preset are compared with the defaults of a fresh TSettings.
  const TSettings fresh;
  EXPECT_EQ(Settings.report_name, "ALT.TXT");
  EXPECT_EQ(Settings.orders_name, fresh.orders_name);
  EXPECT_EQ(Settings.comments_in_orders, fresh.comments_in_orders);
  EXPECT_EQ(Settings.edit_window, fresh.edit_window);
  EXPECT_EQ(Settings.centre_x, 1);
  EXPECT_EQ(Settings.centre_y, 2);
  EXPECT_EQ(Settings.start_sort_order, fresh.start_sort_order);
  EXPECT_EQ(Settings.export_name, fresh.export_name);
  EXPECT_EQ(Settings.export_overwrite, fresh.export_overwrite);
  EXPECT_EQ(Settings.checker_path, "");
}

TEST_F(Config_Dialog, InvalidFileNameKeepsTheCursorInTheField) {
  std::filesystem::create_directory("Ordner");
  // Refused are empty and blank names, the characters * ? | and <, a name ending in a slash, and
  // the name of an existing directory.
  for (const char* bad : {"", "   ", "a*b.txt", "wer?.txt", "a|b", "x<y", "ordner/", "Ordner"}) {
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Keep();  // the report field is fine
    hb->Push_Key(C_CTRL_Y);
    hb->Push_Text(bad);
    hb->Push_Key(C_ENTER);
    Until_Wait(Configure);
    EXPECT_TRUE(Shows("Das ist kein gültiger Dateiname!")) << "'" << bad << "'\n" << Screen_Text();
  }
  // After the message the entry is corrected and stored.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  Keep();
  // Its Enter brings up the message. Answer_Box closes that, and the keys after it correct the
  // same field.
  Set("a*b");
  Answer_Box();
  hb->Push_Key(C_CTRL_Y);
  hb->Push_Text("gut.txt");
  hb->Push_Key(C_CTRL_W);
  Configure();
  EXPECT_EQ(Settings.orders_name, "gut.txt");
}

TEST_F(Config_Dialog, ValidFileNames) {
  std::filesystem::create_directory("Ordner");
  struct Case {
    std::string name;
    bool valid;
  };
  // The limit is 255 characters for the whole name: "d/" with 253 more is valid, 256 are too many.
  // A directory in front need not exist, as d doesn't. \x84 is the CP437 ä, so bytes above 0x7F
  // are allowed while a tab is not.
  const Case cases[] = {
      {"BEFEHLE.TXT", true},       {"  report.txt  ", true},    {"../alt/report.txt", true},
      {"/tmp/x,y;z.txt", true},    {"Ordner/neu.txt", true},   {"B\x84ume.txt", true},
      {"", false},                 {"  ", false},              {"Ordner", false},
      {".", false},                {"a/..", false},            {"a/", false},
      {"a*", false},               {"a\tb", false},            {std::string(256, 'a'), false},
      {"d/" + std::string(253, 'a'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(Valid_File_Name(c.name), c.valid) << "'" << c.name << "'";
}

TEST_F(Config_Dialog, CheckerFoundOnlyAlongThePathStoresItsDirectory) {
  Make_Program(dir / "bin" / "orakel");
  // The first directory on the path has no checker, so the search must go on to the second.
  setenv("PATH", ((dir / "leer").string() + ":" + (dir / "bin").string()).c_str(), 1);
  // Blanks around the name and the letter case don't matter: both entries find the file orakel.
  for (const char* typed : {"orakel", "  ORAKEL  "}) {
    Settings.checker_path.clear();
    Set_Field(9, typed);
    Configure();
    EXPECT_EQ(Settings.checker_path, (dir / "bin" / "orakel").string()) << typed;
  }
}

TEST_F(Config_Dialog, CheckerInTheCurrentDirectoryComesFirst) {
  Make_Program(dir / "bin" / "orakel");
  // Both copies exist and PATH names only bin, so the result shows that the current directory is
  // searched before it.
  Make_Program(dir / "orakel");
  setenv("PATH", (dir / "bin").c_str(), 1);
  Set_Field(9, "orakel");
  Configure();
  EXPECT_EQ(Settings.checker_path, (dir / "orakel").string());
}

TEST_F(Config_Dialog, CheckerNotFoundIsRefusedInTheField) {
  Settings.checker_path = "";
  Keep(8);
  hb->Push_Text("nixda");
  hb->Push_Key(C_ENTER);
  Until_Wait(Configure);
  // The message shows the name in capitals, although it was typed small.
  EXPECT_TRUE(Shows("NIXDA nicht (im Pfad) gefunden!")) << Screen_Text();

  // Corrected to empty: no checking of the orders.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  Settings.checker_path = "/weg/orakel";
  Keep(8);
  hb->Push_Key(C_CTRL_Y);
  hb->Push_Text("nixda");
  hb->Push_Key(C_ENTER);
  Answer_Box();
  // An empty field is accepted and means no checker. Enter goes on to the last field, and the Keep
  // after it stores the form.
  hb->Push_Key(C_CTRL_Y);
  hb->Push_Key(C_ENTER);
  Keep();
  Configure();
  EXPECT_EQ(Settings.checker_path, "");
}

TEST_F(Config_Dialog, VanishedLongCheckerPathIsToldInOneBox) {
  // The path stored by an earlier run is longer than the field; the program
  // has gone since.  A box line holds at most 74 characters: a longer path
  // keeps its end.
  struct Case {
    // " nicht (im Pfad) gefunden!" has 26 characters, which leaves 48 of the 74 for the path. The
    // first path has 5 + 41 + 2 = 48 and just fits. The second has 62, so three dots and its last
    // 45 characters are shown: 38 of the x's and /orakel.
    std::string path, shown;
  } cases[] = {
      {"/weg/" + std::string(41, 'x') + "/o", "/WEG/" + std::string(41, 'X') + "/O"},  // 48
      {"/weg/" + std::string(50, 'x') + "/orakel", "..." + std::string(38, 'X') + "/ORAKEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings = TSettings{};
    Settings.checker_path = c.path;
    // The ninth Enter leaves the checker field untouched, and the stored path is looked up all the
    // same.
    Keep(9);
    Until_Wait(Configure);
    EXPECT_TRUE(Shows(c.shown + " nicht (im Pfad) gefunden!")) << Screen_Text();

    // Refused in the field: emptied there, checking is off.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    // The run before ended in an exception and stored nothing, so the vanished path is still in
    // the field and brings the box up again.
    Keep(9);
    Answer_Box();
    hb->Push_Key(C_CTRL_Y);
    hb->Push_Key(C_ENTER);
    Keep();
    Configure();
    EXPECT_EQ(Settings.checker_path, "");
  }
}

TEST_F(Config_Dialog, LongValuesKeepTheirHiddenEnd) {
  const std::filesystem::path deep = dir / "ein_sehr_langer_ordnername_fuer_den_checker";
  Make_Program(deep / "orakel");
  setenv("PATH", deep.c_str(), 1);
  // Makes sure the path is longer than 35 characters wherever the scratch directory lies; with a
  // short one nothing would be hidden and the test would prove nothing.
  ASSERT_GT((deep / "orakel").string().size(), 35u);
  // 41 characters, too long to be shown whole. Its directories don't exist, which the file-name
  // check allows.
  const std::string long_report = "berichte/runde_zweihundertzwei/REPORT.TXT";
  Settings.report_name = long_report;

  // The checker found along PATH, then the form is passed through once more.
  Set_Field(9, "orakel");
  Configure();
  EXPECT_EQ(Settings.checker_path, (deep / "orakel").string());
  EXPECT_EQ(Settings.report_name, long_report) << "a field left as it shows keeps the whole name";

  // Now both long values come from the settings, and ten Enters must hand them back whole.
  Keep(10);
  Configure();
  EXPECT_EQ(Settings.checker_path, (deep / "orakel").string());
  EXPECT_EQ(Settings.report_name, long_report);

  // An edited field takes what it shows.
  Set_Field(1, "kurz.txt");
  Configure();
  EXPECT_EQ(Settings.report_name, "kurz.txt");
}

TEST_F(Config_Dialog, FullCheckAtQuitIsTheLastField) {
  // j and Y mean yes; n, a blank and any other letter, such as the x here, mean no. Unlike the
  // comment switch, this one takes a blank.
  struct Case {
    bool before;
    const char* typed;
    bool after;
  } cases[] = {{false, "j", true}, {false, "Y", true}, {true, "n", false}, {true, " ", false}, {false, "x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Settings = TSettings{};
    Settings.full_check_at_quit = c.before;
    Keep(9);
    hb->Push_Text(c.typed);
    hb->Push_Key(C_ENTER);  // Enter on the last field stores
    Configure();
    EXPECT_EQ(Settings.full_check_at_quit, c.after);
  }
  // ESC keeps the setting.
  Settings.full_check_at_quit = false;
  // ESC in the last field, after the j was typed, still discards the entry.
  Keep(9);
  hb->Push_Text("j");
  hb->Push_Key(C_ESC);
  Configure();
  EXPECT_FALSE(Settings.full_check_at_quit);
}

TEST_F(Config_Dialog, StartSortOrderOutsideItsRangeIsRefused) {
  // Five Enters lead to the sixth field, the sort order.
  Keep(5);
  hb->Push_Key(C_CTRL_Y);
  hb->Push_Text("7");
  hb->Push_Key(C_ENTER);
  Until_Wait(Configure);
  EXPECT_TRUE(Shows("Reichweite = 1 bis 5")) << Screen_Text();

  Toolkit_Init(50, false);
  Explode.enabled = false;
  Keep(5);
  hb->Push_Key(C_CTRL_Y);
  hb->Push_Text("7");
  hb->Push_Key(C_ENTER);
  Answer_Box();  // the range line
  // Typed without Ctrl-Y, it must replace the refused 7 and not stand behind it.
  hb->Push_Text("3");
  hb->Push_Key(C_CTRL_W);
  Configure();
  EXPECT_EQ(Settings.start_sort_order, 3);
}

TEST_F(Config_Dialog, ScreenMouseAreasAndColoursAreRestored) {
  Say_Attr(1, 1, "Hauptschirm", 0x1E);
  // The pattern covers columns 9 to 76 and rows 17 to 39: the frame, one column on either side and
  // one row below it. A cell the dialog failed to restore would differ from it.
  for (int row = 17; row <= 39; ++row) Say_Attr(9, row, std::string(68, '#'), 0x21);
  AddArea(1, 1, 10, 1, 77, Mask_Left_Up);
  ActivateAreas();
  // auto makes a copy here, a picture of the screen that the dialog can't change. The counts below
  // are likewise taken after the test's own mouse area is active, so that one must be on top again
  // at the end.
  const auto cells = Scr.cells;
  const size_t areas = Input.current.areas.size();
  const size_t depth = Input.stack.size();
  const uint8_t attr = Text_Attr();
  const int windows = Window_Depth();
  Set("neu.txt");
  hb->Push_Key(C_ESC);
  Configure();
  EXPECT_TRUE(Scr.cells == cells);
  EXPECT_EQ(Input.current.areas.size(), areas);
  EXPECT_EQ(Input.current.areas.back().code, 77);
  EXPECT_EQ(Input.stack.size(), depth);
  EXPECT_EQ(Text_Attr(), attr);
  EXPECT_EQ(Window_Depth(), windows);
  // These are states of the toolkit that outlive the dialog; left set, they would carry over into
  // whatever form comes next.
  EXPECT_FALSE(Forms.escape_allowed);
  EXPECT_EQ(Get_Level(), 0);
}

}  // namespace
