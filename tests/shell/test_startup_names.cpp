// Whole runs of the client on the headless screen with files whose names and
// directories have umlauts and ß: what the program names in CP437 is the
// file of the UTF-8 name on disk, and nothing is written under a garbled one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/orders/checkrun.h"
#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/settings/configdialog.h"
#include "client/shell/startup.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/colors.h"
#include "toolkit/editor/editor.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"

namespace fs = std::filesystem;

namespace {

// A CP437 name from a readable UTF-8 literal.
std::string Cp(const std::string& utf8) { return cp437::From_Utf8(utf8); }

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The entries of a directory as the file system names them, sorted.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The settings a configuration file holds.
TSettings Config_Of(const fs::path& file) {
  const std::string bytes = Read(file);
  std::vector<std::string> lines;
  for (std::string_view l : platform::Text_Lines(bytes)) lines.push_back(Unscramble_Line(l));
  TSettings s;
  Parse_Config(lines, s);
  return s;
}

// A scratch directory /tmp/quarn_names_…/Spielstände as the current
// directory, no checker along PATH, the headless screen.
class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Make_Scratch_Dir(Test_Label("quarn_names"));
    dir_ = root_ / "Spielstände";
    fs::create_directories(dir_);
    cp_dir_ = Cp(dir_.string());
    old_ = fs::current_path();
    fs::current_path(dir_);
    old_path_ = platform::Get_Env("PATH");
    ::setenv("PATH", "/nonexistent", 1);
    platform::Use_Manual_Clock(true);
    auto b = std::make_unique<platform::Headless_Backend>();
    screen_ = b.get();
    platform::Install_Backend(std::move(b));
  }
  void TearDown() override {
    Exit_Handler();
    platform::Remove_Backend();
    platform::Use_Manual_Clock(false);
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::current_path(old_);
    Remove_Scratch_Dir(root_);
  }
  static fs::path Demo_Report() { return fs::path(std::getenv("QUARN_SOURCE_DIR")) / "examples/demo/REPORT.TXT"; }
  // A key typed after the screen before it has come up (not type-ahead).
  void Type(uint8_t ch) {
    screen_->Push_Idle();
    screen_->Push_Key(ch);
  }
  void Type_Text(const std::string& cp437) {
    screen_->Push_Idle();
    screen_->Push_Text(cp437);
  }
  // The keys of a start that ends at once: the notice screen, Esc in the
  // main loop and yes to "Beenden ?".
  void Start_And_Quit() {
    Type(' ');
    Type(platform::C_ESC);
    Type('J');
  }
  // Runs the client; the exit code of a normal end or of Program_Exit.  An
  // end with another code than `expected` fails the test.
  int Run(const std::vector<std::string>& params, int expected = 0) {
    try {
      return Quarn_Main(params);
    } catch (const platform::Program_Exit& e) {
      if (e.code != expected) ADD_FAILURE() << "ended with " << e.code << ":\n" << Shown();
      return e.code;
    } catch (const platform::Input_Exhausted&) {
      ADD_FAILURE() << "waits for more input:\n" << Shown();
      return -1;
    }
  }
  std::string Shown() const { return screen_->Text(1, 1, 80, 50); }
  // A configuration written beforehand, so that the first start asks nothing.
  void Write_Config(const TSettings& s) {
    std::string bytes;
    for (const auto& line : Config_Lines(s, 0)) bytes += Scramble_Line(line) + "\r\n";
    Write(dir_ / "QUARN.CFG", bytes);
  }

  fs::path root_, dir_, old_;
  std::string cp_dir_, old_path_;
  platform::Headless_Backend* screen_ = nullptr;
};

