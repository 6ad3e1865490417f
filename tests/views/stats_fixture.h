// Small worlds for the statistics, the party overview, the income estimate
// and the trade screen: regions of the current report and of older turns,
// own and foreign units with their lines, price lines of a region.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "client/views/statistics.h"
#include "client/views/trade.h"
#include "tests/support/unit_world_test.h"

namespace stats_test {

namespace k = platform;

// Item codes of the table.
enum : uint8_t {
  Befehl = 0, Silber = 10, Pferd = 11, Wagen = 12,
  Eisenbarren = 30, Holzstaemme = 31, Steinquader = 32, Schwerter = 33, Speere = 34,
  Ketten_Hemden = 38, Plattenpanzer = 39,
  Balsamtoepfe = 50, Juwelen = 52, Oel_Amphoren = 54,
  Bergbau = 71, Unterhaltung = 89,
};

class Stats_Test : public Unit_World_Test {
 protected:
  // Appends a region (see Unit_World_Test::Region) and lets the test set
  // its fields.
  static void Region_With(int x, int y, std::string_view name, int16_t status,
                          const std::function<void(TRegion&)>& setup) {
    Add_Region(x, y, name, status, '-', setup);
  }

  // Appends lines to the LObjekte list of the current region.
  static void Objects(std::initializer_list<std::string_view> lines) { Add_Object_Lines(lines); }
  // A price line: "H", the good's code, the price.
  static std::string Price_Line(uint8_t code, int price) {
    return "H" + std::string(1, static_cast<char>(code)) + std::to_string(price);
  }

  // A new headless screen with an empty input queue and a fresh toolkit.
  void Fresh_Screen() {
    auto b = std::make_unique<k::Headless_Backend>(50);
    hb = b.get();
    k::Install_Backend(std::move(b));
    Toolkit_Init(50, false);
    Explode.enabled = false;
  }

  void Key(uint8_t ch) { hb->Push_Key(ch, k::Scan_Of_Char(ch)); }
  void Ext(uint8_t scan) { hb->Push_Ext(scan); }
  void Keys(const std::string& utf8) { hb->Push_Text(cp437::From_Utf8(utf8)); }
  void Esc() { hb->Push_Key(k::C_ESC, k::S_ESC); }
  void Enter() { hb->Push_Key(k::C_ENTER, k::S_ENTER); }

  // A row of the screen from column `from` built of texts at their columns,
  // trailing blanks removed: what Row_Trim(row, from, ...) should read.
  static std::string Placed(int from, std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row;
    for (const auto& [col, text] : parts) {
      const size_t at = static_cast<size_t>(col - from);
      if (row.size() < at) row.resize(at, ' ');
      row.replace(at, std::min(text.size(), row.size() - at), text);
    }
    return row;
  }
};

}  // namespace stats_test
