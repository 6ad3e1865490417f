/*
 * Builds a text by appending up to 400 random pieces, each a listed word, a line break, a single
 * byte or a long run of one letter. All choices come from the caller's generator, so a failing
 * text can be made again from the same generator state.
 */
#include "random_orders.h"

#include <vector>

namespace orakel_test {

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
    // Of ten equally likely values six give a word, two a line break, one a byte and one a run.
    int k = kind(rng);
    if (k < 6) {
      s += words[pick(rng)];
      s += ' ';
    } else if (k < 8) {
      s += '\n';
    } else if (k < 9) {
      s += static_cast<char>(byte(rng));
    } else {
      // Up to 1200 copies of one letter, longer than the 1023 characters the fuzz target accepts
      // for a stored order; a drawn length of 0 adds nothing.
      s += std::string(static_cast<std::size_t>(len(rng)) * 3, static_cast<char>('a' + i % 26));
    }
  }
  return s;
}

}  // namespace orakel_test
