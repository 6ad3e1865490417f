// The game's vocabulary and the matching of words against it.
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
inline unsigned char asciilower(unsigned char c) {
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

bool iswhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int findstr(const char *const *table, std::string_view word, int count) {
  if (word.empty()) return -1;
  unsigned char first = asciilower(static_cast<unsigned char>(word[0]));
  for (int i = 0; i < count; ++i) {
    if (asciilower(static_cast<unsigned char>(table[i][0])) != first) continue;
    if (abbreviates(word, table[i])) return i;
  }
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

int checker::findkeyword(std::string_view w) const { return findstr(keywords, w, MAXKEYWORDS); }
int checker::findparam(std::string_view w) const { return findstr(parameters, w, MAXPARAMS); }
int checker::findoption(std::string_view w) const { return findstr(options, w, MAXOPTIONS); }
int checker::findskill(std::string_view w) const { return findstr(skillnames, w, MAXSKILLS); }
int checker::finddirection(std::string_view w) const {
  return findstr(directions, w, MAXDIRECTIONS);
}
int checker::findshiptype(std::string_view w) const { return findstr(shiptypes, w, MAXSHIPS); }
int checker::findspell(std::string_view w) const { return findstr(spellnames, w, MAXSPELLS); }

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
  int i = findstr(itemnames[0], w, MAXITEMS);
  if (i < 0) i = findstr(itemnames[1], w, MAXITEMS);
  return i;
}

bool checker::isparam(std::string_view w, int p) {
  if (findparam(w) != p) return false;
  space();
  scat(parameters[p]);
  return true;
}

}  // namespace orakel
