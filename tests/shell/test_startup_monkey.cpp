// The whole client driven by random input on the headless screen: long runs
// of keys and mouse events, biased towards the deeper screens, on the demo
// game and on a small generated one.  Each run goes in a child process of its
// own (fresh program state, a crash or a hang stays there) on a copy of the
// game; a run fails when it ends with an internal error, a sanitizer report,
// a signal, an exception out of the main program or a hang, when a normal end
// leaves no orders or a cut map, or when the files it leaves cannot be
// started on again.  A run that the quit question ends early goes on in a new
// start on the files it saved.
//
// The test runs a fixed handful of seeds.  For a longer hunt:
//   MONKEY_SEEDS=first:count  MONKEY_EVENTS=n  MONKEY_GAME=demo|gen
//   MONKEY_REDUCE=1     shrinks the input of the first failing run and prints it
//   MONKEY_REPLAY=file  runs the events of a file (as printed) once, with
//                       MONKEY_PARAMS="/noexplode ..." as the parameters
//   MONKEY_VERBOSE=1..3 the outcome of every run (3: with its last screen)
//   MONKEY_SHOTS=file   appends the screen every MONKEY_SHOT_EVERY events (40)
//   MONKEY_KEEP=1       keeps the game directory; MONKEY_SECONDS the hang limit
//   MONKEY_COVERAGE=1   ends the children with exit(), for a coverage build
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "client/settings/config.h"
#include "client/shell/resetguard.h"
#include "client/shell/startup.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/program_exit.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/errors.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// ------------------------------------------------------------------ events

struct Ev {
  char kind = 'i';  // 'k' key, 'm' mouse change, 'r' terminal resized, 'i' idle
  uint8_t ch = 0, scan = 0, shift = 0;
  int col = 1, row = 1;
  uint8_t buttons = 0;
};

std::string Format(const std::vector<Ev>& evs) {
  std::string out;
  for (const Ev& e : evs) {
    char line[64];
    if (e.kind == 'k')
      std::snprintf(line, sizeof line, "k %u %u %u\n", e.ch, e.scan, e.shift);
    else if (e.kind == 'm')
      std::snprintf(line, sizeof line, "m %d %d %u %u\n", e.col, e.row, e.buttons, e.shift);
    else if (e.kind == 'r')
      std::snprintf(line, sizeof line, "r\n");
    else
      std::snprintf(line, sizeof line, "i\n");
    out += line;
  }
  return out;
}

std::vector<Ev> Parse(const std::string& text) {
  std::vector<Ev> evs;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    Ev e;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (kind == "k") {
      ls >> a >> b >> c;
      e.kind = 'k';
      e.ch = static_cast<uint8_t>(a);
      e.scan = static_cast<uint8_t>(b);
      e.shift = static_cast<uint8_t>(c);
    } else if (kind == "m") {
      int col = 1, row = 1;
      ls >> col >> row >> c >> d;
      e.kind = 'm';
      e.col = col;
      e.row = row;
      e.buttons = static_cast<uint8_t>(c);
      e.shift = static_cast<uint8_t>(d);
    } else if (kind == "i") {
      e.kind = 'i';
    } else if (kind == "r") {
      e.kind = 'r';
    } else {
      continue;
    }
    evs.push_back(e);
  }
  return evs;
}

// The random input.  Keys mostly come one at a time after the screen before
// has come up (an idle mark in front), now and then as type-ahead.
class Monkey {
 public:
  explicit Monkey(uint32_t seed) : rng_(seed) {}

  std::vector<Ev> Make(size_t events) {
    // Start-up: the checker question of the first start and the notice.
    Key_(' ');
    Key_(' ');
    while (out_.size() < events) Phrase();
    // Most runs end through the quit question, so that the shutdown and the
    // files it writes are part of the run.
    if (Below(4) != 0) {
      for (int i = 0; i < 6; ++i) Key_(C_ESC);
      Key_('J');
      Key_('J');
    }
    return out_;
  }

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  T Pick(std::initializer_list<T> items) {
    return *(items.begin() + Below(static_cast<int>(items.size())));
  }

  void Idle() { out_.push_back(Ev{}); }
  void Key_(uint8_t ch, uint8_t scan = 0, uint8_t shift = 0) {
    if (burst_ > 0) --burst_;
    else if (!Chance(8)) Idle();
    Ev e;
    e.kind = 'k';
    e.ch = ch;
    e.scan = scan ? scan : (ch ? Scan_Of_Char(ch) : 0);
    e.shift = shift;
    out_.push_back(e);
  }
  void Ext(uint8_t scan, uint8_t shift = 0) { Key_(0, scan, shift); }
  void Mouse(int col, int row, uint8_t buttons, uint8_t shift = 0) {
    Ev e;
    e.kind = 'm';
    e.col = col;
    e.row = row;
    e.buttons = buttons;
    e.shift = shift;
    out_.push_back(e);
  }
  void Text(const std::string& s) {
    for (unsigned char c : s) Key_(c);
  }

  // ---- single random inputs

