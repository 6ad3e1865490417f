// read_config and write_config on files: the first start with the search
// for the checker, round trips, files of older versions, the upgrade notes,
// another edition and a failed write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/settings/config.h"
#include "client/store/world.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "tests/support/client_fixture.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/toolkit.h"

namespace {

// Each test works in a scratch directory of its own, so the relative name QUARN.CFG lands there.
// PATH points at an empty directory, so a checker installed on the machine can't change a result.
// Tests queue their keys first and then call read_config. Once the queue is empty the backend
// throws Input_Exhausted, so a box nobody expected fails the test instead of hanging it.
class Config_File_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* b = nullptr;
  std::filesystem::path old_dir, dir;
  std::string saved_path;

  void SetUp() override {
    old_dir = std::filesystem::current_path();
    dir = Make_Scratch_Dir("quarn_cfg");
    std::filesystem::current_path(dir);
    saved_path = platform::Get_Env("PATH");
    std::filesystem::create_directory("empty");
    // PATH belongs to the whole process, so its old value is saved beforehand and put back in
    // TearDown. Tests that need a checker along the path set it again themselves.
    setenv("PATH", (dir / "empty").c_str(), 1);
    Fresh();
  }
  // A new screen, toolkit and client state (the working directory stays).
  void Fresh() { b = Start_Headless_Client(); }
  void TearDown() override {
    Stop_Headless_Client();
    setenv("PATH", saved_path.c_str(), 1);
    // The process leaves the scratch directory before it is removed; otherwise the next SetUp
    // would ask for a current directory that no longer exists.
    std::filesystem::current_path(old_dir);
    Remove_Scratch_Dir(dir);
  }
  // Queues the key for one box, Enter by default, followed by one empty event. It must run before
  // read_config, which takes its input from this queue.
  void Answer(uint8_t ch = 13) {
    b->Push_Key(ch);
    b->Push_Event(platform::Raw_Event{});
  }
  // Rows count from 1 and are joined with line breaks, so a search in the result matches only text
  // that stands within one row.
  std::string Screen_Text() const {
    std::string s;
    for (int r = 1; r <= 50; ++r) s += b->Row_Text(r) + "\n";
    return s;
  }
  // The box read_config stops at when no answer is left.
  std::string Box_Of_Read() {
    // The macro swallows the exception, and the screen still shows the box that was waiting. A
    // read_config that returns without waiting is recorded as a failure here.
    EXPECT_THROW(read_config(), platform::Input_Exhausted);
    return Screen_Text();
  }
  // Binary mode hands over the CR LF pairs as they stand in the file. A file that can't be opened
  // gives an empty string.
  static std::string File_Bytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Takes the lines in plain text and scrambles each one, replacing an existing QUARN.CFG. The
  // stream closes on return, so a read_config that follows sees the whole file.
  static void Write_Config_Lines(std::vector<std::string> lines) {
    std::ofstream f("QUARN.CFG", std::ios::binary);
    for (const auto& l : lines) f << Scramble_Line(l) << "\r\n";
  }
  void Make_Checker(const std::string& in_dir) {
    std::filesystem::create_directories(in_dir);
    std::string p = in_dir + "/orakel";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before chmod sets its mode. chmod isn't reduced by the umask, as the mode of a newly created
    // file is.
    std::ofstream(p) << "#!/bin/sh\n";
    chmod(p.c_str(), 0755);
  }
};

