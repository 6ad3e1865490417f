// The printer of the editor's printing.
#pragma once

#include <string>

namespace platform {

// Sends text to the printer: the print command of the setting (QUARN_PRINTER,
// default "lpr"; split on blanks and started directly, never through a shell)
// fed on standard input, or appended to a file when the setting has the form
// "file:NAME".  The CP437 text is converted to UTF-8 on the way; control
// characters (CR, LF, form feed) pass unchanged.  False when the printer is
// not ready (command missing, failing or not reading everything, file not
// writable).
//
// The setting comes from the environment and is therefore already in the
// system's encoding: its command and file name are used as they stand.
bool Print_Text(const std::string& bytes);
// Whether the printer setting names a file or a program that can be found.
bool Printer_Available();

}  // namespace platform
