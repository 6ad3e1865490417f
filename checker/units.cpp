// Bookkeeping of the units of one party block: repeated units, long orders,
// deliveries, and the TEMP units with their silver and persons.
#include "checker/units.h"

#include <cstring>
#include <new>

#include "checker/order_reader.h"
#include "checker/output.h"

namespace orakel {

namespace {

// Bit 16 keeps the two kinds of unit apart: unit 3 has key 0x00003 and TEMP 3 has 0x10003. Keys
// stay below 0x20000, which the page table relies on.
std::uint32_t unit_key(int no, bool temp) {
  return static_cast<std::uint16_t>(no) | (temp ? 0x10000u : 0u);
}

void append_number(std::string &s, long n) { s += std::to_string(n); }

// "TEMP 3" or "Einheit 3" as the messages begin.
void unit_name(std::string &s, bool temp, int no) {
  s += temp ? "TEMP " : "Einheit ";
  append_number(s, no);
}

// Messages are composed in a buffer of 1024 characters; a longer one (it
// quotes a stored order) is cut to fit.
void cap_message(std::string &s) {
  if (s.size() > 1023) s.resize(1023);
}

}  // namespace

// Reports against the order being read. Messages about an earlier order go to report_ directly,
// with the line and text stored for it.
void unit_book::anerror(std::string_view message) {
  const std::string_view text = in_.limit_order();
  report_.error(message, in_.line_no(), text);
}

void unit_book::awarning(std::string_view message) {
  const std::string_view text = in_.limit_order();
  report_.warning(message, in_.line_no(), text);
}

// Memory for copies of orders, taken in large blocks; all are released by
// free_units at the end of a party block.
char *unit_book::cmalloc(std::size_t size) {
  if (size == 0) size = 1;
  // Subtracting keeps the test free of overflow, since memory_used_ never exceeds the limit.
  // run_program catches the exception and ends the run with status 1.
  if (size > memory_limit_ - memory_used_) throw std::bad_alloc();
  // What is left of the current block is given up: with 100 bytes left, a request for 200 moves on
  // to the next block. Blocks kept from an earlier party are used before a new one is allocated.
  if (size > block_left_) {
    if (blocks_used_ == memory_blocks_.size()) memory_blocks_.emplace_back(new char[BLOCKSIZE]);
    block_next_ = memory_blocks_[blocks_used_++].get();
    block_left_ = BLOCKSIZE;
  }
  char *p = block_next_;
  block_next_ += size;
  block_left_ -= size;
  memory_used_ += size;
  return p;
}

unit_book::textcopy unit_book::copy_order() {
  // cmalloc never checks a request against the block size, so the longest order and its final zero
  // must fit into one block.
  static_assert(order_reader::MAXORDER + 1 <= BLOCKSIZE);
  const std::string_view order = in_.order();
  char *p = cmalloc(order.size() + 1);
  if (!order.empty()) std::memcpy(p, order.data(), order.size());
  p[order.size()] = 0;
  return {p, order.size()};
}

// The upper bits of the key choose a page and the low eight a slot: TEMP 3 is slot 3 of page
// 0x100. A slot counts only if its stamp is that of the current party block; older ones read as
// absent.
int unit_book::find_unit(int no, bool temp) const {
  const std::uint32_t key = unit_key(no, temp);
  if ((key >> 8) >= unit_pages_.size()) return NO_UNIT;
  const unit_page *page = unit_pages_[key >> 8].get();
  if (!page || page->stamp[key & 0xFF] != block_stamp_) return NO_UNIT;
  return page->slot[key & 0xFF];
}

// Returns an index because units_ may move its records as it grows; a reference to one must not be
// held across this call. Callers try find_unit first, as a second record for the same key would
// hide the first.
int unit_book::new_unit(int no, bool temp) {
  unit u;
  u.no = no;
  u.temp = temp;
  units_.push_back(u);
  const int index = static_cast<int>(units_.size()) - 1;
  const std::uint32_t key = unit_key(no, temp);
  if (unit_pages_.empty()) unit_pages_.resize(0x200);
  std::unique_ptr<unit_page> &page = unit_pages_[key >> 8];
  if (!page) page.reset(new unit_page());  // all stamps 0: no record
  page->stamp[key & 0xFF] = block_stamp_;
  page->slot[key & 0xFF] = index;
  return index;
}

// A nonzero start_of_orders_line is what marks a unit as having received orders; a TEMP unit that
// was only referred to keeps 0.
void unit_book::new_unit_orders(int u) {
  units_[u].start_of_orders = copy_order();
  units_[u].start_of_orders_line = in_.line_no();
}

void unit_book::orders_for_unit(int no) {
  if (!enabled_) return;
  // Closes the TEMP units still open, innermost first, and then the plain unit, for which the call
  // returns false and ends the loop.
  while (end_unit_orders()) {
  }
  int u = find_unit(no, false);
  if (u != NO_UNIT && units_[u].start_of_orders_line) {
    message_buf_ = "Einheit ";
    append_number(message_buf_, no);
    message_buf_ += " hat schon auf Zeile ";
    append_number(message_buf_, units_[u].start_of_orders_line);
    message_buf_ += " Befehle bekommen";
    anerror(message_buf_);
    // The repeated block's orders are counted against the unit they are for.
    order_unit_ = u;
    return;
  }
  if (u == NO_UNIT) u = new_unit(no, false);
  new_unit_orders(u);
  order_unit_ = u;
}

void unit_book::orders_for_temp_unit(int no) {
  if (!enabled_) return;
  int u = find_unit(no, true);
  if (u != NO_UNIT && units_[u].start_of_orders_line) {
    message_buf_ = "`TEMP ";
    append_number(message_buf_, no);
    message_buf_ += "' wurde auf Zeile ";
    append_number(message_buf_, units_[u].start_of_orders_line);
    message_buf_ += " schon gebraucht";
    anerror(message_buf_);
    return;
  }
  // A record made by an earlier reference is reused, so persons and silver already credited to it
  // are kept.
  if (u == NO_UNIT) u = new_unit(no, true);
  new_unit_orders(u);
  // The unit giving orders so far is stacked before it is replaced; end_unit_orders takes it back.
  mother_units_.push_back(order_unit_);
  order_unit_ = u;
}

// Returns true only when a TEMP unit was closed, so callers can loop until a plain unit or none is
// left. A plain unit stays the current one.
bool unit_book::end_unit_orders() {
  if (!enabled_ || order_unit_ == NO_UNIT) return false;
  const unit &u = units_[order_unit_];
  if (!u.long_order_line) {
    message_buf_.clear();
    unit_name(message_buf_, u.temp, u.no);
    message_buf_ += " hat keinen langen Befehl bekommen";
    report_.warning(message_buf_, u.start_of_orders_line, u.start_of_orders.view());
  }
  if (!u.temp) return false;
  if (mother_units_.empty()) {
    order_unit_ = NO_UNIT;
  } else {
    order_unit_ = mother_units_.back();
    mother_units_.pop_back();
  }
  return true;
}

void unit_book::long_order() {
  if (!enabled_ || order_unit_ == NO_UNIT) return;
  unit &u = units_[order_unit_];
  only_once(u, u.long_order_line, u.long_order, "einen langen Befehl");
}

void unit_book::deliver_order() {
  if (!enabled_ || order_unit_ == NO_UNIT) return;
  unit &u = units_[order_unit_];
  only_once(u, u.deliver_line, u.deliver, "einen LIEFERE Befehl");
}

void unit_book::only_once(const unit &u, long &line, textcopy &order, std::string_view what) {
  if (line) {
    message_buf_.clear();
    unit_name(message_buf_, u.temp, u.no);
    message_buf_ += " hat schon ";
    message_buf_ += what;
    message_buf_ += " auf Zeile ";
    append_number(message_buf_, line);
    message_buf_ += " (`";
    message_buf_ += order.view();
    message_buf_ += "')";
    cap_message(message_buf_);
    anerror(message_buf_);
    return;
  }
  order = copy_order();
  line = in_.line_no();
}

void unit_book::reference_to_unit(int no, bool temp) {
  if (!enabled_) return;
  if (order_unit_ != NO_UNIT && units_[order_unit_].temp) {
    message_buf_ = "TEMP ";
    append_number(message_buf_, units_[order_unit_].no);
    message_buf_ += " ist eine TEMP Einheit";
    awarning(message_buf_);
  }
  // Only TEMP units are tracked by reference, since they may be mentioned before they are created.
  if (!temp) return;
  int u = find_unit(no, true);
  if (u == NO_UNIT) u = new_unit_reference(no, true);
  referenced_unit_ = u;
}

int unit_book::new_unit_reference(int no, bool temp) {
  int u = new_unit(no, temp);
  units_[u].first_reference = copy_order();
  units_[u].first_reference_line = in_.line_no();
  return u;
}

// Each person costs 50 silver: recruiting 3 lowers money by 150, which credit must make up before
// check_units runs.
void unit_book::recruit(long n) {
  if (!enabled_ || order_unit_ == NO_UNIT) return;
  units_[order_unit_].money -= 50L * n;
  units_[order_unit_].people += n;
}

// Here u is an index into units_, as find_unit returns it, not a unit number.
void unit_book::credit(int u, long people, long money) {
  if (!enabled_ || u == NO_UNIT) return;
  units_[u].people += people;
  units_[u].money += money;
}

void unit_book::check_units() {
  if (!enabled_) return;
  referenced_unit_ = NO_UNIT;
  while (end_unit_orders()) {
  }
  // The loop stops at a plain unit without clearing it, so this is done here.
  order_unit_ = NO_UNIT;
  mother_units_.clear();
  // Runs from the newest record to the oldest. The test comes before the decrement, so the
  // unsigned index does not wrap when there are no units.
  for (std::size_t i = units_.size(); i-- > 0;) {
    const unit &u = units_[i];
    if (!u.temp) continue;
    // Errors point to the first mention of the unit, or to its creation if nothing referred to it
    // before.
    long line = u.first_reference_line ? u.first_reference_line : u.start_of_orders_line;
    std::string_view text =
        u.first_reference_line ? u.first_reference.view() : u.start_of_orders.view();
    // The three tests are independent, so one unit can draw several errors. Three recruits with
    // 100 silver credited leave money at -50 and are reported as lacking $50.
    if (u.money < 0) {
      message_buf_ = "TEMP ";
      append_number(message_buf_, u.no);
      message_buf_ += " benoetigt noch $";
      append_number(message_buf_, -u.money);
      report_.error(message_buf_, line, text);
    }
    if (u.people < 1) {
      message_buf_ = "TEMP ";
      append_number(message_buf_, u.no);
      message_buf_ += " benoetigt noch Personen";
      report_.error(message_buf_, line, text);
    }
    if (!u.start_of_orders_line) {
      message_buf_ = "TEMP ";
      append_number(message_buf_, u.no);
      message_buf_ += " wurde nicht erzeugt";
      report_.error(message_buf_, u.first_reference_line, u.first_reference.view());
    }
  }
}

void unit_book::free_units() {
  units_.clear();
  ++block_stamp_;  // forgets every record of the block without touching the table
  // Stamp 0 marks the unused slots of a fresh page, so it must never become the current stamp.
  if (block_stamp_ == 0) {  // after 2^32 blocks: clear the table once
    unit_pages_.clear();
    block_stamp_ = 1;
  }
  // The blocks stay allocated and are filled again from the first one, which overwrites the old
  // order copies; no view of them may outlive this call.
  blocks_used_ = 0;
  block_next_ = nullptr;
  block_left_ = 0;
  order_unit_ = NO_UNIT;
  mother_units_.clear();
  referenced_unit_ = NO_UNIT;
  // The memory limit therefore applies to each party block on its own.
  memory_used_ = 0;
}

}  // namespace orakel