  uint8_t Umlaut() { return Pick<uint8_t>({0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0x82}); }
  std::string Word(int most) {
    std::string s;
    int n = 1 + Below(most);
    for (int i = 0; i < n; ++i) {
      int r = Below(20);
      if (r < 2) s += static_cast<char>(Umlaut());
      else if (r < 4) s += static_cast<char>('0' + Below(10));
      else if (r < 5) s += Pick<char>({' ', ',', '.', '-', '"', ';', '$', '*', '/', '(', ')', '\\', ':'});
      else s += static_cast<char>((Chance(30) ? 'A' : 'a') + Below(26));
    }
    return s;
  }
  // Texts that mean something to the client or the checker: client
  // commands, standing orders, delivery requests, orders.
  std::string Game_Text() {
    std::string t = Pick<std::string>(
        {"$SCOUT", "$SCOUT n", "$SCOUT o", "$SCOUT w", "$SCOUT s", "$", "\"ARBEITE\"", "\"LERNE Taktik\"", "\"",
         ";AG 10 S", ";AG(102) 2 Pferde", ";AG 3 Schwerter", ";AGC", ";AG", ";AG 99999999 S", "GIB 101 10 Silber",
         "NACH o o o", "NACH w w nw so", "MACHE TEMP 1", "REKRUTIERE 5", "EINHEIT TEMP 1", "ENDE", "LERNE Taktik",
         "BESCHREIBE \"x\"", "PARTEI 42", "// ", "*", "ARBEITE", "UNTERHALTE", "TREIBE", "KAUFE 5 Balsam",
         "VERKAUFE 3 Seide", "@ARBEITE", "NAECHSTER", "BENENNE EINHEIT \"Ä\"", "LOESCHEN", "3,3", "-5,100",
         "999,-999", "0,0", "Kornau", "Hafenau"});
    if (Chance(30)) t += " " + Word(8);
    return t;
  }
  void Random_Text() {
    if (Chance(30)) {
      Text(Game_Text());
      return;
    }
    int r = Below(10);
    if (r < 6) Text(Word(12));
    else if (r < 9) Text(Word(60));
    else Text(Word(300));
  }
  // A file name: one of the files a run makes, a long one, one in a
  // directory; with `game_files` also the game's own files (only where they
  // are read: a file the user overwrites is no fault of the program's).
  void File_Name(bool game_files = false) {
    int r = Below(6);
    if (r < 2 && game_files) {
      Text(Pick<std::string>({"REPORT.TXT", "QUARN1.DAT", "BEFEHLE.TXT", "QUARN3.DAT", "QUARN.CFG", "FREMD.TXT",
                              "FREMD.TXT", "fremd.txt"}));
    } else if (r < 3) {
      Text(Pick<std::string>({"EXPORT.TXT", "export.txt", "units.txt", "map.txt", "QUARN2.TMP", ".", "QUARN_SX.TMP"}));
    } else if (r < 4) {
      Text(Pick<std::string>({"/tmp/", "../", "nix/da/", "/", "./", "/proc/"}) + Word(40));
    } else {
      Random_Text();
    }
  }
  void Digits() {
    std::string s;
    int n = 1 + Below(Chance(20) ? 12 : 4);
    if (Chance(10)) s += '-';
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
    if (Chance(20)) s += Pick<char>({',', '.', ' '});
    if (Chance(20)) s += static_cast<char>('0' + Below(10));
    Text(s);
  }
  uint8_t Mods() {
    int r = Below(10);
    if (r < 6) return 0;
    if (r < 7) return Shift_Left;
    if (r < 8) return Shift_Ctrl;
    if (r < 9) return Shift_Alt;
    return Shift_Right | Shift_Alt;
  }
  void Cursor_Key() {
    uint8_t k = Pick<uint8_t>({K_UP, K_DOWN, K_LEFT, K_RIGHT, K_HOME, K_END, K_PGUP, K_PGDN, K_INS,
                               K_DEL, K_UP, K_DOWN, K_LEFT, K_RIGHT});
    uint8_t shift = Mods();
    if (shift == Shift_Ctrl) {
      switch (k) {
        case K_LEFT: k = K_CTRL_LEFT; break;
        case K_RIGHT: k = K_CTRL_RIGHT; break;
        case K_HOME: k = K_CTRL_HOME; break;
        case K_END: k = K_CTRL_END; break;
        case K_PGUP: k = K_CTRL_PGUP; break;
        case K_PGDN: k = K_CTRL_PGDN; break;
        case K_UP: k = K_CTRL_UP; break;
        case K_DOWN: k = K_CTRL_DOWN; break;
        case K_INS: k = K_CTRL_INS; break;
        case K_DEL: k = K_CTRL_DEL; break;
        default: break;
      }
    } else if (shift == Shift_Alt) {
      switch (k) {
        case K_LEFT: k = K_ALT_LEFT; break;
        case K_RIGHT: k = K_ALT_RIGHT; break;
        case K_HOME: k = K_ALT_HOME; break;
        case K_END: k = K_ALT_END; break;
        case K_PGUP: k = K_ALT_PGUP; break;
        case K_PGDN: k = K_ALT_PGDN; break;
        case K_UP: k = K_ALT_UP; break;
        case K_DOWN: k = K_ALT_DOWN; break;
        case K_INS: k = K_ALT_INS; break;
        case K_DEL: k = K_ALT_DEL; break;
        default: break;
      }
    }
    Ext(k, shift);
  }
  void Function_Key() {
    int f = Below(12);
    int m = Below(4);
    uint8_t scan;
    if (f < 10) scan = static_cast<uint8_t>((m == 0 ? K_F1 : m == 1 ? K_SHIFT_F1 : m == 2 ? K_CTRL_F1 : K_ALT_F1) + f);
    else scan = static_cast<uint8_t>((m == 0 ? K_F11 : m == 1 ? K_SHIFT_F11 : m == 2 ? K_CTRL_F11 : K_ALT_F11) + (f - 10) * 1);
    if (f == 11 && m == 0) scan = K_F12;
    uint8_t shift = m == 1 ? Shift_Left : m == 2 ? Shift_Ctrl : m == 3 ? Shift_Alt : 0;
    Ext(scan, shift);
  }
  void Ctrl_Letter() { Key_(static_cast<uint8_t>(1 + Below(26)), 0, Shift_Ctrl); }
  void Alt_Letter() {
    Ext(Pick<uint8_t>({K_ALT_Q, K_ALT_W, K_ALT_E, K_ALT_R, K_ALT_T, K_ALT_Y, K_ALT_U, K_ALT_I,
                       K_ALT_O, K_ALT_P, K_ALT_A, K_ALT_S, K_ALT_D, K_ALT_F, K_ALT_G, K_ALT_H,
                       K_ALT_J, K_ALT_K, K_ALT_L, K_ALT_Z, K_ALT_X, K_ALT_C, K_ALT_V, K_ALT_B,
                       K_ALT_N, K_ALT_M, K_ALT_1, K_ALT_0, K_ALT_MINUS, K_ALT_EQUALS}),
        Shift_Alt);
  }
  void Click(uint8_t button, int col, int row, uint8_t shift = 0) {
    Idle();
    Mouse(col, row, button, shift);
    Mouse(col, row, 0, shift);
  }
  void Mouse_Event() {
    int col = 1 + Below(80), row = 1 + Below(50);
    uint8_t shift = Chance(15) ? static_cast<uint8_t>(Shift_Right | Shift_Alt) : 0;
    int r = Below(10);
    if (r < 4) {
      Click(Button_Left, col, row, shift);
    } else if (r < 6) {
      Click(Button_Left, col, row, shift);  // a double click
      Mouse(col, row, Button_Left, shift);
      Mouse(col, row, 0, shift);
    } else if (r < 8) {
      Click(Button_Right, col, row);
      if (Chance(30)) {
        Mouse(col, row, Button_Right);
        Mouse(col, row, 0);
      }
    } else if (r < 9) {  // hold left, click right
      Idle();
      Mouse(col, row, Button_Left);
      Mouse(col, row, Button_Left | Button_Right);
      Mouse(col, row, Button_Left);
      Mouse(col, row, 0);
    } else {  // a press, moves, a release somewhere else
      Idle();
      Mouse(col, row, Button_Left);
      int n = 1 + Below(4);
      for (int i = 0; i < n; ++i) Mouse(1 + Below(80), 1 + Below(50), Button_Left);
      Mouse(1 + Below(80), 1 + Below(50), 0);
    }
  }
  void Any_Input() {
    int r = Below(100);
    if (r < 22) Key_(static_cast<uint8_t>(' ' + Below(95)));
    else if (r < 26) Key_(Umlaut());
    else if (r < 30) Random_Text();
    else if (r < 38) Key_(C_ENTER);
    else if (r < 44) Key_(C_ESC);
    else if (r < 46) Key_(C_BACKSPACE);
    else if (r < 48) Key_(C_TAB);
    else if (r < 49) Ext(K_SHIFT_TAB, Shift_Left);
    else if (r < 64) Cursor_Key();
    else if (r < 72) Function_Key();
    else if (r < 80) Ctrl_Letter();
    else if (r < 84) Alt_Letter();
    else if (r < 86) Key_(C_CTRL_MINUS, 0, Shift_Ctrl);
    else if (r < 87) Ext(K_CTRL_DEL, Shift_Ctrl | Shift_Alt);  // Ctrl-Alt-Del
    else if (r < 88) Key_(Pick<uint8_t>({'J', 'N', 'j', 'n'}));
    else if (r < 89) {
      Ev e;
      e.kind = 'r';
      out_.push_back(e);
    } else if (r < 90) burst_ = 5 + Below(40);
    else Mouse_Event();
  }
  void Some(int most) {
    int n = 1 + Below(most);
    for (int i = 0; i < n; ++i) Any_Input();
  }
  void Answers() {
    int n = Below(4);
    for (int i = 0; i < n; ++i) Key_(Pick<uint8_t>({'J', 'N', C_ENTER, C_ESC, ' '}));
  }
  void Back() {
    int n = 1 + Below(3);
    for (int i = 0; i < n; ++i) Key_(C_ESC);
    if (Chance(50)) Key_('N');  // a quit question reached by one Esc too many
  }

