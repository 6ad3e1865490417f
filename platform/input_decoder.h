// Turns the bytes a terminal sends into PC keys and mouse changes.
//
// The decoder knows the escape sequences of xterm (and everything that
// imitates it: tmux, screen, VTE, konsole, PuTTY, kitty's and xterm's
// extended key reports), rxvt and the Linux console, the SGR (1006) and the
// old X10 mouse reports, and UTF-8 text, which arrives as CP437 characters.
// It is a pure state machine: the terminal backend feeds what it reads, the
// tests feed byte strings.  The wheel arrives as events of its own, which
// the backend uses to move the view of a small terminal.  In a locale whose
// character set is not UTF-8 the bytes above 127 are read in that set.
//
// Besides the undecoded bytes it keeps what the PC kept in hardware: the mouse
// buttons held and the lock flags that keys toggle (Ins toggles Lock_Insert,
// the Scroll Lock equivalent F12 toggles Lock_Scroll; see platform/keys.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/mouse.h"

namespace platform {

class Input_Decoder {
 public:
  // Mouse positions are clamped to 80 columns and this many rows (or the
  // bounds set later: the terminal's size).
  explicit Input_Decoder(int rows = Screen_Rows) : rows_(rows) {}
  void Set_Bounds(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
  }
  // The code points of the bytes 0x80..0xFF of a character set other than
  // UTF-8 (-1: none; such bytes are still read as UTF-8 or Latin-1).
  void Set_Charset(const std::array<int32_t, 128>& high) {
    high_ = high;
    charset_ = true;
  }

  void Feed(std::string_view bytes);

  // The next decoded event; false when the bytes held do not make one yet.
  // `timed_out` says that no further byte followed within the escape delay:
  // an incomplete sequence then counts as what it has so far (a lone Esc is
  // the Esc key, Esc and a character is Alt and that character).
  bool Next(Raw_Event& ev, bool timed_out = false);

  // Forgets the bytes held (keys typed where nothing could take them).
  void Discard() {
    buf_.clear();
    pos_ = 0;
  }

  // Bytes are held that may be the start of a longer sequence.
  bool Waiting() const { return pos_ < buf_.size(); }

  uint8_t Locks() const { return locks_; }
  void Set_Locks(uint8_t flags) { locks_ = static_cast<uint8_t>(flags & 0xF0); }
  const Mouse_State& Mouse() const { return mouse_; }

 private:
  enum class Result { Event, Skip, Need_More };
  Result Parse(std::string_view s, bool final, int extra_mods, Raw_Event& ev, size_t& used);
  Result Parse_Escape(std::string_view s, bool final, int mods, Raw_Event& ev, size_t& used);
  Result Parse_Csi(std::string_view s, bool final, int mods, Raw_Event& ev, size_t& used);
  Result Parse_Ss3(std::string_view s, bool final, int mods, Raw_Event& ev, size_t& used);
  Result Mouse_Report(int code, int col, int row, bool sgr, bool release, Raw_Event& ev);
  bool Named_Key(int named, int mods, Raw_Event& ev);
  bool Char_Key(char32_t cp, int mods, Raw_Event& ev);

  std::string buf_;
  size_t pos_ = 0;
  int cols_ = Screen_Columns;
  int rows_;
  bool charset_ = false;
  std::array<int32_t, 128> high_{};
  uint8_t locks_ = 0;
  uint8_t buttons_ = 0;
  Mouse_State mouse_;
};

// Every event of a complete byte string (a trailing incomplete sequence is
// taken as it stands), decoded by `d` or by a fresh decoder.
std::vector<Raw_Event> Decode_All(std::string_view bytes, Input_Decoder* d = nullptr);

}  // namespace platform
