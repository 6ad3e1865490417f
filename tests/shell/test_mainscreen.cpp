// The main screen: windows, buttons and areas, the dispatch table with its
// conditions, and the main loop with keys and the mouse.
#include "tests/views/map_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <utility>

#include "client/settings/config.h"
#include "client/shell/mainscreen.h"
#include "client/store/regionindex.h"
#include "tests/support/scratch_dir.h"

namespace {

class Main_Test : public Map_Test {
 protected:
  std::vector<std::string> calls;
  bool save_succeeds = true;  // what the fake orders writer answers

  void SetUp() override {
    Map_Test::SetUp();
    Main_Commands_Init();
    // The code is year times 100 plus month, so 305 is May of year 3, the month the map title has
    // to show.
    World.Turn_Code = 305;
    // The returned handler keeps only the pointer to its text, so the text must outlive it; string
    // literals do.
    auto log = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
    // The wrapper redraws after the handler has run, which is why the logs show "form" followed by
    // "panel".
    Main_Command("region form").run = Then_Redraw_Map(log("form"));
    Main_Command("region form terrain").run = Then_Redraw_Map(log("form terrain"));
    for (const char* name : {"make ocean", "castles", "ships", "description", "trade", "messages"})
      Main_Command(name).run = log(name);
    // save_succeeds is read when the command runs, so a test can still change it after SetUp.
    Main_Command("save orders").run = Save_Orders([this] {
      calls.push_back("write orders");
      return save_succeeds;
    });
    Map_Hooks.show_units = [this](bool own, int start) {
      calls.push_back(std::string(own ? "own units " : "foreign units ") + std::to_string(start));
    };
    Map_Hooks.panel = log("panel");
    Add(0, 0, [](TRegion& r) {
      r.Name = "Mitte";
      r.Own_Persons = 4;
      r.Own_Silver = 100;
      // Three different numbers, so that the peasant history test can tell which field ends up in
      // which line.
      r.Peasants = 140;
      r.Peasants_Before = 120;
      r.Peasants_Now = 130;
    });
    Add(1, 0, [](TRegion& r) { r.Status = 0; });
    Add(2, 0, [](TRegion& r) { r.Status = 301; r.Own_Persons = 2; });
    Add(0, 1);
  }

