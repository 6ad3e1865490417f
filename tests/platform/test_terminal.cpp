// The terminal backend on a pseudo terminal: what reaches the terminal, what
// comes back as events, the too-small notice, and the terminal put back
// however the program ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/keys.h"
#include "platform/program_exit.h"
#include "platform/ending.h"
#include "platform/terminal.h"
#include "tests/platform/vt_screen.h"

using namespace platform;

namespace {

// How long a wait for something that comes at once may take before it
// counts as never: only a fault runs out of it, however slow the machine.
constexpr int Fault_Wait_ms = 60000;

// A pseudo terminal whose output is collected by a thread, so that large
// screens never block the writer.
class Pty {
 public:
  Pty(int cols, int rows) : sent_before_(Terminal_Bytes_Sent()) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    Start_Reader();
  }
  // fork() without the reading thread: a child forked while that thread
  // holds the allocator's lock would wait for it for ever.  The child has
  // the terminal's side only, so that the other side closes when this
  // process closes it.
  pid_t Fork() {
    stop_ = true;
    reader_.join();
    pid_t pid = fork();
    if (pid != 0) {
      Start_Reader();
    } else {
      close(master_);
      master_ = -1;
    }
    return pid;
  }
  ~Pty() {
    Hang_Up();
    close(slave_);
  }
  // Closes the terminal's other side, as when its window is closed.
  void Hang_Up() {
    if (master_ < 0) return;
    stop_ = true;
    reader_.join();
    close(master_);
    master_ = -1;
  }
  int Slave() const { return slave_; }
  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void Type(std::string_view s) { ASSERT_EQ(write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // Waits until the output holds `needle` (or the time is up); returns all
  // output so far and forgets it.  Without a needle it waits the whole time:
  // for output that must not come.
  std::string Take(std::string_view needle = {}, int ms = Fault_Wait_ms) {
    return Take_When([&] { return !needle.empty() && out_.find(needle) != std::string::npos; }, ms);
  }
  // Waits until every byte that the backends of this process have written
  // since the terminal was opened has come out here (they count what they
  // write, and only the one on this terminal writes); returns the output not
  // yet taken.
  std::string Take_Sent() {
    return Take_When([&] { return received_ >= Terminal_Bytes_Sent() - sent_before_; }, Fault_Wait_ms);
  }

 private:
  // Waits until `done` holds for the output (tested under the lock) or the
  // time is up; returns the output not yet taken.
  template <typename Done>
  std::string Take_When(const Done& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      {
        std::lock_guard<std::mutex> l(m_);
        if (done() || std::chrono::steady_clock::now() > end) {
          std::string s = std::move(out_);
          out_.clear();
          return s;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void Start_Reader() {
    stop_ = false;
    reader_ = std::thread([this] {
      while (!stop_) {
        pollfd pf{master_, POLLIN, 0};
        if (poll(&pf, 1, 10) > 0 && (pf.revents & POLLIN)) {
          char buf[8192];
          ssize_t n = read(master_, buf, sizeof buf);
          if (n > 0) {
            std::lock_guard<std::mutex> l(m_);
            out_.append(buf, static_cast<size_t>(n));
            received_ += static_cast<uint64_t>(n);
          }
        }
      }
    });
  }

  const uint64_t sent_before_;  // the backends' count when the terminal was opened
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::mutex m_;
  std::string out_;
  uint64_t received_ = 0;  // every byte read, taken or not
  std::atomic<bool> stop_{false};
};

Terminal_Options Options(const Pty& p) {
  Terminal_Options o;
  o.in_fd = o.out_fd = p.Slave();
  o.term = "xterm-256color";
  o.esc_delay_ms = 30;
  return o;
}

std::vector<Cell> Test_Screen() {
  std::vector<Cell> cells(Screen_Columns * Screen_Rows, Cell{' ', 0x30});
  const std::string text = "\xC9\xCD\xBB \xDB\xDC\xDF \x7F \x11 \x84\x94\x81\xE1";  // ╔═╗ █▄▀ ⌂ ◄ äöüß
  for (size_t i = 0; i < text.size(); ++i) cells[2 * Screen_Columns + 4 + i] = Cell{static_cast<uint8_t>(text[i]), 0x1E};
  cells[Screen_Columns * Screen_Rows - 1] = Cell{'Z', 0x4F};
  return cells;
}

const char* const Leave_Alternate = "\x1b[?1049l";

}  // namespace

TEST(Terminal_Backend, PresentsCellsAndCountsTheBytes) {
  Pty pty(80, 50);
  uint64_t before = Terminal_Bytes_Sent();
  {
    Terminal_Backend t(Options(pty));
    auto cells = Test_Screen();
    t.Present(cells.data(), Screen_Rows, 7, 3, Cursor_Shape::Underline);
    std::string out = pty.Take_Sent();
    Vt_Screen vt(80, 50);
    vt.Feed(out);
    EXPECT_TRUE(vt.alternate);
    EXPECT_TRUE(vt.mouse);
    EXPECT_EQ(vt.At(5, 3).ch, U'\u2554');
    EXPECT_EQ(vt.At(9, 3).ch, U'\u2588');
    EXPECT_EQ(vt.At(13, 3).ch, U'\u2302');
    EXPECT_EQ(vt.At(15, 3).ch, U'\u25C4');
    EXPECT_EQ(vt.At(17, 3).ch, U'\u00E4');
    EXPECT_EQ(vt.At(20, 3).ch, U'\u00DF');
    EXPECT_EQ(vt.At(5, 3).fg, 11);  // DOS yellow is terminal colour 11
    EXPECT_EQ(vt.At(5, 3).bg, 4);   // DOS blue is terminal colour 4
    EXPECT_EQ(vt.At(80, 50).ch, U'Z');
    EXPECT_EQ(vt.Cursor_Col(), 7);
    EXPECT_EQ(vt.Cursor_Row(), 3);
    EXPECT_EQ(Terminal_Bytes_Sent() - before, out.size());

    // One changed cell costs a handful of bytes.
    uint64_t mark = Terminal_Bytes_Sent();
    cells[10 * 80 + 10] = Cell{'Q', 0x30};
    t.Present(cells.data(), Screen_Rows, 7, 3, Cursor_Shape::Underline);
    std::string small = pty.Take_Sent();
    EXPECT_EQ(Terminal_Bytes_Sent() - mark, small.size());
    EXPECT_LT(small.size(), 40u);
  }
  std::string end = pty.Take(Leave_Alternate);
  EXPECT_NE(end.find(Leave_Alternate), std::string::npos);
  EXPECT_NE(end.find("\x1b[?1000l"), std::string::npos);  // mouse reporting off
}

TEST(Terminal_Backend, DecodesKeysAndClicksFromTheTerminal) {
  Pty pty(80, 50);
  Terminal_Backend t(Options(pty));
  Raw_Event ev;
  EXPECT_FALSE(t.Poll(ev, 20));  // nothing typed

  pty.Type("\x1b[1;5D\xc3\xa4\x1b[<0;10;5M\x1b[<0;10;5m");
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.key, (Key{0, K_CTRL_LEFT, Shift_Ctrl}));
  EXPECT_EQ(t.Shift_Flags() & Shift_Ctrl, Shift_Ctrl);
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.key.ch, 0x84);
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.kind, Raw_Event::Mouse_Change);
  EXPECT_EQ(ev.mouse, (Mouse_State{10, 5, Button_Left, 0}));
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.mouse.buttons, 0);
  EXPECT_EQ(t.Mouse().col, 10);

