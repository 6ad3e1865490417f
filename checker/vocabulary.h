// The checker's vocabulary: the game's words in their tables, each table
// written once as a list from which both the names of its entries and their
// words are made, and the matching of words against them.
//
// The order of a list is the order in which abbreviations are resolved (the
// earliest entry that a word begins wins), and an entry's index is what the
// checks go by, so a word is added or moved in its list only, never in a
// second place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orakel {

// The first word of every order.
#define ORAKEL_KEYWORDS(X)     \
  X(K_ADDRESS, "ADRESSE")      \
  X(K_WORK, "ARBEITEN")        \
  X(K_ATTACK, "ATTACKIERE")    \
  X(K_NAME, "BENENNE")         \
  X(K_STEAL, "BEKLAUE")        \
  X(K_BESIEGE, "BELAGERE")     \
  X(K_DISPLAY, "BESCHREIBE")   \
  X(K_ENTER, "BETRETE")        \
  X(K_GUARD, "BEWACHE")        \
  X(K_MAIL, "BOTSCHAFT")       \
  X(K_END, "ENDE")             \
  X(K_FIND, "FINDE")           \
  X(K_FOLLOW, "FOLGE")         \
  X(K_RESEARCH, "FORSCHEN")    \
  X(K_GIVE, "GIB")             \
  X(K_ALLY, "HELFE")           \
  X(K_STATUS, "KAEMPFE")       \
  X(K_COMBAT, "KAMPFZAUBER")   \
  X(K_BUY, "KAUFE")            \
  X(K_CONTACT, "KONTAKTIERE")  \
  X(K_TEACH, "LEHRE")          \
  X(K_STUDY, "LERNE")          \
  X(K_DELIVER, "LIEFERE")      \
  X(K_MAKE, "MACHE")           \
  X(K_MOVE, "NACH")            \
  X(K_PASSWORD, "PASSWORT")    \
  X(K_RECRUIT, "REKRUTIERE")   \
  X(K_COLLECT, "SAMMEL")       \
  X(K_SEND, "SENDE")           \
  X(K_QUIT, "STIRB")           \
  X(K_TAX, "TREIBE")           \
  X(K_ENTERTAIN, "UNTERHALTEN") \
  X(K_SELL, "VERKAUFE")        \
  X(K_LEAVE, "VERLASSE")       \
  X(K_CAST, "ZAUBERE")         \
  X(K_SHOW, "ZEIGE")           \
  X(K_DESTROY, "ZERSTOEREN")

// The words that stand in an order's arguments (and PARTEI, EINHEIT and
// NAECHSTER, which open and close the blocks).
#define ORAKEL_PARAMETERS(X)  \
  X(P_ALL, "ALLES")           \
  X(P_PEASANT, "BAUERN")      \
  X(P_LOOT, "BEUTE")          \
  X(P_BUILDING, "BURG")       \
  X(P_UNIT, "EINHEIT")        \
  X(P_BEHIND, "HINTEN")       \
  X(P_CONTROL, "KOMMANDO")    \
  X(P_NOT, "NICHT")           \
  X(P_NEXT, "NAECHSTER")      \
  X(P_FACTION, "PARTEI")      \
  X(P_PERSON, "PERSONEN")     \
  X(P_REGION, "REGION")       \
  X(P_SHIP, "SCHIFF")         \
  X(P_SILVER, "SILBER")       \
  X(P_ROAD, "STRASSEN")       \
  X(P_TEMP, "TEMP")           \
  X(P_AND, "UND")             \
  X(P_SPELLBOOK, "ZAUBERBUCH")

// The reports that SENDE switches.
#define ORAKEL_OPTIONS(X)    \
  X(O_REPORT, "AUSWERTUNG")  \
  X(O_COMPUTER, "COMPUTER")  \
  X(O_NEWS, "ZEITUNG")       \
  X(O_COMMENTS, "KOMMENTAR") \
  X(O_STATISTICS, "STATISTIK") \
  X(O_ZIPPED, "ZIPPED")