  // Empties the log after building, so that calls holds only what the main loop causes.
  void Build() {
    Build_Main_Screen(0, 0);
    calls.clear();
  }
  // Runs the main loop on the keys queued; true when it ended by itself,
  // false when it waited for more input.
  bool Run() {
    // The headless screen throws Input_Exhausted when the program waits and no key is queued. A
    // test that ends while a box is open relies on this: the box is still on the screen and can be
    // read afterwards.
    try {
      Main_Loop();
      return true;
    } catch (const platform::Input_Exhausted&) {
      return false;
    }
  }
};

TEST(Main_Screen, MapTitleNamesMonthAndYear) {
  EXPECT_EQ(Map_Title(301), "Karte von Atlantis im Januar des Jahres 3");
  // Screen texts are in code page 437, so the expected text with its umlaut has to be converted
  // before the comparison.
  EXPECT_EQ(Map_Title(1203), cp437::From_Utf8("Karte von Atlantis im März des Jahres 12"));
  EXPECT_EQ(Map_Title(112), "Karte von Atlantis im Dezember des Jahres 1");
}

TEST_F(Main_Test, InitialCentreIsConfiguredOrTheStartRegion) {
  World.Start_Region = {7, -2};
  int16_t x = 0, y = 0;
  Initial_Centre(3, 4, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // 10000 in either coordinate means that no centre is configured. The other coordinate is then
  // ignored as well, and both come from the start region.
  Initial_Centre(10000, 4, x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -2);
  Initial_Centre(3, 10000, x, y);
  EXPECT_EQ(x, 7);
}

TEST_F(Main_Test, ScreenHasThreeWindowsAndTheButtons) {
  Build();
  // Map window frame and title.
  EXPECT_EQ(Text(2, 8, 2, 8), "█");
  EXPECT_EQ(Text(58, 48, 58, 48), "█");
  EXPECT_NE(Text(3, 9, 57, 9).find("Karte von Atlantis im Mai des Jahres 3"), std::string::npos);
  EXPECT_NE(Text(63, 3, 76, 3).find("Region"), std::string::npos);
  // The menu with its buttons.
  EXPECT_EQ(Text(61, 35, 78, 48),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "▐┌──────┐┌──────┐▌\n"
            "▐│Meldng││Ereign│▌\n"
            "▐└──────┘└──────┘▌\n"
            "▐┌──────┐┌──────┐▌\n"
            "▐│Fehler││Statis│▌\n"
            "▐└──────┘└──────┘▌\n"
            "▐┌──────┐┌──────┐▌\n"
            "▐│Finden││Konfig│▌\n"
            "▐└──────┘└──────┘▌\n"
            "▐┌──────┐┌──────┐▌\n"
            "▐│Hilfe ││ Ende │▌\n"
            "▐└──────┘└──────┘▌\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  // These two buttons stand above the menu, outside its frame, so the block compared before does
  // not contain them.
  EXPECT_EQ(Text(62, 30, 77, 32), "┌──────┐┌──────┐\n│ Edit ││Handel│\n└──────┘└──────┘");
  // One area per map cell and one per button.
  EXPECT_EQ(Input.current.areas.size(), 36u + 14u);
  // The cursor on the centre, the anchor with it, the panel shown.
  EXPECT_EQ(Map_View.cursor_x, 0);
  EXPECT_EQ(Map_View.anchor_x, 0);
  // The centre goes into the third of six columns, so the leftmost column shows 0 - 2 = -2.
  EXPECT_EQ(Map_View.left_x, -2);
  EXPECT_EQ(Cell_At(Cell_Screen_Col(0), Cell_Screen_Row(0) - 1).attr, Cursor_Attr);
  // The grid in white on the map background, the cells' texts in black.
  EXPECT_EQ(Cell_At(3, 11).attr, 0x3F);
  EXPECT_EQ(Cell_At(Cell_Screen_Col(0), Cell_Screen_Row(0) + 2).attr, 0x30);
}

// A map cell's area code is its column times 100 plus its row, and button codes stay below 101.
// Code 402 is column 4, row 2: it covers columns 31 to 38 and rows 18 to 22, because cells repeat
// every 9 columns and 6 rows and the grid line between them belongs to no area.
TEST_F(Main_Test, MenuBarAreasCoverTheCellInteriors) {
  Build();
  int cells = 0;
  for (const auto& a : Input.current.areas) {
    if (a.code <= 100) continue;
    ++cells;
    const int c = a.code / 100, r = a.code % 100;
    EXPECT_EQ(a.x1, 4 + 9 * (c - 1));
    EXPECT_EQ(a.x2, a.x1 + 7);
    EXPECT_EQ(a.y1, 12 + 6 * (r - 1));
    EXPECT_EQ(a.y2, a.y1 + 4);
    EXPECT_EQ(a.mask, 22);
  }
  // Without this count the test would pass even if no cell had an area.
  EXPECT_EQ(cells, 36);
}

// A character key carries its code in ch; a function or cursor key has ch 0 and is known by its
// scan code. A ';' has the character code 59, which is also the scan code of F1, so the two fields
// must not be mixed.
TEvent Key_Event(uint8_t ch, uint8_t scan = 0) {
  TEvent ev;
  ev.kind = Event_Key;
  ev.ch = ch;
  ev.scan = scan;
  return ev;
}
TEvent Button_Event(int code) {
  TEvent ev;
  ev.kind = Event_Mouse;
  ev.code = code;
  ev.mask = Mask_Left_Up;
  return ev;
}

// One event together with the cursor region and zoom level it meets, and the name of the command
// that should answer.
struct Dispatch_Case {
  const char* what;
  TEvent ev;
  int16_t cursor_x, cursor_y;  // (0,0) status 1, (1,0) status 0, (2,0) 301, (5,5) none
  int zoom;
  const char* command;  // "" for none
};

// The condition can differ between the inputs of one command: Enter on a neighbour still leads to
// "own units", but the button with code 3 does nothing there. The same holds for capitals and
// small letters, which may be bound to different commands, as with 's' and 'S'.
TEST_F(Main_Test, ConditionsAreCheckedBeforeTheAction) {
  const Dispatch_Case cases[] = {
      {"d on the current report", Key_Event('d'), 0, 0, 3, ""},
      {"d on a neighbour", Key_Event('d'), 1, 0, 3, "region form"},
      {"d on an empty position", Key_Event('d'), 5, 5, 3, "region form"},
      {"D on an earlier turn", Key_Event('D'), 2, 0, 3, "region form terrain"},
      {"Edit on the current report", Button_Event(13), 0, 0, 3, ""},
      {"Edit on a neighbour", Button_Event(13), 1, 0, 3, "region form"},
      {"Ctrl-O on the current report", Key_Event(15), 0, 0, 3, ""},
      {"Ctrl-O on a neighbour", Key_Event(15), 1, 0, 3, "make ocean"},
      {"b on a neighbour", Key_Event('b'), 1, 0, 3, ""},
      {"B on the current report", Key_Event('B'), 0, 0, 3, "castles"},
      {"s on an earlier turn", Key_Event('s'), 2, 0, 3, ""},
      {"S anywhere", Key_Event('S'), 5, 5, 3, "next ship"},
      {"r on the current report", Key_Event('r'), 0, 0, 3, "description"},
      {"h on a neighbour", Key_Event('h'), 1, 0, 3, ""},
      {"H on an earlier turn", Key_Event('H'), 2, 0, 3, "trade"},
      {"Handel on an empty position", Button_Event(5), 5, 5, 3, ""},
      {"< on a neighbour", Key_Event('<'), 1, 0, 3, ""},
      {"> on the current report", Key_Event('>'), 0, 0, 3, "party in all regions"},
      {"Enter on a neighbour goes to the unit screen", Key_Event(13, 28), 1, 0, 3, "own units"},
      {"own persons button on a neighbour", Button_Event(3), 1, 0, 3, ""},
      {"foreign persons button on the report", Button_Event(4), 0, 0, 3, "foreign units"},
      {"+ at level 3", Key_Event('+'), 0, 0, 3, ""},
      {"+ at level 2", Key_Event('+'), 0, 0, 2, "zoom in"},
      {"- at level 1", Key_Event('-'), 0, 0, 1, ""},
      {"- at level 3", Key_Event('-'), 0, 0, 3, "zoom out"},
      {"F1", Key_Event(0, 59), 0, 0, 3, "help"},
      {"; is not F1", Key_Event(';', 39), 0, 0, 3, ""},
      {"F6 has no entry", Key_Event(0, 64), 0, 0, 3, ""},
      {"Up", Key_Event(0, 72), 0, 0, 3, "cursor up"},
      {"Ctrl-Minus", Key_Event(31), 0, 0, 3, "overview map"},
      {"Ende", Button_Event(1), 0, 0, 3, "leave"},
      {"Esc", Key_Event(27, 1), 0, 0, 3, "leave"},
      {"a map cell", Button_Event(305), 0, 0, 3, "map mouse"},
      {"an unknown area", Button_Event(15), 0, 0, 3, ""},
      {"automatic orders area", Button_Event(16), 0, 0, 3, "generate auto orders"},
  };
  for (const auto& c : cases) {
    Set_Zoom(static_cast<uint8_t>(c.zoom));
    // The conditions look at the region under the cursor, so it has to be placed before Dispatch
    // is asked. No screen needs to be built for that.
    Frame_Region(c.cursor_x, c.cursor_y, Cursor_Attr);
    const TMain_Command* command = Dispatch(c.ev);
    // Dispatch gives a null pointer both for an unbound input and for a condition that does not
    // hold; the table writes both as an empty name.
    EXPECT_EQ(command ? command->name : "", c.command) << c.what;
  }
}

// Every key and button of the main screen with the command it asks for, on
// a region where the command's condition holds: (0,0) is described by the
// report, (1,0) only a neighbour.
TEST_F(Main_Test, EveryKeyAndButtonAsksForItsCommand) {
  struct Case {
    TEvent ev;
    const char* command;
    // Set for commands that are refused on a region with full details, so they are tried on (1,0)
    // instead of (0,0).
    bool on_neighbour = false;
  };
  namespace k = platform;
  const Case cases[] = {
      {Key_Event(0, k::K_F1), "help"},
      {Key_Event(0, k::K_F2), "messages"},
      {Key_Event(0, k::K_F3), "events"},
      {Key_Event(0, k::K_F4), "battles"},
      {Key_Event(0, k::K_F5), "errors"},
      {Key_Event(0, k::K_F7), "ship highlight"},
      {Key_Event(0, k::K_F8), "all units toggle"},
      {Key_Event(0, k::K_F9), "statistics"},
      {Key_Event(0, k::K_F10), "addresses"},
      {Key_Event(0, k::K_UP), "cursor up"},
      {Key_Event(0, k::K_LEFT), "cursor left"},
      {Key_Event(0, k::K_RIGHT), "cursor right"},
      {Key_Event(0, k::K_DOWN), "cursor down"},
      {Key_Event(2), "peasant view"},
      {Key_Event(4), "index check"},
      {Key_Event(5), "client commands"},
      {Key_Event(11), "comments"},
      {Key_Event(13), "own units"},
      {Key_Event('e'), "own units"},
      {Key_Event(14), "next commented"},
      {Key_Event(15), "make ocean", true},
      {Key_Event(19), "save orders"},
      {Key_Event(20), "income"},
      {Key_Event(21), "unit number export"},
      {Key_Event(23), "one order for all"},
      {Key_Event(26), "peasant history"},
      {Key_Event(27), "leave"},
      {Key_Event(31), "overview map"},
      {Key_Event('+'), "zoom in"},
      {Key_Event('-'), "zoom out"},
      {Key_Event('<'), "party in region"},
      {Key_Event('>'), "party in all regions"},
      {Key_Event('A'), "remove auto orders"},
      {Key_Event('a'), "generate auto orders"},
      {Key_Event('B'), "castles"},
      {Key_Event('b'), "castles"},
      {Key_Event('C'), "colour editor"},
      {Key_Event('c'), "palette"},
      {Key_Event('D'), "region form terrain", true},
      {Key_Event('d'), "region form", true},
      {Key_Event('E'), "foreign units"},
      {Key_Event('F'), "find"},
      {Key_Event('f'), "find"},
      {Key_Event('H'), "trade"},
      {Key_Event('h'), "trade"},
      {Key_Event('I'), "map import"},
      {Key_Event('i'), "map import"},
      {Key_Event('K'), "configuration"},
      {Key_Event('k'), "configuration"},
      {Key_Event('M'), "mark box"},
      {Key_Event('m'), "mark"},
      {Key_Event('N'), "previous own"},
      {Key_Event('n'), "next own"},
      {Key_Event('P'), "letters"},
      {Key_Event('p'), "letters"},
      {Key_Event('R'), "description"},
      {Key_Event('r'), "description"},
      {Key_Event('S'), "next ship"},
      {Key_Event('s'), "ships"},
      {Key_Event('X'), "box text export"},
      {Key_Event('x'), "map export"},
      {Key_Event('W'), "html map"},
      {Key_Event('w'), "html map"},
      {Button_Event(1), "leave"},
      {Button_Event(2), "help"},
      {Button_Event(3), "own units"},
      {Button_Event(4), "foreign units"},
      {Button_Event(5), "trade"},
      {Button_Event(6), "configuration"},
      {Button_Event(7), "find"},
      {Button_Event(8), "castles"},
      {Button_Event(9), "ships"},
      {Button_Event(10), "events"},
      {Button_Event(11), "messages"},
      {Button_Event(12), "errors"},
      {Button_Event(13), "region form", true},
      {Button_Event(14), "statistics"},
      {Button_Event(16), "generate auto orders"},
      {Button_Event(101), "map mouse"},
  };
  // Level 2 is the one where both zoom commands are allowed: "zoom in" is refused at level 3 and
  // "zoom out" at level 1.
  Set_Zoom(2);
  for (const auto& c : cases) {
    Frame_Region(c.on_neighbour ? 1 : 0, 0, Cursor_Attr);
    const TMain_Command* command = Dispatch(c.ev);
    // ch and scan are bytes, which a stream would print as characters, so they are converted to
    // int first.
    EXPECT_EQ(command ? command->name : "", c.command) << "key " << int(c.ev.ch) << "/" << int(c.ev.scan)
                                                       << " area " << c.ev.code;
  }
}

// A key or an area bound twice would only ever reach the first of its
// commands.
TEST_F(Main_Test, NoKeyOrAreaBelongsToTwoCommands) {
  // The kind of input is part of the key, because key code 5 (Ctrl-E) and button code 5 are
  // different things and may both be bound.
  std::set<std::pair<int, int>> bound;
  std::set<std::string_view> names;
  for (const auto& c : Main_Commands) {
    // Main_Command finds an entry by its name, so a second entry of the same name could not be
    // told apart from the first.
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    for (const auto& b : c.bindings)
      EXPECT_TRUE(bound.insert({static_cast<int>(b.input), b.code}).second)
          << c.name << ": " << static_cast<int>(b.input) << " " << b.code;
  }
}

TEST_F(Main_Test, HandlersAreReplacedByTheCommandsName) {
  Main_Command("statistics").run = [this] { calls.push_back("statistics"); };
  // A handler may take the event or leave it out. "map mouse" needs it, since the area code tells
  // which cell was hit and the mask whether the button went down or up.
  Main_Command("map mouse").run = [this](const TEvent& ev) {
    calls.push_back("cell " + std::to_string(ev.code) + " mask " + std::to_string(ev.mask));
  };
  Build();
  b->Push_Ext(platform::K_F9);
  // Column 33, row 20 lies in the cell of column 4, row 2, hence code 402. One click reaches the
  // handler twice, with mask 2 for the press and mask 4 for the release.
  b->Push_Click(4 + 9 * 3 + 2, 12 + 6 * 1 + 2);  // press and release
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(calls, (std::vector<std::string>{"statistics", "cell 402 mask 2", "cell 402 mask 4"}));
  // A misspelt name throws instead of adding a new entry, so a handler cannot be attached to a
  // command that does not exist.
  EXPECT_THROW(Main_Command("no such command"), std::out_of_range);
}

TEST_F(Main_Test, EscAndTheEndButtonLeaveTheLoop) {
  Build();
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  b->Push_Click(72, 46);  // " Ende "
  EXPECT_TRUE(Run());
  b->Push_Click(64, 46);  // "Hilfe " opens the help instead
  b->Push_Key(27, 1);     // ends the help
  // The Esc is used up by the help, so the main loop goes on and waits for a key that never comes.
  EXPECT_FALSE(Run());
}

// The first 'd' leaves no trace in the log, not even a redraw. The move to the right logs "panel"
// alone, and each form after it logs its own name and then "panel".
TEST_F(Main_Test, RegionFormOnlyWhereTheReportHasNoDetails) {
  Build();
  b->Push_Key('d');                 // current report: nothing
  b->Push_Ext(platform::K_RIGHT);   // to (1, 0), a neighbour
  b->Push_Key('d');
  b->Push_Key('D');
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(calls, (std::vector<std::string>{"panel", "form", "panel", "form terrain", "panel"}));
}

// The cursor region is loaded into World.Region after the event. Where the map has no record, as
// at (0,2), the buffer still gets the cursor's coordinates, with status -1 to mark it as empty.
TEST_F(Main_Test, AfterEachEventTheCursorRegionIsCurrent) {
  Build();
  b->Push_Ext(platform::K_DOWN);
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(World.Region.X, 0);
  EXPECT_EQ(World.Region.Y, 1);
  EXPECT_EQ(World.Region.Status, 1);
  b->Push_Ext(platform::K_DOWN);
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(World.Region.Y, 2);
  EXPECT_EQ(World.Region.Status, -1);
}

TEST_F(Main_Test, PeasantHistoryBox) {
  Build();
  // 26 is Ctrl-Z. The box waits for a key, so the loop runs out of input while the box is still
  // shown.
  b->Push_Key(26);
  EXPECT_FALSE(Run());
  const std::string shown = b->Text(1, 1, 80, 50);
  for (const char* line : {"Region 0/0", "blr   :120", "bsave :130", "b now :140"})
    EXPECT_NE(shown.find(line), std::string::npos) << line;
}

TEST_F(Main_Test, PeasantHistoryOfAnEmptyPositionIsUnknown) {
  // The last record of the list has a history of its own.
  Add(3, 0, [](TRegion& r) {
    // Numbers that appear nowhere else on the screen, so finding one of them below would prove
    // that a record read earlier shows through.
    r.Peasants = 900;
    r.Peasants_Before = 700;
    r.Peasants_Now = 800;
  });
  Build();
  Frame_Region(5, 5, Cursor_Attr);
  b->Push_Key(26);
  EXPECT_FALSE(Run());
  const std::string shown = b->Text(1, 1, 80, 50);
  // An unknown history is shown as -1 for the two earlier counts and 0 for the present one.
  for (const char* line : {"Region 5/5", "blr   :-1", "bsave :-1", "b now :0"})
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  for (const char* line : {"700", "800", "900"}) EXPECT_EQ(shown.find(line), std::string::npos) << line;
}

TEST_F(Main_Test, SaveWritesTheOrdersAndSaysSo) {
  Build();
  b->Push_Key(19);
  EXPECT_FALSE(Run());
  EXPECT_EQ(calls, (std::vector<std::string>{"write orders"}));
  EXPECT_NE(b->Text(1, 1, 80, 50).find("Befehle gespeichert"), std::string::npos);
}

TEST_F(Main_Test, AFailedSaveIsNotReportedAsSaved) {
  save_succeeds = false;
  Build();
  Frame_Region(1, 0, Cursor_Attr);
  // Loads (0,1) into the region buffer while the cursor stays on (1,0). If the command left the
  // buffer as it found it, the checks at the end would see (0,1) with status 1.
  Goto_Region(0, 1);  // the buffer elsewhere: the cursor region is reloaded
  b->Push_Key(19);
  EXPECT_FALSE(Run());
  EXPECT_EQ(calls, (std::vector<std::string>{"write orders"}));
  EXPECT_EQ(b->Text(1, 1, 80, 50).find("Befehle gespeichert"), std::string::npos);
  EXPECT_EQ(World.Region.X, 1);
  EXPECT_EQ(World.Region.Status, 0);
}

// Region, unit and comment are built by hand, since the fixture has no units. Unit 77 goes into
// the list of (2,0), and the comment begins with its number, which ties the two together.
TEST_F(Main_Test, JumpToACommentedUnitOpensTheUnitList) {
  Goto_Region(2, 0);
  World.Region.Own_Units = Create_Unit_List(true, "Alt");
  World.Einheit = TEinheit{};
  World.Einheit.Number = 77;
  World.Region.Own_Units->Appende();
  World.Region.Status = 1;
  // Writes the changed buffer back to the region list; without it the new unit list would be lost
  // as soon as another region is loaded.
  World.LRegion->Replace();
  World.Bemerkung = "77 wartet auf Silber";
  World.LBemerkung->Appende();
  Build();
  b->Push_Key(14);  // Ctrl-N
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.cursor_x, 2);
  // With the cursor on column 2 in the third of six cells, the left edge is 2 - 2 = 0.
  EXPECT_EQ(Map_View.left_x, 0);  // re-centred
  EXPECT_EQ(calls, (std::vector<std::string>{"panel", "own units 1"}));
}

TEST_F(Main_Test, ShipJumpRecentres) {
  Goto_Region(2, 0);
  World.Region.Foreign_Ship = true;
  World.LRegion->Replace();
  Build();
  // From -2 the six columns reach up to 3, so region 2 is already in view. The jump has to centre
  // it all the same.
  Map_View.left_x = -2;
  b->Push_Key('S');
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.cursor_x, 2);
  EXPECT_EQ(Map_View.left_x, 0);
}

TEST_F(Main_Test, MouseOnCellsMovesTheCursorAtEachZoomLevel) {
  Build();
  // Level 3: cell column 4, row 2 is (1, -1).
  b->Push_Click(4 + 9 * 3 + 2, 12 + 6 * 1 + 2);
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.cursor_x, 1);
  EXPECT_EQ(Map_View.cursor_y, -1);
  // Level 2 after "-": origin (1 - 4, -1 - 4); cell column 1, row 1.
  b->Push_Key('-');
  // The top left cell, which at level 2 shows (1 - 4, -1 - 4) = (-3,-5).
  b->Push_Click(4, 12);
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.zoom, 2);
  // Level 2 shows 9 x 9 cells; the 14 buttons do not change with the zoom.
  EXPECT_EQ(Input.current.areas.size(), 81u + 14u);
  EXPECT_EQ(Map_View.cursor_x, -3);
  EXPECT_EQ(Map_View.cursor_y, -5);
  // Level 1 after "-" again: 27 x 18 cells; back with "+" twice.
  b->Push_Key('-');
  // Zooming keeps the cursor region, and the map is centred on it, so a click on the centre cell
  // must leave (-3,-5) as it is. Cells are 2 columns by 2 rows here, which puts the click on
  // column 30, row 28.
  b->Push_Click(4 + 2 * 13, 12 + 2 * 8);  // the centre cell
  b->Push_Key('+');
  b->Push_Key('+');
  // Two steps reach level 3 already; the third finds its condition not met and changes nothing.
  b->Push_Key('+');
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.zoom, 3);
  EXPECT_EQ(Input.current.areas.size(), 36u + 14u);
  EXPECT_EQ(Map_View.cursor_x, -3);
  EXPECT_EQ(Map_View.cursor_y, -5);
}

