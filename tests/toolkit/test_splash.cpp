// Splash windows, the splash stack and the explode animation.
#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

// Takes splash boxes through their life and then checks the explode animation. Open_Splash and
// Splash_Line prepare a box in memory, Show_Splash puts copies of it on the screen, and hiding or
// closing must bring back the cells underneath. Most checks therefore compare Scr.cells with a
// copy taken earlier. The explode tests install a backend that records the presented frames,
// because the outlines are gone from Scr.cells when Explode_Run returns.
class Splash_Test : public Toolkit_Test {
 protected:
  // Neighbouring cells differ in both character and attribute, so a cell restored to the wrong
  // place or not at all shows up in a comparison of the whole screen.
  void Pattern() {
    for (int y = 1; y <= 50; ++y)
      for (int x = 1; x <= 80; ++x)
        Put_Char(x, y, static_cast<uint8_t>('A' + (x * 3 + y) % 26), static_cast<uint8_t>(x + y * 5));
  }
};

TEST_F(Splash_Test, TheBoxIsBuiltOffScreenAndShown) {
  Open_Splash(20, 6, "Titel", "Fuss");
  // Columns and rows count from the corner of the box, frame included. With centring on, the
  // column has no effect: five letters in 18 inner columns leave 6 blanks on the left and 7 on the
  // right.
  Splash_Line(3, 3, "Zeile");
  Set_Splash_Center(false);
  // Column 2 is the first one inside the frame. Of the 22 characters only 18 fit, so the text is
  // cut there and the right edge stays whole.
  Splash_Line(2, 4, "links und viel zu lang");
  EXPECT_EQ(Cells(10, 10, 29, 15), std::string(20, ' ') + "\n" + std::string(20, ' ') + "\n" +
                                       std::string(20, ' ') + "\n" + std::string(20, ' ') + "\n" +
                                       std::string(20, ' ') + "\n" + std::string(20, ' '));
  Show_Splash(10, 10, Splash_At_Once);
  EXPECT_EQ(Cells(10, 10, 29, 15),
            "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█\n"
            "█      Titel       █\n"
            "█      Zeile       █\n"
            "█links und viel zu █\n"
            "█       Fuss       █\n"
            "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  // The title and foot attributes cover their whole inner row, not just the letters.
  std::map<uint8_t, char> legend{{Colors.Frame(), 'F'}, {Colors.Interior(), '.'},
                                 {Colors.title_attr, 'T'}, {Colors.foot_attr, 'f'}};
  EXPECT_EQ(Attrs(10, 10, 29, 15, legend),
            "FFFFFFFFFFFFFFFFFFFF\n"
            "FTTTTTTTTTTTTTTTTTTF\n"
            "F..................F\n"
            "F..................F\n"
            "FffffffffffffffffffF\n"
            "FFFFFFFFFFFFFFFFFFFF");
}

TEST_F(Splash_Test, EveryEffectShowsTheSameBoxAndRestoresTheScreen) {
  Pattern();
  const auto before = Scr.cells;
  Open_Splash(30, 12, "Hinweis :", "Weiter mit jeder Taste !");
  Splash_Line(2, 5, "Text");
  Show_Splash(25, 20, Splash_At_Once);
  const auto shown = Scr.cells;
  Hide_Splash(Splash_At_Once);
  ASSERT_TRUE(Scr.cells == before);
  // All sixteen pairs of effects use the one box prepared above, so hiding has to keep its
  // contents for the next show.
  for (int show = 1; show <= 4; ++show)
    for (int hide = 1; hide <= 4; ++hide) {
      Show_Splash(25, 20, show);
      EXPECT_TRUE(Scr.cells == shown) << "show " << show;
      Hide_Splash(hide);
      EXPECT_TRUE(Scr.cells == before) << "show " << show << " hide " << hide;
    }
  EXPECT_EQ(Window_Depth(), 0);
}

TEST_F(Splash_Test, RowByRowPresentsEachRow) {
  Open_Splash(30, 8, "", "");
  int before = hb->Presents();
  Show_Splash(5, 5, Splash_Rows);
  EXPECT_EQ(hb->Presents() - before, 8);
  uint32_t t = platform::Ticks();
  Hide_Splash(Splash_At_Once);
  EXPECT_EQ(platform::Ticks(), t);  // at once: no pause
}

TEST_F(Splash_Test, CopiesMoveAndClose) {
  Pattern();
  const auto before = Scr.cells;
  Open_Splash(10, 4, "", "");
  Show_Splash(1, 1, Splash_At_Once);
  Show_Splash(40, 30, Splash_At_Once);
  // The copy shown last is the one that moves: the cells under (40,30) return, while the first
  // copy at (1,1) stays. Close_Splash then removes both.
  Move_Splash(60, 40);
  EXPECT_EQ(Cell_At(40, 30), before[29 * 80 + 39]);
  EXPECT_EQ(Cell_At(60, 40).ch, 0xDB);
  EXPECT_EQ(Cell_At(1, 1).ch, 0xDB);
  Close_Splash();
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_FALSE(Splash.active.open);
}

TEST_F(Splash_Test, TheStackKeepsTheActiveBox) {
  Pattern();
  const auto before = Scr.cells;
  Open_Splash(10, 4, "eins", "");
  Show_Splash(5, 5, Splash_At_Once);
  const auto with_first = Scr.cells;
  // Pushing sets the shown box aside together with its copy, which is what allows Open_Splash to
  // prepare another while the first is still on the screen.
  Push_Splash();
  Open_Splash(12, 5, "zwei", "");
  Show_Splash(8, 6, Splash_At_Once);
  // Popping also takes the second box off the screen, with no Close_Splash before it, and makes
  // the first active again with its one copy.
  Pop_Splash();
  EXPECT_TRUE(Scr.cells == with_first);
  EXPECT_EQ(Splash.active.width, 10);
  ASSERT_EQ(Splash.active.copies.size(), 1u);
  Close_Splash();
  EXPECT_TRUE(Scr.cells == before);
}

TEST_F(Splash_Test, PoppingAnEmptyStackWritesAtTheCursor) {
  Set_Cursor(3, 7);
  Pop_Splash();
  EXPECT_EQ(Cells(3, 7, 24, 7), "Splashstack ist leer !");
}

// Each case must end with exit code 5. The loops show that the limits are met by the eleventh copy
// and the seventh push at the latest.
TEST_F(Splash_Test, MisuseEndsTheProgramWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void()> misuse;
    const char* message;
  } cases[] = {
      {"prepare over a shown box",
       [] {
         Open_Splash(10, 4, "", "");
         Show_Splash(1, 1, 1);
         Open_Splash(10, 4, "", "");
       },
       "Bitte zunächst das aktive Splash-Fenster schließen oder Pushen !"},
      {"eleven copies",
       [] {
         Open_Splash(10, 4, "", "");
         for (int i = 0; i < 11; ++i) Show_Splash(1 + i, 1 + i, 1);
       },
       "Zu viele Kopien des Fenster !"},
      {"seven pushes",
       [] {
         for (int i = 0; i < 7; ++i) Push_Splash();
       },
       "Überlauf des Splash-Stacks"},
  };
  for (const auto& c : cases) {
    Fresh();
    Say(1, 30, "vorher");
    EXPECT_EQ(Exit_Code(c.misuse), 5) << c.name;
    std::string first_row = Shown(1, 1, 80, 1);
    // rfind with position 0 matches only at the start, so the message has to begin in column 1 of
    // the first row.
    EXPECT_EQ(first_row.rfind(c.message, 0), 0u) << c.name << ": " << first_row;
    EXPECT_EQ(Shown(1, 30, 6, 30), "      ") << c.name;  // the screen was cleared
    // kept for the end of the program, where the restored terminal shows it
    EXPECT_EQ(U(Errors.screen_text), std::string(c.message) + "\n") << c.name;
  }
  // preparing a new box over one that is not shown is fine
  Fresh();
  Open_Splash(10, 4, "", "");
  Open_Splash(12, 4, "", "");
  EXPECT_EQ(Splash.active.width, 12);
}

