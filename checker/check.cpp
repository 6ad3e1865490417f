// The checker as a library: orders texts in memory in, findings out.
#include <new>

#include "checker/checker.h"

namespace orakel {

// Runs one checker over a text held in memory and gathers its findings, echo and counts into a
// result that words its own summary and exit status. check_unit wraps one unit's orders in a small
// file of their own, hands that to check_orders, then maps the lines of the findings back to the
// lines it was given. Each check builds its own checker, so no counts carry over.
option_effect apply_option(std::string_view a, check_options &o) {
  if (a.size() < 2) return option_effect::none;
  switch (a[1]) {
    case 'b': o.brief = true; break;
    case 'e': o.echo_it = true; break;
    case 'h':
    case '?': return option_effect::help;
    case 'm': o.mem_scarce = true; break;
    case 'q': o.quiet = true; break;
    case 's': o.use_stderr = false; break;
    case 'w': o.show_warnings = false; break;
    default: return option_effect::unknown;
  }
  return option_effect::set;
}

std::string summary_lines(long factions, long units, long errors, long warnings) {
  std::string s = "\nEs wurden Befehle fuer ";
  s += std::to_string(factions);
  s += factions == 1 ? " Partei und " : " Parteien und ";
  s += std::to_string(units);
  s += units == 1 ? " Einheit gelesen.\n" : " Einheiten gelesen.\n";
  // A run that read no party or no unit gets no word of approval, even with no errors.
  if (errors == 0 && warnings == 0 && factions > 0 && units > 0)
    s += "Die Befehle scheinen in Ordnung zu sein.\n";
  if (errors > 1)
    s += "Es wurden " + std::to_string(errors) + " Fehler entdeckt.\n";
  else if (errors == 1)
    s += "Es wurde ein Fehler entdeckt.\n";
  if (warnings > 1)
    s += "Es wurden " + std::to_string(warnings) + " Warnungen entdeckt.\n";
  else if (warnings == 1)
    s += "Es wurde eine Warnung entdeckt.\n";
  return s;
}

// The count is the exit status, kept within what the system passes on so
// that a multiple of 256 errors does not look like success.
int exit_status(long errors) { return errors > 255 ? 255 : static_cast<int>(errors); }

// Running out of memory gives 1 even when no error was counted before the check broke off.
int check_result::status() const { return out_of_memory ? 1 : exit_status(error_count); }

std::string check_result::summary() const { return summary_lines(faction_count, unit_count, error_count, warning_count); }

check_result check_orders(std::string_view orders, const check_options &options,
                          std::string_view file_name) {
  check_result r;
  outstream echo;
  checker c(options, echo, nullptr);
  // The reader keeps pointers into the text, not a copy, so `orders` must stay alive until the
  // check is done.
  c.input().open_memory(orders);
  try {
    c.check(file_name);
  } catch (const std::bad_alloc &) {
    // What was found and counted up to this point is still handed over below.
    r.out_of_memory = true;
  }
  r.findings = std::move(c.findings());
  for (finding &f : r.findings) f.unit = c.unit_at(f.line);
  r.echo = echo.text();
  r.error_count = c.error_count();
  r.warning_count = c.warning_count();
  r.faction_count = c.faction_count();
  r.unit_count = c.unit_count();
  return r;
}

check_result check_unit(std::span<const std::string_view> lines, std::span<const int> temp_units,
                        const check_options &options, std::string_view file_name) {
  // What line of the unit's orders each line of the text is (0: a line of
  // the frame).
  std::vector<long> source = {0, 0, 0};  // line numbers count from 1
  std::string text = "PARTEI 1 wolke\nEINHEIT 1\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    text += '\n';
    for (char ch : lines[i])
      if (ch == '\n') source.push_back(static_cast<long>(i) + 1);
    source.push_back(static_cast<long>(i) + 1);
  }
  // These lines follow the unit's orders, so they shift none of their line numbers and lie past
  // the end of `source`, which yields 0.
  for (int n : temp_units) {
    const std::string t = std::to_string(n);
    text += "GIB TEMP " + t + " 1 PERSON\nGIB TEMP " + t + " 16000 SILBER\n";
  }
  text += "NAECHSTER\n";
  check_result r = check_orders(text, options, file_name);
  for (finding &f : r.findings)
    f.unit_line = f.line >= 0 && static_cast<std::size_t>(f.line) < source.size() ? source[f.line] : 0;
  return r;
}

}  // namespace orakel
