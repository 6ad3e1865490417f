/*
 * Builds orders for the player's units in two independent runs over the shared World buffers and
 * lists. The delivery run takes each region in turn, first strips its generated orders and gathers
 * its requests, then matches these against the units' stocks and appends GIB orders, keeping a
 * list of what stayed open. The command run walks the unit comments, goes to the unit each '$'
 * comment belongs to and lets Scout choose between doing nothing, earning silver and moving one
 * step. Moving a list overwrites the buffer behind it, so both runs save position and buffers
 * first and put them back before they finish.
 */
#include "client/orders/autoorders.h"

#include <algorithm>
#include <memory>
#include <random>

#include "client/orders/comments.h"
#include "client/orders/orderedit.h"
#include "client/orders/ordersfile.h"
#include "client/store/heapmana.h"
#include "client/store/numbers.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "client/views/browse.h"
#include "client/views/navigation.h"
#include "platform/cp437.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/scope_guard.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TAuto_Orders Auto_Orders;

void Auto_Orders_Init() { Auto_Orders = TAuto_Orders{}; }

std::string_view Direction_Name(uint8_t dir) {
  static constexpr std::string_view names[] = {"Norden", "Sueden", "Westen", "Osten", "unbekannt"};
  // Values above Dir_None are cut down to it, so an out-of-range direction reads "unbekannt"
  // instead of indexing past the table.
  return names[std::min<int>(dir, Dir_None)];
}

namespace {

bool Starts_With(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// An order line as the requests are read from it: upper-cased (umlauts
// too), blanks removed at both ends and runs of blanks made one.
std::string Normalised(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : Trim(line)) {
    // Trim has already removed leading blanks, so the test on the last character written is
    // enough: "GIB  12   5" becomes "GIB 12 5".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += static_cast<char>(Upper_437(static_cast<uint8_t>(c)));
  }
  return out;
}

bool Is_Order_Line(const TText_Line& line) {
  return line.size() >= 1 && static_cast<uint8_t>(line.text[0]) == Item_Befehl;
}

// The text of the first line of an item in a unit's lines (the list's
// position changes), or nothing.
bool Item_Line(THMListe* lines, uint8_t code, std::string& text) {
  // On success the list stays on the line found and World.Attribut holds it. The text comes back
  // without its leading item code byte and in its original case; on failure `text` is left
  // untouched.
  if (!lines) return false;
  for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
    const TText_Line& l = World.Attribut;
    if (l.size() >= 1 && static_cast<uint8_t>(l.text[0]) == code) {
      text = std::string(l.View().substr(1));
      return true;
    }
  }
  return false;
}

// An abbreviated item name: the first entry of the table whose upper-cased
// name begins with the text.  No text names no item (it would begin every
// name and so ask for the order lines, "Befehl").
const TItem* Item_By_Prefix(std::string_view text) {
  if (text.empty()) return nullptr;
  for (const TItem& it : Item_Table)
    if (Starts_With(Upper_437(it.Name), text)) return &it;
  return nullptr;
}

// The position of LRegion and the region and unit buffers, put back at the
// end of a run over the regions.
struct Region_Position {
  // 0 stands for "no list" and makes Restore leave the position alone. The two buffers are copied
  // by their initialisers, so an object must be created before the first move of LRegion.
  int32_t rec = 0;
  TRegion region = World.Region;
  TEinheit unit = World.Einheit;
  Region_Position() {
    if (World.LRegion) rec = World.LRegion->RecNo();
  }
  void Restore() const {
    THMListe* L = World.LRegion;
    // The list is moved first because Go loads the record into World.Region; copying the saved
    // buffers afterwards brings back exactly what they held, even where that differs from the
    // stored record.
    if (L && rec >= 1 && rec <= L->Count()) L->Go(rec);
    World.Region = region;
    World.Einheit = unit;
  }
};

// Writes the unit buffer back to the record `rec` of a unit list.
void Store_Unit(THMListe* units, int32_t rec) {
  if (!units || rec < 1 || rec > units->Count()) return;
  // Go overwrites World.Einheit with the stored record, so the changed unit is kept aside and put
  // back into the buffer before Replace writes it.
  const TEinheit unit = World.Einheit;
  units->Go(rec);
  World.Einheit = unit;
  units->Replace();
}

