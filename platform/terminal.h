// The terminal backend: the 80 x 50 text screen, keyboard and mouse on a
// Unicode terminal (xterm, tmux, screen, VTE, konsole, PuTTY, the Linux
// console ...), described by terminfo.
//
// Output goes through the Screen_Renderer (only changed cells are sent);
// input is read as raw bytes and decoded by the Input_Decoder, with a short
// delay to tell a lone Esc from the start of a sequence.  A terminal of
// another size than the screen shows it centred or a view of it (the
// Viewport, platform/viewport.h): Alt with the arrow keys, Alt-PgUp and
// Alt-PgDn and the mouse wheel move the view and never reach the program
// while the view is smaller than the screen; clicks are translated back to
// the screen's cells.  Below the floor a notice waits until the window is
// large enough (keys are not taken meanwhile; nothing ends the program from
// there, so nothing is lost).  Characters go out in the character set of the
// user's locale (platform/term_charset.h).  The terminal is put
// back as it was however the program ends: the destructor (normal end,
// Program_Exit unwinding), SIGINT, SIGTERM, SIGHUP, and the crash signals,
// which restore and then re-raise.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <vector>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/input_decoder.h"
#include "platform/mouse.h"
#include "platform/term_charset.h"
#include "platform/term_render.h"
#include "platform/viewport.h"

namespace platform {

struct Terminal_Options {
  int in_fd = 0;
  int out_fd = 1;
  std::string term;       // terminal type; empty: $TERM
  std::string codeset;    // character set of the terminal; empty: the locale's
  int esc_delay_ms = -1;  // -1: $ESCDELAY, else 50
  bool handle_signals = true;
  int rows = Screen_Rows;
};

// A terminal the program cannot work on: no terminal type, or one that
// cannot address the cursor (TERM=dumb).
struct Terminal_Unusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Terminal_Backend : public Backend {
 public:
  // Throws std::runtime_error when in_fd or out_fd is not a terminal, and
  // Terminal_Unusable (before anything is sent) when $TERM (or opt.term) is
  // empty or names a type without cursor addressing.
  explicit Terminal_Backend(const Terminal_Options& opt = {});
  ~Terminal_Backend() override;
  Terminal_Backend(const Terminal_Backend&) = delete;
  Terminal_Backend& operator=(const Terminal_Backend&) = delete;

  int Rows() const override { return rows_; }
  void Present(const Cell* cells, int rows, int cur_col, int cur_row, Cursor_Shape shape) override;
  bool Poll(Raw_Event& ev, int timeout_ms) override;
  uint8_t Shift_Flags() const override;
  void Set_Lock_Flags(uint8_t flags) override;
  bool Mouse_Present() const override { return mouse_present_; }
  void Show_Mouse(bool on) override { mouse_shown_ = on; }
  void Move_Mouse(int col, int row) override;
  Mouse_State Mouse() const override { return mouse_; }
  void Tone(int freq_hz, int ms) override;
  bool Can_Change_Palette() const override;
  void Set_Palette(const uint8_t rgb[64][3]) override;
  void Suspend() override;
  void Resume() override;
  void Set_Focus(const Focus_Area& f) override { focus_ = f; }
  void Set_Monochrome(bool on) override { renderer_.Set_Monochrome(on); }
  bool Bright_Backgrounds() const override { return renderer_.Has_Bright_Backgrounds(); }
  void Set_Bright_Background(bool on) override { renderer_.Set_Bright_Background(on); }

  // The size of the terminal as last seen.
  int Terminal_Columns() const { return term_cols_; }
  int Terminal_Rows() const { return term_rows_; }
  bool Too_Small() const { return too_small_; }
  const Term_Caps& Caps() const { return caps_; }
  const Viewport& View() const { return view_; }

 private:
  void Enter();
  void Leave();
  void Write(const std::string& bytes);
  bool Update_Size();  // true when the size changed
  void Show_Too_Small();
  void Redraw_All();
  // Sends what changed of the view (and the status line).
  void Render_View();
  // The view's keys and the wheel; true when the event was one of them.
  bool View_Event(const Raw_Event& ev);
  // A mouse change in terminal cells to screen cells; false to drop it (a
  // press outside the shown part).
  bool Map_Mouse(Raw_Event& ev);
  // Waits up to ms (negative: forever) for input or a signal; reads what came.
  bool Wait(int ms);
  void Handle_Signals(bool& resized);
  void Note(const Raw_Event& ev);
  std::string Leave_Sequence() const;

  int in_fd_, out_fd_;
  int rows_;
  int esc_delay_ms_;
  bool handle_signals_;
  Term_Caps caps_;
  Term_Charset charset_;
  Screen_Renderer renderer_;
  Input_Decoder decoder_;
  Viewport view_;
  Focus_Area focus_;
  uint8_t delivered_buttons_ = 0, dropped_buttons_ = 0;
  termios saved_{};
  bool entered_ = false;
  bool suspended_ = false;
  bool xterm_meta_ = false;
  bool palette_changed_ = false;
  int term_cols_ = 80, term_rows_ = 24;
  bool too_small_ = false;
  std::vector<Cell> wanted_;
  int cur_col_ = 1, cur_row_ = 1;
  Cursor_Shape shape_ = Cursor_Shape::Underline;
  bool mouse_present_ = false;
  bool mouse_shown_ = false;
  Mouse_State mouse_;
  uint8_t last_mods_ = 0;
};

// The terminal backend on standard input and output, with the default options
// or with these.  Throws std::runtime_error when they are not a terminal.
std::unique_ptr<Backend> Make_Terminal_Backend();
std::unique_ptr<Backend> Make_Terminal_Backend(const Terminal_Options& opt);

// Bytes written to terminals since program start (benchmarks report the bytes
// sent per key from it).
uint64_t Terminal_Bytes_Sent();

// Exit code of the program when the terminal cannot be used (Terminal_Unusable).
constexpr int Exit_Terminal_Unusable = 6;

// The plain-words notice of a terminal below the floor (UTF-8), wrapped to
// `cols` columns.
std::vector<std::string> Too_Small_Text(int cols, int rows);

// Puts the terminal back as the program found it; safe in a signal
// handler (for one that ends the program).
void Hand_Back_Terminal_From_Handler();

}  // namespace platform
