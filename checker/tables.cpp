// The game's vocabulary and the matching of words against it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "checker/bytes16.h"
#include "checker/orakel.h"

namespace orakel {

// Every entry is padded for the echo helpers (see ORAKEL_PADDED).
const std::string_view keywords[MAXKEYWORDS] = {
    ORAKEL_PADDED("ADRESSE"), ORAKEL_PADDED("ARBEITEN"), ORAKEL_PADDED("ATTACKIERE"),
    ORAKEL_PADDED("BENENNE"), ORAKEL_PADDED("BEKLAUE"), ORAKEL_PADDED("BELAGERE"),
    ORAKEL_PADDED("BESCHREIBE"), ORAKEL_PADDED("BETRETE"), ORAKEL_PADDED("BEWACHE"),
    ORAKEL_PADDED("BOTSCHAFT"), ORAKEL_PADDED("ENDE"), ORAKEL_PADDED("FINDE"),
    ORAKEL_PADDED("FOLGE"), ORAKEL_PADDED("FORSCHEN"), ORAKEL_PADDED("GIB"),
    ORAKEL_PADDED("HELFE"), ORAKEL_PADDED("KAEMPFE"), ORAKEL_PADDED("KAMPFZAUBER"),
    ORAKEL_PADDED("KAUFE"), ORAKEL_PADDED("KONTAKTIERE"), ORAKEL_PADDED("LEHRE"),
    ORAKEL_PADDED("LERNE"), ORAKEL_PADDED("LIEFERE"), ORAKEL_PADDED("MACHE"),
    ORAKEL_PADDED("NACH"), ORAKEL_PADDED("PASSWORT"), ORAKEL_PADDED("REKRUTIERE"),
    ORAKEL_PADDED("SAMMEL"), ORAKEL_PADDED("SENDE"), ORAKEL_PADDED("STIRB"),
    ORAKEL_PADDED("TREIBE"), ORAKEL_PADDED("UNTERHALTEN"), ORAKEL_PADDED("VERKAUFE"),
    ORAKEL_PADDED("VERLASSE"), ORAKEL_PADDED("ZAUBERE"), ORAKEL_PADDED("ZEIGE"),
    ORAKEL_PADDED("ZERSTOEREN"),
};

// The position of a word is the number findparam returns, so the order matters twice: it fixes the
// numbers, and it decides between words with a common beginning. "N" gives NICHT (7), as it stands
// before NAECHSTER (8), which needs at least "NA".
const std::string_view parameters[MAXPARAMS] = {
    ORAKEL_PADDED("ALLES"), ORAKEL_PADDED("BAUERN"), ORAKEL_PADDED("BEUTE"), ORAKEL_PADDED("BURG"),
    ORAKEL_PADDED("EINHEIT"), ORAKEL_PADDED("HINTEN"), ORAKEL_PADDED("KOMMANDO"),
    ORAKEL_PADDED("NICHT"), ORAKEL_PADDED("NAECHSTER"), ORAKEL_PADDED("PARTEI"),
    ORAKEL_PADDED("PERSONEN"), ORAKEL_PADDED("REGION"), ORAKEL_PADDED("SCHIFF"),
    ORAKEL_PADDED("SILBER"), ORAKEL_PADDED("STRASSEN"), ORAKEL_PADDED("TEMP"),
    ORAKEL_PADDED("UND"), ORAKEL_PADDED("ZAUBERBUCH"),
};

// Here "Z" means ZEITUNG (2), and ZIPPED (5) needs "ZI".
const std::string_view options[MAXOPTIONS] = {
    ORAKEL_PADDED("AUSWERTUNG"), ORAKEL_PADDED("COMPUTER"), ORAKEL_PADDED("ZEITUNG"),
    ORAKEL_PADDED("KOMMENTAR"), ORAKEL_PADDED("STATISTIK"), ORAKEL_PADDED("ZIPPED"),
};

// "B" is taken as Bogenschiessen (1), the earliest entry with that letter; Bergbau (7) needs "Be"
// and Burgenbau (8) "Bu".
const std::string_view skillnames[MAXSKILLS] = {
    ORAKEL_PADDED("Armbrustschiessen"), ORAKEL_PADDED("Bogenschiessen"),
    ORAKEL_PADDED("Katapultbedienung"), ORAKEL_PADDED("Schwertkampf"), ORAKEL_PADDED("Speerkampf"),
    ORAKEL_PADDED("Reiten"), ORAKEL_PADDED("Taktik"), ORAKEL_PADDED("Bergbau"),
    ORAKEL_PADDED("Burgenbau"), ORAKEL_PADDED("Handeln"), ORAKEL_PADDED("Holzfaellen"),
    ORAKEL_PADDED("Magie"), ORAKEL_PADDED("Pferdedressur"), ORAKEL_PADDED("Ruestungsbau"),
    ORAKEL_PADDED("Schiffsbau"), ORAKEL_PADDED("Segeln"), ORAKEL_PADDED("Steinbau"),
    ORAKEL_PADDED("Strassenbau"), ORAKEL_PADDED("Tarnung"), ORAKEL_PADDED("Unterhaltung"),
    ORAKEL_PADDED("Waffenbau"), ORAKEL_PADDED("Wagenbau"), ORAKEL_PADDED("Wahrnehmung"),
};

// The four first letters differ, so one letter is enough for a direction.
const std::string_view directions[MAXDIRECTIONS] = {
    ORAKEL_PADDED("Norden"), ORAKEL_PADDED("Sueden"), ORAKEL_PADDED("Osten"),
    ORAKEL_PADDED("Westen"),
};

const std::string_view shiptypes[MAXSHIPS] = {
    ORAKEL_PADDED("Boot"), ORAKEL_PADDED("Langboot"), ORAKEL_PADDED("Drachenschiff"),
    ORAKEL_PADDED("Karavelle"), ORAKEL_PADDED("Trireme"),
};

// Singular names in the first row, plural names in the second. Both rows must keep the same order,
// because finditem returns the position alone and does not tell which row matched. Names of
// several words are single entries, blanks included.
const std::string_view itemnames[2][MAXITEMS] = {
    {
        ORAKEL_PADDED("Eisenbarren"), ORAKEL_PADDED("Holzstamm"), ORAKEL_PADDED("Steinquader"),
        ORAKEL_PADDED("Pferd"), ORAKEL_PADDED("Wagen"), ORAKEL_PADDED("Katapult"),
        ORAKEL_PADDED("Schwert"), ORAKEL_PADDED("Speer"), ORAKEL_PADDED("Armbrust"),
        ORAKEL_PADDED("Bogen"), ORAKEL_PADDED("Kettenhemd"), ORAKEL_PADDED("Plattenpanzer"),
        ORAKEL_PADDED("Balsamtopf"), ORAKEL_PADDED("Gewuerzballen"), ORAKEL_PADDED("Juwel"),
        ORAKEL_PADDED("Myrrhe Saeckchen"), ORAKEL_PADDED("Oel Amphore"),
        ORAKEL_PADDED("Seidenballen"), ORAKEL_PADDED("Weihrauch Kiste"),
        ORAKEL_PADDED("Amulett der Heilung"), ORAKEL_PADDED("Amulett des wahren Sehens"),
        ORAKEL_PADDED("Mantel der Unverletzlichkeit"), ORAKEL_PADDED("Ring der Unsichtbarkeit"),
        ORAKEL_PADDED("Ring der Macht"), ORAKEL_PADDED("Runenschwert"),
        ORAKEL_PADDED("Schildstein"), ORAKEL_PADDED("Helm der Sieben Winde"),
        ORAKEL_PADDED("Drachenpanzer"),
    },
    {
        ORAKEL_PADDED("Eisenbarren"), ORAKEL_PADDED("Holzstaemme"), ORAKEL_PADDED("Steinquader"),
        ORAKEL_PADDED("Pferde"), ORAKEL_PADDED("Wagen"), ORAKEL_PADDED("Katapulte"),
        ORAKEL_PADDED("Schwerter"), ORAKEL_PADDED("Speere"), ORAKEL_PADDED("Armbrueste"),
        ORAKEL_PADDED("Boegen"), ORAKEL_PADDED("Kettenhemde"), ORAKEL_PADDED("Plattenpanzer"),
        ORAKEL_PADDED("Balsamtoepfe"), ORAKEL_PADDED("Gewuerzballen"), ORAKEL_PADDED("Juwelen"),
        ORAKEL_PADDED("Myrrhe Saeckchen"), ORAKEL_PADDED("Oel Amphoren"),
        ORAKEL_PADDED("Seidenballen"), ORAKEL_PADDED("Weihrauch Kisten"),
        ORAKEL_PADDED("Amulette der Heilung"), ORAKEL_PADDED("Amulette des wahren Sehens"),
        ORAKEL_PADDED("Maentel der Unverletzlichkeit"), ORAKEL_PADDED("Ringe der Unsichtbarkeit"),
        ORAKEL_PADDED("Ringe der Macht"), ORAKEL_PADDED("Runenschwerter"),
        ORAKEL_PADDED("Schildsteine"), ORAKEL_PADDED("Helme der Sieben Winde"),
        ORAKEL_PADDED("Drachenpanzer"),
    },
};

// Runs parallel to iscombatspell: a spell inserted or moved here needs the same change there. The
// creation spells share the beginning "Erschaffe ein", so that much alone gives the first of them
// (11), and telling most of them apart takes more than sixteen characters.
const std::string_view spellnames[MAXSPELLS] = {
    ORAKEL_PADDED("Schwarzer Wind"), ORAKEL_PADDED("Panik"), ORAKEL_PADDED("Rosthauch"),
    ORAKEL_PADDED("Magische Leuchtfeuer"), ORAKEL_PADDED("Feuerball"),
    ORAKEL_PADDED("Hand des Todes"), ORAKEL_PADDED("Heilung"), ORAKEL_PADDED("Heldenmut"),
    ORAKEL_PADDED("Blitzschlag"), ORAKEL_PADDED("Dienst der Golems"),
    ORAKEL_PADDED("Klauen der Tiefe"), ORAKEL_PADDED("Erschaffe ein Amulett der Heilung"),
    ORAKEL_PADDED("Erschaffe ein Amulett des Wahren Sehens"),
    ORAKEL_PADDED("Erschaffe einen Mantel der Unverletzlichkeit"),
    ORAKEL_PADDED("Erschaffe einen Ring der Unsichtbarkeit"),
    ORAKEL_PADDED("Erschaffe einen Ring der Macht"), ORAKEL_PADDED("Erschaffe ein Runenschwert"),
    ORAKEL_PADDED("Erschaffe einen Schildstein"), ORAKEL_PADDED("Geisterauge"),
    ORAKEL_PADDED("Pesthauch"), ORAKEL_PADDED("Traumadler"), ORAKEL_PADDED("Schild"),
    ORAKEL_PADDED("Sonnenfeuer"), ORAKEL_PADDED("Teleportation"), ORAKEL_PADDED("Adlerauge"),
    ORAKEL_PADDED("Inferno"), ORAKEL_PADDED("Hain der 1000 jaehrigen Eichen"),
    ORAKEL_PADDED("Donnerbeben"), ORAKEL_PADDED("Totenruf"), ORAKEL_PADDED("Schattenritter"),
    ORAKEL_PADDED("Sturmwind"), ORAKEL_PADDED("Nebelnetze"), ORAKEL_PADDED("Auge der Nacht"),
    ORAKEL_PADDED("Wasserwandeln"), ORAKEL_PADDED("Erschaffe einen Helm der Sieben Winde"),
};

// Indexed by the position in spellnames: Schwarzer Wind (0) and Panik (1) are combat spells,
// Rosthauch (2) is not, and in the second row Schild (21) and Sonnenfeuer (22) are.
const bool iscombatspell[MAXSPELLS] = {
    1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

// Case is ignored for the ASCII letters only: umlauts and other bytes of
// code page 437 compare exactly, and no table entry holds one.
constexpr unsigned char asciilower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// True when word and entry agree over the length of the shorter of the two.
inline bool agrees(std::string_view word, std::string_view entry) {
  // Works in both directions: "Lang" agrees with "Langbogen", and so does "Langbogenx". An empty
  // word agrees with everything, so callers must rule it out first.
  std::size_t n = word.size() < entry.size() ? word.size() : entry.size();
  for (std::size_t i = 0; i < n; ++i)
    if (asciilower(static_cast<unsigned char>(word[i])) !=
        asciilower(static_cast<unsigned char>(entry[i])))
      return false;
  return true;
}

// Eight bytes with the ASCII capitals made small, all at once.
constexpr std::uint64_t lower8(std::uint64_t x) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  // Without the high bits no byte's sum can exceed 0x7F + 0x3F = 0xBE, so nothing carries into the
  // next byte.
  const std::uint64_t low7 = x & ~highs;
  // For 'A', 0x41 + 0x3F = 0x80 sets the high bit, while one less does not. In the next line 'Z'
  // gives 0x5A + 0x25 = 0x7F, still clear, and the byte after 'Z' reaches 0x80.
  const std::uint64_t from_a = low7 + ones * (0x80 - 'A');      // high bit: at least 'A'
  const std::uint64_t past_z = low7 + ones * (0x80 - 'Z' - 1);  // high bit: beyond 'Z'
  const std::uint64_t upper = from_a & ~past_z & ~x & highs;    // bytes of 128 and more stay
  // The mark 0x80 moved down by two is 0x20, the bit in which capital and small letters differ:
  // 0x41 becomes 0x61.
  return x | (upper >> 2);
}

inline std::uint64_t load8(const unsigned char *p) {
  std::uint64_t v;
  // memcpy permits any alignment, which a read through a cast pointer would not.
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
    // From eight bytes on, the second load ends at the word's last byte and the shift drops what
    // the first already holds. For n = 10 it reads bytes 2 to 9, and the shift by 48 leaves bytes
    // 8 and 9. n = 8 is set apart because a shift by 64 is undefined.
    lo = load8(w);
    hi = n > 8 ? load8(w + n - 8) >> (8 * (16 - n)) : 0;
  } else if (n >= 4) {
    // Two loads of four that overlap where n < 8; the shared bytes agree.
    lo = load4(w) | (static_cast<std::uint64_t>(load4(w + n - 4)) << (8 * (n - 4)));
    hi = 0;
  } else {
    // One to three bytes without a loop: for n = 3 the bytes 0, 1 and 2 go to shifts 0, 8 and 16.
    // For n = 1 all three terms are the same byte at shift 0, and for n = 2 the last two coincide,
    // which the OR does not mind.
    lo = w[0] | (static_cast<std::uint64_t>(w[n / 2]) << (8 * (n / 2))) |
         (static_cast<std::uint64_t>(w[n - 1]) << (8 * (n - 1)));
    hi = 0;
  }
}

