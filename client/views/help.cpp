/*
 * Builds three pages of fixed text and shows them one after the other in a splash window over the
 * map. Each line carries its own box row, so a page is laid out by numbers, not by the order of
 * its entries. Map_Help walks the page list, opens a window for each page, waits for one event and
 * closes the window again. It stacks the mouse areas and the splash state before the first page
 * and takes them back in reverse order after the last one or after Escape.
 */
#include "client/views/help.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"
#include "toolkit/text.h"

namespace {

// Experience days of talent level n: 30 * n * (n + 1) / 2.
std::vector<THelp_Line> Talent_Table() {
  std::vector<THelp_Line> lines;
  lines.push_back({5, "Tabelle der Talentlevel"});
  lines.push_back({7, "Erfahrung  Talent"});
  // Level 1 needs 30 days, level 2 needs 90 and level 13 needs 2730. Row 7 + n puts level 1 in row
  // 8, directly below the column heading.
  for (int n = 1; n <= 13; ++n)
    lines.push_back({7 + n, Right_In(std::to_string(30 * n * (n + 1) / 2), 6) +
                                Right_In(std::to_string(n), 9)});
  return lines;
}

// Rows left out of the numbering stay blank. Map_Help opens every page with the same size, so an
// added line has to fit in that box. Texts with umlauts or box characters need the _cp suffix;
// plain ASCII texts do without it.
std::vector<THelp_Page> Build_Pages() {
  std::vector<THelp_Page> pages(3);

  pages[0].title = "Hilfe - Seite 0";
  pages[0].foot = "ESC: Zurück   Space: Weiter"_cp;
  pages[0].lines = {
      {4, "Mausbedienung innerhalb der Karte:"},
      {6, " - links                 : Region auswählen"_cp},
      {7, " - links doppelt         : eigene Einheiten"},
      {8, " - links doppelt + Shift : fremde Einheiten"},
      {9, " - rechts                : Region zentrieren"},
      {10, " - rechts doppelt        : nur in Randregionen :"},
      {11, "                           Sprung + 10 Regionen"},
      {12, " - links halten + rechts : Markierung setzen"},
      {15, "Tastatur im Kartenmodus:"},
      {17, " a/A: Auto Generation / AGCs entfernen"},
      {18, " c/C: Farben des Programms wechseln / editieren"},
      {19, " m/M: Region markieren / Box markieren (fuer Export) "},
      {20, " I/X: Import / Export von Kartendaten"},
      {21, " +/-: Zoom"},
      {22, " K  : Konfiguration"},
      {23, " B  : Burgen anzeigen"},
      {24, " H  : Handelsdaten anzeigen"},
      {25, " s/S: Schiffe der Region / nächste Region mit Schiffen"_cp},
      {26, " e/E: eigene / fremde Einheiten"},
      {27, " R/D: Infos zur Region / Regionsdaten eDitieren"},
      {28, " n/N: nächste /vorherige Region"_cp},
      {29, " F  : Find Einheit (Nr, Name) oder Region (Koord., Name"},
      {30, " P  : Andere Terraindarstellung"},
      {32, " F1 : Hilfe           F7 : Schiffe hervorheben"},
      {33, " F2 : Meldungen       F8 : alle Befehle schreiben"},
      {34, " F3 : Ereignisse      F9 : Statistik"},
      {35, " F4 : Kaempfe         F10: Adressen (nur Eressea)"},
      {36, " F5 : Fehler          ESC: Beenden"},
  };

  // The cells as the map draws them; the help counts the levels from the
  // largest cells.
  pages[1].title = "Hilfe - Seite 1";
  pages[1].foot = "Zurück mit jeder Taste"_cp;
  pages[1].lines = {
      {5, "Darstellung der Regionen in der Karte:"},
      {7, "Zoom Level 1"},
      {8, "  ┌────────┐"_cp},
      {9, "  │TT ⌂⌂BMS│  TT  : Gelände    ⌂ : Burg eigen / fremd"_cp},
      {10, "  │TT$$$$$$│  B   : Wache      M : Magier   S : Schiffe"_cp},
      {11, "  │  Name  │  $$$$: eigenes Silber"_cp},
      {12, "  │  X/Y   │  Name, X/Y: Region und Koordinaten"_cp},
      {13, "  │eig/frd │  eig/frd  : eigene / fremde Personen"_cp},
      {14, "  └────────┘  J003,M05  : Stand der letzten Info"_cp},
      {16, "Zoom Level 2"},
      {17, "  ┌─────┐"_cp},
      {18, "  │T⌂⌂MS│  T: Gelände  ⌂: Burgen  M: Magier  S: Schiffe"_cp},
      {19, "  │$$$$$│  $$$$: eigenes Silber (03/05: letzte Info)"_cp},
      {20, "  │Name │  Name: Name der Region"_cp},
      {21, "  └─────┘"_cp},
      {23, "Zoom Level 3"},
      {24, "  ┌─┐"_cp},
      {25, "  │T│  T : Gelände"_cp},
      {26, "  └─┘"_cp},
      {28, "  $$$$ wird rot markiert, wenn das Silber knapp ist."},
      {29, "  Das Gelände ist grün hinterlegt, wenn Holz vorhanden."_cp},
  };

  pages[2].title = "Hilfe - Seite 2";
  pages[2].foot = "Zurück mit jeder Taste"_cp;
  pages[2].lines = Talent_Table();
  return pages;
}

}  // namespace

// The pages are built at the first call and kept until the program ends, so the reference stays
// valid for callers.
const std::vector<THelp_Page>& Help_Pages() {
  static const std::vector<THelp_Page> pages = Build_Pages();
  return pages;
}

void Map_Help() {
  PushMouse();
  // The area spans the whole screen, so a press at any place ends the wait below.
  AddArea(1, 1, platform::Screen_Columns, Screen_Rows(), 1, Mask_Any_Press);
  ActivateAreas();
  Push_Splash();
  Explode_From_To(62, 45, 69, 47, 10, 10, 69, 47);
  for (const auto& page : Help_Pages()) {
    // Title and foot centred on every page, the lines from column 3.
    Set_Splash_Center(true);
    Open_Splash(59, 39, page.title, page.foot);
    // Centring must be off before the lines are written, or the cell drawings and columns would
    // lose their common left edge.
    Set_Splash_Center(false);
    for (const auto& line : page.lines) Splash_Line(3, line.row, line.text);
    Show_Splash(10, 7, Splash_At_Once);
    TEvent ev;
    WaitEvent(ev);
    // The window is closed before the test for Escape, so leaving the loop early leaves no page
    // open for Pop_Splash.
    Close_Splash();
    if (ev.Is_Char(platform::C_ESC)) break;
  }
  Pop_Splash();
  PopMouse();
}
