#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "platform/term_charset.h"

namespace platform {

namespace {

std::atomic<uint64_t> bytes_sent{0};

// What the signal handlers need, kept where an async handler may read it:
// the terminal to restore, how, and the pipe that wakes the input wait.
struct Signal_State {
  // Gate for the handlers: it is 0 while the restore data below is being rewritten, and set again
  // once the data is complete.
  volatile sig_atomic_t active = 0;  // the terminal is in program mode
  int in_fd = -1, out_fd = -1;
  termios saved{};
  char restore[512] = {};
  size_t restore_len = 0;
  int pipe_rd = -1, pipe_wr = -1;
  bool installed = false;
  const void* owner = nullptr;  // the backend that has the terminal
  struct sigaction old[NSIG] = {};
  bool replaced[NSIG] = {};
};
// One for the whole process, as a signal handler receives no pointer to a backend.
Signal_State sig;

constexpr int Ending_Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int Crash_Signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Uses just write and tcsetattr, which POSIX permits in a handler. Clearing active first keeps a
// second signal from sending the sequence again.
void Restore_From_Handler() {
  if (!sig.active) return;
  sig.active = 0;
  size_t done = 0;
  while (done < sig.restore_len) {
    ssize_t n = ::write(sig.out_fd, sig.restore + done, sig.restore_len - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      // Gives up on the bytes, but the terminal modes below are still restored.
      break;
    }
    done += static_cast<size_t>(n);
  }
  tcsetattr(sig.in_fd, TCSANOW, &sig.saved);
}

}  // namespace

void Hand_Back_Terminal_From_Handler() { Restore_From_Handler(); }

namespace {

extern "C" void On_Ending_Or_Crash(int s) {
  int saved_errno = errno;
  Restore_From_Handler();
  // The previous disposition (the default, or a sanitizer's handler) gets
  // the signal: it is re-raised and delivered when this handler returns.
  sigaction(s, &sig.old[s], nullptr);
  raise(s);
  errno = saved_errno;
}

// A stop from outside (kill -TSTP; Ctrl-Z is a key here): the terminal is
// handed back for the time of the stop and taken again on SIGCONT.
extern "C" void On_Stop(int) {
  int saved_errno = errno;
  Restore_From_Handler();
  // SIGSTOP cannot be caught, so the process halts here. On SIGCONT, On_Wake queues a 'C', and
  // Handle_Signals then enters program mode again.
  raise(SIGSTOP);
  errno = saved_errno;
}

extern "C" void On_Wake(int s) {
  int saved_errno = errno;
  char c = s == SIGWINCH ? 'W' : 'C';
  // The pipe is non-blocking, so a full one cannot hang the handler.
  if (sig.pipe_wr >= 0) {
    [[maybe_unused]] ssize_t n = ::write(sig.pipe_wr, &c, 1);
  }
  errno = saved_errno;
}

void Install_Handlers() {
  // A second installation would save our own handlers as the old ones, and the re-raise in
  // On_Ending_Or_Crash would then come back to itself.
  if (sig.installed) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = On_Ending_Or_Crash;
  for (int s : Ending_Signals) {
    sigaction(s, nullptr, &sig.old[s]);
    if (sig.old[s].sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    sigaction(s, &sa, nullptr);
    sig.replaced[s] = true;
  }
  for (int s : Crash_Signals) {
    sigaction(s, &sa, &sig.old[s]);
    sig.replaced[s] = true;
  }
  struct sigaction wake {};
  sigemptyset(&wake.sa_mask);
  wake.sa_handler = On_Wake;
  // Restarts interrupted calls such as read; poll still returns EINTR, which Wait counts as a
  // wake-up.
  wake.sa_flags = SA_RESTART;
  for (int s : {SIGWINCH, SIGCONT}) {
    sigaction(s, &wake, &sig.old[s]);
    sig.replaced[s] = true;
  }
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = On_Stop;
  stop.sa_flags = SA_RESTART;
  // Asks before replacing, so that a SIGTSTP ignored by the parent stays ignored.
  sigaction(SIGTSTP, nullptr, &sig.old[SIGTSTP]);
  if (sig.old[SIGTSTP].sa_handler != SIG_IGN) {
    sigaction(SIGTSTP, &stop, nullptr);
    sig.replaced[SIGTSTP] = true;
  }
  sig.installed = true;
}

void Remove_Handlers() {
  if (!sig.installed) return;
  for (int s = 1; s < NSIG; ++s)
    if (sig.replaced[s]) {
      sigaction(s, &sig.old[s], nullptr);
      sig.replaced[s] = false;
    }
  sig.installed = false;
}

int Now_ms() {
  using namespace std::chrono;
  // Keeping 30 bits makes the value fit a non-negative int. It is no time of day and serves for
  // differences alone.
  return static_cast<int>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x3FFFFFFF);
}

}  // namespace

uint64_t Terminal_Bytes_Sent() { return bytes_sent.load(); }

std::vector<std::string> Too_Small_Text(int cols, int rows) {
  std::string text = "Das Fenster ist zu klein: QUARN braucht mindestens " + std::to_string(Min_View_Columns) +
                     " \u00D7 " + std::to_string(Min_View_Rows) + " Zeichen (jetzt " + std::to_string(cols) +
                     " \u00D7 " + std::to_string(rows) +
                     "). Bitte vergr\u00F6\u00DFern \u2013 QUARN wartet so lange, es geht nichts verloren.";
  // Wrapped at blanks; the width counts characters, not UTF-8 bytes.
  auto width = [](const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::vector<std::string> lines;
  std::string line, word;
  int w = std::max(cols, 10);
  auto flush_word = [&]() {
    if (word.empty()) return;
    if (!line.empty() && width(line) + 1 + width(word) > w) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ')
      flush_word();
    else
      word += c;
  }
  flush_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// ---------------------------------------------------------------- set-up

namespace {

// A terminal type or name from the environment, safe to print.
std::string Printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return s;
}

// The capabilities of the terminal on these descriptors; refuses what is no
// terminal or cannot address the cursor, before anything is sent to it.
Term_Caps Usable_Caps(const Terminal_Options& opt) {
  if (!isatty(opt.in_fd) || !isatty(opt.out_fd)) throw std::runtime_error("Standardeingabe oder -ausgabe ist kein Terminal");
  const std::string term = opt.term.empty() ? Get_Env("TERM") : opt.term;
  const char* need = "QUARN braucht ein Terminal, das den Cursor setzen kann (zum Beispiel TERM=xterm-256color)";
  if (term.empty()) throw Terminal_Unusable(std::string("TERM ist nicht gesetzt: ") + need);
  Term_Caps c;
  switch (Term_Caps::Load(term.c_str(), opt.out_fd, c)) {
    case Term_Caps::Lookup::Found: return c;
    case Term_Caps::Lookup::Unknown: return Term_Caps::Ansi();  // unknown to terminfo: assume ANSI
    case Term_Caps::Lookup::No_Cursor: break;
  }
  throw Terminal_Unusable("TERM=" + Printable(term) + " kann den Cursor nicht setzen: " + need);
}

}  // namespace

Terminal_Backend::Terminal_Backend(const Terminal_Options& opt)
    : in_fd_(opt.in_fd),
      out_fd_(opt.out_fd),
      rows_(opt.rows),
      esc_delay_ms_(opt.esc_delay_ms),
      handle_signals_(opt.handle_signals),
      caps_(Usable_Caps(opt)),
      charset_(Term_Charset::For(opt.codeset.empty() ? Locale_Codeset() : opt.codeset, caps_.acsc)),
      renderer_(caps_, charset_),
      decoder_(opt.rows),
      view_(opt.rows),
      wanted_(static_cast<size_t>(opt.rows) * Screen_Columns, Cell{' ', 0x07}) {
  if (!charset_.utf8) decoder_.Set_Charset(charset_.in);
  if (esc_delay_ms_ < 0) {
    std::string d = Get_Env("ESCDELAY");
    esc_delay_ms_ = d.empty() ? 50 : std::clamp(std::atoi(d.c_str()), 1, 2000);
  }
  std::string term = opt.term.empty() ? Get_Env("TERM") : opt.term;
  xterm_meta_ = term.rfind("xterm", 0) == 0;
  std::string mouse_env = Get_Env("QUARN_MOUSE");
  mouse_present_ = mouse_env != "0" && (caps_.mouse || term.find("xterm") != std::string::npos ||
                                        term.rfind("screen", 0) == 0 || term.rfind("tmux", 0) == 0 ||
                                        term.rfind("rxvt", 0) == 0 || term.rfind("putty", 0) == 0);
  // A backend that replaces another one finds the terminal already in raw
  // mode; the modes to restore are the ones the first one saved.
  if (sig.owner && sig.in_fd == in_fd_)
    saved_ = sig.saved;
  else
    tcgetattr(in_fd_, &saved_);
  sig.owner = this;

  int p[2];
  if (pipe(p) == 0) {
    for (int fd : p) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    if (sig.pipe_rd >= 0) {
      close(sig.pipe_rd);
      close(sig.pipe_wr);
    }
    sig.pipe_rd = p[0];
    sig.pipe_wr = p[1];
    Set_Ending_Wake(sig.pipe_wr);
  }
  if (handle_signals_) Install_Handlers();
  Update_Size();
  Enter();
  if (too_small_) Show_Too_Small();
}

Terminal_Backend::~Terminal_Backend() {
  // A backend that was replaced by a newer one leaves the terminal to it.
  if (sig.owner != this) return;
  sig.owner = nullptr;
  if (entered_) Leave();
  if (handle_signals_) Remove_Handlers();
  if (sig.pipe_rd >= 0) {
    Set_Ending_Wake(-1);
    close(sig.pipe_rd);
    close(sig.pipe_wr);
    sig.pipe_rd = sig.pipe_wr = -1;
  }
}

std::unique_ptr<Backend> Make_Terminal_Backend(const Terminal_Options& opt) {
  return std::make_unique<Terminal_Backend>(opt);
}
std::unique_ptr<Backend> Make_Terminal_Backend() { return Make_Terminal_Backend(Terminal_Options{}); }

std::string Terminal_Backend::Leave_Sequence() const {
  std::string s;
  if (mouse_present_) s += "\x1b[?1006l\x1b[?1000l";
  if (xterm_meta_) s += "\x1b[?1036r";
  s += caps_.Pad(caps_.sgr0);
  if (!charset_.utf8) s += caps_.Pad(caps_.rmacs);
  if (palette_changed_) s += caps_.Pad(caps_.oc);
  s += caps_.Pad(caps_.se);
  s += caps_.Pad(caps_.cnorm);
  s += caps_.Pad(caps_.rmcup);
  return s;
}

void Terminal_Backend::Enter() {
  // What a signal handler restores is in place before the terminal changes:
  // a stop or an ending signal that comes while the modes are being set
  // still hands the terminal back.
  std::string restore = Leave_Sequence();
  sig.active = 0;
  sig.in_fd = in_fd_;
  sig.out_fd = out_fd_;
  sig.saved = saved_;
  sig.restore_len = std::min(restore.size(), sizeof sig.restore);
  memcpy(sig.restore, restore.data(), sig.restore_len);
  sig.active = 1;

  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd_, TCSADRAIN, &raw);

  std::string s = caps_.Pad(caps_.smcup);
  if (!charset_.utf8) s += caps_.Pad(caps_.enacs);
  if (xterm_meta_) s += "\x1b[?1036s\x1b[?1036h";  // Alt sends Esc and the key
  if (mouse_present_) s += "\x1b[?1000h\x1b[?1006h";
  Write(s);
  renderer_.Forget_State();
  renderer_.Invalidate();
  entered_ = true;
}

void Terminal_Backend::Leave() {
  // Closed first, so a signal from here on does not restore a second time.
  sig.active = 0;
  Write(Leave_Sequence());
  tcsetattr(in_fd_, TCSADRAIN, &saved_);
  entered_ = false;
}

// Goes on after partial writes and interruptions. A descriptor that is full is waited for in steps
// of 100 ms; on other errors the remaining bytes are dropped without notice to the caller.
void Terminal_Backend::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pf{out_fd_, POLLOUT, 0};
        poll(&pf, 1, 100);
        continue;
      }
      return;  // the terminal is gone; nothing sensible is left to do
    }
    done += static_cast<size_t>(n);
    bytes_sent += static_cast<uint64_t>(n);
  }
}

