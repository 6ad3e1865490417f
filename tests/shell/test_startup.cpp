// Whole runs of the client on the headless screen: start-up, the quit cycle
// and the shutdown, with the files they leave behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/shell/startup.h"
#include "client/store/heapmana.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make_Scratch_Dir(Test_Label("quarn_startup"));
    old_ = fs::current_path();
    fs::current_path(dir_);
    // No checker along PATH, so the first start records none.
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
    Remove_Scratch_Dir(dir_);
  }
  // The demo report in the working directory.  At the first start the
  // configuration reports that no checker was found; that box takes a key.
  void Copy_Demo_Report() {
    fs::copy_file(fs::path(std::getenv("QUARN_SOURCE_DIR")) / "examples/demo/REPORT.TXT", dir_ / "REPORT.TXT");
    Type(' ');
  }
  // A key typed after the screen before it has come up (not type-ahead).
  void Type(uint8_t ch) {
    screen_->Push_Idle();
    screen_->Push_Key(ch);
  }
  // Runs the client; the exit code of a normal end or of Program_Exit.  An
  // end with another code than `expected` fails the test.
  int Run(const std::vector<std::string>& params, int expected = 0) {
    try {
      return Quarn_Main(params);
    } catch (const platform::Program_Exit& e) {
      if (e.code != expected) ADD_FAILURE() << "ended with " << e.code << ":\n" << screen_->Text(1, 1, 80, 50);
      return e.code;
    } catch (const platform::Input_Exhausted&) {
      ADD_FAILURE() << "waits for more input:\n" << screen_->Text(1, 1, 80, 50);
      return -1;
    }
  }

  fs::path dir_, old_;
  std::string old_path_;
  platform::Headless_Backend* screen_ = nullptr;
};

TEST_F(StartupTest, StartAndQuitWritesConfigurationMapAndOrders) {
  Copy_Demo_Report();
  Type(' ');                  // notice screen
  Type(platform::C_ESC);      // leave the main loop
  Type('J');                  // "Beenden ?"
  EXPECT_EQ(Run({"/noexplode"}), 0);
  EXPECT_TRUE(fs::exists(dir_ / "QUARN.CFG"));
  EXPECT_TRUE(fs::exists(dir_ / "QUARN1.DAT"));
  ASSERT_TRUE(fs::exists(dir_ / "BEFEHLE.TXT"));
  EXPECT_EQ(fs::file_size(dir_ / "QUARN1.DAT") % 100, 0u);
  EXPECT_GT(fs::file_size(dir_ / "QUARN1.DAT"), 0u);
  std::string orders = Read_File(dir_ / "BEFEHLE.TXT");
  EXPECT_EQ(orders.rfind("PARTEI 42", 0), 0u) << orders.substr(0, 40);
  EXPECT_TRUE(Shell.saved);
}

TEST_F(StartupTest, AnsweringNoRunsTheMainLoopAndTheQuestionAgain) {
  Copy_Demo_Report();
  Type(' ');
  Type(platform::C_ESC);
  Type('N');  // back to the map
  Type(platform::C_ESC);
  Type('J');
  EXPECT_EQ(Run({"/noexplode"}), 0);
  EXPECT_EQ(Shell.quit_answer, 'J');
  EXPECT_EQ(screen_->Pending(), 0u);
  EXPECT_TRUE(Shell.saved);
}

