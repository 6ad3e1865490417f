#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "client/orders/rescue.h"
#include "client/report/reader.h"
#include "client/shell/cmdline.h"
#include "client/shell/resetguard.h"
#include "platform/cp437.h"
#include "platform/ending.h"
#include "platform/files.h"
#include "client/shell/startup.h"
#include "client/store/heapmana.h"
#include "platform/backend.h"
#include "platform/batch_backend.h"
#include "platform/program_exit.h"
#include "platform/term_charset.h"
#include "platform/terminal.h"
#include "toolkit/batch.h"
#include "toolkit/errors.h"

namespace {

// Why writes were refused, once the terminal no longer shows the program.
void Tell_Notes() {
  for (const std::string& note : platform::Take_Notes())
    std::fprintf(stderr, "quarn: %s\n", platform::Locale_Text(note).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Set_Command_Line(argc, argv);
  // "/?", "/KDL?", --help and --version print their text without touching
  // the screen.
  if (auto code = Early_Exit_Request()) return *code;

  const bool batch = Command_Line.batch.batch;
  try {
    if (batch) {
      // No terminal: a screen that waits for a key could wait for ever.
      platform::Install_Backend(std::make_unique<platform::Batch_Backend>([] {
        std::fputs("quarn: a screen waits for a key, and without a terminal there is none: the run ends, nothing "
                   "is saved\n",
                   stderr);
        throw platform::Program_Exit{Exit_No_Answer};
      }));
    } else {
      platform::Install_Backend(platform::Make_Terminal_Backend(platform::Terminal_Options{}));
    }
  } catch (const platform::Terminal_Unusable& e) {
    std::fprintf(stderr, "quarn: %s\n", platform::Locale_Text(e.what()).c_str());
    return platform::Exit_Terminal_Unusable;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn: %s\n", platform::Locale_Text(e.what()).c_str());
    return 1;
  }

  int code = 0, ending_signal = 0;
  bool normal_end = false, out_of_memory = false;
  try {
    code = Quarn_Main(Command_Line.params);
    normal_end = true;
  } catch (const platform::Program_Exit& e) {
    code = e.code;
    ending_signal = e.signal;
  } catch (const std::bad_alloc&) {
    code = 203;  // heap overflow, as the run-time numbered it
    out_of_memory = true;
  } catch (const std::exception& e) {
    Exit_Handler();
    platform::Remove_Backend();
    Tell_Notes();
    std::fprintf(stderr, "quarn: %s\n", e.what());
    return 255;
  }
  // A signal that came while the run was finishing on its own: the run is
  // done, and it ends by the signal all the same.
  if (ending_signal == 0) ending_signal = platform::Ending_Signal();
  Exit_Handler();
  platform::Remove_Backend();
  Tell_Notes();
  // The list manager's error screen and a reading error of the report are
  // repeated where the terminal keeps them: handing the terminal back took
  // the screen that showed them away.
  if (!HeapMana.fatal_text.empty()) {
    std::string text = platform::Locale_Text(cp437::To_Utf8(HeapMana.fatal_text));
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (!Reader.error_text.empty()) {
    std::string text = platform::Locale_Text(cp437::To_Utf8(Reader.error_text));
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  // So are the toolkit's error screen and the lines of an end through reset
  // requests (nothing was saved).
  if (!Errors.screen_text.empty()) {
    std::string text = platform::Locale_Text(cp437::To_Utf8(Errors.screen_text));
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (const std::string reset = Reset_End_Text(); !reset.empty()) {
    std::string text = platform::Locale_Text(cp437::To_Utf8(reset));
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (out_of_memory)
    std::fprintf(stderr, "quarn: %s\n",
                 platform::Locale_Text("Arbeitsspeicher erschöpft (Fehler 203), das Programm wurde beendet.").c_str());
  if (const std::string rescued = Rescue_Report(); !rescued.empty())
    std::fprintf(stderr, "quarn: %s\n", platform::Locale_Text(cp437::To_Utf8(rescued)).c_str());
  // Standard output of a run without a terminal holds only what was asked
  // for (the checker's findings).
  if (normal_end && !batch) {
    std::string text = Version_Text(false);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  if (ending_signal != 0) {
    // Ended by the signal from outside, now that all is put back.
    std::fflush(nullptr);
    std::signal(ending_signal, SIG_DFL);
    std::raise(ending_signal);
  }
  return code;
}
