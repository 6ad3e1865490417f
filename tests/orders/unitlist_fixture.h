// The unit list on a small world: one region of the current report with
// three own units and two foreign ones, the map view on it, and helpers to
// open the list with queued keys.
#pragma once

#include "client/orders/unitdetail.h"
#include "client/orders/unitlist.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "tests/support/unit_world_test.h"

namespace units_test {

namespace k = platform;

// Item codes of the table.
enum : uint8_t {
  Befehl = 0, Beschreibung = 1, Zauber = 9, Silber = 10, Pferd = 11, Wagen = 12,
  Eisenbarren = 30, Holzstaemme = 31, Steinquader = 32, Schwerter = 33, Speere = 34, Bogen = 36,
  Ketten_Hemden = 38, Plattenpanzer = 39, Juwelen = 52, Weihrauch = 56,
  Bergbau = 71, Reiten = 79, Schwertkampf = 82, Taktik = 87,
  Runenschwert = 207, Schildstein = 208,
};

class Unit_List_Test : public Unit_World_Test {
 protected:
  void SetUp() override {
    Unit_World_Test::SetUp();
    Settings.inventory_mode = false;
  }

  // Hochwald at (5, 5): own units 101 Bergleute, 102 Reiter (in castle 14),
  // 103 Alpha (on ship 7, marked); foreign units 201 Fremde Wache (party 7)
  // and 202 Niemand (party unknown).  Report order 102, 103, 101, 201, 202.
  void Standard_World() {
    Region(5, 5, "Hochwald");
    Unit_Spec a;
    a.number = 101;
    a.name = "Bergleute";
    a.persons = 8;
    a.seq = 3;
    a.race = "Zwerge";
    a.lines = {{Silber, "310"},     {Befehl, "MACHE Eisen"},  {Bergbau, "450"},
               {Eisenbarren, "34"}, {Steinquader, "12"}};
    Unit(a);
    Unit_Spec b;
    b.number = 102;
    b.name = "Reiter";
    b.persons = 3;
    b.seq = 1;
    b.location = 'B';
    b.location_no = 14;
    b.guards = true;
    b.battle = 1;
    b.lines = {{Silber, "50"},  {Befehl, "LERNE Reiten"}, {Befehl, "BEWACHE"}, {Reiten, "90 [2]"},
               {Schwertkampf, "300 [0]"}, {Taktik, "3000"}, {Pferd, "5"}, {Wagen, "3"}, {Schwerter, "3"}};
    Unit(b);
    Unit_Spec c;
    c.number = 103;
    c.name = "Alpha";
    c.persons = 1;
    c.seq = 2;
    c.location = 'S';
    c.location_no = 7;
    c.battle = 3;
    Unit(c);
    ASSERT_TRUE(Go_Unit(103));
    World.Einheit.Mark = 1;
    World.Region.Own_Units->Replace();
    Unit_Spec f;
    f.number = 201;
    f.name = "Fremde Wache";
    f.party = 7;
    f.persons = 20;
    f.seq = 4;
    f.lines = {{Beschreibung, "Grimmige Gestalten mit Hellebarden"}, {Speere, "20"}};
    Unit(f);
    Unit_Spec g;
    g.number = 202;
    g.name = "Niemand";
    g.party = 0;
    g.persons = 2;
    g.seq = 5;
    Unit(g);
    Look_At(5, 5);
  }

  // The map cursor on (x, y) and the region in the region buffer, as the
  // main loop leaves them.
  static void Look_At(int16_t x, int16_t y) {
    Map_View.cursor_x = x;
    Map_View.cursor_y = y;
    Centre_View(x, y);
    Goto_Region(x, y);
  }

  void Key(uint8_t ch) { hb->Push_Key(ch, k::Scan_Of_Char(ch)); }
  void Keys(const std::string& utf8) { hb->Push_Text(cp437::From_Utf8(utf8)); }
  void Esc() { hb->Push_Key(k::C_ESC, k::S_ESC); }
  void Enter() { hb->Push_Key(k::C_ENTER, k::S_ENTER); }

  // Opens the list and leaves it waiting for the next key.
  static void Open_Waiting(bool own, int start = 1) {
    Until_Wait([&] { Show_Units(own, start); });
  }
  // Opens the list, runs the queued keys and leaves it with ESC.
  void Open_And_Leave(bool own, int start = 1) {
    Esc();
    Run([&] { Show_Units(own, start); });
  }

  // The unit numbers of the list rows shown (rows 6 on).
  static std::vector<int> Numbers_Shown(int rows) {
    std::vector<int> out;
    for (int r = 0; r < rows; ++r) out.push_back(std::stoi(Row(6 + r, 27, 31)));
    return out;
  }
  // The list row with the highlight bar, 0 when none.
  static int Bar_Row() {
    for (int r = 6; r <= 28; ++r)
      if (Attr_At(4, r) == Colors.Emphasis()) return r;
    return 0;
  }
  static uint8_t Unit_Order_Stored(int16_t x, int16_t y) {
    TRegion keep = World.Region;
    Goto_Region(x, y);
    const uint8_t order = World.Region.Unit_Order;
    World.Region = keep;
    return order;
  }
};

}  // namespace units_test
