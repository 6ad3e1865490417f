#include "client/orders/orderedit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/orders/checkrun.h"
#include "client/orders/orderassist.h"
#include "client/orders/ordersfile.h"
#include "client/orders/rescue.h"
#include "client/settings/config.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/editor/editor.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/scope_guard.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

namespace k = platform;

constexpr size_t Max_Order_Text = 254;  // an order line is the tag and 254 characters

constexpr std::string_view Editor_Foot =
    "F5:temp.Einheit  F6:Beschr.  F8:AG  F9/SF9:Suche  F10:Save  ESC:Abbruch";

// The editor command "save and leave", which the foot of the orders editor
// promises on F10.
constexpr uint8_t Editor_Save_And_Leave = 10;

bool Is_Order_Line(const TText_Line& line) {
  return line.size() >= 1 && static_cast<uint8_t>(line.text[0]) == Item_Befehl;
}

// The order texts of the unit in the unit buffer, in list order.
std::vector<std::string> Order_Texts(THMListe* lines) {
  std::vector<std::string> out;
  if (!lines) return out;
  for (lines->GoTop(); !lines->Eof(); lines->Skip(1))
    if (Is_Order_Line(World.Attribut)) out.emplace_back(World.Attribut.View().substr(1));
  return out;
}

// The unit record back into its unit list at the position it had.
void Store_Unit(THMListe* units, int32_t rec) {
  if (!units || rec < 1 || rec > units->Count()) return;
  units->Go_Node(rec);
  units->Replace();
}

// Reads an integer form in a box of the editor; false when it was left with
// ESC (or Ctrl-Q).
bool Ask_Numbers(int x1, int y1, int x2, int y2, std::string_view title, std::string_view foot,
                 const std::function<void(int col0, int row0)>& fields) {
  Open_Window(x1, y1, x2, y2, title, foot);
  const bool escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  // Field positions are relative to the output window.
  fields(1 - Scr.win_x1, 1 - Scr.win_y1);
  const int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = escape;
  Close_Window();
  return code <= 0;
}

// What order editing changes in the editor's settings, put back afterwards.
struct Editor_Settings_Guard {
  uint8_t colors[11];
  int x1, y1, x2, y2, frame;
  std::string title;
  uint8_t f10;
  Editor_Settings_Guard()
      : x1(Editor_Config.x1),
        y1(Editor_Config.y1),
        x2(Editor_Config.x2),
        y2(Editor_Config.y2),
        frame(Editor_Config.frame),
        title(Editor_Config.title),
        f10(Editor_Ext_Keys[k::K_F10]) {
    std::memcpy(colors, Editor_Config.colors, sizeof colors);
  }
  ~Editor_Settings_Guard() {
    std::memcpy(Editor_Config.colors, colors, sizeof colors);
    Editor_Config.x1 = x1;
    Editor_Config.y1 = y1;
    Editor_Config.x2 = x2;
    Editor_Config.y2 = y2;
    Editor_Config.frame = frame;
    Editor_Config.title = title;
    Editor_Ext_Keys[k::K_F10] = f10;
    Set_Editor_Key_Handler(k::K_F5, nullptr);
    Set_Editor_Key_Handler(k::K_F6, nullptr);
    Set_Editor_Key_Handler(k::K_F8, nullptr);
    Remove_Order_Assist();
  }
};

// The row of the orders window between the text and its foot, where the
// findings of the line under the cursor are shown.
constexpr int Finding_Row = 47;

void Run_Editor() {
  Editor_Settings_Guard guard;
  Set_Editor_Key_Handler(k::K_F5, New_Temp_Unit);
  Set_Editor_Key_Handler(k::K_F6, Describe_Unit);
  Set_Editor_Key_Handler(k::K_F8, Allot_Silver);

  // The client's colours; the status line in the background colour on the
  // background colour, so that it does not show.
  const int bg = Colors.screen_bg;
  Set_Editor_Color(1, Colors.normal_fg, bg);
  Set_Editor_Color(3, Colors.frame_fg, bg);
  Set_Editor_Color(4, bg, bg);
  Set_Editor_Color(5, Colors.emph_fg, Colors.emph_bg);
  Set_Editor_Color(6, Colors.title_attr & 0x0F, Colors.title_attr >> 4);
  Set_Editor_Color(9, Colors.normal_fg, bg);
  Set_Editor_Color(10, Colors.emph_fg, Colors.emph_bg);
  Editor_Wrap_Width = 76;
  Editor_Wrap = true;
  Editor_Confirm_Escape = true;
  Editor_Ext_Keys[k::K_F10] = Editor_Save_And_Leave;
  Set_MaxLines_To(1000);

  const int size = std::clamp<int>(Settings.edit_window, 1, 34);
  PushColors();
  Set_Text_Attr(Colors.Normal());
  Open_Window(2, 36 - size, 78, 49, "Befehle", Editor_Foot);
  Set_Editor_Window(3, 37 - size, 77, 46, 0, "");
  Install_Order_Assist(Finding_Row);
  EditText(Checkrun.edit_file + " NOBACKUP NOTITLE NORESIZE");
  Close_Window();
  PopColors();
}

}  // namespace

