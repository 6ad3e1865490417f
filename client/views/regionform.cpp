/*
 * Lets the user enter or correct one region by hand, working on a copy of the region buffer so
 * that Escape stores nothing. Edit_Region fills the copy and local form values, binds those values
 * to input fields whose checks repair or reject entries, and moves them back into the copy when
 * the form ends. Only then does it look the region up and delete, replace or append its record in
 * World.LRegion. Queue_Ocean_Keys drives the terrain-only form purely through queued keystrokes.
 */
#include "client/views/regionform.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/map.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace {

constexpr int Panel_X1 = 62, Panel_Y1 = 5, Panel_X2 = 77, Panel_Y2 = 32;

// The luxury goods by the first letter of their names; every other letter
// (U, "unbekannt") stands for none.
constexpr std::string_view Luxury_Letters = "BGJMOSW";
constexpr std::string_view Allowed_Letters = "BGJMOSUW";

// Turns an item code into the letter shown in the form, the upper-cased first letter of the item's
// name. An unknown code or an empty name gives U.
char Luxury_Letter(uint8_t code) {
  const TItem* item = Item_Of_Code(code);
  if (!item || item->Name.empty()) return 'U';
  return static_cast<char>(Upper_437(static_cast<uint8_t>(item->Name[0])));
}

// The way back from the letter: its position in Luxury_Letters plus 50, so B gives 50, M gives 53
// and W gives 56. The string must therefore keep the order of the item codes; U is not in it and
// gives Item_Undefiniert.
uint8_t Luxury_Code(char letter) {
  size_t i = Luxury_Letters.find(letter);
  return i == std::string_view::npos ? Item_Undefiniert : static_cast<uint8_t>(50 + i);
}

// A negative number entered becomes its absolute value when the field is left.
template <typename T>
TField_Check Absolute(T* v) {
  return [v](bool&) {
    // The smallest value has no positive counterpart in its type, so it becomes the largest: an
    // int16_t of -32768 turns into 32767.
    if (*v < 0) *v = *v == std::numeric_limits<T>::min() ? std::numeric_limits<T>::max() : static_cast<T>(-*v);
  };
}

// The terrain field: a character that is no known terrain symbol opens the
// list of terrains; its choice replaces the character, Escape keeps the
// field invalid.
void Check_Terrain(char* terrain, bool& accept) {
  if (Terrain_Name(static_cast<uint8_t>(*terrain)) != "unbekannt") return;
  Pick_Area(62, 18, 77, 28, "Gelände"_cp);
  int choice = Pick_List([](int i) { return std::string(Terrain_Table[i - 1].Name); }, 1, Terrain_Count, 1);
  if (choice <= 0) {
    accept = false;
    return;
  }
  *terrain = static_cast<char>(Terrain_Table[choice - 1].Symbol);
}

// Never rejects the field: a letter outside Allowed_Letters is replaced by U and the user is told
// the valid ones.
void Check_Luxury(char* letter, bool&) {
  *letter = static_cast<char>(Upper_437(static_cast<uint8_t>(*letter)));
  if (Allowed_Letters.find(*letter) == std::string_view::npos) {
    *letter = 'U';
    INFO("Eingaben: B, G, J, M, O, S, W oder U, falls unbekannt", Info_Back);
  }
}

}  // namespace

