#include "client/settings/configdialog.h"

#include <unistd.h>

#include <algorithm>

#include "client/settings/config.h"
#include "client/store/heapmana.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

constexpr int Win_X1 = 10, Win_Y1 = 17, Win_X2 = 75, Win_Y2 = 38;
constexpr int Label_Col = 12;
constexpr size_t Text_Width = 35;

// A decimal with an optional sign, blanks around it allowed.
bool Plain_Number(std::string_view s, int64_t& v) {
  std::string t(Trim(s));
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  if (i == t.size()) return false;
  v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = std::min<int64_t>(v * 10 + (t[i] - '0'), 1000000);
  }
  if (neg) v = -v;
  return true;
}

// A text field of the form over a setting longer than the field.  The
// field shows `width` characters; a value left as it shows keeps its hidden
// end.
struct TText_Value {
  std::string field;  // the field's variable
  std::string full;   // the whole value the field stands for
  size_t width;
  explicit TText_Value(const std::string& v, size_t w = Text_Width) : field(v), full(v), width(w) {}
  std::string Value() const {
    const std::string t(Trim(field));
    if (full.size() > width && t == Trim(std::string_view(full).substr(0, width))) return std::string(Trim(full));
    return t;
  }
};

int Rel_Col(int col) { return col - Scr.win_x1 + 1; }
int Rel_Row(int row) { return row - Scr.win_y1 + 1; }

void Check_File_Name(TText_Value& v, bool& accept) {
  v.field = Trim_Right(v.Value());
  v.full = v.field;
  if (!Valid_File_Name(v.field)) {
    INFO("Das ist kein gültiger Dateiname!"_cp, Info_Back);
    accept = false;
  }
}

// A box line holds at most 74 characters; a longer one ends the program.  A
// checker path stored by an earlier run can be longer than the field and
// than the room its message leaves: it keeps its end.
std::string Shown_Entry(const std::string& entry, std::string_view after) {
  return Keep_End(entry, Box_Line_Max - after.size());
}

void Check_Checker(TText_Value& v, bool& accept) {
  const std::string entry = v.Value();
  v.field = entry;
  if (entry.empty()) return;  // no checking of the orders
  const std::string found = Find_Checker_File(entry);
  if (found.empty()) {
    constexpr std::string_view not_found = " nicht (im Pfad) gefunden!";
    INFO(Shown_Entry(Up_Text(entry), not_found) + std::string(not_found), Info_Note | Info_Literal);
    accept = false;
    return;
  }
  v.field = found;
  v.full = found;
}

// Free memory: the rest of the list manager's budget, or without a budget
// what the machine has free.
int64_t Free_Memory() {
  if (Heap_Budget() != HM_Unlimited) return Mem_Avail();
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : 0;
}

}  // namespace