bool Terminal_Backend::Update_Size() {
  winsize ws{};
  int cols = term_cols_, rows = term_rows_;
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  bool changed = cols != term_cols_ || rows != term_rows_;
  term_cols_ = cols;
  term_rows_ = rows;
  view_.Resize(cols, rows);
  decoder_.Set_Bounds(cols, rows);
  too_small_ = view_.Too_Small();
  return changed;
}

void Terminal_Backend::Show_Too_Small() {
  std::string s = caps_.Pad(caps_.sgr0) + caps_.Pad(caps_.clear);
  auto lines = Too_Small_Text(term_cols_, term_rows_);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < term_rows_; ++i) {
    s += caps_.Param(caps_.cup, static_cast<int>(i), 0);
    s += charset_.Text(lines[i]);
  }
  s += caps_.Pad(caps_.civis);
  Write(s);
  renderer_.Forget_State();
  renderer_.Invalidate();
}

void Terminal_Backend::Redraw_All() {
  renderer_.Invalidate();
  Render_View();
}

void Terminal_Backend::Render_View() {
  view_.Track(focus_);
  std::string out;
  renderer_.Render(wanted_.data(), rows_, cur_col_, cur_row_, shape_, view_.Geometry(),
                   view_.Partial() ? view_.Status_Text() : std::string(), out);
  Write(out);
}

