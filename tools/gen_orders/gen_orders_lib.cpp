/*
 * Builds an orders text in memory from a seeded random generator. One writer holds both the
 * growing text and the generator, so a draw depends on the draws before it, and adding or
 * reordering one changes the rest of the output. generate goes party by party and unit by unit,
 * taking one long order per unit from long_order and filling up with lines from short_order.
 */
#include <random>
#include <vector>

#include "gen_orders.h"

namespace gen_orders {

namespace {

// The functions below index these tables with literal sizes: 10 for skills, 7 for luxuries, 6 for
// goods and dirs. A shortened table needs its number changed too, or the index runs past the end.
const char *const skills[] = {"Reiten", "Taktik", "Bergbau", "Holzfaellen", "Handeln",
                              "Tarnung", "Wahrnehmung", "Schiffsbau", "Segeln", "Magie"};
const char *const luxuries[] = {"Balsam", "Gewuerz", "Juwel", "Myrrhe", "Oel", "Seide",
                                "Weihrauch"};
const char *const goods[] = {"Schwert", "Pferd", "Holz", "Eisen", "Bogen", "Kettenhemd"};
const char *const dirs[] = {"Norden", "Sueden", "Osten", "Westen", "N", "O"};

struct writer {
  std::string out;
  std::mt19937 rng;
  explicit writer(std::uint32_t seed) : rng(seed) {}
  // Gives 0 to n - 1, so n must be at least 1. The standard fixes the numbers of mt19937 but not
  // those of the distribution; another library may turn the same seed into another text.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  void line(const std::string &s) { out += s, out += '\n'; }
  std::string num(int lo, int hi) {
    return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng));
  }
};

// One of the unit's long orders.
std::string long_order(writer &w) {
  switch (w.pick(8)) {
    case 0: return std::string("LERNE ") + skills[w.pick(10)];
    case 1: return "ARBEITEN";
    case 2: {
      std::string s = "NACH";
      for (int i = 0, n = 1 + w.pick(4); i < n; ++i) s += std::string(" ") + dirs[w.pick(6)];
      return s;
    }
    case 3: return "TREIBE " + w.num(10, 2000);
    case 4: return "KAUFE " + w.num(1, 30) + " " + luxuries[w.pick(7)];
    case 5: return "MACHE " + w.num(1, 20) + " " + goods[w.pick(6)];
    case 6: return "LEHRE " + w.num(1, 9999) + " " + w.num(1, 9999);
    default: return "UNTERHALTEN";
  }
}

// One of the unit's other orders.
std::string short_order(writer &w) {
  switch (w.pick(12)) {
    case 0: return "GIB " + w.num(1, 9999) + " " + w.num(1, 500) + " SILBER";
    case 1: return "GIB " + w.num(1, 9999) + " " + w.num(1, 5) + " " + goods[w.pick(6)];
    case 2: return "BENENNE EINHEIT \"Die Wache von " + w.num(1, 99) + "\"";
    case 3: return "BESCHREIBE EINHEIT \"Eine Gruppe muede wirkender Leute in grauen "
                   "Maenteln, die schweigend ihrer Arbeit nachgehen und nur selten "
                   "aufblicken.\"";
    case 4: return "KAEMPFE HINTEN";
    case 5: return "BEWACHE";
    case 6: return "; Notiz des Spielers: " + w.num(1, 100000);
    case 7: return "BOTSCHAFT AN EINHEIT " + w.num(1, 9999) + " \"Wir treffen uns im Norden.\"";
    case 8: return "REKRUTIERE " + w.num(1, 5);
    case 9: return "KONTAKTIERE " + w.num(1, 9999);
    case 10: return "HELFE " + w.num(1, 300);
    default: return std::string("ZEIGE ") + (w.pick(2) ? "Feuerball" : "Heilung");
  }
}

}  // namespace

std::string generate(const settings &s) {
  writer w(s.seed);
  w.out.reserve(static_cast<std::size_t>(s.units) * static_cast<std::size_t>(s.orders_per_unit) * 28);
  w.line("; Befehle, erzeugt fuer Messungen");
  int unit_no = 1;
  const int parties = s.parties < 1 ? 1 : s.parties;
  for (int p = 0; p < parties; ++p) {
    w.line("PARTEI " + std::to_string(p + 1) + " \"geheim" + std::to_string(p) + "\"");
    // The first parties take the remainder: 11 units for 3 parties give 4, 4 and 3.
    int units = s.units / parties + (p < s.units % parties ? 1 : 0);
    for (int u = 0; u < units; ++u, ++unit_no) {
      // Unit numbers are 16-bit values in these orders: keep them below 32768.
      w.line("EINHEIT " + std::to_string((unit_no - 1) % 32000 + 1));
      int lines = s.orders_per_unit;
      // Every twentieth unit makes a TEMP unit and pays for its recruits.
      if (u % 20 == 0 && lines >= 6) {
        // u restarts with each party, and so do the TEMP numbers: u = 0, 20 and 40 give 1, 2 and
        // 3.
        std::string t = std::to_string(u / 20 % 30000 + 1);
        w.line("MACHE TEMP " + t);
        w.line("REKRUTIERE 2");
        w.line("LERNE Reiten");
        w.line("ENDE");
        w.line("GIB TEMP " + t + " 100 SILBER");
        // The five lines count against the unit's share; the test for at least 6 leaves one for
        // the long order.
        lines -= 5;
      }
      w.line(long_order(w));
      for (int i = 1; i < lines; ++i) w.line(short_order(w));
    }
    w.line("NAECHSTER");
  }
  return w.out;
}

}  // namespace gen_orders
