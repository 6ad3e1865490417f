// The reset and break guard on the keys of the headless screen: the count of
// Ctrl-Alt-End with its warning and its end, Ctrl-Alt-Del as Ctrl-Del,
// Ctrl-Break, "/Reset", and the hook chain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/shell/cmdline.h"
#include "client/shell/resetguard.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/program_exit.h"
#include "toolkit/toolkit.h"

namespace {

namespace k = platform;
constexpr uint8_t Ctrl_Alt = k::Shift_Ctrl | k::Shift_Alt;

class Guard_Test : public ::testing::Test {
 protected:
  // Borrowed: Install_Backend takes ownership, so the pointer is valid only until Remove_Backend
  // in TearDown.
  k::Headless_Backend* hb = nullptr;

  void SetUp() override {
    auto b = std::make_unique<k::Headless_Backend>(50);
    hb = b.get();
    k::Install_Backend(std::move(b));
    k::Use_Manual_Clock(true);
    Toolkit_Init(50, false);
    // A known colour and text in row 1, so a test can tell whether the warning was written there
    // and whether it kept the colour.
    Scr.out_attr = 0x1E;
    Clear_Area(1, 1, 80, 50);
    Say(1, 1, "Karte von Atlantis");
    Flush_Screen();
    Reset_Guard = TReset_Guard{};
  }
  void TearDown() override {
    // The guard is taken off while its state and the screen still exist, since leaving after a
    // reset writes its closing text there. The backend therefore goes last.
    Reset_Guard_Exit();
    Reset_Guard = TReset_Guard{};
    Set_Command_Line(std::vector<std::string>{});
    k::Use_Manual_Clock(false);
    k::Remove_Backend();
  }

  static void Install(const std::vector<std::string>& params) {
    // The command line has to be stored first, because the guard looks for "/Reset" when it is
    // installed.
    Set_Command_Line(params);
    Install_Reset_Guard();
  }
  void Reset_Key() { hb->Push_Ext(k::K_CTRL_END, Ctrl_Alt); }
  // The next key as the program reads it.
  static k::Key Next_Key() {
    TEvent ev;
    // Keys pass through the hook on their way out of WaitEvent, so this is where the guard counts,
    // changes a key or ends the program.
    WaitEvent(ev);
    return ev.Key();
  }
  static int Exit_Code_Of_Next_Key() {
    try {
      // The end of the program arrives as a Program_Exit exception. If the key comes through
      // normally, the test is marked as failed and -1 is returned, which matches no expected code.
      Next_Key();
    } catch (const k::Program_Exit& e) {
      return e.code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
  std::string Row(int row) const { return hb->Row_Text(row); }
};

TEST_F(Guard_Test, FourthResetWarnsAndFifthEndsTheProgram) {
  Install({});
  const std::string row1 = Row(1);
  for (int press = 1; press <= 3; ++press) {
    Reset_Key();
    // The guard takes Alt away, so the program sees a plain Ctrl-End. The first three presses
    // leave the screen alone.
    EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_END, k::Shift_Ctrl})) << press;
    EXPECT_EQ(Row(1), row1) << press;
  }
  Reset_Key();
  // The fourth press is passed on like the others; the warning comes in addition to the key.
  EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_END, k::Shift_Ctrl}));
  EXPECT_EQ(Row(1), "  *************** Ein weiterer Reset führt zu Datenverlusten ! ***************  ");
  EXPECT_EQ(hb->At(1, 1).attr, 0x1E);
  EXPECT_FALSE(Reset_Guard.reset_flag);

  Reset_Key();
  hb->Push_Key('a');
  EXPECT_EQ(Exit_Code_Of_Next_Key(), 254);
  EXPECT_TRUE(Reset_Guard.reset_flag);
  // The 'a' is still waiting, which shows that no later key was read once the end was decided.
  EXPECT_EQ(hb->Pending(), 1u);  // the program ended at the fifth

  Reset_Guard_Exit();
  // The blanks behind the text are compared too, so leftovers of the old screen in the first 40
  // columns would be noticed.
  EXPECT_EQ(Row(2).substr(0, 40), "Programmende durch Resetversuch.        ");
  EXPECT_EQ(Row(3).substr(0, 40), "Dateien wurden noch geschlossen,        ");
  EXPECT_EQ(Row(4).substr(0, 40), "Datenverlust nicht aussgeschlossen!     ");
  EXPECT_EQ(Reset_End_Text(),
            "Programmende durch Resetversuch.\nDateien wurden noch geschlossen,\n"
            "Datenverlust nicht aussgeschlossen!\n");
  // No hook was set before Install, so an empty one is what has to come back.
  EXPECT_FALSE(Input.key_hook);
}

