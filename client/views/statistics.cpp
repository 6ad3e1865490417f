#include "client/views/statistics.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "client/store/heapmana.h"
#include "client/store/numbers.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

// The position is the type number used in World.Stats: 0 is the total over the types, the last
// entry stands for an unknown type. The ship names follow the same scheme.
constexpr std::array<std::string_view, 8> Castle_Names = {
    "Alle Burgen", "Zitadelle", "Festung", "Burg", "Turm", "Befestigung", "Grundmauern", "unbekannter Typ"};
constexpr std::array<std::string_view, 7> Ship_Names = {
    "Alle Schiffe", "Karavelle", "Trireme", "Drachenschiff", "Langboot", "Boot", "unbekannter Typ"};

// A number right-aligned in at least `width` columns; wider numbers are
// shown whole.
std::string Num(int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// Sums of amounts read from the report stop at the limits instead of
// overflowing.
void Add_To(int64_t& sum, int64_t amount) {
  // The comparison subtracts from the limit, because adding first could itself overflow. With sum
  // at max - 5 and amount 10, sum exceeds max - 10 and becomes max.
  if (amount > 0 && sum > std::numeric_limits<int64_t>::max() - amount)
    sum = std::numeric_limits<int64_t>::max();
  else if (amount < 0 && sum < std::numeric_limits<int64_t>::min() - amount)
    sum = std::numeric_limits<int64_t>::min();
  else
    sum += amount;
}

// Undead and illusions need no food, earn nothing and are left out of the
// party overview.
bool Is_Phantom(const TEinheit& unit) {
  const std::string race = Upper_437(Trim(unit.Race.View()));
  return race == "UNTOTE" || race == "ILLUSIONEN";
}

// The level a talent line's training days give the unit's persons.
int Level_Of(std::string_view talent_text, int64_t persons) {
  // Only the text before the first "[" or "(" is read; without a bracket find_first_of returns
  // npos and the whole text is taken. The days belong to the whole unit: 300 days for 10 persons
  // are 30 days each, the remainder of the division being dropped. Zero persons count as 0 days.
  const int64_t days = Read_Number(talent_text.substr(0, talent_text.find_first_of("[(")));
  return Talent_Level(persons > 0 ? days / persons : 0);
}

// Saves the unit buffer, the attribute buffer and the position of a unit
// list, and gives them back when it goes out of scope.
class TUnit_List_Keeper {
 public:
  explicit TUnit_List_Keeper(THMListe* list)
      : list_(list), unit_(World.Einheit), line_(World.Attribut), rec_(list ? list->RecNo() : 0) {}
  ~TUnit_List_Keeper() {
    // Position first, buffers second: moving in the list can load a record into the buffers, and
    // the saved copies must have the last word. A record number outside 1 to Count means there is
    // no position to return to.
    if (list_ && rec_ >= 1 && rec_ <= list_->Count()) list_->Go_Node(rec_);
    World.Einheit = unit_;
    World.Attribut = line_;
  }
  // Not copyable, since a second keeper would restore the same state again at another time.
  TUnit_List_Keeper(const TUnit_List_Keeper&) = delete;
  TUnit_List_Keeper& operator=(const TUnit_List_Keeper&) = delete;

 private:
  THMListe* list_;
  TEinheit unit_;
  TText_Line line_;
  int32_t rec_;
};

// The same for LRegion and the region buffer (which may hold a pseudo
// region of an empty map position).
class TRegion_Keeper {
 public:
  TRegion_Keeper() : region_(World.Region), rec_(World.LRegion ? World.LRegion->RecNo() : 0) {}
  ~TRegion_Keeper() {
    // The buffer is written after the move, so a pseudo region, which matches no record of the
    // list, also comes back intact.
    if (World.LRegion && rec_ >= 1 && rec_ <= World.LRegion->Count()) World.LRegion->Go_Node(rec_);
    World.Region = region_;
  }
  TRegion_Keeper(const TRegion_Keeper&) = delete;
  TRegion_Keeper& operator=(const TRegion_Keeper&) = delete;

 private:
  TRegion region_;
  int32_t rec_;
};

// Waits on a statistics page: true when the user leaves with Escape; any
// other key or a click turns the page.
bool Page_Escaped() {
  TEvent ev;
  WaitEvent(ev);
  // A mouse click is not a key event and so gives false, like any key but Escape.
  return ev.kind == Event_Key && ev.ch == platform::C_ESC;
}

void Type_Row(int row, std::string_view name, int16_t own, int16_t foreign) {
  Say(13, row,
      Center(name, 15) + Blanks(6) + Center(std::to_string(own), 5) + Blanks(6) +
          Center(std::to_string(foreign), 5));
}

}  // namespace

