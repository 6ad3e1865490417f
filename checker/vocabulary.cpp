// The matching of words against the vocabulary tables.  An index made at
// compile time holds all abbreviations of up to sixteen letters of all
// tables in one hash table, each giving per table the earliest entry it
// begins; longer words are compared with the entries of their first letter,
// in table order.
#include "checker/vocabulary.h"

#include <cstring>

#include "checker/bytes16.h"
#include "checker/orakel.h"

namespace orakel {

namespace {

// Case is ignored for the ASCII letters only: umlauts and other bytes of
// code page 437 compare exactly, and no table entry holds one.
constexpr unsigned char asciilower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The rule itself, for the checks of the tables below: the first entry the
// word begins.
constexpr int first_entry(std::span<const std::string_view> table, std::string_view word) {
  if (word.empty()) return -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (word.size() > table[i].size()) continue;
    std::size_t j = 0;
    while (j < word.size() && asciilower(static_cast<unsigned char>(word[j])) ==
                                  asciilower(static_cast<unsigned char>(table[i][j])))
      ++j;
    if (j == word.size()) return static_cast<int>(i);
  }
  return -1;
}

// Where several entries begin alike, the earliest wins; the game's players
// rely on these short forms.
static_assert(first_entry(keywords, "B") == K_NAME && first_entry(keywords, "BE") == K_NAME);
static_assert(first_entry(keywords, "K") == K_STATUS && first_entry(keywords, "KA") == K_STATUS);
static_assert(first_entry(keywords, "L") == K_TEACH && first_entry(keywords, "S") == K_COLLECT);
static_assert(first_entry(keywords, "Z") == K_CAST && first_entry(keywords, "NA") == K_MOVE);
static_assert(first_entry(keywords, "E") == K_END);
static_assert(first_entry(parameters, "B") == P_PEASANT && first_entry(parameters, "N") == P_NOT);
static_assert(first_entry(parameters, "S") == P_SHIP && first_entry(parameters, "T") == P_TEMP);
static_assert(first_entry(itemnames[0], "S") == I_STONE && first_entry(itemnames[0], "Sch") == I_SWORD);
static_assert(first_entry(itemnames[0], "Schi") == I_SHIELDSTONE);
static_assert(first_entry(itemnames[1], "Holzstaemme") == I_WOOD);

// Every word of every table has sixteen readable bytes from its start (a
// read beyond its literal would not compile here).
constexpr bool padded_words() {
  char sum = 0;
  for (const auto &table : tables)
    for (const std::string_view w : table)
      for (std::size_t i = w.size(); i < 16; ++i) sum = static_cast<char>(sum | w.data()[i]);
  return sum == 0;
}
static_assert(padded_words());

constexpr std::size_t MAXENTRY = 48;  // longer than the longest entry of any table
constexpr std::size_t MAXCOUNT = 64;

// The bytes p[0..n) (n <= 8) as a little-endian number.
constexpr std::uint64_t bytes_le(const char *p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

// Masks of the first n bytes (n <= 16) of the two halves.
struct prefix_mask_table {
  std::uint64_t lo[KEYED_LENGTH + 1], hi[KEYED_LENGTH + 1];
  constexpr prefix_mask_table() : lo(), hi() {
    for (std::size_t n = 0; n <= KEYED_LENGTH; ++n) {
      lo[n] = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
      hi[n] = n >= 16 ? ~0ull : n <= 8 ? 0ull : (1ull << (8 * (n - 8))) - 1;
    }
  }
};
constexpr prefix_mask_table prefix_masks;

// Of the first eight bytes and the length only: the hash is then known a
// few steps sooner, and the abbreviations that agree in both (those of the
// long spell names) are few.
constexpr std::size_t hash16(std::uint64_t lo, std::size_t n) {
  const std::uint64_t h = (lo ^ n) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32);
}

// The entries of one table in lower case, for words longer than a key.
struct long_words {
  std::size_t longest = 0;
  char lower[MAXCOUNT][MAXENTRY] = {};
  unsigned char length[MAXCOUNT] = {};
  unsigned char order[MAXCOUNT] = {};
  unsigned char first[257] = {};  // order[first[c] .. first[c + 1]) begin with c