// A table's entries with every abbreviation of up to sixteen letters in a
// small hash table, each giving the earliest entry it begins; longer words
// are compared with the entries of their first letter, in table order.
constexpr std::size_t MAXENTRY = 48;
// Sixteen letters fill two 64-bit halves, so an abbreviation can be compared as two integers.
constexpr std::size_t SHORT = 16;

// Masks of the first n bytes (n <= 16) of the two halves.
struct prefix_mask_table {
  // Indexed by the length n from 0 to 16. For n = 3 the masks are 0xFFFFFF and 0, for n = 10 all
  // ones and 0xFFFF. The full masks are cases of their own since a shift by 64 is undefined.
  std::uint64_t lo[SHORT + 1], hi[SHORT + 1];
  constexpr prefix_mask_table() : lo(), hi() {
    for (std::size_t n = 0; n <= SHORT; ++n) {
      lo[n] = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
      hi[n] = n >= 16 ? ~0ull : n <= 8 ? 0ull : (1ull << (8 * (n - 8))) - 1;
    }
  }
};
constexpr prefix_mask_table prefix_masks;

// Filled once by build and only read afterwards. The arrays set the bounds: at most 64 entries of
// at most 48 characters, and build does not check them.
struct table_index {
  // An abbreviation: the first n letters of an entry; n = 0: empty slot.
  struct slot {
    unsigned char entry = 0;
    unsigned char n = 0;
  };

