// The region panel for every status of the cursor region, compared with
// small text fixtures of the panel area (columns 62 to 77, rows 5 to 32).
#include <gtest/gtest.h>

#include "tests/views/panels_fixture.h"

namespace {

// Compares the region panel with complete text pictures, one for each kind of cursor position: a
// region of the current report, one of an earlier turn, a neighbour and an empty position. A test
// stores a region, puts the cursor on it, calls Show_Region_Panel and reads back 16 columns by 28
// rows. Because the whole area is compared, blank rows count too: they show which values the panel
// leaves out for a given status.
class Region_Panel : public Panel_Test {
 protected:
  std::string Panel() { return Cells(62, 5, 77, 32); }
  // Fills in the same values for regions of different status, so that differences between the
  // pictures come from the status and not from the data.
  void Resources(TRegion& r) {
    r.Trees = 120;
    r.Horses = 30;
    r.Road = 50;
    r.Peasants = 2000;
    r.Recruits = 50;
    r.Wage = 12;
    r.Peasant_Silver = 34567;
    r.Entertainment = 1728;
  }
};

// One empty panel row, columns 62 to 77. It is a plain pointer, so the expected texts begin with
// std::string() to make the + operators join strings.
constexpr const char* Blank16 = "                ";

TEST_F(Region_Panel, RegionOfTheCurrentReport) {
  Region(3, 4, "Tal", '-', Status_Current, [this](TRegion& r) {
    Resources(r);
    // Too long for its column, so the panel shows thousands cut off, not rounded: 1234567 becomes
    // $1234T. The peasants' 34567 still fits and is shown in full.
    r.Own_Silver = 1234567;
    r.Own_Persons = 12;
    r.Foreign_Persons = 250;
    r.Foreign_Castle = true;
  });
  Cursor(3, 4);
  Show_Region_Panel();
  const std::string expected = std::string() +
                               "Name:    Tal    \n"
                               "X/Y :    3/   4 \n"
                               "     Ebene      \n" +
                               Blank16 + "\n" +
                               "Bäume  :    120 \n"
                               "Pferde :     30 \n"
                               "Straße :    %50 \n"
                               "Bauern :   2000 \n"
                               "rekrut.:     50 \n"
                               "Lohn   :    $12 \n"
                               "BSilber: $34567 \n"
                               "Barden :  $1728 \n"
                               "Silber : $1234T \n"
                               "        ┌──────┐\n"
                               "Person :│  12  │\n"
                               "        └──────┘\n"
                               "        ┌──────┐\n"
                               "fremdP.:│ 250  │\n"
                               "        └──────┘\n"
                               "        ┌──────┐\n"
                               "Burgen :│  Ja  │\n"
                               "        └──────┘\n"
                               "        ┌──────┐\n"
                               "Schiffe:│ Nein │\n"
                               "        └──────┘\n"
                               "        ┌──────┐\n"
                               "        │Handel│\n"
                               "        └──────┘";
  EXPECT_EQ(Panel(), expected);
  // Labels in the normal colours, values in emphasis.
  const uint8_t n = Colors.Normal(), e = Colors.Emphasis();
  // Row 9 is the tree row: nine cells of label, six for the right-aligned number including its
  // leading blanks, and one normal cell at the edge.
  EXPECT_EQ(Attrs(62, 9, 77, 9, {{n, 'n'}, {e, 'e'}}), "nnnnnnnnneeeeeen");
  // The name is centred in the eleven cells after the label, and all eleven carry the emphasis,
  // blanks included.
  EXPECT_EQ(Attrs(62, 5, 77, 5, {{n, 'n'}, {e, 'e'}}), "nnnnneeeeeeeeeee");
}

TEST_F(Region_Panel, RegionOfAnEarlierTurn) {
  // The status doubles as the date of the last report: 305 splits into year 3 and month 5, shown
  // as 03 and 05 Mai. Silver, persons, castles and ships give way to that date, and the Edit
  // button appears.
  Region(-7, 12, "Altland", '^', 305, [this](TRegion& r) { Resources(r); });
  Cursor(-7, 12);
  Show_Region_Panel();
  const std::string expected = std::string() +
                               "Name:  Altland  \n"
                               "X/Y :   -7/  12 \n"
                               "    Hochland    \n" +
                               Blank16 + "\n" +
                               "Bäume  :    120 \n"
                               "Pferde :     30 \n"
                               "Straße :    %50 \n"
                               "Bauern :   2000 \n"
                               "rekrut.:     50 \n"
                               "Lohn   :    $12 \n"
                               "BSilber: $34567 \n"
                               "Barden :  $1728 \n" +
                               Blank16 + "\n" +
                               "Letzte Info     \n"
                               "Jahr  : 03      \n"
                               "Monat : 05 Mai  \n" +
                               Blank16 + "\n" + Blank16 + "\n" + Blank16 + "\n" + Blank16 + "\n" + Blank16 + "\n" +
                               Blank16 + "\n" + Blank16 + "\n" + Blank16 + "\n" + Blank16 + "\n" +
                               "┌──────┐┌──────┐\n"
                               "│ Edit ││Handel│\n"
                               "└──────┘└──────┘";
  EXPECT_EQ(Panel(), expected);
}

TEST_F(Region_Panel, NeighbourAndEmptyPosition) {
  Region(1, 1, "Rand", 0x05, Status_Neighbour, [this](TRegion& r) { Resources(r); });
  std::string edit_button = "┌──────┐        \n│ Edit │        \n└──────┘        ";
  std::string empty_rows;
  // Three heading rows, these 22 and three button rows add up to the 28 rows of the panel.
  for (int i = 0; i < 22; ++i) empty_rows += std::string(Blank16) + "\n";

  Cursor(1, 1);
  Show_Region_Panel();
  EXPECT_EQ(Panel(), "Name:   Rand    \nX/Y :    1/   1 \n      Wald      \n" + empty_rows + edit_button)
      << "no resources for a region known only as a neighbour";

  Cursor(9, -3);  // no region there
  Show_Region_Panel();
  // Drawing the panel also leaves World.Region marked as an empty position, so the neighbour shown
  // before does not linger there.
  EXPECT_EQ(World.Region.Status, Status_Empty_Position);
  EXPECT_EQ(Panel(), "Name:     ?     \nX/Y :    9/  -3 \n" + std::string(Blank16) + "\n" + empty_rows + edit_button);
}

TEST_F(Region_Panel, MonthNames) {
  EXPECT_EQ(Month_Name(1), "Januar");
  EXPECT_EQ(Month_Name(3), "März"_cp);
  EXPECT_EQ(Month_Name(12), "Dezember");
  // A number past December gives an empty text.
  EXPECT_EQ(Month_Name(13), "");
}

}  // namespace
