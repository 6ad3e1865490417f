// The game's vocabulary and the matching of words against it.
#include <cstdint>
#include <string>

#include "checker/orakel.h"

namespace orakel {

const char *const keywords[MAXKEYWORDS] = {
    "ADRESSE",     "ARBEITEN", "ATTACKIERE", "BENENNE",   "BEKLAUE",     "BELAGERE",
    "BESCHREIBE",  "BETRETE",  "BEWACHE",    "BOTSCHAFT", "ENDE",        "FINDE",
    "FOLGE",       "FORSCHEN", "GIB",        "HELFE",     "KAEMPFE",     "KAMPFZAUBER",
    "KAUFE",       "KONTAKTIERE", "LEHRE",   "LERNE",     "LIEFERE",     "MACHE",
    "NACH",        "PASSWORT", "REKRUTIERE", "SAMMEL",    "SENDE",       "STIRB",
    "TREIBE",      "UNTERHALTEN", "VERKAUFE", "VERLASSE", "ZAUBERE",     "ZEIGE",
    "ZERSTOEREN",
};

const char *const parameters[MAXPARAMS] = {
    "ALLES",  "BAUERN", "BEUTE",    "BURG",   "EINHEIT", "HINTEN",
    "KOMMANDO", "NICHT", "NAECHSTER", "PARTEI", "PERSONEN", "REGION",
    "SCHIFF", "SILBER", "STRASSEN", "TEMP",   "UND",     "ZAUBERBUCH",
};

const char *const options[MAXOPTIONS] = {
    "AUSWERTUNG", "COMPUTER", "ZEITUNG", "KOMMENTAR", "STATISTIK", "ZIPPED",
};

const char *const skillnames[MAXSKILLS] = {
    "Armbrustschiessen", "Bogenschiessen", "Katapultbedienung", "Schwertkampf",
    "Speerkampf",        "Reiten",         "Taktik",            "Bergbau",
    "Burgenbau",         "Handeln",        "Holzfaellen",       "Magie",
    "Pferdedressur",     "Ruestungsbau",   "Schiffsbau",        "Segeln",
    "Steinbau",          "Strassenbau",    "Tarnung",           "Unterhaltung",
    "Waffenbau",         "Wagenbau",       "Wahrnehmung",
};

const char *const directions[MAXDIRECTIONS] = {"Norden", "Sueden", "Osten", "Westen"};

const char *const shiptypes[MAXSHIPS] = {"Boot", "Langboot", "Drachenschiff", "Karavelle",
                                         "Trireme"};

const char *const itemnames[2][MAXITEMS] = {
    {
        "Eisenbarren", "Holzstamm", "Steinquader", "Pferd", "Wagen", "Katapult", "Schwert",
        "Speer", "Armbrust", "Bogen", "Kettenhemd", "Plattenpanzer", "Balsamtopf",
        "Gewuerzballen", "Juwel", "Myrrhe Saeckchen", "Oel Amphore", "Seidenballen",
        "Weihrauch Kiste", "Amulett der Heilung", "Amulett des wahren Sehens",
        "Mantel der Unverletzlichkeit", "Ring der Unsichtbarkeit", "Ring der Macht",
        "Runenschwert", "Schildstein", "Helm der Sieben Winde", "Drachenpanzer",
    },
    {
        "Eisenbarren", "Holzstaemme", "Steinquader", "Pferde", "Wagen", "Katapulte",
        "Schwerter", "Speere", "Armbrueste", "Boegen", "Kettenhemde", "Plattenpanzer",
        "Balsamtoepfe", "Gewuerzballen", "Juwelen", "Myrrhe Saeckchen", "Oel Amphoren",
        "Seidenballen", "Weihrauch Kisten", "Amulette der Heilung",
        "Amulette des wahren Sehens", "Maentel der Unverletzlichkeit",
        "Ringe der Unsichtbarkeit", "Ringe der Macht", "Runenschwerter", "Schildsteine",
        "Helme der Sieben Winde", "Drachenpanzer",
    },
};

const char *const spellnames[MAXSPELLS] = {
    "Schwarzer Wind",
    "Panik",
    "Rosthauch",
    "Magische Leuchtfeuer",
    "Feuerball",
    "Hand des Todes",
    "Heilung",
    "Heldenmut",
    "Blitzschlag",
    "Dienst der Golems",
    "Klauen der Tiefe",
    "Erschaffe ein Amulett der Heilung",
    "Erschaffe ein Amulett des Wahren Sehens",
    "Erschaffe einen Mantel der Unverletzlichkeit",
    "Erschaffe einen Ring der Unsichtbarkeit",
    "Erschaffe einen Ring der Macht",
    "Erschaffe ein Runenschwert",
    "Erschaffe einen Schildstein",
    "Geisterauge",
    "Pesthauch",
    "Traumadler",
    "Schild",
    "Sonnenfeuer",
    "Teleportation",
    "Adlerauge",
    "Inferno",
    "Hain der 1000 jaehrigen Eichen",
    "Donnerbeben",
    "Totenruf",
    "Schattenritter",
    "Sturmwind",
    "Nebelnetze",
    "Auge der Nacht",
    "Wasserwandeln",
    "Erschaffe einen Helm der Sieben Winde",
};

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

// True when the word is a beginning of the entry.
inline bool abbreviates(std::string_view word, const char *entry) {
  std::size_t i = 0;
  for (; i < word.size(); ++i) {
    unsigned char e = static_cast<unsigned char>(entry[i]);
    if (e == 0) return false;
    if (asciilower(static_cast<unsigned char>(word[i])) != asciilower(e)) return false;
  }
  return true;
}

// True when word and entry agree over the length of the shorter of the two.
inline bool agrees(std::string_view word, std::string_view entry) {
  std::size_t n = word.size() < entry.size() ? word.size() : entry.size();
  for (std::size_t i = 0; i < n; ++i)
    if (asciilower(static_cast<unsigned char>(word[i])) !=
        asciilower(static_cast<unsigned char>(entry[i])))
      return false;
  return true;
}

}  // namespace