TEST_F(Main_Test, LeftHeldRightReleasedMarksTheRegionUnderTheMouse) {
  Build();
  const int col = 4 + 9 * 3 + 2, row = 12 + 6 * 2 + 2;  // cell (4, 3): region (1, 0)
  // Four mouse states in a row: left down, right down as well, right up again, left up. Leaving
  // one out would turn the gesture into ordinary clicks.
  b->Push_Mouse(col, row, platform::Button_Left);
  b->Push_Mouse(col, row, platform::Button_Left | platform::Button_Right);
  b->Push_Mouse(col, row, platform::Button_Left);
  b->Push_Mouse(col, row, 0);
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Map_View.cursor_x, 1);
  // Reads the region back from the list, which shows that the mark was stored and not only drawn.
  // If the region were not found, the next check would look at another one, hence the ASSERT.
  ASSERT_TRUE(Goto_Region(1, 0));
  EXPECT_TRUE(World.Region.Marked);
  // The cursor moved to 1 but the anchor, the other corner of the box, stays where it was.
  EXPECT_EQ(Map_View.anchor_x, 0);
}

TEST_F(Main_Test, BoxExportIsNamedAfterCursorAndAnchor) {
  std::string name;
  Main_Command("box text export").run = Export_Box([&](const std::string& n) { name = n; });
  Build();
  // Set after Build, which puts the anchor on the centre together with the cursor.
  Map_View.anchor_x = -3;
  Map_View.anchor_y = 4;
  b->Push_Ext(platform::K_RIGHT);
  b->Push_Ext(platform::K_UP);
  b->Push_Key('X');
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  // The cursor comes first, then the anchor, without sorting them by size. Right and Up take the
  // cursor from (0,0) to (1,-1), since y grows downwards.
  EXPECT_EQ(name, "(1,-1,-3,4)");
}

