// The region data form: the fields and their rules, the terrain pick list,
// LOESCHEN, the status rule, Escape, and the Ctrl-O keys.
#include <gtest/gtest.h>

#include "tests/views/panels_fixture.h"

namespace {

using platform::C_ENTER;
using platform::C_ESC;

// Drives the region form with queued keystrokes: a typical test places regions, moves the cursor,
// queues the answers and calls Edit_Region, which reads them until the form ends. Goto_Region then
// loads the stored record into World.Region for comparison with what was typed. The number of
// Enters has to match the form, ten fields in the full one and one in the terrain-only one,
// because too few leave it waiting for input. Tests that look at the screen run the form through
// Until_Wait instead, which stops it where it wants another key.
class Region_Form : public Panel_Test {
 protected:
  // Queues n confirmations and runs nothing. An Enter without text keeps the value a field already
  // holds, so Enter(9) at the start goes past nine fields and stops on the luxury good.
  void Enter(int n = 1) {
    for (int i = 0; i < n; ++i) hb->Push_Key(C_ENTER);
  }
  void Type(std::string_view text) {
    hb->Push_Text(std::string(text));
    Enter();
  }
  int32_t Regions() { return World.LRegion->Count(); }
};

TEST_F(Region_Form, FullFormStoresEveryFieldWithItsRules) {
  Region(2, 2, "Rand", '-', Status_Neighbour);
  Cursor(2, 2);
  Type("^");         // Gelände: Hochland
  Type("Neuland");   // Name
  Type("-20");       // Bäume: the absolute value
  Type("5");         // Pferde
  Type("150");       // Straße: at most 100
  Type("300");       // Bauern
  Type("13");        // Lohn
  // 40000 is above 32767, so silver squeezed into a signed 16-bit value would fail the comparison
  // below.
  Type("40000");     // BSilber
  Type("j");         // F.Burg
  Type("s");         // LuxusG.: Seidenballen
  Edit_Region(false);

  ASSERT_TRUE(Goto_Region(2, 2));
  const TRegion& r = World.Region;
  EXPECT_EQ(r.Terrain, '^');
  EXPECT_EQ(r.Name.Str(), "Neuland");
  EXPECT_EQ(r.Trees, 20);
  EXPECT_EQ(r.Horses, 5);
  EXPECT_EQ(r.Road, 100);
  EXPECT_EQ(r.Peasants, 300);
  EXPECT_EQ(r.Wage, 13);
  EXPECT_EQ(r.Peasant_Silver, 40000);
  EXPECT_TRUE(r.Foreign_Castle);
  EXPECT_EQ(r.Luxury_Good, 55);
  EXPECT_EQ(r.Status, World.Turn_Code) << "peasants make it a region of this turn";
  // The edited record replaces the old one at 2/2; storing it as an addition would give a count of
  // 2.
  EXPECT_EQ(Regions(), 1);
}

TEST_F(Region_Form, ShowsItsFieldsInThePanel) {
  Region(2, 2, "Rand", '-', Status_Neighbour);
  Cursor(2, 2);
  Until_Wait([] { Edit_Region(false); });
  // With no key queued the form stops at its first field, so these 18 rows show the values before
  // any input.
  EXPECT_EQ(Cells(62, 5, 77, 22),
            "Name:Rand       \n"
            "X/Y :    2/   2 \n"
            "Gelände: -      \n"
            "                \n"
            "Bäume  : 0      \n"
            "Pferde : 0      \n"
            "Straße :    0   \n"
            "Bauern : 0      \n"
            "                \n"
            "Lohn   : 11     \n"
            "BSilber: 0      \n"
            "                \n"
            "F.Burg : N (j/n)\n"
            "                \n"
            "LuxusG.: U      \n"
            "                \n"
            " ESC : Abbruch  \n"
            " ^END: Ende     ");
}

// The typed peasants decide the status: more than 0 gives the current turn code 301, while 0 gives
// the status of a neighbour. The luxury letters are taken in either case and map to consecutive
// codes, B to 50 up to W at 56; S, which is 55, is covered by the full form test.
TEST_F(Region_Form, StatusRuleAndLuxuryLetters) {
  const struct {
    const char* peasants;
    const char* luxury;
    int16_t status;
    uint8_t good;
  } cases[] = {
      {"0", "b", Status_Neighbour, 50}, {"1", "G", 301, 51}, {"12", "j", 301, 52}, {"0", "m", 0, 53},
      {"0", "O", 0, 54},                {"0", "W", 0, 56},   {"0", "u", 0, Item_Undefiniert},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.peasants) + " " + c.luxury);
    Empty_World();
    World.Turn_Code = 301;
    // Starting from turn 211 with 700 peasants shows that a typed 0 takes the status back, even
    // though the region had details before.
    Region(2, 2, "Rand", '-', 211, [](TRegion& r) { r.Peasants = 700; });
    Cursor(2, 2);
    // Five fields kept, the peasants typed, three kept and the luxury good typed make up the ten
    // answers.
    Enter(5);  // Gelände, Name, Bäume, Pferde, Straße
    Type(c.peasants);
    Enter(3);  // Lohn, BSilber, F.Burg
    Type(c.luxury);
    Edit_Region(false);
    ASSERT_TRUE(Goto_Region(2, 2));
    EXPECT_EQ(World.Region.Status, c.status);
    EXPECT_EQ(World.Region.Luxury_Good, c.good);
  }
}