std::string Request_Key(const void* record) {
  const auto* r = static_cast<const TRequest*>(record);
  // Fixed widths make the text order equal the numeric order: item 7 with Seq 12 gives
  // "007000000012", which sorts before item 10. Seq is never repeated within a run, so no two keys
  // are equal.
  return Zero_Pad(r->Item, 3) + Zero_Pad(r->Seq, 9);
}

// ------------------------------------------------------------ delivery

struct Delivery {
  TRequest request;
  // The list works on the address of `request`, so that member has to be declared before it and
  // live as long. The same holds for `problem` and the list made in the constructor.
  THMSortListe requests{THM_Kind::SR, &request, sizeof(TRequest), Request_Key};
  TText_Line problem;
  std::unique_ptr<THMListe> problems;
  std::string region_name;
  bool header_written = false;
  int32_t seq = 0;

  Delivery() {
    HM_Set_Name("Undurchfuehrbare Anforderungen");
    problems = std::make_unique<THMListe>(THM_Kind::US, &problem, 256);
  }

  void Problem(const std::string& text) {
    // The heading is written only with a region's first problem, so regions without problems do
    // not show up in the list. Auto_Generation resets the flag and sets the name for each region.
    if (!header_written) {
      problem.Set("----- " + region_name + " " + std::string(80, '-'));
      problems->Appende();
      header_written = true;
    }
    problem.Set(text);
    problems->Appende();
  }

  // Removes the generated orders of a unit and collects its requests.
  void Collect(const TEinheit& unit) {
    THMListe* lines = unit.Lines;
    if (!lines) return;
    const std::string self = std::to_string(unit.Number);
    // Whoever the requests are for at this point of the unit's orders: the unit itself, or a
    // temporary unit between its MACHE TEMP line and the following END.
    std::string requester = self;
    lines->GoTop();
    while (!lines->Eof()) {
      if (!Is_Order_Line(World.Attribut)) {
        lines->Skip(1);
        continue;
      }
      const std::string u = Normalised(World.Attribut.View().substr(1));
      // This test must come before the one for ";AG", which is also found inside ";AGC"; otherwise
      // a generated order would be read as a new request.
      if (u.find(";AGC") != std::string::npos) {
        lines->Delete();  // the next line becomes current
        continue;
      }
      // The requester is switched before the same line is searched for a request, so "MACHE TEMP 5
      // ;AG 10 SILBER" asks for TEMP 5. The offsets 11 and 10 are the lengths of the two prefixes.
      if (Starts_With(u, "MACHE TEMP "))
        requester = "TEMP " + std::to_string(Read_Long(std::string_view(u).substr(11)));
      else if (Starts_With(u, "MACH TEMP "))
        requester = "TEMP " + std::to_string(Read_Long(std::string_view(u).substr(10)));
      else if (Starts_With(u, "END"))
        requester = self;
      const size_t at = u.find(";AG");
      if (at != std::string::npos) Parse_Request(std::string_view(u).substr(at + 3), requester);
      lines->Skip(1);
    }
  }

  // `rest` is the normalised text behind ";AG". For "(45) 10 SILBER" the parentheses replace the
  // current requester by "45", and the remainder gives amount 10 and item text "SILBER".
  void Parse_Request(std::string_view rest, const std::string& current) {
    std::string who = current;
    if (!rest.empty() && rest.front() == '(') {
      const size_t close = rest.find(')');
      if (close == std::string_view::npos) {
        // An unclosed requester: nobody to give to.
        Problem("Illegal AG: Einheit " + std::string(Trim(rest.substr(1))) + " \"\"");
        return;
      }
      who = std::string(Trim(rest.substr(1, close - 1)));
      rest = rest.substr(close + 1);
    }
    // For blank or empty text find_first_not_of returns npos; the minimum turns that into the
    // size, so substr yields an empty text instead of throwing.
    rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ')));
    const int32_t amount = Read_Long(rest);
    // The item is whatever follows the first blank after the amount. A bare number has no item
    // text, finds no item and is reported as illegal.
    const size_t blank = rest.find(' ');
    const std::string_view item_text = blank == std::string_view::npos ? std::string_view() : Trim(rest.substr(blank + 1));
    const TItem* item = Item_By_Prefix(item_text);
    if (!item) {
      Problem("Illegal AG: Einheit " + who + " \"" + std::string(item_text) + "\"");
      return;
    }
    request = TRequest{};
    request.Requester = who;
    request.Amount = amount;
    request.Item = item->Code;
    // The counter runs on across regions although the list is emptied after each; only the
    // relative order within one region matters.
    request.Seq = ++seq;
    requests.Appende();
  }