TEST_F(Main_Test, ImportAsksForTheFileName) {
  std::vector<std::string> files;
  Main_Command("map import").run = Ask_Import([&](const std::string& f) { files.push_back(f); });
  Build();
  b->Push_Key('i');
  b->Push_Text("karte.txt\r");
  b->Push_Key('I');
  // The first Esc closes the file name prompt without calling the importer; the second one leaves
  // the main loop.
  b->Push_Key(27, 1);  // cancelled
  b->Push_Key(27, 1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(files, (std::vector<std::string>{"karte.txt"}));
}

}  // namespace

namespace {

// The main screen with the screens of the client wired in, in a scratch
// directory.
class Main_Wired_Test : public Map_Test {
 protected:
  // The working directory belongs to the whole process, so the old one is kept and restored for
  // the tests that follow.
  std::filesystem::path old_dir, dir;
  void SetUp() override {
    Map_Test::SetUp();
    old_dir = std::filesystem::current_path();
    dir = Make_Scratch_Dir(Test_Label("quarn_main"));
    // The orders file has a relative name, so the change of directory keeps it out of the
    // directory the tests were started in.
    std::filesystem::current_path(dir);
    Main_Commands_Init();
    World.Turn_Code = 305;
    World.Own_Party = 42;
    Add(0, 0, [](TRegion& r) { r.Name = "Mitte"; });
    Add(1, 0, [](TRegion& r) { r.Status = 0; r.Name = "Nachbar"; });
  }
  // The process leaves the scratch directory before it is removed, and the base fixture is taken
  // down last, in the reverse order of SetUp.
  void TearDown() override {
    std::filesystem::current_path(old_dir);
    Remove_Scratch_Dir(dir);
    Map_Test::TearDown();
  }
};

TEST_F(Main_Wired_Test, PanelFollowsTheCursor) {
  Build_Main_Screen(0, 0);
  EXPECT_NE(Text(62, 5, 77, 5).find("Mitte"), std::string::npos);
  b->Push_Ext(platform::K_RIGHT);
  b->Push_Key(27, 1);
  // Called directly: if the Esc did not end the loop, Input_Exhausted would escape and fail the
  // test.
  Main_Loop();
  EXPECT_NE(Text(62, 5, 77, 5).find("Nachbar"), std::string::npos);
}

TEST_F(Main_Wired_Test, ReportListsSayWhenTheyAreEmpty) {
  Build_Main_Screen(0, 0);
  b->Push_Ext(platform::K_F2);
  // The message waits for a key, so the exception comes while it is still on the screen.
  EXPECT_THROW(Main_Loop(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("Keine Meldungen vorhanden."), std::string::npos);
}

TEST_F(Main_Wired_Test, SaveWritesTheOrdersFile) {
  Build_Main_Screen(0, 0);
  b->Push_Key(19);
  EXPECT_THROW(Main_Loop(), platform::Input_Exhausted);
  EXPECT_NE(b->Text(1, 1, 80, 50).find("Befehle gespeichert"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("BEFEHLE.TXT"));
}

TEST_F(Main_Wired_Test, SaveThatCannotWriteSaysSoOnly) {
  const std::string configured = Settings.orders_name;
  // The directory "fehlt" is never created, so opening the file fails whatever rights the test
  // runs with.
  Settings.orders_name = (dir / "fehlt" / "BEFEHLE.TXT").string();
  Build_Main_Screen(0, 0);
  b->Push_Key(19);
  // The working notice swallows a key typed ahead; the second one answers
  // the message.
  b->Push_Key(platform::C_ENTER);
  b->Push_Key(platform::C_ENTER);
  EXPECT_THROW(Main_Loop(), platform::Input_Exhausted);
  // Settings is shared by all tests of the process. The check before this line is an EXPECT, which
  // does not return on failure, so the name is put back either way.
  Settings.orders_name = configured;
  // A failed save must not create the missing directory on its own.
  EXPECT_FALSE(std::filesystem::exists(dir / "fehlt"));
  EXPECT_EQ(b->Text(1, 1, 80, 50).find("Befehle gespeichert"), std::string::npos);
}

}  // namespace