TEST_F(Region_Form, AnUnknownLuxuryLetterBecomesU) {
  Region(2, 2, "Rand", '-', 211, [](TRegion& r) { r.Luxury_Good = 52; });
  Cursor(2, 2);
  Enter(9);
  Type("x");
  Until_Wait([] { Edit_Region(false); });
  EXPECT_TRUE(Shows("Eingaben: B, G, J, M, O, S, W oder U, falls unbekannt"));

  // The first run was broken off while the message was waiting, so the toolkit is set up afresh
  // and the same keys are played again, this time with the Enter that dismisses the message.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  Cursor(2, 2);
  Enter(9);
  Type("x");
  Enter();  // the message; the field now holds U and the form ends
  Edit_Region(false);
  ASSERT_TRUE(Goto_Region(2, 2));
  EXPECT_EQ(World.Region.Luxury_Good, Item_Undefiniert);
}

TEST_F(Region_Form, AnOlderRegionKeepsItsValuesAndItsLongName) {
  Region(2, 2, "Langer Bergpass", '^', 211, [](TRegion& r) {
    r.Trees = 60;
    r.Peasants = 700;
    r.Peasant_Silver = 9000;
    r.Luxury_Good = 52;
    r.Own_Castle = true;
  });
  Cursor(2, 2);
  // Ten bare Enters change no field, yet the status moves from 211 to 301, because the 700
  // peasants kept count just like typed ones.
  Enter(10);
  Edit_Region(false);
  ASSERT_TRUE(Goto_Region(2, 2));
  const TRegion& r = World.Region;
  EXPECT_EQ(r.Name.Str(), "Langer Bergpass") << "the form shows 11 characters, the rest is kept";
  EXPECT_EQ(r.Trees, 60);
  EXPECT_EQ(r.Peasant_Silver, 9000);
  EXPECT_EQ(r.Luxury_Good, 52);
  EXPECT_TRUE(r.Own_Castle);
  EXPECT_EQ(r.Status, 301);

  // A name typed anew replaces it.
  Cursor(2, 2);
  Enter();
  // The leading blank and the ten letters fill the 11 characters of the field exactly. The first
  // of the nine Enters confirms the name, the other eight pass the remaining fields.
  hb->Push_Text(" Neuer Pass");
  Enter(9);
  Edit_Region(false);
  ASSERT_TRUE(Goto_Region(2, 2));
  EXPECT_EQ(World.Region.Name.Str(), "Neuer Pass") << "trimmed";
}

// Terrain and name are already confirmed when Esc arrives in the tree field, so this shows that
// confirmed fields are dropped along with the unfinished one.
TEST_F(Region_Form, EscapeStoresNothing) {
  Region(2, 2, "Rand", '-', Status_Neighbour);
  Cursor(2, 2);
  Type("~");
  Type("Meer");
  hb->Push_Text("99");
  hb->Push_Key(C_ESC);
  Edit_Region(false);
  ASSERT_TRUE(Goto_Region(2, 2));
  EXPECT_EQ(World.Region.Terrain, '-');
  EXPECT_EQ(World.Region.Name.Str(), "Rand");
  EXPECT_EQ(World.Region.Trees, 0);
}

// The word typed as the name takes effect when the form ends, which is why eight more Enters
// follow it. Small and capital letters both work.
TEST_F(Region_Form, LoeschenDeletesAnExistingRegionOnly) {
  Region(1, 1, "Eins", '-', Status_Neighbour);
  Region(2, 2, "Zwei", '-', 211);
  Region(3, 3, "Drei", '-', Status_Neighbour);
  Cursor(2, 2);
  Enter();
  Type("loeschen");
  Enter(8);
  Edit_Region(false);
  EXPECT_EQ(Regions(), 2);
  EXPECT_FALSE(Goto_Region(2, 2));
  EXPECT_TRUE(Goto_Region(3, 3)) << "the regions behind it are still found";

  Cursor(5, 5);  // an empty position: nothing is stored
  // The terrain of an empty position starts blank, and a bare Enter there would open the pick list
  // or ask again, so a valid symbol is typed first.
  Type("-");
  Type("LOESCHEN");
  Enter(8);
  Edit_Region(false);
  EXPECT_EQ(Regions(), 2);
  EXPECT_FALSE(Goto_Region(5, 5));
}

