// The order reader on random input: plain lines taken whole read as byte by
// byte, and words come out as the rule says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "checker/order_reader.h"
#include "random_orders.h"

namespace {

// Plain lines are taken whole; every input must read into the same orders,
// line numbers and words as when each byte is looked at.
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
      data = orakel_test::random_orders(rng);
    } else if (i % 3 == 2) {
      for (int n = length(rng); n > 0; --n) data += alphabet[letter(rng)];
    } else {
      // Lines of words and quotations, long enough for runs of eight bytes.
      for (int n = length(rng) / 8; n > 0; --n) {
        data += pieces[piece(rng)];
        if (letter(rng) % 4 == 0) data += '\n';
      }
    }
    // From memory, which is read no further than it goes, and from a file
    // descriptor, whose block the reader owns.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ASSERT_EQ(::write(pipe_fds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(pipe_fds[1]);
    orakel::order_reader fast, from_fd, slow;
    slow.set_line_shortcut(false);
    fast.open_memory(data);
    from_fd.open_fd(pipe_fds[0]);
    slow.open_memory(data);
    for (orakel::order_reader *r : {&fast, &from_fd}) {
      slow.open_memory(data);
      for (int n = 0;; ++n) {
        bool a = r->get_order(), b = slow.get_order();
        ASSERT_EQ(a, b) << "case " << i << " order " << n;
        ASSERT_EQ(r->order(), slow.order()) << "case " << i << " order " << n;
        ASSERT_EQ(r->line_no(), slow.line_no()) << "case " << i << " order " << n;
        // And into the same words, however each reader keeps them.
        for (std::string_view w = r->igetstr(0), v = slow.igetstr(0);; w = r->getstr(), v = slow.getstr()) {
          ASSERT_EQ(w, v) << "case " << i << " order " << n;
          if (w.empty()) break;
        }
        if (!a) break;
      }
    }
    ::close(pipe_fds[0]);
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
    orakel::order_reader c;
    c.set_order(order);
    std::vector<std::string> got;
    for (std::string_view w = c.igetstr(0); !w.empty(); w = c.getstr()) {
      got.emplace_back(w);
      ASSERT_LE(got.size(), order.size()) << "case " << i;
    }
    ASSERT_EQ(got, words_by_rule(order.substr(0, 1023))) << "case " << i;
  }
}

}  // namespace
