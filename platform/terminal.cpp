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
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/program_exit.h"

namespace platform {

namespace {

std::atomic<uint64_t> bytes_sent{0};

// What the signal handlers need, kept where an async handler may read it:
// the terminal to restore, how, and the pipe that wakes the input wait.
struct Signal_State {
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
Signal_State sig;

constexpr int Ending_Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int Crash_Signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void Restore_From_Handler() {
  if (!sig.active) return;
  sig.active = 0;
  size_t done = 0;
  while (done < sig.restore_len) {
    ssize_t n = ::write(sig.out_fd, sig.restore + done, sig.restore_len - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    done += static_cast<size_t>(n);
  }
  tcsetattr(sig.in_fd, TCSANOW, &sig.saved);
}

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
  raise(SIGSTOP);
  errno = saved_errno;
}

extern "C" void On_Wake(int s) {
  int saved_errno = errno;
  char c = s == SIGWINCH ? 'W' : 'C';
  if (sig.pipe_wr >= 0) {
    [[maybe_unused]] ssize_t n = ::write(sig.pipe_wr, &c, 1);
  }
  errno = saved_errno;
}

void Install_Handlers() {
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
  wake.sa_flags = SA_RESTART;
  for (int s : {SIGWINCH, SIGCONT}) {
    sigaction(s, &wake, &sig.old[s]);
    sig.replaced[s] = true;
  }
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = On_Stop;
  stop.sa_flags = SA_RESTART;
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
  return static_cast<int>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x3FFFFFFF);
}

}  // namespace

uint64_t Terminal_Bytes_Sent() { return bytes_sent.load(); }

std::vector<std::string> Too_Small_Text(int cols, int rows, int need_rows) {
  std::string text = "Das Fenster ist zu klein: QUARN braucht mindestens 80 \u00D7 " +
                     std::to_string(need_rows) + " Zeichen (jetzt " + std::to_string(cols) +
                     " \u00D7 " + std::to_string(rows) +
                     "). Bitte vergr\u00F6\u00DFern \u2013 Esc beendet das Programm ohne zu speichern.";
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

Terminal_Backend::Terminal_Backend(const Terminal_Options& opt)
    : in_fd_(opt.in_fd),
      out_fd_(opt.out_fd),
      rows_(opt.rows),
      esc_delay_ms_(opt.esc_delay_ms),
      handle_signals_(opt.handle_signals),
      caps_([&] {
        Term_Caps c;
        const char* name = opt.term.empty() ? nullptr : opt.term.c_str();
        if (!Term_Caps::From_Terminfo(name, opt.out_fd, c)) c = Term_Caps::Ansi();
        return c;
      }()),
      renderer_(caps_),
      decoder_(opt.rows),
      wanted_(static_cast<size_t>(opt.rows) * Screen_Columns, Cell{' ', 0x07}) {
  if (!isatty(in_fd_) || !isatty(out_fd_)) throw std::runtime_error("Standardeingabe oder -ausgabe ist kein Terminal");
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
  }
  if (handle_signals_) Install_Handlers();
  Update_Size();
  too_small_ = term_cols_ < Screen_Columns || term_rows_ < rows_;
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
  s += caps_.sgr0;
  if (palette_changed_) s += caps_.oc;
  s += caps_.se;
  s += caps_.cnorm;
  s += caps_.rmcup;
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

  std::string s = caps_.smcup;
  if (xterm_meta_) s += "\x1b[?1036s\x1b[?1036h";  // Alt sends Esc and the key
  if (mouse_present_) s += "\x1b[?1000h\x1b[?1006h";
  Write(s);
  renderer_.Forget_State();
  renderer_.Invalidate();
  entered_ = true;
}

void Terminal_Backend::Leave() {
  sig.active = 0;
  Write(Leave_Sequence());
  tcsetattr(in_fd_, TCSADRAIN, &saved_);
  entered_ = false;
}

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
  return changed;
}

