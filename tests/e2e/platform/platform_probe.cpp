// A small program of the platform layer: it starts the terminal backend,
// draws all 256 CP437 characters and a row of colours, then shows every key
// and mouse change it receives as a line on the screen and in a log file.
// F10 ends it.
//
//   platform_probe [LOGFILE]
#include <cstdio>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/program_exit.h"
#include "platform/terminal.h"

using namespace platform;

namespace {

// A single Probe holds the whole picture as character and attribute cells. The fixed part is drawn
// once, then a loop hands the cells to the backend, polls for one event and turns it into a text
// line, which reaches both the log and the scrolling area from row 22 down. Each change to the
// cells becomes visible only at the next Present, at the top of the loop.
constexpr int W = Screen_Columns;

struct Probe {
  std::vector<Cell> cells = std::vector<Cell>(static_cast<size_t>(W * Screen_Rows), Cell{' ', 0x07});
  std::deque<std::string> lines;
  FILE* log = nullptr;

  // Columns and rows count from 1, so column 6 of row 2 is index W + 5. Positions outside the
  // screen are dropped, which lets Say run past the right edge without spilling into the next row.
  void Put(int col, int row, uint8_t ch, uint8_t attr) {
    if (col >= 1 && col <= W && row >= 1 && row <= Screen_Rows)
      cells[static_cast<size_t>((row - 1) * W + (col - 1))] = Cell{ch, attr};
  }
  // One byte fills one cell, so the text must already be CP437; UTF-8 would spread an umlaut over
  // two cells.
  void Say(int col, int row, const std::string& text, uint8_t attr = 0x07) {
    for (size_t i = 0; i < text.size(); ++i) Put(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
  }

  void Draw_Fixed() {
    Say(1, 1, "QUARN Plattform-Test: Tasten und Maus werden unten angezeigt, F10 beendet."_cp, 0x1F);
    static const char hex[] = "0123456789ABCDEF";
    for (int lo = 0; lo < 16; ++lo) Put(6 + 2 * lo, 2, static_cast<uint8_t>(hex[lo]), 0x0E);
    // The code page: row 3 + high nibble, column 6 + 2 * low nibble.
    for (int hi = 0; hi < 16; ++hi) {
      Say(1, 3 + hi, std::string(1, hex[hi]) + "x", 0x0E);
      for (int lo = 0; lo < 16; ++lo) Put(6 + 2 * lo, 3 + hi, static_cast<uint8_t>(hi * 16 + lo), 0x07);
    }
    // Colours: a block in each foreground colour, then each background.
    Say(1, 20, "Farben:"_cp);
    for (int k = 0; k < 16; ++k) Put(10 + k, 20, 0xDB, static_cast<uint8_t>(k));
    // The foreground runs against the background: k = 1 gives 16 + 14 = 0x1E, k = 7 gives 0x78.
    // The value stays below 0x80, the bit that the blinking sample sets.
    for (int k = 0; k < 8; ++k) Say(28 + 3 * k, 20, std::string(1, hex[k]) + " ", static_cast<uint8_t>(k * 16 + 15 - k));
    Say(52, 20, "Blinken"_cp, 0x8E);
    Say(1, 21, std::string(W, static_cast<char>(0xC4)));
  }

  void Add_Line(const std::string& text) {
    if (log) {
      // The log gets the full line as UTF-8, flushed at once so that a reader can follow it while
      // the program runs; the screen keeps CP437 and cuts at W.
      fprintf(log, "%s\n", cp437::To_Utf8(text).c_str());
      fflush(log);
    }
    lines.push_back(text);
    while (lines.size() > 28) lines.pop_front();
    // Blank the area first, or a short line would leave the tail of a longer one behind it.
    for (int r = 22; r <= Screen_Rows; ++r) Say(1, r, std::string(W, ' '));
    int r = 22;
    for (const auto& l : lines) Say(1, r++, l.substr(0, W));
  }
};

std::string Key_Name(const Key& k) {
  struct Name {
    uint8_t scan;
    const char* name;
  };
  static const Name names[] = {
      {K_F1, "F1"}, {K_F2, "F2"}, {K_F5, "F5"}, {K_F10, "F10"}, {K_SHIFT_F1, "Shift-F1"},
      {K_CTRL_F5, "Ctrl-F5"}, {K_ALT_F10, "Alt-F10"}, {K_UP, "Hoch"}, {K_DOWN, "Runter"},
      {K_LEFT, "Links"}, {K_RIGHT, "Rechts"}, {K_HOME, "Pos1"}, {K_END, "Ende"},
      {K_PGUP, "Bild hoch"}, {K_PGDN, "Bild runter"}, {K_INS, "Einfg"}, {K_DEL, "Entf"},
      {K_CTRL_LEFT, "Ctrl-Links"}, {K_CTRL_RIGHT, "Ctrl-Rechts"}, {K_CTRL_END, "Ctrl-Ende"},
      {K_CTRL_HOME, "Ctrl-Pos1"}, {K_CTRL_PGUP, "Ctrl-Bild hoch"}, {K_CTRL_PGDN, "Ctrl-Bild runter"},
      {K_SHIFT_TAB, "Shift-Tab"}, {K_ALT_X, "Alt-X"}, {K_ALT_Q, "Alt-Q"}, {K_ALT_H, "Alt-H"},
      {K_SCROLL_LOCK, "Rollen"}, {K_CTRL_DEL, "Ctrl-Entf"},
  };
  if (k.ch == 0) {
    if (k.scan == 0) return "Ctrl-Break";
    // The five characters skipped are "Ctrl-": scan 117 with shift 0x0C turns "Ctrl-Ende" into
    // "Ctrl-Alt-Ende".
    for (const auto& n : names)
      if (n.scan == k.scan) return Is_Ctrl_Alt(k) ? std::string("Ctrl-Alt-") + (n.name + 5) : n.name;
    return "erweitert";
  }
  if (k.ch == C_ESC) return "Esc";
  if (k.ch == C_ENTER) return "Enter";
  // Esc and Enter are control codes too, so they are tested before this. Code 19 becomes '@' + 19,
  // "Ctrl-S".
  if (k.ch < 32) return "Ctrl-" + std::string(1, static_cast<char>('@' + k.ch));
  // The raw CP437 byte goes in here; Add_Line converts it for the log.
  return "'" + std::string(1, static_cast<char>(k.ch)) + "'";
}

}  // namespace

int main(int argc, char** argv) {
  Probe p;
  if (argc > 1) p.log = fopen(argv[1], "w");
  int code = 0;
  try {
    Install_Backend(Make_Terminal_Backend());
    Backend& b = Screen();
    p.Draw_Fixed();
    p.Add_Line("Bereit."_cp);
    for (;;) {
      b.Present(p.cells.data(), Screen_Rows, 1, Screen_Rows, Cursor_Shape::Underline);
      Raw_Event ev;
      if (!b.Poll(ev, -1)) continue;
      char buf[128];
      if (ev.kind == Raw_Event::Key_Press) {
        snprintf(buf, sizeof buf, "key ch=%d scan=%d shift=0x%02X ", ev.key.ch, ev.key.scan, ev.key.shift);
        p.Add_Line(buf + Key_Name(ev.key));
        // Tested after Add_Line, so the F10 press itself is logged before "end".
        if (Is_Ext(ev.key, K_F10)) break;
      } else if (ev.kind == Raw_Event::Mouse_Change) {
        snprintf(buf, sizeof buf, "mouse col=%d row=%d buttons=%d shift=0x%02X", ev.mouse.col, ev.mouse.row,
                 ev.mouse.buttons, ev.mouse.shift);
        p.Add_Line(buf);
      } else if (ev.kind == Raw_Event::Resize) {
        p.Add_Line("resize");
      }
    }
    p.Add_Line("end");
  } catch (const Program_Exit& e) {
    // The code carried by the exception becomes the exit status, and the normal cleanup below
    // still runs.
    code = e.code;
    if (p.log) fprintf(p.log, "exit %d\n", code);
  } catch (const std::exception& e) {
    Remove_Backend();
    fprintf(stderr, "platform_probe: %s\n", e.what());
    return 1;
  }
  Remove_Backend();
  if (p.log) fclose(p.log);
  return code;
}
