// Bookkeeping of the units of one party block: repeated units, long orders,
// deliveries, and the TEMP units with their silver and persons.
#include <cstring>

#include "checker/orakel.h"

namespace orakel {

namespace {

// Ordinary and TEMP units with the same number get separate keys: 3 gives 0x00003 and TEMP 3 gives
// 0x10003. The number is cut to 16 bits.
std::uint32_t unit_key(int no, bool temp) {
  return static_cast<std::uint16_t>(no) | (temp ? 0x10000u : 0u);
}

void append_number(std::string &s, long n) { s += std::to_string(n); }

// "TEMP 3" or "Einheit 3" as the messages begin.
void unit_name(std::string &s, const unit &u) {
  s += u.temp ? "TEMP " : "Einheit ";
  append_number(s, u.no);
}

// Messages are composed in a buffer of 1024 characters; a longer one (it
// quotes a stored order) is cut to fit.
void cap_message(std::string &s) {
  if (s.size() > 1023) s.resize(1023);
}

}  // namespace

// The copy lives in cmalloc's blocks and is valid until free_units. The closing zero is not part
// of the length.
textcopy checker::copy_order() {
  char *p = cmalloc(order_buf.size() + 1);
  if (!order_buf.empty()) std::memcpy(p, order_buf.data(), order_buf.size());
  p[order_buf.size()] = 0;
  return {p, order_buf.size()};
}

int checker::find_unit(int no, bool temp) const {
  const std::uint32_t key = unit_key(no, temp);
  // The upper bits of the key choose a page, the lower eight the place in it: TEMP 3 is place 3 of
  // page 0x100. Before the first new_unit there are no pages at all.
  if ((key >> 8) >= unit_pages.size()) return NO_UNIT;
  const unit_page *page = unit_pages[key >> 8].get();
  // A stamp from an earlier party block means that the unit has no record in this one.
  if (!page || page->stamp[key & 0xFF] != block_stamp) return NO_UNIT;
  return page->slot[key & 0xFF];
}

// Call it only after find_unit found nothing, since a second record would hide the first.
// push_back may move the records, so references into units do not survive this call; indices do.
int checker::new_unit(int no, bool temp) {
  unit u;
  u.no = no;
  u.temp = temp;
  units.push_back(u);
  const int index = static_cast<int>(units.size()) - 1;
  const std::uint32_t key = unit_key(no, temp);
  // 0x200 pages of 256 places cover the 17 bits of a key.
  if (unit_pages.empty()) unit_pages.resize(0x200);
  std::unique_ptr<unit_page> &page = unit_pages[key >> 8];
  if (!page) page.reset(new unit_page());  // all stamps 0: no record
  page->stamp[key & 0xFF] = block_stamp;
  page->slot[key & 0xFF] = index;
  return index;
}

void checker::new_unit_orders(int u) {
  units[u].start_of_orders = copy_order();
  // A line other than 0 also marks the unit as having received its orders; a unit that was merely
  // mentioned has 0 here.
  units[u].start_of_orders_line = line_no;
}

void checker::orders_for_unit(int no) {
  if (mem_scarce) return;
  // Closes the TEMP units still open, innermost first, and then checks the ordinary unit before
  // order_unit moves on.
  while (end_unit_orders()) {
  }
  int u = find_unit(no, false);
  if (u != NO_UNIT && units[u].start_of_orders_line) {
    message_buf = "Einheit ";
    append_number(message_buf, no);
    message_buf += " hat schon auf Zeile ";
    append_number(message_buf, units[u].start_of_orders_line);
    message_buf += " Befehle bekommen";
    anerror(message_buf);
    // The repeated block's orders are counted against the unit they are for.
    order_unit = u;
    return;
  }
  if (u == NO_UNIT) u = new_unit(no, false);
  new_unit_orders(u);
  order_unit = u;
}

void checker::orders_for_temp_unit(int no) {
  if (mem_scarce) return;
  int u = find_unit(no, true);
  // A record without this line comes from an earlier mention of the TEMP unit; it is taken over
  // below instead of making a second one.
  if (u != NO_UNIT && units[u].start_of_orders_line) {
    message_buf = "`TEMP ";
    append_number(message_buf, no);
    message_buf += "' wurde auf Zeile ";
    append_number(message_buf, units[u].start_of_orders_line);
    message_buf += " schon gebraucht";
    anerror(message_buf);
    return;
  }
  if (u == NO_UNIT) u = new_unit(no, true);
  new_unit_orders(u);
  // Remembers the unit around this one, so that end_unit_orders can go back to it.
  mother_units.push_back(order_unit);
  order_unit = u;
}

// Returns true only when a TEMP unit was closed, which lets callers loop until an ordinary unit or
// none is left. An ordinary unit is checked but stays in order_unit, so the caller has to replace
// it.
bool checker::end_unit_orders() {
  if (mem_scarce || order_unit == NO_UNIT) return false;
  const unit &u = units[order_unit];
  if (!u.long_order_line) {
    message_buf.clear();
    unit_name(message_buf, u);
    message_buf += " hat keinen langen Befehl bekommen";
    warning(message_buf, u.start_of_orders_line, u.start_of_orders.view());
  }
  if (!u.temp) return false;
  if (mother_units.empty()) {
    order_unit = NO_UNIT;
  } else {
    order_unit = mother_units.back();
    mother_units.pop_back();
  }
  return true;
}

void checker::long_order() {
  if (mem_scarce || order_unit == NO_UNIT) return;
  unit &u = units[order_unit];
  // The first long order stands; a later one is reported with the line and text of the first and
  // is not stored.
  if (u.long_order_line) {
    message_buf.clear();
    unit_name(message_buf, u);
    message_buf += " hat schon einen langen Befehl auf Zeile ";
    append_number(message_buf, u.long_order_line);
    message_buf += " (`";
    message_buf += u.long_order.view();
    message_buf += "')";
    cap_message(message_buf);
    anerror(message_buf);
    return;
  }
  u.long_order = copy_order();
  u.long_order_line = line_no;
}

void checker::deliver_order() {
  if (mem_scarce || order_unit == NO_UNIT) return;
  unit &u = units[order_unit];
  // Same rule as for long orders: the first delivery is kept.
  if (u.deliver_line) {
    message_buf.clear();
    unit_name(message_buf, u);
    message_buf += " hat schon einen LIEFERE Befehl auf Zeile ";
    append_number(message_buf, u.deliver_line);
    message_buf += " (`";
    message_buf += u.deliver.view();
    message_buf += "')";
    cap_message(message_buf);
    anerror(message_buf);
    return;
  }
  u.deliver = copy_order();
  u.deliver_line = line_no;
}

void checker::reference_to_unit(int no, bool temp) {
  if (mem_scarce) return;
  // Concerns the unit giving the order, not the one mentioned, so it comes before the test of
  // temp.
  if (order_unit != NO_UNIT && units[order_unit].temp) {
    message_buf = "TEMP ";
    append_number(message_buf, units[order_unit].no);
    message_buf += " ist eine TEMP Einheit";
    awarning(message_buf);
  }
  // Ordinary units are not recorded, and referenced_unit keeps its former value.
  if (!temp) return;
  int u = find_unit(no, true);
  if (u == NO_UNIT) u = new_unit_reference(no, true);
  referenced_unit = u;
}

// Leaves start_of_orders_line unset; if no orders follow for the unit, check_units reports that it
// was never created.
int checker::new_unit_reference(int no, bool temp) {
  int u = new_unit(no, temp);
  units[u].first_reference = copy_order();
  units[u].first_reference_line = line_no;
  return u;
}

void checker::check_units() {
  if (mem_scarce) return;
  referenced_unit = NO_UNIT;
  while (end_unit_orders()) {
  }
  // The loop stops at an ordinary unit without clearing it.
  order_unit = NO_UNIT;
  mother_units.clear();
  // Runs from the newest record to the oldest; the test comes before the decrement because i is
  // unsigned.
  for (std::size_t i = units.size(); i-- > 0;) {
    const unit &u = units[i];
    if (!u.temp) continue;
    // Messages quote the first mention of the unit, or its creation if nothing mentioned it
    // before.
    long line = u.first_reference_line ? u.first_reference_line : u.start_of_orders_line;
    std::string_view text =
        u.first_reference_line ? u.first_reference.view() : u.start_of_orders.view();
    // A negative balance is what the unit lacks: -50 is reported as $50. The three tests are
    // independent, so one unit can get three errors.
    if (u.money < 0) {
      message_buf = "TEMP ";
      append_number(message_buf, u.no);
      message_buf += " benoetigt noch $";
      append_number(message_buf, -u.money);
      error(message_buf, line, text);
    }
    if (u.people < 1) {
      message_buf = "TEMP ";
      append_number(message_buf, u.no);
      message_buf += " benoetigt noch Personen";
      error(message_buf, line, text);
    }
    if (!u.start_of_orders_line) {
      message_buf = "TEMP ";
      append_number(message_buf, u.no);
      message_buf += " wurde nicht erzeugt";
      error(message_buf, u.first_reference_line, u.first_reference.view());
    }
  }
}

void checker::free_units() {
  units.clear();
  ++block_stamp;  // forgets every record of the block without touching the table
  if (block_stamp == 0) {  // after 2^32 blocks: clear the table once
    // Old stamps could equal new ones once the counter starts again. It goes on from 1 because 0
    // marks places never used.
    unit_pages.clear();
    block_stamp = 1;
  }
  // Ends the life of every text from copy_order, so the records that point to them are cleared
  // above. The block pointers are reset too, or cmalloc would go on handing out released memory.
  memory_blocks.clear();
  block_next = nullptr;
  block_left = 0;
  order_unit = NO_UNIT;
  mother_units.clear();
  referenced_unit = NO_UNIT;
  // The next party block has the whole memory limit again.
  memory_used = 0;
}

}  // namespace orakel