TEST_F(Splash_Test, ZeroSizeIsAnInternalError) {
  Until_Wait([] { Open_Splash(0, 5, "", ""); });
  EXPECT_NE(Shown(1, 1, 80, 50).find("(0,0) sind keine klugen Ausmaße für ein Fenster!"), std::string::npos);
}

// ------------------------------------------------------------------ explode

// Keeps every frame the toolkit presents.
class Recording_Backend : public platform::Headless_Backend {
 public:
  std::vector<std::vector<platform::Cell>> frames;
  // The base class takes the frame first; Cells() is read after that, so the stored copy is the
  // frame just presented and not the one before.
  void Present(const platform::Cell* cells, int rows, int col, int row, platform::Cursor_Shape shape) override {
    Headless_Backend::Present(cells, rows, col, row, shape);
    frames.push_back(Cells());
  }
};

class Explode_Test : public Toolkit_Test {
 protected:
  // Not owned: the object belongs to the platform once SetUp has installed it, and rec only gives
  // access to its frames.
  Recording_Backend* rec = nullptr;
  void SetUp() override {
    Toolkit_Test::SetUp();
    auto b = std::make_unique<Recording_Backend>();
    rec = b.get();
    hb = b.get();
    platform::Install_Backend(std::move(b));
    Fresh();
    Explode.enabled = true;
  }
  // Turns screen positions counted from 1 into an index: (71,27) is 26 * 80 + 70 = 2150.
  static uint8_t Ch(const std::vector<platform::Cell>& f, int x, int y) { return f[(y - 1) * 80 + (x - 1)].ch; }
};