TEST_F(Config_File_Test, FirstStartOffersTheCheckerFoundAlongPath) {
  Make_Checker("bin");
  setenv("PATH", (dir / "bin").c_str(), 1);
  std::string screen = Box_Of_Read();
  EXPECT_NE(screen.find("Folgende Version wurde gefunden:"), std::string::npos) << screen;
  EXPECT_NE(screen.find((dir / "bin" / "orakel").string()), std::string::npos);
  EXPECT_NE(screen.find("Diese Version installieren?"), std::string::npos);
  // J and Enter both accept the path that was found, N leaves it empty. The report name and the
  // sort order come out at their defaults whichever key is pressed.
  for (auto [key, expect] : std::vector<std::pair<uint8_t, std::string>>{
           {'J', (dir / "bin" / "orakel").string()}, {13, (dir / "bin" / "orakel").string()}, {'N', ""}}) {
    Fresh();
    Answer(key);
    read_config();
    EXPECT_EQ(Settings.checker_path, expect) << key;
    EXPECT_EQ(Settings.report_name, "REPORT.TXT");
    EXPECT_EQ(Settings.start_sort_order, 4);
  }
}

TEST_F(Config_File_Test, FirstStartWithoutAChecker) {
  std::string screen = Box_Of_Read();
  EXPECT_NE(screen.find("Checker wurde nicht gefunden. Eine nachträgliche"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Installation ist in der Konfiguration möglich."), std::string::npos);
  Fresh();
  Answer();
  read_config();
  EXPECT_EQ(Settings.checker_path, "");
  // A checker in the current directory is found first.
  Fresh();
  // PATH still names the empty directory, so this program can only be found in the current one.
  // The setting is expected to hold its absolute path, not the bare name.
  Make_Checker(".");
  Answer('J');
  read_config();
  EXPECT_EQ(Settings.checker_path, (dir / "orakel").string());
}

TEST_F(Config_File_Test, WrittenSettingsReadBackWithoutMessages) {
  Settings.edit_window = 34;
  Settings.report_name = "ZUG.TXT";
  Settings.orders_name = "/home/x/BEFEHLE.TXT";
  Settings.centre_x = -7;
  Settings.centre_y = 12;
  Settings.checker_path = "/usr/bin/orakel";
  Settings.export_name = "KARTE.TXT";
  Settings.export_overwrite = false;
  Settings.comments_in_orders = false;
  Settings.start_sort_order = 5;
  Settings.highest_turn = 20;
  Settings.full_check_at_quit = true;
  // The stored turn is 20 and the report's is 26. The larger one is written, which is why
  // highest_turn reads back as 26 below.
  World.Report_Turn = 26;
  ASSERT_EQ(write_config(), 0);
  const std::string raw = File_Bytes("QUARN.CFG");
  EXPECT_EQ(raw.find("ZUG.TXT"), std::string::npos) << "lines are scrambled";
  size_t lines = 0;
  // Comparing i + 1 with the size, instead of i with size - 1, keeps the unsigned arithmetic from
  // wrapping round when the file is empty.
  for (size_t i = 0; i + 1 < raw.size(); ++i)
    if (raw[i] == '\r' && raw[i + 1] == '\n') ++lines;
  EXPECT_EQ(lines, 26u);

  // The new client state drops the values set above, so what is checked from here on must have
  // come out of the file.
  Fresh();
  read_config();  // a box would wait for a key and throw
  EXPECT_EQ(Settings.edit_window, 34);
  EXPECT_EQ(Settings.report_name, "ZUG.TXT");
  EXPECT_EQ(Settings.orders_name, "/home/x/BEFEHLE.TXT");
  EXPECT_EQ(Settings.centre_x, -7);
  EXPECT_EQ(Settings.centre_y, 12);
  EXPECT_EQ(Settings.checker_path, "/usr/bin/orakel");
  EXPECT_EQ(Settings.export_name, "KARTE.TXT");
  EXPECT_FALSE(Settings.export_overwrite);
  EXPECT_FALSE(Settings.comments_in_orders);
  EXPECT_EQ(Settings.start_sort_order, 5);
  EXPECT_EQ(Settings.highest_turn, 26);
  EXPECT_EQ(Settings.edition, 'S');
  EXPECT_EQ(Settings.last_version, "2.02");
  // The date is the day of the write, so only its length is fixed: ten characters, as in
  // 01.02.2027.
  EXPECT_EQ(Settings.date_text.size(), 10u);
  EXPECT_TRUE(Settings.full_check_at_quit);
}

// A file of the lines written before the full check at quit: read as it
// was, and written again with the new line behind the others.
TEST_F(Config_File_Test, AnOlderFileWithoutTheFullCheckIsReadAsItWas) {
  TSettings s;
  s.report_name = "ALT.TXT";
  s.orders_name = "ALT.BEF";
  s.checker_path = "/usr/bin/orakel";
  s.start_sort_order = 2;
  s.comments_in_orders = false;
  s.date_text = "01.02.2027";
  // Config_Lines gives 26 lines; dropping the last leaves the 25 of the older file. The 9 is the
  // report turn, and since the settings hold a smaller one, it is what highest_turn reads back as.
  auto old_lines = Config_Lines(s, 9);
  old_lines.pop_back();
  Write_Config_Lines(old_lines);
  read_config();  // no box: nothing new to tell
  EXPECT_FALSE(Settings.full_check_at_quit);
  EXPECT_EQ(Settings.report_name, "ALT.TXT");
  EXPECT_EQ(Settings.orders_name, "ALT.BEF");
  EXPECT_EQ(Settings.checker_path, "/usr/bin/orakel");
  EXPECT_EQ(Settings.start_sort_order, 2);
  EXPECT_FALSE(Settings.comments_in_orders);
  EXPECT_EQ(Settings.highest_turn, 9);

  ASSERT_EQ(write_config(), 0);
  std::vector<std::string> lines;
  const std::string raw = File_Bytes("QUARN.CFG");
  // Splitting relies on a CR LF after every line, the last one included: from moves two characters
  // past each pair and ends exactly at the size of the file.
  for (size_t from = 0; from < raw.size();) {
    const size_t end = raw.find("\r\n", from);
    lines.push_back(Unscramble_Line(raw.substr(from, end - from)));
    from = end + 2;
  }
  ASSERT_EQ(lines.size(), 26u);
  for (size_t i = 0; i < 25; ++i)
    if (i != 13) EXPECT_EQ(lines[i], old_lines[i]) << "line " << i + 1;  // 14: today's date
  EXPECT_EQ(lines[25], "N");
}

// A hand-made file with a name of 100 MB: the name is refused, the lines
// after it are read, and the file written next is as small as ever.
TEST_F(Config_File_Test, AHugeNameIsRefusedAndNeverWrittenBack) {
  {
    std::vector<std::string> l = Config_Lines(TSettings{}, 0);
    l[5] = "MEINE.BEF";
    l[9] = "MEINE.EXP";
    // The stream lives in the inner block, so it is flushed and closed before the size is taken
    // and read_config opens the file.
    std::ofstream f("QUARN.CFG", std::ios::binary);
    for (size_t i = 0; i < l.size(); ++i) {
      if (i == 4) {
        // Scrambling only changes the characters; a huge line of them is as
        // much refused as a huge name.
        const std::string chunk(1 << 20, 'x');
        // 100 pieces of 1 << 20 bytes make 104857600, which is exactly 100u << 20. The other lines
        // push the file above that, so the strict comparison below holds.
        for (int k = 0; k < 100; ++k) f << chunk;
        f << "\r\n";
      } else {
        f << Scramble_Line(l[i]) << "\r\n";
      }
    }
  }
  ASSERT_GT(std::filesystem::file_size("QUARN.CFG"), 100u << 20);
  read_config();
  EXPECT_EQ(Settings.report_name, "REPORT.TXT");
  EXPECT_EQ(Settings.orders_name, "MEINE.BEF");
  EXPECT_EQ(Settings.export_name, "MEINE.EXP");
  EXPECT_EQ(Settings.last_version, "2.02");
  ASSERT_EQ(write_config(), 0);
  // The huge line must be gone from the settings too, not just passed over while reading; a kept
  // copy would swell this file again.
  EXPECT_LT(std::filesystem::file_size("QUARN.CFG"), 1000u);
  Fresh();
  read_config();
  EXPECT_EQ(Settings.report_name, "REPORT.TXT");
  EXPECT_EQ(Settings.orders_name, "MEINE.BEF");
}

TEST_F(Config_File_Test, AFileOfVersionOneLeavesTheLaterSettingsAtTheirDefaults) {
  // Twelve lines are all this version has. The edition stays '*' and the last version "0", for
  // which there are no upgrade notes, so read_config returns without a key being queued.
  std::vector<std::string> l = {"1.00", "5", "J", "J", "ALT.TXT", "ALT.BEF", "3", "4", "", "EXP.TXT", "N", "J"};
  Write_Config_Lines(l);
  read_config();
  EXPECT_EQ(Settings.edit_window, 5);
  EXPECT_EQ(Settings.report_name, "ALT.TXT");
  EXPECT_FALSE(Settings.export_overwrite);
  EXPECT_EQ(Settings.edition, '*');
  EXPECT_EQ(Settings.start_sort_order, 4);
  EXPECT_TRUE(Settings.comments_in_orders);
  EXPECT_EQ(Settings.last_version, "0");
}

TEST_F(Config_File_Test, AnUpgradeShowsTheNewVersionAndTheNotesInOrder) {
  TSettings s;
  auto lines = Config_Lines(s, 0);
  lines[20] = "1.40";
  const std::vector<std::string> firsts = {"Neue Version 2.02s installiert.", "Neu seit Version 1.40:",
                                           "Neu seit Version 1.42:", "Neu seit Version 1.57:"};
  for (size_t k = 0; k < firsts.size(); ++k) {
    Fresh();
    Write_Config_Lines(lines);
    // With k answers queued, read_config gets past k boxes and stops at the next: for k = 2 it
    // closes two and waits at the note since 1.42.
    for (size_t i = 0; i < k; ++i) Answer();
    std::string screen = Box_Of_Read();
    EXPECT_NE(screen.find(firsts[k]), std::string::npos) << k << "\n" << screen;
  }
  Fresh();
  Write_Config_Lines(lines);
  // Four answers for four boxes; a fifth box would find the queue empty and throw. Reading leaves
  // last_version at 1.40, and the current version enters the file with the next write.
  for (int i = 0; i < 4; ++i) Answer();
  read_config();
  EXPECT_EQ(Settings.last_version, "1.40");
}

TEST_F(Config_File_Test, AnotherEditionIsAnInternalError) {
  TSettings s;
  auto lines = Config_Lines(s, 0);
  lines[12] = "X";
  Write_Config_Lines(lines);
  Answer();
  // A plain try block instead of EXPECT_THROW, because the exit code inside the exception is
  // checked as well.
  try {
    read_config();
    FAIL();
  } catch (const platform::Program_Exit& e) {
    EXPECT_EQ(e.code, 5);
  }
  std::ifstream f("ifehler.tmp");
  std::string line, all;
  // The first line is read and dropped. The rest are joined without breaks, so a sentence the file
  // spreads over several lines is still found.
  std::getline(f, line);
  while (std::getline(f, line)) all += line;
  EXPECT_NE(all.find("Diese Version von QUARN wurde fuer das schweizer"), std::string::npos) << all;
  EXPECT_NE(all.find("Die aktuellen Daten sind von einer anderen Version (X)."), std::string::npos);
}

TEST_F(Config_File_Test, AFailedWriteReturnsTheErrorAndWritesNothing) {
  // The directory doesn't exist, so the file can't be opened. write_config must not create it, and
  // tells of the failure through its result alone: the backend has counted no presents.
  Settings.file_name = "fehlt/QUARN.CFG";
  EXPECT_NE(write_config(), 0);
  EXPECT_FALSE(std::filesystem::exists("fehlt"));
  EXPECT_EQ(b->Presents(), 0);
}

}  // namespace