  // The next giver of an item after position `pos` of the own units: not
  // undead, no illusion, and holding a line of the item.  Its stock, or
  // false when there is none.
  static bool Next_Giver(THMListe* units, uint8_t code, int32_t& pos, int64_t& stock) {
    // `pos` is the last position tried, so 0 starts with the first unit and the caller can
    // continue where it stopped. On success the list stands on the giver and World.Einheit holds
    // it.
    while (++pos <= units->Count()) {
      units->Go(pos);
      const TEinheit& e = World.Einheit;
      const std::string race = Upper_437(Trim(e.Race.View()));
      if (race == "UNTOTE" || race == "ILLUSIONEN") continue;
      std::string text;
      if (!Item_Line(e.Lines, code, text)) continue;
      // A stock of 0 still counts as found; Fulfil sees it and simply asks for the next giver.
      stock = std::max<int64_t>(0, Read_Number(text));  // a negative count gives nothing
      return true;
    }
    return false;
  }

  // Fulfils the requests of the region, item kind by item kind.
  void Fulfil(THMListe* units) {
    int item = -1;
    int32_t giver = 0;  // list position of the current giver
    int64_t stock = 0;
    for (requests.GoTop(); !requests.Eof(); requests.Skip(1)) {
      const TRequest r = request;
      // The requests are sorted by item, so giver and remaining stock carry over from one request
      // to the next and start afresh only when the item changes. With two givers holding 30 and
      // 50, a request for 40 takes 30 and 10; a following request for 20 takes from the second
      // giver, leaving it 20.
      if (r.Item != item) {
        item = r.Item;
        giver = 0;
        stock = 0;
      }
      const TItem* it = Item_Of_Code(r.Item);
      const std::string name = it ? std::string(it->Name) : std::string();
      const int32_t requester_no = Read_Long(r.Requester.View());
      int64_t open = r.Amount;
      while (open > 0) {
        if (stock == 0) {
          if (!Next_Giver(units, r.Item, giver, stock)) break;
          continue;
        }
        const int64_t m = std::min(stock, open);
        stock -= m;
        open -= m;
        units->Go(giver);
        // When the search reaches the requester itself, its stock has already been deducted from
        // both sides and no order is needed. Wanting 100 and holding 30, it leaves 70 for the
        // givers after it.
        if (World.Einheit.Number == requester_no) continue;  // its own stock
        if (World.Einheit.Lines) {
          // The leading code byte makes this an order line for Is_Order_Line, and the trailing
          // ";AGC" is what lets Collect delete it in the next run.
          World.Attribut.Set(std::string(1, static_cast<char>(Item_Befehl)) + "GIB " + r.Requester.Str() + " " +
                             std::to_string(m) + " " + name + " ;AGC");
          World.Einheit.Lines->Appende();
        }
        World.Einheit.Order_State = Orders_Delivery;
        Store_Unit(units, giver);
      }
      // Only the remainder is reported: 100 wanted and 60 found gives a problem line for 40, while
      // the orders for the 60 stay. An amount of zero or less never enters the loop and is not
      // reported.
      if (open > 0)
        Problem("Nicht ausgeführt: Einheit "_cp + r.Requester.Str() + " \"" + std::to_string(open) + " " + name + "\"");
    }
  }
};