TEST_F(Explode_Test, OutlinesGrowFromTheDefaultSourceToTheTarget) {
  Scr.out_attr = 0x3E;
  Clear_Area(1, 1, 80, 50);
  const auto before = Scr.cells;
  // Slot 0 supplies the source for slots whose own source is all zeros, as in slot 1 below.
  explode_set(0, 70, 27, 77, 29, 0, 0, 0, 0);
  explode_set(1, 0, 0, 0, 0, 2, 10, 78, 40);
  uint32_t t = platform::Ticks();
  Explode_Run();
  // Both ends are drawn, the source at step 0 and the target at step 15, which makes 16 frames.
  ASSERT_EQ(rec->frames.size(), 16u);  // steps 0 to 15
  const auto& first = rec->frames.front();
  EXPECT_EQ(Ch(first, 71, 27), 0xC4);  // top edge of the source
  EXPECT_EQ(Ch(first, 70, 28), 0xB3);  // left edge
  EXPECT_EQ(Ch(first, 70, 27), ' ');   // corners are not drawn
  EXPECT_EQ(first[26 * 80 + 70].attr, 0x30);  // black on the kept background
  const auto& last = rec->frames.back();
  EXPECT_EQ(Ch(last, 3, 10), 0xC4);
  EXPECT_EQ(Ch(last, 78, 39), 0xB3);
  EXPECT_EQ(Ch(last, 2, 40), ' ');
  // step 8 of 15: source + round(8 * (target - source) / 15)
  // step 8 of 15: x1 = 70 + round(8 * -68 / 15) = 34, y1 = 27 + round(8 * -17 / 15) = 18,
  // y2 = 29 + round(8 * 11 / 15) = 35
  const auto& mid = rec->frames[8];
  EXPECT_EQ(Ch(mid, 34, 19), 0xB3);
  EXPECT_EQ(Ch(mid, 34, 34), 0xB3);
  EXPECT_EQ(Ch(mid, 35, 18), 0xC4);
  EXPECT_EQ(Ch(mid, 35, 35), 0xC4);
  EXPECT_EQ(Ch(mid, 33, 25), ' ');
  EXPECT_TRUE(Scr.cells == before);
  EXPECT_GE(platform::Ticks() - t, 2u);  // 16 pauses of 10 ms
}

TEST_F(Explode_Test, SeveralSlotsAndClear) {
  // Both slots have a source of their own and grow in the same run, so the last frame holds the
  // two targets side by side.
  explode_set(1, 10, 10, 12, 12, 5, 5, 20, 20);
  explode_set(2, 60, 10, 62, 12, 50, 5, 70, 20);
  Explode_Run();
  const auto& last = rec->frames.back();
  EXPECT_EQ(Ch(last, 6, 5), 0xC4);
  EXPECT_EQ(Ch(last, 51, 5), 0xC4);
  // Drop the frames of the first run, so that the list stays empty only if the second run presents
  // nothing.
  rec->frames.clear();
  Explode_Clear();
  Explode_Run();
  EXPECT_TRUE(rec->frames.empty());
}

TEST_F(Explode_Test, OffWithNoExplode) {
  Explode.enabled = false;
  Explode_From_To(10, 10, 12, 12, 5, 5, 20, 20);
  EXPECT_TRUE(rec->frames.empty());
}

TEST_F(Explode_Test, SlotAboveFiveIsAnInternalError) {
  // The error report stops to wait instead of ending the program, so the screen is read at that
  // point; the message must name the function.
  Until_Wait([] { explode_set(6, 1, 1, 2, 2, 3, 3, 4, 4); });
  EXPECT_NE(Shown(1, 1, 80, 50).find("explode_set"), std::string::npos);
}

}  // namespace
