// Input, message boxes, prompts and the file choice of the editor.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fnmatch.h>

#include "platform/cp437.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"

namespace ed {

namespace {

struct TUi {
  std::deque<TEvent> pending;
  // Boxes left standing (answer code 1): the cells under them.
  struct Saved {
    int x1, y1, x2, y2;
    std::vector<platform::Cell> cells;
  };
  std::vector<Saved> boxes;
};
TUi Ui;

// The toolkit's event as the editor's.
TEvent From_Toolkit(const ::TEvent& t) {
  TEvent out;
  out.shift = t.shift;
  if (t.kind == Event_Mouse) {
    out.kind = TEvent::Mouse;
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

namespace {

void Save_Rect(int x1, int y1, int x2, int y2, TUi::Saved& s) {
  s = TUi::Saved{x1, y1, x2, y2, {}};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) s.cells.push_back(Cell_At(x, y));
}

void Restore_Rect(const TUi::Saved& s) {
  size_t i = 0;
  for (int y = s.y1; y <= s.y2; ++y)
    for (int x = s.x1; x <= s.x2; ++x) Cell_At(x, y) = s.cells[i++];
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t p = text.find(';', start);
    lines.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return lines;
}

// Finds `word` case-insensitively; npos when absent.
size_t Find_Word(const std::string& text, const std::string& word) {
  std::string u = Upper(text);
  if (u.size() != text.size()) {  // ß: compare byte by byte on a plain copy
    u = text;
    for (auto& c : u) c = static_cast<char>(Upper_Char(static_cast<uint8_t>(c)));
  }
  return u.find(word);
}

void Frame(int x1, int y1, int x2, int y2, uint8_t attr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put_Char(x, y, ' ', attr);
  for (int x = x1 + 1; x < x2; ++x) {
    Put_Char(x, y1, 0xCD, attr);
    Put_Char(x, y2, 0xCD, attr);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Put_Char(x1, y, 0xBA, attr);
    Put_Char(x2, y, 0xBA, attr);
  }
  Put_Char(x1, y1, 0xC9, attr);
  Put_Char(x2, y1, 0xBB, attr);
  Put_Char(x1, y2, 0xC8, attr);
  Put_Char(x2, y2, 0xBC, attr);
}

struct TBox {
  int x1, y1, x2, y2;
  TUi::Saved under;
};

TBox Show_Box(const std::vector<std::string>& lines, int min_width, bool center, int extra_rows) {
  int w = min_width;
  for (auto& l : lines) w = std::max(w, static_cast<int>(l.size()));
  w = std::min(w + 4, platform::Screen_Columns - 1);
  int h = static_cast<int>(lines.size()) + 2 + extra_rows;
  int rows = Screen_Rows();
  h = std::min(h, rows - 1);
  TBox b;
  b.x1 = std::max(1, 41 - w / 2);
  b.x2 = std::min(b.x1 + w - 1, platform::Screen_Columns - 1);
  b.y1 = std::max(1, (rows - h) / 2 + 1);
  b.y2 = std::min(b.y1 + h - 1, rows - 1);
  Save_Rect(b.x1, b.y1, b.x2 + 1, b.y2 + 1, b.under);
  uint8_t attr = Color(5);
  Frame(b.x1, b.y1, b.x2, b.y2, attr);
  for (int x = b.x1 + 1; x <= b.x2 + 1; ++x) Cell_At(x, b.y2 + 1).attr = 0x08;
  for (int y = b.y1 + 1; y <= b.y2 + 1; ++y) Cell_At(b.x2 + 1, y).attr = 0x08;
  int inner = b.x2 - b.x1 - 3;
  for (size_t i = 0; i < lines.size() && b.y1 + 1 + static_cast<int>(i) < b.y2; ++i) {
    std::string l = lines[i].substr(0, static_cast<size_t>(std::max(inner, 0)));
    int x = center ? b.x1 + 2 + (inner - static_cast<int>(l.size())) / 2 : b.x1 + 2;
    Say_Attr(x, b.y1 + 1 + static_cast<int>(i), l, attr);
  }
  return b;
}

char Upper_Key(uint8_t c) { return static_cast<char>(Upper_Char(c)); }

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

bool Event_Waiting() {
  if (!Ui.pending.empty()) return true;
  TEvent ev;
  if (!Poll_One(ev, 0)) return false;
  Ui.pending.push_back(ev);
  return true;
}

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

char Message(const std::string& text_in, const std::string& keys_in) {
  std::string text = text_in, keys = keys_in;
  bool center = false;
  int timeout = 0;
  size_t p = Find_Word(text, "CENTERTEXT");
  if (p != std::string::npos) {
    center = true;
    text.erase(p, 10);
  }
  p = Find_Word(text, "TIMEOUT=");
  if (p != std::string::npos) {
    size_t q = p + 8;
    while (q < text.size() && text[q] >= '0' && text[q] <= '9') {
      timeout = timeout * 10 + (text[q] - '0');
      ++q;
    }
    text.erase(p, q - p);
  }
  std::vector<std::string> buttons;
  p = Find_Word(keys, "BUTTONS=");
  if (p != std::string::npos) {
    std::string caps = keys.substr(p + 8);
    size_t i = 0;
    while (i < caps.size()) {
      while (i < caps.size() && caps[i] == ' ') ++i;
      size_t j = i;
      while (j < caps.size() && caps[j] != ' ') ++j;
      if (j > i) buttons.push_back(caps.substr(i, j - i));
      i = j;
    }
  }
  int code = keys.size() == 1 && static_cast<uint8_t>(keys[0]) <= 4 ? keys[0] : -1;
  auto lines = Split(text);
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  int bw = 0;
  for (auto& b : buttons) bw += static_cast<int>(b.size()) + 4;
  int min_w = std::max(code >= 2 ? 18 : 0, bw);
  TBox box = Show_Box(lines, min_w, center, buttons.empty() ? 0 : 2);
  uint8_t attr = Color(5);
  if (code >= 2) Say_Attr(box.x1 + (box.x2 - box.x1 + 1 - 18) / 2, box.y2, " Taste drücken... "_cp, attr);
  // hot keys of the buttons: first letter not used by an earlier one
  std::string hot;
  for (auto& b : buttons) {
    char h = 0;
    if (Upper(b) == "ABBRUCH") h = 27;
    for (size_t i = 0; !h && i < b.size(); ++i) {
      char u = Upper_Key(static_cast<uint8_t>(b[i]));
      if (hot.find(u) == std::string::npos) h = u;
    }
    hot += h;
  }
  int sel = 0;
  auto draw_buttons = [&] {
    int x = box.x1 + (box.x2 - box.x1 + 1 - bw) / 2 + 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Say_Attr(x, box.y2 - 1, " " + buttons[i] + " ", static_cast<int>(i) == sel ? Color(6) : attr);
      x += static_cast<int>(buttons[i].size()) + 4;
    }
  };
  if (code == 0 || code == 1) {
    Flush_Screen();
    if (code == 0)
      Restore_Rect(box.under);
    else
      Ui.boxes.push_back(box.under);
    return 0;
  }
  char answer = 0;
  uint32_t start = platform::Ticks();
  for (;;) {
    if (!buttons.empty()) draw_buttons();
    TEvent ev;
    Flush_Screen();
    if (!Ui.pending.empty()) {
      ev = Ui.pending.front();
      Ui.pending.pop_front();
    } else if (timeout > 0) {
      if (!Poll_One(ev, 100)) {
        if (platform::Ticks() - start > static_cast<uint32_t>(timeout) * 182 / 10) break;
        continue;
      }
    } else {
      Poll_One(ev, -1);
    }
    if (ev.kind == TEvent::Mouse) {
      if (!(ev.mask & (4 | 16))) continue;
      ev.kind = TEvent::Key;
      ev.ch = ' ';
      if (!buttons.empty()) ev.ch = (ev.mask & 16) ? 27 : 13;
    }
    char c = Upper_Key(ev.ch);
    if (code >= 2) {
      answer = c;
      break;
    }
    if (!buttons.empty()) {
      if (ev.ch == 0 && (ev.scan == 75 || ev.scan == 72)) sel = (sel + static_cast<int>(buttons.size()) - 1) % static_cast<int>(buttons.size());
      else if ((ev.ch == 0 && (ev.scan == 77 || ev.scan == 80)) || ev.ch == ' ') sel = (sel + 1) % static_cast<int>(buttons.size());
      else if (ev.ch == 13) { answer = hot[static_cast<size_t>(sel)]; break; }
      else if (ev.ch == 27) { answer = 27; break; }
      else if (c && hot.find(c) != std::string::npos) { answer = c; break; }
      continue;
    }
    if (keys.empty() || (c && keys.find(c) != std::string::npos)) {
      answer = c;
      break;
    }
  }
  Restore_Rect(box.under);
  Flush_Screen();
  return answer;
}

void Close_Box() {
  if (Ui.boxes.empty()) return;
  Restore_Rect(Ui.boxes.back());
  Ui.boxes.pop_back();
}

void Error_Box(const std::string& text) { Message(text, std::string(1, '\3')); }

bool Ask_Yes(const std::string& text, bool* escaped) {
  char a = Message(text, "BUTTONS=Ja Nein");
  if (escaped) *escaped = a == 27;
  return a == 'J';
}

bool Prompt(const std::string& text, std::string& value, int maxlen) {
  int plen = static_cast<int>(text.size());
  int fw = std::max(8, 60 - plen - 1);
  Message(text + std::string(static_cast<size_t>(fw + 1), ' '), std::string(1, '\1'));
  auto& under = Ui.boxes.back();
  int fx = under.x1 + 2 + plen + 1, fy = under.y1 + 1;
  std::string v = value;
  size_t cur = 0, first = 0;
  bool fresh = true;
  bool ok = false;
  for (;;) {
    if (cur < first) first = cur;
    if (cur >= first + static_cast<size_t>(fw)) first = cur - static_cast<size_t>(fw) + 1;
    std::string shown = first < v.size() ? v.substr(first, static_cast<size_t>(fw)) : "";
    shown.resize(static_cast<size_t>(fw), ' ');
    Say_Attr(fx, fy, shown, Color(6));
    Set_Cursor(fx + static_cast<int>(cur - first), fy);
    TEvent ev = Read_Event();
    if (ev.kind == TEvent::Mouse) {
      if (ev.mask & 16) { v.clear(); break; }
      continue;
    }
    if (ev.ch == 13) { ok = true; break; }
    if (ev.ch == 27) { v.clear(); break; }
    if (ev.ch == 8) {
      if (cur > 0) v.erase(--cur, 1);
    } else if (ev.ch == 0) {
      switch (ev.scan) {
        case 75: if (cur > 0) --cur; break;
        case 77: if (cur < v.size()) ++cur; break;
        case 71: cur = 0; break;
        case 79: cur = v.size(); break;
        case 83: if (cur < v.size()) v.erase(cur, 1); break;
        default: break;
      }
    } else if (ev.ch == 25) {
      v.clear();
      cur = 0;
    } else if (ev.ch >= 32) {
      if (fresh) { v.clear(); cur = 0; }
      if (static_cast<int>(v.size()) < maxlen) v.insert(cur++, 1, static_cast<char>(ev.ch));
    }
    fresh = false;
  }
  Close_Box();
  value = ok ? v : std::string();
  return ok && !value.empty();
}

std::string Pick_File(const std::string& pattern) {
  namespace fs = std::filesystem;
  fs::path p(pattern);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::current_path();
  std::string mask = p.filename().string();
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& de : fs::directory_iterator(dir, ec)) {
    std::string n = de.path().filename().string();
    if (de.is_regular_file(ec) && fnmatch(mask.c_str(), n.c_str(), FNM_CASEFOLD) == 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) return "";
  int rows = std::min(static_cast<int>(names.size()), Screen_Rows() - 8);
  std::vector<std::string> lines(static_cast<size_t>(rows), std::string(40, ' '));
  TBox box = Show_Box(lines, 40, false, 0);
  int sel = 0, top = 0;
  std::string result;
  for (;;) {
    if (sel < top) top = sel;
    if (sel >= top + rows) top = sel - rows + 1;
    for (int i = 0; i < rows; ++i) {
      std::string n = static_cast<size_t>(top + i) < names.size() ? names[static_cast<size_t>(top + i)] : "";
      n.resize(40, ' ');
      Say_Attr(box.x1 + 2, box.y1 + 1 + i, n, top + i == sel ? Color(8) : Color(7));
    }
    TEvent ev = Read_Event();
    int last = static_cast<int>(names.size()) - 1;
    if (ev.kind == TEvent::Mouse) {
      if (ev.mask & 16) break;
      if ((ev.mask & 4) && ev.row > box.y1 && ev.row <= box.y1 + rows && ev.col > box.x1 && ev.col < box.x2) {
        sel = top + ev.row - box.y1 - 1;
        result = names[static_cast<size_t>(sel)];
        break;
      }
      continue;
    }
    if (ev.ch == 13) { result = names[static_cast<size_t>(sel)]; break; }
    if (ev.ch == 27) break;
    if (ev.ch == 0) {
      switch (ev.scan) {
        case 72: sel = std::max(0, sel - 1); break;
        case 80: sel = std::min(last, sel + 1); break;
        case 73: sel = std::max(0, sel - rows); break;
        case 81: sel = std::min(last, sel + rows); break;
        case 71: sel = 0; break;
        case 79: sel = last; break;
        default: break;
      }
    }
  }
  Restore_Rect(box.under);
  return result.empty() ? result : (dir / result).string();
}

void Fatal(int code, const std::string& text) {
  Last_Error(code, text);
  throw platform::Program_Exit{code};  // Last_Error does not come back
}

void Reset_Ui() { Ui = TUi{}; }

}  // namespace ed
