// The order checker: reads orders files of the German Atlantis, reports errors
// and warnings line by line, optionally echoes the recognised orders.
// All texts are bytes in code page 437; the checker's own texts are ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orakel {

// Ends the run with an exit status; thrown so that output is flushed on
// every way out and so that tests can run the checker in-process.
struct checker_exit {
  int code;
};

// Copies n bytes; the short pieces the echo is made of without a call.
inline void copy_bytes(char *to, const char *from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {  // two pieces of eight, overlapping where n < 16
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A buffered output stream on a file descriptor, or in memory (fd < 0:
// everything put stays in buf).  Writing to one stream first flushes the
// other one, so that standard output and standard error keep their relative
// order on a shared terminal.
struct outstream {
  static constexpr std::size_t BLOCK = 1 << 16;
  int fd = -1;
  std::string buf;
  outstream *other = nullptr;
  std::unique_ptr<char[]> block;  // what waits to be written to fd
  std::size_t used = 0;

  void put(std::string_view s) {
    if (other && other->used) other->flush();
    if (fd < 0) {
      buf.append(s);
    } else if (s.size() <= BLOCK - used && block) {
      copy_bytes(block.get() + used, s.data(), s.size());
      used += s.size();
    } else {
      put_slow(s);
    }
  }
  void put(char c) { put(std::string_view(&c, 1)); }
  // The same for a text that has sixteen readable bytes behind it: copied
  // sixteen bytes at a time.
  void put_padded(std::string_view s) {
    if (fd >= 0 && s.size() <= BLOCK - used && block && !(other && other->used)) {
      char *to = block.get() + used;
      for (std::size_t i = 0; i < s.size(); i += 16) std::memcpy(to + i, s.data() + i, 16);
      used += s.size();
    } else {
      put(s);
    }
  }
  void flush();

 private:
  void put_slow(std::string_view s);
  void write_out(const char *p, std::size_t n);
};

// Buffered byte input: a file descriptor or a block of memory.  Carriage
// returns are dropped and a Ctrl-Z ends the input, as in a DOS text file.
struct reader {
  int fd = -1;
  const unsigned char *pos = nullptr;
  const unsigned char *end = nullptr;
  bool ended = false;
  bool failed = false;  // a read error on the descriptor
  std::unique_ptr<unsigned char[]> block;

  void open_fd(int descriptor);
  void open_memory(std::string_view data);
  // Makes the next block available at pos..end; false at the end.
  bool refill();
  int getch() {
    for (;;) {
      if (pos == end && !refill()) return -1;
      int c = *pos++;
      if (c == '\r') continue;
      if (c == 26) {
        ended = true;
        pos = end;
        return -1;
      }
      return c;
    }
  }
};

// Texts given to the echo helpers (scat, qcat, space, checkstring) are
// copied sixteen bytes at a time when they are shorter than that, so they
// must have sixteen readable bytes from their start: the vocabulary tables
// and the echo's literals are written with this padding, and words come from
// the word buffer, which has room behind them.
#define ORAKEL_PADDED(text) text "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"

// Indices of the vocabulary tables.
enum keyword_index {
  K_ADDRESS, K_WORK, K_ATTACK, K_NAME, K_STEAL, K_BESIEGE, K_DISPLAY, K_ENTER, K_GUARD,
  K_MAIL, K_END, K_FIND, K_FOLLOW, K_RESEARCH, K_GIVE, K_ALLY, K_STATUS, K_COMBAT, K_BUY,
  K_CONTACT, K_TEACH, K_STUDY, K_DELIVER, K_MAKE, K_MOVE, K_PASSWORD, K_RECRUIT,
  K_COLLECT, K_SEND, K_QUIT, K_TAX, K_ENTERTAIN, K_SELL, K_LEAVE, K_CAST, K_SHOW,
  K_DESTROY, MAXKEYWORDS
};
enum param_index {
  P_ALL, P_PEASANT, P_LOOT, P_BUILDING, P_UNIT, P_BEHIND, P_CONTROL, P_NOT, P_NEXT,
  P_FACTION, P_PERSON, P_REGION, P_SHIP, P_SILVER, P_ROAD, P_TEMP, P_AND, P_SPELLBOOK,
  MAXPARAMS
};
enum spell_kind { SPELL_COMBAT, SPELL_NONCOMBAT, SPELL_ANY };

constexpr int MAXOPTIONS = 6, MAXSKILLS = 23, MAXDIRECTIONS = 4, MAXSHIPS = 5,
              MAXITEMS = 28, MAXSPELLS = 35;
constexpr int I_BOW = 9, FIRST_LUXURY = 12, LAST_LUXURY = 18, LAST_MAKEABLE = 11;
constexpr int SP_TELEPORT = 23, SP_QUAKE = 27, SP_DEAD = 28, SP_SHADOWKNIGHTS = 29;

extern const std::string_view keywords[MAXKEYWORDS];
extern const std::string_view parameters[MAXPARAMS];
extern const std::string_view options[MAXOPTIONS];
extern const std::string_view skillnames[MAXSKILLS];
extern const std::string_view directions[MAXDIRECTIONS];
extern const std::string_view shiptypes[MAXSHIPS];
extern const std::string_view itemnames[2][MAXITEMS];
extern const std::string_view spellnames[MAXSPELLS];
extern const bool iscombatspell[MAXSPELLS];

// Table matching: the first entry that the word abbreviates, or -1.
int findstr(const std::string_view *table, std::string_view word, int count);
// The word's number as a 16-bit signed value (low 16 bits), without floor.
int atoi16(std::string_view word);
// The same, negative values read as 0.
int atoip(std::string_view word);
inline bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The current order, at most 1023 characters.  The buffer has room behind
// them so that the order can be scanned sixteen bytes at a time.
struct orderbuf {
  static constexpr std::size_t limit = 1023;
  char chars[limit + 1 + 32] = {};
  std::size_t len = 0;
  std::size_t size() const { return len; }
  bool empty() const { return len == 0; }
  const char *data() const { return chars; }
  std::string_view view() const { return {chars, len}; }
  operator std::string_view() const { return view(); }
  void clear() { len = 0; }
  void assign(std::string_view s) {
    len = s.size() < limit ? s.size() : limit;
    if (len) std::memmove(chars, s.data(), len);
  }
  friend bool operator==(const orderbuf &a, const orderbuf &b) { return a.view() == b.view(); }
};
std::ostream &operator<<(std::ostream &os, const orderbuf &b);

// The hash of a word's first sixteen bytes in lower case (as two halves,
// little-endian, zero behind the word) and its length.
inline std::size_t hash16(std::uint64_t lo, std::uint64_t hi, std::size_t n) {
  const std::uint64_t h = (lo ^ ((hi << 29) | (hi >> 35)) ^ n) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32);
}

// The word buffer: the word last read, at most 511 characters (and room
// behind them for copying sixteen bytes at a time).
struct wordbuf {
  char chars[512 + 32] = {};
  std::size_t len = 0;
  // For a word of at most sixteen bytes, when `keyed`: its lower-case
  // halves and hash, made by the first table lookup of the word for all
  // the others.
  mutable bool keyed = false;
  mutable std::uint64_t key_lo = 0, key_hi = 0;
  mutable std::size_t key_hash = 0;
  std::size_t size() const { return len; }
  bool empty() const { return len == 0; }
  std::string_view view() const { return {chars, len}; }
  operator std::string_view() const { return view(); }
};

// The echo line, at most 1023 characters, with room before it for the
// indentation and behind it for the line feed, so that it is written in
// one piece.
struct echobuf {
  static constexpr std::size_t limit = 1023;
  static constexpr std::size_t lead = 12;  // three levels of four blanks, never changed
  char chars[lead + limit + 1 + 16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::size_t len = 0;
  std::size_t size() const { return len; }
  bool empty() const { return len == 0; }
  std::string_view view() const { return {chars + lead, len}; }
  void clear() { len = 0; }
  // What does not fit is cut off.  A text of up to sixteen bytes must have
  // sixteen readable bytes (see ORAKEL_PADDED): it is copied in one piece.
  void append(std::string_view s) {
    const std::size_t room = limit - len;
    char *const to = chars + lead + len;
    if (s.size() <= 16) {
      std::memcpy(to, s.data(), 16);
      len += s.size() < room ? s.size() : room;
    } else {
      const std::size_t n = s.size() < room ? s.size() : room;
      std::memcpy(to, s.data(), n);
      len += n;
    }
  }
};

// A stored copy of an order line, in memory taken from cmalloc; the copies
// of a party block are released together with its records.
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

constexpr int NO_UNIT = -1;

class checker {
 public:
  checker();

  // The whole program: command line, files, summary.  Returns the exit status.
  int run(const std::vector<std::string> &args);

  // Options.
  bool echo_it = false;
  bool show_warnings = true;
  bool use_stderr = true;
  bool brief = false;
  bool mem_scarce = false;
  bool quiet = false;

  // Counters over the whole run.
  long error_count = 0;
  long warning_count = 0;
  long faction_count = 0;
  long unit_count = 0;

  // Output streams; tests and benchmarks may point them elsewhere.
  outstream out;  // standard output
  outstream err;  // standard error

  // Memory for the copies of orders kept with the unit records: cmalloc
  // fails beyond this many bytes (tests lower it).
  std::size_t memory_limit = static_cast<std::size_t>(-1);

  // Input of the file being read, and the file's name in messages.
  reader in;
  std::string orders_file;
  long line_no = 0;

  // Runs the block reader over the current input.
  void process_order_file(long &factions, long &units_read);

  // --- reading (orders and words) ---
  orderbuf order_buf;      // the current order
  bool at_eof = false;     // the input is exhausted
  bool line_shortcut = true;      // take plain lines whole (off: byte by byte, for tests)
  // The parameter that the first word of the current order was found to be
  // when a unit block ended on it; NOT_LOOKED_UP when it is still to be found.
  static constexpr int NOT_LOOKED_UP = -2;
  int ending_param = NOT_LOOKED_UP;
  std::size_t cursor = 0;  // word cursor in order_buf
  wordbuf word;            // the word last read

  bool get_order();
  // The word read, as a view of the word buffer: valid until the next read.
  std::string_view igetstr(std::size_t start);
  std::string_view getstr();
  int geti();
  int findkeyword(std::string_view w) const;
  int igetkeyword(std::size_t start);
  int findparam(std::string_view w) const;
  int getparam();
  int igetparam(std::size_t start);
  int findoption(std::string_view w) const;
  int getoption();
  int findskill(std::string_view w) const;
  int getskill();
  int finddirection(std::string_view w) const;
  int getdirection();
  int findshiptype(std::string_view w) const;
  int findspell(std::string_view w) const;
  int finditem(std::string_view w);
  bool isparam(std::string_view w, int p);

  // --- echo ---
  echobuf checked_buf;
  int indent = 0;
  // The echo line only matters when it is written: without -e nothing is built.
  void scat(std::string_view s) {
    if (echo_it) checked_buf.append(s);
  }
  void space() {
    if (echo_it) checked_buf.append(ORAKEL_PADDED(" "));
  }
  void icat(long n) {
    if (echo_it) append_echo_number(n);
  }
  void qcat(std::string_view s) {  // a blank and the text in quotation marks
    if (echo_it) append_quoted(s);
  }
  void append_echo_number(long n);
  void append_quoted(std::string_view s);
  void porder();
  void checkstring(std::string_view text, int limit, bool required);
  static void wrap(char *text, std::size_t size);

  // --- reporting ---
  std::string message_buf;
  outstream &report() { return use_stderr ? err : out; }
  void error(std::string_view message, long line, std::string_view text);
  void warning(std::string_view message, long line, std::string_view text);
  void amessage(std::string_view message);
  void anerror(std::string_view message);
  void awarning(std::string_view message);
  static void limit_string(orderbuf &text);
  char *cmalloc(std::size_t size);
  void usage(outstream &to, const std::string &program);

  // --- order checks ---
  void checkanorder();
  void checkanorder(int keyword);  // with the first word already looked up
  void getafaction(std::string_view w);
  int findaunit(std::string_view w, bool required);
  int getaunit(bool required);
  void getmoreunits();
  bool getaspell(std::string_view w, spell_kind kind);
  void checkgiving(int kind);
  void getluxuries(std::string_view keyword_word);
  void checkmake();
  void checkdirections();
  void checkmail();
  void number_list();
  void checkaddr();
  static bool wantsnet(std::string_view text);
  bool netaddress(std::string_view text, std::string &address);
  void checknaming();
  void checkdisplay();
  void checkenter();

  // --- unit bookkeeping ---
  std::vector<unit> units;  // oldest first; the list is walked newest first
  // Records by (number, TEMP flag): the index of a record, valid while its
  // stamp is the current block's; pages of the table are made when needed.
  struct unit_page {
    std::uint32_t stamp[256];
    int slot[256];
  };
  std::vector<std::unique_ptr<unit_page>> unit_pages;
  std::uint32_t block_stamp = 1;
  // Blocks of memory handed out by cmalloc, released by free_units.
  std::vector<std::unique_ptr<char[]>> memory_blocks;
  char *block_next = nullptr;
  std::size_t block_left = 0;
  int order_unit = NO_UNIT;
  std::vector<int> mother_units;  // mothers of the open TEMP units, innermost last
  int referenced_unit = NO_UNIT;
  std::size_t memory_used = 0;

  int find_unit(int no, bool temp) const;
  int new_unit(int no, bool temp);
  void new_unit_orders(int u);
  void orders_for_unit(int no);
  void orders_for_temp_unit(int no);
  bool end_unit_orders();
  void long_order();
  void deliver_order();
  void reference_to_unit(int no, bool temp);
  int new_unit_reference(int no, bool temp);
  void check_units();
  void free_units();

  // --- blocks ---
  int readafaction();
  void readaunit();
  void end_of_faction(int faction, bool next_seen);

 private:
  textcopy copy_order();
};

}  // namespace orakel