  constexpr explicit long_words(std::span<const std::string_view> t) {
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t len = t[i].size();
      for (std::size_t j = 0; j < len; ++j)
        lower[i][j] = static_cast<char>(asciilower(static_cast<unsigned char>(t[i][j])));
      length[i] = static_cast<unsigned char>(len);
      if (len > longest) longest = len;
    }
    std::size_t at = 0;
    for (int c = 0; c < 256; ++c) {
      first[c] = static_cast<unsigned char>(at);
      for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(lower[i][0]) == c) order[at++] = static_cast<unsigned char>(i);
    }
    first[256] = static_cast<unsigned char>(at);
  }

  // Entries fit.
  static constexpr bool fits(std::span<const std::string_view> t) {
    for (const std::string_view w : t)
      if (w.empty() || w.size() >= MAXENTRY) return false;
    return t.size() <= MAXCOUNT;
  }

  // The first entry that the word (longer than a key) begins, or -1.
  int find(const unsigned char *w, std::size_t n) const {
    if (n > longest) return -1;
    const unsigned char c = asciilower(w[0]);
    for (int k = first[c]; k < first[c + 1]; ++k) {
      const int i = order[k];
      if (n > length[i]) continue;
      const char *e = lower[i];
      std::size_t j = 0;
      while (j < n && asciilower(w[j]) == static_cast<unsigned char>(e[j])) ++j;
      if (j >= n) return i;
    }
    return -1;
  }
};

static_assert(long_words::fits(keywords) && long_words::fits(parameters) &&
              long_words::fits(options) && long_words::fits(skillnames) &&
              long_words::fits(directions) && long_words::fits(shiptypes) &&
              long_words::fits(itemnames[0]) && long_words::fits(itemnames[1]) &&
              long_words::fits(spellnames));

constexpr long_words long_indices[T_COUNT] = {
    long_words(tables[T_KEYWORDS]),   long_words(tables[T_PARAMS]),
    long_words(tables[T_OPTIONS]),    long_words(tables[T_SKILLS]),
    long_words(tables[T_DIRECTIONS]), long_words(tables[T_SHIPS]),
    long_words(tables[T_ITEMS]),      long_words(tables[T_PLURALS]),
    long_words(tables[T_SPELLS])};

// All abbreviations of up to sixteen letters of every entry of every table,
// in one hash table: each slot gives, for every table, the earliest entry
// that begins with it (-1: none), so that a word is looked up once for all
// the tables it is tried in.  A slot of 32 bytes lies in one cache line.
struct word_index {
  struct alignas(32) slot {
    std::uint64_t lo = 0, hi = 0;  // the abbreviation's bytes, zero behind it
    unsigned char n = 0;           // its length; 0: an empty slot
    signed char entry[T_COUNT] = {};
  };
  static constexpr std::size_t SLOTS = 2048;
  slot slots[SLOTS] = {};
  std::size_t used = 0;

  const slot *find(std::uint64_t lo, std::uint64_t hi, std::size_t n, std::size_t hash) const {
    for (std::size_t k = hash & (SLOTS - 1);; k = (k + 1) & (SLOTS - 1)) {
      const slot &s = slots[k];
      if (!s.n) return nullptr;
      if (s.n == n && s.lo == lo && s.hi == hi) return &s;
    }
  }