#define ORAKEL_SKILLS(X)                   \
  X(SK_CROSSBOW, "Armbrustschiessen")      \
  X(SK_LONGBOW, "Bogenschiessen")          \
  X(SK_CATAPULT, "Katapultbedienung")      \
  X(SK_SWORD, "Schwertkampf")              \
  X(SK_SPEAR, "Speerkampf")                \
  X(SK_RIDING, "Reiten")                   \
  X(SK_TACTICS, "Taktik")                  \
  X(SK_MINING, "Bergbau")                  \
  X(SK_BUILDING, "Burgenbau")              \
  X(SK_TRADING, "Handeln")                 \
  X(SK_LUMBERJACK, "Holzfaellen")          \
  X(SK_MAGIC, "Magie")                     \
  X(SK_HORSE_TRAINING, "Pferdedressur")    \
  X(SK_ARMORER, "Ruestungsbau")            \
  X(SK_SHIPBUILDING, "Schiffsbau")         \
  X(SK_SAILING, "Segeln")                  \
  X(SK_QUARRYING, "Steinbau")              \
  X(SK_ROAD_BUILDING, "Strassenbau")       \
  X(SK_STEALTH, "Tarnung")                 \
  X(SK_ENTERTAINMENT, "Unterhaltung")      \
  X(SK_WEAPONSMITH, "Waffenbau")           \
  X(SK_CARTMAKER, "Wagenbau")              \
  X(SK_OBSERVATION, "Wahrnehmung")

#define ORAKEL_DIRECTIONS(X) \
  X(D_NORTH, "Norden")       \
  X(D_SOUTH, "Sueden")       \
  X(D_EAST, "Osten")         \
  X(D_WEST, "Westen")

#define ORAKEL_SHIPTYPES(X)     \
  X(SH_BOAT, "Boot")            \
  X(SH_LONGBOAT, "Langboot")    \
  X(SH_DRAGONSHIP, "Drachenschiff") \
  X(SH_CARAVEL, "Karavelle")    \
  X(SH_TRIREME, "Trireme")

// Items with their singular and plural; the index is the item's number.
// The first ones up to I_PLATE can be made, I_BALSAM to I_INCENSE are the
// luxuries.
#define ORAKEL_ITEMS(X)                                                                   \
  X(I_IRON, "Eisenbarren", "Eisenbarren")                                                 \
  X(I_WOOD, "Holzstamm", "Holzstaemme")                                                   \
  X(I_STONE, "Steinquader", "Steinquader")                                                \
  X(I_HORSE, "Pferd", "Pferde")                                                           \
  X(I_WAGON, "Wagen", "Wagen")                                                            \
  X(I_CATAPULT, "Katapult", "Katapulte")                                                  \
  X(I_SWORD, "Schwert", "Schwerter")                                                      \
  X(I_SPEAR, "Speer", "Speere")                                                           \
  X(I_CROSSBOW, "Armbrust", "Armbrueste")                                                 \
  X(I_BOW, "Bogen", "Boegen")                                                             \
  X(I_CHAIN_MAIL, "Kettenhemd", "Kettenhemde")                                            \
  X(I_PLATE, "Plattenpanzer", "Plattenpanzer")                                            \
  X(I_BALSAM, "Balsamtopf", "Balsamtoepfe")                                               \
  X(I_SPICE, "Gewuerzballen", "Gewuerzballen")                                            \
  X(I_JEWEL, "Juwel", "Juwelen")                                                          \
  X(I_MYRRH, "Myrrhe Saeckchen", "Myrrhe Saeckchen")                                      \
  X(I_OIL, "Oel Amphore", "Oel Amphoren")                                                 \
  X(I_SILK, "Seidenballen", "Seidenballen")                                               \
  X(I_INCENSE, "Weihrauch Kiste", "Weihrauch Kisten")                                     \
  X(I_AMULET_OF_HEALING, "Amulett der Heilung", "Amulette der Heilung")                   \
  X(I_AMULET_OF_TRUE_SEEING, "Amulett des wahren Sehens", "Amulette des wahren Sehens")   \
  X(I_CLOAK, "Mantel der Unverletzlichkeit", "Maentel der Unverletzlichkeit")             \
  X(I_RING_OF_INVISIBILITY, "Ring der Unsichtbarkeit", "Ringe der Unsichtbarkeit")        \
  X(I_RING_OF_POWER, "Ring der Macht", "Ringe der Macht")                                 \
  X(I_RUNESWORD, "Runenschwert", "Runenschwerter")                                        \
  X(I_SHIELDSTONE, "Schildstein", "Schildsteine")                                         \
  X(I_WINGED_HELM, "Helm der Sieben Winde", "Helme der Sieben Winde")                     \
  X(I_DRAGON_PLATE, "Drachenpanzer", "Drachenpanzer")