TEST_F(Guard_Test, ResetsCountOverTheWholeRun) {
  Install({});
  for (int i = 0; i < 4; ++i) {
    hb->Push_Key('x');
    EXPECT_EQ(Next_Key().ch, 'x');
    Reset_Key();
    Next_Key();
  }
  EXPECT_EQ(Reset_Guard.counter, 4);
  // Other keys with Ctrl and Alt, or Ctrl-End alone, are no reset request.
  hb->Push_Ext(k::K_CTRL_END, k::Shift_Ctrl);
  hb->Push_Ext(k::K_END, Ctrl_Alt);
  hb->Push_Ext(k::K_ALT_END, k::Shift_Alt);
  hb->Push_Key(k::C_CTRL_E, k::Scan_Of_Char(k::C_CTRL_E), Ctrl_Alt);
  for (int i = 0; i < 4; ++i) Next_Key();
  EXPECT_EQ(Reset_Guard.counter, 4);
  Reset_Key();
  EXPECT_EQ(Exit_Code_Of_Next_Key(), 254);
}

// A new run in the same process (the start-up tests run the client more
// than once) does not inherit the presses and the end of an earlier one.
TEST_F(Guard_Test, EveryRunStartsCountingAnew) {
  Install({});
  for (int i = 0; i < 4; ++i) {
    Reset_Key();
    Next_Key();
  }
  Reset_Key();
  EXPECT_EQ(Exit_Code_Of_Next_Key(), 254);
  Reset_Guard_Exit();
  // Makes sure there is an end text to forget; otherwise the check after the second Install would
  // prove nothing.
  ASSERT_NE(Reset_End_Text(), "");

  Install({});
  EXPECT_EQ(Reset_End_Text(), "");
  for (int press = 1; press <= 4; ++press) {
    Reset_Key();
    EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_END, k::Shift_Ctrl})) << press;
  }
  EXPECT_EQ(Reset_Guard.counter, 4);
  EXPECT_FALSE(Reset_Guard.reset_flag);
}

TEST_F(Guard_Test, CtrlAltDelReachesTheProgramAsCtrlDel) {
  Install({});
  // Six presses are more than the five that end the program, so a key counted by mistake would
  // show up here.
  for (int i = 0; i < 6; ++i) {
    hb->Push_Ext(k::K_CTRL_DEL, Ctrl_Alt);
    EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_DEL, k::Shift_Ctrl}));
  }
  EXPECT_EQ(Reset_Guard.counter, 0);
  EXPECT_FALSE(Reset_Guard.reset_flag);
}

TEST_F(Guard_Test, WithResetSwitchBothCombinationsPassUnchanged) {
  Install({"/reset"});
  // The switch is found in small letters too. The guard then neither counts nor strips Alt, so six
  // presses pass without a warning or an end.
  EXPECT_FALSE(Reset_Guard.guarding);
  const std::string row1 = Row(1);
  for (int i = 0; i < 6; ++i) {
    Reset_Key();
    EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_END, Ctrl_Alt})) << i;
  }
  hb->Push_Ext(k::K_CTRL_DEL, Ctrl_Alt);
  EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_DEL, Ctrl_Alt}));
  EXPECT_EQ(Row(1), row1);
  EXPECT_EQ(Reset_Guard.counter, 0);
}

TEST_F(Guard_Test, CtrlBreakEndsTheProgramWithOrWithoutResetSwitch) {
  for (const std::vector<std::string>& params : {std::vector<std::string>{}, {"/Reset"}}) {
    // Takes off the guard of the round before, so that the second Install does not stack on the
    // first.
    Reset_Guard_Exit();
    Reset_Guard = TReset_Guard{};
    Install(params);
    // Ctrl-Break arrives as a key with neither character nor scan code, only the Ctrl flag. It
    // ends the program with 255, where the fifth reset gives 254.
    hb->Push_Key(0, 0, k::Shift_Ctrl);
    EXPECT_EQ(Exit_Code_Of_Next_Key(), 255) << params.size();
    EXPECT_FALSE(Reset_Guard.reset_flag);
    EXPECT_EQ(Reset_End_Text(), "");
  }
  // Without the reset flag the exit writes nothing.
  const std::string row2 = Row(2);
  Reset_Guard_Exit();
  EXPECT_EQ(Row(2), row2);
}

TEST_F(Guard_Test, KeysGoOnToThePreviousHookOnceAndItComesBackAtTheEnd) {
  std::vector<k::Key> seen;
  // Set before Install, so the guard sits in front of it and calls it with the key already
  // changed. Returning false drops the key, so the program never sees the 'x'.
  Input.key_hook = [&seen](k::Key& key) {
    seen.push_back(key);
    return key.ch != 'x';  // drops "x"
  };
  Install({});
  hb->Push_Key('x');
  hb->Push_Ext(k::K_CTRL_DEL, Ctrl_Alt);
  hb->Push_Key('y');
  EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_DEL, k::Shift_Ctrl}));
  EXPECT_EQ(Next_Key().ch, 'y');
  // Three keys and three calls: the hook sees each key once, including the one it drops.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], (k::Key{0, k::K_CTRL_DEL, k::Shift_Ctrl}));  // after the guard

  Reset_Guard_Exit();
  Reset_Guard_Exit();  // twice is harmless
  seen.clear();
  hb->Push_Ext(k::K_CTRL_DEL, Ctrl_Alt);
  // Alt is still set, so the key no longer runs through the guard, while the earlier hook still
  // sees it.
  EXPECT_EQ(Next_Key(), (k::Key{0, k::K_CTRL_DEL, Ctrl_Alt}));  // the guard is gone
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