  // Not owned; findstr compares this pointer to recognise a table that has an index.
  const std::string_view *table = nullptr;
  int count = 0;
  // A longer word cannot begin any entry, so lookup rejects it at once.
  std::size_t longest = 0;
  // The zeros behind each entry matter: the heads are copied from here sixteen bytes at a time,
  // however short the entry.
  char lower[64][MAXENTRY] = {};
  std::uint64_t head_lo[64] = {}, head_hi[64] = {};  // the first sixteen of lower[]
  unsigned char length[64] = {};
  unsigned char order[64] = {};
  // One element more than there are byte values, so first[c + 1] exists for c = 255 too. For the
  // directions, order is 0, 2, 1, 3 (Norden, Osten, Sueden, Westen), first['n'] is 0, first['o'] 1
  // and first['p'] 2; equal neighbours mean that no entry has the letter.
  unsigned char first[257] = {};  // order[first[c] .. first[c + 1]) begin with c
  std::vector<slot> slots;
  // Slot count less one; the count is a power of two, so & takes the place of a division.
  std::size_t mask = 0;

  // Whether the slot holds the abbreviation given as its halves and length.
  bool holds(const slot &s, std::uint64_t lo, std::uint64_t hi, std::size_t n) const {
    // The length is compared as well as the bytes, and the entry is masked to n letters. The
    // halves passed in must already be small letters with zeros behind the word.
    return s.n == n && (head_lo[s.entry] & prefix_masks.lo[n]) == lo &&
           (head_hi[s.entry] & prefix_masks.hi[n]) == hi;
  }