std::string_view Castle_Type_Name(int type) {
  // Any number outside 0 to 7 is named like type 7, without an error.
  return type >= 0 && type <= 7 ? Castle_Names[static_cast<size_t>(type)] : Castle_Names[7];
}

// Unlike the castle names, a number outside the table is reported as an internal error.
std::string_view Ship_Type_Name(int type) {
  if (type < 0 || type > 6) {
    Internal_Error("String fuer Schiffs_Aufzaehlung fehlt");
    return Ship_Names[6];  // only when the error routine returns during a run-time error
  }
  return Ship_Names[static_cast<size_t>(type)];
}

// ------------------------------------------------------------ statistics

void Show_Statistics() {
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Left_Down);
  ActivateAreas();

  int32_t land = 0, ocean = 0;
  if (World.LRegion) {
    // Walking LRegion moves the list and the region buffer; the keeper's scope ends with the
    // count, before anything is drawn. Whatever is not ocean counts as land, including regions of
    // unknown terrain and those from older reports.
    TRegion_Keeper keep;
    THMListe& list = *World.LRegion;
    for (list.GoTop(); !list.Eof(); list.Skip(1)) ++(World.Region.Terrain == Terrain_Ocean ? ocean : land);
  }

  const TReport_Stats& st = World.Stats;
  PushColors();
  Set_Text_Attr(Colors.Interior());
  Explode_From_To(70, 39, 77, 41, 10, 15, 70, 37);
  Open_Window(10, 15, 70, 37, "Statistik", "ESC: Zurück   Space: Weiter"_cpv);

  Say(12, 18, "Gesamtsilber           : " + Money_Str(st.Own_Silver, false, 5));
  Say(12, 20, "Anzahl eigene Personen : " + Num(st.Own_Persons, 5) + "  (" + Num(st.Own_Units, 5) + " Einheiten)");
  // Widened before the addition, so that two large counts cannot overflow a narrower type.
  const int64_t illusions = int64_t{st.Illusion_Persons} + st.Undead_Persons;
  // Overwrites the tail of the line just drawn. With five-digit columns, column 53 is the "n" of
  // "Einheiten", so the text turns into "Ei. /    12 Illus.)".
  if (illusions != 0) Say(53, 20, ". / " + Num(illusions, 5) + " Illus.)");
  Say(12, 21,
      "Anzahl fremde Personen : " + Num(st.Foreign_Persons, 5) + "  (" + Num(st.Foreign_Units, 5) + " Einheiten)");
  // The first index of Castles and Ships is 0 for own and 1 for foreign, the second is the type,
  // with the totals at 0.
  Say(12, 23, "Anzahl eigener Burgen  : " + Num(st.Castles[0][0], 5));
  Say(12, 24, "Anzahl fremder Burgen  : " + Num(st.Castles[1][0], 5));
  Say(12, 26, "-");
  Say(12, 27, "-");
  Say(12, 29, "Anzahl eigener Schiffe : " + Num(st.Ships[0][0], 5));
  Say(12, 30, "Anzahl fremder Schiffe : " + Num(st.Ships[1][0], 5));
  Say(12, 32, "Anzahl Landregionen    : " + Num(land, 5));
  Say(12, 33, "Anzahl Ozeanregionen   : " + Num(ocean, 5));

  if (!Page_Escaped()) {
    Clear_Area(11, 18, 69, 34);
    Say(12, 18, " ----- Typ -----      eigen      fremd");
    for (int i = 0; i <= 7; ++i) Type_Row(19 + i, Castle_Type_Name(i), st.Castles[0][i], st.Castles[1][i]);
    if (!Page_Escaped()) {
      // Starts at row 19 to keep the heading in row 18. The clearing is needed because the castles
      // fill eight rows and the ships only seven.
      Clear_Area(11, 19, 69, 34);
      for (int i = 0; i <= 6; ++i) Type_Row(19 + i, Ship_Type_Name(i), st.Ships[0][i], st.Ships[1][i]);
      // On the last page any event closes the window, so Escape needs no separate test.
      TEvent ev;
      WaitEvent(ev);
    }
  }
  Close_Window();
  PopColors();
  PopMouse();
}