// ENTER on a line of the problem list: the unit named after "EINHEIT" is
// looked up, the map goes to its region and the unit list opens on it.
void Position_On_Line(const std::string& line) {
  const std::string u = Upper_437(line);
  const size_t at = u.find("EINHEIT");
  if (at == std::string::npos) return;
  const int32_t number = Read_Long(std::string_view(u).substr(at + 7));
  if (number == 0 || !Find_Unit(number, "")) return;
  bool own = Unit_Lookup.found_own;
  // Sorting can move the unit to another place in its list, so it is looked up a second time
  // before its position is read.
  if (World.Region.Unit_Order == Unit_Order_Unsorted && Map_Hooks.sort_units) {
    Map_Hooks.sort_units();
    Find_Unit(number, "");
    own = Unit_Lookup.found_own;
  }
  THMListe* units = own ? World.Region.Own_Units : World.Region.Foreign_Units;
  const int position = units ? units->RecNo() : 0;
  Jump_Cursor(World.Region.X, World.Region.Y);
  if (Map_Hooks.show_units) Map_Hooks.show_units(own, position);
}

// ------------------------------------------------------------ client commands

constexpr int Log_X1 = 7, Log_X2 = 73, Log_Y1 = 6, Log_Y2 = 44;

// One line of the log window; a long line goes on in the next rows, and the
// area scrolls up when it is full.
void Log(const std::string& text) {
  Auto_Orders.log.push_back(text);
  // The window is 67 columns wide, so a text of 100 characters takes one row of 67 and one of 33.
  // The loop body runs at least once, which gives an empty text a row of its own.
  constexpr size_t width = Log_X2 - Log_X1 + 1;
  size_t from = 0;
  do {
    int& row = Auto_Orders.log_row;
    if (row > Log_Y2) {
      // Rows are copied from the top down, so each is read before it is overwritten. The last row
      // keeps its old text and has to be blanked, since a shorter new line would not cover it.
      for (int y = Log_Y1; y < Log_Y2; ++y)
        for (int x = Log_X1; x <= Log_X2; ++x) Cell_At(x, y) = Cell_At(x, y + 1);
      Say_Attr(Log_X1, Log_Y2, std::string(width, ' '), Colors.Interior());
      row = Log_Y2;
    }
    Say_Attr(Log_X1, row, text.substr(from, width), Colors.Interior());
    ++row;
    from += width;
  } while (from < text.size());
}

std::string Unit_Label(int32_t number) { return "Einheit " + Right_Align(std::to_string(number), 5); }

std::string Round_Comment() { return "  ;QUARN Runde " + std::to_string(World.Report_Turn); }

}  // namespace

// ------------------------------------------------------------ delivery

void Auto_Generation(bool delete_only) {
  THMListe* L = World.LRegion;
  if (!L) return;
  Region_Position saved;
  {
    // One Delivery serves all regions, so the problems add up to a single list, while the requests
    // are cleared after each region.
    Delivery run;
    for (L->GoTop(); !L->Eof(); L->Skip(1)) {
      if (World.Region.Own_Persons == 0) continue;
      THMListe* units = World.Region.Own_Units;
      if (!units) continue;
      run.region_name = World.Region.Name.Str();
      run.header_written = false;
      for (units->GoTop(); !units->Eof(); units->Skip(1)) {
        const TEinheit unit = World.Einheit;
        run.Collect(unit);
      }
      // Giving starts only after all units of the region have been collected. Done unit by unit,
      // Collect would delete orders just generated for units further down, and later requests
      // would miss their place in the item order.
      if (!delete_only) run.Fulfil(units);
      run.requests.Clear();
    }
    // The old position comes back before the list is shown, because ENTER there moves to another
    // unit; restoring afterwards would undo that jump.
    saved.Restore();

    if (delete_only) {
      INFO("Alle AGCs gelöscht!"_cp, Info_Note);
    } else if (run.problems->Count() == 0) {
      INFO("Autogeneration erfolgreich;abgeschlossen", Info_Note);
    } else {
      const std::string line = Browse_List(run.problems.get(), "Undurchführbare Anforderungen"_cp, "",
                                           "ENTER: Positionierung    ESC: Zurück"_cp);
      if (!line.empty()) Position_On_Line(line);
    }
  }
  Redraw_Map();
}

