// The list picker: keys, type-ahead search, mouse, extra keys and results.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using namespace platform;

const std::vector<std::string> Names = {"Anton", "Berta", "  Bruno", "Caesar", "Berlin", "Dora",
                                        "Emil",  "Bremen", "Friedrich", "Gustav", "Heinrich", "Ida"};

std::string Name_Of(int i) { return Names[static_cast<size_t>(i - 1)]; }

std::string Numbered(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Item %03d", i);
  return buf;
}

class Picker_Test : public Toolkit_Test {};

TEST_F(Picker_Test, KeysMoveTheBarAndEndTheList) {
  struct Case {
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // (ch, scan)
    int result;
  } cases[] = {
      {{{C_ENTER, 0}}, 50},
      {{{0, K_DOWN}, {0, K_DOWN}, {C_ENTER, 0}}, 52},
      {{{C_TAB, 0}, {C_SPACE, 0}, {C_ENTER, 0}}, 52},
      {{{0, K_UP}, {0, K_SHIFT_TAB}, {C_ENTER, 0}}, 48},
      {{{0, K_PGDN}, {C_ENTER, 0}}, 60},
      {{{0, K_PGUP}, {0, K_PGUP}, {C_ENTER, 0}}, 30},
      {{{0, K_HOME}, {0, K_UP}, {C_ENTER, 0}}, 1},
      {{{0, K_END}, {0, K_DOWN}, {0, K_PGDN}, {C_ENTER, 0}}, 100},
      {{{C_ESC, 0}}, 0},
      {{{0, K_LEFT}}, -1},
      {{{0, K_RIGHT}}, -2},
  };
  for (const auto& c : cases) {
    Fresh();
    for (auto [ch, scan] : c.keys) hb->Push_Key(ch, scan);
    Pick_Area(3, 10, 40, 19, "");
    EXPECT_EQ(Pick_List(Numbered, 1, 100, 50), c.result) << int(c.keys[0].first) << "/" << int(c.keys[0].second);
    EXPECT_EQ(Pick.last_key.ch, c.keys.back().first);
    EXPECT_EQ(Pick.last_key.scan, c.keys.back().second ? c.keys.back().second : Pick.last_key.scan);
  }
}

TEST_F(Picker_Test, ShowsTheItemsWithTheBar) {
  Scr.out_attr = 0x1E;
  Set_Cursor(7, 7);
  const auto before = Scr.cells;
  Pick_Area(3, 10, 14, 14, "");
  Until_Wait([] { Pick_List(Numbered, 1, 100, 3); });
  EXPECT_EQ(Shown(3, 10, 14, 14),
            "Item 001    \n"
            "Item 002    \n"
            "Item 003    \n"
            "Item 004    \n"
            "Item 005    ");
  std::map<uint8_t, char> legend{{Colors.Normal(), '.'}, {Colors.Emphasis(), '#'}};
  EXPECT_EQ(Attrs(3, 11, 6, 13, legend), "....\n####\n....");
  Fresh();
  Scr.out_attr = 0x1E;
  Set_Cursor(7, 7);
  // scrolled: the bar on item 50 near the middle of the rectangle
  Pick_Area(3, 10, 14, 14, "");
  Key(C_ENTER);
  EXPECT_EQ(Pick_List(Numbered, 1, 100, 50), 50);
  EXPECT_EQ(Pick.top, 48);
  EXPECT_TRUE(Scr.cells == before);  // the screen under the list is back
  EXPECT_EQ(Scr.out_attr, 0x1E);
  EXPECT_EQ(Scr.cur_col, 7);
}

TEST_F(Picker_Test, TitleWidensTheRectangle) {
  Pick_Area(40, 20, 10, 5, "Titel");
  EXPECT_EQ(Pick.x1, 10);
  EXPECT_EQ(Pick.y1, 5);
  EXPECT_EQ(Pick.x2, 40);
  Pick_Area(10, 5, 20, 10, std::string(30, 't'));
  EXPECT_EQ(Pick.x2, 39);
  Pick_Area(60, 5, 70, 10, std::string(100, 't'));
  EXPECT_EQ(Pick.title.size(), 79u);
  EXPECT_EQ(Pick.x2, 79);
  Pick_Area(10, 5, 30, 8, "Gelaende");
  Until_Wait([] { Pick_List(Name_Of, 1, 12, 1); });
  EXPECT_EQ(Shown(10, 5, 30, 6), "      Gelaende       \nAnton                ");
}