// -------------------------------------------------------- party overview

void Parteieigenschaften_zaehlen(int16_t party, TParteiUebersicht& record) {
  // The region buffer must hold a region of the current report, whose unit lists are read here.
  // The counts are added to `record` without resetting it, so one record can gather several
  // regions.
  if (World.Region.Status != Status_Current)
    Internal_Error("Aufruf von Parteieigenschaften_zaehlen nur mit Regionen mit Status 1;quarn_p");
  // The own party has its own list; the foreign list is shared by other parties, which is why
  // units are also compared by party number below.
  THMListe* units = party == World.Own_Party ? World.Region.Own_Units : World.Region.Foreign_Units;
  if (!units || units->Count() == 0) return;
  TUnit_List_Keeper keep(units);
  for (units->GoTop(); !units->Eof(); units->Skip(1)) {
    const TEinheit& u = World.Einheit;
    if (u.Party != party || Is_Phantom(u)) continue;
    ++record.Units;
    record.Persons += u.Persons;
    THMListe* lines = u.Lines;
    // A unit without lines has already been counted with its persons; only its goods are missing.
    if (!lines) continue;
    for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
      const TText_Line& l = World.Attribut;
      if (l.size() < 1) continue;
      const uint8_t code = static_cast<uint8_t>(l.text[0]);
      // Codes 11 and 12 have totals of their own. Any other code must pass Counted before it may
      // index Goods below.
      if (code != 11 && code != 12 && !TParteiUebersicht::Counted(code)) continue;
      // The first byte is the item code, so the number is read from the second one on.
      const int64_t amount = Read_Number(l.View().substr(1));
      Add_To(code == 11 ? record.Horses : code == 12 ? record.Wagons : record.Goods[code], amount);
    }
  }
}

// Centres the window of 26 rows: 50 screen rows give row 12. With 25 rows the division gives 0 and
// max lifts it to row 1.
int Overview_Top_Row() { return std::max(1, (Screen_Rows() - 26) / 2); }

namespace {

struct TGoods_Group {
  std::string_view title;
  uint8_t first, last;
};

// Draws a group of goods: its title 8 columns left of the items, one row per
// item, the group's total in parentheses below.  Returns the row after it.
int Draw_Group(const TParteiUebersicht& rec, const TGoods_Group& g, int col, int row, int name_width) {
  Say(col - 8, row, g.title);
  int64_t sum = 0;
  for (int code = g.first; code <= g.last; ++code) {
    const TItem* item = Item_Of_Code(static_cast<uint8_t>(code));
    const int64_t amount = rec.Goods[code];
    Add_To(sum, amount);
    // The name has a fixed width to line up the colons; an item missing from the table leaves its
    // name blank, and a zero amount shows as "-".
    Say(col, row++, Left_In(item ? item->Name : std::string_view(), name_width) + " :" +
                        (amount == 0 ? Right_In("-", 5) : Num(amount, 5)));
  }
  // The closing parenthesis stands one column right of the amounts.
  const std::string total = "(" + std::to_string(sum) + ")";
  // The amounts end at col + name_width + 6. For column 15 and width 9 that is column 30, so the
  // parenthesis stands in 31 and "(12)" starts in 28. The max keeps a very long total from
  // starting left of the screen.
  const int right = col + name_width + 7;
  Say(std::max(1, right - static_cast<int>(total.size()) + 1), row++, total);
  return row;
}

void Show_Overview(int16_t party, bool whole_world, const TParteiUebersicht& rec) {
  const int t = Overview_Top_Row();
  const std::string number = std::to_string(party);
  const std::string title = whole_world ? "Gesamtübersicht Partei "_cp + number
                                        : "Übersicht Partei "_cp + number + " in dieser Region";
  PushColors();
  Set_Text_Attr(Colors.Interior());
  Open_Window(5, t, 66, t + 25, title, "Zurück mit jeder Taste"_cpv);
  Say(7, t + 4, "Partei");
  Say(15, t + 4, "Einheiten :" + Num(rec.Units, 5));
  Say(15, t + 5, "Personen  :" + Num(rec.Persons, 5));
  Say(15, t + 6, "Pferde    :" + Num(rec.Horses, 5));
  Say(15, t + 7, "Wagen     :" + Num(rec.Wagons, 5));
  // The row returned lies below the total, and row + 1 leaves a blank line before the next group.
  // The raw materials take rows t + 9 to t + 12, so trade starts at t + 14.
  int row = Draw_Group(rec, {"Rohst.", 30, 32}, 15, t + 9, 9);
  Draw_Group(rec, {"Handel", 50, 56}, 15, row + 1, 9);
  row = Draw_Group(rec, {"Waffen", 33, 37}, 44, t + 4, 14);
  Draw_Group(rec, {"Panzer", 38, 39}, 44, row + 1, 14);
  Wait_Key();
  Close_Window();
  PopColors();
}

}  // namespace

