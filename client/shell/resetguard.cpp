/*
 * Filters keys before the toolkit's own key hook gets them: a key is rewritten, counted, passed
 * on, or answered by throwing Program_Exit. The hook, the exit routine and the end text share
 * Reset_Guard, whose reset_flag carries the reason for the end past the exception.
 */
#include "client/shell/resetguard.h"

#include "client/shell/cmdline.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/program_exit.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"

TReset_Guard Reset_Guard;

const std::string& Reset_Warning =
    "  *************** Ein weiterer Reset führt zu Datenverlusten ! ***************  "_cp;

namespace {

const char* const End_Lines[] = {
    "Programmende durch Resetversuch.",
    "Dateien wurden noch geschlossen,",
    "Datenverlust nicht aussgeschlossen!",
};

}  // namespace

void Install_Reset_Guard() {
  auto& g = Reset_Guard;
  // A second installation would store this hook as its own predecessor, and the next key passed on
  // would recurse without end.
  if (g.installed) return;
  // Once per run: the count and the flag of an earlier run are gone.
  g.counter = 0;
  g.reset_flag = false;
  g.guarding = !Has_Switch("/Reset");
  g.previous_hook = Input.key_hook;
  Input.key_hook = Reset_Guard_Key;
  g.installed = true;
}

bool Reset_Guard_Key(platform::Key& key) {
  auto& g = Reset_Guard;
  if (g.guarding) {
    if (platform::Is_Reset_Request(key)) {
      // Passed on as Ctrl-End.
      key.shift &= static_cast<uint8_t>(~platform::Shift_Alt);
      ++g.counter;
      if (g.counter == 4) {
        Say_Attr(1, 1, Reset_Warning, Text_Attr());
        Flush_Screen();
      }
      if (g.counter >= 5) {
        // Set before the throw, because Reset_Guard_Exit and Reset_End_Text learn only from this
        // flag why the program ended.
        g.reset_flag = true;
        throw platform::Program_Exit{Exit_Reset};
      }
    } else if (platform::Is_Reboot_Request(key)) {
      // Never a reboot: the program gets Ctrl-Del.
      key.shift &= static_cast<uint8_t>(~platform::Shift_Alt);
    }
  }
  // Tested outside the guarding branch, so it also holds with "/Reset".
  if (platform::Is_Break(key)) throw platform::Program_Exit{Exit_Break};
  if (g.previous_hook) return g.previous_hook(key);
  return true;
}

void Reset_Guard_Exit() {
  auto& g = Reset_Guard;
  if (g.installed) {
    Input.key_hook = g.previous_hook;
    g.previous_hook = nullptr;
    g.installed = false;
  }
  // The flag stays set, so Reset_End_Text still gives its lines after this call.
  if (!g.reset_flag) return;
  for (int i = 0; i < 3; ++i) {
    const int row = 2 + i;
    Say_Attr(1, row, std::string(platform::Screen_Columns, ' '), Text_Attr());
    Say_Attr(1, row, End_Lines[i], Text_Attr());
  }
  if (platform::Has_Backend()) Flush_Screen();
}

std::string Reset_End_Text() {
  if (!Reset_Guard.reset_flag) return {};
  std::string out;
  for (const char* line : End_Lines) {
    out += line;
    out += '\n';
  }
  return out;
}
