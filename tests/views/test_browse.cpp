// The list browser (sizes, keys, type-ahead, mouse), the jump from a line to
// the unit it names, the five report list screens and the region's ship,
// castle and description screens.
#include <gtest/gtest.h>

#include "tests/views/panels_fixture.h"

namespace {

using platform::C_ENTER;
using platform::C_ESC;

// Exercises the list browser and the screens built on it by queuing keys and clicks on the
// headless screen. A test either opens a screen through Until_Wait with too little input to close
// it and then reads the cells drawn, or queues a closing key as well and checks what the call
// returns or leaves behind. Lines reach a list through the shared buffer World.Text, and jumps to
// a unit are seen through the unit list hook, which records them in `shown`. Loops therefore reset
// the toolkit, the cursor or `shown` wherever one case would leak into the next.
class Browse : public Panel_Test {
 protected:
  // Fills a report list with lines.
  static void Fill(THMListe* list, std::initializer_list<std::string_view> lines) {
    // Appende stores whatever the shared buffer World.Text holds, so each line has to be put there
    // first. Lines already in the list stay, and the buffer is left with the last one.
    for (std::string_view l : lines) {
      World.Text = l;
      list->Appende();
    }
  }
  // Numbers start at 1, so in a list that was empty the text of a line also tells its position:
  // "Zeile 29" is the 29th record.
  static void Fill_Numbered(THMListe* list, int n) {
    for (int i = 1; i <= n; ++i) {
      World.Text = "Zeile " + std::to_string(i);
      list->Appende();
    }
  }
  static bool Frame_At(int col, int row) { return Cell_At(col, row).ch == 0xDB; }  // the corner block
};

// ------------------------------------------------------------ Browse_List

TEST_F(Browse, WindowSizeFollowsTheList) {
  // The visible rows follow the number of records but stay within 5 and 28: 3 records still get 5
  // rows, 100 records get 28.
  const struct {
    int records;
    int rows;  // visible rows
  } cases[] = {{3, 5}, {5, 5}, {17, 17}, {28, 28}, {100, 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    // A fresh screen for each size; otherwise the frame of the previous window could still stand
    // where this one is checked.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    // The list outlives a pass of the loop. Without clearing it, the second case would hold 3 + 5
    // = 8 records instead of 5.
    World.LMeldungen->Clear();
    Fill_Numbered(World.LMeldungen, c.records);
    // First list row of the window centred on 50 rows, rounded down: 5 rows give 22, 17 give 16,
    // 28 give 11. The frame checks count from here, so for 5 rows the corners lie at rows 18 and
    // 30.
    const int t = (50 - c.rows) / 2;
    Until_Wait([] { Browse_List(World.LMeldungen, "Meldungen", "", "ESC: Zurück"_cp); });
    EXPECT_TRUE(Frame_At(2, t - 4)) << "top left corner";
    EXPECT_TRUE(Frame_At(78, t + c.rows + 3)) << "bottom right corner";
    // Together with the check at t - 4 this pins the top edge to one row; a frame that began
    // higher would fail here.
    EXPECT_FALSE(Frame_At(2, t - 5));
    EXPECT_EQ(Cells(3, t, 12, t), "Zeile 1   ") << "first row of the list";
    EXPECT_EQ(Cells(3, t - 1, 12, t - 1), "          ") << "the scroll row above it";
    // With fewer records than rows the last row is blank (3 records in 5 rows); otherwise it shows
    // the record numbered like the row count. The text is padded to the eight cells read, which
    // "Zeile 28" fills exactly.
    const std::string last = c.records < c.rows ? "" : "Zeile " + std::to_string(c.rows);
    EXPECT_EQ(Cells(3, t + c.rows - 1, 10, t + c.rows - 1), (last + "        ").substr(0, 8)) << "last row";
    EXPECT_EQ(Cells(3, t + c.rows, 10, t + c.rows), "        ") << "below the list";
    EXPECT_TRUE(Shows("Meldungen"));
  }
}

TEST_F(Browse, SubtitleRaisesTheTopEdge) {
  Fill_Numbered(World.LMeldungen, 5);
  Until_Wait([] { Browse_List(World.LMeldungen, "Titel", "Untertitel", "Fuss"); });
  EXPECT_TRUE(Frame_At(2, 17));  // t = 22, the top edge at t - 5
  // Two rows above the first list row, 22.
  EXPECT_EQ(Cells(7, 20, 16, 20), "Untertitel");
}

TEST_F(Browse, KeysChooseALine) {
  Fill_Numbered(World.LMeldungen, 100);
  const struct {
    const char* name;
    std::vector<uint8_t> ext;  // extended keys before Enter
    std::string result;
  } cases[] = {
      {"Enter at once", {}, "Zeile 1"},
      {"Down twice", {platform::K_DOWN, platform::K_DOWN}, "Zeile 3"},
      {"Page Down", {platform::K_PGDN}, "Zeile 29"},
      {"Page Down, Up", {platform::K_PGDN, platform::K_UP}, "Zeile 28"},
      {"End", {platform::K_END}, "Zeile 100"},
      {"Up at the top", {platform::K_UP}, "Zeile 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint8_t k : c.ext) hb->Push_Ext(k);
    hb->Push_Key(C_ENTER);
    EXPECT_EQ(Browse_List(World.LMeldungen, "M", "", "F"), c.result);
  }
  // The bar is moved off the first line before Escape, so the empty result shows that leaving
  // discards the choice.
  hb->Push_Ext(platform::K_DOWN);
  hb->Push_Key(C_ESC);
  EXPECT_EQ(Browse_List(World.LMeldungen, "M", "", "F"), "") << "Escape";
}

TEST_F(Browse, ScrollsWhenTheBarLeavesTheArea) {
  Fill_Numbered(World.LMeldungen, 100);
  for (int i = 0; i < 30; ++i) hb->Push_Ext(platform::K_DOWN);
  Until_Wait([] { Browse_List(World.LMeldungen, "M", "", "F"); });
  // t = 11: rows 11 to 38; the bar on "Zeile 31" at the bottom row.
  EXPECT_EQ(Cells(3, 38, 10, 38), "Zeile 31");
  EXPECT_EQ(Cells(3, 11, 9, 11), "Zeile 4");
  EXPECT_EQ(Cell_At(3, 38).attr, Colors.Emphasis()) << "the bar";
}

TEST_F(Browse, TypingMovesToTheNextLineBeginningWithTheLetter) {
  Fill(World.LMeldungen, {"Alpha", "   beta", "Gamma", "Bravo", "Delta"});
  // The search begins behind the bar, which starts on "Alpha". The first b finds "   beta", the
  // second goes on past "Gamma" to "Bravo", and the third runs over the end and comes back to "
  // beta". The result is the whole line with its leading blanks.
  const struct {
    std::string keys;
    std::string result;
  } cases[] = {
      {"b", "   beta"},  // the first non-blank character counts, in any case
      {"bb", "Bravo"},
      {"bbb", "   beta"},  // wraps around
      {"d", "Delta"},
      {"z", "Alpha"},  // no line: the bar stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    hb->Push_Text(c.keys);
    hb->Push_Key(C_ENTER);
    EXPECT_EQ(Browse_List(World.LMeldungen, "M", "", "F"), c.result);
  }
}

TEST_F(Browse, DoubleClickOnALineChoosesIt) {
  Fill_Numbered(World.LMeldungen, 5);
  // t = 22: the list starts at row 22.
  hb->Push_Click(10, 24);
  // The second click on the same cell makes the double click. Row 24 is two below the first list
  // row, hence the third line.
  hb->Push_Click(10, 24);
  EXPECT_EQ(Browse_List(World.LMeldungen, "M", "", "F"), "Zeile 3");
}

TEST_F(Browse, AnEmptyListSaysSo) {
  // Enter on an empty list returns the same empty string as Escape, so a caller needs no separate
  // case for it.
  hb->Push_Key(C_ENTER);
  EXPECT_EQ(Browse_List(World.LMeldungen, "M", "", "F"), "");
  Until_Wait([] { Browse_List(World.LMeldungen, "M", "", "F"); });
  EXPECT_TRUE(Shows("Keine Daten"));
}

TEST_F(Browse, TheScreenIsRestored) {
  Fill_Numbered(World.LMeldungen, 5);
  // For five lines the window spans rows 18 to 30 from column 2 on, so it covers most of this word
  // and has to put it back.
  Say_Attr(1, 20, "vorher", 0x4E);
  const std::string before = Screen_Text();
  hb->Push_Key(C_ENTER);
  Browse_List(World.LMeldungen, "M", "", "F");
  EXPECT_EQ(Screen_Text(), before);
  EXPECT_EQ(Cell_At(1, 20).attr, 0x4E);
}

// ------------------------------------------------------------ Unit_In_Line

class Unit_Jump : public Browse {
 protected:
  // The order of the calls matters: units go to the region added last, and their order gives the
  // positions the tests expect. Own unit 30 is named "Agent 7" as a decoy for unit 7, which is the
  // second own unit of the other region.
  void SetUp() override {
    Browse::SetUp();
    Region(1, 1, "Erste");
    Unit(true, 30, "Agent 7");
    Unit(false, 99, "Fremder");
    Region(2, 1, "Zweite");
    Unit(true, 6, "Wache");
    Unit(true, 7, "Sieben");
    Cursor(1, 1);
  }
};

TEST_F(Unit_Jump, ByTheNumberInParentheses) {
  // `start` is the unit's position, from 1, in the own or foreign list of its region, and `x` is
  // that region's column. "Agent 7 (30)" must find 30 and not the 7 in the name; with two pairs of
  // parentheses the first counts, so 6 and not 42.
  const struct {
    const char* line;
    bool jumps;
    bool own;
    int start;
    int16_t x;
  } cases[] = {
      {"Sieben (7) verdient 20 Silber.", true, true, 2, 2},  // a one-digit number is a number
      {"Fremder (99) greift an", true, false, 1, 1},
      {"Agent 7 (30)", true, true, 1, 1},
      {"  Burgherr  : Einheit (6), Partei (42)", true, true, 1, 2},
      {"Wert (abc)", false, false, 0, 0},
      {"Region (0,3)", false, false, 0, 0},
      {"", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    shown.clear();
    // A successful jump moves the cursor to the unit's region, so it is put back before each line.
    Cursor(1, 1);
    Unit_In_Line(c.line);  // no key queued: a message box would run out of input
    // Parentheses without a unit number, such as "(abc)" or the coordinates "(0,3)", and an empty
    // line are passed over silently, without even a message.
    if (!c.jumps) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].own, c.own);
    EXPECT_EQ(shown[0].start, c.start);
    EXPECT_EQ(shown[0].x, c.x) << "the cursor is on the unit's region";
    EXPECT_EQ(Map_View.cursor_x, c.x);
  }
}

TEST_F(Unit_Jump, MessagesForLinesWithoutAUnit) {
  // The fixed words "Einheit " and " nicht gefunden!" take 8 + 16 = 24 of the 74 characters, which
  // leaves 50 for the text from the parentheses. The line ending in "Bogen!!" has exactly 50 and
  // stays whole; the one with "Boegen" has 51 and is cut to 47 plus "...". The line with the 12
  // wagons has no closing parenthesis, and its text runs to the end of the line.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"Ein Drache wurde gesehen.", "Keine Nummer einer Einheit in dieser Zeile gefunden"},
      {"Unbekannt (777) kommt", "Einheit 777 nicht gefunden!"},
      // Report lines are free text: what stands between the parentheses
      // may be far longer than a number.  Its line of the box keeps to the
      // 74 characters a box line holds (a longer one ended the program).
      {"Die Flotte (8 Schiffe mit Waren aus dem fernen Sueden und aus dem Westen) legt an",
       "Einheit 8 Schiffe mit Waren aus dem fernen Sueden und a... nicht gefunden!"},
      {"Ein Zug (12 Wagen, beladen mit Eisen, Holz und Steinen aus den Bergen des Nordens",
       "Einheit 12 Wagen, beladen mit Eisen, Holz und Steinen a... nicht gefunden!"},
      {"Die Schar (9 Reiter zu Pferde, mit Speeren, Schilden, Bogen!!) zieht vorbei",
       "Einheit 9 Reiter zu Pferde, mit Speeren, Schilden, Bogen!! nicht gefunden!"},
      {"Die Schar (9 Reiter zu Pferd, mit Speeren, Schilden und Boegen) zieht vorbei",
       "Einheit 9 Reiter zu Pferd, mit Speeren, Schilden und Bo... nicht gefunden!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Until_Wait([&c] { Unit_In_Line(c.line); });
    EXPECT_TRUE(Shows(c.message));
    EXPECT_TRUE(shown.empty());
    // A key closes the box, and the program goes on.
    Toolkit_Init(50, false);
    Explode.enabled = false;
    hb->Push_Key(platform::C_ENTER);
    EXPECT_NO_THROW(Unit_In_Line(c.line));
    // The single Enter was used up, so the box did open and one key was enough to close it.
    EXPECT_EQ(hb->Pending(), 0u);
  }
}

TEST_F(Unit_Jump, UnsortedUnitListsAreSortedFirst) {
  int sorted = 0;
  ASSERT_TRUE(Goto_Region(2, 1));
  // Goto_Region has to come first, as it loads the region into World.Region; Replace then writes
  // the changed buffer back to the record.
  World.Region.Unit_Order = Unit_Order_Unsorted;
  World.LRegion->Replace();
  Map_Hooks.sort_units = [&sorted] {
    // Stands in for the unit list's sort: unit 7 first.
    ++sorted;
    THMListe* u = World.Region.Own_Units;
    u->GoBottom();
    // World.Einheit is the buffer of the current record and changes with every move in the list,
    // so both units are copied out before they are written back in swapped order. Deleting the
    // last record before appending the first keeps the list at two units.
    TEinheit last = World.Einheit;
    u->Delete();
    u->GoTop();
    TEinheit first = World.Einheit;
    World.Einheit = last;
    u->Replace();
    World.Einheit = first;
    u->Appende();
    World.Region.Unit_Order = 4;
    World.LRegion->Replace();
  };
  Unit_In_Line("Sieben (7)");
  EXPECT_EQ(sorted, 1);
  ASSERT_EQ(shown.size(), 1u);
  // Unit 7 stood second before the hook ran; a position looked up before sorting would give 2.
  EXPECT_EQ(shown[0].start, 1) << "the position after sorting";
}

// ------------------------------------------------------------ list screens

TEST_F(Browse, EmptyListScreensSaySo) {
  const struct {
    void (*screen)();
    const char* message;
  } cases[] = {
      {Show_Meldungen, "Keine Meldungen vorhanden."},   {Show_Ereignisse, "Keine Ereignisse aufgetreten."},
      {Show_Kaempfe, "Keine Kaempfe aufgetreten."},     {Show_Fehler, "Keine Fehler aufgetreten."},
      {Show_Adressen, "Keine Adressen vorhanden."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Until_Wait(c.screen);
    EXPECT_TRUE(Shows(c.message));
  }
}

TEST_F(Browse, ListScreensShowTheirListAndJumpToUnits) {
  Region(4, 4, "Dorf");
  Unit(true, 12, "Hans");
  // Away from the unit's region at (4, 4), so the jump can't rest on the unit being in the current
  // region.
  Cursor(0, 0);
  // Pointers to members let one table cover five lists of the world, each with the screen that
  // shows it.
  const struct {
    THMListe* TWorld::*list;
    void (*screen)();
    const char* title;
    TExplode_Rect source;
    bool jumps;
  } cases[] = {
      {&TWorld::LMeldungen, Show_Meldungen, "Meldungen", {62, 36, 69, 38}, true},
      {&TWorld::LEreignisse, Show_Ereignisse, "Ereignisse", {70, 36, 77, 38}, true},
      {&TWorld::LKampf, Show_Kaempfe, "Kaempfe", {70, 36, 77, 38}, true},
      {&TWorld::LFehler, Show_Fehler, "Fehler", {61, 35, 78, 48}, true},
      {&TWorld::LAdressen, Show_Adressen, "Adressen (nur, wenn Befehl FINDE ALLES gegeben wurde)", {62, 36, 69, 38},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The unit stands in the second line, so Down must work before Enter. On "Vorwort", which
    // names no unit, Enter would bring up a message box and the input would run out.
    Fill(World.*c.list, {"Vorwort", "Hans (12) verdient 20 Silber."});
    Toolkit_Init(50, false);
    Explode.enabled = false;
    Until_Wait(c.screen);
    EXPECT_TRUE(Shows(c.title));
    EXPECT_TRUE(Shows(c.jumps ? "ESC: Zurück    ENTER: Einheit suchen" : "ESC: Zurück"));
    // The screens set this rectangle even while the effect itself is switched off.
    EXPECT_EQ(Explode.default_source.x1, c.source.x1);
    EXPECT_EQ(Explode.default_source.y2, c.source.y2);

    Toolkit_Init(50, false);
    Explode.enabled = false;
    shown.clear();
    // Taken after the toolkit reset and right before the call, so the comparison covers only what
    // the screen itself pushes and pops.
    const size_t mouse_levels = Input.stack.size();
    hb->Push_Ext(platform::K_DOWN);
    hb->Push_Key(C_ENTER);
    c.screen();
    // The address list holds the same line with a unit number, yet Enter there must not jump.
    EXPECT_EQ(shown.size(), c.jumps ? 1u : 0u);
    EXPECT_EQ(Input.stack.size(), mouse_levels) << "the mouse areas are given back";
  }
}

// ------------------------------------------------------------ region lines

class Region_Lines : public Browse {
 protected:
  // The first character of an object line is its key: R for the description, S for ships, B for
  // castles, H for prices. Each region screen shows the lines of its own letter with that letter
  // removed.
  void SetUp() override {
    Browse::SetUp();
    Region(3, 4, "Hafen");
    Unit(true, 12, "Kapitaen");
    Unit(false, 99, "Burgherr");
    Object_Line("RRegionsname : Hafen");
    Object_Line("RBeschreibung: Ein kleiner Hafen.");
    Object_Line("R");
    Object_Line("RSilber pro Bauer:        $10");
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // "\x3225" would be read as one character. The line is the key H, the goods code 0x32 and the
    // price 25.
    Object_Line("H\x32" "25");
    Object_Line("SSchiff (17), Boot 100%");
    Object_Line("S  Name   : Kahn");
    Object_Line("S  Kapitän: Einheit (12), Partei (42)"_cp);
    Object_Line("S");
    Object_Line("BBurg (3), Groesse: 10, Turm");
    Object_Line("B  Burgherr  : Einheit (99), Partei (7)");
    Object_Line("B");
    Region(5, 5, "Leer");
    Region(6, 6, "Alt", '-', 301);
    // Adding regions leaves the last one current, so the cursor goes back to the harbour.
    Cursor(3, 4);
  }
};

TEST_F(Region_Lines, ShipsWithoutTheirKeyLetter) {
  Until_Wait(Show_Ships);
  // Four lines: the window of five rows, t = 22.
  EXPECT_EQ(Cells(3, 22, 40, 26),
            "Schiff (17), Boot 100%                \n"
            "  Name   : Kahn                       \n"
            "  Kapitän: Einheit (12), Partei (42)  \n"
            "                                      \n"
            "                                      ");
  EXPECT_TRUE(Shows("Schiffe"));
  EXPECT_TRUE(Shows("ESC: Zurück    ENTER: Einheit suchen"));
  EXPECT_EQ(Explode.default_source.x1, 70);
  EXPECT_EQ(Explode.default_source.y1, 27);
}

TEST_F(Region_Lines, EnterOnALineJumpsToItsUnit) {
  // The captain, own unit 12, is in the third ship line, two Downs from the top; the lord of the
  // castle, foreign unit 99, is in the second castle line.
  const struct {
    void (*screen)();
    int downs;
    bool own;
  } cases[] = {{Show_Ships, 2, true}, {Show_Castles, 1, false}};
  for (const auto& c : cases) {
    shown.clear();
    Cursor(3, 4);
    for (int i = 0; i < c.downs; ++i) hb->Push_Ext(platform::K_DOWN);
    hb->Push_Key(C_ENTER);
    c.screen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].own, c.own);
  }
  // The description has no unit jump.
  shown.clear();
  Cursor(3, 4);
  hb->Push_Key(C_ENTER);
  Show_Description();
  EXPECT_TRUE(shown.empty());
}

TEST_F(Region_Lines, DescriptionKeepsItsEmptyLine) {
  Until_Wait(Show_Description);
  // The third of the four R lines is the bare key letter and must stay as an empty row between its
  // neighbours; the fifth row is only the minimum height of the window. The read stops after 30
  // columns, which is why "Hafen." loses its last two characters here.
  EXPECT_EQ(Cells(3, 22, 32, 26),
            "Regionsname : Hafen           \n"
            "Beschreibung: Ein kleiner Hafe\n"
            "                              \n"
            "Silber pro Bauer:        $10  \n"
            "                              ");
  EXPECT_TRUE(Shows("Beschreibung der Region"));
}

TEST_F(Region_Lines, RegionWithoutSuchLinesSaysSo) {
  const struct {
    void (*screen)();
    const char* message;
  } cases[] = {
      {Show_Ships, "Keine Schiffe in dieser Region."},
      {Show_Castles, "Keine Burgen in dieser Region."},
      {Show_Description, "Keine nähere Beschreibung für diese Region vorhanden."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Toolkit_Init(50, false);
    Explode.enabled = false;
    // This region belongs to the current report but has no object lines, so each screen answers
    // with its message instead of a list.
    Cursor(5, 5);
    Until_Wait(c.screen);
    EXPECT_TRUE(Shows(c.message));
  }
}

TEST_F(Region_Lines, OnlyForRegionsOfTheCurrentReport) {
  // The one number serves as both coordinates: (6, 6) and (9, 9).
  for (int16_t x : {6, 9}) {  // an older region, an empty position
    Cursor(x, x);
    const std::string before = Screen_Text();
    // No key is queued, so a screen that opened a window or a message here would run out of input;
    // all three have to return at once.
    Show_Ships();
    Show_Castles();
    Show_Description();
    EXPECT_EQ(Screen_Text(), before);
  }
}

TEST_F(Region_Lines, TheTemporaryListIsGone) {
  // The world's own lists are alive as well, so the count is compared with its value before the
  // call and not with zero. Escape leaves the screen without a choice, and the list built for the
  // castle lines must be freed on that way out too.
  const int32_t alive = HeapMana.lists_alive;
  hb->Push_Key(C_ESC);
  Show_Castles();
  EXPECT_EQ(HeapMana.lists_alive, alive);
}

}  // namespace