  // Expects a fresh object, as longest and the letter arrays are not reset. The lowered copies
  // come first, because the grouping by letter and the slots are both made from them.
  void build(const std::string_view *t, int n) {
    table = t;
    count = n;
    std::size_t abbreviations = 0;
    for (int i = 0; i < n; ++i) {
      const std::size_t len = t[i].size();
      for (std::size_t j = 0; j < len; ++j)
        lower[i][j] = static_cast<char>(asciilower(static_cast<unsigned char>(t[i][j])));
      length[i] = static_cast<unsigned char>(len);
      if (len > longest) longest = len;
      // An upper bound: beginnings shared by several entries are counted for each of them but take
      // one slot.
      abbreviations += len < SHORT ? len : SHORT;
      std::memcpy(&head_lo[i], lower[i], 8);
      std::memcpy(&head_hi[i], lower[i] + 8, 8);
    }
    int at = 0;
    // One pass over the entries for each byte value keeps table order within a letter, which
    // lookup needs to find the earliest entry.
    for (int c = 0; c < 256; ++c) {
      first[c] = static_cast<unsigned char>(at);
      for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(lower[i][0]) == c) order[at++] = static_cast<unsigned char>(i);
    }
    first[256] = static_cast<unsigned char>(at);
    // At least twice as many slots as abbreviations, so there are always empty ones to end a
    // search. The directions have 6 + 6 + 5 + 6 = 23, and the size grows from 16 to 64.
    std::size_t size = 16;
    while (size < 2 * abbreviations) size *= 2;
    slots.assign(size, slot{});
    mask = size - 1;
    // In table order, so that an abbreviation keeps the earliest entry.
    for (int i = 0; i < n; ++i)
      for (std::size_t m = 1; m <= length[i] && m <= SHORT; ++m) {
        std::uint64_t lo, hi;
        word16(reinterpret_cast<const unsigned char *>(lower[i]), m, lo, hi);
        // A taken slot sends the search on to the next, wrapping at the end. It stops at an empty
        // slot, which is filled, or at the same abbreviation from an earlier entry, which is kept:
        // "B" of BURG finds the slot of BAUERN. lookup must hash and step in the same way.
        std::size_t k = hash16(lo, hi, m) & mask;
        while (slots[k].n && !holds(slots[k], lo, hi, m)) k = (k + 1) & mask;
        if (!slots[k].n) slots[k] = slot{static_cast<unsigned char>(i), static_cast<unsigned char>(m)};
      }
  }
};

