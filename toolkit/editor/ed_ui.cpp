// Input, message boxes, prompts and the file choice of the editor.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fnmatch.h>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/forms.h"
#include "toolkit/picker.h"
#include "toolkit/windows.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"

namespace ed {

namespace {

struct TUi {
  // Events handed back through Unread_Event. The read functions empty this queue before they ask
  // the toolkit, so such an event comes ahead of those still waiting there.
  std::deque<TEvent> pending;
  // Boxes left standing (answer code 1): the cells under them.
};
TUi Ui;

// The toolkit's event as the editor's.
TEvent From_Toolkit(const ::TEvent& t) {
  TEvent out;
  out.shift = t.shift;
  if (t.kind == Event_Mouse) {
    out.kind = TEvent::Mouse;
    // Toolkit positions count from 1 inside the output window, while the editor works with screen
    // cells. With a window starting at column 21, x = 1 becomes column 21.
    out.col = t.x + Scr.win_x1 - 1;
    out.row = t.y + Scr.win_y1 - 1;
    out.mask = t.mask;
    out.code = t.code;
    if (t.mask & Mask_Left_Down) out.buttons |= platform::Button_Left;
    if (t.mask & Mask_Right_Down) out.buttons |= platform::Button_Right;
  } else {
    out.kind = TEvent::Key;
    out.ch = t.ch;
    out.scan = t.scan;
  }
  return out;
}

bool Poll_One(TEvent& out, int timeout_ms) {
  ::TEvent t;
  // A negative timeout blocks until an event comes, 0 takes one only if it is already waiting, and
  // a positive value limits the wait. When false is returned, out is left as it was.
  if (timeout_ms < 0) {
    WaitEvent(t);
  } else if (timeout_ms == 0) {
    if (!KeyPressed()) return false;
    WaitEvent(t);
  } else if (!WaitEvent_For(t, timeout_ms)) {
    return false;
  }
  out = From_Toolkit(t);
  return true;
}

}  // namespace

void Register_Areas() {
  DeactivateAreas();
  AddArea(1, 1, platform::Screen_Columns, Screen_Rows(), Area_Anywhere, Mask_Right_Up);
  AddArea(E->tx1, E->ty1, E->tx2, E->ty2, Area_Text, Mask_Left_Up);
  if (E->frame > 0 && E->y2 - E->y1 + 1 > 3 && E->ty2 > E->ty1) {
    // The track leaves out its two end cells, which are the arrow areas: with text rows 11 to 44
    // the track covers rows 12 to 43 and the arrows sit at 11 and 44.
    AddArea(E->x2, E->ty1 + 1, E->x2, E->ty2 - 1, Area_V_Track, Mask_Left_Down);
    AddArea(E->x2, E->ty1, E->x2, E->ty1, Area_Up, Mask_Left_Down);
    AddArea(E->x2, E->ty2, E->x2, E->ty2, Area_Down, Mask_Left_Down);
  }
  if (E->frame > 0 && E->x2 - E->x1 + 1 > 5 && E->tx2 > E->tx1) {
    AddArea(E->tx1 + 1, E->y2, E->tx2 - 1, E->y2, Area_H_Track, Mask_Left_Down);
    AddArea(E->tx1, E->y2, E->tx1, E->y2, Area_Left, Mask_Left_Down);
    AddArea(E->tx2, E->y2, E->tx2, E->y2, Area_Right, Mask_Left_Down);
  }
  ActivateAreas();
}

platform::Mouse_State Mouse_Now() { return Mouse_Where(); }

// Needs a matching Pop_Areas, which undoes the PushMouse done here. With y2 below y1 no text area
// is added, only the screen-wide one for the right button.
void Push_Box_Areas(int x1, int y1, int x2, int y2) {
  PushMouse();
  AddArea(1, 1, platform::Screen_Columns, Screen_Rows(), Area_Anywhere, Mask_Right_Up);
  if (y2 >= y1) AddArea(x1, y1, x2, y2, Area_Text, Mask_Left_Up);
  ActivateAreas();
}

void Pop_Areas() { PopMouse(); }

namespace {


}  // namespace

TEvent Read_Event() {
  if (!Ui.pending.empty()) {
    TEvent ev = Ui.pending.front();
    Ui.pending.pop_front();
    return ev;
  }
  TEvent ev;
  Poll_One(ev, -1);
  return ev;
}

// Waiting events stay in the toolkit's queue, so that a box shown next
// still gets them in their order.
bool Event_Waiting() { return !Ui.pending.empty() || KeyPressed(); }

bool Take_Escape() {
  bool esc;
  if (!Ui.pending.empty()) {
    esc = Ui.pending.front().kind == TEvent::Key && Ui.pending.front().ch == 27;
    if (esc) Ui.pending.pop_front();
    return esc;
  }
  if (!KeyPressed()) return false;
  // Reads the toolkit's queue directly. The KeyPressed test has to come first, because front() of
  // an empty queue is undefined. Any event but Escape stays queued.
  esc = Input.pending.front().kind == Event_Key && Input.pending.front().ch == 27;
  if (esc) Input.pending.pop_front();
  return esc;
}

// The event handed back last is read first, so several events must be returned newest first to
// keep their order.
void Unread_Event(const TEvent& ev) { Ui.pending.push_front(ev); }

bool Read_Event_Timeout(TEvent& ev, int ms) {
  if (!Ui.pending.empty()) {
    ev = Ui.pending.front();
    Ui.pending.pop_front();
    return true;
  }
  return Poll_One(ev, ms);
}

void Beep() { platform::Screen().Tone(2200, 30); }

void Tones() {
  platform::Screen().Tone(990, 30);
  platform::Screen().Tone(770, 30);
}

char Message(const std::string& text, const std::string& keys) { return Message_Box(text, keys); }

void Close_Box() { Close_Message_Box(); }

void Error_Box(const std::string& text) { Message_Box(text, std::string(1, '\3')); }

bool Ask_Yes(const std::string& text, bool* escaped) {
  char a = Message_Box(text, "BUTTONS=Ja Nein");
  // Nein and Escape both return false; only escaped, which may be null, tells them apart.
  if (escaped) *escaped = a == 27;
  return a == 'J';
}

char Message_Lines(const TLines& lines, const std::string& keys, bool center) {
  return Message_Box_Lines(lines, center, keys);
}

void Error_Lines(const TLines& lines, bool center) { Message_Box_Lines(lines, center, std::string(1, '\3')); }

bool Ask_Yes_Lines(const TLines& lines, bool* escaped, bool center) {
  char a = Message_Box_Lines(lines, center, "BUTTONS=Ja Nein");
  if (escaped) *escaped = a == 27;
  return a == 'J';
}

// The prompt: the text in a box that stays, and a field of the input forms
// filling the rest of a 60-column line.
bool Prompt(const std::string& text, std::string& value, int maxlen) {
  int plen = static_cast<int>(text.size());
  // As wide as the rest of a 60-column line, wider for long values (paths).
  int fw = std::max(8, 60 - plen - 1);
  // A 10-character prompt starts with a field of 49 columns. A 60-character value with maxlen 80
  // asks for 68, and the clamp cuts that to 62, so prompt and field together take 72.
  fw = std::clamp(std::max(fw, std::min(maxlen, static_cast<int>(value.size()) + 8)), 8, 72 - plen);
  std::string line = text + std::string(static_cast<size_t>(fw + 1), ' ');
  int saved_row = Boxes.message_row;
  int rows = Screen_Rows();
  // The box row is a shared setting, so it is changed for one call and then put back. On 25 rows
  // it becomes 12, and the field goes one row lower, on 13.
  Boxes.message_row = (rows - 3) / 2 + 1;
  int y1 = Boxes.message_row;
  Message_Box(line, std::string(1, '\1'));
  Boxes.message_row = saved_row;
  int w = static_cast<int>(line.size()) + 4;
  int x1 = std::max(1, 41 - w / 2);
  int width = std::min(maxlen, fw);
  std::string v = value.substr(0, static_cast<size_t>(width));
  const std::string shown = v;
  v.resize(static_cast<size_t>(width), ' ');
  bool esc = Forms.escape_allowed;
  Forms.escape_allowed = true;
  int wx1 = Scr.win_x1, wy1 = Scr.win_y1, wx2 = Scr.win_x2, wy2 = Scr.win_y2;
  // The field position is given in screen cells, so the output window must span the whole screen
  // while the form runs.
  Set_Output_Window(1, 1, platform::Screen_Columns, rows);
  ReadGets();
  SayGet(x1 + 2 + plen, y1 + 1, "", &v, 7, std::min(maxlen, fw), 1);
  ClearOnType();
  int code = ReadFields();
  CloseGets();
  Set_Output_Window(wx1, wy1, wx2, wy2);
  Forms.escape_allowed = esc;
  Close_Message_Box();
  while (!v.empty() && v.back() == ' ') v.pop_back();
  // A value too long for the field comes back whole when it was not changed.
  if (v == shown && shown.size() < value.size()) v = value;
  // A positive result from ReadFields empties value, so the caller's former text is gone, and the
  // function returns false just as for a field left blank.
  value = code <= 0 ? v : std::string();
  return !value.empty();
}

std::string Pick_File(const std::string& pattern) {
  namespace fs = std::filesystem;
  fs::path p(pattern);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(platform::Current_Dir());
  std::string mask = p.filename().string();
  std::vector<std::string> names;
  for (const std::string& n : platform::List_Directory(dir.string())) {
    if (fnmatch(mask.c_str(), n.c_str(), FNM_CASEFOLD) == 0 &&
        platform::Kind_Of((dir / n).string()) == platform::File_Kind::Regular)
      names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) return "";
  // With 25 screen rows and 40 names, 15 rows are shown from row 5 on, and the window runs from
  // row 4 to row 22.
  int rows = std::min(static_cast<int>(names.size()), Screen_Rows() - 10);
  int y1 = (Screen_Rows() - rows) / 2;
  PushWindow(20, y1 - 1, 62, y1 + rows + 2);
  Pick_Area(21, y1, 60, y1 + rows + 1, mask);
  int n = Pick_List([&](int i) { return names[static_cast<size_t>(i - 1)]; }, 1, static_cast<int>(names.size()), 1);
  PopWindow();
  // The list counts from 1. A result below 1 gives an empty string, the same answer as when no
  // file matched.
  return n >= 1 ? (dir / names[static_cast<size_t>(n - 1)]).string() : std::string();
}

void Fatal(int code, const std::string& text) {
  Last_Error(code, text);
  // With Errors.show_errors off, Last_Error stores the code and text and returns; this throw then
  // ends the program.
  throw platform::Program_Exit{code};  // Last_Error does not come back
}

void Reset_Ui() { Ui = TUi{}; }

}  // namespace ed
