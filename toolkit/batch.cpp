/*
 * Stands in for the screen when nobody can answer a box. Box text is split, trimmed, joined to one
 * line and mapped to UTF-8 glyphs, then goes to the write_line hook of the shared Batch or,
 * without one, to standard error. A question takes the same path, then returns 'J' or throws.
 */
#include "toolkit/batch.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/term_charset.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TBatch Batch;

namespace {

void Write_Line(const std::string& line) {
  if (Batch.write_line) {
    Batch.write_line(line);
    return;
  }
  // In the locale's character set, as every message outside the screen.
  const std::string shown = platform::Locale_Text(line);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

std::string Shown_Utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += cp437::Glyph_Utf8(static_cast<uint8_t>(c));
  return out;
}

std::string Box_Text_Line(std::string_view text) {
  std::string line;
  for (std::string_view part : Split_Lines(text)) {
    part = Trim(part);
    if (part.empty()) continue;
    if (!line.empty()) line += ' ';
    line += part;
  }
  return Shown_Utf8(line);
}

void Batch_Note(std::string_view text) { Write_Line("quarn: " + Box_Text_Line(text)); }

char Batch_Question(std::string_view text) {
  if (Batch.yes) {
    Write_Line("quarn: " + Box_Text_Line(text) + " J");
    return 'J';
  }
  // The line goes out first, since the throw leaves the caller no answer to work with.
  Write_Line("quarn: " + Box_Text_Line(text) + " -- no answer without a terminal: the run ends, nothing is saved (--yes answers J)");
  throw platform::Program_Exit{Exit_No_Answer};
}