// ------------------------------------------------------------ the orders

void Delete_Commands() {
  THMListe* lines = World.Einheit.Lines;
  if (!lines) return;
  lines->GoTop();
  while (!lines->Eof()) {
    if (Is_Order_Line(World.Attribut))
      lines->Delete();
    else
      lines->Skip(1);
  }
}

void Add_Command(std::string_view text) {
  THMListe*& lines = World.Einheit.Lines;
  // A unit without a list of lines gets one (the caller stores the record).
  if (!lines) lines = Create_Attribute_List(World.Einheit.Name.View());
  std::string rec(1, static_cast<char>(Item_Befehl));
  rec += text.substr(0, Max_Order_Text);
  World.Attribut.Set(rec);
  lines->Appende();
}

std::string Spell_Out_Umlauts(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (char c : line) {
    switch (static_cast<uint8_t>(c)) {
      case 0x84: out += "ae"; break;  // ä
      case 0x94: out += "oe"; break;  // ö
      case 0x81: out += "ue"; break;  // ü
      case 0xE1: out += "ss"; break;  // ß
      default: out += c;
    }
  }
  return out;
}

std::string Order_Text(std::string_view line) {
  std::string out = Spell_Out_Umlauts(line);
  if (out.find_first_not_of(' ') == std::string::npos) out = ";";
  if (out.size() > Max_Order_Text) out.resize(Max_Order_Text);
  return out;
}

bool Write_Edit_File() {
  std::string bytes;
  for (const std::string& t : Order_Texts(World.Einheit.Lines)) bytes += t + "\r\n";
  const std::string& name = Checkrun.edit_file;
  const bool ok = platform::Write_File(name, bytes);
  const int err = ok ? 0 : errno;
  if (!ok) {
    INFO("Kann Datei " + name + " nicht beschreiben!;Fehler : " + std::to_string(platform::Dos_Error(err)),
         Info_Back | Info_Literal);
    return false;
  }
  return true;
}

std::vector<std::string> Edited_Orders(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(Order_Text(line));
    start = end + 1;
  }
  // Empty lines at the end of the text are no orders.
  while (!lines.empty() && lines.back() == ";") lines.pop_back();
  return lines;
}

bool Read_Edit_File() {
  const std::string& name = Checkrun.edit_file;
  std::string bytes;
  if (!platform::Read_File(name, bytes)) {
    INFO("Kann Datei " + name + " nicht lesen!", Info_Back | Info_Literal);
    return false;
  }
  const std::vector<std::string> lines = Edited_Orders(bytes);

  // The old orders go only now that the new ones are in hand.
  Delete_Commands();
  for (const std::string& l : lines) Add_Command(l);
  Delete_Files(name);
  return true;
}

void Edit_Commands() {
  THMListe* units = World.Region.Own_Units;
  const int32_t unit_rec = units ? units->RecNo() : 0;
  const TEinheit unit = World.Einheit;
  if (!Write_Edit_File()) return;
  // Until the edited text has become the unit's orders, a rescue takes it
  // from the editor or the scratch file.
  Rescue.edit_unit = unit.Number;
  const TScope_Exit done_editing([] { Rescue.edit_unit = 0; });
  Run_Editor();
  if (Checker_Installed()) Check_Unit_Commands();
  World.Einheit = unit;
  if (!Read_Edit_File()) return;
  Show_Commands();
  World.Einheit.Order_State = Orders_Edited;
  Store_Unit(units, unit_rec);
}

// ------------------------------------------------ the editor's keys

