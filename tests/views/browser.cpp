/*
 * Runs a headless Chromium and drives one page of it over the DevTools protocol, through a pair of
 * pipes. The constructor starts the browser in a process group of its own and attaches to a page;
 * the input, script and screenshot methods then go through Call, which sends a command and blocks
 * until its answer comes. Messages are JSON texts ended by a NUL byte. Receive cuts them out of a
 * buffer, and Call sets events that arrive before its answer aside for Wait_Event. Buffer, event
 * list and id counter have no lock, so one object belongs to one thread at a time. Failures throw
 * Browser_Error.
 */
#include "tests/views/browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/process.h"

namespace browser {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Tries the names in order and returns the path of the first one found, or an empty string when
// there is none.
std::string Find_Chromium() {
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const std::string path = platform::Search_Path(name);
    if (!path.empty()) return path;
  }
  return std::string();
}

namespace {

// Gathers 6 bits per character and puts out a byte whenever 8 are there. For "TWFu", T = 19 and W
// = 22 make 12 bits, whose upper 8 are 77, 'M'; the 4 left over begin the next byte.
std::string Base64_Decode(const std::string& in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(in.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : in) {
    const int v = value(c);
    if (v < 0) continue;  // padding and line breaks
    // Used bits are not masked out: they leave the unsigned 32-bit value at the top, and at most
    // the lowest 12 still matter.
    acc = acc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// A descriptor moved to a number of at least 10, so that placing the pipe
// ends on 3 and 4 in the child cannot overwrite one another.
int High(int fd) {
  // The copy closes itself on exec, so the browser does not inherit the pipe ends under these high
  // numbers.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

}  // namespace

TBrowser::TBrowser(const std::string& chromium, const std::string& work_dir) {
  fs::create_directories(work_dir);
  // The process id keeps test processes that share work_dir apart. Two browsers alive in one
  // process need different directories, since the next line deletes what is there.
  profile_ = (fs::path(work_dir) / ("profile-" + std::to_string(::getpid()))).string();
  fs::remove_all(profile_);
  fs::create_directories(profile_);
  const std::string log = (fs::path(work_dir) / "chromium.log").string();

  int commands[2], answers[2];
  if (pipe(commands) != 0 || pipe(answers) != 0) throw Browser_Error("pipe failed");
  for (int* p : {commands, answers}) {
    p[0] = High(p[0]);
    p[1] = High(p[1]);
  }
  std::vector<std::string> args = {
      chromium,
      "--headless",
      "--remote-debugging-pipe",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-extensions",
      "--mute-audio",
      "--hide-scrollbars",
      "--user-data-dir=" + profile_,
      "--window-size=1280,800",
  };
  // Chromium refuses to start as root with its sandbox on.
  if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  args.push_back("about:blank");
  // Built before the fork, because the child may not allocate memory. The pointers lead into the
  // strings of args, which must not change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw Browser_Error("fork failed");
  if (pid_ == 0) {
    // In the child only async-signal-safe calls until exec.
    setpgid(0, 0);
    // With the pipe option Chromium reads commands from 3 and writes answers to 4. Copies made by
    // dup2 stay open across exec, unlike their originals.
    dup2(commands[0], 3);
    dup2(answers[1], 4);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    execv(argv[0], argv.data());
    // Reached only if exec failed. _exit skips the parent's exit handlers and buffers; the parent
    // notices when the pipe closes.
    _exit(127);
  }
  setpgid(pid_, pid_);  // as the child does, so that the group exists whichever runs first
  // The parent must give up the child's ends: while it held the writing end of the answers itself,
  // a dead browser would never show as end of file.
  close(commands[0]);
  close(answers[1]);
  to_browser_ = commands[1];
  from_browser_ = answers[0];
  // A write to a browser that has gone then fails with an error, which Send turns into an
  // exception, instead of killing the test process. This holds for the whole process.
  signal(SIGPIPE, SIG_IGN);

  try {
    // The calls with false go to the browser itself, as there is no page session yet.
    const json targets = Call("Target.getTargets", json::object(), false);
    std::string target;
    for (const auto& t : targets.at("targetInfos"))
      if (t.value("type", "") == "page") target = t.at("targetId");
    if (target.empty()) target = Call("Target.createTarget", {{"url", "about:blank"}}, false).at("targetId");
    // With flatten, page messages travel over the same pipe and are told apart by their sessionId.
    session_ = Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, false).at("sessionId");
    // Without this the browser sends no page events, and Navigate would wait for the load event
    // until the timeout.
    Call("Page.enable");
    Call("Runtime.enable");
  } catch (...) {
    Shut_Down();  // no destructor runs for an object that was never made
    throw;
  }
}

TBrowser::~TBrowser() { Shut_Down(); }

void TBrowser::Shut_Down() {
  if (to_browser_ >= 0) {
    try {
      // Nobody waits for the answer, and a failure is ignored because the browser may have gone
      // already.
      Send({{"id", next_id_++}, {"method", "Browser.close"}});
    } catch (...) {
    }
    close(to_browser_);
    to_browser_ = -1;
  }
  if (pid_ > 0) {
    // A moment to close by itself, then what is left of its process group
    // goes.  The browser is reaped only after that, so that the group's
    // number cannot have passed to other processes in between.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      // WNOWAIT leaves the ended process unreaped, which keeps its number taken. waitid also
      // returns 0 when nothing has ended, hence the look at si_pid.
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The negative number addresses the whole group, helper processes included.
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (from_browser_ >= 0) close(from_browser_);
  to_browser_ = from_browser_ = -1;
  pid_ = -1;
  std::error_code ec;
  // The form with an error code does not throw, which matters because the destructor comes through
  // here.
  fs::remove_all(profile_, ec);
}

void TBrowser::Send(const json& message) {
  std::string bytes = message.dump();
  // The NUL marks the end of a message. It cannot occur inside, as JSON writes control characters
  // as escapes.
  bytes += '\0';
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(to_browser_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Browser_Error("the browser does not take commands");
    // A pipe may take only part of a long message, so the loop goes on behind the bytes already
    // written.
    done += static_cast<size_t>(n);
  }
}

json TBrowser::Receive() {
  // The deadline is fixed once per message, so an answer that trickles in does not extend it.
  const auto end = Clock::now() + timeout;
  for (;;) {
    const size_t nul = pending_.find('\0');
    if (nul != std::string::npos) {
      json message = json::parse(pending_.substr(0, nul));
      // Bytes behind the NUL stay in the buffer, since one read may bring several messages or the
      // start of the next.
      pending_.erase(0, nul + 1);
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) throw Browser_Error("no answer from the browser in time");
    pollfd p{from_browser_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    // After a timeout or an error of poll the loop returns to the deadline check, which throws
    // once the time is up.
    if (r <= 0) continue;
    char buf[65536];
    const ssize_t n = read(from_browser_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Browser_Error("the browser has gone (see chromium.log)");
    pending_.append(buf, static_cast<size_t>(n));
  }
}

json TBrowser::Call(const std::string& method, const json& params, bool page) {
  const int id = next_id_++;
  json message = {{"id", id}, {"method", method}, {"params", params}};
  if (page) message["sessionId"] = session_;
  Send(message);
  for (;;) {
    json answer = Receive();
    // Only answers carry an id; a message without one is an event.
    if (!answer.contains("id")) {
      events_.push_back(std::move(answer));
      continue;
    }
    // An answer to another command, such as one whose caller gave up on a timeout, is dropped.
    if (answer.at("id") != id) continue;
    if (answer.contains("error")) throw Browser_Error(method + ": " + answer.at("error").dump());
    return answer.value("result", json::object());
  }
}

// Looks through the stored events first and removes the match together with all older ones: with
// A, B, C stored, waiting for B leaves C. Otherwise it reads on and drops what does not match. The
// timeout counts anew for each message.
json TBrowser::Wait_Event(const std::string& method) {
  for (size_t i = 0; i < events_.size(); ++i)
    if (events_[i].value("method", "") == method) {
      json e = events_[i];
      events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return e;
    }
  events_.clear();
  for (;;) {
    json message = Receive();
    if (message.value("method", "") == method) return message;
  }
}

json TBrowser::Evaluate(const std::string& expression) {
  const json r = Call("Runtime.evaluate",
                      {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
  if (r.contains("exceptionDetails")) throw Browser_Error("script error: " + r.at("exceptionDetails").dump());
  // A result without a value, such as undefined, becomes a JSON null.
  return r.at("result").value("value", json());
}

void TBrowser::Navigate(const std::string& url) {
  // Cleared before the command, so that the load event of an earlier page cannot end the wait
  // below. One that overtakes the answer is stored by Call and found there.
  events_.clear();
  const json r = Call("Page.navigate", {{"url", url}});
  if (r.contains("errorText")) throw Browser_Error("navigation failed: " + r.at("errorText").get<std::string>());
  Wait_Event("Page.loadEventFired");
}

void TBrowser::Wait_For(const std::string& expression, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    // The double negation turns any JavaScript value into a real boolean; an element or a
    // non-empty string would not equal true here.
    if (Evaluate("!!(" + expression + ")") == true) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw Browser_Error("waited in vain for " + expression);
}

void TBrowser::Set_Viewport(int width, int height, double device_scale, bool mobile) {
  Call("Emulation.setDeviceMetricsOverride",
       {{"width", width}, {"height", height}, {"deviceScaleFactor", device_scale}, {"mobile", mobile}});
  Call("Emulation.setTouchEmulationEnabled", {{"enabled", mobile}});
}

void TBrowser::Mouse_Move(double x, double y, int buttons) {
  json p = {{"type", "mouseMoved"}, {"x", x}, {"y", y}, {"buttons", buttons}};
  if (buttons) p["button"] = "left";
  Call("Input.dispatchMouseEvent", p);
}

void TBrowser::Click(double x, double y) {
  // The pointer moves there first, so the page sees it arrive before the button goes down.
  Mouse_Move(x, y);
  Call("Input.dispatchMouseEvent",
       {{"type", "mousePressed"}, {"x", x}, {"y", y}, {"button", "left"}, {"buttons", 1}, {"clickCount", 1}});
  Call("Input.dispatchMouseEvent",
       {{"type", "mouseReleased"}, {"x", x}, {"y", y}, {"button", "left"}, {"buttons", 0}, {"clickCount", 1}});
}

void TBrowser::Drag(double x1, double y1, double x2, double y2, int steps) {
  Mouse_Move(x1, y1);
  Call("Input.dispatchMouseEvent",
       {{"type", "mousePressed"}, {"x", x1}, {"y", y1}, {"button", "left"}, {"buttons", 1}, {"clickCount", 1}});
  // The points lie evenly on the line and the last is the target itself: from 0 to 100 in 4 steps
  // gives 25, 50, 75, 100. With 0 steps there is no move before the release.
  for (int i = 1; i <= steps; ++i)
    Mouse_Move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, 1);
  Call("Input.dispatchMouseEvent",
       {{"type", "mouseReleased"}, {"x", x2}, {"y", y2}, {"button", "left"}, {"buttons", 0}, {"clickCount", 1}});
}

void TBrowser::Wheel(double x, double y, double delta_y) {
  Call("Input.dispatchMouseEvent",
       {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", delta_y}});
}

void TBrowser::Touch(const std::string& type, const std::vector<std::pair<double, double>>& fingers) {
  json points = json::array();
  int id = 0;
  // A finger's id is its place in the list, so the order must stay the same from one call to the
  // next.
  for (const auto& [x, y] : fingers) points.push_back({{"x", x}, {"y", y}, {"id", id++}});
  Call("Input.dispatchTouchEvent", {{"type", type}, {"touchPoints", points}});
}

void TBrowser::Insert_Text(const std::string& text) { Call("Input.insertText", {{"text", text}}); }

void TBrowser::Press_Enter() {
  const json key = {{"key", "Enter"}, {"code", "Enter"}, {"windowsVirtualKeyCode", 13}, {"text", "\r"}};
  json down = key;
  down["type"] = "keyDown";
  Call("Input.dispatchKeyEvent", down);
  json up = key;
  up["type"] = "keyUp";
  // The text makes the key press enter a character; the release must not carry it.
  up.erase("text");
  Call("Input.dispatchKeyEvent", up);
}

std::string TBrowser::Screenshot() {
  const json r = Call("Page.captureScreenshot", {{"format", "png"}});
  // The string holds raw PNG bytes, zero bytes among them, so its size counts and not a
  // terminator.
  return Base64_Decode(r.at("data").get<std::string>());
}

}  // namespace browser
