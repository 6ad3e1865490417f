// The editor in a real terminal for the tmux test: edits the file named first
// on the command line, the other words are the editor's option words.
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/program_exit.h"
#include "platform/terminal.h"
#include "toolkit/editor/editor.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  std::string param;
  for (int i = 1; i < argc; ++i) param += std::string(i > 1 ? " " : "") + argv[i];
  int code = 0;
  try {
    platform::Install_Backend(platform::Make_Terminal_Backend({}));
    Toolkit_Init();
    EditText(param);
  } catch (const platform::Program_Exit& e) {
    code = e.code;
  }
  platform::Remove_Backend();
  std::printf("Editor beendet: %d\n", code);
  return code;
}