TEST_F(Picker_Test, ALongTitleStaysInsideTheRectangle) {
  // widening never narrows a rectangle that reaches column 80
  Pick_Area(10, 5, 80, 10, std::string(75, 't'));
  EXPECT_EQ(Pick.x2, 80);
  // a title that cannot fit even at column 79 is cut to the rectangle, so
  // that the screen beyond it is not touched and the list leaves no trace
  Fresh();
  for (int y = 1; y <= 50; ++y) Put_Char(80, y, 'x', 0x07);
  const auto before = Scr.cells;
  Pick_Area(60, 10, 70, 15, std::string(30, 't'));
  ASSERT_EQ(Pick.x2, 79);
  Key(C_ESC);
  EXPECT_EQ(Pick_List(Name_Of, 1, 12, 1), 0);
  EXPECT_TRUE(Scr.cells == before);
  Fresh();
  Pick_Area(60, 10, 70, 15, std::string(30, 't'));
  Until_Wait([] { Pick_List(Name_Of, 1, 12, 1); });
  EXPECT_EQ(Shown(60, 10, 80, 10), std::string(20, 't') + " ");
}

TEST_F(Picker_Test, TypeAheadSearch) {
  struct Case {
    std::string typed;
    int start;
    int result;
  } cases[] = {
      {"b", 1, 2},   // Berta
      {"b", 2, 3},   // the next one, leading blanks skipped
      {"br", 1, 3},  // typed ahead: Bruno
      {"bre", 1, 8},
      {"bx", 1, 2},  // "BX" matches nothing, nor does "X" alone: the bar stays on Berta
      {"a", 5, 1},   // wraps around
      {"z", 4, 4},   // no match: the bar stays
  };
  for (const auto& c : cases) {
    Fresh();
    Pick_Area(3, 10, 40, 19, "");
    Text(c.typed);
    Key(C_ENTER);
    EXPECT_EQ(Pick_List(Name_Of, 1, 12, c.start), c.result) << c.typed << " from " << c.start;
  }
}

TEST_F(Picker_Test, ExtraKeysEndTheList) {
  Pick.extra_keys = {platform::Key{'?', 0, 0}, platform::Key{'!', 0, 0}, platform::Key{0, K_F2, 0},
                     platform::Key{C_CTRL_N, 0, 0}};
  struct Case {
    uint8_t ch, scan;
  } cases[] = {{'?', 0}, {'!', 0}, {0, K_F2}, {C_CTRL_N, 0}};
  for (const auto& c : cases) {
    Pick_Area(3, 10, 40, 19, "");
    hb->Push_Key(0, K_DOWN);
    hb->Push_Key(c.ch, c.scan);
    EXPECT_EQ(Pick_List(Name_Of, 1, 12, 5), 6);
    EXPECT_EQ(Pick.last_key.ch, c.ch);
    if (c.ch == 0) {
      EXPECT_EQ(Pick.last_key.scan, c.scan);
    }
  }
}

TEST_F(Picker_Test, MouseClicksAndDoubleClicks) {
  Pick_Area(3, 10, 40, 19, "");
  platform::Advance_Ticks(30);
  hb->Push_Click(10, 13);  // row 4 of the list: item 4
  hb->Push_Click(10, 14);
  hb->Push_Click(10, 14);
  EXPECT_EQ(Pick_List(Name_Of, 1, 12, 1), 5);
  EXPECT_EQ(Pick.last_key.ch, C_ENTER);

  hb->Push_Click(10, 12, Button_Right);
  EXPECT_EQ(Pick_List(Name_Of, 1, 12, 1), 0);

  // the rows above and below the list scroll it
  hb->Push_Click(10, 20);
  hb->Push_Click(10, 20);
  hb->Push_Click(10, 9);
  Key(C_ENTER);
  EXPECT_EQ(Pick_List(Name_Of, 1, 12, 1), 2);
  EXPECT_TRUE(Input.stack.empty());
}

TEST_F(Picker_Test, AClickLeftFromAnotherScreenIsNoRow) {
  for (int code : {0, 50, 99, 32769}) {
    Fresh();
    Pick_Area(3, 10, 40, 19, "");
    Stale_Click(code);
    Key(C_ENTER);
    EXPECT_EQ(Pick_List(Name_Of, 1, 12, 3), 3) << code;
  }
}

TEST_F(Picker_Test, AnEmptyRangeReturnsAtOnce) {
  Pick_Area(3, 10, 40, 19, "");
  EXPECT_EQ(Pick_List(Name_Of, 1, 0, 1), 0);
}

TEST_F(Picker_Test, ManyItemsStayFast) {
  // a page of a 50,000 item list fetches only the shown items
  int fetched = 0;
  auto text = [&](int i) {
    ++fetched;
    return Numbered(i);
  };
  Pick_Area(3, 10, 40, 37, "");
  hb->Push_Key(0, K_END);
  Key(C_ENTER);
  EXPECT_EQ(Pick_List(text, 1, 50000, 1), 50000);
  EXPECT_LE(fetched, 3 * 28);
}

}  // namespace
