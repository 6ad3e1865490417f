/*
 * Turns the coded text lines of a unit into figures and draws them as a detail panel and as a set
 * of inventory windows. Read_Unit_Lines sorts the lines into a TUnit_Lines, and both drawing paths
 * work from that result instead of the list. For the panel, capacity, weight and talent levels are
 * computed first, then laid out to fit the narrow column, and the deciding figure is coloured
 * last. For the inventory, the places of all boxes are worked out before the first window is
 * opened. Unit_Detail.open_boxes carries the number of pushed windows from Open_Inventory to
 * Close_Inventory.
 */
#include "client/orders/unitdetail.h"

#include <algorithm>

#include "client/store/numbers.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TUnit_Detail Unit_Detail;

namespace {

// Item codes that Read_Unit_Lines picks out besides listing them, because Unit_Capacity needs
// these three figures by themselves.
constexpr uint8_t Item_Pferd = 11, Item_Wagen = 12, Item_Reiten = 79;

std::string Str(int64_t n) { return std::to_string(n); }

uint8_t Fg(int fg) { return Attr(fg, Colors.screen_bg); }

}  // namespace

int64_t Line_Count(std::string_view text) {
  // The game counts in 32 bits; a broken report's longer numbers are bounded
  // so that sums and weights of them cannot overflow.
  return std::clamp<int64_t>(Read_Number(text), INT32_MIN, INT32_MAX);
}

// Walks the list with its own cursor, each step leaving the current line in World.Attribut, so the
// caller's position in the list is lost. A null list gives an empty result. The first byte of a
// line is its code, the rest its text.
TUnit_Lines Read_Unit_Lines(THMListe* lines) {
  TUnit_Lines out;
  if (!lines) return out;
  for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
    const TText_Line& l = World.Attribut;
    // An empty line has no code byte, and substr(1) on it would throw.
    if (l.size() < 1) continue;
    // Codes above 127 would turn negative as a signed char and match neither the cases nor the
    // table.
    const uint8_t code = static_cast<uint8_t>(l.text[0]);
    const std::string_view text = l.View().substr(1);
    switch (code) {
      case Item_Befehl: out.orders.emplace_back(text); continue;
      case Item_Beschreibung: out.description.emplace_back(text); continue;
      case Item_Zauber: out.spells.emplace_back(text); continue;
      case Item_Silber:
        // The first silver line counts and later ones are ignored; for horses, carts and riding
        // days below, the last line wins.
        if (!out.has_silver) {
          out.has_silver = true;
          out.silver = Line_Count(text);
        }
        continue;
      default: break;
    }
    const TItem* item = Item_Of_Code(code);
    if (!item) continue;
    if (item->Kind == 'T') {
      out.talents.emplace_back(code, std::string(text));
      if (code == Item_Reiten) out.riding_days = Line_Count(text);
      continue;
    }
    const int64_t count = Line_Count(text);
    out.items.emplace_back(code, count);
    if (code == Item_Pferd) out.horses = count;
    if (code == Item_Wagen) out.carts = count;
    // Only these kinds add to the goods weight; persons, carts and horses get their fixed weights
    // in Unit_Capacity.
    if (item->Kind == 'G' || item->Kind == 'W' || item->Kind == 'R' || item->Kind == 'H')
      out.goods += count * item->Weight;
    if (item->Kind == 'W') out.weapons += count;
  }
  return out;
}

// Example: 2 persons, 5 horses and 3 carts give 2 drawn carts, 1 loose cart and 1 free horse. Own
// weight is 20 + 120 + 250 = 390, walking capacity 10 + 20 + 280 = 310, riding capacity 20 + 280 -
// 20 = 280, and the load is the goods plus 40 for the loose cart.
TCapacity Unit_Capacity(int64_t persons, const TUnit_Lines& lines) {
  TCapacity c;
  // Negative counts from a broken report are taken as 0, otherwise the split into drawn and loose
  // carts would go wrong.
  const int64_t p = persons, h = std::max<int64_t>(0, lines.horses), carts = std::max<int64_t>(0, lines.carts);
  c.own_weight = 10 * p + 40 * carts + 50 * h;
  // Two horses draw one cart; the integer division leaves an odd horse free.
  c.drawn_carts = std::min(carts, h / 2);
  c.loose_carts = carts - c.drawn_carts;
  c.free_horses = h - 2 * c.drawn_carts;
  c.goods = lines.goods;
  c.total_weight = c.own_weight + c.goods;
  // A cart without horses has to be carried, so it counts as load, while drawn carts do not.
  c.load = c.goods + 40 * c.loose_carts;
  c.walking = 5 * p + 20 * c.free_horses + 140 * c.drawn_carts;
  // Riders weigh on the horses instead of carrying, hence the persons are subtracted here and
  // added for walking; many persons on few horses give 0, not a negative capacity.
  c.riding = std::max<int64_t>(0, 20 * c.free_horses + 140 * c.drawn_carts - 10 * p);
  c.can_ride = lines.riding_days >= 30;
  return c;
}