// Spells, and whether each is a combat spell.
#define ORAKEL_SPELLS(X)                                                      \
  X(SP_BLACK_WIND, "Schwarzer Wind", true)                                    \
  X(SP_CAUSE_FEAR, "Panik", true)                                             \
  X(SP_RUST, "Rosthauch", false)                                              \
  X(SP_DAZZLING_LIGHT, "Magische Leuchtfeuer", true)                          \
  X(SP_FIREBALL, "Feuerball", true)                                           \
  X(SP_HAND_OF_DEATH, "Hand des Todes", true)                                 \
  X(SP_HEAL, "Heilung", false)                                                \
  X(SP_INSPIRE_COURAGE, "Heldenmut", true)                                    \
  X(SP_LIGHTNING_BOLT, "Blitzschlag", true)                                   \
  X(SP_GOLEM_SERVICE, "Dienst der Golems", false)                             \
  X(SP_CLAWS_OF_THE_DEEP, "Klauen der Tiefe", false)                          \
  X(SP_MAKE_AMULET_OF_HEALING, "Erschaffe ein Amulett der Heilung", false)    \
  X(SP_MAKE_AMULET_OF_TRUE_SEEING, "Erschaffe ein Amulett des Wahren Sehens", false) \
  X(SP_MAKE_CLOAK, "Erschaffe einen Mantel der Unverletzlichkeit", false)     \
  X(SP_MAKE_RING_OF_INVISIBILITY, "Erschaffe einen Ring der Unsichtbarkeit", false) \
  X(SP_MAKE_RING_OF_POWER, "Erschaffe einen Ring der Macht", false)           \
  X(SP_MAKE_RUNESWORD, "Erschaffe ein Runenschwert", false)                   \
  X(SP_MAKE_SHIELDSTONE, "Erschaffe einen Schildstein", false)                \
  X(SP_FAR_SIGHT, "Geisterauge", false)                                       \
  X(SP_PLAGUE, "Pesthauch", false)                                            \
  X(SP_DREAM_EAGLE, "Traumadler", false)                                      \
  X(SP_SHIELD, "Schild", true)                                                \
  X(SP_SUNFIRE, "Sonnenfeuer", true)                                          \
  X(SP_TELEPORT, "Teleportation", false)                                      \
  X(SP_EAGLE_EYE, "Adlerauge", false)                                         \
  X(SP_INFERNO, "Inferno", false)                                             \
  X(SP_HOLY_WOOD, "Hain der 1000 jaehrigen Eichen", false)                    \
  X(SP_QUAKE, "Donnerbeben", false)                                           \
  X(SP_RAISE_DEAD, "Totenruf", false)                                         \
  X(SP_SHADOW_KNIGHTS, "Schattenritter", false)                               \
  X(SP_STORM_WINDS, "Sturmwind", false)                                       \
  X(SP_FOGTRAP, "Nebelnetze", false)                                          \
  X(SP_NIGHT_EYES, "Auge der Nacht", false)                                   \
  X(SP_WATER_WALKING, "Wasserwandeln", false)                                 \
  X(SP_MAKE_WINGED_HELM, "Erschaffe einen Helm der Sieben Winde", false)

#define ORAKEL_NAME_OF(name, ...) name,
enum keyword_index { ORAKEL_KEYWORDS(ORAKEL_NAME_OF) MAXKEYWORDS };
enum param_index { ORAKEL_PARAMETERS(ORAKEL_NAME_OF) MAXPARAMS };
enum option_index { ORAKEL_OPTIONS(ORAKEL_NAME_OF) MAXOPTIONS };
enum skill_index { ORAKEL_SKILLS(ORAKEL_NAME_OF) MAXSKILLS };
enum direction_index { ORAKEL_DIRECTIONS(ORAKEL_NAME_OF) MAXDIRECTIONS };
enum shiptype_index { ORAKEL_SHIPTYPES(ORAKEL_NAME_OF) MAXSHIPS };
enum item_index { ORAKEL_ITEMS(ORAKEL_NAME_OF) MAXITEMS };
enum spell_index { ORAKEL_SPELLS(ORAKEL_NAME_OF) MAXSPELLS };
#undef ORAKEL_NAME_OF

constexpr int LAST_MAKEABLE = I_PLATE, FIRST_LUXURY = I_BALSAM, LAST_LUXURY = I_INCENSE;

// The tables as the game has them.
static_assert(MAXKEYWORDS == 37 && MAXPARAMS == 18 && MAXOPTIONS == 6 && MAXSKILLS == 23 &&
              MAXDIRECTIONS == 4 && MAXSHIPS == 5 && MAXITEMS == 28 && MAXSPELLS == 35);
static_assert(LAST_MAKEABLE == 11 && FIRST_LUXURY == 12 && LAST_LUXURY == 18 && I_BOW == 9);