  // ---- screens

  void Editor() {
    int n = 2 + Below(12);
    for (int i = 0; i < n; ++i) {
      int r = Below(20);
      if (r < 5) Random_Text();
      else if (r < 7) Key_(C_ENTER);
      else if (r < 10) Cursor_Key();
      else if (r < 12) {  // WordStar pairs
        Key_(Pick<uint8_t>({C_CTRL_K, C_CTRL_Q, C_CTRL_O}), 0, Shift_Ctrl);
        Key_(Pick<uint8_t>({'b', 'k', 'c', 'v', 'y', 'h', 'w', 'r', 'p', 's', 'd', 'x', 'q', 'o', 'f',
                            'a', 'n', 'B', 'K', 'C', 'R', 'W', 'F', 'A'}));
        if (Chance(50)) {
          int t = Below(3);
          if (t == 0) Random_Text();
          else if (t == 1) File_Name();
          else Digits();
          Key_(C_ENTER);
        }
      } else if (r < 14) Ctrl_Letter();
      else if (r < 16) Function_Key();
      else if (r < 17) Ext(K_F12);
      else Any_Input();
    }
    int r = Below(4);
    if (r == 0) Ext(K_F10);
    else if (r == 1) Key_(C_ESC);
    else if (r == 2) Ext(K_CTRL_END, Shift_Ctrl);
    Answers();
  }
  void Form() {
    int n = 1 + Below(10);
    for (int i = 0; i < n; ++i) {
      int r = Below(10);
      if (r < 2) Random_Text();
      else if (r < 3) File_Name();
      else if (r < 4) Digits();
      else if (r < 6) Key_(Pick<uint8_t>({C_ENTER, C_TAB, C_CTRL_Y, C_CTRL_T, C_CTRL_U, C_CTRL_A,
                                          C_CTRL_F, C_CTRL_R, C_CTRL_C, C_CTRL_N}));
      else if (r < 8) Cursor_Key();
      else Any_Input();
    }
    int r = Below(3);
    if (r == 0) Key_(C_CTRL_W, 0, Shift_Ctrl);
    else if (r == 1) Key_(C_ESC);
    Answers();
  }
  void Unit_List() {
    Key_(Pick<uint8_t>({'n', 'n', 'N', 'S'}));
    Key_(Pick<uint8_t>({C_ENTER, 'e', 'E', C_ENTER}));
    int n = 1 + Below(8);
    for (int i = 0; i < n; ++i) {
      int r = Below(20);
      if (r < 6) Cursor_Key();
      else if (r < 10) Key_(Pick<uint8_t>({'?', '!', '#', '+', '<', '>', '?'}));
      else if (r < 12) {
        Key_('*');
        Form();
      } else if (r < 13) Key_(C_CTRL_N, 0, Shift_Ctrl);
      else if (r < 16) {
        Key_(C_ENTER);
        Editor();
      } else if (r < 17) {
        Key_(static_cast<uint8_t>('a' + Below(26)));
      } else Any_Input();
    }
    Back();
  }
  void Main_Key() {
    if (Chance(30)) {
      Key_(Pick<uint8_t>({'a', 'A', C_CTRL_E, C_CTRL_T, C_CTRL_W}), 0, 0);
      Answers();
      return;
    }
    Key_(Pick<uint8_t>({'+', '-', 'P', 'm', 'M', 'S', 'n', 'N', 'c', 'X', 'a', 'A', '<', '>'}));
  }
  void Phrase() {
    int r = Below(42);
    switch (r) {
      case 0: case 1: case 2: case 3: case 4:
        Unit_List();
        break;
      case 40: case 41:
        Unit_List();
        break;
      case 5:
        Key_('K');
        Form();
        Form();
        break;
      case 6:  // export
        Key_('x');
        Answers();
        Answers();
        break;
      case 7:  // import
        Key_(Pick<uint8_t>({'I', 'i'}));
        File_Name(true);
        Key_(C_ENTER);
        Answers();
        break;
      case 8:  // trade
        Key_(Pick<uint8_t>({'H', 'h'}));
        for (int i = Below(5); i > 0; --i) Cursor_Key();
        Key_(C_ENTER);
        Digits();
        Key_(Pick<uint8_t>({C_ENTER, C_ENTER, C_ESC}));
        Answers();
        Back();
        break;
      case 9:
        Ext(K_F9);
        Some(4);
        Back();
        break;
      case 10:  // overview map
        Key_(C_CTRL_MINUS, 0, Shift_Ctrl);
        for (int i = Below(8); i > 0; --i) {
          if (Chance(60)) Cursor_Key();
          else Key_(Pick<uint8_t>({'+', '-'}));
        }
        Back();
        break;
      case 11:  // comments manager
        Key_(C_CTRL_K, 0, Shift_Ctrl);
        Answers();
        for (int i = Below(6); i > 0; --i) Key_(Pick<uint8_t>({'L', ' ', 'l', C_ENTER}));
        Back();
        break;
      case 12:  // leave: orders written, the checker run, the question
        Key_(C_ESC);
        Key_(Pick<uint8_t>({'N', 'N', C_ESC, C_ENTER}));
        Some(3);
        Key_('N');
        break;
      case 13:  // find
        Key_(Pick<uint8_t>({'F', 'f'}));
        if (Chance(50)) Digits();
        else Random_Text();
        Key_(C_ENTER);
        Some(3);
        Back();
        break;
      case 14:  // region form
        Key_(Pick<uint8_t>({'d', 'D', C_CTRL_O}), 0, 0);
        Form();
        Form();
        break;
      case 15:  // lists
        if (Chance(50)) Function_Key();
        else Key_(Pick<uint8_t>({'s', 'b', 'B', 'r', 'R'}));
        Some(6);
        Back();
        break;
      case 16:  // one order for all units of the region
        Key_(C_CTRL_W, 0, Shift_Ctrl);
        Random_Text();
        Key_(C_ENTER);
        Answers();
        break;
      case 17:  // the units file
        Key_(C_CTRL_U, 0, Shift_Ctrl);
        if (Chance(60)) File_Name();
        Key_(C_ENTER);
        Answers();
        break;
      case 18:
        Key_(Pick<uint8_t>({C_CTRL_E, C_CTRL_T, C_CTRL_Z, C_CTRL_D, C_CTRL_S, C_CTRL_B, C_CTRL_N}), 0,
             Shift_Ctrl);
        Answers();
        Some(2);
        break;
      case 19:
        Ext(K_F8);
        Answers();
        break;
      case 20:  // colour editor
        Key_('C');
        for (int i = Below(8); i > 0; --i)
          Key_(Pick<uint8_t>({'1', '5', '9', 'R', 'g', 'b', 'B'}));
        Key_(Pick<uint8_t>({'Q', C_ESC}));
        break;
      case 21:
        Ext(K_F1);
        Some(4);
        Back();
        break;
      case 22: case 23: case 24: case 25:
        for (int i = Below(5); i > 0; --i) Cursor_Key();
        Main_Key();
        break;
      case 26: case 27:
        Mouse_Event();
        break;
      case 28:  // a client command in a unit's comment, then the client commands
        Key_(Pick<uint8_t>({'n', 'n', 'N'}));
        Key_(C_ENTER);
        for (int i = Below(3); i > 0; --i) Ext(K_DOWN);
        Key_('*');
        Text(Pick<std::string>({"$SCOUT", "$SCOUT n", "$SCOUT o", "$SCOUT w", "$SCOUT s", "$SCOUT x", "$", "$FOO"}));
        Key_(C_CTRL_W, 0, Shift_Ctrl);
        Key_(C_ESC);
        Key_(C_CTRL_E, 0, Shift_Ctrl);
        Answers();
        Some(2);
        break;
      case 29:  // a delivery request in a unit's orders, then the delivery
        Key_(Pick<uint8_t>({'n', 'n', 'N'}));
        Key_(C_ENTER);
        for (int i = Below(3); i > 0; --i) Ext(K_DOWN);
        Key_(C_ENTER);
        Ext(K_END, 0);
        Key_(C_ENTER);
        Text(Pick<std::string>({";AG 10 S", ";AG 500 Silber", ";AG(102) 2 Pferde", ";AG 3 Schwerter", ";AG 1 Wagen",
                                ";AG 99999999 S", ";AG -5 S", ";AG S", ";AG(9999) 1 S", "GIB 101 10 Silber"}));
        if (Chance(30)) Ext(K_F8);
        Ext(K_F10);
        Answers();
        Key_(C_ESC);
        Key_(Pick<uint8_t>({'a', 'a', 'A'}));
        Answers();
        Some(3);
        break;
      default:
        Some(5);
        break;
    }
  }