  // A lone Esc comes after the escape delay, without waiting for the timeout.
  pty.Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(t.Poll(ev, -1));
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(ev.key, (Key{C_ESC, S_ESC, 0}));
  EXPECT_LT(took.count(), 500);

  // The terminal is in raw mode: Ctrl-C and Ctrl-Z are keys, not signals.
  pty.Type("\x03\x1a");
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.key.ch, 3);
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.key.ch, 26);
}

TEST(Terminal_Backend, BelowTheFloorTheNoticeWaitsForAResize) {
  Pty pty(30, 10);
  Terminal_Backend t(Options(pty));
  Vt_Screen small(30, 10);
  small.Feed(pty.Take("verloren."));
  EXPECT_EQ(small.Text(),
            "Das Fenster ist zu klein: QUARN braucht mindestens 40 \u00D7 12 Zeichen (jetzt 30 \u00D7 10). "
            "Bitte vergr\u00F6\u00DFern \u2013 QUARN wartet so lange, es geht nichts verloren.");
  EXPECT_TRUE(t.Too_Small());

  // The program goes on drawing; nothing of it reaches the small terminal.
  auto cells = Test_Screen();
  t.Present(cells.data(), Screen_Rows, 1, 1, Cursor_Shape::Underline);
  EXPECT_EQ(pty.Take("Z", 100).find('Z'), std::string::npos);

  // Keys on the notice are swallowed, Esc too: it no longer ends the
  // program (which lost every unsaved edit).  A resize to 80 x 50 brings the
  // last screen back in full and is reported.
  pty.Type("x\x1b");
  std::thread grow([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pty.Resize(100, 52);
    raise(SIGWINCH);  // the pty is not our controlling terminal
  });
  Raw_Event ev;
  ASSERT_TRUE(t.Poll(ev, 50));  // the timeout does not apply while too small
  grow.join();
  EXPECT_EQ(ev.kind, Raw_Event::Resize);
  EXPECT_FALSE(t.Too_Small());
  std::string redraw = pty.Take("Z");
  Vt_Screen vt(100, 52);
  vt.Feed(redraw);
  // Centred: 10 columns and one row of margin.
  EXPECT_EQ(vt.At(15, 4).ch, U'\u2554');
  EXPECT_EQ(vt.At(90, 51).ch, U'Z');
  EXPECT_EQ(vt.At(91, 51).ch, U' ');
  EXPECT_FALSE(t.Poll(ev, 20));  // the swallowed keys stay swallowed

  // Too small again: the notice says the new size, and Esc still waits.
  pty.Resize(39, 60);
  raise(SIGWINCH);
  pty.Type("\x1b");
  std::string notice;
  std::thread back([&] {
    notice = pty.Take("verloren.");
    pty.Resize(80, 50);
    raise(SIGWINCH);
  });
  ASSERT_TRUE(t.Poll(ev, 50));
  back.join();
  EXPECT_EQ(ev.kind, Raw_Event::Resize);
  EXPECT_FALSE(t.Poll(ev, 20));
  Vt_Screen narrow(39, 60);
  narrow.Feed(notice);
  EXPECT_NE(narrow.Text().find("(jetzt 39 \u00D7 60)"), std::string::npos) << narrow.Text();
}

