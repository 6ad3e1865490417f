// The checker as a library: random bytes and random orders never crash it,
// its counts agree with the lines it prints, and memory running out ends the
// run the documented way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "checker/orakel.h"

namespace {

std::size_t count(const std::string &text, const std::string &what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Input made of the game's words, numbers, quotes, comments, control bytes
// and arbitrary bytes, so that most paths of the order checks are reached.
std::string random_orders(std::mt19937 &rng) {
  static const std::vector<std::string> words = {
      "PARTEI", "EINHEIT", "NAECHSTER", "TEMP", "MACHE", "ENDE", "GIB", "LIEFERE", "ALLES",
      "SILBER", "PERSONEN", "REKRUTIERE", "KAUFE", "VERKAUFE", "UND", "BOTSCHAFT", "REGION",
      "ADRESSE", "internet:a@b.de", "ZAUBERE", "Teleportation", "Totenruf", "Donnerbeben",
      "KAMPFZAUBER", "ZEIGE", "NACH", "N", "LERNE", "LEHRE", "BENENNE", "BESCHREIBE", "BETRETE",
      "BURG", "SCHIFF", "BAUERN", "Langbogen", "Juwel", "Schwert", "SAMMEL", "SENDE", "TREIBE",
      "FINDE", "HELFE", "NICHT", "STIRB", "PASSWORT", "E", "P", "1", "0", "-5", "70000",
      "\"", "\"a b\"", ";", "_", "\\_", "\t", "\r", "\x1a", "\xff", "\n", "\n\n", "  "};
  std::uniform_int_distribution<int> kind(0, 9), pick(0, static_cast<int>(words.size()) - 1),
      byte(0, 255), len(0, 400);
  std::string s;
  int n = len(rng);
  for (int i = 0; i < n; ++i) {
    int k = kind(rng);
    if (k < 6) {
      s += words[pick(rng)];
      s += ' ';
    } else if (k < 8) {
      s += '\n';
    } else if (k < 9) {
      s += static_cast<char>(byte(rng));
    } else {
      s += std::string(static_cast<std::size_t>(len(rng)) * 3, static_cast<char>('a' + i % 26));
    }
  }
  return s;
}

void check_memory(orakel::checker &c, const std::string &data, unsigned flags) {
  c.out.fd = c.err.fd = -1;
  c.use_stderr = false;
  c.echo_it = flags & 1;
  c.mem_scarce = flags & 2;
  c.show_warnings = !(flags & 4);
  c.orders_file = "mem";
  c.in.open_memory(data);
  c.process_order_file(c.faction_count, c.unit_count);
}

TEST(CheckerRobustness, RandomInputIsReadSafelyAndCountedAsPrinted) {
  std::mt19937 rng(20240601u);
  for (int i = 0; i < 3000; ++i) {
    std::string data = random_orders(rng);
    unsigned flags = static_cast<unsigned>(i) % 8;
    orakel::checker c;
    check_memory(c, data, flags);
    const std::string &out = c.out.buf;
    SCOPED_TRACE("case " + std::to_string(i));
    ASSERT_GE(c.error_count, 0);
    ASSERT_GE(c.warning_count, 0);
    // Every error is printed; warnings unless hidden.
    ASSERT_EQ(count(out, ": Fehler: "), static_cast<std::size_t>(c.error_count));
    if (!(flags & 4))
      ASSERT_EQ(count(out, ": Warnung: "), static_cast<std::size_t>(c.warning_count));
    else
      ASSERT_EQ(count(out, ": Warnung: "), 0u);
    // The bookkeeping is released at the end of every file.
    ASSERT_TRUE(c.units.empty());
    ASSERT_EQ(c.memory_used, 0u);
    ASSERT_LE(c.order_buf.size(), 1023u);
  }
}

// Plain lines are taken whole; every input must read into the same orders
// and line numbers as when each byte is looked at.
TEST(CheckerRobustness, PlainLinesReadAsByteByByte) {
  std::mt19937 rng(99u);
  // Mostly letters and single blanks, now and then a byte that needs care,
  // so that every position within eight bytes is met.
  const std::string alphabet = "aaaaaaaaaaaaaaaa      \n\n\"; _\t\r\x1a\xff\x01";
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 2000);
  const std::vector<std::string> pieces = {
      "BESCHREIBE ", "EINHEIT ", "Wort ", "abcdefghijkl ", "\"Ein langer Text mit Blanks\" ",
      "\"Text;mit Semikolon\"", "\" vorne\" ", "\"hinten \" ", "\"\" ", "; Kommentar",
      "  ", " ", "\"offen ", "\t", "x_y ", "a\\_b ", "\"zwei  Blanks\" ", "12345678 "};
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  for (int i = 0; i < 6000; ++i) {
    std::string data;
    if (i % 3 == 1) {
      data = random_orders(rng);
    } else if (i % 3 == 2) {
      for (int n = length(rng); n > 0; --n) data += alphabet[letter(rng)];
    } else {
      // Lines of words and quotations, long enough for runs of eight bytes.
      for (int n = length(rng) / 8; n > 0; --n) {
        data += pieces[piece(rng)];
        if (letter(rng) % 4 == 0) data += '\n';
      }
    }
    orakel::checker fast, slow;
    slow.line_shortcut = false;
    fast.in.open_memory(data);
    slow.in.open_memory(data);
    for (int n = 0;; ++n) {
      bool a = fast.get_order(), b = slow.get_order();
      ASSERT_EQ(a, b) << "case " << i << " order " << n;
      ASSERT_EQ(fast.order_buf, slow.order_buf) << "case " << i << " order " << n;
      ASSERT_EQ(fast.line_no, slow.line_no) << "case " << i << " order " << n;
      if (!a) break;
    }
  }
}

// The words of an order by the rule itself: blanks skipped, at most 511
// characters up to the next blank, '_' a blank except right after a
// backslash, which then becomes the '_'.
std::vector<std::string> words_by_rule(const std::string &order) {
  std::vector<std::string> words;
  std::size_t i = 0;
  for (;;) {
    while (i < order.size() && order[i] == ' ') ++i;
    std::string w;
    while (i < order.size() && order[i] != ' ' && w.size() < 511) {
      const char c = order[i++];
      if (c == '_' && !w.empty() && w.back() == '\\')
        w.back() = '_';
      else
        w += c == '_' ? ' ' : c;
    }
    if (w.empty()) return words;
    words.push_back(w);
  }
}

TEST(CheckerRobustness, WordsReadAsTheRuleSays) {
  std::mt19937 rng(31u);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABC  ____\\\\\x01\xff";
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 1023), shape(0, 3);
  for (int i = 0; i < 4000; ++i) {
    std::string order;
    const int n = length(rng);
    const int kind = shape(rng);
    for (int j = 0; j < n; ++j) {
      // Short words, long runs without a blank (beyond 16 and 511 bytes),
      // or any mix, so that word ends fall at every place of a 16-byte scan.
      char c = alphabet[letter(rng)];
      if (kind == 1 && c == ' ' && letter(rng) % 8) c = 'x';
      if (kind == 2) c = j % 600 == 599 ? ' ' : (j % 7 ? 'y' : '_');
      order += c;
    }
    orakel::checker c;
    c.order_buf.assign(order);
    std::vector<std::string> got;
    for (std::string_view w = c.igetstr(0); !w.empty(); w = c.getstr()) {
      got.emplace_back(w);
      ASSERT_LE(got.size(), order.size()) << "case " << i;
    }
    ASSERT_EQ(got, words_by_rule(order.substr(0, 1023))) << "case " << i;
  }
}