// Example: "356 [2]" with 2 persons gives 356 days, 178 per person and a reported level of 2.
// Where the text names no level, the reported one equals the computed one, so Draw_Unit_Detail
// colours nothing.
TTalent Read_Talent(std::string_view text, int64_t persons) {
  TTalent t;
  const size_t open = text.find_first_of("[(");
  t.days = Read_Number(text.substr(0, open));
  // A unit without persons has no days per person (and no division by 0).
  t.days_per_person = persons > 0 ? t.days / persons : 0;
  t.computed = Talent_Level(t.days_per_person);
  t.reported = t.computed;
  // The level in brackets anywhere after the days, or as a plain number
  // after them ("356 2").
  std::string_view rest;
  if (open != std::string_view::npos) {
    rest = text.substr(open + 1);
    const size_t digit = rest.find_first_of("0123456789");
    rest = digit == std::string_view::npos ? std::string_view() : rest.substr(digit);
  } else {
    // In "356 2" the first digit is at 0, the gap at 3 and the level at 4; each search passes npos
    // on, so a missing part ends with no level.
    const size_t digit = text.find_first_of("0123456789");
    const size_t gap = digit == std::string_view::npos ? digit : text.find(' ', digit);
    const size_t level = gap == std::string_view::npos ? gap : text.find_first_not_of(' ', gap);
    if (level != std::string_view::npos && text[level] >= '0' && text[level] <= '9') rest = text.substr(level);
  }
  // Capped at 99 so that the level keeps to the two columns Talent_Row gives it.
  if (!rest.empty()) t.reported = static_cast<int>(std::min<int64_t>(99, Read_Number(rest)));
  return t;
}

// Returns the rows together with the offsets of both figures, counted from 0 at the row's start,
// so that the caller can colour a figure without searching for it. "Kapazi.: " with "310" and
// "280" gives "Kapazi.: 310 (280)", first_col 9 and second_col 14, past the blank and the bracket.
TFigure_Rows Figure_Rows(std::string_view label, std::string_view short_label, const std::string& first,
                         const std::string& second) {
  constexpr size_t width = Detail_X2 - Detail_X1 + 1;
  TFigure_Rows out;
  const std::string bracket = second.empty() ? std::string() : "(" + second + ")";
  std::string one = std::string(label) + first;
  if (!second.empty()) one += " " + bracket;
  if (one.size() <= width) {
    out.rows.push_back(one);
    out.first_col = static_cast<int>(label.size());
    out.second_col = out.first_col + static_cast<int>(first.size()) + 2;
    return out;
  }
  // The label gives way to its short form before the figure is cut.
  const std::string_view head = label.size() + first.size() <= width ? label : short_label;
  out.rows.push_back(std::string(head) + first);
  out.first_col = static_cast<int>(head.size());
  if (second.empty()) return out;
  // The bracket below the first figure, moved left as far as it needs.
  const size_t at = std::min<size_t>(head.size(), width > bracket.size() ? width - bracket.size() : 0);
  out.rows.push_back(std::string(at, ' ') + bracket);
  out.second_row = 1;
  out.second_col = static_cast<int>(at) + 1;
  return out;
}

std::string Talent_Row(std::string_view name, const TTalent& t) {
  // Fewer than 4 digits in brackets, more right-aligned in 5.
  const bool short_days = t.days_per_person < 1000 && t.days_per_person > -1000;
  const std::string days = short_days ? "[" + Str(t.days_per_person) + "]" : Right_Num(t.days_per_person, 5);
  // The name gives way to a level wider than 2.
  const std::string level = Right_Num(t.reported, 2);
  // Name 13, blank 1 and level 2 put the level at offsets 14 and 15, the columns Draw_Unit_Detail
  // recolours. Changing one means changing the other.
  return Left_In(name, std::max(0, 15 - static_cast<int>(level.size()))) + " " + level + days;
}