// On a terminal smaller than the screen the view's keys and the wheel move
// the view and never reach the program; clicks arrive in screen cells; on a
// terminal of the screen's size the same keys are keys again.
TEST(Terminal_Backend, TheViewOfASmallTerminal) {
  Pty pty(80, 24);
  Terminal_Backend t(Options(pty));
  auto cells = Test_Screen();
  t.Present(cells.data(), Screen_Rows, 1, 1, Cursor_Shape::Underline);
  Vt_Screen vt(80, 24);
  vt.Feed(pty.Take("verschieben"));
  EXPECT_NE(vt.Text().find("Zeilen 1-23 von 50, Spalten 1-80"), std::string::npos) << vt.Text();
  EXPECT_EQ(vt.At(5, 3).ch, U'\u2554');

  // Alt-Down twice and the wheel twice (three rows a notch): none of it
  // arrives, the status line follows; a click at terminal row 2 is on
  // screen row 10 then.
  pty.Type("\x1b[1;3B\x1b[1;3B\x1b[<65;5;5M\x1b[<65;5;5M");
  Raw_Event ev;
  EXPECT_FALSE(t.Poll(ev, 200));
  vt.Feed(pty.Take_Sent());
  EXPECT_NE(vt.Text().find("Zeilen 9-31 von 50"), std::string::npos) << vt.Text();
  pty.Type("\x1b[<0;7;2M\x1b[<0;7;2m\x1b[<0;7;24M\x1b[<0;7;24mq");
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.kind, Raw_Event::Mouse_Change);
  EXPECT_EQ(ev.mouse, (Mouse_State{7, 10, Button_Left, 0}));
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.mouse, (Mouse_State{7, 10, 0, 0}));
  // The press on the status line and its release went nowhere.
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.kind, Raw_Event::Key_Press);
  EXPECT_EQ(ev.key.ch, 'q');

  // Moving by one row scrolls the terminal instead of sending every row.
  vt.Feed(pty.Take_Sent());
  pty.Type("\x1b[1;3A");
  EXPECT_FALSE(t.Poll(ev, 100));
  std::string one_row = pty.Take_Sent();
  vt.Feed(one_row);
  EXPECT_NE(vt.Text().find("Zeilen 8-30 von 50"), std::string::npos) << vt.Text();
  EXPECT_NE(one_row.find("\x1b[1;23r"), std::string::npos);
  EXPECT_LT(one_row.size(), 600u);

  // At 80 x 50 Alt-Down is a key of the program again.
  pty.Resize(80, 50);
  raise(SIGWINCH);
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.kind, Raw_Event::Resize);
  pty.Type("\x1b[1;3B");
  ASSERT_TRUE(t.Poll(ev, 1000));
  EXPECT_EQ(ev.key, (Key{0, K_ALT_DOWN, Shift_Alt}));
}