// The report named on the command line, in a directory and under a name
// with umlauts, as "/R:" (kept in the configuration) and as a plain name.
TEST_F(Names, ReportNamedOnTheCommandLineIsFoundAndRead) {
  fs::create_directories(root_ / "jürgen");
  fs::copy_file(Demo_Report(), root_ / "jürgen" / "Bericht-Nordländer.txt");
  const std::string report = Cp((root_ / "jürgen" / "Bericht-Nordländer.txt").string());
  struct Case {
    std::string param;
    std::string kept;  // the report name of the configuration
  } cases[] = {
      {"/R:" + report, report},
      {report, "REPORT.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(cp437::To_Utf8(c.param));
    fs::remove(dir_ / "QUARN.CFG");
    Type(' ');  // no checker found
    Start_And_Quit();
    ASSERT_EQ(Run({c.param, "/noexplode"}), 0);
    EXPECT_EQ(Reader.file_name, report);
    ASSERT_NE(World.LRegion, nullptr);
    EXPECT_GT(World.LRegion->Count(), 0);
    EXPECT_EQ(Read(dir_ / "BEFEHLE.TXT").rfind("PARTEI 42", 0), 0u);
    EXPECT_EQ(Config_Of(dir_ / "QUARN.CFG").report_name, c.kept);
    EXPECT_EQ(Entries(root_ / "jürgen"), std::vector<std::string>{"Bericht-Nordländer.txt"});
    Exit_Handler();
  }
}

// "/C:" names the orders file: it is written under the UTF-8 name, kept in
// the configuration in CP437, and read back at the next start.
TEST_F(Names, OrdersFileNamedWithCIsWrittenAndReadBack) {
  fs::copy_file(Demo_Report(), dir_ / "REPORT.TXT");
  const std::string orders = Cp("Befehle-Nordländer.txt");
  Type(' ');
  Start_And_Quit();
  ASSERT_EQ(Run({"/C:" + orders, "/noexplode"}), 0);
  Exit_Handler();
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Befehle-Nordländer.txt", "QUARN.CFG", "QUARN1.DAT",
                                                     "QUARN3.DAT", "REPORT.TXT"}));
  EXPECT_EQ(Config_Of(dir_ / "QUARN.CFG").orders_name, orders);

  // An order given outside the program to unit 106 of the party comes back
  // with the next start, which finds the file through the configuration.
  std::string text = Read(dir_ / "Befehle-Nordländer.txt");
  ASSERT_EQ(text.rfind("PARTEI 42", 0), 0u) << text;
  const std::string order = Cp("LERNE Hiebwaffen ; für Süd");
  text.insert(text.find("\r\n") + 2, "EINHEIT 106\r\n  " + order + "\r\n");
  Write(dir_ / "Befehle-Nordländer.txt", text);

  Start_And_Quit();
  ASSERT_EQ(Run({"/noexplode"}), 0);
  EXPECT_EQ(Settings.orders_name, orders);
  const std::string written = Read(dir_ / "Befehle-Nordländer.txt");
  const size_t unit = written.find("EINHEIT 106");
  ASSERT_NE(unit, std::string::npos) << written;
  EXPECT_NE(written.find(order, unit), std::string::npos) << written.substr(unit, 200);
  // The file before this start is its backup, beside it.
  EXPECT_EQ(Read(dir_ / "Befehle-Nordländer.bak"), text);
}

