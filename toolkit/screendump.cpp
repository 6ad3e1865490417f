#include "toolkit/screendump.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/term_render.h"
#include "toolkit/batch.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/graphics.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"
#include "toolkit/windows.h"

namespace {

// How long the notice stays.
constexpr int Notice_ms = 1500;

// The sequences of a 16-colour terminal; while the overview's graphics use
// bit 7 for bright backgrounds, those of that mode.
const platform::Screen_Renderer& Ansi() {
  static const platform::Screen_Renderer plain(platform::Term_Caps::Ansi());
  static const platform::Screen_Renderer bright = [] {
    platform::Screen_Renderer r(platform::Term_Caps::Ansi());
    r.Set_Bright_Background(true);
    return r;
  }();
  return Graph.active && Graph.bright_backgrounds ? bright : plain;
}

// The first number whose names are both free (in any letter case, and
// whatever the names stand for: a link is not written through).
int Free_Number(std::string& text_name, std::string& ansi_name) {
  const std::vector<std::string> names = platform::List_Directory(".");
  auto taken = [&names](const std::string& name) {
    for (const auto& n : names)
      if (platform::Same_Name_Ignoring_Case(n, name)) return true;
    return false;
  };
  for (int n = 1; n < 1000000; ++n) {
    char base[32];
    std::snprintf(base, sizeof base, "quarn-%03d", n);
    text_name = std::string(base) + ".txt";
    ansi_name = std::string(base) + ".ans";
    if (!taken(text_name) && !taken(ansi_name)) return n;
  }
  return -1;
}

// A notice that goes away by itself: the program waits for no key here,
// since the key that asked for it may have come in the middle of any
// screen's own wait.
void Show_Notice(const std::string& text) {
  if (Batch.on) {
    Batch_Note(text);
    return;
  }
  const auto lines = Split_Lines(text);
  int width = 0;
  for (auto l : lines) width = std::max(width, static_cast<int>(l.size()) + 4);
  width = std::min(width, platform::Screen_Columns);
  const int height = static_cast<int>(lines.size()) + 2;
  Push_Splash();
  Set_Splash_Center(true);
  Open_Splash(width, height, "", "");
  for (size_t i = 0; i < lines.size(); ++i) Splash_Line(3, static_cast<int>(i) + 2, lines[i]);
  Show_Splash((platform::Screen_Columns - width) / 2 + 1, (Screen_Rows() - height) / 2 + 1, Splash_At_Once);
  Pause_ms(Notice_ms);
  Pop_Splash();
  Flush_Screen();
}

}  // namespace

std::string Screen_Dump_Text() {
  std::string out;
  for (int row = 1; row <= Screen_Rows(); ++row) {
    for (int col = 1; col <= platform::Screen_Columns; ++col) out += cp437::Glyph_Utf8(Cell_At(col, row).ch);
    out += '\n';
  }
  return out;
}

std::string Screen_Dump_Ansi() {
  const platform::Screen_Renderer& ansi = Ansi();
  std::string out;
  for (int row = 1; row <= Screen_Rows(); ++row) {
    int attr = -1;
    for (int col = 1; col <= platform::Screen_Columns; ++col) {
      const platform::Cell& c = Cell_At(col, row);
      if (c.attr != attr) {
        attr = c.attr;
        out += ansi.Attr_String(c.attr);
      }
      out += cp437::Glyph_Utf8(c.ch);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

TScreen_Dump Write_Screen_Dump() {
  TScreen_Dump d;
  if (Free_Number(d.text_name, d.ansi_name) < 0) {
    d.message = "Kein freier Name für den Bildschirm;(quarn-NNN.txt)"_cp;
    return d;
  }
  const std::string text = Screen_Dump_Text(), ansi = Screen_Dump_Ansi();
  const std::string* failed = nullptr;
  if (!platform::Write_File_Atomic(d.text_name, text)) {
    failed = &d.text_name;
  } else if (!platform::Write_File_Atomic(d.ansi_name, ansi)) {
    const int err = errno;
    platform::Remove_File(d.text_name);  // never one of the two alone
    errno = err;
    failed = &d.ansi_name;
  }
  if (failed) {
    d.message = Error_Text(platform::Dos_Error(errno)) + ";;Kann Datei " + *failed + " nicht anlegen!";
    return d;
  }
  d.ok = true;
  d.message = "Bildschirm gespeichert:;" + d.text_name + " und " + d.ansi_name;
  return d;
}

bool Screen_Dump_Now() {
  const TScreen_Dump d = Write_Screen_Dump();
  Show_Notice(d.message);
  return d.ok;
}

void Install_Screen_Dump_Key() {
  auto previous = std::move(Input.key_hook);
  Input.key_hook = [previous = std::move(previous)](platform::Key& key) {
    if (key.ch == 0 && (key.scan == Screen_Dump_Key || key.scan == Screen_Dump_Key_Shifted)) {
      Screen_Dump_Now();
      return false;
    }
    return previous ? previous(key) : true;
  };
}
