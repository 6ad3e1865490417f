// Mouse areas, hit testing, button masks, double clicks, the type-ahead
// queue and the event wait.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/ending.h"
#include "platform/program_exit.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using platform::Button_Left;
using platform::Button_Middle;
using platform::Button_Right;

// Queues keys, clicks and raw button states in hb, then takes them out again through WaitEvent and
// checks each event's kind, code and mask. The mouse tests follow one order: PushMouse opens a
// frame, AddArea fills it, ActivateAreas makes it count, and only then does input reach an area.
// Frames, hooks and the type-ahead queue are shared state in Input, so tests that loop over
// independent cases call Fresh() first. A trailing key often proves that the mouse input before it
// was dropped, because it must then be the next event.
class Events_Test : public Toolkit_Test {
 protected:
  // Each call uses up one event, so calls must follow the order of the pushes. Mouse input that no
  // area takes is passed over inside the wait and never returned.
  TEvent Next() {
    TEvent ev;
    WaitEvent(ev);
    return ev;
  }
};

TEST_F(Events_Test, KeysArriveWithCharacterScanAndShift) {
  hb->Push_Key('a', 30, platform::Shift_Left);
  Ext(platform::K_F1);
  TEvent a = Next();
  EXPECT_EQ(a.kind, Event_Key);
  EXPECT_EQ(a.ch, 'a');
  EXPECT_EQ(a.scan, 30);
  EXPECT_EQ(a.shift & platform::Shift_Left, platform::Shift_Left);
  TEvent f1 = Next();
  // An extended key carries no character: ch is 0 and the scan code alone tells which key it was.
  EXPECT_EQ(f1.ch, 0);
  EXPECT_EQ(f1.scan, platform::K_F1);
  EXPECT_TRUE(f1.Is_Ext(platform::K_F1));
}

// A signal from outside while the program waits: the wait calls the ending
// hook once and ends the program with the signal's code; what was typed
// after it is not handed out, and every later wait ends the same way.
TEST_F(Events_Test, AnEndingFromOutsideEndsTheWaitAfterItsHookOnce) {
  platform::Catch_Ending_Signals();
  // The destructor undoes both settings on every way out of the test, an unexpected exception
  // included, so neither carries over into later tests.
  struct Release {
    ~Release() {
      platform::Release_Ending_Signals();
      platform::Clear_Ending();
    }
  } release;
  int calls = 0;
  Input.ending_hook = [&] { ++calls; };
  hb->Push_Key('a');
  hb->Push_Signal(SIGTERM);
  hb->Push_Key('b');
  EXPECT_EQ(Next().ch, 'a');
  for (int wait = 0; wait < 3; ++wait) {
    SCOPED_TRACE(wait);
    try {
      TEvent ev;
      // The third round uses the timed wait, to show that it ends the same way. The 'b' is still
      // queued, so a wait that returned would hand it out.
      if (wait == 2)
        WaitEvent_For(ev, 1000);
      else
        WaitEvent(ev);
      ADD_FAILURE() << "the wait handed out " << int(ev.ch);
    } catch (const platform::Program_Exit& e) {
      EXPECT_EQ(e.code, 128 + SIGTERM);
      EXPECT_EQ(e.signal, SIGTERM);
    }
  }
  EXPECT_EQ(calls, 1);
  // The hook is emptied once it has run, in line with the count staying at 1 over three waits.
  EXPECT_FALSE(Input.ending_hook);
}

TEST_F(Events_Test, TheNewestOverlappingAreaWins) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  AddArea(10, 10, 20, 12, 7, Mask_Any_Press);
  ActivateAreas();
  // A click is a press and a release. Both areas take presses only, so three clicks give exactly
  // three events.
  hb->Push_Click(15, 11);
  hb->Push_Click(5, 5);
  hb->Push_Click(15, 11, Button_Right);
  TEvent e1 = Next(), e2 = Next(), e3 = Next();
  EXPECT_EQ(e1.kind, Event_Mouse);
  EXPECT_EQ(e1.code, 7);
  EXPECT_EQ(e1.mask, Mask_Left_Down);
  EXPECT_EQ(e1.x, 15);
  EXPECT_EQ(e1.y, 11);
  // Relative positions count from 0 at the area's top left corner: 15 - 10 = 5 and 11 - 10 = 1.
  EXPECT_EQ(e1.rel_x, 5);
  EXPECT_EQ(e1.rel_y, 1);
  EXPECT_EQ(e2.code, 1);
  EXPECT_EQ(e3.code, 7);
  EXPECT_EQ(e3.mask, Mask_Right_Down);
  PopMouse();
}