// ---------------------------------------------------------------- output

void Terminal_Backend::Present(const Cell* cells, int rows, int cur_col, int cur_row,
                               Cursor_Shape shape) {
  size_t n = static_cast<size_t>(std::min(rows, rows_)) * Screen_Columns;
  std::copy(cells, cells + n, wanted_.begin());
  cur_col_ = cur_col;
  cur_row_ = cur_row;
  shape_ = shape;
  if (suspended_ || too_small_) return;
  Render_View();
}

void Terminal_Backend::Tone(int, int ms) {
  if (!suspended_) Write(caps_.bel.empty() ? std::string("\a") : caps_.Pad(caps_.bel));
  Delay_ms(ms);
}

bool Terminal_Backend::Can_Change_Palette() const {
  // oc is required as well, as without it the changed colours could not be reset on leaving.
  return caps_.ccc && !caps_.initc.empty() && !caps_.oc.empty();
}

void Terminal_Backend::Set_Palette(const uint8_t rgb[64][3]) {
  if (!Can_Change_Palette()) return;
  std::string s;
  for (int k = 0; k < 16; ++k) {
    // Text colour k shows colour register k (k < 8) or k + 48.
    const uint8_t* c = rgb[k < 8 ? k : k + 48];
    auto scale = [](uint8_t v) { return std::min<int>(v, 63) * 1000 / 63; };
    s += caps_.Param(caps_.initc, Screen_Renderer::Ansi_Colour(k), scale(c[0]), scale(c[1]), scale(c[2]));
  }
  if (!suspended_) Write(s);
  if (!palette_changed_) {
    palette_changed_ = true;
    if (entered_) {
      std::string restore = Leave_Sequence();
      sig.active = 0;
      sig.restore_len = std::min(restore.size(), sizeof sig.restore);
      memcpy(sig.restore, restore.data(), sig.restore_len);
      sig.active = 1;
    }
  }
}