// Numbers the indices in table_indices; singular and plural item names are two tables here.
enum { T_KEYWORDS, T_PARAMS, T_OPTIONS, T_SKILLS, T_DIRECTIONS, T_SHIPS, T_ITEMS, T_PLURALS,
       T_SPELLS, T_COUNT };

struct table_indices {
  table_index of[T_COUNT];
  table_indices() {
    of[T_KEYWORDS].build(keywords, MAXKEYWORDS);
    of[T_PARAMS].build(parameters, MAXPARAMS);
    of[T_OPTIONS].build(options, MAXOPTIONS);
    of[T_SKILLS].build(skillnames, MAXSKILLS);
    of[T_DIRECTIONS].build(directions, MAXDIRECTIONS);
    of[T_SHIPS].build(shiptypes, MAXSHIPS);
    of[T_ITEMS].build(itemnames[0], MAXITEMS);
    of[T_PLURALS].build(itemnames[1], MAXITEMS);
    of[T_SPELLS].build(spellnames, MAXSPELLS);
  }
};

// Stands behind the tables, since objects of one file are initialised in order and the constructor
// reads them. It is built before main, so nothing should be looked up from the initialisers of
// other files.
const table_indices indices;

// `known` is the word buffer: when the word is the one it holds, its key
// is taken from there.
int lookup(const table_index &t, std::string_view word, const wordbuf &known) {
  const std::size_t n = word.size();
  // Returns the position of the earliest entry that the word begins, or -1; an empty word matches
  // nothing.
  if (n == 0 || n > t.longest) return -1;
  const unsigned char *w = reinterpret_cast<const unsigned char *>(word.data());
  // Most words that match nothing (numbers, say) fail on their first letter.
  const unsigned char c = asciilower(w[0]);
  if (t.first[c] == t.first[c + 1]) return -1;
  if (n <= SHORT) {
    std::uint64_t lo, hi;
    std::size_t h;
    // The address and the length are compared, not the letters. Whoever puts a new word into the
    // buffer must therefore clear keyed, or the key of the former word is used.
    if (word.data() == known.chars && n == known.len) {
      if (!known.keyed) {
        bytes16(known.chars).lowered().first(n).halves(known.key_lo, known.key_hi);
        known.key_hash = hash16(known.key_lo, known.key_hi, n);
        // The key does not depend on the table, so trying one word against several tables costs a
        // single hash.
        known.keyed = true;
      }
      lo = known.key_lo;
      hi = known.key_hi;
      h = known.key_hash;
    } else {
      word16(w, n, lo, hi);
      // The slots were made from small letters, so the word is lowered before it is hashed.
      lo = lower8(lo);
      hi = lower8(hi);
      h = hash16(lo, hi, n);
    }
    for (std::size_t k = h & t.mask;; k = (k + 1) & t.mask) {
      const table_index::slot &s = t.slots[k];
      // An empty slot ends the search: had the abbreviation been entered, it would stand at or
      // before this place.
      if (!s.n) return -1;
      if (t.holds(s, lo, hi, n)) return s.entry;
    }
  }
  // Too long for the slots, so letters are compared one by one. "Erschaffe einen Ring der M" fails
  // at its last letter on entry 14, the Ring der Unsichtbarkeit, and is found at 15.
  for (int k = t.first[c]; k < t.first[c + 1]; ++k) {
    const int i = t.order[k];
    // Also keeps j below within the entry's own letters.
    if (n > t.length[i]) continue;
    const char *e = t.lower[i];
    std::size_t j = 0;
    while (j < n && asciilower(w[j]) == static_cast<unsigned char>(e[j])) ++j;
    if (j >= n) return i;
  }
  return -1;
}

}  // namespace