  constexpr word_index() {
    // In table order, so that an abbreviation keeps the earliest entry.
    for (int t = 0; t < T_COUNT; ++t)
      for (std::size_t i = 0; i < tables[t].size(); ++i) {
        const std::string_view w = tables[t][i];
        char head[KEYED_LENGTH] = {};
        for (std::size_t j = 0; j < w.size() && j < KEYED_LENGTH; ++j)
          head[j] = static_cast<char>(asciilower(static_cast<unsigned char>(w[j])));
        const std::uint64_t head_lo = bytes_le(head, 8), head_hi = bytes_le(head + 8, 8);
        for (std::size_t m = 1; m <= w.size() && m <= KEYED_LENGTH; ++m) {
          const std::uint64_t lo = head_lo & prefix_masks.lo[m], hi = head_hi & prefix_masks.hi[m];
          std::size_t k = hash16(lo, m) & (SLOTS - 1);
          while (slots[k].n && !(slots[k].n == m && slots[k].lo == lo && slots[k].hi == hi))
            k = (k + 1) & (SLOTS - 1);
          slot &s = slots[k];
          if (!s.n) {
            s.lo = lo;
            s.hi = hi;
            s.n = static_cast<unsigned char>(m);
            for (signed char &e : s.entry) e = -1;
            ++used;
          }
          if (s.entry[t] < 0) s.entry[t] = static_cast<signed char>(i);
        }
      }
  }
};

constexpr word_index abbreviations;
// Room to spare: probes stay short.
static_assert(abbreviations.used * 5 <= word_index::SLOTS * 3);
static_assert(sizeof(word_index::slot) == 32);

// For a word that is in no table.
constexpr signed char no_entries[T_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
static_assert(sizeof no_entries == T_COUNT);

// Eight bytes with the ASCII capitals made small, all at once.
constexpr std::uint64_t lower8(std::uint64_t x) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const std::uint64_t low7 = x & ~highs;
  const std::uint64_t from_a = low7 + ones * (0x80 - 'A');      // high bit: at least 'A'
  const std::uint64_t past_z = low7 + ones * (0x80 - 'Z' - 1);  // high bit: beyond 'Z'
  const std::uint64_t upper = from_a & ~past_z & ~x & highs;    // bytes of 128 and more stay
  return x | (upper >> 2);
}