void Terminal_Backend::Suspend() {
  if (suspended_) return;
  if (entered_) Leave();
  suspended_ = true;
}

void Terminal_Backend::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  Enter();
  Update_Size();
  if (too_small_)
    Show_Too_Small();
  else
    Redraw_All();
}

// ---------------------------------------------------------------- input

uint8_t Terminal_Backend::Shift_Flags() const {
  // A terminal does not report a modifier key by itself, so these are the modifiers of the last
  // key or mouse event.
  return static_cast<uint8_t>((last_mods_ & 0x0F) | decoder_.Locks());
}

void Terminal_Backend::Set_Lock_Flags(uint8_t flags) { decoder_.Set_Locks(flags); }

void Terminal_Backend::Move_Mouse(int col, int row) {
  // A terminal's pointer cannot be moved; the position is what the program
  // reads back until the mouse reports again.
  mouse_.col = std::clamp(col, 1, Screen_Columns);
  mouse_.row = std::clamp(row, 1, rows_);
}

void Terminal_Backend::Note(const Raw_Event& ev) {
  if (ev.kind == Raw_Event::Key_Press) last_mods_ = ev.key.shift & 0x0F;
  if (ev.kind == Raw_Event::Mouse_Change) {
    mouse_ = ev.mouse;
    last_mods_ = ev.mouse.shift & 0x0F;
  }
}

bool Terminal_Backend::View_Event(const Raw_Event& ev) {
  int rows = 0, cols = 0;
  if (ev.kind == Raw_Event::Wheel) {
    // Three rows a notch; with Shift, or a sideways wheel, eight columns.
    bool sideways = ev.wheel_x != 0 || (ev.mouse.shift & (Shift_Left | Shift_Right));
    if (sideways)
      cols = 8 * (ev.wheel_x != 0 ? ev.wheel_x : ev.wheel_y);
    else
      rows = 3 * ev.wheel_y;
  } else if (ev.kind == Raw_Event::Key_Press && ev.key.ch == 0 && view_.Partial()) {
    const int page = std::max(1, view_.Geometry().rows - 1);
    switch (ev.key.scan) {
      case K_ALT_UP: rows = -1; break;
      case K_ALT_DOWN: rows = 1; break;
      case K_ALT_LEFT: cols = -8; break;
      case K_ALT_RIGHT: cols = 8; break;
      case K_ALT_PGUP: rows = -page; break;
      case K_ALT_PGDN: rows = page; break;
      default: return false;
    }
  } else {
    return false;
  }
  if (view_.Partial() && view_.Move(rows, cols) && !suspended_) Render_View();
  return true;  // the wheel does nothing else, also on a large terminal
}