TEST_F(Events_Test, ButtonMasks) {
  // (buttons before, buttons after) -> mask; release bits only for buttons seen down
  struct Case {
    // A button still held adds its down bit to the change: right pressed with left held is 2 + 8 =
    // 10, right released with left held is 2 + 16 = 18, both released is 4 + 16 = 20.
    uint8_t before, after, mask;
  } cases[] = {
      {0, Button_Left, 2},
      {Button_Left, 0, 4},
      {0, Button_Right, 8},
      {Button_Right, 0, 16},
      {0, Button_Middle, 32},
      {Button_Middle, 0, 64},
      {Button_Left, Button_Left | Button_Right, 10},
      {Button_Left | Button_Right, Button_Left, 18},  // right released, left held (map marking)
      {Button_Left | Button_Right, 0, 20},
  };
  for (const auto& c : cases) {
    Fresh();
    PushMouse();
    // 0x7E is 2 + 4 + 8 + 16 + 32 + 64, so the area takes every mask in the table.
    AddArea(1, 1, 80, 50, 1, 0x7E);
    ActivateAreas();
    if (c.before) hb->Push_Mouse(3, 3, c.before);
    hb->Push_Mouse(3, 3, c.after);
    TEvent ev = Next();
    // The state before is an event of its own and is thrown away. It must be delivered first,
    // since a release counts only for a button seen down.
    if (c.before) ev = Next();
    EXPECT_EQ(ev.mask, c.mask) << int(c.before) << "->" << int(c.after);
  }
}

// Every bit of the event must lie in the area's mask; sharing one is not enough. 18 is 2 + 16, and
// although 16 is part of 20, the 2 is not, so the event is dropped.
TEST_F(Events_Test, AnAreaTakesOnlyEventsWithinItsMask) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Release);  // 20
  AddArea(1, 1, 80, 50, 2, Mask_Left_Down);
  ActivateAreas();
  hb->Push_Mouse(4, 4, Button_Left);  // 2: area 2
  hb->Push_Mouse(4, 4, Button_Left | Button_Right);  // 10: no area takes both
  hb->Push_Mouse(4, 4, Button_Left);  // 18: not within 20
  hb->Push_Mouse(4, 4, 0);            // 4: area 1
  hb->Push_Key('k');
  EXPECT_EQ(Next().code, 2);
  TEvent ev = Next();
  EXPECT_EQ(ev.code, 1);
  EXPECT_EQ(ev.mask, Mask_Left_Up);
  EXPECT_EQ(Next().kind, Event_Key);
}

TEST_F(Events_Test, DisabledAreasNeverMatch) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down);
  // A lower edge of -1 declares the area disabled, so the click at (6, 5) falls through to area 1
  // although its column fits.
  AddArea(5, 5, 9, -1, 9, Mask_Left_Down);
  AddArea(20, 5, 29, 6, 3, Mask_Left_Down);
  ActivateAreas();
  Enable_Area(3, false);
  hb->Push_Click(6, 5);
  hb->Push_Click(21, 5);
  EXPECT_EQ(Next().code, 1);
  EXPECT_EQ(Next().code, 1);
  Enable_Area(3, true);
  // Row 6 is the last row of area 3, so the edges belong to the area. Enabling works on the active
  // areas without activating them again.
  hb->Push_Click(21, 6);
  EXPECT_EQ(Next().code, 3);
}

TEST_F(Events_Test, DoubleClicksAreReleasesWithinFiveTicks) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down | Mask_Left_Up);
  ActivateAreas();
  struct Step {
    uint32_t ticks_before;  // ticks that pass before the press
    bool double_click;      // expected on the release
  } steps[] = {{20, false}, {3, true}, {3, true}, {6, false}, {5, true}};
  // No Fresh() here: each release is judged against the one before. The limit is inclusive, 5
  // ticks count and 6 do not. In the third step the first release is 6 ticks back, so the time
  // must run from the latest release.
  for (const auto& s : steps) {
    platform::Advance_Ticks(s.ticks_before);
    hb->Push_Click(8, 8);
    TEvent press = Next();
    EXPECT_FALSE(press.double_click);
    TEvent release = Next();
    EXPECT_EQ(release.mask, Mask_Left_Up);
    EXPECT_EQ(release.double_click, s.double_click) << s.ticks_before;
  }
}

TEST_F(Events_Test, DoubleClicksCountPerArea) {
  PushMouse();
  AddArea(1, 1, 10, 1, 1, Mask_Left_Up);
  AddArea(1, 2, 10, 2, 2, Mask_Left_Up);
  ActivateAreas();
  // Puts more than the five-tick limit before the first click, so that it cannot pair with
  // anything earlier. The second click is quick enough but hits another area; only the third
  // repeats its area.
  platform::Advance_Ticks(20);
  hb->Push_Click(3, 1);
  hb->Push_Click(3, 2);
  hb->Push_Click(3, 2);
  EXPECT_FALSE(Next().double_click);
  EXPECT_FALSE(Next().double_click);
  EXPECT_TRUE(Next().double_click);
}