// Clears the whole area first, since the rows written below depend on the unit and would leave
// remains of the one shown before. Silver, battle status and talents appear for the own party
// only.
void Draw_Unit_Detail(const TEinheit& u, const TUnit_Lines& l, bool own_party) {
  const uint8_t normal = Colors.Interior();
  for (int row = Detail_Y1; row <= Detail_Y2; ++row) Say_Attr(Detail_X1, row, Blanks(Detail_X2 - Detail_X1 + 1), normal);
  auto say = [&](int row, const std::string& text) { Say_Attr(Detail_X1, row, text.substr(0, 21), normal); };

  // Party.
  std::string number = "?", name = "unbekannt";
  if (u.Party > 0) {
    // Find_Party is also what makes the party current in World.Partei, so the name may be read
    // only after it.
    if (!Find_Party(u.Party)) Internal_Error("Parteiname zu " + Str(u.Party) + " nicht gefunden");
    number = Str(u.Party);
    name = World.Partei.Name.Str();
  }
  say(5, "Partei: " + number);
  say(6, Center(name, 21));

  // Size and race.
  say(8, "Größe :"_cp);
  std::string race = u.Race_2.empty() ? u.Race.Str() : u.Race.Str().substr(0, 5) + "/" + u.Race_2.Str();
  std::string size = std::string(Trim_Left(Count_Str(u.Persons, 4))) + " " + race;
  Say_Attr(65, 8, size.substr(0, 13), normal);

  if (own_party) {
    say(9, "Silber: $" + Str(l.has_silver ? l.silver : 0));
    static constexpr std::string_view battle[4] = {"vorne", "hinten", "", "fliehe"};
    // The empty third entry only keeps the index equal to the status; statuses 2 and above 3 leave
    // the row blank.
    if (u.Battle_Status != 2 && u.Battle_Status <= 3) say(13, "Kampf : " + std::string(battle[u.Battle_Status]));
  }
  say(10, "Pferde: " + Str(l.horses));
  say(11, "Wagen : " + Str(l.carts));
  if (u.Guards) {
    say(14, "Wache : nein");
    Say_Attr(65, 14, "ja  ", normal);
  }
  say(16, "in Burg    : " + (u.Location == 'B' ? Str(u.Location_No) : std::string("-")));
  say(17, "auf Schiff : " + (u.Location == 'S' ? Str(u.Location_No) : std::string("-")));

  // Capacity and weight, the figure that decides coloured.
  const TCapacity c = Unit_Capacity(u.Persons, l);
  const bool rides = c.can_ride && c.riding > 0;
  const std::string walking = Str(c.walking), riding = Str(c.riding), load = Str(c.load);
  // Capacity on row 19 and weight on row 20; a pair that does not fit takes
  // the free row above the capacity or below the weight.
  const TFigure_Rows cap = Figure_Rows("Kapazi.: ", "Kap.: ", walking, rides ? riding : std::string());
  const TFigure_Rows weight = Figure_Rows("Gewicht: ", "Gew.: ", load, Str(c.total_weight));
  // A two-row capacity starts one row higher, so it still ends on row 19 and never runs into the
  // weight on row 20.
  const int cap_row = cap.rows.size() == 1 ? 19 : 18;
  for (size_t i = 0; i < cap.rows.size(); ++i) say(cap_row + static_cast<int>(i), cap.rows[i]);
  for (size_t i = 0; i < weight.rows.size(); ++i) say(20 + static_cast<int>(i), weight.rows[i]);
  auto colour = [](int row, int col, size_t len, uint8_t attr) {
    const int last = std::min(Detail_X2, col + static_cast<int>(len) - 1);
    Set_Attr_Run(row, col, last, attr);
  };
  // Riding is tested first because its capacity is the smaller one. With 280 riding and 310
  // walking, a load of 280 marks the riding figure, 300 the walking figure and 311 the load
  // itself.
  if (rides && c.load <= c.riding)
    colour(cap_row + cap.second_row, Detail_X1 + cap.second_col, riding.size(), Fg(15));
  else if (c.load <= c.walking)
    colour(cap_row, Detail_X1 + cap.first_col, walking.size(), Fg(15));
  else
    colour(20, Detail_X1 + weight.first_col, load.size(), Fg(4));

  // Talents, the level coloured by what the days give.
  if (own_party) {
    say(22, "Talente:");
    int row = 23;
    for (const auto& [code, text] : l.talents) {
      // Talents that find no row left in the panel are dropped.
      if (row > Detail_Y2) break;
      const TItem* item = Item_Of_Code(code);
      const TTalent t = Read_Talent(text, u.Persons);
      say(row, Talent_Row(item ? item->Name : std::string_view(), t));
      // Colour 10 marks a level above what the days give, colour 4 one below.
      if (t.reported != t.computed) Set_Attr_Run(row, Detail_X1 + 14, Detail_X1 + 15, Fg(t.reported > t.computed ? 10 : 4));
      ++row;
    }
  }
}

