// Writes a large, valid computer report (version 6.0, code page 437, CR LF):
// a square of regions with own and foreign units, talents, items, magic
// items, spells, castles, ships and message sections with income lines.
//
//   gen_report [-w width] [-h height] [-o own_per_region] [-f foreign_per_region]
//              [-t turn] [-s seed] [file]
//
// Without a file name the report goes to standard output.  The defaults give
// 100 x 100 regions and 50,000 units.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Own_Party = 17;
// Unit numbers and counts are ints; ten million units is a report of some 6 GB.
constexpr long long Max_Units = 10'000'000;

// main checks the ranges before use; the code below relies on width and height of at least 1,
// since both go to Random::Below.
struct Options {
  int width = 100;
  int height = 100;
  int own = 2;
  int foreign = 3;
  int turn = 37;
  uint32_t seed = 4711;
  const char* file = nullptr;
};

// A small deterministic generator, so that a seed always gives the same file.
struct Random {
  // Must not be 0: the shifts and xors would then give 0 for ever. The + 1 sees to that for seed
  // 0, and the 64-bit product of two 32-bit numbers plus 1 cannot wrap.
  uint64_t state;
  explicit Random(uint32_t seed) : state(seed * 2654435761ull + 1) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
  // Gives 0 to n - 1; n must be positive, as 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// Collects lines in memory and writes them in blocks of about one megabyte. It does not own the
// file: its destructor writes the rest, so it has to be gone before the file is closed.
class Writer {
 public:
  explicit Writer(FILE* f) : f_(f) { buf_.reserve(1 << 20); }
  ~Writer() { Flush(); }
  void Line(const std::string& s) {
    buf_ += s;
    buf_ += "\r\n";
    if (buf_.size() > (1u << 20)) Flush();
  }
  void Quoted(const std::string& s) { Line("\"" + s + "\""); }
  void Value(long v, const char* comment) { Line(std::to_string(v) + " ;" + comment); }
  // A write that fails (a full disk) ends the run at once instead of going on
  // to produce gigabytes that cannot be stored.
  void Flush() {
    if (!buf_.empty() && fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) {
      std::perror("gen_report: write failed");
      std::exit(1);
    }
    buf_.clear();
  }

