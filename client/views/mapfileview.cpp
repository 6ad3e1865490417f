/*
 * Wraps the store's map and index functions in windows and messages. The store does the reading,
 * writing and comparing and hands back a code, a flag or a list of steps; here these become an
 * error end, a box or a count of differences.
 */
#include "client/views/mapfileview.h"

#include <string>

#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

int Load_Map(const TProgress& progress) {
  const int code = Read_Map_File(progress);
  if (code == 100) Last_Error(100, Map_File.read_error);
  return code;
}

bool Save_Map() {
  Wait_Box("Sichern der Karte");
  const bool ok = Write_Map_File();
  Close_Wait_Box();
  if (!ok) INFO("Kartendaten nicht scheibbar", Info_Note);
  return ok;
}

int Index_Check() {
  const std::vector<TIndex_Step> steps = Index_Check_Steps();
  constexpr int x1 = 28, y1 = 22, x2 = 52, y2 = 26;
  Open_Window(x1, y1, x2, y2, "", "");
  int errors = 0;
  int shown = 0;
  for (const TIndex_Step& s : steps) {
    const std::string place = std::to_string(s.X) + "/" + std::to_string(s.Y);
    Say_Attr(x1 + 2, y1 + 2, Right_Align("Region " + place, 20), Colors.Interior());
    if (++shown % 256 == 0) Flush_Screen();
    if (s.found) continue;
    ++errors;
    // s.node tells which side the step started from: an index node without its region, or a region
    // the index does not know.
    INFO("Region " + place + (s.node ? " nicht in LRegion^" : " nicht in quick_region_list"), Info_Note);
  }
  if (errors == 0) INFO("interner Konsistenzcheck:;Listen ok", Info_Note);
  Close_Window();
  return errors;
}