  std::mt19937 rng_;
  std::vector<Ev> out_;
  int burst_ = 0;  // keys still to come as type-ahead
};

// ------------------------------------------------------------------- runs

int Env_Int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}


std::string Read_File_Text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A map exchange file of another player: regions the games do not have,
// older and newer information, odd values and lines.
const char* const Foreign_Exchange =
    "Kartendaten exportiert mit QUARN V2.02s am 01.01.2026\r\n\r\n"
    "Region Fernau, (20,20), Informationsalter : aktuell (0401)\r\n"
    "Terrain   : Wald\r\nBaeume    :    503\r\nBauern    :   4474\r\nBSilber   :      $107376\r\n"
    "Lohn      :          $14\r\nPferde    :     18\r\nStrasse   :     1%\r\nLuxusG.   : Seidenballen\r\n\r\n"
    "Region , (21,20), Informationsalter : -\r\nTerrain   : Ozean\r\n\r\n"
    "Region Kornau, (3,3), Informationsalter : aktuell (0001)\r\nTerrain   : Sumpf\r\n\r\n"
    "Region Altland, (2,2), Informationsalter : (0010)\r\nTerrain   : Gebirge\r\nBaeume    : 99999999999\r\n"
    "Bauern    : -5\r\nStrasse   : 250%\r\nLuxusG.   : Unbekanntes\r\n\r\n"
    "Region Randmark, (-36,53), Informationsalter : aktuell (9999)\r\nTerrain   : Ebene\r\n\r\n"
    "Region Weitweg, (999,-999), Informationsalter : aktuell (0401)\r\nTerrain   : Gletscher\r\n\r\n"
    "Region Ein sehr langer Regionsname der nicht in das Feld passt und weitergeht, (22,21), "
    "Informationsalter : -\r\nTerrain   : Hochland\r\nBSilber   : viel\r\n\r\n"
    "Region Kaputt, (x,y), Informationsalter\r\nTerrain\r\n\r\nRegion\r\nBaeume : 3\r\n";