 private:
  FILE* f_;
  std::string buf_;
};

// Code page 437 bytes for the umlauts in names.
const char* const ae = "\x84";
const char* const oe = "\x94";
const char* const ue = "\x81";

const char* const Terrains[] = {"Berge", "Ebene", "Gletscher", "Hochland", "Sumpf", "Wald", "Wueste"};
const char* const Syllables[] = {"Kor", "nau", "Eich", "en", "rod", "Stein", "feld", "Mar", "bach",
                                 "Wol", "fen", "Tal", "burg", "See", "heim", "Grau", "dorf", "Ul"};
const char* const Races[] = {"Menschen", "Elfen", "Zwerge", "Orks", "Halblinge", "Goblins"};
const char* const Ship_Types[] = {"Karavelle", "Trireme", "Drachenschiff", "Langboot", "Boot"};
const char* const Magic[] = {"Ring der Macht", "Runenschwert", "Schildstein", "Amulett des Todes",
                             "Zauberstab der Blitze"};
const int Talent_Count = 23;
const int Item_Count = 19;

// Depends on the position alone, so a region's neighbours can name it before or after its own
// block and get the same name. Region (1,0) has h = 7919: 7919 % 18 = 17 gives "Ul", 439 % 18 = 7
// gives "Mar", and the case changes make it "Ulmar".
std::string Region_Name(int x, int y) {
  // Coordinates of -1 occur for neighbours outside the square; as unsigned the value still gives
  // valid indexes.
  unsigned h = static_cast<unsigned>(x * 7919 + y * 104729);
  std::string s = Syllables[h % 18];
  s += Syllables[(h / 18) % 18];
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s.substr(0, 15);
}

// Ocean on roughly one region in six, always along the left column.
bool Is_Ocean(int x, int y) { return x == 0 || ((x * 31 + y * 17) % 6) == 0; }

// Also a function of the position only. (1,0) is no ocean, as 31 % 6 = 1, and 13 % 7 = 6 picks
// "Wueste".
const char* Terrain_At(int x, int y) {
  if (Is_Ocean(x, y)) return "Ozean";
  return Terrains[static_cast<unsigned>(x * 13 + y * 7) % 7];
}

void Header(Writer& w, const Options& o, Random& r, int regions) {
  w.Line("VERSION 6.0");
  w.Line("PARTEI " + std::to_string(Own_Party));
  w.Value(o.turn, "Runde");
  w.Quoted(std::string("Abgabetermin f") + ue + "r den n" + ae + "chsten Zug: Sonntag, 12 Uhr");
  w.Quoted("geheim");
  struct Section {
    const char* key;
    int lines;
  };
  const Section sections[] = {{"FEHLER", 20},      {"WARNUNGEN", 20},  {"MELDUNGEN", 200},
                              {"KAEMPFE", 40},     {"EREIGNISSE", 80}, {"EINKOMMEN", 300},
                              {"HANDEL", 100},     {"PRODUKTION", 200}, {"BEWEGUNGEN", 200},
                              {"ZAUBER", 10},      {"TRAENKE", 5},     {"ALLIIERTE", 3},
                              {"ADRESSEN", 30}};
  for (const auto& s : sections) {
    w.Line(s.key);
    for (int i = 0; i < s.lines; ++i) {
      // The + 1 keeps the bound above 0 when there are no own units. The defaults draw from 1 to
      // 10000 * 2 + 1 = 20001.
      int unit = 1 + r.Below(regions * o.own + 1);
      std::string who = "Einheit (" + std::to_string(unit) + ")";
      std::string k = s.key;
      if (k == "EINKOMMEN") {
        switch (i % 4) {
          case 0: w.Quoted(who + " verdient als Entertainer " + std::to_string(20 + r.Below(200)) + " Silber."); break;
          case 1: w.Quoted(who + " treibt " + std::to_string(50 + r.Below(500)) + " Silber an Steuern ein."); break;
          case 2: w.Quoted(who + " zahlt " + std::to_string(10 + r.Below(90)) + " Silber Unterhalt."); break;
          default: w.Quoted(who + " verdient " + std::to_string(r.Below(300)) + " Silber durch Arbeit."); break;
        }
      } else if (k == "HANDEL") {
        if (i % 2)
          w.Quoted(who + " kauft 3 Juwelen f" + ue + "r $" + std::to_string(100 + r.Below(200)) + ".");
        else
          w.Quoted(who + " verkauft 4 Seidenballen f" + ue + "r $" + std::to_string(200 + r.Below(300)) + ".");
      } else if (k == "ZAUBER") {
        // Each spell takes two rounds, first its number, then its text, so 10 lines make five
        // spells numbered 1 to 5.
        if (i % 2 == 0) w.Line(std::to_string(1 + i / 2));
        else w.Quoted("Spruch " + std::to_string(i) + ": Ein Zauber mit einer etwas l" + ae +
                      "ngeren Beschreibung, die auf mehrere Zeilen umbrochen werden muss.");
      } else if (k == "ALLIIERTE") {
        w.Line(std::to_string(20 + i));
        w.Quoted("Partei " + std::to_string(20 + i));
      } else {
        w.Quoted(who + " in Region (" + std::to_string(r.Below(o.width)) + "," +
                 std::to_string(r.Below(o.height)) + "): eine Meldung der Runde, lang genug, um " +
                 "bei zweiundsiebzig Zeichen umbrochen zu werden, mit " + std::to_string(i) + " Silber.");
      }
    }
  }
}

// Writes one region block: values, four neighbours, prices on land, units, then castle and ship.
// next_unit and next_object come by reference and run on from region to region, which keeps the
// numbers unique in the report; castles and ships share one sequence.
void Region(Writer& w, const Options& o, Random& r, int x, int y, int& next_unit, int& next_object) {
  const char* terrain = Terrain_At(x, y);
  bool ocean = Is_Ocean(x, y);
  w.Line("REGION " + std::to_string(x) + " " + std::to_string(y));
  w.Quoted(ocean ? "Ozean" : Region_Name(x, y));
  w.Quoted(ocean ? "" : "Eine Region mit Feldern, Weiden und einem Bach, der zum Meer hin flie\xe1t und Fische f" +
                            std::string(ue) + "hrt.");
  w.Quoted(terrain);
  // Several later values derive from peasants and silver: 1000 peasants with a factor of 15 have
  // 15000 silver, 1500 tax, 750 for entertainment, 500 workplaces, 10 luxury demand and 25
  // recruits.
  int peasants = ocean ? 0 : 500 + r.Below(5000);
  int silver = peasants * (10 + r.Below(20));
  w.Value(ocean ? 0 : r.Below(600), "B\x84ume");
  w.Value(peasants, "Bauern");
  w.Value(silver, "Silber");
  w.Value(ocean ? 0 : r.Below(200), "Pferde");
  // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
  // final e would join \xe1.
  w.Value(ocean ? 0 : r.Below(101), "Stra\xe1""e");
  w.Value(11 + r.Below(4), "Lohn");
  w.Value(silver / 10, "Steuern");
  w.Value(silver / 20, "Unterhaltung");
  w.Value(peasants / 2, "Arbeitspl\x84tze");
  w.Value(0, "Nachfrage");
  w.Value(peasants / 100, "Luxusnachfrage");
  w.Value(peasants / 40, "Rekruten");
  // nx and ny are read with the same k, so the order (y - 1, y + 1, x + 1, x - 1) must match in
  // both. Neighbours beyond the edge are named too, though they get no block.
  const int nx[4] = {x, x, x + 1, x - 1};
  const int ny[4] = {y - 1, y + 1, y, y};
  for (int k = 0; k < 4; ++k) {
    bool o2 = Is_Ocean(nx[k], ny[k]);
    w.Quoted((o2 ? std::string("Ozean") : Region_Name(nx[k], ny[k])) + " (" + std::to_string(nx[k]) + "," +
             std::to_string(ny[k]) + ")");
    w.Quoted(Terrain_At(nx[k], ny[k]));
  }
  if (!ocean) {
    w.Line("PREISE");
    int offered = r.Below(7);
    for (int g = 0; g < 7; ++g) {
      int p = 20 + r.Below(80);
      // One of the seven prices, at the drawn place, is written negative. p is at least 20, so the
      // sign is never lost in a zero.
      w.Value(g == offered ? -p : p, "Preis");
    }
  }
  // 0 means none, which works because object numbers start at 1. Castles stand on land only; a
  // ship can lie in any region.
  int castle = 0, ship = 0;
  if (!ocean && r.Below(4) == 0) castle = next_object++;
  if (r.Below(5) == 0) ship = next_object++;
  // Kept for the castle and ship blocks, as the loop moves next_unit on: the unit with u = 0 is in
  // the castle, the one with u = 1 on the ship. If it is 41, the castle names 41 and the ship 42.
  int first_unit = next_unit;
  for (int u = 0; u < o.own + o.foreign; ++u) {
    bool own = u < o.own;
    int no = next_unit++;
    int party = own ? Own_Party : 100 + r.Below(50);
    w.Line("EINHEIT " + std::to_string(no));
    w.Quoted((own ? "Eigene Einheit " : "Fremde Einheit ") + std::to_string(no));
    w.Quoted(u % 2 ? "" : "Eine Einheit mit einer Beschreibung, die l\x84nger ist als eine Zeile der Anzeige und umbrochen wird.");
    w.Value(party, "Partei");
    w.Quoted(own ? "Die Generierten" : "Partei " + std::to_string(party));
    w.Value(1 + r.Below(50), "Personen");
    w.Quoted(Races[r.Below(6)]);
    w.Value(castle && u == 0 ? castle : 0, "Burg");
    w.Value(ship && u == 1 ? ship : 0, "Schiff");
    w.Value(r.Below(4) == 0 ? 1 : 0, "bewacht");
    if (own) {
      w.Value(r.Below(3) ? r.Below(5000) : 0, "Silber");
      w.Value(r.Below(3), "Status");
      w.Quoted(u == 0 ? "ARBEITE" : "LERNE Taktik");
      w.Line("TALENTE");
      for (int t = 0; t < Talent_Count; ++t) w.Value(r.Below(4) == 0 ? 30 * (1 + r.Below(20)) : 0, "Talent");
      if (r.Below(8) == 0) {
        w.Line("SPRUECHE");
        w.Quoted("Feuerball");
        w.Quoted("Sturmwind");
      }
    }
    // Own units always show their items, foreign ones in about one case of four. The MAGISCHES
    // line stands even when no magic item follows.
    if (own || r.Below(4) == 0) {
      w.Line("GEGENSTAENDE");
      for (int t = 0; t < Item_Count; ++t) w.Value(r.Below(5) == 0 ? 1 + r.Below(40) : 0, "Gegenstand");
      w.Line("MAGISCHES");
      if (r.Below(10) == 0) w.Line("1 \"" + std::string(Magic[r.Below(5)]) + "\"");
    }
  }
  if (castle) {
    w.Line("BURG " + std::to_string(castle));
    w.Quoted("Burg " + std::to_string(castle));
    w.Quoted("Hohe Mauern.");
    w.Value(1 + r.Below(2000), "Gr\x94\xe1""e");
    w.Value(first_unit, "Burgherr");
    w.Value(o.own > 0 ? Own_Party : 100, "Partei");
  }
  if (ship) {
    w.Line("SCHIFF " + std::to_string(ship));
    w.Quoted("Schiff " + std::to_string(ship));
    w.Quoted("");
    w.Quoted(Ship_Types[r.Below(5)]);
    w.Value(50 + r.Below(51), "Zustand");
    w.Value(first_unit + 1, "Kapit\x84n");
    w.Value(o.own > 1 ? Own_Party : 100, "Partei");
  }
}

// Moves i on to the value it reads, so main's loop skips it. False means the value is absent, and
// out stays as it was; text that does not start with a number gives 0.
bool Arg_Int(int& i, int argc, char** argv, int& out) {
  if (i + 1 >= argc) return false;
  out = std::atoi(argv[++i]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    int v = 0;
    bool ok = true;
    if (a == "-w") ok = Arg_Int(i, argc, argv, o.width);
    else if (a == "-h") ok = Arg_Int(i, argc, argv, o.height);
    else if (a == "-o") ok = Arg_Int(i, argc, argv, o.own);
    else if (a == "-f") ok = Arg_Int(i, argc, argv, o.foreign);
    else if (a == "-t") ok = Arg_Int(i, argc, argv, o.turn);
    else if (a == "-s") {
      ok = Arg_Int(i, argc, argv, v);
      o.seed = static_cast<uint32_t>(v);
    } else if (!a.empty() && a[0] != '-') o.file = argv[i];
    else ok = false;
    if (!ok) {
      std::fprintf(stderr,
                   "usage: gen_report [-w width] [-h height] [-o own_per_region] [-f foreign_per_region]\n"
                   "                  [-t turn] [-s seed] [file]\n"
                   "The defaults give 100 x 100 regions with 2 own and 3 foreign units each.\n");
      return 2;
    }
  }
  // The sides are tested before the product, which is worked out in 64 bits: at most 25 million
  // regions times some 4.3 billion units, which still fits. Past this test the int unit numbers
  // cannot overflow.
  if (o.width < 1 || o.height < 1 || o.own < 0 || o.foreign < 0 || o.turn < 1 || o.width > 5000 ||
      o.height > 5000 ||
      static_cast<long long>(o.width) * o.height * (static_cast<long long>(o.own) + o.foreign) > Max_Units) {
    std::fprintf(stderr, "gen_report: sizes out of range (at most 5000 x 5000 regions and %lld units)\n",
                 Max_Units);
    return 2;
  }
  FILE* f = o.file ? std::fopen(o.file, "wb") : stdout;
  if (!f) {
    std::perror(o.file);
    return 1;
  }
  {
    // The block ends the Writer's life here, so that its last lines reach the file before the
    // flush and close below.
    Writer w(f);
    Random r(o.seed);
    Header(w, o, r, o.width * o.height);
    int next_unit = 1, next_object = 1;
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x) Region(w, o, r, x, y, next_unit, next_object);
  }
  // A write that failed (a full disk) is reported, also on standard output.
  bool failed = std::fflush(f) != 0 || std::ferror(f);
  // fclose writes out what is still buffered, so its failure counts; standard output stays open.
  if (o.file && std::fclose(f) != 0) failed = true;
  if (failed) {
    std::perror(o.file ? o.file : "gen_report");
    return 1;
  }
  return 0;
}