// Every word is followed by zero bytes, so that it has sixteen readable bytes
// from its start: the echo copies a word of a table in one piece.
#define ORAKEL_PADDED_WORD(word) std::string_view(word "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", sizeof(word) - 1)
#define ORAKEL_WORD_OF(name, word, ...) ORAKEL_PADDED_WORD(word),
#define ORAKEL_PLURAL_OF(name, singular, plural) ORAKEL_PADDED_WORD(plural),
#define ORAKEL_COMBAT_OF(name, word, combat) combat,
inline constexpr std::string_view keywords[MAXKEYWORDS] = {ORAKEL_KEYWORDS(ORAKEL_WORD_OF)};
inline constexpr std::string_view parameters[MAXPARAMS] = {ORAKEL_PARAMETERS(ORAKEL_WORD_OF)};
inline constexpr std::string_view options[MAXOPTIONS] = {ORAKEL_OPTIONS(ORAKEL_WORD_OF)};
inline constexpr std::string_view skillnames[MAXSKILLS] = {ORAKEL_SKILLS(ORAKEL_WORD_OF)};
inline constexpr std::string_view directions[MAXDIRECTIONS] = {ORAKEL_DIRECTIONS(ORAKEL_WORD_OF)};
inline constexpr std::string_view shiptypes[MAXSHIPS] = {ORAKEL_SHIPTYPES(ORAKEL_WORD_OF)};
inline constexpr std::string_view itemnames[2][MAXITEMS] = {{ORAKEL_ITEMS(ORAKEL_WORD_OF)},
                                                            {ORAKEL_ITEMS(ORAKEL_PLURAL_OF)}};
inline constexpr std::string_view spellnames[MAXSPELLS] = {ORAKEL_SPELLS(ORAKEL_WORD_OF)};
inline constexpr bool iscombatspell[MAXSPELLS] = {ORAKEL_SPELLS(ORAKEL_COMBAT_OF)};
#undef ORAKEL_PADDED_WORD
#undef ORAKEL_WORD_OF
#undef ORAKEL_PLURAL_OF
#undef ORAKEL_COMBAT_OF

// The tables that words are matched against.
enum table_id { T_KEYWORDS, T_PARAMS, T_OPTIONS, T_SKILLS, T_DIRECTIONS, T_SHIPS, T_ITEMS,
                T_PLURALS, T_SPELLS, T_COUNT };

inline constexpr std::span<const std::string_view> tables[T_COUNT] = {
    keywords, parameters, options, skillnames, directions, shiptypes,
    itemnames[0], itemnames[1], spellnames};

// The entries of a table, in table order.
constexpr std::span<const std::string_view> table_words(table_id t) { return tables[t]; }

// Words of up to this many bytes are found by their key (their bytes in
// lower case) in one index of all tables; longer ones by comparison.
constexpr std::size_t KEYED_LENGTH = 16;

// A word in a buffer that has sixteen readable bytes from its start (the
// order reader's buffers), with what the index knows of it once a lookup
// wanted it: for each table the entry it abbreviates, or -1.  One probe
// serves all the tables the word is looked up in.
struct keyed_word {
  const char *chars = nullptr;
  std::size_t len = 0;
  mutable bool keyed = false;
  mutable const signed char *entries = nullptr;
};

// For each byte, the tables that have an entry beginning with it (in either
// case): most words that match nothing (numbers, say) fail on it at once.
struct first_letter_table {
  std::uint16_t of[256] = {};
  constexpr first_letter_table() {
    for (int t = 0; t < T_COUNT; ++t)
      for (const std::string_view w : tables[t]) {
        const unsigned char c = static_cast<unsigned char>(w[0]);
        of[c] |= static_cast<std::uint16_t>(1u << t);
        if (c >= 'A' && c <= 'Z') of[c + 32] |= static_cast<std::uint16_t>(1u << t);
        if (c >= 'a' && c <= 'z') of[c - 32] |= static_cast<std::uint16_t>(1u << t);
      }
  }
};
inline constexpr first_letter_table first_letters;

// The lookup behind the first letter.
int lookup_entry(table_id t, std::string_view word, const keyed_word *known);

// The index of the first entry of the table that the word abbreviates (any
// beginning of the entry, ASCII letters in either case), or -1; an empty
// word matches nothing.  `known`, when given, is the word in its buffer.
inline int lookup(table_id t, std::string_view word, const keyed_word *known = nullptr) {
  if (word.empty() || !(first_letters.of[static_cast<unsigned char>(word[0])] & (1u << t))) return -1;
  if (known && known->keyed) return known->entries[t];
  return lookup_entry(t, word, known);
}

// The same over any table of words, searched in order.
int findstr(const std::string_view *table, std::string_view word, int count);

// True when word and entry agree over the length of the shorter of the two
// (ASCII letters in either case).
bool agrees(std::string_view word, std::string_view entry);

// The item that a word names as the order checks take it: a beginning of
// "Langbogen" or "Langboegen" (or a word that begins with one of them) is
// the bow (`longbow` set: the checks report that), else the singular row,
// then the plural row; -1 for none.  `plural` tells in which row it was
// found.
int find_item(std::string_view word, const keyed_word *known, bool &longbow, bool &plural);

}  // namespace orakel