// A fresh copy of the game in `dir`.
void Lay_Game(const std::string& game, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path src = MONKEY_SOURCE_DIR;
  if (game == "demo" || game == "long") {
    for (const auto& e : fs::directory_iterator(src / "examples/demo"))
      fs::copy_file(e.path(), dir / e.path().filename());
    // "long": the demo with names and descriptions of regions and units of
    // far more than a box line (the lines after REGION and EINHEIT).
    if (game == "long") {
      std::string in = Read_File_Text(dir / "REPORT.TXT"), out;
      std::istringstream lines(in);
      int after = 0;
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("REGION ", 0) == 0 || line.rfind("EINHEIT ", 0) == 0) after = 2;
        else if (after > 0 && line.size() >= 3 && line[0] == '"') {
          --after;
          const size_t q = line.rfind('"');
          if (q > 0) line.insert(q, " mit einem Namen von sehr gro\xe1" "er L\x84" "nge der \x81" "ber jede Box hinaus reicht und weiter");
        } else after = 0;
        out += line + "\n";
      }
      std::ofstream(dir / "REPORT.TXT", std::ios::binary) << out;
      fs::remove(dir / "QUARN1.DAT");
    }
  } else {
    // "big": many units in every region, for long unit lists.
    const std::string sizes = game == "big" ? " -w 12 -h 12 -o 9 -f 9 -t 60 -s 3 " : " -w 12 -h 12 -o 2 -f 2 -s 7 ";
    const std::string cmd = std::string(GEN_REPORT_PATH) + sizes +
                            (dir / "REPORT.TXT").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::ofstream(dir / "FREMD.TXT", std::ios::binary) << Foreign_Exchange;
}