TEST(Terminal_Backend, SuspendHandsTheTerminalBack) {
  Pty pty(80, 50);
  termios before{};
  tcgetattr(pty.Slave(), &before);
  ASSERT_TRUE(before.c_lflag & ICANON);
  Terminal_Backend t(Options(pty));
  termios raw{};
  tcgetattr(pty.Slave(), &raw);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  auto cells = Test_Screen();
  t.Present(cells.data(), Screen_Rows, 1, 1, Cursor_Shape::Underline);
  pty.Take("Z");

  t.Suspend();
  termios during{};
  tcgetattr(pty.Slave(), &during);
  EXPECT_TRUE(during.c_lflag & ICANON);
  EXPECT_TRUE(during.c_lflag & ECHO);
  EXPECT_NE(pty.Take(Leave_Alternate).find(Leave_Alternate), std::string::npos);

  t.Resume();
  std::string back = pty.Take("Z");
  Vt_Screen vt(80, 50);
  vt.Feed(back);
  EXPECT_TRUE(vt.alternate);
  EXPECT_EQ(vt.At(5, 3).ch, U'\u2554');
}

TEST(Terminal_Backend, SignalsRestoreTheTerminalAndStillEndTheProgram) {
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGABRT}) {
    Pty pty(80, 50);
    pid_t pid = pty.Fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Terminal_Backend t(Options(pty));
      raise(s);
      _exit(0);  // not reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << s;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), s);
    }
    termios after{};
    tcgetattr(pty.Slave(), &after);
    EXPECT_TRUE(after.c_lflag & ICANON) << s;
    EXPECT_TRUE(after.c_lflag & ECHO) << s;
    EXPECT_NE(pty.Take(Leave_Alternate).find(Leave_Alternate), std::string::npos) << s;
  }
}

TEST(Terminal_Backend, AStopFromOutsideHandsTheTerminalBackForItsTime) {
  Pty pty(80, 50);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = pty.Fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    Terminal_Backend t(Options(pty));
    const char taken = 'r';
    [[maybe_unused]] ssize_t n = write(ready[1], &taken, 1);
    close(ready[1]);
    // The stop and SIGCONT come while this waits, however long the stop.
    Raw_Event ev;
    bool back = t.Poll(ev, Fault_Wait_ms) && ev.kind == Raw_Event::Resize;
    termios now{};
    tcgetattr(pty.Slave(), &now);
    _exit(back && !(now.c_lflag & ICANON) ? 0 : 1);
  }
  close(ready[1]);
  char taken = 0;
  const bool child_ready = read(ready[0], &taken, 1) == 1 && taken == 'r';
  close(ready[0]);
  if (!child_ready) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(child_ready) << "the child has taken the terminal";
  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  EXPECT_TRUE(WIFSTOPPED(status));
  termios during{};
  tcgetattr(pty.Slave(), &during);
  EXPECT_TRUE(during.c_lflag & ICANON);
  EXPECT_NE(pty.Take(Leave_Alternate).find(Leave_Alternate), std::string::npos);
  kill(pid, SIGCONT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);  // raw again and the screen redrawn
}

TEST(Terminal_Backend, AReplacedBackendLeavesTheTerminalToTheNewOne) {
  Pty pty(80, 50);
  auto first = std::make_unique<Terminal_Backend>(Options(pty));
  auto second = std::make_unique<Terminal_Backend>(Options(pty));
  first.reset();
  termios now{};
  tcgetattr(pty.Slave(), &now);
  EXPECT_FALSE(now.c_lflag & ICANON);
  pty.Type("\x1bOP");
  Raw_Event ev;
  ASSERT_TRUE(second->Poll(ev, 1000));
  EXPECT_EQ(ev.key.scan, K_F1);
  second.reset();
  tcgetattr(pty.Slave(), &now);
  EXPECT_TRUE(now.c_lflag & ICANON);  // the modes from before the first one
}

TEST(Terminal_Backend, HangUpEndsThePoll) {
  Pty pty(80, 50);
  Terminal_Backend t(Options(pty));
  pty.Hang_Up();
  Raw_Event ev;
  try {
    t.Poll(ev, 1000);
    ADD_FAILURE() << "no end after the hang-up";
  } catch (const Program_Exit& e) {
    EXPECT_EQ(e.code, 1);
  }
}