void Edit_Region(bool terrain_only) {
  const int16_t status = World.Region.Status;
  if (status == Status_Current) return;

  // The record being edited.  A region new on the map starts as a fresh
  // record, not from what the buffer held before.
  TRegion r = World.Region;
  const int16_t x = r.X, y = r.Y;
  if (status == Status_Empty_Position) {
    const TRegion pseudo = World.Region;
    // Reset_Region works on the shared buffer, so the pseudo region is set aside and put back;
    // after Escape the buffer is as before.
    Reset_Region(true);
    r = World.Region;
    World.Region = pseudo;
    r.X = x;
    r.Y = y;
    r.Name.Set("");
    r.Terrain = ' ';
  }
  r.Own_Units = r.Foreign_Units = r.Objects = nullptr;

  char luxury = 'U';
  if (status > 0) {
    luxury = Luxury_Letter(r.Luxury_Good);
  } else {
    // The terrain-only form skips these fields, so for a region without a positive status these
    // defaults are what it stores.
    r.Trees = r.Road = 0;
    r.Peasants = 0;
    r.Peasant_Silver = 0;
    r.Horses = 0;
    r.Wage = 11;
    r.Own_Castle = r.Foreign_Castle = false;
  }

  // Values of the form.
  char terrain = static_cast<char>(r.Terrain);
  const std::string old_name = r.Name.Str();
  std::string name = old_name.substr(0, 11);
  int16_t trees = r.Trees, horses = r.Horses, road = r.Road, peasants = r.Peasants, wage = r.Wage;
  int32_t silver = r.Peasant_Silver;
  bool castle = r.Foreign_Castle;

  const uint8_t saved_attr = Text_Attr();
  Set_Text_Attr(Colors.Normal());
  for (int row = Panel_Y1; row <= Panel_Y2; ++row) Say_Attr(Panel_X1, row, Blanks(Panel_X2 - Panel_X1 + 1), Colors.Normal());
  Say_Attr(62, 6, "X/Y :     /", Colors.Normal());
  Say_Attr(68, 6, Right_In(std::to_string(x), 4), Colors.Emphasis());
  Say_Attr(73, 6, Right_In(std::to_string(y), 4), Colors.Emphasis());

  const bool saved_escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  SayGet(62, 7, "Gelände: "_cp, &terrain, Get_Char, 1);
  ClearOnType();
  SetFieldCheck([&terrain](bool& accept) { Check_Terrain(&terrain, accept); });
  if (!terrain_only) {
    SayGet(62, 5, "Name:", &name, Get_String, 11);
    ClearOnType();
    SayGet(62, 9, "Bäume  : "_cp, &trees, Get_Integer, 6);
    ClearOnType();
    SetFieldCheck(Absolute(&trees));
    SayGet(62, 10, "Pferde : ", &horses, Get_Integer, 6);
    ClearOnType();
    SetFieldCheck(Absolute(&horses));
    SayGet(62, 11, "Straße :    "_cp, &road, Get_Integer, 3);
    ClearOnType();
    SetFieldCheck(Absolute(&road));
    SayGet(62, 12, "Bauern : ", &peasants, Get_Integer, 6);
    ClearOnType();
    SetFieldCheck(Absolute(&peasants));
    SayGet(62, 14, "Lohn   : ", &wage, Get_Integer, 6);
    ClearOnType();
    SetFieldCheck(Absolute(&wage));
    SayGet(62, 15, "BSilber: ", &silver, Get_LongInt, 6);
    ClearOnType();
    SetFieldCheck(Absolute(&silver));
    SayGet(62, 17, "F.Burg : ", &castle, Get_Logical, 1);
    ClearOnType();
    SetRequired();
    Say_Attr(73, 17, "(j/n)", Colors.Normal());
    SayGet(62, 19, "LuxusG.: ", &luxury, Get_Char, 1);
    ClearOnType();
    SetFieldCheck([&luxury](bool& accept) { Check_Luxury(&luxury, accept); });
  }
  Say_Attr(63, 21, "ESC : Abbruch", Colors.Normal());
  Say_Attr(63, 22, "^END: Ende", Colors.Normal());
  const int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = saved_escape;
  Set_Text_Attr(saved_attr);
  if (code > 0) return;  // Escape (or Ctrl-Q): nothing is stored

  // The form shows 11 of the name's 15 characters: a name left as it was
  // keeps its hidden end.
  std::string new_name(Trim(name));
  if (new_name == Trim(old_name.substr(0, 11))) new_name = Trim(old_name);
  if (new_name.size() > 15) new_name.resize(15);

  r.Terrain = static_cast<uint8_t>(terrain);
  if (!terrain_only) {
    r.Name.Set(new_name);
    r.Trees = trees;
    r.Horses = horses;
    // Limited before the narrowing cast: 300 is stored as 100, whereas the bare cast would give
    // 44.
    r.Road = static_cast<uint8_t>(road > 100 ? 100 : road);
    r.Peasants = peasants;
    r.Wage = wage;
    r.Peasant_Silver = silver;
    r.Foreign_Castle = castle;
  }
  r.Luxury_Good = Luxury_Code(luxury);

  // Puts the list on the record that Delete or Replace then acts on. This has to come before
  // World.Region is assigned, because moving in the list refills that buffer.
  const bool exists = status != Status_Empty_Position && Goto_Region(x, y);
  if (Upper_437(new_name) == "LOESCHEN" && !terrain_only) {
    if (exists) {
      // The record number is read before Delete, while the list still stands on the record.
      const int32_t rec = World.LRegion->RecNo();
      World.LRegion->Delete();
      Index_Forget_Record(rec);
    }
    return;
  }
  // Peasants decide the status: any number but 0 stamps the region with the current turn, 0 makes
  // it a mere neighbour.
  r.Status = r.Peasants != 0 ? World.Turn_Code : Status_Neighbour;
  World.Region = r;
  if (exists) {
    World.LRegion->Replace();
  } else {
    World.LRegion->Appende();
    World.Map_Changed = true;
  }
}

// Older keys are flushed first, since one left in the queue would be taken before D.
void Queue_Ocean_Keys() {
  Flush_Keys();
  Put_Key('D', platform::Scan_Of_Char('D'));
  Put_Key('~', platform::Scan_Of_Char('~'));
  Put_Key(platform::C_ENTER, platform::S_ENTER);
}