inline std::uint64_t load8(const unsigned char *p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline std::uint32_t load4(const unsigned char *p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The first sixteen bytes of a word of n bytes (1 <= n <= 16), little-endian
// in two halves, zero behind the word.  Only the word's own bytes are read.
inline void word16(const unsigned char *w, std::size_t n, std::uint64_t &lo, std::uint64_t &hi) {
  if (n >= 8) {
    lo = load8(w);
    hi = n > 8 ? load8(w + n - 8) >> (8 * (16 - n)) : 0;
  } else if (n >= 4) {
    // Two loads of four that overlap where n < 8; the shared bytes agree.
    lo = load4(w) | (static_cast<std::uint64_t>(load4(w + n - 4)) << (8 * (n - 4)));
    hi = 0;
  } else {
    lo = w[0] | (static_cast<std::uint64_t>(w[n / 2]) << (8 * (n / 2))) |
         (static_cast<std::uint64_t>(w[n - 1]) << (8 * (n - 1)));
    hi = 0;
  }
}

}  // namespace

namespace {
// Out of line, so that the lookup of a key needs no registers of its own.
__attribute__((noinline)) int lookup_long(table_id id, const unsigned char *w, std::size_t n) {
  return long_indices[id].find(w, n);
}
}  // namespace

int lookup_entry(table_id id, std::string_view word, const keyed_word *known) {
  const std::size_t n = word.size();
  if (n == 0) return -1;
  const unsigned char *w = reinterpret_cast<const unsigned char *>(word.data());
  if (n > KEYED_LENGTH) return lookup_long(id, w, n);
  std::uint64_t lo, hi;
  if (known) {
    bytes16(known->chars).lowered().first(n).halves(lo, hi);
  } else {
    word16(w, n, lo, hi);
    lo = lower8(lo);
    hi = lower8(hi);
  }
  const word_index::slot *s = abbreviations.find(lo, hi, n, hash16(lo, n));
  const signed char *entries = s ? s->entry : no_entries;
  if (known) {
    known->entries = entries;
    known->keyed = true;
  }
  return entries[id];
}

bool agrees(std::string_view word, std::string_view entry) {
  std::size_t n = word.size() < entry.size() ? word.size() : entry.size();
  for (std::size_t i = 0; i < n; ++i)
    if (asciilower(static_cast<unsigned char>(word[i])) !=
        asciilower(static_cast<unsigned char>(entry[i])))
      return false;
  return true;
}

int findstr(const std::string_view *table, std::string_view word, int count) {
  for (int t = 0; t < T_COUNT; ++t)
    if (tables[t].data() == table && static_cast<int>(tables[t].size()) == count)
      return lookup(static_cast<table_id>(t), word);
  return first_entry(std::span<const std::string_view>(table, static_cast<std::size_t>(count)), word);
}

int find_item(std::string_view word, const keyed_word *known, bool &longbow, bool &plural) {
  longbow = plural = false;
  if (!word.empty() && (agrees(word, "Langbogen") || agrees(word, "Langboegen"))) {
    longbow = true;
    return I_BOW;
  }
  int i = lookup(T_ITEMS, word, known);
  if (i < 0) {
    i = lookup(T_PLURALS, word, known);
    plural = i >= 0;
  }
  return i;
}

namespace {

table_id table_of(word_class c) {
  switch (c) {
    case word_class::keyword: return T_KEYWORDS;
    case word_class::parameter: return T_PARAMS;
    case word_class::option: return T_OPTIONS;
    case word_class::skill: return T_SKILLS;
    case word_class::direction: return T_DIRECTIONS;
    case word_class::ship_type: return T_SHIPS;
    case word_class::item: return T_ITEMS;
    case word_class::spell: return T_SPELLS;
  }
  return T_KEYWORDS;
}

}  // namespace

std::vector<std::string_view> words_of(word_class c) {
  const auto first = tables[table_of(c)];
  std::vector<std::string_view> words(first.begin(), first.end());
  if (c == word_class::item)
    for (int i = 0; i < MAXITEMS; ++i)
      if (itemnames[1][i] != itemnames[0][i]) words.push_back(itemnames[1][i]);
  return words;
}

std::string_view expansion(word_class c, std::string_view word) {
  if (c == word_class::item) {
    bool longbow, plural;
    const int i = find_item(word, nullptr, longbow, plural);
    return i < 0 ? std::string_view() : itemnames[plural ? 1 : 0][i];
  }
  const table_id t = table_of(c);
  const int i = lookup(t, word);
  return i < 0 ? std::string_view() : tables[t][static_cast<std::size_t>(i)];
}

std::vector<std::string_view> completions(word_class c, std::string_view prefix) {
  std::vector<std::string_view> found;
  for (std::string_view w : words_of(c))
    if (prefix.size() <= w.size() && agrees(prefix, w)) found.push_back(w);
  return found;
}

std::vector<std::string_view> completions(word_group g, std::string_view prefix) {
  int first = 0, last = MAXITEMS - 1;
  int row = 0;
  switch (g) {
    case word_group::items_singular: break;
    case word_group::items_plural: row = 1; break;
    case word_group::makeable: row = 1, last = LAST_MAKEABLE; break;
    case word_group::luxuries_singular: first = FIRST_LUXURY, last = LAST_LUXURY; break;
    case word_group::luxuries_plural: row = 1, first = FIRST_LUXURY, last = LAST_LUXURY; break;
    case word_group::combat_spells:
    case word_group::other_spells: {
      std::vector<std::string_view> found;
      const bool combat = g == word_group::combat_spells;
      for (int i = 0; i < MAXSPELLS; ++i)
        if (iscombatspell[i] == combat && prefix.size() <= spellnames[i].size() && agrees(prefix, spellnames[i]))
          found.push_back(spellnames[i]);
      return found;
    }
  }
  std::vector<std::string_view> found;
  for (int i = first; i <= last; ++i) {
    const std::string_view w = itemnames[row][i];
    if (prefix.size() <= w.size() && agrees(prefix, w)) found.push_back(w);
  }
  return found;
}

}  // namespace orakel