void Terminal_Backend::Show_Too_Small() {
  std::string s = caps_.sgr0 + caps_.clear;
  auto lines = Too_Small_Text(term_cols_, term_rows_, rows_);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < term_rows_; ++i) {
    s += Term_Param(caps_.cup, static_cast<int>(i), 0);
    s += lines[i];
  }
  s += caps_.civis;
  Write(s);
  renderer_.Forget_State();
  renderer_.Invalidate();
}

void Terminal_Backend::Redraw_All() {
  renderer_.Invalidate();
  std::string out;
  renderer_.Render(wanted_.data(), rows_, cur_col_, cur_row_, shape_, term_cols_, term_rows_, out);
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
  std::string out;
  renderer_.Render(wanted_.data(), rows_, cur_col, cur_row, shape, term_cols_, term_rows_, out);
  Write(out);
}

void Terminal_Backend::Tone(int, int ms) {
  if (!suspended_) Write(caps_.bel.empty() ? std::string("\a") : caps_.bel);
  Delay_ms(ms);
}

bool Terminal_Backend::Can_Change_Palette() const {
  return caps_.ccc && !caps_.initc.empty() && !caps_.oc.empty();
}

void Terminal_Backend::Set_Palette(const uint8_t rgb[64][3]) {
  if (!Can_Change_Palette()) return;
  std::string s;
  for (int k = 0; k < 16; ++k) {
    // Text colour k shows colour register k (k < 8) or k + 48.
    const uint8_t* c = rgb[k < 8 ? k : k + 48];
    auto scale = [](uint8_t v) { return std::min<int>(v, 63) * 1000 / 63; };
    s += Term_Param(caps_.initc, Screen_Renderer::Ansi_Colour(k), scale(c[0]), scale(c[1]), scale(c[2]));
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
  too_small_ = term_cols_ < Screen_Columns || term_rows_ < rows_;
  if (too_small_)
    Show_Too_Small();
  else
    Redraw_All();
}

// ---------------------------------------------------------------- input

uint8_t Terminal_Backend::Shift_Flags() const {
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

void Terminal_Backend::Handle_Signals(bool& resized) {
  char buf[64];
  bool winch = false, cont = false;
  for (;;) {
    ssize_t n = sig.pipe_rd >= 0 ? ::read(sig.pipe_rd, buf, sizeof buf) : -1;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) (buf[i] == 'W' ? winch : cont) = true;
  }
  if (cont && entered_ && !suspended_) {
    // Back from a stop: the shell may have reset the terminal.
    Enter();
    winch = true;
    renderer_.Invalidate();
  }
  if (!winch || suspended_) return;
  bool changed = Update_Size();
  bool small = term_cols_ < Screen_Columns || term_rows_ < rows_;
  if (small) {
    if (changed || !too_small_ || cont) Show_Too_Small();
    too_small_ = true;
    return;
  }
  if (too_small_ || changed || cont) {
    too_small_ = false;
    Redraw_All();
    resized = true;
  }
}

bool Terminal_Backend::Wait(int ms) {
  pollfd pf[2] = {{in_fd_, POLLIN, 0}, {sig.pipe_rd, POLLIN, 0}};
  int r = poll(pf, sig.pipe_rd >= 0 ? 2 : 1, ms);
  if (r <= 0) return r < 0 && errno == EINTR;
  if (pf[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[4096];
    ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal went away (the hang-up signal usually comes first).
      throw Program_Exit{1};
    }
  }
  return true;
}

bool Terminal_Backend::Poll(Raw_Event& ev, int timeout_ms) {
  int start = Now_ms();
  for (;;) {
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
      if (too_small_) {
        // Only Esc means something on the notice: it ends the program.
        if (ev.kind == Raw_Event::Key_Press && ev.key.ch == C_ESC) throw Program_Exit{Exit_Terminal_Too_Small};
        continue;
      }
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
