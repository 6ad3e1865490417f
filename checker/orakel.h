// The order checker as a library: checks orders texts held in memory and
// gives back what orakel would print, finding by finding, and answers
// questions about the vocabulary it accepts.  Nothing here starts a process,
// touches a file or keeps state between calls; every call works on its own
// data, so calls may run side by side.
//
// All texts are bytes in code page 437; the checker's own texts are ASCII.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orakel {

// The command line's options.
struct check_options {
  bool echo_it = false;       // -e: the recognised orders, rebuilt
  bool show_warnings = true;  // -w clears it: warnings counted, not printed
  bool brief = false;         // -b: errors, warnings and information counted, not printed
  bool mem_scarce = false;    // -m: no unit bookkeeping
  bool quiet = false;         // -q: no licence notice (the program's banner only)
  bool use_stderr = true;     // -s clears it: messages on standard output (the program only)
  // Memory for the copies of orders kept with the unit records; beyond it
  // the check ends as when memory runs out.
  std::size_t memory_limit = static_cast<std::size_t>(-1);
};

// What an argument that begins with '-' or '/' does (only its second
// character counts).
enum class option_effect { set, none, help, unknown };
option_effect apply_option(std::string_view argument, check_options &options);

enum class finding_kind { error, warning, information };

struct finding {
  finding_kind kind = finding_kind::error;
  // The line it names; for information, the line of the order it is about.
  long line = 0;
  std::string message;  // "Befehl nicht erkannt"
  std::string order;    // the order text it quotes (none for information)
  std::string text;     // the lines exactly as orakel prints them
  // The unit whose EINHEIT block holds `line`: its number, 0 when the line
  // lies in no unit's block (party lines, NAECHSTER, text outside parties).
  int unit = 0;
  // For check_unit: the line of the unit's orders that `line` is, counted
  // from 1; 0 when it is one of the lines put around them.
  long unit_line = 0;
};

struct check_result {
  std::vector<finding> findings;  // in the order orakel prints them
  std::string echo;               // with `echo`: what orakel writes on standard output
  long error_count = 0, warning_count = 0, faction_count = 0, unit_count = 0;
  // Memory for the unit records ran out: the check ended there (orakel
  // prints "Kein freier Speicher mehr." and ends with status 1).
  bool out_of_memory = false;

  // orakel's exit status for this check.
  int status() const;
  // orakel's summary lines for this check.
  std::string summary() const;
};

// Checks an orders file held in memory as orakel checks a file of this name.
check_result check_orders(std::string_view orders, const check_options &options = {},
                          std::string_view file_name = "stdin");

// Checks the orders of one unit, given line by line, in the frame of a file
// of their own: a party line with a placeholder password, "EINHEIT 1", the
// lines, for each number in `temp_units` (in order, repeats included) a line
// giving that TEMP unit one person and one giving it 16000 silver, so that
// TEMP units made here need neither, and "NAECHSTER".  The findings carry the
// line of the unit's orders in `unit_line`.
check_result check_unit(std::span<const std::string_view> lines, std::span<const int> temp_units,
                        const check_options &options = {},
                        std::string_view file_name = "QUARN.TMP");

// The vocabulary.  Words are taken as the order reader gives them: a quoted
// text or an underscore-joined one is one word with blanks.
enum class word_class { keyword, parameter, option, skill, direction, ship_type, item, spell };

// Every word of the class, in the order that abbreviations are resolved
// (for items the singular forms, then the plural forms not already among
// them).
std::vector<std::string_view> words_of(word_class c);

// The word that the checker takes `word` for where it expects a word of the
// class (any beginning of an entry, ASCII letters in either case; the
// earliest entry wins), or empty when it takes it for none.  For items a
// beginning of "Langbogen" or "Langboegen" is "Bogen", as the checker
// takes it (and reports).
std::string_view expansion(word_class c, std::string_view word);

// Every word of the class that begins with `prefix`, in the order of
// words_of; the first one is expansion()'s unless the Langbogen rule took it.
std::vector<std::string_view> completions(word_class c, std::string_view prefix);

// Words that only some orders take, or in the form their amount asks for.
enum class word_group {
  items_singular, items_plural,        // GIB and LIEFERE: an amount of 1, or more
  makeable,                            // MACHE: what it makes, in the plural
  luxuries_singular, luxuries_plural,  // KAUFE and VERKAUFE
  combat_spells, other_spells,         // KAMPFZAUBER; ZAUBERE
};

// Every word of the group that begins with `prefix` (as completions() takes
// a beginning), in table order.
std::vector<std::string_view> completions(word_group g, std::string_view prefix);

}  // namespace orakel
