// Whole runs of the client on the headless screen that are ended from
// outside (a signal arrives while the client waits for input) and the next
// start that finds the rescue: what is rescued, where, and what taking it
// over, keeping it and deleting it do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/orders/ordersfile.h"
#include "client/orders/rescue.h"
#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/shell/startup.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/ending.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/program_exit.h"

namespace fs = std::filesystem;
namespace k = platform;

namespace {

std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The orders of the first unit of Kornau as the demo game has them, and as
// they are after "LERNE Taktik" was typed below them.
constexpr const char* Unit_101 = "EINHEIT 101    ;Wache von Kornau, 20 Pers.\r\n  BEWACHE\r\n";
constexpr const char* Unit_101_Typed = "EINHEIT 101    ;Wache von Kornau, 20 Pers.\r\n  BEWACHE\r\n  LERNE Taktik\r\n\r\n";

class RescueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn-rescue-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
    old_path_ = platform::Get_Env("PATH");
    ::setenv("PATH", "/nonexistent", 1);
    platform::Use_Manual_Clock(true);
    New_Screen();
    fs::copy_file(fs::path(std::getenv("QUARN_SOURCE_DIR")) / "examples/demo/REPORT.TXT", dir_ / "REPORT.TXT");
  }
  void TearDown() override {
    Exit_Handler();
    platform::Remove_Backend();
    platform::Use_Manual_Clock(false);
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void New_Screen() {
    auto b = std::make_unique<platform::Headless_Backend>();
    screen_ = b.get();
    platform::Install_Backend(std::move(b));
  }
  // A key typed once the screen before it has come up.
  void Type(uint8_t ch, uint8_t scan = 0) {
    screen_->Push_Idle();
    screen_->Push_Key(ch, scan);
  }
  // Runs the client to its end; the Program_Exit it ended with (code 0 and
  // no signal for a normal end).  A run that waits for more input fails.
  platform::Program_Exit Run() {
    try {
      return platform::Program_Exit{Quarn_Main(args_)};
    } catch (const platform::Program_Exit& e) {
      return e;
    } catch (const platform::Input_Exhausted&) {
      ADD_FAILURE() << "waits for more input:\n" << screen_->Text(1, 1, 80, 50);
      return platform::Program_Exit{-1};
    }
  }
  // Runs the client up to its first wait without input (the main loop).
  void Run_Into_Main_Loop() {
    EXPECT_THROW(Quarn_Main(args_), platform::Input_Exhausted) << screen_->Text(1, 1, 80, 50);
  }
  // The first start: the box of the checker not found, the notice screen.
  void First_Start() {
    Type(' ');
    Type(' ');
  }
  // From the map: the orders of the first unit of Kornau in the editor,
  // "LERNE Taktik" typed below them.
  void Type_An_Order() {
    Type(k::C_ENTER);  // the own units of Kornau
    Type(k::C_ENTER);  // the orders of the first one
    Type(0, k::K_END);
    Type(k::C_ENTER);
    screen_->Push_Text("LERNE Taktik");
  }
  // A run that ends on the signal, which must be the end it reports.
  void Ended_By(int signal) {
    screen_->Push_Signal(signal);
    const platform::Program_Exit e = Run();
    EXPECT_EQ(e.code, 128 + signal);
    EXPECT_EQ(e.signal, signal);
    Exit_Handler();
    New_Screen();
  }
  // The start after a rescue: the offer is answered; the notice screen.
  void Answer_Offer(uint8_t answer) {
    Type(answer);
    Type(' ');
  }
  // The main loop left and "Beenden ?" answered yes: a normal end.
  void Quit() {
    Type(k::C_ESC);
    Type('J');
    const platform::Program_Exit e = Run();
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.signal, 0);
    Exit_Handler();
    New_Screen();
  }
  bool Has(const char* name) const { return fs::exists(dir_ / name); }

  fs::path dir_, old_;
  std::string old_path_;
  std::vector<std::string> args_ = {"/noexplode"};
  platform::Headless_Backend* screen_ = nullptr;
};