TEST_F(Events_Test, HitsAreRelativeToTheOutputWindow) {
  PushMouse();
  AddArea(1, 1, 5, 1, 4, Mask_Left_Down);
  ActivateAreas();
  // The area was added before the window was set, so the shift happens when the hit is tested:
  // column 13 - 11 + 1 = 3, row 21 - 21 + 1 = 1.
  Set_Output_Window(11, 21, 60, 40);
  hb->Push_Click(13, 21);
  TEvent ev = Next();
  EXPECT_EQ(ev.code, 4);
  EXPECT_EQ(ev.x, 3);
  EXPECT_EQ(ev.y, 1);
}

TEST_F(Events_Test, SwappedCoordinatesAreZeroBasedRowColumn) {
  Input.swap_coordinates = true;
  PushMouse();
  AddArea(9, 19, 9, 29, 5, Mask_Left_Down);  // row 10, columns 20 to 30
  ActivateAreas();
  hb->Push_Click(25, 10);
  // Screen row 11 is row 10 counted from zero, one below the area, so this click is dropped and
  // 'z' comes next.
  hb->Push_Click(25, 11);
  hb->Push_Key('z');
  EXPECT_EQ(Next().code, 5);
  EXPECT_EQ(Next().kind, Event_Key);
}

TEST_F(Events_Test, AreasCountOnlyOnceActivated) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down);
  hb->Push_Click(3, 3);
  hb->Push_Key('a');
  EXPECT_EQ(Next().kind, Event_Key);
  EXPECT_FALSE(hb->Mouse_Shown());
  ActivateAreas();
  EXPECT_TRUE(hb->Mouse_Shown());
  DeactivateAreas();
  EXPECT_FALSE(hb->Mouse_Shown());
  EXPECT_TRUE(Input.current.areas.empty());
}

TEST_F(Events_Test, TheMouseStackGivesBackTheAreasBelow) {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down);
  ActivateAreas();
  PushMouse();
  AddArea(1, 1, 80, 50, 2, Mask_Left_Down);
  ActivateAreas();
  hb->Push_Click(1, 1);
  EXPECT_EQ(Next().code, 2);
  // Popping brings the lower frame back in its active state, pointer included, with no new
  // ActivateAreas.
  PopMouse();
  EXPECT_TRUE(hb->Mouse_Shown());
  hb->Push_Click(1, 1);
  EXPECT_EQ(Next().code, 1);
  PopMouse();
  // One PopMouse more than there were PushMouse calls ends the program with code 218.
  EXPECT_EQ(Exit_Code([] { PopMouse(); }), 218);
}

TEST_F(Events_Test, AReleaseBelongsToTheFrameThatSawItsPress) {
  // The screen below takes presses and releases (like the map's cells).
  AddArea(1, 1, 80, 50, 5, Mask_Left_Down | Mask_Left_Up | Mask_Right_Up);
  ActivateAreas();
  // A list over it closes on a right press; the release comes after the
  // list has gone and must not reach the screen below.
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  ActivateAreas();
  hb->Push_Mouse(9, 9, Button_Right);
  TEvent press = Next();
  EXPECT_EQ(press.code, 1);
  PopMouse();
  // The area below does take Mask_Right_Up. Only the rule that its frame never saw the press keeps
  // this release out.
  hb->Push_Mouse(9, 9, 0);
  hb->Push_Key('k');
  EXPECT_EQ(Next().kind, Event_Key);
  // Left held on the screen below while the right button that closed a list
  // goes up: no event at all (not a second left press).
  hb->Push_Mouse(9, 9, Button_Left);
  EXPECT_EQ(Next().mask, Mask_Left_Down);
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  ActivateAreas();
  hb->Push_Mouse(9, 9, Button_Left | Button_Right);
  EXPECT_EQ(Next().code, 1);
  PopMouse();
  // The full mask would be 18. Taking out the right button's 16 leaves 2, which alone would look
  // like a new left press, so the whole event has to go.
  hb->Push_Mouse(9, 9, Button_Left);
  hb->Push_Mouse(9, 9, 0);  // the left press was seen here: its release counts
  TEvent release = Next();
  EXPECT_EQ(release.code, 5);
  EXPECT_EQ(release.mask, Mask_Left_Up);
  // A click within one frame is unchanged.
  hb->Push_Click(9, 9, Button_Right);
  release = Next();
  EXPECT_EQ(release.code, 5);
  EXPECT_EQ(release.mask, Mask_Right_Up);
}