// ------------------------------------------------------------ client commands

void TScout_Map::Build() {
  state.clear();
  THMListe* L = World.LRegion;
  if (!L) return;
  Region_Position saved;
  for (L->GoTop(); !L->Eof(); L->Skip(1)) {
    const TRegion& r = World.Region;
    // Ocean is tested first, so an ocean region known only as a neighbour is still closed to the
    // scouts.
    const int8_t s = r.Terrain == Terrain_Ocean ? -1 : r.Status == Status_Neighbour ? 1 : 2;
    // The casts to 16 bits keep negative coordinates from spilling into the other half of the key:
    // (-1, 2) becomes 0xFFFF0002. At must pack its key the same way.
    state[static_cast<uint32_t>(static_cast<uint16_t>(r.X)) << 16 | static_cast<uint16_t>(r.Y)] = s;
  }
  saved.Restore();
}

int8_t TScout_Map::At(int x, int y) const {
  // Scout_Direction asks for positions up to 10 beyond a region's coordinates. Without this check
  // 32770 would be cut to 16 bits and match the region at -32766.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return 0;
  auto it = state.find(static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y));
  return it == state.end() ? 0 : it->second;
}

uint8_t Scout_Direction(int16_t x, int16_t y, uint8_t wanted) {
  constexpr int R = 10, N = 2 * R + 1;
  TScout_Map own_map;
  const TScout_Map* map = Auto_Orders.scout_map;
  // Within a command run the shared map is used; a call from elsewhere builds a map of its own,
  // which costs a pass over all regions.
  if (!map) {
    own_map.Build();
    map = &own_map;
  }
  struct Cell {
    int8_t state = 0;
    uint8_t dir = Dir_None;
    // N serves as "not reached": Visit turns back when the step count is not below `dist`, so ways
    // of 21 or more steps are dropped.
    int dist = N;
  };
  Cell grid[N][N];  // [dx + R][dy + R]
  for (int dx = -R; dx <= R; ++dx)
    for (int dy = -R; dy <= R; ++dy) {
      Cell& c = grid[dx + R][dy + R];
      // Negative states are closed to Visit. Offset (6, 5) is 11 steps away and gets closed,
      // unless the region there is known, in which case its own state replaces the -2.
      if (std::abs(dx) + std::abs(dy) > R) c.state = -2;
      // A known region counts wherever it lies in the square.
      if (int8_t s = map->At(x + dx, y + dy); s != 0) c.state = s;
    }

  // Depth first, in the order north, south, west, east; a cell takes a
  // shorter way and the first step of the way that reached it first.
  struct Fill {
    Cell (&g)[N][N];
    void Visit(int i, int j, int d, uint8_t r) {
      Cell& c = g[i][j];
      // This ends the recursion, since a cell is entered again only by a strictly shorter way.
      // Among equal ways the first stays: the cell to the north-east, if reachable in two steps
      // both ways, belongs to north and is no target when east is wanted.
      if (d >= c.dist) return;
      c.dist = d;
      c.dir = r;
      // The index becomes the direction in `dir`, so the rows must stay in the order of Dir_North
      // to Dir_East. North is the smaller y.
      static constexpr int step[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
      for (uint8_t k = 0; k < 4; ++k) {
        const int ni = i + step[k][0], nj = j + step[k][1];
        if (ni < 0 || ni >= N || nj < 0 || nj >= N || g[ni][nj].state < 0) continue;
        Visit(ni, nj, d + 1, r == Dir_None ? k : r);
      }
    }
  } fill{grid};
  fill.Visit(R, R, 0, Dir_None);

  // Finds the shortest distance and how many targets share it, draws one of them, then walks the
  // grid again to that target and returns its first step. The result is -1 when no target exists;
  // the starting cell never is one, as its direction stays Dir_None.
  auto choose = [&](uint8_t want) -> int {
    auto target = [&](const Cell& c) {
      return (c.state == 0 || c.state == 1) && c.dir != Dir_None && (want == Dir_None || c.dir == want);
    };
    int best = N, count = 0;
    for (auto& col : grid)
      for (const Cell& c : col)
        if (target(c)) {
          if (c.dist < best) {
            best = c.dist;
            count = 0;
          }
          if (c.dist == best) ++count;
        }
    if (count == 0) return -1;
    int k = 0;
    // A single candidate needs no draw, so `pick` is called only for two or more, and its answer
    // is clamped into the range.
    if (count > 1) {
      if (Auto_Orders.pick) {
        k = std::clamp(Auto_Orders.pick(count), 0, count - 1);
      } else {
        static std::mt19937 rng{std::random_device{}()};
        k = std::uniform_int_distribution<int>(0, count - 1)(rng);
      }
    }
    // `k` is counted down only on cells that pass the first two tests, because && stops early; k =
    // 2 therefore returns the third nearest target.
    for (auto& col : grid)  // by dx, and within it by dy
      for (const Cell& c : col)
        if (target(c) && c.dist == best && k-- == 0) return c.dir;
    return -1;
  };
  // The wish comes first, even if a nearer target lies elsewhere; only when nothing is reachable
  // that way is the search repeated for all directions.
  int d = choose(wanted);
  if (d < 0 && wanted != Dir_None) d = choose(Dir_None);
  return static_cast<uint8_t>(d < 0 ? int{Dir_None} : d);
}

void Mark_Comment(std::string_view mark) {
  THMListe* L = World.LBemerkung;
  if (!L) return;
  const int32_t number = World.Einheit.Number;
  const int32_t rec = L->RecNo();
  bool on = false;
  // The current record is loaded again and compared by its leading unit number, so a unit with
  // several comments gets the mark on the one being run.
  if (rec >= 1 && rec <= L->Count()) {
    L->Go(rec);
    on = Read_Long(World.Bemerkung.View()) == number;
  }
  if (!on && !Find_Comment(number)) return;
  const std::string old = World.Bemerkung.Str();
  const size_t blank = old.find(' ');
  // The mark goes between number and text: "123 $SCOUT n" becomes "123 *arbeitet* $SCOUT n". The
  // comment then no longer begins with '$', which is what Client_Commands looks for.
  const std::string head = blank == std::string::npos ? old + " " : old.substr(0, blank + 1);
  const std::string text = blank == std::string::npos ? std::string() : old.substr(blank + 1);
  World.Bemerkung.Set(head + std::string(mark) + " " + text);
  L->Replace();
}

void Scout(std::string_view parameter) {
  THMListe* units = World.Region.Own_Units;
  // Taken at the start, so that Store_Unit writes to this unit's record even if the list is moved
  // in between. Without a list it is 0 and nothing is stored.
  const int32_t unit_rec = units ? units->RecNo() : 0;
  const int32_t number = World.Einheit.Number;
  const std::string u = Unit_Label(number);
  std::string silver_text;
  const int64_t silver = Item_Line(World.Einheit.Lines, Item_Silber, silver_text) ? Read_Number(silver_text) : 0;
  const int64_t persons = World.Einheit.Persons;

  // For 10 persons, less than 200 silver leaves the orders alone, 200 to 299 makes the unit earn,
  // and 300 or more lets it explore. A unit without a silver line counts as having 0.
  if (silver < 20 * persons) {
    Log(u + " hat weniger als $20/Person");
    Mark_Comment("*< 20 Silber*");
    return;
  }
  if (silver < 30 * persons) {
    std::string talent;
    const bool entertainer = Item_Line(World.Einheit.Lines, Item_Code("Unterhaltung"), talent);
    Delete_Commands();
    // Having the talent line is enough, its value is not read. An entertaining unit gets no mark
    // and its command runs again next time, while a working one is marked and stops.
    if (entertainer) {
      Add_Command("unterhalte" + Round_Comment());
      Log(u + " unterhaelt");
    } else {
      Add_Command("arbeite" + Round_Comment());
      Mark_Comment("*arbeitet*");
      Log(u + " arbeitet.");
    }
    Store_Unit(units, unit_rec);
    return;
  }

  uint8_t wanted = Dir_None;
  // Only the first character counts, in lower case as the player wrote it; anything else leaves
  // the direction free.
  switch (parameter.empty() ? '\0' : parameter.front()) {
    case 'n': wanted = Dir_North; break;
    case 's': wanted = Dir_South; break;
    case 'w': wanted = Dir_West; break;
    case 'o': wanted = Dir_East; break;
    default: break;
  }
  const uint8_t d = Scout_Direction(World.Region.X, World.Region.Y, wanted);
  if (wanted != Dir_None && d != wanted)
    Log(u + " geht nicht in gewuenschte Richtung (" + std::string(Direction_Name(wanted)) + ").");
  Delete_Commands();
  if (d != Dir_None) {
    Add_Command("nach " + std::string(Direction_Name(d)) + Round_Comment());
    Log(u + ": nach " + std::string(Direction_Name(d)));
  } else {
    Add_Command("arbeite" + Round_Comment());
    Log(u + ": KEINEN WEG GEFUNDEN!");
    Mark_Comment("*kein Weg*");
  }
  Store_Unit(units, unit_rec);
}

void Client_Commands() {
  THMListe* B = World.LBemerkung;
  Auto_Orders.log.clear();
  Auto_Orders.log_row = Log_Y1;
  Open_Window(5, 3, 75, 47, "QUARN-Kommandos", "Weiter mit jeder Taste");
  if (B && World.LRegion) {
    Region_Position saved;
    TScout_Map map;
    map.Build();
    {
      // The scouts read the map through Auto_Orders.scout_map while the
      // commands run; the pointer goes before the map does, however the
      // loop ends.
      Auto_Orders.scout_map = &map;
      const TScope_Exit forget_map([] { Auto_Orders.scout_map = nullptr; });
      TUnit_Places places;
      places.Build(false);
      for (B->GoTop(); !B->Eof(); B->Skip(1)) {
        // A copy, because marking the comment later changes World.Bemerkung while `t`, `word` and
        // `parameter` are still needed.
        const std::string rec = World.Bemerkung.Str();
        const std::string t(Trim(Comment_Text(rec)));
        if (t.empty() || t.front() != '$') continue;
        const int32_t number = Read_Long(rec);
        if (!places.Go(number)) {
          Log("Einheit nicht gefunden: " + std::to_string(number) + ", deaktiviere QUARN Kommando!");
          // With the text in front the comment no longer starts with '$', so the next run passes
          // over it.
          World.Bemerkung.Set(std::to_string(number) + " *nicht gefunden*" + t);
          B->Replace();
          continue;
        }
        const std::string_view after = std::string_view(t).substr(1);
        const size_t blank = after.find(' ');
        const std::string word = Upper_437(Trim(after.substr(0, blank)));
        const std::string_view parameter =
            blank == std::string_view::npos ? std::string_view() : Trim(after.substr(blank + 1));
        // An empty word has to be caught first, as it would count as a beginning of "SCOUT".
        // Abbreviations such as "$s" or "$sc" are accepted, "$scouts" is not.
        if (word.empty()) {
          Log("Kommando fuer $ fehlt");
        } else if (!Starts_With("SCOUT", word)) {
          Log("Kommando nicht erkannt: " + word);
          Mark_Comment("*ungueltiger Befehl*");
        } else if (!Unit_Lookup.found_own) {
          Log("$SCOUT nur fuer eigene Einheiten: " + std::to_string(number));
        } else {
          THMListe* units = World.Region.Own_Units;
          // The state is written to the list record before Scout runs, so the unit is labelled
          // even when Scout leaves early for lack of silver.
          World.Einheit.Order_State = Orders_Client;
          if (units) units->Replace();
          Scout(parameter);
        }
      }
    }
    saved.Restore();
  }
  Log("");
  Log("Kommandobearbeitung abgeschlossen.");
  Wait_Key();
  Close_Window();
}
