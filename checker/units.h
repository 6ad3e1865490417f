// The bookkeeping of the units of one party block: units that get orders
// twice, two long orders or two LIEFERE orders, units without a long order,
// and TEMP units that are used but never made, or lack silver or persons.
// Switched off (every operation does nothing) in low-memory mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orakel {

class order_reader;
class reporter;

constexpr int NO_UNIT = -1;

class unit_book {
 public:
  // Messages go to `report`; the current order and its line come from `in`.
  unit_book(bool enabled, std::size_t memory_limit, order_reader &in, reporter &report)
      : enabled_(enabled), memory_limit_(memory_limit), in_(in), report_(report) {}
  unit_book(const unit_book &) = delete;
  unit_book &operator=(const unit_book &) = delete;

  // An EINHEIT line; a MACHE TEMP line.
  void orders_for_unit(int no);
  void orders_for_temp_unit(int no);
  // Ends the orders of the current unit; true when it was a TEMP unit (its
  // mother is then current again).
  bool end_unit_orders();
  // The current unit gives a long order; a LIEFERE order.
  void long_order();
  void deliver_order();
  // The current order names a unit.
  void reference_to_unit(int no, bool temp);
  // The TEMP unit named by the order being checked (NO_UNIT: none); every
  // new order forgets it.
  int referenced() const { return referenced_unit_; }
  void forget_reference() { referenced_unit_ = NO_UNIT; }
  // REKRUTIERE n by the current unit: it pays 50 silver for each.
  void recruit(long n);
  // Persons and silver given to a TEMP unit (one of referenced()).
  void credit(int unit, long people, long money);
  // The final checks of a party block, and the release of its records.
  void check_units();
  void free_units();

  // Records of the current block, and memory their copies take.
  std::size_t records() const { return units_.size(); }
  std::size_t memory_used() const { return memory_used_; }

 private:
  // A stored copy of an order line; the copies of a party block are
  // released together with its records.
  struct textcopy {
    const char *p = nullptr;
    std::size_t n = 0;
    std::string_view view() const { return {p, n}; }
  };

  // One unit seen in the current party block.
  struct unit {
    int no = 0;
    bool temp = false;
    long people = 0;
    long money = 0;
    long start_of_orders_line = 0;
    long first_reference_line = 0;
    long long_order_line = 0;
    long deliver_line = 0;
    textcopy start_of_orders;
    textcopy first_reference;
    textcopy long_order;
    textcopy deliver;
  };

  // Records by (number, TEMP flag): the index of a record, valid while its
  // stamp is the current block's; pages of the table are made when needed.
  struct unit_page {
    std::uint32_t stamp[256];
    int slot[256];
  };

  int find_unit(int no, bool temp) const;
  int new_unit(int no, bool temp);
  void new_unit_orders(int u);
  int new_unit_reference(int no, bool temp);
  textcopy copy_order();
  // An order a unit may give once (a long order, LIEFERE): stored the first
  // time, an error quoting the first one after that.
  void only_once(const unit &u, long &line, textcopy &order, std::string_view what);
  // At most BLOCKSIZE bytes (an order and its end).
  char *cmalloc(std::size_t size);
  // A message about the current order: error or warning on its line.
  void anerror(std::string_view message);
  void awarning(std::string_view message);

  const bool enabled_;
  const std::size_t memory_limit_;
  order_reader &in_;
  reporter &report_;
  std::string message_buf_;

  // The records of a party block in pages that never move: the list grows
  // without copying what it holds, and its pages are kept for the next block
  // (a party's records go to memory the first party made ready).
  class unit_list {
   public:
    unit &operator[](std::size_t i) { return pages_[i / PAGE][i % PAGE]; }
    const unit &operator[](std::size_t i) const { return pages_[i / PAGE][i % PAGE]; }
    std::size_t size() const { return size_; }
    void push_back(const unit &u) {
      if (size_ == pages_.size() * PAGE) pages_.emplace_back(new unit[PAGE]);
      (*this)[size_++] = u;
    }
    void clear() { size_ = 0; }

   private:
    static constexpr std::size_t PAGE = 1024;
    std::vector<std::unique_ptr<unit[]>> pages_;
    std::size_t size_ = 0;
  };

  unit_list units_;  // oldest first; the list is walked newest first
  std::vector<std::unique_ptr<unit_page>> unit_pages_;
  std::uint32_t block_stamp_ = 1;
  // Blocks of memory handed out by cmalloc; free_units takes back what they
  // hold and keeps them for the next party block.
  static constexpr std::size_t BLOCKSIZE = 1 << 16;
  std::vector<std::unique_ptr<char[]>> memory_blocks_;
  std::size_t blocks_used_ = 0;
  char *block_next_ = nullptr;
  std::size_t block_left_ = 0;
  std::size_t memory_used_ = 0;
  int order_unit_ = NO_UNIT;
  std::vector<int> mother_units_;  // mothers of the open TEMP units, innermost last
  int referenced_unit_ = NO_UNIT;
};

}  // namespace orakel