TEST_F(Events_Test, CentringMovesTheMouseToTheFirstArea) {
  Input.center_on_activate = true;
  PushMouse();
  AddArea(10, 10, 20, 14, 1, Mask_Left_Down);
  AddArea(1, 1, 80, 50, 2, Mask_Left_Down);
  ActivateAreas();
  // The middle of the area added first: (10 + 20) / 2 = 15 and (10 + 14) / 2 = 12. Hit testing, in
  // contrast, prefers the area added last.
  EXPECT_EQ(hb->Mouse().col, 15);
  EXPECT_EQ(hb->Mouse().row, 12);
}

TEST_F(Events_Test, WithoutAMouseEveryMouseCallIsANoOp) {
  hb->Set_Mouse_Present(false);
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down);
  ActivateAreas();
  EXPECT_TRUE(Input.current.areas.empty());
  EXPECT_FALSE(hb->Mouse_Shown());
  hb->Push_Click(3, 3);
  hb->Push_Key('q');
  TEvent ev = Next();
  EXPECT_EQ(ev.kind, Event_Key);
  EXPECT_EQ(ev.ch, 'q');
  PopMouse();
}

TEST_F(Events_Test, WaitEventPresentsTheScreenFirst) {
  Say(1, 1, "sichtbar");
  Key('x');
  // Say writes only to the buffered screen; the text becomes visible when the wait presents it.
  // The queued key lets that wait return.
  EXPECT_EQ(Shown(1, 1, 8, 1), "        ");
  Next();
  EXPECT_EQ(Shown(1, 1, 8, 1), "sichtbar");
}

TEST_F(Events_Test, KeyPressedCallsTheIdleHookWhileNothingWaits) {
  int idle = 0;
  Input.idle_hook = [&] { ++idle; };
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(idle, 1);
  Key('a');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(idle, 1);
  // KeyPressed only looks: the key is still there for the next wait.
  EXPECT_EQ(Next().ch, 'a');
}

TEST_F(Events_Test, TheKeyHookMayChangeOrDropKeys) {
  // The hook gets the key by reference and may rewrite it; returning false drops it, and the wait
  // goes on to the next key.
  Input.key_hook = [](platform::Key& k) {
    if (k.ch == 'x') return false;
    if (k.ch == 'a') k.ch = 'b';
    return true;
  };
  Text("xa");
  EXPECT_EQ(Next().ch, 'b');
}

TEST_F(Events_Test, TypeAheadQueue) {
  Put_Key(0, platform::K_END);
  Paste_String_to_TBuffer("  ;AG 100 S");
  TEvent end = Next();
  EXPECT_TRUE(end.Is_Ext(platform::K_END));
  std::string typed;
  while (!Input.pending.empty()) typed += static_cast<char>(Next().ch);
  EXPECT_EQ(typed, "  ;AG 100 S");

  Put_Key('a');
  Put_Key('b');
  // Empties the type-ahead queue, so 'a' and 'b' are lost and the key pressed afterwards comes
  // first.
  Flush_Keys();
  Key('c');
  EXPECT_EQ(Next().ch, 'c');
}

TEST_F(Events_Test, PastingMoreThanFifteenCharactersIsAnInternalError) {
  Paste_String_to_TBuffer(std::string(15, 'x'));
  EXPECT_EQ(Input.pending.size(), 15u);
  Flush_Keys();
  Until_Wait([] { Paste_String_to_TBuffer(std::string(16, 'x')); });
  EXPECT_NE(Shown(1, 1, 80, 50).find("Parameter laenger als 15"), std::string::npos);
  // The text that is too long is refused as a whole; not even its first 15 characters are queued.
  EXPECT_TRUE(Input.pending.empty());
  Fresh();
  // The error message waits for a key before the program ends, so one must be queued beforehand.
  Key(13);
  EXPECT_EQ(Exit_Code([] { Paste_String_to_TBuffer(std::string(16, 'x')); }), 5);
}

TEST_F(Events_Test, WaitEventForGivesUpAfterItsTime) {
  TEvent ev;
  uint32_t before = platform::Ticks();
  EXPECT_FALSE(WaitEvent_For(ev, 1000));
  uint32_t gone = platform::Ticks() - before;
  // 1000 milliseconds are about 18.2 ticks of the PC timer; the range leaves room for rounding.
  EXPECT_GE(gone, 18u);
  EXPECT_LE(gone, 20u);
  Key('k');
  EXPECT_TRUE(WaitEvent_For(ev, 1000));
  EXPECT_EQ(ev.ch, 'k');
}

}  // namespace
