// The checker: reads the party and unit blocks of orders files and checks
// each order, with the order reader, the vocabulary, the echo and report
// output and the unit bookkeeping as its parts.  One checker is one run:
// several files checked with it add up in its counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/orakel.h"
#include "checker/order_reader.h"
#include "checker/output.h"
#include "checker/units.h"
#include "checker/vocabulary.h"

namespace orakel {

class checker {
 public:
  // The echo goes to `echo_out`; messages to `report_out`, or, with none,
  // into findings().
  checker(const check_options &options, outstream &echo_out, outstream *report_out);

  // Checks one orders file from the input, which open_fd or open_memory of
  // input() has set; `name` is the file name the messages give.
  void check(std::string_view name);
  order_reader &input() { return in_; }

  long error_count() const { return report_.error_count(); }
  long warning_count() const { return report_.warning_count(); }
  long faction_count() const { return faction_count_; }
  long unit_count() const { return unit_count_; }
  std::vector<finding> &findings() { return report_.findings(); }
  const unit_book &units() const { return units_; }

  // With findings kept: the unit whose EINHEIT block holds the line (0:
  // none) of the file checked last.
  int unit_at(long line) const;

 private:
  // Blocks.
  void process_order_file();
  int readafaction();
  void readaunit();
  void end_of_faction(int faction, bool next_seen);
  bool get_order();

  // Order checks.
  void checkanorder(int keyword);  // with the first word already looked up
  void getafaction(std::string_view w);
  int findaunit(std::string_view w, bool required);
  int getaunit(bool required);
  void getmoreunits();
  enum spell_kind { SPELL_COMBAT, SPELL_NONCOMBAT, SPELL_ANY };
  bool getaspell(std::string_view w, spell_kind kind);
  void checkgiving(int kind);
  void getluxuries(std::string_view keyword_word);
  void checkmake();
  void checkdirections();
  void checkmail();
  void number_list();
  void checkaddr();
  bool netaddress(std::string_view text, std::string &address);
  void checknaming();
  void checkdisplay();
  void checkenter();
  void checkstring(std::string_view text, int limit, bool required);

  // Words of the current order against the tables.
  int find(table_id t, std::string_view w) const { return lookup(t, w, in_.key_for(w)); }
  int findkeyword(std::string_view w) const { return find(T_KEYWORDS, w); }
  int findparam(std::string_view w) const { return find(T_PARAMS, w); }
  int findshiptype(std::string_view w) const { return find(T_SHIPS, w); }
  int findspell(std::string_view w) const { return find(T_SPELLS, w); }
  int finditem(std::string_view w);
  int getparam() { return findparam(in_.getstr()); }
  int getoption() { return find(T_OPTIONS, in_.getstr()); }
  int getskill() { return find(T_SKILLS, in_.getstr()); }
  int getdirection() { return find(T_DIRECTIONS, in_.getstr()); }
  // When the word is parameter p: its full name goes to the echo.
  bool isparam(std::string_view w, int p);
  // A blank and a parameter's full name to the echo.
  void echo_param(int p) {
    echo_.space();
    echo_.scat(T_PARAMS, p);
  }

  // Messages about the current order, on its line.
  void anerror(std::string_view message) { report_.error(message, in_.line_no(), in_.limit_order()); }
  void awarning(std::string_view message) { report_.warning(message, in_.line_no(), in_.limit_order()); }

  const bool collect_;
  order_reader in_;
  echo_line echo_;
  reporter report_;
  unit_book units_;
  std::string message_buf_;
  long faction_count_ = 0;
  long unit_count_ = 0;
  // The parameter that the first word of the current order was found to be
  // when a unit block ended on it; NOT_LOOKED_UP when it is still to be found.
  static constexpr int NOT_LOOKED_UP = -2;
  int ending_param_ = NOT_LOOKED_UP;
  // With findings kept: where the unit blocks of the file begin and end.
  struct block {
    long first, last;  // lines
    int unit;
  };
  std::vector<block> blocks_;
};

// orakel's summary lines for a run with these counts, and its exit status.
std::string summary_lines(long factions, long units, long errors, long warnings);
int exit_status(long errors);

}  // namespace orakel
