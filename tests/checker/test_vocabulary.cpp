// The vocabulary: lookups in every table agree with a plain search in table
// order, and the queries for completion give the checker's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker/orakel.h"
#include "checker/order_reader.h"
#include "checker/vocabulary.h"

namespace {

// The first entry that the word begins, ignoring the case of ASCII letters.
int linear_find(const std::string_view *table, int count, std::string_view w) {
  // Only A to Z are folded, so 'E' (69) becomes 'e' (101) and bytes from 128 up stay as they are.
  // Taking an unsigned char keeps those bytes from turning negative.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  // Without this line the empty word would begin the first entry and give 0; the rule is that it
  // matches nothing.
  if (w.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    // A word longer than the entry cannot begin it. Skipping it here also keeps table[i][j] inside
    // the entry in the loop below.
    if (w.size() > table[i].size()) continue;
    std::size_t j = 0;
    while (j < w.size() && lower(static_cast<unsigned char>(w[j])) ==
                               lower(static_cast<unsigned char>(table[i][j])))
      ++j;
    // Returning at the first hit makes table order decide between several matches: "b" gives
    // BENENNE although BEKLAUE begins with it too.
    if (j == w.size()) return i;
  }
  return -1;
}

// Ties the raw array, which the linear search and findstr walk, to the id under which lookup knows
// the same table. A wrong pairing would show up as a failed comparison.
struct table {
  const std::string_view *entries;
  int count;
  orakel::table_id id;
};
// Singular and plural item names are two rows of one array with the same count, but each has its
// own id and is searched separately.
const std::vector<table> tables = {
    {orakel::keywords, orakel::MAXKEYWORDS, orakel::T_KEYWORDS},
    {orakel::parameters, orakel::MAXPARAMS, orakel::T_PARAMS},
    {orakel::options, orakel::MAXOPTIONS, orakel::T_OPTIONS},
    {orakel::skillnames, orakel::MAXSKILLS, orakel::T_SKILLS},
    {orakel::directions, orakel::MAXDIRECTIONS, orakel::T_DIRECTIONS},
    {orakel::shiptypes, orakel::MAXSHIPS, orakel::T_SHIPS},
    {orakel::spellnames, orakel::MAXSPELLS, orakel::T_SPELLS},
    {orakel::itemnames[0], orakel::MAXITEMS, orakel::T_ITEMS},
    {orakel::itemnames[1], orakel::MAXITEMS, orakel::T_PLURALS},
};

// Every beginning of every entry of every table, in mixed case, with a byte
// changed or added now and then, and some words of no table.
std::vector<std::string> probe_words() {
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 rng(5u);
  // The escape \x65 stands for 'e': written plainly, the letter would be read as a further hex
  // digit of \xe1. The length 6 keeps the zero byte inside the last word, which would otherwise
  // end at "LER".
  std::vector<std::string> words = {"", "0", "12", "-5", "\xe1", "Stra\xe1\x65nbau", "x", "Q",
                                    std::string(40, 'e'), std::string("LER\0NE", 6)};
  for (const auto &t : tables)
    for (int i = 0; i < t.count; ++i)
      for (std::size_t n = 1; n <= t.entries[i].size() + 1; ++n) {
        // The last round has n one past the entry's size; substr then yields the whole entry, and
        // the byte added below makes the word too long to match it.
        std::string w(t.entries[i].substr(0, n));
        for (char &ch : w)
          if (rng() % 2 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (n > t.entries[i].size()) w += "abc@"[rng() % 4];
        // '@' and '[' lie just outside A to Z, '`' and '{' just outside a to z, and each pair
        // differs by 32. A lookup that folds case by setting that bit without checking the range
        // would confuse them. The word has at least one byte here, so the remainder is never taken
        // by zero.
        if (rng() % 5 == 0) w[rng() % w.size()] = "a@[`{\x80"[rng() % 6];
        words.push_back(w);
      }
  return words;
}

TEST(CheckerRobustness, TableLookupsMatchALinearSearch) {
  for (const auto &w : probe_words()) {
    // In the word buffer, as the checks see it (a blank travels as '_'),
    // with the key the reader makes, and as a text from elsewhere.
    std::string in_order = w;
    // This must be decided before blanks become '_' below, or each word with a blank would be left
    // out. Words that already hold '_' or a backslash would be changed by the reader and can only
    // be looked up directly.
    bool one_word = in_order.find_first_of("_\\") == std::string::npos;
    for (char &ch : in_order)
      if (ch == ' ') ch = '_';
    orakel::order_reader c;
    c.set_order(in_order);
    if (one_word) {
      // This call also reads the word that c.word() returns further down, so it has to come before
      // the lookups.
      ASSERT_EQ(c.igetstr(0), w);
    }
    for (const auto &t : tables) {
      const int expected = linear_find(t.entries, t.count, w);
      SCOPED_TRACE("word '" + w + "' in the table beginning with " + std::string(t.entries[0]));
      ASSERT_EQ(orakel::findstr(t.entries, w, t.count), expected);
      ASSERT_EQ(orakel::lookup(t.id, w), expected);
      if (one_word) {
        // Here the key comes from the reader instead of being worked out from the text; both ways
        // must find the same entry.
        ASSERT_EQ(orakel::lookup(t.id, c.word(), c.key_for(c.word())), expected);
      }
    }
  }
}

using orakel::word_class;

// Items are missing here because their class draws on two tables, so no single id stands for it;
// the tests treat them separately.
const std::vector<std::pair<word_class, orakel::table_id>> classes = {
    {word_class::keyword, orakel::T_KEYWORDS},  {word_class::parameter, orakel::T_PARAMS},
    {word_class::option, orakel::T_OPTIONS},    {word_class::skill, orakel::T_SKILLS},
    {word_class::direction, orakel::T_DIRECTIONS}, {word_class::ship_type, orakel::T_SHIPS},
    {word_class::spell, orakel::T_SPELLS}};

TEST(CheckerVocabulary, WordsOfEachClassAreTheTablesInOrder) {
  for (const auto &[c, id] : classes) {
    const auto words = orakel::words_of(c);
    const auto table = orakel::table_words(id);
    // Stops the test on unequal sizes, so that table[i] below stays in range.
    ASSERT_EQ(words.size(), table.size());
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], table[i]);
  }
  EXPECT_EQ(orakel::words_of(word_class::keyword).front(), "ADRESSE");
  EXPECT_EQ(orakel::words_of(word_class::keyword).back(), "ZERSTOEREN");
  EXPECT_EQ(orakel::words_of(word_class::direction),
            (std::vector<std::string_view>{"Norden", "Sueden", "Osten", "Westen"}));
  // Items: the singular forms, then the plural forms that differ from them.
  const auto items = orakel::words_of(word_class::item);
  EXPECT_EQ(items.front(), "Eisenbarren");
  // The singular forms fill places 0 to 27. Place 28 holds Holzstaemme and not Eisenbarren, whose
  // plural is the same word and is therefore not listed again.
  EXPECT_EQ(items[27], "Drachenpanzer");
  EXPECT_EQ(items[28], "Holzstaemme");
  EXPECT_EQ(items.back(), "Helme der Sieben Winde");
  EXPECT_EQ(std::count(items.begin(), items.end(), "Eisenbarren"), 1);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Boegen"), 1);
}