void New_Temp_Unit() {
  int16_t recruit = 0, give = 0;
  bool taken = Ask_Numbers(20, 10, 45, 18, "Neue Einheit erstellen", "Bitte die Anzahl der;Personen angeben!",
                           [&](int c0, int r0) {
                             SayGet(22 + c0, 13 + r0, "rekrutieren : ", &recruit, Get_Integer, 4);
                             ClearOnType();
                             SayGet(22 + c0, 14 + r0, "geben       : ", &give, Get_Integer, 4);
                             ClearOnType();
                           });
  if (!taken) return;
  const int32_t r = std::max<int32_t>(0, recruit), g = std::max<int32_t>(0, give);
  const std::string n = std::to_string(Orders.next_temp_unit);
  const TEinheit& u = World.Einheit;

  if (g > 0) {
    Editor_Insert_Text("GIB TEMP " + n + " " + std::to_string(g) + " PERSONEN");
    Editor_New_Line();
  }
  std::string make = "MACHE TEMP " + n;
  if (r > 0) make += std::string(20, ' ') + ";AG " + std::to_string(r * Recruit_Cost) + " SILBER";
  Editor_Insert_Text(make);
  Editor_New_Line();
  auto line = [](const std::string& text) {
    Editor_Insert_Text(text);
    Editor_New_Line();
  };
  line("  BENENNE EINHEIT \"?\"");
  line("BESCHREIBE EINHEIT \"?\"");
  if (r > 0) line("REKRUTIERE " + std::to_string(r));
  line("LERNE ?");
  if (u.Location != 'R') line("VERLASSE");
  if (u.Party_Hidden == 1) line("TARNE PARTEI");
  line("ENDE");

  Flush_Keys();
  Put_Key(k::C_ENTER, k::S_ENTER);
  if (Orders.next_temp_unit < INT16_MAX) ++Orders.next_temp_unit;
}

void Describe_Unit() {
  std::vector<std::string> description;
  if (THMListe* lines = World.Einheit.Lines)
    for (lines->GoTop(); !lines->Eof(); lines->Skip(1))
      if (World.Attribut.size() >= 1 && static_cast<uint8_t>(World.Attribut.text[0]) == Item_Beschreibung)
        description.emplace_back(World.Attribut.View().substr(1));

  if (description.empty()) {
    Editor_Insert_Text("BESCHREIBE EINHEIT \".\"");
  } else {
    Editor_Insert_Text("BESCHREIBE EINHEIT \"");
    Editor_New_Line();
    for (size_t i = 0; i < description.size(); ++i) {
      const bool last = i + 1 == description.size();
      Editor_Insert_Text((i == 0 ? "  " : "") + description[i] + (last ? "\"" : ""));
      if (!last) Editor_New_Line();
    }
  }
  Flush_Keys();
  Put_Key(k::C_ENTER, k::S_ENTER);
}

std::string Silver_Request(int32_t sum) {
  return sum > 0 ? "  ;AG " + std::to_string(sum) + " S" : std::string("  ;AG ");
}

void Allot_Silver() {
  int32_t sum = 0;
  bool taken = Ask_Numbers(20, 10, 45, 17, "Silber zuteilen", "Bitte eine Summe;angeben!", [&](int c0, int r0) {
    SayGet(22 + c0, 13 + r0, "Silber : ", &sum, Get_LongInt, 5);
    ClearOnType();
  });
  if (!taken) return;
  Flush_Keys();
  Put_Key(0, k::K_END);
  Paste_String_to_TBuffer(Silver_Request(sum));
}

// ------------------------------------------------------ the region

void Command_For_All() {
  std::string text(30, ' ');
  if (!Ask_Text("Befehl fuer alle Einheiten:", text)) return;
  text = std::string(Trim_Right(text));
  if (text.empty()) return;
  // Only regions of the current report have unit lists.
  TRegion& g = World.Region;
  THMListe* units = g.Status == Status_Current ? g.Own_Units : nullptr;
  if (!units) return;
  const TEinheit saved = World.Einheit;
  const int32_t saved_rec = units->RecNo();
  for (int32_t i = 1; i <= units->Count(); ++i) {
    units->Go(i);
    Add_Command(text);
    // A unit that had no orders of this run now has one and goes into the
    // orders file like an edited unit (left at "none", the order was shown in
    // its orders box but never written, and was gone after the run); a unit
    // whose orders came from elsewhere keeps that state.
    if (World.Einheit.Order_State == Orders_None) World.Einheit.Order_State = Orders_Edited;
    units->Replace();
  }
  if (saved_rec >= 1 && saved_rec <= units->Count()) units->Go_Node(saved_rec);
  World.Einheit = saved;
}

// ------------------------------------------------------ the orders box

void Show_Commands() {
  const uint8_t attr = Colors.Interior();
  for (int row = 38; row <= 46; ++row) Say_Attr(3, row, Blanks(75), attr);
  if (World.Einheit.Party != World.Own_Party) {
    Say_Attr(3, 38, "Nicht verfügbar!"_cp, attr);
    return;
  }
  int row = 38;
  if (THMListe* lines = World.Einheit.Lines)
    for (lines->GoTop(); !lines->Eof() && row <= 46; lines->Skip(1))
      if (Is_Order_Line(World.Attribut)) Say_Attr(3, row++, World.Attribut.View().substr(1, 75), attr);
}