TEST_F(StartupTest, OrdersFileExistsAfterNoEvenWhenTheRunEndsWithoutSaving) {
  Copy_Demo_Report();
  Type(' ');
  Type(platform::C_ESC);
  Type('N');
  // The input ends in the main loop: the run stops there, like a fatal end.
  EXPECT_THROW(Quarn_Main({"/noexplode"}), platform::Input_Exhausted);
  EXPECT_TRUE(fs::exists(dir_ / "BEFEHLE.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "QUARN1.DAT"));
  EXPECT_FALSE(Shell.saved);
}

TEST_F(StartupTest, MissingReportEndsAfterItsBoxWithNothingSaved) {
  Type(' ');
  Type(' ');
  Type(' ');
  int code = Run({"/noexplode", "/debug"}, Exit_No_Report);
  EXPECT_EQ(code, Exit_No_Report);
  EXPECT_FALSE(fs::exists(dir_ / "QUARN.CFG"));
  EXPECT_FALSE(fs::exists(dir_ / "QUARN1.DAT"));
  EXPECT_FALSE(fs::exists(dir_ / "BEFEHLE.TXT"));
  EXPECT_FALSE(Shell.saved);
  Exit_Handler();
  EXPECT_EQ(Read_File(dir_ / "debug.txt"),
            "read config (Input)\r\nread map (Input)\r\nread data file (Input)\r\n");
}

TEST_F(StartupTest, DebugTraceHasOneLinePerStage) {
  Copy_Demo_Report();
  Type(' ');
  Type(platform::C_ESC);
  Type('J');
  ASSERT_EQ(Run({"/debug", "/noexplode"}), 0);
  Exit_Handler();
  EXPECT_EQ(Read_File(dir_ / "debug.txt"),
            "read config (Input)\r\n"
            "read map (Input)\r\n"
            "read data file (Input)\r\n"
            "read commands (Input)\r\n"
            "read comments (Input)\r\n"
            "peasants (Calc)\r\n"
            "initial screen\r\n"
            "begin main-loop\r\n"
            "\r\n"
            "shutdown (config, map, comments)\r\n");
}

TEST_F(StartupTest, MainScreenShowsTheMapTitleOfTheReportsTurn) {
  Copy_Demo_Report();
  Type(' ');
  Type(platform::C_ESC);
  // Stop at the quit question and look at the screen behind it.
  EXPECT_THROW(Quarn_Main({"/noexplode"}), platform::Input_Exhausted);
  // Turn 25: month 1 of year 3.
  std::string title = cp437::From_Utf8(screen_->Text(1, 1, 80, 12));
  EXPECT_NE(title.find("Karte von Atlantis im Januar des Jahres 3"), std::string::npos);
}

// What each switch leaves behind once start-up has reached the main loop.
TEST_F(StartupTest, SwitchesTakeEffectDuringStartUp) {
  struct Case {
    std::vector<std::string> params;
    std::function<void()> check;
  };
  auto all_marked = [](bool marked) {
    int regions = 0;
    for (World.LRegion->GoTop(); !World.LRegion->Eof(); World.LRegion->Skip(1), ++regions)
      EXPECT_EQ(World.Region.Marked, marked) << World.Region.X << "," << World.Region.Y;
    EXPECT_GT(regions, 0);
  };
  const std::vector<Case> cases = {
      {{}, [&] {
         EXPECT_EQ(Settings.edit_window, 1);
         EXPECT_EQ(Map_View.min_x, -36);
         EXPECT_EQ(Map_View.max_y, 53);
         all_marked(false);
       }},
      {{"/bigedit"}, [] { EXPECT_EQ(Settings.edit_window, 34); }},
      {{"/NoBoundary"}, [] {
         EXPECT_EQ(Map_View.min_x, -999);
         EXPECT_EQ(Map_View.max_x, 999);
         EXPECT_EQ(Map_View.min_y, -999);
         EXPECT_EQ(Map_View.max_y, 999);
       }},
      {{"/MarkAllRegions"}, [&] { all_marked(true); }},
      {{"/c:MEINE.TXT"}, [] { EXPECT_EQ(Settings.orders_name, "MEINE.TXT"); }},
      // A plain report name is for this run only; "/R:" wins over it and is
      // kept in the configuration.
      {{"ANDERS.TXT"}, [] {
         EXPECT_EQ(Settings.report_name, "REPORT.TXT");
         EXPECT_EQ(Reader.file_name, "ANDERS.TXT");
       }},
      {{"NICHTDA.TXT", "/R:ANDERS.TXT"}, [] {
         EXPECT_EQ(Settings.report_name, "ANDERS.TXT");
         EXPECT_EQ(Reader.file_name, "ANDERS.TXT");
       }},
  };
  fs::copy_file(fs::path(std::getenv("QUARN_SOURCE_DIR")) / "examples/demo/REPORT.TXT", dir_ / "ANDERS.TXT");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.params));
    fs::remove(dir_ / "QUARN.CFG");
    fs::remove(dir_ / "QUARN1.DAT");
    fs::remove(dir_ / "REPORT.TXT");
    Copy_Demo_Report();
    Type(' ');  // notice screen; the input ends in the main loop
    std::vector<std::string> params = c.params;
    params.push_back("/noexplode");
    EXPECT_THROW(Quarn_Main(params), platform::Input_Exhausted) << screen_->Text(1, 1, 80, 50);
    c.check();
    Exit_Handler();
  }
}

