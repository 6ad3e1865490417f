// The block structure of an orders file: party blocks, unit blocks, and the
// end of each party.
#include <algorithm>

#include "checker/checker.h"

namespace orakel {

// A null report_out turns on collecting, which keeps the line range of each unit block for
// unit_at.
checker::checker(const check_options &options, outstream &echo_out, outstream *report_out)
    : collect_(report_out == nullptr),
      echo_(options.echo_it, echo_out),
      report_(options, report_out),
      units_(!options.mem_scarce, options.memory_limit, in_, report_) {
  message_buf_.reserve(1024);
}

void checker::check(std::string_view name) {
  report_.set_file(name);
  // Only the block list starts afresh; the party and unit counts run on over all files checked.
  blocks_.clear();
  process_order_file();
}

int checker::unit_at(long line) const {
  // The last block that begins at or before the line.
  auto after = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                [](long l, const block &b) { return l < b.first; });
  if (after == blocks_.begin()) return 0;
  const block &b = *(after - 1);
  return line <= b.last ? b.unit : 0;
}

// Resets ending_param_, so a value stored there must be used before the next order is read.
bool checker::get_order() {
  units_.forget_reference();
  ending_param_ = NOT_LOOKED_UP;
  return in_.get_order();
}

// Returns 0 when the number is missing; process_order_file then skips the unit blocks that follow.
int checker::readafaction() {
  int n = in_.geti();
  if (n != 0) {
    echo_.icat(n);
    std::string_view password = in_.getstr();
    if (password.empty()) awarning("Kein Passwort");
    echo_.qcat(password);
  } else {
    anerror("Keine Parteinummer");
  }
  echo_.set_indent(0);
  echo_.porder();
  return n;
}

void checker::readaunit() {
  int n = in_.geti();
  if (n == 0) {
    anerror("Keine Einheitsnummer");
    // Drops the unit word the caller has already put into the echo line. The next order must be
    // read too, or the main loop would meet this one again.
    echo_.clear();
    get_order();
    return;
  }
  if (collect_) blocks_.push_back({in_.line_no(), in_.line_no(), n});
  units_.orders_for_unit(n);
  echo_.icat(n);
  echo_.set_indent(1);
  echo_.porder();
  echo_.set_indent(2);
  for (;;) {
    if (!get_order()) break;
    if (in_.order_empty()) continue;
    // Keywords are tried first, so a word that is also a parameter counts as an order and does not
    // end the block.
    int k = findkeyword(in_.igetstr(0));
    if (k < 0) {
      int p = findparam(in_.word());
      if (p == P_UNIT || p == P_NEXT || p == P_FACTION) {
        ending_param_ = p;  // the caller need not look it up again
        break;
      }
    }
    checkanorder(k);
  }
  // The block holds the lines up to the one that ended it.
  if (collect_) blocks_.back().last = in_.at_eof() ? in_.line_no() : in_.line_no() - 1;
}

// check_units reads the records that free_units discards, so the two calls cannot be swapped.
void checker::end_of_faction(int faction, bool next_seen) {
  units_.check_units();
  units_.free_units();
  if (faction != 0 && !next_seen) awarning("NAECHSTER fehlt");
}

void checker::process_order_file() {
  int faction = 0;
  bool next_seen = false;
  get_order();
  while (!in_.at_eof()) {
    // The first word as a parameter; the word cursor stands after it.
    const int p = ending_param_ != NOT_LOOKED_UP ? ending_param_ : findparam(in_.igetstr(0));
    ending_param_ = NOT_LOOKED_UP;
    switch (p) {
      case P_FACTION:
        end_of_faction(faction, next_seen);
        echo_.scat(T_PARAMS, P_FACTION);
        faction = readafaction();
        get_order();
        ++faction_count_;
        next_seen = false;
        break;
      case P_UNIT:
        if (faction != 0) {
          echo_.scat(T_PARAMS, P_UNIT);
          // Returns with the following order already read, so none is fetched here.
          readaunit();
          ++unit_count_;
        } else {
          get_order();
        }
        break;
      case P_NEXT:
        faction = 0;
        echo_.set_indent(0);
        echo_.scat(T_PARAMS, P_NEXT);
        echo_.porder();
        next_seen = true;
        get_order();
        break;
      default:
        if (faction != 0 && !in_.order_empty()) awarning("Wird von keiner Einheit ausgefuehrt");
        get_order();
        break;
    }
  }
  in_.clear_order();
  end_of_faction(faction, next_seen);
}

}  // namespace orakel