// A hang-up, a termination, an interrupt or a quit from outside while the
// orders of a unit are in the editor: the text typed so far is rescued with
// the orders and nothing else is written; the run ends by the signal.
TEST_F(RescueTest, ASignalWhileEditingRescuesTheTypedOrders) {
  for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "REPORT.TXT") fs::remove(e.path());
    First_Start();
    Type_An_Order();
    Ended_By(signal);
    const std::string rescued = Read_File(dir_ / "QUARN_R.TXT");
    EXPECT_EQ(rescued.rfind("PARTEI 42 \"", 0), 0u) << rescued;
    EXPECT_NE(rescued.find(Unit_101_Typed), std::string::npos) << rescued;
    EXPECT_NE(rescued.find("\r\nNAECHSTER\r\n"), std::string::npos);
    // Not the orders file, the map or the comments; the scratch file of the
    // editor is gone.
    EXPECT_FALSE(Has("BEFEHLE.TXT"));
    EXPECT_FALSE(Has("QUARN1.DAT"));
    EXPECT_FALSE(Has("QUARN3.DAT"));
    EXPECT_FALSE(Has("QUARN3_R.DAT"));  // no comment was changed
    EXPECT_FALSE(Has("QUARN2.TMP"));
    EXPECT_EQ(cp437::To_Utf8(Rescue_Report()), "Gerettet in QUARN_R.TXT; der nächste Start bietet die Rettung an.");
  }
}

// The unit's text has left the editor but is not yet its orders while the
// checker's findings are shown: the rescue takes it from the scratch file.
TEST_F(RescueTest, ASignalWhileTheCheckOfTheEditedUnitIsShown) {
  // A stand-in checker in the game directory that always finds something.
  std::ofstream(dir_ / "orakel") << "#!/bin/sh\necho 'QUARN.TMP:3: Fehler: erfunden.'\n";
  fs::permissions(dir_ / "orakel", fs::perms(0755));
  Type('J');  // take the checker found
  Type(' ');  // notice screen
  Type_An_Order();
  Type(0, k::K_F10);
  screen_->Push_Idle();
  screen_->Push_Signal(SIGTERM);
  EXPECT_EQ(Run().signal, SIGTERM);
  EXPECT_NE(screen_->Text(1, 1, 80, 50).find("ORAKEL meldet folgende Fehler/Warnungen"), std::string::npos)
      << screen_->Text(1, 1, 80, 50);
  EXPECT_NE(Read_File(dir_ / "QUARN_R.TXT").find(Unit_101_Typed), std::string::npos);
  EXPECT_FALSE(Has("QUARN2.TMP"));
}

// "Ja" at the next start: the rescued orders replace those read, the typed
// line is back, and once the orders file has been written the rescue goes.
TEST_F(RescueTest, TakingTheRescueOverBringsBackTheTypedLines) {
  First_Start();
  Type_An_Order();
  Ended_By(SIGHUP);
  ASSERT_TRUE(Has("QUARN_R.TXT"));
  Answer_Offer('J');
  Run_Into_Main_Loop();
  EXPECT_NE(screen_->Text(1, 1, 80, 50).find("Karte von Atlantis"), std::string::npos);
  EXPECT_NE(Build_Commands(false).find(Unit_101_Typed), std::string::npos);
  EXPECT_TRUE(Has("QUARN_R.TXT"));  // until it is saved
  Exit_Handler();
  New_Screen();

  // The same again, now to the end: the orders file gets the line, the
  // rescue is removed.
  Answer_Offer('J');
  Quit();
  EXPECT_NE(Read_File(dir_ / "BEFEHLE.TXT").find(Unit_101_Typed), std::string::npos);
  EXPECT_FALSE(Has("QUARN_R.TXT"));
}