// The first entry that the word begins, ignoring the case of ASCII letters.
int linear_find(const std::string_view *table, int count, std::string_view w) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  if (w.empty()) return -1;
  for (int i = 0; i < count; ++i) {
    if (w.size() > table[i].size()) continue;
    std::size_t j = 0;
    while (j < w.size() && lower(static_cast<unsigned char>(w[j])) ==
                               lower(static_cast<unsigned char>(table[i][j])))
      ++j;
    if (j == w.size()) return i;
  }
  return -1;
}

TEST(CheckerRobustness, TableLookupsMatchALinearSearch) {
  struct table {
    const std::string_view *entries;
    int count;
    int (orakel::checker::*find)(std::string_view) const;
  };
  const std::vector<table> tables = {
      {orakel::keywords, orakel::MAXKEYWORDS, &orakel::checker::findkeyword},
      {orakel::parameters, orakel::MAXPARAMS, &orakel::checker::findparam},
      {orakel::options, orakel::MAXOPTIONS, &orakel::checker::findoption},
      {orakel::skillnames, orakel::MAXSKILLS, &orakel::checker::findskill},
      {orakel::directions, orakel::MAXDIRECTIONS, &orakel::checker::finddirection},
      {orakel::shiptypes, orakel::MAXSHIPS, &orakel::checker::findshiptype},
      {orakel::spellnames, orakel::MAXSPELLS, &orakel::checker::findspell},
      {orakel::itemnames[0], orakel::MAXITEMS, nullptr},
      {orakel::itemnames[1], orakel::MAXITEMS, nullptr},
  };
  // Every beginning of every entry of every table, in mixed case, with a
  // byte changed or added now and then, and some words of no table.
  std::mt19937 rng(5u);
  std::vector<std::string> words = {"", "0", "12", "-5", "\xe1", "Stra\xe1\x65nbau", "x", "Q",
                                    std::string(40, 'e'), std::string("LER\0NE", 6)};
  for (const auto &t : tables)
    for (int i = 0; i < t.count; ++i)
      for (std::size_t n = 1; n <= t.entries[i].size() + 1; ++n) {
        std::string w(t.entries[i].substr(0, n));
        for (char &ch : w)
          if (rng() % 2 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (n > t.entries[i].size()) w += "abc@"[rng() % 4];
        if (rng() % 5 == 0) w[rng() % w.size()] = "a@[`{\x80"[rng() % 6];
        words.push_back(w);
      }
  for (const auto &w : words) {
    // In the word buffer, as the checks see it (a blank travels as '_'),
    // and as a text from elsewhere.
    std::string in_order = w;
    bool one_word = in_order.find_first_of("_\\") == std::string::npos;
    for (char &ch : in_order)
      if (ch == ' ') ch = '_';
    orakel::checker c;
    c.order_buf.assign(in_order);
    if (one_word) {
      ASSERT_EQ(c.igetstr(0), w);
    }
    for (const auto &t : tables) {
      const int expected = linear_find(t.entries, t.count, w);
      SCOPED_TRACE("word '" + w + "' in the table beginning with " + std::string(t.entries[0]));
      ASSERT_EQ(orakel::findstr(t.entries, w, t.count), expected);
      if (t.find) {
        ASSERT_EQ((c.*t.find)(w), expected);
        if (one_word) {
          ASSERT_EQ((c.*t.find)(c.word), expected);
        }
      }
    }
  }
}

TEST(CheckerRobustness, RandomBytesAreReadSafely) {
  std::mt19937 rng(7u);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 3000);
  for (int i = 0; i < 1500; ++i) {
    std::string data = "PARTEI 1 x\nEINHEIT 1\n";
    int n = len(rng);
    for (int j = 0; j < n; ++j) data += static_cast<char>(byte(rng));
    orakel::checker c;
    check_memory(c, data, static_cast<unsigned>(i) % 4);
    ASSERT_EQ(count(c.out.buf, ": Fehler: "), static_cast<std::size_t>(c.error_count));
    ASSERT_EQ(c.faction_count, 1);
  }
}

TEST(CheckerRobustness, RunningOutOfMemoryEndsWithStatusOne) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "orakel_memory_test.txt").string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "PARTEI 1 pw\n";
    for (int i = 1; i <= 200; ++i) f << "EINHEIT " << i << "\nARBEITEN\n";
    f << "NAECHSTER\n";
  }
  orakel::checker c;
  c.out.fd = c.err.fd = -1;
  c.memory_limit = 1000;  // room for a few records' copies only
  int status = c.run({"orakel", "-s", "-q", path});
  EXPECT_EQ(status, 1);
  const std::string tail = "Kein freier Speicher mehr.\n";
  ASSERT_GE(c.out.buf.size(), tail.size());
  EXPECT_EQ(c.out.buf.substr(c.out.buf.size() - tail.size()), tail);
  EXPECT_EQ(c.out.buf.find("Es wurden Befehle"), std::string::npos);

  orakel::checker low;  // -m takes no memory for records
  low.out.fd = low.err.fd = -1;
  low.memory_limit = 1000;
  EXPECT_EQ(low.run({"orakel", "-s", "-q", "-m", path}), 0);
  std::remove(path.c_str());
}

}  // namespace
