// The map import: a round trip through the export, the rules that decide
// which regions a block updates, new regions, malformed files, and the
// import command with its boxes and debug log.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/program_exit.h"
#include "tests/settings/mapexchange_fixture.h"

namespace {

// Most tests here build the text of an export file by hand, pass it to Merge_Map_Text and look at
// the region list. The command tests go through Import_Map, which adds reading the file, the boxes
// and the trace.
class Import : public Exchange_Test {
 protected:
  // The detail lines must bring their own line ends; the last "\r\n" then forms the blank line
  // that closes the block, as in an exported file.
  static std::string Block(std::string_view head, std::string_view details = "") {
    return std::string(head) + "\r\n" + std::string(details) + "\r\n";
  }
  // The bytes of every region record, to tell whether anything changed.
  static std::vector<std::string> Records() {
    std::vector<std::string> out;
    for (const TRegion& r : Regions()) {
      uint8_t bytes[Region_Record_Size];
      // Comparing the stored form of a region also catches changes in fields that no test names.
      Region_To_Bytes(r, bytes);
      // The length is given explicitly because a record may contain zero bytes, which would
      // otherwise end the string early.
      out.emplace_back(reinterpret_cast<const char*>(bytes), Region_Record_Size);
    }
    return out;
  }
};

TEST_F(Import, RoundTripIntoAnEmptyWorldGivesTheSameRegions) {
  Region(3, -4, "Dorf", '-', Status_Current, [](TRegion& r) {
    r.Trees = 120;
    r.Peasants = 3000;
    r.Peasant_Silver = 45000;
    r.Wage = 12;
    r.Horses = 30;
    r.Road = 50;
    r.Luxury_Good = 52;
  });
  // The coordinates and numbers lie at or near their lower limits, so a sign or a digit lost on
  // the way shows up.
  Region(-10000, 9999, "Großer Südwald"_cp, 0x05, 412, [](TRegion& r) {
    r.Trees = -32768;
    r.Peasants = 32767;
    r.Peasant_Silver = INT32_MIN;
    r.Wage = -3;
    r.Horses = 1;
    r.Road = 100;
    r.Luxury_Good = 56;  // "Weihrauch Kisten": a name with a blank
  });
  Region(0, 0, "Am,Fluss", 0x1E, 305, [](TRegion& r) { r.Peasant_Silver = INT32_MAX; });
  Region(7, 7, "Rand", '^', 0);
  Region(8, 8, "", '~', 305, [](TRegion& r) { r.Trees = 9; });
  // The symbol '?' is written as "unbekannt" and has to come back as '?', not as some other
  // terrain.
  Region(9, 9, "Fremd", '?', 0);
  // The regions are copied before Empty_World removes them, as they are the yardstick for the
  // imported ones.
  const std::vector<TRegion> before = Regions();
  const std::string text = Export_Text(false, false, "24.12.2026");

  Empty_World();
  World.Turn_Code = 999;  // the importing player's turn plays no part
  const TImport_Result res = Merge_Map_Text(text);
  EXPECT_EQ(res.inserted, 6);
  EXPECT_EQ(res.updated + res.ignored, 0);

  const std::vector<TRegion> after = Regions();
  ASSERT_EQ(after.size(), before.size());
  // A default record supplies the expected details for regions whose block carries none.
  const TRegion fresh;
  for (size_t i = 0; i < before.size(); ++i) {
    const TRegion &b = before[i], &a = after[i];
    SCOPED_TRACE(b.Name.Str());
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    std::string name = b.Name.Str();
    // The export writes commas in names as blanks, so "Am,Fluss" comes back as "Am Fluss" and the
    // comma is lost for good.
    std::replace(name.begin(), name.end(), ',', ' ');
    EXPECT_EQ(a.Name.Str(), name);
    EXPECT_EQ(a.Terrain, b.Terrain);
    // This is the export's own rule: only land with a status above 0 gets detail lines. The ocean
    // at (8,8) has 9 trees, yet its block does not mention them.
    const bool details = b.Status > 0 && b.Terrain != '~';
    // The current region comes back with turn 301, which its block names in parentheses. 412 and
    // 305 stay as they are on land, and the ocean with 305 falls to 0 because its age was written
    // as "-".
    EXPECT_EQ(a.Status, !details ? 0 : b.Status == Status_Current ? 301 : b.Status);
    const TRegion& want = details ? b : fresh;
    EXPECT_EQ(a.Trees, want.Trees);
    EXPECT_EQ(a.Peasants, want.Peasants);
    EXPECT_EQ(a.Peasant_Silver, want.Peasant_Silver);
    EXPECT_EQ(a.Wage, want.Wage);
    EXPECT_EQ(a.Horses, want.Horses);
    EXPECT_EQ(a.Road, want.Road);
    EXPECT_EQ(a.Luxury_Good, want.Luxury_Good);
    // Record numbers start at 1, so the first region, with i = 0, must be found as record 1.
    EXPECT_EQ(Index_Find(a.X, a.Y), static_cast<int32_t>(i + 1)) << "new regions are in the index at once";
  }
  EXPECT_TRUE(World.Map_Changed);
  // And once more out: the same text, the current report's region now with
  // the turn it came from.
  std::string again = text;
  const std::string current = "aktuell (0301)";
  // Only Dorf belongs to the current report, so replacing a single occurrence is enough.
  again.replace(again.find(current), current.size(), "0301");
  EXPECT_EQ(Export_Text(false, false, "24.12.2026"), again);
}

TEST_F(Import, WhichRegionsABlockUpdates) {
  struct Case {
    int16_t status;
    uint8_t terrain;
    const char* age;
    bool updated;
    int16_t new_status;
  };
  // A region of the current report refuses every block, even with an unknown terrain. Otherwise
  // '?' accepts any block, and a known terrain needs an age that is not 0 and not below the
  // status: 0305 updates 305, 0301 does not. A status of 0 with the age "-" is equal too, but is
  // still ignored.
  const Case cases[] = {
      {Status_Current, '-', "aktuell (0412)", false, Status_Current},  // the current report is never overwritten
      {Status_Current, '?', "0412", false, Status_Current},
      {305, '-', "0301", false, 305},  // older information
      {305, '-', "0305", true, 305},   // equal age: updated again
      {305, '-', "0401", true, 401},
      {305, '-', "aktuell (0401)", true, 401},
      {305, '-', "-", false, 305},
      {0, '-', "-", false, 0},
      {0, '?', "-", true, 0},  // an unknown terrain takes any block
      {0, '?', "0301", true, 301},
      {0, '-', "0301", true, 301},
      {305, '?', "-", true, 0},
  };
  for (const Case& c : cases) {
    Empty_World();
    Region(2, 2, "Alt", c.terrain, c.status, [](TRegion& r) { r.Trees = 5; });
    const TImport_Result res =
        Merge_Map_Text(Block(std::string("Region Neu, (2,2), Informationsalter : ") + c.age,
                             "Terrain   : Wald\r\nBaeume    :     77\r\n"));
    SCOPED_TRACE(std::to_string(c.status) + " " + std::string(1, static_cast<char>(c.terrain)) + " " + c.age);
    const TRegion r = At(2, 2);
    EXPECT_EQ(World.LRegion->Count(), 1);
    EXPECT_EQ(res.updated, c.updated ? 1 : 0);
    EXPECT_EQ(res.ignored, c.updated ? 0 : 1);
    EXPECT_EQ(r.Name.Str(), c.updated ? "Neu" : "Alt");
    EXPECT_EQ(r.Status, c.new_status);
    EXPECT_EQ(r.Terrain, c.updated ? 0x05 : c.terrain);
    EXPECT_EQ(r.Trees, c.updated ? 77 : 5) << "details follow the decision on the block";
  }
}

TEST_F(Import, ImportingTheSameFileTwiceChangesNothingTheSecondTime) {
  Region(1, 1, "Eins", '-', 305);
  Region(2, 2, "Zwei", '-', Status_Current);
  // In the first pass Eins is updated at equal age, Zwei is ignored as part of the current report
  // and Drei is new. In the second pass Drei has the age 412 itself and counts as updated, which
  // makes two.
  const std::string text =
      Block("Region Eins, (1,1), Informationsalter : 0305", "Terrain   : Wald\r\nBauern    :    500\r\n") +
      Block("Region Zwei, (2,2), Informationsalter : 0412", "Bauern    :      1\r\n") +
      Block("Region Drei, (3,3), Informationsalter : 0412", "Terrain   : Sumpf\r\nLohn      :          $14\r\n");
  const TImport_Result first = Merge_Map_Text(text);
  EXPECT_EQ(first.inserted, 1);
  EXPECT_EQ(first.updated, 1);
  EXPECT_EQ(first.ignored, 1);
  const std::vector<std::string> once = Records();
  const TImport_Result second = Merge_Map_Text(text);
  EXPECT_EQ(second.inserted, 0);
  EXPECT_EQ(second.updated, 2) << "equal ages update again, with the same values";
  EXPECT_EQ(Records(), once);
  EXPECT_EQ(At(1, 1).Peasants, 500);
  // The block for Zwei names one peasant; the 0 shows that none of its details got through.
  EXPECT_EQ(At(2, 2).Peasants, 0);
  EXPECT_EQ(At(3, 3).Wage, 14);
  EXPECT_EQ(At(3, 3).Terrain, 0xFA);
}

TEST_F(Import, NewRegionStartsAsAFreshRecord) {
  World.Mark_All = true;
  // These values sit in World.Region when the import starts. A new region built on top of that
  // buffer would inherit the 70 and the 4.
  Region(1, 1, "Eins", '-', 305, [](TRegion& r) {
    r.Peasants_Before = 70;
    r.Own_Persons = 4;
  });
  ASSERT_TRUE(Goto_Region(1, 1));
  Merge_Map_Text(Block("Region Neu, (4,-2), Informationsalter : 0412"));
  ASSERT_EQ(World.LRegion->Count(), 2);
  // The new region is appended behind Eins as record 2, and going there loads it into
  // World.Region.
  World.LRegion->Go(2);
  const TRegion& r = World.Region;
  EXPECT_EQ(r.X, 4);
  EXPECT_EQ(r.Y, -2);
  EXPECT_EQ(r.Name.Str(), "Neu");
  EXPECT_EQ(r.Status, 412);
  // Without a terrain line the terrain stays unknown, so a later block of any age can still fill
  // it in, unless the region then belongs to the current report.
  EXPECT_EQ(r.Terrain, '?');
  EXPECT_EQ(r.Wage, 11);
  EXPECT_EQ(r.Luxury_Good, No_Luxury_Good);
  EXPECT_EQ(r.Peasants_Before, -1);
  EXPECT_EQ(r.Own_Persons, 0);
  EXPECT_TRUE(r.Marked) << "\"/MarkAll\" marks new regions";
}

TEST_F(Import, OceanRegionsCarryNoName) {
  Region(1, 1, "", '~', 0);
  // The first block has no terrain line, so the existing ocean stays one and drops the name
  // "Wasser", though its status is updated. The second region becomes ocean only through its own
  // detail line.
  Merge_Map_Text(Block("Region Wasser, (1,1), Informationsalter : 0412") +
                 Block("Region Insel, (2,2), Informationsalter : 0412", "Terrain   : Ozean\r\n"));
  EXPECT_EQ(At(1, 1).Name.Str(), "");
  EXPECT_EQ(At(1, 1).Status, 412);
  EXPECT_EQ(At(2, 2).Name.Str(), "");
  EXPECT_EQ(At(2, 2).Terrain, '~');
}

// Whether an updated or new region keeps the imported name depends on the
// terrain it has once its block is applied, not on the one it had before.
TEST_F(Import, NameFollowsTheTerrainTheBlockLeaves) {
  struct Case {
    const char* what;
    bool exists;
    uint8_t terrain;  // of the region in the map before the import
    const char* details;
    const char* name;
    uint8_t terrain_after;
  };
  // The name stands in the first line of a block and the terrain only later, so the decision has
  // to wait for the end of the block. An unknown terrain name leaves the old terrain in place, and
  // of several terrain lines the last one counts.
  const Case cases[] = {
      {"ocean becomes land", true, '~', "Terrain   : Wald\r\n", "Insel", 0x05},
      {"ocean stays ocean", true, '~', "", "", '~'},
      {"ocean, unknown terrain name", true, '~', "Terrain   : Lava\r\n", "", '~'},
      {"land becomes ocean", true, '-', "Terrain   : Ozean\r\n", "", '~'},
      {"land stays land", true, '-', "", "Insel", '-'},
      {"ocean, land, ocean again", true, '~', "Terrain   : Wald\r\nTerrain   : Ozean\r\n", "", '~'},
      {"new land", false, '?', "Terrain   : Wald\r\n", "Insel", 0x05},
      {"new ocean", false, '?', "Terrain   : Ozean\r\n", "", '~'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty_World();
    // The status 300 is older than the block's 0400, so every block is accepted and only the name
    // is in question.
    if (c.exists) Region(30, 30, c.terrain == '~' ? "" : "Alt", c.terrain, 300);
    Merge_Map_Text(Block("Region Insel, (30,30), Informationsalter : 0400", c.details));
    const TRegion r = At(30, 30);
    EXPECT_EQ(r.Name.Str(), c.name);
    EXPECT_EQ(r.Terrain, c.terrain_after);
    EXPECT_EQ(r.Status, 400);
  }
  // The region the acceptance run lost its name on, through the export.
  Empty_World();
  Merge_Map_Text(Block("Region See, (30,30), Informationsalter : 0300", "Terrain   : Ozean\r\n"));
  Merge_Map_Text(Block("Region Insel, (30,30), Informationsalter : 0400", "Terrain   : Wald\r\n"));
  // The reduced form leaves out the details, and the turn 0 plays no part in it. The 22 characters
  // reach just past the comma after the coordinates.
  EXPECT_EQ(Export_Block(At(30, 30), true, 0).substr(0, 22), "Region Insel, (30,30),");
}

TEST_F(Import, RegionLines) {
  struct Case {
    const char* line;
    bool region;
    const char* name;
    bool coordinates;
    int16_t x, y, age;
  };
  // Exactly one character after "Region" is skipped: a second blank belongs to the name, and
  // "Regionen: 12" gives "n: 12". Each coordinate may run from -10000 to 10000; anything beyond,
  // or a missing number, makes both 10000 and clears the flag. An age that is no usable turn
  // becomes 0, and one that is too large stops at 32767.
  const Case cases[] = {
      {"Region Dorf, (3,-4), Informationsalter : aktuell (0301)", true, "Dorf", true, 3, -4, 301},
      {"REGION Dorf, (3,-4), Informationsalter : 0412", true, "Dorf", true, 3, -4, 412},
      {"region  Zwei Worte , ( 5 , 6 ), x : -", true, " Zwei Worte ", true, 5, 6, 0},
      {"Region Lang und noch viel laenger, (1,1), I : 0305", true, "Lang und noch viel laenger", true, 1, 1, 305},
      {"Region Weit, (-10000,10000), I : 0305", true, "Weit", true, -10000, 10000, 305},
      {"Region Ohne, (), Informationsalter : -", true, "Ohne", false, 10000, 10000, 0},
      {"Region Ohne, (5), Informationsalter : 0305", true, "Ohne", false, 10000, 10000, 305},
      {"Region Zuweit, (10001,2), Informationsalter : 0305", true, "Zuweit", false, 10000, 10000, 305},
      {"Region Zuweit, (99999999999999999999,2), I : 0305", true, "Zuweit", false, 10000, 10000, 305},
      {"Region Kein Komma", true, "Kein Komma", false, 10000, 10000, 0},
      {"Region", true, "", false, 10000, 10000, 0},
      {"Region Alt, (1,1), Informationsalter : 0305 und mehr", true, "Alt", true, 1, 1, 305},
      {"Region Alt, (1,1), Informationsalter : kaputt", true, "Alt", true, 1, 1, 0},
      {"Region Alt, (1,1), Informationsalter : aktuell", true, "Alt", true, 1, 1, 0},
      {"Region Alt, (1,1), Informationsalter : -1", true, "Alt", true, 1, 1, 0},
      {"Region Alt, (1,1), Informationsalter : 1", true, "Alt", true, 1, 1, 0},
      {"Region Alt, (1,1), Informationsalter : 99999", true, "Alt", true, 1, 1, 32767},
      {"Region Alt, (1,1)", true, "Alt", true, 1, 1, 0},
      {"Regionen: 12", true, "n: 12", false, 10000, 10000, 0},
      {"Regio", false, "", false, 10000, 10000, 0},
      {" Region Eingerueckt, (1,1), I : 0305", false, "", false, 10000, 10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Is_Region_Line(c.line), c.region);
    // A line that is not a region line is never parsed, so the remaining columns of such a case
    // have no meaning.
    if (!c.region) continue;
    const TRegion_Line h = Parse_Region_Line(c.line);
    EXPECT_EQ(h.name, c.name);
    EXPECT_EQ(h.coordinates, c.coordinates);
    EXPECT_EQ(h.x, c.x);
    EXPECT_EQ(h.y, c.y);
    EXPECT_EQ(h.age, c.age);
  }
}

TEST_F(Import, MalformedLinesNeverStopTheImportNorCorruptTheMap) {
  // Trees and luxury good start with real values, so the checks can tell a field reset by a bad
  // line from one that was left alone.
  Region(1, 1, "Eins", '-', 305, [](TRegion& r) {
    r.Trees = 5;
    r.Luxury_Good = 52;
  });
  // The text also mixes the line ends "\r\n", "\n" and "\r", and each of them has to end a line.
  const std::string text =
      "Baeume    :    999\r\n"  // before any block
      "irgendein Text\r\n" +
      Block("Region Eins, (1,1), Informationsalter : 0305",
            "Terrain   : Lava\r\n"        // no such terrain: unchanged
            "Baeume    : viele\r\n"       // no number: 0
            "Strasse   :   300%\r\n"      // at most 100
            "Pferde    : 99999999\r\n"    // 16 bits at most
            "BSilber   : 1234\r\n"        // without '$'
            "LuxusG.   : Gold\r\n"        // no such good
            "Lohn\r\n"                    // nothing after the word
            "Bemerkung : egal\r\n") +
      Block("Region Ohne, (), Informationsalter : 0412", "Baeume    :     33\r\n") +
      Block("Region Ferne, (10000,10000), Informationsalter : 0412") +
      "\r\n\r\nnoch mehr Text ohne Sinn\r\n" + "Region Zwei, (2,2), Informationsalter : 0412\nStrasse   :   -5%\r" +
      "Terrain   :  wald  ";  // last line without an end, lower case, blanks
  const TImport_Result res = Merge_Map_Text(text);
  EXPECT_EQ(res.updated, 1);
  EXPECT_EQ(res.inserted, 1);
  // The block without coordinates and the one at (10000,10000) are the ignored ones, since that
  // pair is what an unknown position is read as. Their details must not reach a neighbouring
  // region: the 33 trees appear nowhere.
  EXPECT_EQ(res.ignored, 2);
  ASSERT_EQ(World.LRegion->Count(), 2);
  const TRegion one = At(1, 1);
  // An unknown terrain name keeps the old terrain, whereas an unreadable number sets its field to
  // 0 and an unknown luxury good clears the old one.
  EXPECT_EQ(one.Terrain, '-');
  EXPECT_EQ(one.Trees, 0);
  EXPECT_EQ(one.Road, 100);
  EXPECT_EQ(one.Horses, 32767);
  EXPECT_EQ(one.Peasant_Silver, 1234);
  EXPECT_EQ(one.Luxury_Good, No_Luxury_Good);
  EXPECT_EQ(one.Wage, 0);
  const TRegion two = At(2, 2);
  // The road is held between 0 and 100, so -5% becomes 0 just as 300% becomes 100 above.
  EXPECT_EQ(two.Road, 0);
  EXPECT_EQ(two.Terrain, 0x05);
  for (const TRegion& r : Regions()) EXPECT_LT(r.X, 10000) << "no region at the position of no coordinates";
}

TEST_F(Import, BufferHoldsTheSelectedPositionAsTheMapNowHasIt) {
  Region(1, 1, "Eins", '-', 305);
  ASSERT_FALSE(Goto_Region(4, 4));
  // Vier becomes record 2, then the block for Eins is merged. The buffer must return to (4,4)
  // afterwards instead of staying with the region handled last.
  Merge_Map_Text(Block("Region Vier, (4,4), Informationsalter : 0412") +
                 Block("Region Eins, (1,1), Informationsalter : 0412"));
  EXPECT_EQ(World.Region.X, 4);
  EXPECT_EQ(World.Region.Status, 412) << "the empty position became a region";
  EXPECT_EQ(World.Region.Name.Str(), "Vier");
  EXPECT_EQ(World.LRegion->RecNo(), 2);
}

// ------------------------------------------------------ the command

TEST_F(Import, FileThatCannotBeReadLeavesTheMapAlone) {
  Region(1, 1, "Eins", '-', 305);
  std::filesystem::create_directory("Ordner");
  for (const char* name : {"FEHLT.TXT", "Ordner"}) {
    Toolkit_Init(50, false);
    // The message waits for a key, and Until_Wait stops there with the box still on the screen.
    Until_Wait([name] { Import_Map(name); });
    EXPECT_TRUE(Shows(std::string("Kann Importdatei ") + name + " nicht lesen!")) << Screen_Text();
    EXPECT_FALSE(Shows("Imporiere"));
  }
  EXPECT_EQ(World.LRegion->Count(), 1);
  EXPECT_FALSE(World.Map_Changed);
  // Not even the opening "import map" is logged, because the file is read before the merge begins.
  EXPECT_TRUE(trace.empty());
}

TEST_F(Import, CommandShowsItsBoxesAndWritesTheDebugLog) {
  Region(1, 1, "Eins", '-', 305);
  Region(2, 2, "Zwei", '-', Status_Current);
  Write_File("karte.txt", "Kartendaten exportiert mit QUARN V2.02s am 01.01.2000\r\n\r\n" +
                              Block("Region Neu, (3,3), Informationsalter : 0412") +
                              Block("Region Eins, (1,1), Informationsalter : 0412") +
                              Block("Region Zwei, (2,2), Informationsalter : 0412"));
  TImport_Result res;
  // The message shows the name as it was given, not as the file is spelled on disk.
  Until_Wait([&] { res = Import_Map("KARTE.TXT"); });  // found in another letter case
  EXPECT_TRUE(Shows("Karteninformationen aus Datei KARTE.TXT importiert.")) << Screen_Text();
  EXPECT_FALSE(Boxes.wait_box_open);
  // The entries follow the order of the blocks in the file, not that of the regions in the list,
  // and ignored regions are logged as well.
  EXPECT_EQ(trace, (std::vector<std::string>{"import map", "insert region Neu 3,3 hinzu", "update region Eins 1,1",
                                             "ignore region Zwei 2,2", "map input done"}));
  EXPECT_EQ(World.LRegion->Count(), 3);
  EXPECT_TRUE(World.Map_Changed);

  // Answered, the box goes and the import returns its counts.
  Toolkit_Init(50, false);
  hb->Push_Key(13);
  res = Import_Map("karte.txt");
  EXPECT_TRUE(res.read);
  // Neu and Eins now both carry 412, so the same file updates them at equal age, while Zwei still
  // belongs to the current report.
  EXPECT_EQ(res.updated, 2);
  EXPECT_EQ(res.ignored, 1);
  EXPECT_FALSE(Shows("importiert."));
}

TEST_F(Import, LongFileNameIsToldInOneBox) {
  // A box line holds at most 74 characters; the import dialog takes names of
  // up to 40 and the command line any length: a longer name keeps its end.
  const std::string dir40 = std::string(27, 'k') + "/";  // with karte.txt 37 characters
  std::filesystem::create_directory(dir40);
  struct Case {
    // The rest of the message uses up part of the 74 characters. The success text takes 42 and
    // leaves 32 for the name: 3 dots, 19 letters and the 10 characters of "/karte.txt". The error
    // text takes 30 and leaves 44, so 44 letters fit and 120 are cut to 3 dots and the last 41.
    std::string name, shown;
    bool there;
  } cases[] = {
      {std::string(23, 'a') + "karte.txt", std::string(23, 'a') + "karte.txt", true},  // 32
      {dir40 + "karte.txt", "..." + std::string(19, 'k') + "/karte.txt", true},
      {std::string(44, 'f'), std::string(44, 'f'), false},
      {std::string(120, 'f'), "..." + std::string(41, 'f'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.there) Write_File(c.name, Block("Region Neu, (3,3), Informationsalter : 0412"));
    Toolkit_Init(50, false);
    // The first pass answers the box and checks that Import_Map returns normally; the second pass
    // below leaves it open so that its text can be read.
    hb->Push_Key(13);
    TImport_Result res;
    int code = 0;
    try {
      res = Import_Map(c.name);
    } catch (const platform::Program_Exit& e) {
      code = e.code;
    }
    ASSERT_EQ(code, 0) << "the message ended the program";
    EXPECT_EQ(res.read, c.there);

    Toolkit_Init(50, false);
    Until_Wait([&c] { Import_Map(c.name); });
    if (c.there)
      EXPECT_TRUE(Shows("Karteninformationen aus Datei " + c.shown + " importiert.")) << Screen_Text();
    else
      EXPECT_TRUE(Shows("Kann Importdatei " + c.shown + " nicht lesen!")) << Screen_Text();
  }
}

TEST_F(Import, WaitBoxShowsWhileTheFileIsMerged) {
  Write_File("karte.txt", Block("Region Neu, (3,3), Informationsalter : 0412"));
  std::string during;
  // The trace is called in the middle of the merge, the only moment at which the test can look at
  // the wait box. By the time Import_Map returns it has been closed.
  Map_Exchange.trace = [&during](std::string_view l) {
    if (l == "insert region Neu 3,3 hinzu") during = Screen_Text();
  };
  // This key answers the closing message; the wait box itself needs none.
  hb->Push_Key(13);
  Import_Map("karte.txt");
  EXPECT_NE(during.find("Imporiere Karte karte.txt"), std::string::npos) << during;
}

TEST_F(Import, EmptyNameDoesNothing) {
  const TImport_Result res = Import_Map("");  // no box waits for a key
  EXPECT_FALSE(res.read);
  EXPECT_FALSE(World.Map_Changed);
}

}  // namespace