TEST_F(Region_Form, LoeschenKeepsTheCoordinateIndexOnTheRegionsBehind) {
  // The unit list stores its region through the index: a stale record
  // number wrote one region over the one behind it.
  Region(1, 1, "Eins", '-', Status_Neighbour);
  Region(2, 2, "Zwei", '-', Status_Neighbour);
  Region(3, 3, "Drei");
  Region(4, 4, "Vier");
  Cursor(2, 2);
  Enter();
  Type("loeschen");
  Enter(8);
  Edit_Region(false);
  ASSERT_EQ(Regions(), 3);
  // Index_Find answers -1 for a position without a region; valid record numbers start at 1. Each
  // number found is then followed to its record, since a count alone would not reveal an index
  // entry pointing at the wrong region.
  EXPECT_EQ(Index_Find(2, 2), -1);
  for (int16_t c : {1, 3, 4}) {
    const int32_t rec = Index_Find(c, c);
    ASSERT_GE(rec, 1);
    World.LRegion->Go(rec);
    EXPECT_EQ(World.Region.X, c);
    EXPECT_EQ(World.Region.Y, c);
  }
}

TEST_F(Region_Form, AnEmptyPositionBecomesANewRegion) {
  Region(1, 1, "Eins", '-', Status_Neighbour);
  // Cleared beforehand so that the check below proves that storing the new region set it.
  World.Map_Changed = false;
  Cursor(-4, 6);
  Type("-");
  Type("Neu");
  Enter(8);
  Edit_Region(false);
  EXPECT_EQ(Regions(), 2);
  EXPECT_TRUE(World.Map_Changed);
  ASSERT_TRUE(Goto_Region(-4, 6));
  EXPECT_EQ(World.Region.Name.Str(), "Neu");
  EXPECT_EQ(World.Region.Status, Status_Neighbour) << "no peasants: known, no details";
  EXPECT_EQ(World.Region.Wage, 11);
  EXPECT_EQ(World.Region.Peasants_Before, -1);
  EXPECT_EQ(World.Region.Own_Units, nullptr);
}

TEST_F(Region_Form, AnUnknownTerrainOpensThePickList) {
  Cursor(4, 4);  // empty position: the terrain starts blank
  Enter();
  Until_Wait([] { Edit_Region(true); });
  EXPECT_EQ(Cells(62, 18, 77, 21), "    Gelände     \nBerge           \nEbene           \nGletscher       ");

  // Down to "Ozean", Enter: its symbol replaces the blank and the form ends.
  Toolkit_Init(50, false);
  Explode.enabled = false;
  Enter();
  // The list starts at Berge, so four steps down pass Ebene, Gletscher and Hochland and end on
  // Ozean.
  for (int i = 0; i < 4; ++i) hb->Push_Ext(platform::K_DOWN);
  Enter();
  Edit_Region(true);
  ASSERT_TRUE(Goto_Region(4, 4));
  EXPECT_EQ(World.Region.Terrain, Terrain_Ocean);
}

// The invalid x cannot be confirmed: each Enter on it opens the list again. The form can therefore
// be left here with Esc, and the stored terrain stays as it was.
TEST_F(Region_Form, EscapeInThePickListKeepsTheFieldInvalid) {
  Region(4, 4, "Wiese", '-', Status_Neighbour);
  Cursor(4, 4);
  Type("x");
  hb->Push_Key(C_ESC);  // leaves the pick list; the field stays
  Enter();              // the field is left again: the list opens again
  hb->Push_Key(C_ESC);
  hb->Push_Key(C_ESC);  // now the form
  Edit_Region(true);
  ASSERT_TRUE(Goto_Region(4, 4));
  EXPECT_EQ(World.Region.Terrain, '-');
}

TEST_F(Region_Form, RegionsOfTheCurrentReportAreNotEdited) {
  Region(2, 2, "Heute", '-', Status_Current);
  Cursor(2, 2);
  const std::string before = Screen_Text();
  Edit_Region(false);  // no key is queued: a form would run out of input
  EXPECT_EQ(Screen_Text(), before);
  EXPECT_EQ(World.Region.Status, Status_Current);
}

TEST_F(Region_Form, CtrlOMakesTheRegionAnOcean) {
  Region(2, 2, "Sand", '.', 211, [](TRegion& r) { r.Peasants = 50; });
  Cursor(2, 2);
  Put_Key('x');
  Queue_Ocean_Keys();
  // The test takes the D itself; the keys queued behind it are left for the terrain-only form.
  EXPECT_EQ(Wait_Key(), 'D') << "the queue was emptied first";
  Edit_Region(true);
  ASSERT_TRUE(Goto_Region(2, 2));
  EXPECT_EQ(World.Region.Terrain, Terrain_Ocean);
  EXPECT_EQ(World.Region.Name.Str(), "Sand") << "the terrain-only form changes the terrain alone";
  EXPECT_EQ(World.Region.Status, 301);
  // The form has used up the queued keys exactly, so none is left over to act as a command
  // afterwards.
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