// A comment changed in the run is rescued too; taken over it is the
// comment at the next start and goes into the comments file at the end.
TEST_F(RescueTest, ChangedCommentsAreRescuedAndTakenOver) {
  First_Start();
  Type(k::C_ENTER);  // the own units of Kornau
  Type('*');         // the comment of the first one
  screen_->Push_Text("Wache bleibt");
  Type(k::C_ENTER);
  Ended_By(SIGTERM);
  ASSERT_TRUE(Has("QUARN3_R.DAT"));
  EXPECT_EQ(Read_File(dir_ / "QUARN3_R.DAT"), "101 Wache bleibt\r\n");
  // The comment changed the unit's order state, so its orders are rescued
  // as well (they are written at the next save).
  EXPECT_NE(Read_File(dir_ / "QUARN_R.TXT").find(Unit_101), std::string::npos);

  Answer_Offer('J');
  Quit();
  EXPECT_EQ(Read_File(dir_ / "QUARN3.DAT"), "101 Wache bleibt\r\n");
  EXPECT_FALSE(Has("QUARN3_R.DAT"));
  EXPECT_FALSE(Has("QUARN_R.TXT"));
}

// "Nein" keeps the rescue for later: the run reads the files as they are and
// leaves the rescue; the next start asks again.
TEST_F(RescueTest, KeepingTheRescueLeavesItForTheNextStart) {
  First_Start();
  Type_An_Order();
  Ended_By(SIGTERM);
  const std::string rescued = Read_File(dir_ / "QUARN_R.TXT");
  Answer_Offer('N');
  Quit();
  EXPECT_EQ(Read_File(dir_ / "QUARN_R.TXT"), rescued);
  EXPECT_EQ(Read_File(dir_ / "BEFEHLE.TXT").find("LERNE Taktik"), std::string::npos);
  Answer_Offer(k::C_ESC);  // Esc is "Nein" as well
  Quit();
  EXPECT_EQ(Read_File(dir_ / "QUARN_R.TXT"), rescued);
  EXPECT_EQ(Rescue_Report(), "");
}

// A rescue of this run does not replace one kept for later: the older one
// is moved aside, both stay.
TEST_F(RescueTest, AKeptRescueIsMovedAsideByANewOne) {
  First_Start();
  Type_An_Order();
  Ended_By(SIGTERM);
  const std::string first = Read_File(dir_ / "QUARN_R.TXT");
  Answer_Offer('N');
  Type(k::C_ENTER);
  Type('*');
  screen_->Push_Text("neu");
  Type(k::C_ENTER);
  Ended_By(SIGTERM);
  EXPECT_EQ(Read_File(dir_ / "QUARN_R.TXT.1"), first);
  EXPECT_FALSE(Has("QUARN3_R.DAT.1"));
  EXPECT_EQ(Read_File(dir_ / "QUARN3_R.DAT"), "101 neu\r\n");
  EXPECT_EQ(Read_File(dir_ / "QUARN_R.TXT").find("LERNE Taktik"), std::string::npos);
}

// "Löschen" asks once more; "Ja" deletes the rescue, "Nein" keeps it.
TEST_F(RescueTest, DeletingTheRescueAsksFirst) {
  First_Start();
  Type(k::C_ENTER);
  Type('*');
  screen_->Push_Text("Notiz");
  Type(k::C_ENTER);
  Ended_By(SIGTERM);
  ASSERT_TRUE(Has("QUARN_R.TXT"));
  ASSERT_TRUE(Has("QUARN3_R.DAT"));
  Type('L');
  Answer_Offer('N');  // not deleted after all
  Quit();
  EXPECT_TRUE(Has("QUARN_R.TXT"));
  EXPECT_TRUE(Has("QUARN3_R.DAT"));
  EXPECT_EQ(Read_File(dir_ / "QUARN3.DAT"), "");
  Type('L');
  Answer_Offer('J');
  Quit();
  EXPECT_FALSE(Has("QUARN_R.TXT"));
  EXPECT_FALSE(Has("QUARN3_R.DAT"));
  EXPECT_EQ(Read_File(dir_ / "QUARN3.DAT"), "");
}