struct Outcome {
  std::string what;    // "ok ...", or the kind of fault
  std::string detail;  // screen, log
  size_t consumed = 0;  // events taken before the run ended
  bool fault() const { return what.rfind("ok", 0) != 0; }
};

// The client's parameters for the runs of one seed.
std::vector<std::string> Run_Params = {"/noexplode"};

std::vector<std::string> Params_Of(uint32_t seed) {
  std::vector<std::string> p = {"/noexplode"};
  std::mt19937 r(seed * 7919u + 13u);
  for (const char* sw : {"/BigEdit", "/MarkAll", "/NoBoundary", "/Mono", "/I:FREMD.TXT", "/map:", "/map:0,0,5,5"})
    if (r() % 6 == 0) p.push_back(sw);
  return p;
}

// The headless screen that can also keep a picture of the screen every so
// many events (MONKEY_SHOTS=file), to see where the input leads.
class Shot_Backend : public Headless_Backend {
 public:
  bool Poll(Raw_Event& ev, int timeout_ms) override {
    bool got = Headless_Backend::Poll(ev, timeout_ms);
    // F12 stands for Scroll Lock, as on the terminal: it toggles the lock
    // and arrives as the Scroll Lock key.
    if (got && ev.kind == Raw_Event::Key_Press && ev.key.ch == 0 && ev.key.scan == K_F12 && (ev.key.shift & 0x0F) == 0) {
      Set_Lock_Flags(static_cast<uint8_t>((Shift_Flags() ^ Lock_Scroll) & 0xF0));
      ev.key.scan = K_SCROLL_LOCK;
      ev.key.shift = Shift_Flags();
    }
    if (got && shots_ && ++events_ % Every() == 0) std::fprintf(shots_, "---- %zu\n%s\n", events_, Text(1, 1, 80, Rows()).c_str());
    return got;
  }
  std::FILE* shots_ = nullptr;
  size_t events_ = 0;
  static size_t Every() {
    static const size_t every = static_cast<size_t>(std::max(1, Env_Int("MONKEY_SHOT_EVERY", 40)));
    return every;
  }
};