// Where endings are caught, the terminal that goes away is one: the wait
// ends without input and the end is noted (exit code 1, no signal), so that
// the program can rescue what it holds before it ends.
TEST(Terminal_Backend, HangUpIsAnEndingWhereEndingsAreCaught) {
  Pty pty(80, 50);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = pty.Fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    Terminal_Backend t(Options(pty));
    Catch_Ending_Signals();
    close(ready[1]);
    Raw_Event ev;
    const bool got = t.Poll(ev, Fault_Wait_ms);
    const Program_Exit end = Ending_Exit();
    _exit(!got && Ending_Requested() && Ending_Signal() == 0 && end.code == 1 && end.signal == 0 ? 0 : 1);
  }
  close(ready[1]);
  char c;
  EXPECT_EQ(read(ready[0], &c, 1), 0);  // the child has the terminal and catches endings
  close(ready[0]);
  pty.Hang_Up();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Where endings are caught, a signal from outside is only noted: it wakes
// the wait, which ends without input, and the terminal stays the program's.
// Further hang-ups change nothing (one hang-up sends several); a second
// signal of another kind ends the program at once, with the terminal back.
TEST(Terminal_Backend, ACaughtSignalWakesTheWaitAndASecondOneEndsAtOnce) {
  for (int first : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU}) {
    SCOPED_TRACE(first);
    Pty pty(80, 50);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t pid = pty.Fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      Terminal_Backend t(Options(pty));
      Catch_Ending_Signals();
      const char ready = 'r';
      [[maybe_unused]] ssize_t r = write(report[1], &ready, 1);
      Raw_Event ev;
      const bool got = t.Poll(ev, Fault_Wait_ms);
      termios now{};
      tcgetattr(pty.Slave(), &now);
      const char ok = !got && Ending_Signal() == first && Ending_Exit().code == 128 + first &&
                              Ending_Exit().signal == first && !(now.c_lflag & ICANON)
                          ? 'y'
                          : 'n';
      [[maybe_unused]] ssize_t n = write(report[1], &ok, 1);
      for (;;) pause();
    }
    close(report[1]);
    char ok = 0;
    ASSERT_EQ(read(report[0], &ok, 1), 1);  // endings are caught now
    ASSERT_EQ(ok, 'r');
    kill(pid, first);
    ASSERT_EQ(read(report[0], &ok, 1), 1);
    close(report[0]);
    EXPECT_EQ(ok, 'y');
    kill(pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "a further hang-up ended the program";
    kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    termios after{};
    tcgetattr(pty.Slave(), &after);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_NE(pty.Take(Leave_Alternate).find(Leave_Alternate), std::string::npos);
  }
}

TEST(Terminal_Backend, RefusesWhatIsNoTerminal) {
  Terminal_Options o;
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  o.in_fd = p[0];
  o.out_fd = p[1];
  EXPECT_THROW(Terminal_Backend t(o), std::runtime_error);
  close(p[0]);
  close(p[1]);
}

TEST(Terminal_Backend, RefusesATerminalThatCannotAddressTheCursor) {
  const char* saved = std::getenv("TERM");
  const std::string before = saved ? saved : "";
  struct Case {
    const char* term;  // nullptr: $TERM unset
    bool usable;
  } cases[] = {{"dumb", false}, {nullptr, false}, {"", false}, {"no-such-terminal-type", true}, {"vt100", true}};
  for (const auto& c : cases) {
    Pty pty(80, 50);
    Terminal_Options o = Options(pty);
    o.term.clear();
    if (c.term)
      setenv("TERM", c.term, 1);
    else
      unsetenv("TERM");
    if (c.usable) {
      EXPECT_NO_THROW(Terminal_Backend t(o)) << (c.term ? c.term : "unset");
    } else {
      try {
        Terminal_Backend t(o);
        ADD_FAILURE() << "taken: " << (c.term ? c.term : "unset");
      } catch (const Terminal_Unusable& e) {
        EXPECT_NE(std::string(e.what()).find("Cursor"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
      }
      // Nothing reached the terminal, and its modes are as they were.
      EXPECT_EQ(pty.Take({}, 50), "") << (c.term ? c.term : "unset");
      termios now{};
      tcgetattr(pty.Slave(), &now);
      EXPECT_TRUE(now.c_lflag & ICANON);
    }
  }
  if (saved)
    setenv("TERM", before.c_str(), 1);
  else
    unsetenv("TERM");
}
