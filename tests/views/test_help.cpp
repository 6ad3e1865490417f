// The three help pages.
#include "map_fixture.h"

#include "client/views/help.h"
#include "platform/headless.h"

namespace {

// The text of a box row as the page shows it (box at column 10, row 7; lines
// at column 3 of the box).
std::string Page_Row(platform::Headless_Backend* b, int box_row) {
  std::string s = b->Text(12, 6 + box_row, 67, 6 + box_row);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST_F(Map_Test, HelpPagesTurnWithAnyKeyAndEndAfterTheLast) {
  Flush_Screen();
  const auto before = Scr.cells;
  const size_t depth = Input.stack.size();
  b->Push_Key(' ');
  // Page 1 waits for a key that does not come.
  EXPECT_THROW(Map_Help(), platform::Input_Exhausted);
  EXPECT_EQ(Page_Row(b, 5), "Darstellung der Regionen in der Karte:");
  EXPECT_EQ(Page_Row(b, 28), "  $$$$ wird rot markiert, wenn das Silber knapp ist.");
  EXPECT_EQ(Page_Row(b, 29), "  Das Gelände ist grün hinterlegt, wenn Holz vorhanden.");

  Toolkit_Init(50, false);
  Screen_Init(50);
  Flush_Screen();
  b->Push_Key(' ');
  b->Push_Click(20, 20);
  b->Push_Key('x');
  Map_Help();
  EXPECT_EQ(Scr.cells, before);
  EXPECT_EQ(Input.stack.size(), depth);
}

TEST_F(Map_Test, HelpPageZeroListsTheControls) {
  Flush_Screen();
  const auto before = Scr.cells;
  b->Push_Key(27);
  Map_Help();
  // The last screen shown is page 0.
  EXPECT_NE(b->Text(10, 7, 68, 8).find("Hilfe - Seite 0"), std::string::npos);
  EXPECT_NE(b->Text(10, 44, 68, 45).find("ESC: Zurück   Space: Weiter"), std::string::npos);
  EXPECT_EQ(Page_Row(b, 4), "Mausbedienung innerhalb der Karte:");
  EXPECT_EQ(Page_Row(b, 6), " - links                 : Region auswählen");
  EXPECT_EQ(Page_Row(b, 11), "                           Sprung + 10 Regionen");
  EXPECT_EQ(Page_Row(b, 19), " m/M: Region markieren / Box markieren (fuer Export)");
  EXPECT_EQ(Page_Row(b, 29), " F  : Find Einheit (Nr, Name) oder Region (Koord., Name");
  EXPECT_EQ(Page_Row(b, 36), " F5 : Fehler          ESC: Beenden");
  // Escape ended the help: the screen is restored.
  EXPECT_EQ(Scr.cells, before);
}

TEST_F(Map_Test, HelpPageTwoIsTheTalentTable) {
  b->Push_Key(' ');
  b->Push_Key(' ');
  EXPECT_THROW(Map_Help(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(10, 7, 68, 8).find("Hilfe - Seite 2"), std::string::npos);
  EXPECT_EQ(Page_Row(b, 5), "Tabelle der Talentlevel");
  EXPECT_EQ(Page_Row(b, 7), "Erfahrung  Talent");
  EXPECT_EQ(Page_Row(b, 8), "    30        1");
  EXPECT_EQ(Page_Row(b, 12), "   450        5");
  EXPECT_EQ(Page_Row(b, 20), "  2730       13");
}

TEST_F(Map_Test, HelpTitleAndFootAreCentredOnEveryPage) {
  // Box at column 10, row 7: the title on box row 2, the foot on row 38, both
  // centred in the 55 columns from screen column 12.
  struct Page {
    const char* title;
    const char* foot;
    int title_blanks, foot_blanks;
  };
  const Page pages[] = {{"Hilfe - Seite 0", "ESC: Zurück   Space: Weiter", 20, 14},
                        {"Hilfe - Seite 1", "Zurück mit jeder Taste", 20, 16},
                        {"Hilfe - Seite 2", "Zurück mit jeder Taste", 20, 16}};
  auto row = [this](int y) {
    std::string s = b->Text(12, y, 66, y);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  for (int page = 0; page < 3; ++page) {
    Toolkit_Init(50, false);
    Screen_Init(50);
    for (int k = 0; k < page; ++k) b->Push_Key(' ');
    EXPECT_THROW(Map_Help(), platform::Input_Exhausted);
    const Page& p = pages[page];
    EXPECT_EQ(row(8), std::string(static_cast<size_t>(p.title_blanks), ' ') + p.title) << page;
    EXPECT_EQ(row(44), std::string(static_cast<size_t>(p.foot_blanks), ' ') + p.foot) << page;
  }
}

}  // namespace