// ------------------------------------------------------------ inventory

namespace {

struct TGroup {
  std::string_view title;
  char kind;  // the kind letter of Item_Table; 0 for groups that have no items there
};

// Spells come first; herbs and potions have no entries in the item table.
constexpr TGroup Groups[] = {{"Handel", 'H'}, {"Rohstoffe", 'G'}, {"Rüstungen"_cpv, 'R'}, {"Waffen", 'W'},
                             {"Kräuter"_cpv, 0},  {"Phiolen", 0},    {"Sonstiges", 'M'}};

constexpr int Box_Width = 22;
constexpr int Box_Top = 2, Box_Bottom = 33;
constexpr int Box_Left = 31, Box_Second_Left = 54;

}  // namespace

// Builds the filled boxes in group order, then places them in a second pass; groups without lines
// get no box.
std::vector<TInventory_Box> Inventory_Boxes(const TUnit_Lines& l) {
  std::vector<TInventory_Box> boxes;
  if (!l.spells.empty()) {
    TInventory_Box b{"Zauber", {}, 0, 0, 0};
    for (const auto& s : l.spells) b.lines.push_back(" " + s.substr(0, 19));
    boxes.push_back(std::move(b));
  }
  for (const TGroup& g : Groups) {
    TInventory_Box b{std::string(g.title), {}, 0, 0, 0};
    if (g.kind)
      for (const auto& [code, count] : l.items) {
        const TItem* item = Item_Of_Code(code);
        if (item && item->Kind == g.kind) b.lines.push_back(Right_Num(count, 2) + " " + std::string(item->Name.substr(0, 16)));
      }
    if (!b.lines.empty()) boxes.push_back(std::move(b));
  }
  // Places: down from row 2 at column 31, each box from the bottom edge of
  // the one before and a column further right; a box that would reach below
  // row 33 starts again at row 2, column 54.
  int x = Box_Left, y = Box_Top;
  bool first = true;
  for (auto& b : boxes) {
    // 32 rows less two borders and the title leave 29 lines; longer lists are cut, so that a full
    // box just fits from row 2 to 33.
    const int max_lines = Box_Bottom - Box_Top + 1 - 3;
    if (static_cast<int>(b.lines.size()) > max_lines) b.lines.resize(static_cast<size_t>(max_lines));
    b.height = static_cast<int>(b.lines.size()) + 3;
    if (!first) {
      ++x;
      // After a box ending on row 9, one with 22 lines has height 25 and ends on row 33; with 23
      // lines it would reach 34 and moves over.
      if (y + b.height - 1 > Box_Bottom) {
        y = Box_Top;
        x = Box_Second_Left;
      }
    }
    b.x = x;
    b.y = y;
    // The next box starts on this one's bottom row, covering its lower border.
    y = b.y + b.height - 1;
    first = false;
  }
  return boxes;
}

// Windows are pushed in box order, so a later box lies over the edge of the one before.
void Open_Inventory(const TUnit_Lines& l) {
  const uint8_t frame = Colors.Frame(), inside = Colors.Interior();
  for (const TInventory_Box& b : Inventory_Boxes(l)) {
    const int x2 = b.x + Box_Width - 1, y2 = b.y + b.height - 1;
    PushWindow(b.x, b.y, x2, y2);
    // Counted with each push, as Close_Inventory pops exactly this many.
    ++Unit_Detail.open_boxes;
    Say_Attr(b.x, b.y, "█"_cp + Replicate(static_cast<char>(0xDF), Box_Width - 2) + "█"_cp, frame);
    Say_Attr(b.x, y2, "█"_cp + Replicate(static_cast<char>(0xDC), Box_Width - 2) + "█"_cp, frame);
    for (int row = b.y + 1; row < y2; ++row) {
      Say_Attr(b.x, row, "█"_cp, frame);
      Say_Attr(b.x + 1, row, Blanks(Box_Width - 2), inside);
      Say_Attr(x2, row, "█"_cp, frame);
    }
    Say_Attr(b.x + 1, b.y + 1, Center(b.title, Box_Width - 2), Colors.title_attr);
    for (size_t i = 0; i < b.lines.size(); ++i)
      Say_Attr(b.x + 1, b.y + 2 + static_cast<int>(i), Left_In(b.lines[i], Box_Width - 2), inside);
  }
}

// Does nothing when no box is open. Windows pushed on top of the inventory must be gone before, or
// they would be popped in its place.
void Close_Inventory() {
  for (; Unit_Detail.open_boxes > 0; --Unit_Detail.open_boxes) PopWindow();
}