int findstr(const std::string_view *table, std::string_view word, int count) {
  // An empty buffer for words that do not come from a checker; no key is kept for them.
  static const wordbuf none;
  for (const auto &t : indices.of)
    if (t.table == table && t.count == count) return lookup(t, word, none);
  if (word.empty()) return -1;
  for (int i = 0; i < count; ++i)
    if (word.size() <= table[i].size() && agrees(word, table[i])) return i;
  return -1;
}

// Reads blanks, one sign and digits, stops at the first other character, and gives 0 without
// digits. The value wraps to 16 bits: "40000" gives -25536 and "70000" gives 4464.
int atoi16(std::string_view w) {
  std::size_t i = 0;
  while (i < w.size() && iswhite(static_cast<unsigned char>(w[i]))) ++i;
  bool negative = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
    negative = w[i] == '-';
    ++i;
  }
  std::uint32_t v = 0;
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
    // Cutting to 16 bits at each digit gives the same result as cutting at the end, and no length
    // of input can overflow v.
    v = (v * 10u + static_cast<std::uint32_t>(w[i] - '0')) & 0xFFFFu;
    ++i;
  }
  // The mask is for zero, where 0x10000 - 0 would need a seventeenth bit.
  if (negative) v = (0x10000u - v) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

int atoip(std::string_view w) {
  // The wrapping comes first: "40000" turns negative and gives 0, but "70000" still gives 4464.
  int n = atoi16(w);
  return n < 0 ? 0 : n;
}