bool Terminal_Backend::Map_Mouse(Raw_Event& ev) {
  // Buttons pressed outside the shown part are left out until they are up
  // again, so their releases do not reach the program either.
  const uint8_t held = ev.mouse.buttons;
  const uint8_t dropped_up = dropped_buttons_ & static_cast<uint8_t>(~held);
  dropped_buttons_ &= held;
  const uint8_t wanted = held & static_cast<uint8_t>(~dropped_buttons_);
  const uint8_t pressed = wanted & static_cast<uint8_t>(~delivered_buttons_);
  int col = 0, row = 0;
  const bool inside = view_.To_Screen(ev.mouse.col, ev.mouse.row, col, row);
  if (!inside && pressed) {
    dropped_buttons_ |= pressed;  // on the margin or the status line
    return false;
  }
  if (dropped_up && wanted == delivered_buttons_) return false;
  if (!inside) view_.Clamp_To_Screen(ev.mouse.col, ev.mouse.row, col, row);
  ev.mouse.col = col;
  ev.mouse.row = row;
  ev.mouse.buttons = wanted;
  delivered_buttons_ = wanted;
  return true;
}

void Terminal_Backend::Handle_Signals(bool& resized) {
  char buf[64];
  bool winch = false, cont = false;
  for (;;) {
    ssize_t n = sig.pipe_rd >= 0 ? ::read(sig.pipe_rd, buf, sizeof buf) : -1;
    if (n <= 0) break;
    // 'E', a noted ending, only wakes the wait.
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') winch = true;
      if (buf[i] == 'C') cont = true;
    }
  }
  if (cont && entered_ && !suspended_) {
    // Back from a stop: the shell may have reset the terminal.
    Enter();
    winch = true;
    renderer_.Invalidate();
  }
  if (!winch || suspended_) return;
  const bool was_small = too_small_;
  bool changed = Update_Size();
  if (too_small_) {
    if (changed || !was_small || cont) Show_Too_Small();
    return;
  }
  if (was_small) decoder_.Discard();  // what was typed on the notice
  if (was_small || changed || cont) {
    // The program's screen is as it was; the view keeps the focus in sight.
    view_.Refollow();
    Redraw_All();
    resized = true;
  }
}

bool Terminal_Backend::Wait(int ms) {
  pollfd pf[2] = {{in_fd_, POLLIN, 0}, {sig.pipe_rd, POLLIN, 0}};
  int r = poll(pf, sig.pipe_rd >= 0 ? 2 : 1, ms);
  if (r <= 0) return r < 0 && errno == EINTR;
  // An ending noted meanwhile is taken before anything more is read.
  if (Ending_Requested()) return true;
  if (pf[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[4096];
    ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal went away (the hang-up signal usually comes first).
      // Where endings are caught the program saves what it can at once;
      // otherwise it ends here.
      if (!Endings_Caught()) throw Program_Exit{1};
      Request_Ending(0);
    }
  }
  return true;
}

bool Terminal_Backend::Poll(Raw_Event& ev, int timeout_ms) {
  int start = Now_ms();
  for (;;) {
    // A noted ending: the wait is over without input.
    if (Ending_Requested()) return false;
    bool resized = false;
    Handle_Signals(resized);
    if (resized) {
      ev = Raw_Event{};
      ev.kind = Raw_Event::Resize;
      return true;
    }
    bool got = decoder_.Next(ev, false);
    if (!got && decoder_.Waiting() && !Wait(esc_delay_ms_)) got = decoder_.Next(ev, true);
    if (got) {
      // The notice waits for a larger window: keys and clicks that cannot be
      // seen doing anything are not taken (Esc neither: leaving from here
      // would lose what was not saved).
      if (too_small_) continue;
      if (View_Event(ev)) continue;
      if (ev.kind == Raw_Event::Mouse_Change && !Map_Mouse(ev)) continue;
      Note(ev);
      return true;
    }
    if (decoder_.Waiting()) continue;
    int left = -1;
    if (timeout_ms >= 0 && !too_small_) {
      left = timeout_ms - (Now_ms() - start);
      if (left <= 0) return false;
    }
    if (!Wait(left) && left >= 0) return false;
  }
}

}  // namespace platform