// An empty expansion means that no entry matches. A longer beginning can move the result to a
// later entry: "sch" is Schwertkampf, "schi" is Schiffsbau. The expansion need not start with the
// word typed, as "L" for Bogen shows.
TEST(CheckerVocabulary, ExpansionIsWhatTheChecksTakeAWordFor) {
  struct row {
    word_class c;
    std::string word, expansion;
  };
  const std::vector<row> rows = {
      {word_class::keyword, "LER", "LERNE"},
      {word_class::keyword, "b", "BENENNE"},  // the earliest entry wins
      {word_class::keyword, "E", "ENDE"},
      {word_class::keyword, "lernen", ""},  // longer than the entry
      {word_class::keyword, "", ""},
      {word_class::parameter, "T", "TEMP"},
      {word_class::parameter, "na", "NAECHSTER"},
      {word_class::option, "z", "ZEITUNG"},
      {word_class::skill, "Hieb", ""},
      {word_class::skill, "sch", "Schwertkampf"},
      {word_class::skill, "schi", "Schiffsbau"},
      {word_class::skill, "Stra\xe1", ""},  // a real umlaut never matches
      {word_class::direction, "o", "Osten"},
      {word_class::ship_type, "L", "Langboot"},
      {word_class::spell, "Erschaffe einen R", "Erschaffe einen Ring der Unsichtbarkeit"},
      {word_class::item, "Schw", "Schwert"},
      {word_class::item, "Sch", "Schwert"},
      {word_class::item, "Schi", "Schildstein"},
      {word_class::item, "holzstae", "Holzstaemme"},  // only in the plural row
      {word_class::item, "Myrrhe S", "Myrrhe Saeckchen"},
      {word_class::item, "L", "Bogen"},  // a beginning of Langbogen is the bow
      {word_class::item, "Langboegen", "Bogen"},
      {word_class::item, "Xyz", ""},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.word);
    EXPECT_EQ(orakel::expansion(r.c, r.word), r.expansion);
  }
}

