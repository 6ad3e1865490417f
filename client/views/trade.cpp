/*
 * Lists the goods traded in the region in the region buffer and works out what a quantity of a
 * chosen one costs or yields. The list text itself carries the data: Trade_Lines sets the good and
 * its price in fixed columns, Show_Trade passes the chosen line on as text, and Trade_Calculation
 * reads the good, the direction and the starting price from those columns. The widths in both
 * functions must therefore change together. The report version then decides between the two price
 * models.
 */
#include "client/views/trade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "client/store/heapmana.h"
#include "client/store/numbers.h"
#include "client/store/world.h"
#include "client/views/browse.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/forms.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

// An unknown code gets the name of Item_Undefiniert, so that entry has to exist. Trade_Calculation
// later turns the name in the line back into a code with Item_Code.
std::string Good_Name(uint8_t code) {
  const TItem* item = Item_Of_Code(code);
  return std::string(item ? item->Name : Item_Of_Code(Item_Undefiniert)->Name);
}

// The price of one good in model B: the base value times the factor,
// rounded, and never below 0 however far the factor falls.
int64_t Price_Of(int base_value, double factor) { return std::max<int64_t>(0, std::llround(base_value * factor)); }

}  // namespace

// Model A takes the 0 of other codes as it is, and a selling price then stays where it started.
// Trade_Calculation replaces it by 1 before model B, which divides by it.
int Luxury_Base_Value(uint8_t code) {
  switch (code) {
    case 50: return 4;  // Balsamtoepfe
    case 51: return 5;  // Gewuerzballen
    case 52: return 7;  // Juwelen
    case 53: return 5;  // Myrrhe Saeckchen
    case 54: return 3;  // Oel Amphoren
    case 55: return 6;  // Seidenballen
    case 56: return 4;  // Weihrauch Kisten
    default: return 0;
  }
}

std::vector<std::string> Trade_Lines() {
  std::vector<std::string> out;
  const TRegion& r = World.Region;
  if (r.Status == Status_Current) {
    if (THMListe* objects = r.Objects) {
      for (objects->GoTop(); !objects->Eof(); objects->Skip(1)) {
        const TText_Line& l = World.Objekt;
        if (l.size() < 2 || l.text[0] != 'H') continue;
        // The price is the rest of the line: "H", the good's code, the
        // signed decimal.
        const int64_t price = std::clamp<int64_t>(Read_Number(l.View().substr(2)), -2147483647, 2147483647);
        // A price of 5 puts 16 + 6 characters before the digits, a price of -5 puts 16 + 23; a
        // price of 0 leaves the good alone in the line.
        std::string line = Center(Good_Name(static_cast<uint8_t>(l.text[1])), 16);
        if (price > 0)
          line += Blanks(6) + Zero_Pad(price, 2);
        else if (price < 0)
          line += Blanks(23) + Zero_Pad(-price, 2);
        out.push_back(std::move(line));
      }
    }
  } else if (r.Status > Status_Current) {
    const TItem* good = Item_Of_Code(r.Luxury_Good);
    if (!good || r.Luxury_Good == Item_Undefiniert)
      out.emplace_back("Angebote unbekannt");
    else
      out.push_back("Angebotenes Luxusgut: " + std::string(good->Name));
  }
  // Added for current and older information alike, so a region with peasants never gives an empty
  // list.
  if (r.Peasants > 0) {
    out.emplace_back();
    out.push_back("Menge der Luxusgüter für stabile Preise: "_cp + std::to_string(r.Luxury_Demand));
  }
  return out;
}

// For example, buying 25 goods at 5 from 1000 peasants makes s 10 and the total 10 * 5 + 10 * 10 +
// 5 * 15 = 225, ending on 15.
TTrade_Result Trade_Model_A(bool buying, int64_t p0, int64_t n, int64_t peasants, int base_value) {
  // Goods per price step; with fewer than 100 peasants every good is a step
  // (a step of 0 goods would never end).
  const int64_t s = std::max<int64_t>(1, peasants / 100);
  TTrade_Result r;
  r.price = p0;
  for (int64_t k = n; k > 0;) {
    // Strictly greater, so that a quantity ending exactly on a step leaves the price of the last
    // good as the result, not the next one.
    if (k > s) {
      r.total += s * r.price;
      if (buying) {
        r.price += p0;
      } else if (r.price > base_value) {
        // With a base value of 5, a price of 12 falls to 7 and then to 5, not 2. A starting price
        // at or below the base value does not move.
        r.price = std::max<int64_t>(r.price - base_value, base_value);
      }
      k -= s;
    } else {
      r.total += k * r.price;
      k = 0;
    }
  }
  return r;
}

// The factor is carried on unrounded, so that changes of less than 1 per good still add up. Buying
// 3 goods at 20 with base value 4 and stable quantity 1 costs 20 + 21 + 22 = 63. Unlike in model
// A, the resulting price is that of the next good, here 23.
TTrade_Result Trade_Model_B(bool buying, int64_t p0, int64_t n, int stable_quantity, int base_value) {
  const double q = 0.25 / stable_quantity;
  const double b = base_value;
  double f = static_cast<double>(p0) / b;
  TTrade_Result r;
  for (int64_t i = 0; i < n; ++i) {
    r.total += Price_Of(base_value, f);
    f = buying ? f + q : f - q;
  }
  r.price = Price_Of(base_value, f);
  return r;
}