// Nothing to rescue: a run ended before anything was changed, or after all
// was saved, leaves no rescue and offers none.
TEST_F(RescueTest, WhatIsSavedIsNotRescued) {
  First_Start();
  Ended_By(SIGTERM);  // in the main loop, nothing done
  EXPECT_FALSE(Has("QUARN_R.TXT"));
  EXPECT_FALSE(Has("QUARN3_R.DAT"));
  EXPECT_EQ(Rescue_Report(), "");

  Type(' ');  // notice screen: no offer before it
  Type_An_Order();
  Type(0, k::K_F10);   // saved and out of the editor
  Type(k::C_ESC);      // back to the map
  Type(0x13);          // Ctrl-S: the orders file
  Type(' ');           // its message
  Ended_By(SIGTERM);
  EXPECT_NE(Read_File(dir_ / "BEFEHLE.TXT").find(Unit_101_Typed), std::string::npos);
  EXPECT_FALSE(Has("QUARN_R.TXT"));
  EXPECT_FALSE(Has("QUARN3_R.DAT"));
}

// Rescued orders of another party or of an earlier turn are not taken over
// (they stay where they are and a box says so); rescued comments are.
TEST_F(RescueTest, OrdersOfAnotherTurnAreNotTakenOver) {
  First_Start();
  Ended_By(SIGTERM);
  std::ofstream(dir_ / "QUARN_R.TXT", std::ios::binary)
      << "PARTEI 42 \"nordlicht\"     ;Jahr/Monat 0212\r\n\r\nEINHEIT 101\r\n  LERNE Reiten\r\n\r\nNAECHSTER\r\n";
  std::ofstream(dir_ / "QUARN3_R.DAT", std::ios::binary) << "101 alt\r\n";
  Type('J');
  Type(' ');  // the box: not taken over
  Type(' ');  // notice screen
  Quit();
  EXPECT_TRUE(Has("QUARN_R.TXT"));
  EXPECT_EQ(Read_File(dir_ / "BEFEHLE.TXT").find("LERNE Reiten"), std::string::npos);
  EXPECT_EQ(Read_File(dir_ / "QUARN3.DAT"), "101 alt\r\n");
  EXPECT_FALSE(Has("QUARN3_R.DAT"));
}