// Runs the client on `evs` in a child process in `dir`.
Outcome Run_Once(const fs::path& dir, const std::vector<Ev>& evs, int seconds) {
  const fs::path result = dir / "monkey_result.txt";
  fs::remove(result);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    alarm(static_cast<unsigned>(seconds));
    fs::current_path(dir);
    ::setenv("PATH", MONKEY_BIN_DIR, 1);
    ::setenv("QUARN_PRINTER", ("file:" + (dir / "printer.out").string()).c_str(), 1);
    Use_Manual_Clock(true);
    auto b = std::make_unique<Shot_Backend>();
    Shot_Backend* screen = b.get();
    if (const char* shots = std::getenv("MONKEY_SHOTS")) screen->shots_ = std::fopen(shots, "a");
    Install_Backend(std::move(b));
    for (const Ev& e : evs) {
      if (e.kind == 'i') screen->Push_Idle();
      else if (e.kind == 'k') screen->Push_Key(e.ch, e.scan, e.shift);
      else if (e.kind == 'r') {
        Raw_Event r;
        r.kind = Raw_Event::Resize;
        screen->Push_Event(r);
      }
      else screen->Push_Mouse(e.col, e.row, e.buttons, e.shift);
    }
    std::string what;
    try {
      int code = Quarn_Main(Run_Params);
      what = "ok return " + std::to_string(code);
    } catch (const Program_Exit& e) {
      what = (e.code == 0 || e.code == Exit_Reset) ? "ok exit " + std::to_string(e.code)
                                                          : "exit " + std::to_string(e.code);
    } catch (const Input_Exhausted&) {
      what = "ok input ended";
    } catch (const std::exception& e) {
      what = std::string("exception ") + e.what();
    }
    std::string screen_text = screen->Text(1, 1, 80, screen->Rows());
    // A normal end has saved the orders and the map.  (An orders file the
    // user renamed to a place that cannot be written is reported when it
    // fails and not looked at here.)
    if (what == "ok return 0") {
      std::string orders, map;
      if (Settings.orders_name == "BEFEHLE.TXT" &&
          (!Read_File(Settings.orders_name, orders) || orders.find("PARTEI") == std::string::npos))
        what = "orders file " + Settings.orders_name + " missing or without PARTEI after a normal end";
      else if (!Read_File("QUARN1.DAT", map) || map.empty() || map.size() % 100 != 0)
        what = "map file QUARN1.DAT missing or cut after a normal end (" + std::to_string(map.size()) + " bytes)";
    }
    // A report file the user named in the settings that is no report ends
    // the start-up with the reader's fatal error, as it should.
    if (what == "exit 5" && Settings.report_name != "REPORT.TXT") {
      std::string log;
      Read_File(Errors.log_name, log);
      if (log.find("Computer-Report!") != std::string::npos || log.find("anderen Version") != std::string::npos)
        what = "ok not a report: " + Settings.report_name;
    }
    const size_t consumed = evs.size() - screen->Pending();
    try {
      Exit_Handler();
    } catch (...) {
      what = "exit handler threw";
    }
    std::ofstream out(result, std::ios::binary);
    out << what << "\n" << consumed << "\n" << screen_text << "\n";
    out.close();
    std::fflush(nullptr);
    // MONKEY_COVERAGE: a plain exit, so that a coverage build writes the
    // child's counts.
    if (Env_Int("MONKEY_COVERAGE", 0)) std::exit(0);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o;
  if (WIFSIGNALED(status)) {
    o.what = WTERMSIG(status) == SIGALRM ? "hang" : "signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) != 0 || !fs::exists(result)) {
    o.what = "child exit " + std::to_string(WEXITSTATUS(status));  // a sanitizer report
  } else {
    std::string text = Read_File_Text(result);
    std::istringstream in(text);
    std::getline(in, o.what);
    in >> o.consumed;
    in.ignore(1);
    o.detail = std::string(std::istreambuf_iterator<char>(in), {});
  }
  if (!o.fault() && o.what.rfind("ok not a report", 0) != 0 && fs::exists(dir / "ifehler.tmp"))
    o.what = "ifehler.tmp written";
  if (fs::exists(dir / "ifehler.tmp")) o.detail += "\nifehler.tmp:\n" + Read_File_Text(dir / "ifehler.tmp");
  return o;
}

// The files a run left start again: the map, the orders and the comments are
// read and written once more without a fault.
Outcome Restart(const fs::path& dir, int seconds) {
  fs::remove(dir / "ifehler.tmp");
  std::vector<Ev> evs;
  auto key = [&](uint8_t ch) {
    evs.push_back(Ev{});
    Ev e;
    e.kind = 'k';
    e.ch = ch;
    e.scan = Scan_Of_Char(ch);
    evs.push_back(e);
  };
  // Whatever comes up at the start (a question, the notice), then leave.
  for (int i = 0; i < 3; ++i) key(' ');
  for (int i = 0; i < 4; ++i) key(C_ESC);
  key('J');
  key('J');
  Outcome o = Run_Once(dir, evs, seconds);
  if (o.fault()) o.what = "restart: " + o.what;
  return o;
}

// Runs the events on a fresh copy of the game.  A run that the quit question
// ends early is started again on the files it saved, with the events left.
Outcome Run_Game(const std::string& game, const fs::path& dir, const std::vector<Ev>& evs, int seconds,
                 bool restart = true) {
  Lay_Game(game, dir);
  size_t pos = 0;
  Outcome o;
  for (;;) {
    std::vector<Ev> rest(evs.begin() + static_cast<long>(pos), evs.end());
    o = Run_Once(dir, rest, seconds);
    if (Env_Int("MONKEY_VERBOSE", 0))
      std::fprintf(stderr, "  run from %zu: %s, %zu events left\n", pos, o.what.c_str(), rest.size() - o.consumed);
    if (Env_Int("MONKEY_VERBOSE", 0) > 2) std::fprintf(stderr, "%s\n", o.detail.c_str());
    if (o.fault()) return o;
    pos += o.consumed;
    // A start that ends at once (the report renamed in the settings) ends the run.
    if (o.consumed <= 8 || pos >= evs.size() || o.what == "ok input ended") break;
  }
  if (!restart) return o;
  return Restart(dir, seconds);
}