// The configuration, the map file and the checker in a directory with an
// umlaut: the checker found there at the first start is kept under its CP437
// name, runs on an orders file named with an umlaut, and the next start
// reads the configuration and the map from that directory.
TEST_F(Names, ConfigurationMapAndCheckerInADirectoryWithAnUmlaut) {
  fs::copy_file(Demo_Report(), dir_ / "REPORT.TXT");
  fs::copy_file(ORAKEL_PATH, dir_ / "orakel");
  const std::string orders = Cp("Befehle-Süd.txt");
  Write(dir_ / "Befehle-Süd.txt",
        "PARTEI 42 \"nordlicht\"     ;Jahr/Monat 0301\r\nEINHEIT 106\r\n  LERNE Quatsch\r\nNAECHSTER\r\n");
  const std::string checker = cp_dir_ + "/orakel";

  Type('J');  // install the checker found
  Type(' ');  // notice screen
  Type(platform::C_ESC);
  Type(platform::C_ENTER);  // the checker's messages
  Type('J');                // "Trotz ORAKEL-Meldung beenden?"
  ASSERT_EQ(Run({"/C:" + orders, "/noexplode"}), 0);
  EXPECT_EQ(Checkrun.last_program, checker);
  EXPECT_EQ(Checkrun.last_args.back(), orders);
  EXPECT_EQ(Checkrun.last_status, 1) << "one error: the talent";
  const int regions = World.LRegion->Count();
  Exit_Handler();
  const TSettings kept = Config_Of(dir_ / "QUARN.CFG");
  EXPECT_EQ(kept.checker_path, checker);
  EXPECT_EQ(kept.orders_name, orders);
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Befehle-Süd.bak", "Befehle-Süd.txt", "QUARN.CFG",
                                                     "QUARN1.DAT", "QUARN3.DAT", "REPORT.TXT", "orakel"}));

  // Without the report the next start ends after its box, with the
  // configuration and the map read.
  fs::rename(dir_ / "REPORT.TXT", root_ / "REPORT.TXT");
  Type(' ');
  ASSERT_EQ(Run({"/noexplode"}, Exit_No_Report), Exit_No_Report);
  EXPECT_EQ(Settings.checker_path, checker);
  EXPECT_EQ(World.LRegion->Count(), regions);

  // The checker's messages name the orders file as the program does.
  try {
    Check_Commands(true);
    ADD_FAILURE() << "the messages were not shown";
  } catch (const platform::Input_Exhausted&) {
  }
  const std::string shown = Shown();
  EXPECT_NE(shown.find("ORAKEL meldet folgende Fehler/Warnungen"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Verarbeite Datei `Befehle-Süd.txt'."), std::string::npos) << shown;
  const size_t error = shown.find(": Fehler: Talent nicht erkannt.");
  ASSERT_NE(error, std::string::npos) << shown;
  EXPECT_NE(shown.rfind("Befehle-Süd.txt:", error), std::string::npos) << shown;
}

// The map import of "/I:", the map export (appending to what the file holds)
// and the unit number export, each with a file named with umlauts.
TEST_F(Names, ExportAndImportFiles) {
  fs::copy_file(Demo_Report(), dir_ / "REPORT.TXT");
  Write(dir_ / "Karte-Süd.txt", "REGION Fernland, (40,41), Informationsalter : 0211\r\nTerrain : Wald\r\n\r\n");
  Write(dir_ / "Karte-Nord.txt", "alt\r\n");
  TSettings s;
  s.export_name = Cp("Karte-Nord.txt");
  s.export_overwrite = false;
  Write_Config(s);

  Type(' ');  // the import's closing message
  Type(' ');  // notice screen
  Type('x');  // map export
  Type('N');  // not only the marked regions
  Type('N');  // all details
  Type(' ');  // "Regionen exportiert"
  Type(platform::C_CTRL_U);
  Type_Text(Cp("Trupps-Ä.txt\r"));
  Type(platform::C_ESC);
  Type('J');
  ASSERT_EQ(Run({"/I:" + Cp("Karte-Süd.txt"), "/noexplode"}), 0);

  ASSERT_TRUE(Goto_Region(40, 41));
  EXPECT_EQ(World.Region.Name.Str(), "Fernland");
  const std::string exported = Read(dir_ / "Karte-Nord.txt");
  EXPECT_EQ(exported.rfind("alt\r\n", 0), 0u) << exported.substr(0, 40);
  EXPECT_NE(exported.find("Region Fernland, (40,41)"), std::string::npos);
  EXPECT_NE(exported.find(Cp("Region Mühlental")), std::string::npos) << "the names in the file stay CP437";
  const std::string units = Read(dir_ / "Trupps-Ä.txt");
  EXPECT_NE(units.find("106\t"), std::string::npos) << units;
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"BEFEHLE.TXT", "Karte-Nord.txt", "Karte-Süd.txt", "QUARN.CFG",
                                                     "QUARN1.DAT", "QUARN3.DAT", "REPORT.TXT", "Trupps-Ä.txt"}));
}

// The editor: a file named with umlauts is opened relative to the current
// directory, shown under its name and saved with its backup beside it; the
// file choice lists the names readably and opens the one picked.
TEST_F(Names, EditorOpensAndSavesFilesNamedWithUmlauts) {
  Screen_Init(50);
  Input_Init();
  Set_Color_Set(false);
  Editor_Reset();
  Write(dir_ / "Grüße.txt", Cp("Grüße aus Köln\r\n"));
  Write(dir_ / "Notiz-ö.txt", "alt\r\n");
  auto edit = [&](const std::string& param) {
    try {
      EditText(param);
      return true;
    } catch (const platform::Input_Exhausted&) {
      return false;
    }
  };

  screen_->Push_Key(platform::C_CTRL_Y);  // the line goes
  screen_->Push_Text(Cp("Hallo Jürgen"));
  screen_->Push_Key(platform::C_CTRL_K);
  screen_->Push_Key('S');  // saved, the editor stays open
  EXPECT_FALSE(edit(Cp("Grüße.txt")));
  EXPECT_EQ(screen_->Text(2, 2, 14, 2), " GRÜSSE.TXT  ") << Shown();
  EXPECT_EQ(Read(dir_ / "Grüße.txt"), Cp("Hallo Jürgen\r\n"));
  EXPECT_EQ(Read(dir_ / "Grüße.BAK"), Cp("Grüße aus Köln\r\n"));

  Editor_Reset();
  EXPECT_FALSE(edit("*.txt"));
  const std::string listed = Shown();
  EXPECT_NE(listed.find("Grüße.txt"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Notiz-ö.txt"), std::string::npos) << listed;

  Editor_Reset();
  screen_->Push_Ext(platform::K_DOWN);
  screen_->Push_Key(platform::C_ENTER);
  screen_->Push_Key('x');
  screen_->Push_Key(platform::C_CTRL_K);
  screen_->Push_Key('X');  // save and leave
  EXPECT_TRUE(edit("*.txt")) << Shown();
  EXPECT_EQ(Read(dir_ / "Notiz-ö.txt"), "xalt\r\n");
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Grüße.BAK", "Grüße.txt", "Notiz-ö.BAK", "Notiz-ö.txt"}));
}

// Deleting working files by name and by pattern: a pattern's '?' is one
// character of the name as the program has it, the single name is also found
// in another letter case, and an entry the program cannot name is never
// deleted by a pattern.
TEST_F(Names, DeletingFilesByNameAndPattern) {
  Errors.show_errors = false;
  for (const char* name : {"Prüfung.tmp", "Übersicht.tmp", "bleibt.txt", "Gr\xFC\xDF" "e.tmp"}) Write(dir_ / name, "x");
  fs::create_directory(dir_ / "Ordner-ä.tmp");
  Write(dir_ / "prüfer-ä.dat", "x");

  Delete_Files(Cp("PRÜFER-Ä.DAT"));
  Delete_Files(cp_dir_ + "/" + Cp("Pr?fung.tmp"));
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Gr\xFC\xDF" "e.tmp", "Ordner-ä.tmp", "bleibt.txt", "Übersicht.tmp"}));
  Delete_Files("*.tmp");
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Gr\xFC\xDF" "e.tmp", "Ordner-ä.tmp", "bleibt.txt"}));
  EXPECT_EQ(Errors.last_code, 0);
  Delete_Files(Cp("fehlt-ö.tmp"));
  EXPECT_NE(Errors.last_code, 0);
  EXPECT_NE(Errors.last_text.find(Cp("fehlt-ö.tmp")), std::string::npos);
  Errors = TErrors{};
}

// The configuration dialog's checks of a name: the checker completed with the
// current directory, a directory refused as a file name.
TEST_F(Names, ConfigurationDialogChecksNamesWithUmlauts) {
  fs::create_directory(dir_ / "Prüfer");
  fs::copy_file(ORAKEL_PATH, dir_ / "Prüfer" / "orakel");
  EXPECT_EQ(Find_Checker_File(Cp(" Prüfer/orakel ")), cp_dir_ + "/" + Cp("Prüfer/orakel"));
  EXPECT_EQ(Find_Checker_File(Cp("Prüfer/fehlt")), "");
  EXPECT_FALSE(Valid_File_Name(Cp("Prüfer")));
  EXPECT_TRUE(Valid_File_Name(Cp("Prüfer/Befehle-ä.txt")));
}

// A memo field's text goes through a scratch file in the temporary
// directory, here one with an umlaut, and comes back edited.
TEST_F(Names, MemoEditedThroughAScratchFileInATemporaryDirectoryWithAnUmlaut) {
  Screen_Init(50);
  Input_Init();
  Set_Color_Set(false);
  Editor_Reset();
  const std::string old_tmpdir = platform::Get_Env("TMPDIR");
  fs::create_directory(dir_ / "Zwischenablage-ß");
  ::setenv("TMPDIR", (dir_ / "Zwischenablage-ß").c_str(), 1);
  std::string memo = Cp("Notiz für Jürgen\r\n");
  screen_->Push_Text(Cp("Ä"));
  screen_->Push_Key(platform::C_CTRL_K);
  screen_->Push_Key('X');
  ASSERT_NE(Memo_Editor, nullptr);
  Memo_Editor(memo);
  if (old_tmpdir.empty())
    ::unsetenv("TMPDIR");
  else
    ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
  EXPECT_EQ(memo, Cp("ÄNotiz für Jürgen\r\n"));
  EXPECT_TRUE(fs::is_empty(dir_ / "Zwischenablage-ß"));
}

}  // namespace
