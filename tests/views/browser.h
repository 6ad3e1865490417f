// A headless Chromium driven through the DevTools protocol on a pipe
// (--remote-debugging-pipe: commands go to the browser's descriptor 3, answers
// and events come from its descriptor 4, each message a JSON text ended by a
// NUL byte).  One page, attached in flat mode; every call waits for its
// answer with a time limit, so a browser that hangs fails the caller instead
// of stopping it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace browser {

using json = nlohmann::json;

struct Browser_Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The Chromium on PATH (chromium, chromium-browser, google-chrome), or empty.
std::string Find_Chromium();

class TBrowser {
 public:
  // Starts the browser with a fresh profile below `work_dir` (its messages go
  // to chromium.log there) and opens an empty page.  Throws Browser_Error.
  TBrowser(const std::string& chromium, const std::string& work_dir);
  ~TBrowser();
  TBrowser(const TBrowser&) = delete;
  TBrowser& operator=(const TBrowser&) = delete;

  // A command to the page (or, with page false, to the browser); the result
  // object.  Throws Browser_Error on an error answer or after the time limit.
  json Call(const std::string& method, const json& params = json::object(), bool page = true);

  // The value of a JavaScript expression in the page (promises awaited).
  json Evaluate(const std::string& expression);

  // Loads the URL and waits for its load event.
  void Navigate(const std::string& url);
  // Waits until the expression is true in the page.
  void Wait_For(const std::string& expression, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // The size of the page's viewport in CSS pixels; mobile as a phone would
  // (with touch).
  void Set_Viewport(int width, int height, double device_scale = 1, bool mobile = false);

  // Mouse and keyboard as a user gives them, at CSS pixel positions of the
  // viewport.
  void Mouse_Move(double x, double y, int buttons = 0);
  void Click(double x, double y);
  void Drag(double x1, double y1, double x2, double y2, int steps);
  void Wheel(double x, double y, double delta_y);
  // A touch event (touchStart, touchMove, touchEnd) with its fingers.
  void Touch(const std::string& type, const std::vector<std::pair<double, double>>& fingers);
  void Insert_Text(const std::string& text);
  void Press_Enter();

  // The page as a PNG file.
  std::string Screenshot();

  std::chrono::milliseconds timeout{30000};

 private:
  void Shut_Down();  // closes the browser and removes its profile
  void Send(const json& message);
  json Receive();  // the next message; throws after the time limit
  json Wait_Event(const std::string& method);

  pid_t pid_ = -1;
  int to_browser_ = -1, from_browser_ = -1;
  std::string profile_;
  std::string pending_;  // bytes read but not yet a whole message
  std::vector<json> events_;
  std::string session_;
  int next_id_ = 1;
};

}  // namespace browser