namespace {

// The entries of a table in lower case, grouped by their first letter, each
// group in table order, so that a lookup only compares the entries that can
// match.
constexpr std::size_t MAXENTRY = 48;

struct table_index {
  const char *const *table = nullptr;
  int count = 0;
  std::size_t longest = 0;
  char lower[64][MAXENTRY] = {};
  std::uint64_t head[64] = {};  // the first eight lower-case bytes, one per byte lane
  unsigned char length[64] = {};
  unsigned char order[64] = {};
  unsigned char first[257] = {};  // order[first[c] .. first[c + 1]) begin with c

  void build(const char *const *t, int n) {
    table = t;
    count = n;
    for (int i = 0; i < n; ++i) {
      std::size_t len = std::char_traits<char>::length(t[i]);
      for (std::size_t j = 0; j < len; ++j)
        lower[i][j] = static_cast<char>(asciilower(static_cast<unsigned char>(t[i][j])));
      length[i] = static_cast<unsigned char>(len);
      for (std::size_t j = 0; j < len && j < 8; ++j)
        head[i] |= static_cast<std::uint64_t>(static_cast<unsigned char>(lower[i][j])) << (8 * j);
      if (len > longest) longest = len;
    }
    int at = 0;
    for (int c = 0; c < 256; ++c) {
      first[c] = static_cast<unsigned char>(at);
      for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(lower[i][0]) == c) order[at++] = static_cast<unsigned char>(i);
    }
    first[256] = static_cast<unsigned char>(at);
  }
};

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

const table_indices indices;

struct lower_table {
  unsigned char of[256];
  constexpr lower_table() : of() {
    for (int c = 0; c < 256; ++c) of[c] = asciilower(static_cast<unsigned char>(c));
  }
};
constexpr lower_table lowered;

int lookup(const table_index &t, std::string_view word) {
  const std::size_t n = word.size();
  if (n == 0 || n > t.longest) return -1;
  const unsigned char *w = reinterpret_cast<const unsigned char *>(word.data());
  const unsigned char c = lowered.of[w[0]];
  if (t.first[c] == t.first[c + 1]) return -1;
  // The word's first eight bytes in lower case, compared with each entry's at once.
  const std::size_t m = n < 8 ? n : 8;
  std::uint64_t w8 = 0;
  for (std::size_t j = 0; j < m; ++j) w8 |= static_cast<std::uint64_t>(lowered.of[w[j]]) << (8 * j);
  const std::uint64_t mask = m == 8 ? ~0ull : (1ull << (8 * m)) - 1;
  for (int k = t.first[c]; k < t.first[c + 1]; ++k) {
    const int i = t.order[k];
    if (n > t.length[i] || (t.head[i] & mask) != w8) continue;
    const char *e = t.lower[i];
    std::size_t j = 8;
    while (j < n && lowered.of[w[j]] == static_cast<unsigned char>(e[j])) ++j;
    if (j >= n) return i;
  }
  return -1;
}

}  // namespace

int findstr(const char *const *table, std::string_view word, int count) {
  for (const auto &t : indices.of)
    if (t.table == table && t.count == count) return lookup(t, word);
  if (word.empty()) return -1;
  for (int i = 0; i < count; ++i)
    if (abbreviates(word, table[i])) return i;
  return -1;
}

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
    v = (v * 10u + static_cast<std::uint32_t>(w[i] - '0')) & 0xFFFFu;
    ++i;
  }
  if (negative) v = (0x10000u - v) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

int atoip(std::string_view w) {
  int n = atoi16(w);
  return n < 0 ? 0 : n;
}

int checker::findkeyword(std::string_view w) const { return lookup(indices.of[T_KEYWORDS], w); }
int checker::findparam(std::string_view w) const { return lookup(indices.of[T_PARAMS], w); }
int checker::findoption(std::string_view w) const { return lookup(indices.of[T_OPTIONS], w); }
int checker::findskill(std::string_view w) const { return lookup(indices.of[T_SKILLS], w); }
int checker::finddirection(std::string_view w) const {
  return lookup(indices.of[T_DIRECTIONS], w);
}
int checker::findshiptype(std::string_view w) const { return lookup(indices.of[T_SHIPS], w); }
int checker::findspell(std::string_view w) const { return lookup(indices.of[T_SPELLS], w); }

int checker::igetkeyword(std::size_t start) { return findkeyword(igetstr(start)); }
int checker::igetparam(std::size_t start) { return findparam(igetstr(start)); }
int checker::getparam() { return findparam(getstr()); }
int checker::getoption() { return findoption(getstr()); }
int checker::getskill() { return findskill(getstr()); }
int checker::getdirection() { return finddirection(getstr()); }

int checker::finditem(std::string_view w) {
  if (!w.empty() && (agrees(w, "Langbogen") || agrees(w, "Langboegen"))) {
    anerror("'Langbogen' wurde durch 'Bogen' ersetzt.");
    return I_BOW;
  }
  int i = lookup(indices.of[T_ITEMS], w);
  if (i < 0) i = lookup(indices.of[T_PLURALS], w);
  return i;
}

bool checker::isparam(std::string_view w, int p) {
  if (findparam(w) != p) return false;
  space();
  scat(parameters[p]);
  return true;
}

}  // namespace orakel