TEST(CheckerVocabulary, GroupsHoldTheWordsTheirOrdersTake) {
  using orakel::word_group;
  using words = std::vector<std::string_view>;
  struct row {
    word_group g;
    std::string prefix;
    words found;
  };
  // An empty prefix lists the whole group. The two spell groups do not overlap: the words for "S"
  // are split between them, and a combat spell such as Sonnenfeuer is absent from the other list.
  const std::vector<row> rows = {
      {word_group::items_singular, "Schw", {"Schwert"}},
      {word_group::items_plural, "Schw", {"Schwerter"}},
      {word_group::items_plural, "eisen", {"Eisenbarren"}},  // the same in both rows
      {word_group::items_plural, "Holzstae", {"Holzstaemme"}},
      {word_group::items_singular, "Holzstae", {}},
      {word_group::makeable, "S", {"Steinquader", "Schwerter", "Speere"}},
      {word_group::makeable, "Ju", {}},  // a luxury is not made
      {word_group::luxuries_singular, "",
       {"Balsamtopf", "Gewuerzballen", "Juwel", "Myrrhe Saeckchen", "Oel Amphore", "Seidenballen", "Weihrauch Kiste"}},
      {word_group::luxuries_plural, "w", {"Weihrauch Kisten"}},
      {word_group::luxuries_plural, "Schw", {}},
      {word_group::combat_spells, "S", {"Schwarzer Wind", "Schild", "Sonnenfeuer"}},
      {word_group::other_spells, "S", {"Schattenritter", "Sturmwind"}},
      {word_group::other_spells, "Feuer", {}},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.prefix);
    // Comparing whole vectors checks order as well as content, so a missing, extra or doubled word
    // fails.
    EXPECT_EQ(orakel::completions(r.g, r.prefix), r.found);
  }
}

// For every beginning of every word: expansion agrees with the checks'
// own lookup, and the first completion is the expansion.
TEST(CheckerVocabulary, CompletionsBeginWithTheExpansion) {
  for (const auto &[c, id] : classes) {
    for (std::string_view w : orakel::words_of(c))
      for (std::size_t n = 1; n <= w.size(); ++n) {
        const std::string_view prefix = w.substr(0, n);
        SCOPED_TRACE(std::string(prefix));
        const int i = orakel::lookup(id, prefix);
        // The prefix begins at least w itself, so a lookup must succeed. Stopping on -1 also
        // protects the use of i as an index in the next check.
        ASSERT_GE(i, 0);
        // The entry found may stand before w: "BE" taken from BEWACHE gives BENENNE. That is why
        // the expansion is compared with entry i and not with w.
        ASSERT_EQ(orakel::expansion(c, prefix), orakel::table_words(id)[i]);
        const auto all = orakel::completions(c, prefix);
        // front() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(all.empty());
        ASSERT_EQ(all.front(), orakel::expansion(c, prefix));
        for (std::string_view candidate : all) ASSERT_TRUE(orakel::agrees(prefix, candidate));
      }
  }
  for (std::string_view w : orakel::words_of(word_class::item))
    for (std::size_t n = 1; n <= w.size(); ++n) {
      const std::string_view prefix = w.substr(0, n);
      const auto all = orakel::completions(word_class::item, prefix);
      ASSERT_FALSE(all.empty());
      // Beginnings of these two words expand to Bogen, which need not be the first completion.
      // Both spellings are tested because they part after "Langbo". Such prefixes must still have
      // some completion.
      if (!orakel::agrees(prefix, "Langbogen") && !orakel::agrees(prefix, "Langboegen")) {
        ASSERT_EQ(all.front(), orakel::expansion(word_class::item, prefix)) << prefix;
      }
    }
}

TEST(CheckerVocabulary, CompletionsListEveryWordThePrefixBegins) {
  // The list follows the table and not the alphabet: BENENNE stands before BEKLAUE.
  EXPECT_EQ(orakel::completions(word_class::keyword, "BE"),
            (std::vector<std::string_view>{"BENENNE", "BEKLAUE", "BELAGERE", "BESCHREIBE",
                                           "BETRETE", "BEWACHE"}));
  // Singular forms come first, then the plurals, which "ring" begins as well.
  EXPECT_EQ(orakel::completions(word_class::item, "ring"),
            (std::vector<std::string_view>{"Ring der Unsichtbarkeit", "Ring der Macht",
                                           "Ringe der Unsichtbarkeit", "Ringe der Macht"}));
  EXPECT_EQ(orakel::completions(word_class::spell, "Q"), std::vector<std::string_view>{});
  // Unlike expansion, which gives nothing for an empty word, completions offers the whole class.
  EXPECT_EQ(orakel::completions(word_class::direction, ""),
            orakel::words_of(word_class::direction));
}

}  // namespace