// "/I:" imports a map file after loading: its region is on the map saved at
// the end.
TEST_F(StartupTest, ImportSwitchAddsTheRegionsOfTheFile) {
  Copy_Demo_Report();
  std::ofstream(dir_ / "KARTE.TXT", std::ios::binary)
      << "REGION Fernland, (40,41), Informationsalter : 0211\r\nTerrain : Wald\r\n\r\n";
  Type(' ');  // the import's closing message
  Type(' ');  // notice screen
  Type(platform::C_ESC);
  Type('J');
  ASSERT_EQ(Run({"/I:KARTE.TXT", "/noexplode"}), 0);
  ASSERT_TRUE(Goto_Region(40, 41));
  EXPECT_EQ(World.Region.Name.Str(), "Fernland");
  EXPECT_EQ(World.Region.Status, 211);
  const std::string map = Read_File(dir_ / "QUARN1.DAT");
  EXPECT_NE(map.find("Fernland"), std::string::npos);
}

TEST_F(StartupTest, TheListsKeepTheHeapReserveOfTheStart) {
  Heap_Set_Reserve(100);  // whatever was set before
  Copy_Demo_Report();
  Type(' ');
  EXPECT_THROW(Quarn_Main({"/noexplode"}), platform::Input_Exhausted);
  ASSERT_NE(World.LRegion, nullptr);
  EXPECT_EQ(World.LRegion->Reserve(), 32768u);
  EXPECT_EQ(World.LPartei->Reserve(), 32768u);
}

// F11 on the main screen writes the screen as it stands: the text dump is
// what the headless screen showed when the key came.
TEST_F(StartupTest, TheScreenDumpIsTheScreenAsShown) {
  struct Dump_Backend : platform::Headless_Backend {
    std::string at_key;  // the screen when the dump key was handed out
    bool Poll(platform::Raw_Event& ev, int timeout_ms) override {
      const std::string before = Text(1, 1, 80, 50);
      const bool got = Headless_Backend::Poll(ev, timeout_ms);
      if (got && ev.kind == platform::Raw_Event::Key_Press && ev.key.ch == 0 && ev.key.scan == platform::K_F11)
        at_key = before;
      return got;
    }
  };
  auto owned = std::make_unique<Dump_Backend>();
  Dump_Backend* b = owned.get();
  platform::Install_Backend(std::move(owned));
  screen_ = b;
  Copy_Demo_Report();
  Type(' ');  // notice screen
  screen_->Push_Idle();
  screen_->Push_Ext(platform::K_F11);
  Type(platform::C_ESC);
  Type('J');
  ASSERT_EQ(Run({"/noexplode"}), 0);
  ASSERT_NE(b->at_key.find("Karte von Atlantis"), std::string::npos) << b->at_key;
  EXPECT_EQ(Read_File(dir_ / "quarn-001.txt"), b->at_key + "\n");
  EXPECT_TRUE(fs::exists(dir_ / "quarn-001.ans"));
}

}  // namespace

// The headless screen that keeps the text of every screen it was shown, so
// that a test can tell which boxes came up on the way.
class Recording_Screen : public platform::Headless_Backend {
 public:
  void Present(const platform::Cell* cells, int rows, int cur_col, int cur_row,
               platform::Cursor_Shape shape) override {
    Headless_Backend::Present(cells, rows, cur_col, cur_row, shape);
    seen += Text(1, 1, 80, Rows());
  }
  std::string seen;
};

