// The map export: the blocks of the export file for each kind of region, the
// header and the choice of regions, and the export command with its
// questions, the overwrite and append settings and a file it cannot write.
#include <gtest/gtest.h>

#include "platform/program_exit.h"
#include "tests/settings/mapexchange_fixture.h"

namespace {

using platform::C_ESC;

// Export_Block turns one region into text and Export_Text joins the header and the chosen blocks.
// The tests in this class compare that text directly; Export_Command below builds on the same
// fixture and checks what Export_Map does with it.
class Export : public Exchange_Test {
 protected:
  // A region of the current report with every detail set.
  static void Details(TRegion& r) {
    // The values differ in length, so a wrong column width shows up: 120 and 3000 are both
    // right-aligned in six characters, and $45000 in twelve with its dollar sign.
    r.Trees = 120;
    r.Peasants = 3000;
    r.Peasant_Silver = 45000;
    r.Wage = 12;
    r.Horses = 30;
    r.Road = 50;
    r.Luxury_Good = 52;
  }
};

TEST_F(Export, BlockOfARegionWithDetails) {
  TRegion r;
  r.X = 3;
  r.Y = -4;
  r.Name = "Dorf";
  r.Terrain = '-';
  r.Status = Status_Current;
  Details(r);
  // The turn passed as third argument is printed only for a region of the current report, padded
  // to four digits: 301 becomes 0301. A region with a status such as 305 prints its own number
  // instead.
  EXPECT_EQ(Export_Block(r, false, 301),
            "Region Dorf, (3,-4), Informationsalter : aktuell (0301)\r\n"
            "Terrain   : Ebene\r\n"
            "Baeume    :    120\r\n"
            "Bauern    :   3000\r\n"
            "BSilber   :       $45000\r\n"
            "Lohn      :          $12\r\n"
            "Pferde    :     30\r\n"
            "Strasse   :    50%\r\n"
            "LuxusG.   : Juwelen\r\n"
            "\r\n");
}

// Every case gets the full details, so where the detail lines are missing this follows from a
// status of 0, an ocean terrain or the reduced form, not from empty fields.
TEST_F(Export, BlockLinesByKindOfRegion) {
  struct Case {
    const char* what;
    int16_t x, y;
    const char* name;
    uint8_t terrain;
    int16_t status;
    bool reduced;
    uint8_t luxury;
    const char* expected;
  };
  // A comma in a name becomes a blank because commas separate the parts of the region line. A
  // coordinate of 10000 stands for an unknown position and leaves the parentheses empty, even
  // though y is 3.
  const Case cases[] = {
      {"older information", 1, 2, "Alt", 0x05, 305, false, 55,
       "Region Alt, (1,2), Informationsalter : 0305\r\nTerrain   : Wald\r\nBaeume    :    120\r\n"
       "Bauern    :   3000\r\nBSilber   :       $45000\r\nLohn      :          $12\r\nPferde    :     30\r\n"
       "Strasse   :    50%\r\nLuxusG.   : Seidenballen\r\n\r\n"},
      {"no luxury good", 1, 2, "Alt", 0x05, 305, false, No_Luxury_Good,
       "Region Alt, (1,2), Informationsalter : 0305\r\nTerrain   : Wald\r\nBaeume    :    120\r\n"
       "Bauern    :   3000\r\nBSilber   :       $45000\r\nLohn      :          $12\r\nPferde    :     30\r\n"
       "Strasse   :    50%\r\nLuxusG.   : \r\n\r\n"},
      {"neighbour", -7, 0, "Rand", '^', 0, false, 52,
       "Region Rand, (-7,0), Informationsalter : -\r\nTerrain   : Hochland\r\n\r\n"},
      {"ocean with details", 5, 5, "", '~', 305, false, 52,
       "Region , (5,5), Informationsalter : -\r\nTerrain   : Ozean\r\n\r\n"},
      {"reduced", 1, 2, "Alt", 0x05, Status_Current, true, 52,
       "Region Alt, (1,2), Informationsalter : -\r\nTerrain   : Wald\r\n\r\n"},
      {"comma in the name", 1, 2, "Am,Fluss,", 0x05, 0, false, 52,
       "Region Am Fluss , (1,2), Informationsalter : -\r\nTerrain   : Wald\r\n\r\n"},
      {"no coordinates", 10000, 3, "Fern", '.', 0, false, 52,
       "Region Fern, (), Informationsalter : -\r\nTerrain   : Wueste\r\n\r\n"},
      {"unknown terrain symbol", 0, 0, "Wo", 'Z', 0, false, 52,
       "Region Wo, (0,0), Informationsalter : -\r\nTerrain   : unbekannt\r\n\r\n"},
  };
  for (const Case& c : cases) {
    TRegion r;
    r.X = c.x;
    r.Y = c.y;
    r.Name = c.name;
    r.Terrain = c.terrain;
    r.Status = c.status;
    Details(r);
    // This must follow Details, which sets the luxury good to 52; otherwise the case without a
    // luxury good would print Juwelen.
    r.Luxury_Good = c.luxury;
    EXPECT_EQ(Export_Block(r, c.reduced, 301), c.expected) << c.what;
  }
}

TEST_F(Export, NumbersAreNeverCut) {
  TRegion r;
  r.X = r.Y = 0;
  r.Name = "Voll";
  r.Status = 305;
  // -32768 has six characters and fills its column exactly, while 32767 is left with one leading
  // blank.
  r.Trees = -32768;
  r.Peasants = 32767;
  // With the dollar sign the smallest 32-bit number takes twelve characters, the full width of the
  // silver column.
  r.Peasant_Silver = INT32_MIN;
  r.Wage = -1;
  r.Horses = 0;
  r.Road = 100;
  const std::string block = Export_Block(r, false, 301);
  EXPECT_NE(block.find("Baeume    : -32768\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("Bauern    :  32767\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("BSilber   : $-2147483648\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("Lohn      :          $-1\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("Strasse   :   100%\r\n"), std::string::npos) << block;
}

TEST_F(Export, TextHasTheHeaderAndTheChosenRegionsInListOrder) {
  // The regions are added in the order 2, 1, 3, so an export sorted by coordinates would not pass.
  Region(2, 2, "Zwei", '-', 0);
  Region(1, 1, "Eins", '-', 0, [](TRegion& r) { r.Marked = true; });
  Region(3, 3, "Drei", '-', 0, [](TRegion& r) { r.Marked = true; });
  // Selecting the middle record lets the checks at the end notice if the export leaves the list on
  // its first or last region.
  World.LRegion->Go(2);
  const std::string head = "Kartendaten exportiert mit QUARN V2.02s am 24.12.2026\r\n\r\n";
  auto block = [](const char* name, int n) {
    return "Region " + std::string(name) + ", (" + std::to_string(n) + "," + std::to_string(n) +
           "), Informationsalter : -\r\nTerrain   : Ebene\r\n\r\n";
  };
  EXPECT_EQ(Export_Text(false, false, "24.12.2026"), head + block("Zwei", 2) + block("Eins", 1) + block("Drei", 3));
  EXPECT_EQ(Export_Text(true, false, "24.12.2026"), head + block("Eins", 1) + block("Drei", 3));
  EXPECT_EQ(World.LRegion->RecNo(), 2) << "the list stays where it was";
  EXPECT_EQ(World.Region.Name.Str(), "Eins");
}

TEST_F(Export, EmptyPositionInTheListIsAnInternalError) {
  Region(1, 1, "Eins", '-', 0);
  Region(2, 2, "Leer", '-', Status_Empty_Position);
  // The key is queued before the call, because nothing can press one once the error is being
  // shown.
  hb->Push_Key(13);
  // No exit leaves -1 here, so the check for code 5 also fails when Export_Text simply returns.
  int code = -1;
  try {
    Export_Text(false, false, "24.12.2026");
  } catch (const platform::Program_Exit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 5);
  EXPECT_NE(Read_File(Errors.log_name).find("-1 bei Export"), std::string::npos);
}

// ------------------------------------------------------ the command

class Export_Command : public Export {
 protected:
  // One marked region with details and one unmarked ocean without them make the four combinations
  // of answers give four different texts.
  void SetUp() override {
    Export::SetUp();
    Region(1, 1, "Eins", '-', Status_Current, [](TRegion& r) {
      Details(r);
      r.Marked = true;
    });
    Region(2, 2, "Zwei", '~', 0);
  }
  // Runs the export with the two answers; it waits at the closing box.
  void Run(uint8_t only_marked, uint8_t reduced) {
    // The answers are queued in the order in which the command asks: first the choice of regions,
    // then the reduced form.
    Answer(only_marked);
    Answer(reduced);
    Until_Wait(Export_Map);
  }
  // The expected text comes from Export_Text itself, whose format the tests above pin down. The
  // command tests therefore check only what reaches the file and the screen.
  std::string Expected(bool only_marked, bool reduced) { return Export_Text(only_marked, reduced, Date_Text()); }
};

TEST_F(Export_Command, AnswersChooseRegionsAndDetails) {
  struct Case {
    uint8_t marked, reduced;
  };
  for (Case c : {Case{'N', 'N'}, Case{'J', 'N'}, Case{'N', 'J'}, Case{'J', 'J'}}) {
    // Without the file of the previous round the result does not depend on the overwrite setting.
    std::filesystem::remove("EXPORT.TXT");
    Run(c.marked, c.reduced);
    EXPECT_EQ(Read_File("EXPORT.TXT"), Expected(c.marked == 'J', c.reduced == 'J')) << c.marked << c.reduced;
    EXPECT_TRUE(Shows("Regionen exportiert")) << Screen_Text();
    // Run stops while the closing box is still open, so the toolkit is set up anew before the next
    // round.
    Toolkit_Init(50, false);
    Explode.enabled = false;
  }
}

TEST_F(Export_Command, OverwriteReplacesTheFile) {
  Write_File("EXPORT.TXT", "alter Inhalt\r\n");
  Settings.export_overwrite = true;
  Run('N', 'N');
  EXPECT_EQ(Read_File("EXPORT.TXT"), Expected(false, false));
}

TEST_F(Export_Command, AppendKeepsTheOldContentAndAddsAHeaderEachTime) {
  Write_File("EXPORT.TXT", "alter Inhalt\r\n");
  Settings.export_overwrite = false;
  Run('N', 'N');
  Toolkit_Init(50, false);
  // The second run uses the reduced form, so the two appended parts differ and their order can be
  // checked.
  Run('N', 'J');
  EXPECT_EQ(Read_File("EXPORT.TXT"), "alter Inhalt\r\n" + Expected(false, false) + Expected(false, true));
}

TEST_F(Export_Command, AppendCreatesAMissingFile) {
  Settings.export_overwrite = false;
  Run('N', 'N');
  EXPECT_EQ(Read_File("EXPORT.TXT"), Expected(false, false));
}

TEST_F(Export_Command, AppendFindsTheFileInAnotherLetterCase) {
  Write_File("export.txt", "alt\r\n");
  Settings.export_overwrite = false;
  Run('N', 'N');
  EXPECT_EQ(Read_File("export.txt"), "alt\r\n" + Expected(false, false));
  // This relies on a file system that tells letter case apart; elsewhere both names would mean the
  // same file.
  EXPECT_FALSE(std::filesystem::exists("EXPORT.TXT"));
}

TEST_F(Export_Command, EscapeAtEitherQuestionWritesNothing) {
  Answer(C_ESC);
  // Export_Map is called directly here, not through Until_Wait, because it has to return by itself
  // without a closing box.
  Export_Map();
  EXPECT_FALSE(std::filesystem::exists("EXPORT.TXT"));
  Answer('N');
  Answer(C_ESC);
  Export_Map();
  EXPECT_FALSE(std::filesystem::exists("EXPORT.TXT"));
}

TEST_F(Export_Command, FileThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    bool overwrite;
  };
  // A directory cannot be opened as a file, and "fehlt" does not exist, so the two names fail for
  // different reasons. Each is tried with overwriting and with appending.
  std::filesystem::create_directory("Ordner");
  for (Case c : {Case{"fehlt/EXPORT.TXT", true}, Case{"fehlt/EXPORT.TXT", false}, Case{"Ordner", true},
                 Case{"Ordner", false}}) {
    Settings.export_name = c.name;
    Settings.export_overwrite = c.overwrite;
    Run('N', 'N');
    EXPECT_TRUE(Shows("Bekomme keinen Zugriff auf")) << c.name << "\n" << Screen_Text();
    EXPECT_TRUE(Shows(std::string("Datei ") + c.name)) << c.name;
    EXPECT_FALSE(Shows("Regionen exportiert"));
    Toolkit_Init(50, false);
  }
  // Nothing is left behind: no half-written file, no temporary one.
  std::vector<std::string> left;
  // The comparison covers the whole working directory, so the test must not create anything there
  // besides "Ordner".
  for (const auto& e : std::filesystem::directory_iterator(".")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Ordner"});
  EXPECT_TRUE(std::filesystem::is_empty("Ordner"));
}

TEST_F(Export_Command, LongFileNameIsToldInOneBox) {
  // The configuration file may hold an export name longer than the dialog's
  // field; a box line holds at most 74 characters, so a longer name keeps
  // its end.
  const std::string deep = std::string(70, 'e') + "/" + std::string(30, 'x') + ".txt";
  std::filesystem::create_directory(std::string(70, 'e'));
  struct Case {
    // The limit of 74 applies to the whole line. On success the name stands alone: 3 dots, 60
    // letters and the 11 characters of "/EXPORT.TXT" make 74. The error line begins with "Datei ",
    // which leaves 68: "fehlt/" with 62 letters just fits, with 63 it is shortened.
    std::string name, shown, message;
  } cases[] = {
      {std::string(70, 'e') + "/EXPORT.TXT", "..." + std::string(60, 'e') + "/EXPORT.TXT", "Regionen exportiert"},
      {deep, "..." + std::string(36, 'e') + "/" + std::string(30, 'x') + ".txt", "Regionen exportiert"},
      {"fehlt/" + std::string(62, 'f'), "fehlt/" + std::string(62, 'f'), "Bekomme keinen Zugriff auf"},
      {"fehlt/" + std::string(63, 'f'), "...t/" + std::string(63, 'f'), "Bekomme keinen Zugriff auf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.export_name = c.name;
    Toolkit_Init(50, false);
    Answer('N');
    Answer('N');
    // The first pass answers the closing box, to show that the command runs to its end with this
    // name.
    hb->Push_Key(13);
    int code = 0;
    try {
      Export_Map();
    } catch (const platform::Program_Exit& e) {
      code = e.code;
    }
    ASSERT_EQ(code, 0) << "the message ended the program";

    Toolkit_Init(50, false);
    // The second pass stops at the open box, since its text can only be read while it is on the
    // screen.
    Run('N', 'N');
    EXPECT_TRUE(Shows(c.message)) << Screen_Text();
    EXPECT_TRUE(Shows(c.message == "Regionen exportiert" ? c.shown : "Datei " + c.shown)) << Screen_Text();
  }
}

TEST_F(Export_Command, MapReturnsToTheRegionSelectedBefore) {
  ASSERT_TRUE(Goto_Region(1, 1));
  Run('N', 'N');
  EXPECT_EQ(World.LRegion->RecNo(), 1);
  EXPECT_EQ(World.Region.Name.Str(), "Eins");
  // An empty position under the cursor stays one.
  Toolkit_Init(50, false);
  // Goto_Region finds no region here but leaves an empty position with these coordinates in
  // World.Region. No record stands behind it, so the export has to restore the position itself,
  // not just a record number.
  ASSERT_FALSE(Goto_Region(9, 9));
  Run('N', 'N');
  EXPECT_EQ(World.Region.Status, Status_Empty_Position);
  EXPECT_EQ(World.Region.X, 9);
  EXPECT_EQ(World.Region.Y, 9);
}

}  // namespace