// This and the finders below pass the checker's word buffer along, so its stored key serves them
// all. They give -1 for an empty or unknown word.
int checker::findkeyword(std::string_view w) const { return lookup(indices.of[T_KEYWORDS], w, word); }
int checker::findparam(std::string_view w) const { return lookup(indices.of[T_PARAMS], w, word); }
int checker::findoption(std::string_view w) const { return lookup(indices.of[T_OPTIONS], w, word); }
int checker::findskill(std::string_view w) const { return lookup(indices.of[T_SKILLS], w, word); }
int checker::finddirection(std::string_view w) const {
  return lookup(indices.of[T_DIRECTIONS], w, word);
}
int checker::findshiptype(std::string_view w) const { return lookup(indices.of[T_SHIPS], w, word); }
int checker::findspell(std::string_view w) const { return lookup(indices.of[T_SPELLS], w, word); }

int checker::igetkeyword(std::size_t start) { return findkeyword(igetstr(start)); }
int checker::igetparam(std::size_t start) { return findparam(igetstr(start)); }
int checker::getparam() { return findparam(getstr()); }
int checker::getoption() { return findoption(getstr()); }
int checker::getskill() { return findskill(getstr()); }
int checker::getdirection() { return finddirection(getstr()); }

int checker::finditem(std::string_view w) {
  // Tested before the tables, which hold no item beginning with L; even "L" alone is taken for it.
  // The error is reported and counted, yet the bow is returned so that the caller has an item to
  // go on with.
  if (!w.empty() && (agrees(w, "Langbogen") || agrees(w, "Langboegen"))) {
    anerror("'Langbogen' wurde durch 'Bogen' ersetzt.");
    return I_BOW;
  }
  int i = lookup(indices.of[T_ITEMS], w, word);
  // Catches plurals longer than the singular: "Pferde" cannot begin "Pferd" but matches in the
  // second row, with the same position 3.
  if (i < 0) i = lookup(indices.of[T_PLURALS], w, word);
  return i;
}

// p must be a position in parameters; with -1 an unknown word would count as a match and index
// before the table.
bool checker::isparam(std::string_view w, int p) {
  if (findparam(w) != p) return false;
  space();
  // Passes on the full word from the table, not the abbreviation that was read.
  scat(parameters[p]);
  return true;
}

}  // namespace orakel