bool Valid_File_Name(std::string_view name_in) {
  const std::string name(Trim(name_in));
  if (name.empty() || name.size() > 255 || name.back() == '/') return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127) return false;
    if (std::string_view("*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  const size_t slash = name.rfind('/');
  const std::string_view last = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
  if (last == "." || last == "..") return false;
  return platform::Kind_Of(name) != platform::File_Kind::Directory;
}

std::string Centre_Text(int16_t x, int16_t y) {
  if (x > 9999) return {};
  return std::to_string(x) + "," + std::to_string(y);
}

void Parse_Centre(std::string_view text, int16_t& x, int16_t& y) {
  x = y = 10000;
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return;
  int64_t a = 0, b = 0;
  if (!Plain_Number(text.substr(0, comma), a) || !Plain_Number(text.substr(comma + 1), b)) return;
  if (a < -10000 || a > 10000 || b < -10000 || b > 10000) return;
  x = static_cast<int16_t>(a);
  y = static_cast<int16_t>(b);
}

std::string Find_Checker_File(std::string_view entry_in) {
  const std::string entry(Trim(entry_in));
  if (entry.empty()) return {};
  std::string found;
  const std::string here = platform::Find_File(entry);
  if (platform::File_Exists(here))
    found = here;
  else if (entry.find('/') == std::string::npos)
    found = platform::Search_Program(entry);
  return platform::Absolute_Name(found);
}

void Configure() {
  TSettings& s = Settings;
  TText_Value report(s.report_name), orders(s.orders_name), export_file(s.export_name), checker(s.checker_path);
  bool comments = s.comments_in_orders, overwrite = s.export_overwrite, full_check = s.full_check_at_quit;
  int16_t edit_window = s.edit_window, sort_order = s.start_sort_order;
  // "-1234,-5678" is wider than the field of 9.
  TText_Value centre(Centre_Text(s.centre_x, s.centre_y), 9);

  PushMouse();
  Explode_From_To(70, 42, 77, 44, Win_X1, Win_Y1, Win_X2, Win_Y2);
  Open_Window(Win_X1, Win_Y1, Win_X2, Win_Y2, "Konfiguration", "Abbruch mit ESC");
  PushColors();
  Set_Text_Attr(Colors.Interior());
  const uint8_t text_attr = Colors.Interior();

  const bool saved_escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  // Every field is replaced by what is typed at once (as in the other
  // dialogs); a cursor key first keeps the value for editing.
  auto text = [](int row, std::string_view label, TText_Value& v, void (*check)(TText_Value&, bool&)) {
    SayGet(Rel_Col(Label_Col), Rel_Row(row), label, &v.field, Get_String, static_cast<int>(Text_Width));
    ClearOnType();
    SetFieldCheck([&v, check](bool& accept) { check(v, accept); });
  };
  text(20, "Auswertungsdatei  (Input): ", report, Check_File_Name);
  text(21, "Befehlsdatei     (Output): ", orders, Check_File_Name);
  SayGet(Rel_Col(Label_Col), Rel_Row(22), "Kommentare in Bef.datei  : ", &comments, Get_Logical, 1);
  ClearOnType();
  SetRequired();  // a blank is no answer
  SayGet(Rel_Col(Label_Col), Rel_Row(24), "Größe Editfenster (1..34): "_cp, &edit_window, Get_Integer, 2);
  ClearOnType();
  SayGet(Rel_Col(Label_Col), Rel_Row(25), "Zentrale Region     (X,Y): ", &centre.field, Get_String, static_cast<int>(centre.width));
  ClearOnType();
  Say_Attr(49, 25, "leer=auto", text_attr);
  SayGet(Rel_Col(Label_Col), Rel_Row(26), "Startsortierung    (1..5): ", &sort_order, Get_Integer, 1);
  ClearOnType();
  SetRange("1", "5");
  text(28, "Exportdatei              : ", export_file, Check_File_Name);
  SayGet(Rel_Col(Label_Col), Rel_Row(29), "immer überschreiben      : "_cp, &overwrite, Get_Logical, 1);
  ClearOnType();
  Say_Attr(41, 29, "N=anhängen"_cp, text_attr);
  text(31, "ORAKEL-Datei             : ", checker, Check_Checker);
  Say_Attr(Label_Col, 32, " leer=keine Überprüfung der Befehle"_cp, text_attr);
  SayGet(Rel_Col(Label_Col), Rel_Row(33), "Volle Prüfung beim Ende  : "_cp, &full_check, Get_Logical, 1);
  ClearOnType();
  Say_Attr(41, 33, "J=mit Einheitenprüfung"_cp, text_attr);
  Say_Attr(Label_Col, 34, "free memory : " + std::to_string(Free_Memory()) + " Bytes", text_attr);
  Say_Attr(Label_Col, 35,
           "dyn. lists  : " + std::to_string(Heap_Held()) + " Bytes (# " + std::to_string(HeapMana.lists_alive) + ")",
           text_attr);
  const int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = saved_escape;

  // ESC (and Ctrl-Q) leave the settings as they were.
  if (code != Form_Escape && code != Form_Quit) {
    s.edit_window = static_cast<uint8_t>(std::clamp<int16_t>(edit_window, 1, 34));
    // The names keep the letter case they were given: on this system it
    // tells files apart.
    s.report_name = report.Value();
    s.orders_name = orders.Value();
    s.export_name = export_file.Value();
    s.checker_path = checker.Value();
    Parse_Centre(centre.Value(), s.centre_x, s.centre_y);
    s.comments_in_orders = comments;
    s.start_sort_order = static_cast<uint8_t>(std::clamp<int16_t>(sort_order, 1, 5));
    s.export_overwrite = overwrite;
    s.full_check_at_quit = full_check;
  }

  PopColors();
  Close_Window();
  PopMouse();
}
