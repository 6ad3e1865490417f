// The report as a file: finding it, the demo game, the loading bar, the
// peasant history of a new turn, and a map saved, reloaded and merged with
// the report of the next turn.
#include <cstdlib>

#include "platform/process.h"
#include "tests/program_exit.h"
#include "tests/report/report_fixture.h"
#include "toolkit/screen.h"

namespace {

class Files_Test : public Report_Test {
 protected:
  std::string saved_path;
  void SetUp() override {
    Report_Test::SetUp();
    saved_path = platform::Get_Env("PATH");
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    Report_Test::TearDown();
  }
  std::string Box_Of_Find(const TReport_Request& req) {
    EXPECT_THROW(Find_Report_File(req), platform::Input_Exhausted);
    return Screen_Text();
  }
};

TEST_F(Files_Test, TheSwitchNamesTheReportAndReplacesTheConfiguredName) {
  Write_File("ZUG25.TXT", "x");
  Write_File("REPORT.TXT", "x");
  TReport_Request req;
  req.r_switch = "ZUG25.TXT";
  req.plain = "REPORT.TXT";
  EXPECT_EQ(Find_Report_File(req), "ZUG25.TXT");
  EXPECT_EQ(Settings.report_name, "ZUG25.TXT");
}

TEST_F(Files_Test, APlainParameterIsForThisRunOnly) {
  Write_File("ALT.TXT", "x");
  TReport_Request req;
  req.plain = "ALT.TXT";
  EXPECT_EQ(Find_Report_File(req), "ALT.TXT");
  EXPECT_EQ(Settings.report_name, "REPORT.TXT");
}

TEST_F(Files_Test, AMissingPlainParameterFallsBackToTheConfiguredName) {
  Write_File("REPORT.TXT", "x");
  TReport_Request req;
  req.plain = "FEHLT.TXT";
  std::string screen = Box_Of_Find(req);
  EXPECT_NE(screen.find("Datei FEHLT.TXT nicht gefunden."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Versuche jetzt, Datei REPORT.TXT"), std::string::npos);
  EXPECT_NE(screen.find("zu öffnen. Hilfe: QUARN /?"), std::string::npos);
  Fresh();
  Answer();
  EXPECT_EQ(Find_Report_File(req), "REPORT.TXT");
}

// Without a report the run has failed: a code other than 0, and the message
// kept for standard error.
TEST_F(Files_Test, NoReportAtAllEndsTheProgramWithItsOwnCode) {
  TReport_Request req;
  std::string screen = Box_Of_Find(req);
  EXPECT_NE(screen.find("Reportdatei nicht gefunden!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Hilfe: QUARN /?"), std::string::npos);
  Fresh();
  Answer();
  EXPECT_EQ(Exit_Code_Of([&] { Find_Report_File(req); }), Exit_No_Report);
  EXPECT_EQ(Reader.error_text, "Reportdatei nicht gefunden!\nHilfe: QUARN /?");
}

TEST_F(Files_Test, TheReportIsSearchedAlongPathAndInAnyLetterCase) {
  std::filesystem::create_directory("bin");
  Write_File("bin/ZUG.TXT", "x");
  setenv("PATH", (dir / "bin").c_str(), 1);
  TReport_Request req;
  req.plain = "ZUG.TXT";
  EXPECT_EQ(Find_Report_File(req), (dir / "bin" / "ZUG.TXT").string());
  Write_File("report.txt", "x");
  EXPECT_EQ(Find_Report_File(TReport_Request{}), "report.txt");
}

TEST_F(Files_Test, ReadReportReadsTheFileAndAdvancesTheLoadingBar) {
  Region_Def r;
  Write_File("REPORT.TXT", Report_Bytes(Header() + Lines{"MELDUNGEN", "\"eins\"", "\"zwei\""} + Region(r)));
  Open_Loading_Window();
  Read_Report(TReport_Request{}, Loading_Bar(Bar_Report));
  Flush_Screen();
  EXPECT_EQ(b->Text(27, 24, 53, 24), std::string(27, '.'));
  Close_Loading_Window();
  EXPECT_EQ(World.LRegion->Count(), 5);
  EXPECT_EQ(World.Own_Party, 42);
}

TEST_F(Files_Test, AReportThatCannotBeReadIsNotTakenForAShortOne) {
  // A directory of the report's name cannot be read at all: "nicht lesbar"
  // with the error of opening it, not a report without a header.
  std::filesystem::create_directory("REPORT.TXT");
  Answer();
  EXPECT_EQ(Exit_Code_Of([] { Read_Report(TReport_Request{}); }), 5);
  EXPECT_NE(Logged_Error().find("REPORT.TXT nicht lesbar!;Hilfe: QUARN /?"), std::string::npos) << Logged_Error();

  // A read that fails inside the file (here at its first byte) is a disk
  // read error with the reading position, not the end of the report.
  Fresh();
  ASSERT_TRUE(Reader.file.Open("/proc/self/mem"));
  Reader.file_name = "/proc/self/mem";
  EXPECT_EQ(Exit_Code_Of([] { Read_Report_File(); }), 100);
  EXPECT_EQ(b->Row_Text(1).substr(0, 45), "Es ist ein Fehler beim Einlesen aufgetreten :");
  EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 1");
}

TEST_F(Files_Test, TheDemoGameReadsWithoutAnyWarning) {
  std::string source = platform::Get_Env("QUARN_SOURCE_DIR");
  if (source.empty()) source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  std::string path = source + "/examples/demo/REPORT.TXT";
  ASSERT_TRUE(Reader.file.Open(path)) << path;
  Reader.file_name = path;
  Read_Report_File();  // any box would wait for a key and throw
  EXPECT_EQ(b->Presents(), 0);
  EXPECT_EQ(World.Report_Turn, 25);
  EXPECT_EQ(World.Turn_Code, 301);
  int described = 0, terrains[256] = {};
  for (World.LRegion->GoTop(); !World.LRegion->Eof(); World.LRegion->Skip(1)) {
    if (World.Region.Status == 1) ++described;
    ++terrains[World.Region.Terrain];
  }
  EXPECT_EQ(described, 42);
  EXPECT_EQ(World.LRegion->Count(), 68);
  for (const auto& t : Terrain_Table) {
    if (t.Symbol != '?') {
      EXPECT_GT(terrains[t.Symbol], 0) << cp437::To_Utf8(t.Name);
    }
  }
  EXPECT_EQ(World.Stats.Own_Units, 13);
  EXPECT_EQ(World.Stats.Foreign_Units, 8);
  EXPECT_EQ(World.Start_Region.X, 3);
  EXPECT_EQ(World.Start_Region.Y, 3);
  EXPECT_EQ(World.LPartei->Count(), 4);
  TRegion kornau = Region_At(3, 3);
  EXPECT_EQ(kornau.Name.Str(), "Kornau");
  EXPECT_TRUE(kornau.Own_Castle);
  EXPECT_TRUE(Region_At(3, 2).Own_Mage);
  EXPECT_TRUE(Region_At(6, 3).Foreign_Ship);
  EXPECT_FALSE(Texts(World.LEreignisse).empty());
}

TEST_F(Files_Test, TheDemoMapOfEarlierTurnsMergesWithTheDemoReport) {
  std::string source = platform::Get_Env("QUARN_SOURCE_DIR");
  if (source.empty()) source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  std::filesystem::copy_file(source + "/examples/demo/QUARN1.DAT", "QUARN1.DAT");
  ASSERT_EQ(Read_Map_File(), 0);
  EXPECT_EQ(World.LRegion->Count(), 74);
  TRegion before = Region_At(3, 3);
  EXPECT_EQ(before.Status, 212);
  ASSERT_TRUE(Reader.file.Open(source + "/examples/demo/REPORT.TXT"));
  Reader.file_name = "REPORT.TXT";
  Read_Report_File();  // no box
  EXPECT_EQ(b->Presents(), 0);
  EXPECT_EQ(World.LRegion->Count(), 74);  // every region of the report was known
  EXPECT_TRUE(Rotate_Peasant_History());
  TRegion k = Region_At(3, 3);
  EXPECT_EQ(k.Status, 1);
  EXPECT_EQ(k.Peasants_Before, before.Peasants);
  EXPECT_EQ(k.Peasants_Now, k.Peasants);
  TRegion east = Region_At(8, 2);
  EXPECT_EQ(east.Status, 211);
  EXPECT_EQ(east.Name.Str(), "Fernheide");
  TRegion seen = Region_At(7, 2);  // a neighbour now, described two turns ago
  EXPECT_EQ(seen.Status, 211);
  EXPECT_EQ(seen.Name.Str(), "Ostwacht");
}

TEST_F(Files_Test, ANewTurnMovesThePeasantHistoryOn) {
  auto add = [](int x, int16_t status, int16_t peasants, int16_t before, int16_t now) {
    Reset_Region(true);
    World.Region.X = static_cast<int16_t>(x);
    World.Region.Y = 0;
    World.Region.Status = status;
    World.Region.Peasants = peasants;
    World.Region.Peasants_Before = before;
    World.Region.Peasants_Now = now;
    World.LRegion->Appende();
  };
  add(0, 1, 900, 700, 800);
  add(1, 211, 300, 400, 500);
  add(2, 0, 0, -1, -1);
  add(3, 1, 50, -1, -1);
  World.Report_Turn = 25;
  Settings.highest_turn = 25;
  EXPECT_FALSE(Rotate_Peasant_History());
  EXPECT_FALSE(World.Map_Changed);
  World.LRegion->Go(1);
  EXPECT_EQ(World.Region.Peasants_Now, 800);
  Settings.highest_turn = 24;
  EXPECT_TRUE(Rotate_Peasant_History());
  EXPECT_TRUE(World.Map_Changed);
  struct Expect {
    int16_t before, now;
  };
  const Expect e[4] = {{800, 900}, {500, -1}, {-1, -1}, {-1, 50}};
  for (int n = 1; n <= 4; ++n) {
    World.LRegion->Go(n);
    EXPECT_EQ(World.Region.Peasants_Before, e[n - 1].before) << n;
    EXPECT_EQ(World.Region.Peasants_Now, e[n - 1].now) << n;
  }
}

// Fields of a record of the map file.
struct Rec {
  int16_t x, y, status, trees, peasants, before, now;
  std::string name;
  uint8_t terrain;
};

std::vector<Rec> Map_Records(const std::string& bytes) {
  std::vector<Rec> out;
  for (size_t i = 0; i + Region_Record_Size <= bytes.size(); i += Region_Record_Size) {
    TRegion r;
    Region_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()) + i, r);
    out.push_back({r.X, r.Y, r.Status, r.Trees, r.Peasants, r.Peasants_Before, r.Peasants_Now,
                   cp437::To_Utf8(r.Name.View()), r.Terrain});
  }
  return out;
}

TEST_F(Files_Test, AMapSavedReloadedAndMergedWithTheNextTurn) {
  // Turn 25: two regions side by side.
  Region_Def a;
  a.x = 0, a.name = "Kornau", a.trees = 10, a.peasants = 1000;
  a.n[0] = "Nordmark", a.t[0] = "Hochland";
  a.n[1] = "Ozean (0,1)", a.t[1] = "Ozean";
  a.n[2] = "Eichenrode (1,0)", a.t[2] = "Wald";
  a.n[3] = "Westfeld", a.t[3] = "Ebene";
  Region_Def c = a;
  c.x = 1, c.name = "Eichenrode", c.terrain = "Wald", c.trees = 400, c.peasants = 600;
  c.n[0] = "Nordwald", c.n[1] = "Ozean", c.n[2] = "Ostmoor", c.t[2] = "Sumpf", c.n[3] = "Kornau (0,0)",
  c.t[3] = "Ebene";
  Unit_Def u;
  u.persons = 7;
  ASSERT_EQ(Read(Header("6.0", 42, 25) + Region(a) + Unit(u) + Region(c)), -1);
  Settings.highest_turn = 0;
  Rotate_Peasant_History();
  ASSERT_TRUE(Write_Map_File());
  auto first = Map_Records(File_Bytes("QUARN1.DAT"));
  // Sorted by Y, then X: north row, the two regions with west and east
  // neighbours, then the ocean row.
  ASSERT_EQ(first.size(), 8u);
  const std::vector<std::pair<int, int>> order = {{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(first[i].x, order[i].first) << i;
    EXPECT_EQ(first[i].y, order[i].second) << i;
  }
  EXPECT_EQ(first[3].status, 301);
  EXPECT_EQ(first[3].now, 1000);
  EXPECT_EQ(first[3].before, -1);
  EXPECT_EQ(first[4].status, 301);
  EXPECT_EQ(first[0].status, 0);
  EXPECT_EQ(first[6].name, "");
  const std::string saved = File_Bytes("QUARN1.DAT");

  // The next run: the map, then the report of turn 26 that describes only
  // Kornau (more peasants, fewer trees) and a new region in the south.
  Fresh();
  Settings.highest_turn = 25;
  ASSERT_EQ(Read_Map_File(), 0);
  EXPECT_FALSE(World.Map_Changed);
  a.trees = 8;
  a.peasants = 1100;
  a.n[2] = "Eichenrode (1,0)";
  a.t[2] = "Wald";
  Region_Def s;
  s.x = 0, s.y = 2, s.name = "Suedkap", s.trees = 1, s.peasants = 50;
  s.n[0] = "Ozean (0,1)", s.t[0] = "Ozean";
  ASSERT_EQ(Read(Header("6.0", 42, 26) + Region(a) + Region(s)), -1);
  EXPECT_TRUE(Rotate_Peasant_History());
  ASSERT_TRUE(Write_Map_File());
  auto second = Map_Records(File_Bytes("QUARN1.DAT"));
  ASSERT_EQ(second.size(), 12u);
  auto find = [&](int x, int y) -> Rec {
    for (const auto& r : second)
      if (r.x == x && r.y == y) return r;
    ADD_FAILURE() << "no record " << x << "," << y;
    return Rec{};
  };
  Rec k = find(0, 0);
  EXPECT_EQ(k.status, 302);
  EXPECT_EQ(k.trees, 8);
  EXPECT_EQ(k.peasants, 1100);
  EXPECT_EQ(k.before, 1000);  // last turn's count moved on
  EXPECT_EQ(k.now, 1100);
  Rec e = find(1, 0);
  EXPECT_EQ(e.status, 301);  // not described this turn: the old date and details
  EXPECT_EQ(e.trees, 400);
  EXPECT_EQ(e.name, "Eichenrode");
  EXPECT_EQ(e.before, 600);
  EXPECT_EQ(e.now, -1);
  Rec sk = find(0, 2);
  EXPECT_EQ(sk.status, 302);
  EXPECT_EQ(sk.before, -1);
  EXPECT_EQ(sk.now, 50);
  EXPECT_EQ(find(0, 3).status, 0);  // its southern neighbour, new
  // The records of the first file that this turn did not touch come back
  // byte for byte, but for the reserved byte 83 that reading the map sets.
  auto same = [&](int x, int y) {
    for (size_t i = 0; i < saved.size(); i += 100) {
      TRegion r;
      Region_From_Bytes(reinterpret_cast<const uint8_t*>(saved.data()) + i, r);
      if (r.X != x || r.Y != y) continue;
      const std::string now_bytes = File_Bytes("QUARN1.DAT");
      for (size_t j = 0; j < now_bytes.size(); j += 100) {
        TRegion q;
        Region_From_Bytes(reinterpret_cast<const uint8_t*>(now_bytes.data()) + j, q);
        if (q.X != x || q.Y != y) continue;
        std::string was = saved.substr(i, 100), is = now_bytes.substr(j, 100);
        EXPECT_EQ(was[83], 0);
        EXPECT_EQ(is[83], 1);
        was[83] = is[83];
        return was == is;
      }
    }
    return false;
  };
  EXPECT_TRUE(same(1, -1));
  EXPECT_TRUE(same(2, 0));
}

}  // namespace