// Watches, while a run goes on, whether the process opens an odd file: a
// FIFO has a reader when a writer can open it without waiting (also while
// the reader still waits in its open), a device is open when a descriptor
// of the process leads to it.  A FIFO found open is opened and closed from
// the writing side, so that its reader gets the end of the file instead of
// waiting for ever; a device found open would be read without end, so the
// test ends there.  What is seen does not depend on how fast the machine is.
class Odd_File_Watch {
 public:
  Odd_File_Watch(const fs::path& path, bool fifo) : path_(path), fifo_(fifo) {
    struct stat st {};
    if (!fifo_ && ::stat(path_.c_str(), &st) == 0) device_ = st.st_rdev;
    before_ = Device_Descriptors();
    watcher_ = std::thread([this] {
      while (!done_) {
        if (fifo_) {
          const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            opened_ = true;
            ::close(fd);
          }
        } else if (Device_Descriptors() > before_) {
          std::fprintf(stderr, "%s was opened for reading: the run would read it without end\n", path_.c_str());
          std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~Odd_File_Watch() { Stop(); }
  Odd_File_Watch(const Odd_File_Watch&) = delete;
  Odd_File_Watch& operator=(const Odd_File_Watch&) = delete;

  // Stops watching; whether the file was found open.
  bool Stop() {
    done_ = true;
    if (watcher_.joinable()) watcher_.join();
    return opened_;
  }

 private:
  // The descriptors of the process that lead to the device.
  int Device_Descriptors() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
      struct stat st {};
      if (::stat(e.path().c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device_) ++n;
    }
    return n;
  }

  fs::path path_;
  bool fifo_;
  dev_t device_ = 0;
  int before_ = 0;
  std::atomic<bool> done_{false}, opened_{false};
  std::thread watcher_;
};

// A FIFO or a link to /dev/zero in the place of each data file is a file
// that cannot be read: the start never opens it (so it neither waits for
// the FIFO nor reads without end), and the saves at the end fail with their
// boxes instead of replacing what is there.  Only the report is needed:
// without it the start ends with its message.
TEST_F(StartupTest, AFifoOrDevZeroInThePlaceOfADataFileIsUnreadable) {
  struct Case {
    const char* name;
    const char* failed_save;  // the box of its save at the end, if any
  };
  const Case cases[] = {{"QUARN.CFG", nullptr},
                        {"QUARN1.DAT", "Kartendaten nicht scheibbar"},
                        {"BEFEHLE.TXT", "Befehlsdatei BEFEHLE.TXT nicht scheibbar!"},
                        {"QUARN3.DAT", "Bemerkungen nicht scheibbar"},
                        {"REPORT.TXT", nullptr}};
  for (const bool fifo : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fifo ? " as a FIFO" : " as a link to /dev/zero"));
      for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
      const bool report = std::string_view(c.name) == "REPORT.TXT";
      if (!report) fs::copy_file(fs::path(std::getenv("QUARN_SOURCE_DIR")) / "examples/demo/REPORT.TXT",
                                 dir_ / "REPORT.TXT");
      if (fifo)
        ASSERT_EQ(mkfifo((dir_ / c.name).c_str(), 0644), 0);
      else
        fs::create_symlink("/dev/zero", dir_ / c.name);
      auto recording = std::make_unique<Recording_Screen>();
      Recording_Screen* rec = recording.get();
      screen_ = rec;
      platform::Install_Backend(std::move(recording));
      // Every box is answered by one key: the checker not found, then the
      // notice screen, Esc and "Beenden ?", or the report's error.
      Type(' ');
      if (report) {
        Type(' ');
      } else {
        Type(' ');
        Type(platform::C_ESC);
        if (std::string_view(c.name) == "BEFEHLE.TXT") Type(' ');
        Type('J');
        if (c.failed_save && std::string_view(c.name) != "BEFEHLE.TXT") Type(' ');
      }
      Odd_File_Watch watch(dir_ / c.name, fifo);
      const int code = Run({"/noexplode"}, report ? 5 : 0);
      EXPECT_FALSE(watch.Stop()) << "the FIFO was opened for reading";
      EXPECT_EQ(code, report ? 5 : 0);
      EXPECT_EQ(screen_->Pending(), 0u);
      if (c.failed_save) {
        EXPECT_NE(rec->seen.find(c.failed_save), std::string::npos);
      }
      if (report) {
        EXPECT_NE(rec->seen.find("Datei REPORT.TXT nicht lesbar!"), std::string::npos);
      }
      // What stood there is still there.
      EXPECT_EQ(fs::is_fifo(fs::symlink_status(dir_ / c.name)), fifo);
      EXPECT_EQ(fs::is_symlink(fs::symlink_status(dir_ / c.name)), !fifo);
      Exit_Handler();
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// What saves of a killed run left in the game directory goes at the next
// start; other files of the same form stay.
TEST_F(StartupTest, TheNextStartRemovesWhatKilledSavesLeft) {
  const char* const leftovers[] = {".QUARN1.DAT.k1ll3d", ".BEFEHLE.TXT.Ab12Cd", ".QUARN.CFG.000000",
                                   ".QUARN3.DAT.zzzzzz", ".QUARN2.TMP.a1b2c3", ".BEFEHLE.bak.q9q9q9"};
  const char* const others[] = {".NOTIZEN.TXT.abcdef", ".QUARN1.DAT.tooLong7", "QUARN1.DAT.abcdef"};
  const time_t old_enough = time(nullptr) - 3600;
  auto make = [&](const char* name) {
    std::ofstream(dir_ / name, std::ios::binary) << std::string(4096, 'x');
    timespec times[2] = {{old_enough, 0}, {old_enough, 0}};
    utimensat(AT_FDCWD, (dir_ / name).c_str(), times, 0);
  };
  for (const char* n : leftovers) make(n);
  for (const char* n : others) make(n);
  Copy_Demo_Report();
  Type(' ');  // notice screen; the input ends in the main loop
  EXPECT_THROW(Quarn_Main({"/noexplode"}), platform::Input_Exhausted);
  for (const char* n : leftovers) EXPECT_FALSE(fs::exists(dir_ / n)) << n;
  for (const char* n : others) EXPECT_TRUE(fs::exists(dir_ / n)) << n;
}