// Shrinks a failing input while it keeps failing the same way (ddmin over
// the events, then single events).
std::vector<Ev> Reduce(const std::string& game, const fs::path& dir, std::vector<Ev> evs,
                       const std::string& what, int seconds) {
  auto same = [&](const std::vector<Ev>& v) {
    Outcome o = Run_Game(game, dir, v, seconds, what.rfind("restart", 0) == 0);
    return o.what == what;
  };
  size_t chunks = 2;
  while (evs.size() >= 2) {
    size_t size = (evs.size() + chunks - 1) / chunks;
    bool cut = false;
    for (size_t start = 0; start < evs.size(); start += size) {
      std::vector<Ev> rest(evs.begin(), evs.begin() + static_cast<long>(start));
      rest.insert(rest.end(), evs.begin() + static_cast<long>(std::min(start + size, evs.size())), evs.end());
      if (!rest.empty() && same(rest)) {
        evs = rest;
        chunks = std::max<size_t>(chunks - 1, 2);
        cut = true;
        std::fprintf(stderr, "reduce: %zu events\n", evs.size());
        break;
      }
    }
    if (!cut) {
      if (chunks >= evs.size()) break;
      chunks = std::min(evs.size(), chunks * 2);
    }
  }
  return evs;
}

fs::path Scratch(const std::string& name) { return Make_Scratch_Dir("quarn_monkey_" + name); }

void Hunt(const std::string& game, uint32_t first, uint32_t count, size_t events) {
  const fs::path dir = Scratch(game);
  const int seconds = Env_Int("MONKEY_SECONDS", 120);
  for (uint32_t seed = first; seed < first + count; ++seed) {
    std::vector<Ev> evs = Monkey(seed).Make(events);
    Run_Params = Params_Of(seed);
    Outcome o = Run_Game(game, dir, evs, seconds);
    if (Env_Int("MONKEY_VERBOSE", 0)) std::fprintf(stderr, "%s seed %u: %s\n", game.c_str(), seed, o.what.c_str());
    if (!o.fault()) continue;
    std::string params;
    for (const auto& p : Run_Params) params += " " + p;
    ADD_FAILURE() << game << " seed " << seed << " (" << params << "): " << o.what << "\n" << o.detail;
    if (Env_Int("MONKEY_REDUCE", 0)) {
      std::vector<Ev> small = Reduce(game, dir, evs, o.what, seconds);
      const fs::path file = fs::temp_directory_path() / ("monkey_" + game + "_" + std::to_string(seed) + ".txt");
      std::ofstream(file) << Format(small);
      Outcome again = Run_Game(game, dir, small, seconds, o.what.rfind("restart", 0) == 0);
      std::fprintf(stderr, "reduced to %zu events in %s:\n%s%s\n%s\n", small.size(), file.c_str(),
                   Format(small).c_str(), again.what.c_str(), again.detail.c_str());
      break;
    }
  }
  if (!Env_Int("MONKEY_KEEP", 0)) fs::remove_all(dir);
}

class MonkeyTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyTest, RandomInputEndsWithoutFault) {
  const std::string game = std::getenv("MONKEY_GAME") ? std::getenv("MONKEY_GAME") : GetParam();
  // Other games than the two (MONKEY_GAME=big) run in the first test.
  const bool other = game != "demo" && game != "gen";
  if (game != GetParam() && !(other && GetParam() == std::string("demo"))) GTEST_SKIP();
  if (const char* replay = std::getenv("MONKEY_REPLAY")) {
    if (const char* p = std::getenv("MONKEY_PARAMS")) {
      Run_Params.clear();
      std::istringstream in(p);
      for (std::string w; in >> w;) Run_Params.push_back(w);
    }
    const fs::path dir = Scratch(game);
    Outcome o = Run_Game(game, dir, Parse(Read_File_Text(replay)), Env_Int("MONKEY_SECONDS", 120));
    EXPECT_FALSE(o.fault()) << o.what << "\n" << o.detail;
    std::fprintf(stderr, "%s\n%s\n", o.what.c_str(), o.detail.c_str());
    fs::remove_all(dir);
    return;
  }
  uint32_t first = 1, count = 4;
  if (const char* s = std::getenv("MONKEY_SEEDS")) {
    std::string v = s;
    first = static_cast<uint32_t>(std::stoul(v.substr(0, v.find(':'))));
    count = v.find(':') == std::string::npos ? 1 : static_cast<uint32_t>(std::stoul(v.substr(v.find(':') + 1)));
  }
  Hunt(game, first, count, static_cast<size_t>(Env_Int("MONKEY_EVENTS", 600)));
}

INSTANTIATE_TEST_SUITE_P(Games, MonkeyTest, ::testing::Values("demo", "gen"));

}  // namespace