// The player may call the orders file (or the report or the export file)
// by a rescue's name, in any letter case and spelling: the rescue never
// goes over it but takes the next name that no game file has.
TEST_F(RescueTest, ARescueTakesANameThatNoGameFileHas) {
  const TSettings saved = Settings;
  const std::string saved_report = Reader.file_name;
  fs::create_directory(dir_ / "sub");
  std::ofstream(dir_ / "BEFEHLE.TXT") << "x";
  fs::create_symlink("BEFEHLE.TXT", dir_ / "link.txt");
  struct Case {
    std::string orders, report, export_name, orders_rescue, comments_rescue;
  } cases[] = {
      {"BEFEHLE.TXT", "REPORT.TXT", "EXPORT.TXT", "QUARN_R.TXT", "QUARN3_R.DAT"},
      {"quarn_r.txt", "REPORT.TXT", "EXPORT.TXT", "QUARN_R1.TXT", "QUARN3_R.DAT"},
      {"./QUARN_R.TXT", "REPORT.TXT", "EXPORT.TXT", "QUARN_R1.TXT", "QUARN3_R.DAT"},
      {(dir_ / "sub/../Quarn_R.Txt").string(), "REPORT.TXT", "EXPORT.TXT", "QUARN_R1.TXT", "QUARN3_R.DAT"},
      {"QUARN_R.TXT", "REPORT.TXT", "quarn_r1.txt", "QUARN_R2.TXT", "QUARN3_R.DAT"},
      {"sub/QUARN_R.TXT", "REPORT.TXT", "EXPORT.TXT", "QUARN_R.TXT", "QUARN3_R.DAT"},
      {"QUARN_R1.TXT", "REPORT.TXT", "EXPORT.TXT", "QUARN_R.TXT", "QUARN3_R.DAT"},
      {"QUARN3_R.DAT", "REPORT.TXT", "EXPORT.TXT", "QUARN_R.TXT", "QUARN3_R1.DAT"},
      {"BEFEHLE.TXT", "quarn3_r.dat", "QUARN_R.TXT", "QUARN_R1.TXT", "QUARN3_R1.DAT"},
      {"link.txt", "REPORT.TXT", "EXPORT.TXT", "QUARN_R.TXT", "QUARN3_R.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orders + " " + c.report + " " + c.export_name);
    Settings.orders_name = c.orders;
    Settings.report_name = c.report;
    Settings.export_name = c.export_name;
    EXPECT_EQ(Rescue_Name(Rescue_Orders), c.orders_rescue);
    EXPECT_EQ(Rescue_Name(Rescue_Comments), c.comments_rescue);
  }
  // A link of that name to a game file is that file; so is the report
  // this run read.
  fs::create_symlink("BEFEHLE.TXT", dir_ / "QUARN_R.TXT");
  Settings.orders_name = "BEFEHLE.TXT";
  EXPECT_EQ(Rescue_Name(Rescue_Orders), "QUARN_R1.TXT");
  fs::remove(dir_ / "QUARN_R.TXT");
  Reader.file_name = (dir_ / "QUARN3_R.DAT").string();
  EXPECT_EQ(Rescue_Name(Rescue_Comments), "QUARN3_R1.DAT");
  Settings = saved;
  Reader.file_name = saved_report;
}

// A whole run with the orders file called by a rescue's name: the signal
// leaves the orders file as it was saved, the rescue goes beside it, and the
// next start offers it under its own name and takes it over.
TEST_F(RescueTest, ARescueNeverGoesOverAnOrdersFileOfItsName) {
  struct Case {
    std::string orders, orders_rescue, comments_rescue;
  } cases[] = {
      {"quarn_r.txt", "QUARN_R1.TXT", "QUARN3_R.DAT"},
      {"QUARN3_R.DAT", "QUARN_R.TXT", "QUARN3_R1.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orders);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "REPORT.TXT") fs::remove(e.path());
    args_ = {"/noexplode", "/C:" + c.orders};
    First_Start();
    Type_An_Order();
    Type(0, k::K_F10);  // saved and out of the editor
    Type(k::C_ESC);     // back to the map
    Type(0x13);         // Ctrl-S: the orders file
    Type(' ');          // its message
    Type(k::C_ENTER);   // the own units of Kornau
    Type('*');          // a comment for the first one
    screen_->Push_Text("Wache bleibt");
    Type(k::C_ENTER);
    Type(k::C_ENTER);   // its orders once more
    Type(0, k::K_END);
    Type(k::C_ENTER);
    screen_->Push_Text("LERNE Reiten");
    Ended_By(SIGTERM);

    const std::string saved = Read_File(dir_ / c.orders);
    EXPECT_NE(saved.find("LERNE Taktik"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("LERNE Reiten"), std::string::npos) << "the orders file is as Ctrl-S wrote it";
    EXPECT_NE(Read_File(dir_ / c.orders_rescue).find("LERNE Reiten"), std::string::npos);
    EXPECT_EQ(Read_File(dir_ / c.comments_rescue), "101 Wache bleibt\r\n");
    EXPECT_EQ(cp437::To_Utf8(Rescue_Report()), "Gerettet in " + c.orders_rescue + ", " + c.comments_rescue +
                                                   "; der nächste Start bietet die Rettung an.");

    // The next start (the name is kept in QUARN.CFG) offers the rescue by
    // its own name.
    args_ = {"/noexplode"};
    Run_Into_Main_Loop();
    EXPECT_NE(screen_->Text(1, 1, 80, 50).find("Befehle in " + c.orders_rescue + ", Kommentare in " +
                                                 c.comments_rescue + "."),
              std::string::npos)
        << screen_->Text(1, 1, 80, 50);
    Exit_Handler();
    New_Screen();
    Answer_Offer('J');
    Quit();
    EXPECT_NE(Read_File(dir_ / c.orders).find("LERNE Reiten"), std::string::npos);
    EXPECT_EQ(Read_File(dir_ / "QUARN3.DAT"), "101 Wache bleibt\r\n");
    EXPECT_FALSE(Has(c.orders_rescue.c_str()));
    EXPECT_FALSE(Has(c.comments_rescue.c_str()));
    EXPECT_TRUE(Has(c.orders.c_str()));
  }
}

}  // namespace