void Trade_Calculation(std::string_view line) {
  const std::string good(Trim(line.substr(0, 16)));
  const uint8_t code = Item_Code(good);
  if (code == Item_Undefiniert) return;

  // The buying prices of the region stand in the column after 22
  // characters, its selling prices (what the player buys) further right.
  const std::string_view rest = line.size() > 22 ? line.substr(22) : std::string_view();
  // After a buying price of the region the first character here is a digit and the player sells;
  // before a selling price it is still a blank and the player buys.
  const bool buying = !rest.empty() && rest.front() == ' ';
  const int64_t p0 = Read_Number(rest);

  int16_t n = 1;
  const std::string label = buying ? "Kaufe zu $" + std::to_string(p0) + " : "
                                   : "Verkaufe zu maximal $" + std::to_string(p0) + " : ";
  Open_Window(30, 30, 66, 36, "Berechnung", ("Anzahl " + good + " eingeben!").substr(0, 33));
  // ESC cancels the calculation, as in the other dialogs.
  const bool saved_escape = Forms.escape_allowed;
  // The flag outlives this form, so it is put back before the cancel check below can return.
  Forms.escape_allowed = true;
  ReadGets();
  SayGet(32, 33, label, &n, Get_Integer, 3);
  ClearOnType();
  const int exit_code = ReadFields();
  CloseGets();
  Forms.escape_allowed = saved_escape;
  Close_Window();
  if (exit_code > 0) return;  // the form was cancelled
  const int64_t amount = std::abs(static_cast<int>(n));
  const std::string count = std::to_string(amount) + " " + good;
  const TRegion& r = World.Region;

  if (World.Report_Version < 5.0) {
    const TTrade_Result res = Trade_Model_A(buying, p0, amount, r.Peasants, Luxury_Base_Value(code));
    const std::string total = std::to_string(res.total), price = std::to_string(res.price);
    if (buying)
      INFO("Die Region bietet " + count + ";zu insgesamt $" + total + " an.;;" + "Höchster Preis: $"_cp + price,
           Info_Note);
    else if (r.Peasant_Silver >= res.total)
      INFO("Die Region kauft " + count + ";zu insgesamt $" + total + ".;;" + "Geringster Preis: $" + price,
           Info_Note);
    else
      INFO("Die Region würde "_cp + count + ";zu insgesamt $" + total + " kaufen.;;" + "Geringster Preis: $" + price +
               ";;" + "ACHTUNG: Die Region hat nur $" + std::to_string(r.Peasant_Silver) + ".",
           Info_Note);
    return;
  }

  if (r.Luxury_Demand <= 0) {
    // Without the stable-price quantity the price change per good is unknown.
    INFO("Berechnung nicht möglich:;Menge der Luxusgüter für stabile Preise ist 0."_cp, Info_Note);
    return;
  }
  int base = Luxury_Base_Value(code);
  if (base == 0) {
    INFO("Berechnung kann nicht korrekt durchgefuehrt werden!", Info_Note);
    base = 1;
  }
  const TTrade_Result res = Trade_Model_B(buying, p0, amount, r.Luxury_Demand, base);
  const std::string total = std::to_string(res.total), price = std::to_string(res.price);
  if (buying) {
    INFO("Die Region bietet " + count + ";zu insgesamt $" + total + " an.;;" + "Höchster Preis: $"_cp + price,
         Info_Note);
  } else {
    INFO("Die Region kauft " + count + ";zu insgesamt $" + total + ".;;" + "Geringster Preis: $" + price, Info_Note);
    if (r.Peasant_Silver < res.total) INFO("Achtung: Das Geld der Bauern koennte nicht ausreichen", Info_Note);
  }
}

void Show_Trade() {
  if (World.Region.Status <= 0) return;
  PushMouse();
  AddArea(1, 1, 80, 50, 1, Mask_Any_Press);
  ActivateAreas();

  // The list is given the address of buffer, so buffer must outlive it; each line is set there
  // before Appende adds it.
  TText_Line buffer;
  HM_Set_Name("TmpL fuer Handelsware");
  auto tmp = std::make_unique<THMListe>(THM_Kind::US, &buffer, sizeof(TText_Line));
  for (const std::string& line : Trade_Lines()) {
    buffer.Set(line);
    tmp->Appende();
  }

  if (tmp->Count() == 0) {
    INFO("Keine Handelsdaten vorhanden.", Info_Back);
  } else {
    explode_set(0, 70, 30, 77, 32, 0, 0, 0, 0);
    const std::string title = "Handel in " + World.Region.Name.Str();
    // Older information has no prices to calculate with, so its list is only shown.
    if (World.Region.Status > Status_Current) {
      Browse_List(tmp.get(), title, "", "ESC: Zurück"_cpv);
    } else {
      for (;;) {
        const std::string chosen = Browse_List(tmp.get(), title, "      Ware       Verkaufspreis    Einkaufspreis",
                                               "ENTER: Berechnung    ESC: Zurück"_cpv);
        // The empty line, chosen with ENTER, comes back as empty text too.
        if (chosen.empty() && Pick.last_key.ch == platform::C_ESC) break;
        Trade_Calculation(chosen);
      }
    }
  }
  tmp.reset();
  PopMouse();
}