void Party_Overview(int16_t party, bool whole_world) {
  TParteiUebersicht rec;
  if (!whole_world) {
    Parteieigenschaften_zaehlen(party, rec);
  } else {
    Wait_Box();
    {
      // This inner scope puts the region list and buffer back before the wait box closes and the
      // overview is drawn.
      TRegion_Keeper keep;
      THMListe& list = *World.LRegion;
      // Other regions are skipped because Parteieigenschaften_zaehlen raises an internal error for
      // them.
      for (list.GoTop(); !list.Eof(); list.Skip(1))
        if (World.Region.Status == Status_Current) Parteieigenschaften_zaehlen(party, rec);
    }
    Close_Wait_Box();
  }
  Show_Overview(party, whole_world, rec);
}

void Own_Party_Overview(bool whole_world) { Party_Overview(World.Own_Party, whole_world); }

// -------------------------------------------------------- income estimate

TIncome Count_Income() {
  TIncome in;
  THMListe* units = World.Region.Own_Units;
  if (!units || units->Count() == 0) return in;
  // The talent that tax collection needs; the item table may not know it,
  // and then no unit has it.
  const uint8_t tax_talent = Item_Code("Steuereintreiben");
  const uint8_t show_talent = Item_Code("Unterhaltung");
  TUnit_List_Keeper keep(units);
  std::vector<std::string> orders;
  for (units->GoTop(); !units->Eof(); units->Skip(1)) {
    const TEinheit& u = World.Einheit;
    const int64_t persons = u.Persons;
    if (!Is_Phantom(u)) Add_To(in.persons_to_feed, persons);
    // One walk of the lines: the orders in their order, and the talents the
    // orders ask for.
    orders.clear();
    bool has_tax = false, has_show = false;
    std::string show_text;
    if (THMListe* lines = u.Lines) {
      for (lines->GoTop(); !lines->Eof(); lines->Skip(1)) {
        const TText_Line& l = World.Attribut;
        if (l.size() < 1) continue;
        const uint8_t code = static_cast<uint8_t>(l.text[0]);
        if (code == Item_Befehl) {
          orders.emplace_back(Trim(Up_Text(l.View().substr(1))));
        } else if (code != Item_Undefiniert && code == tax_talent) {
          has_tax = true;
        } else if (code != Item_Undefiniert && code == show_talent && !has_show) {
          has_show = true;
          show_text = l.Str().substr(1);
        }
      }
    }
    for (const std::string& o : orders) {
      // One unit earns at most persons * level * 20 (the level is bounded);
      // the region's sum stops at the limit.
      if (o.starts_with("ARBEI")) {
        Add_To(in.income, persons * 11);
      } else if (o.starts_with("TREIB") && has_tax) {
        Add_To(in.income, persons * 50);
        break;
      } else if (o.starts_with("UNTER") && has_show) {
        const int level = Level_Of(show_text, persons);
        Add_To(in.income, persons * level * 20);
        break;
      }
    }
  }
  return in;
}

void Income_Estimate() {
  const TIncome in = Count_Income();
  // Clamped before the cast, which would otherwise change the value: an income of 3000000000 is
  // shown as 2147483647.
  const int32_t income = static_cast<int32_t>(
      std::clamp<int64_t>(in.income, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  std::string money = Money_Str(income, false, 6);
  // Removes the padding of the six-column format, as the amount stands inside a sentence; a text
  // of blanks alone would be emptied.
  money.erase(0, money.find_first_not_of(' ') == std::string::npos ? money.size() : money.find_first_not_of(' '));
  INFO("Verdienst in dieser Region: " + money + ";" + "zu versorgende Personen in dieser Region: " +
           std::to_string(in.persons_to_feed),
       Info_Note);
}
