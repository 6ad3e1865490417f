/*
 * Keeps one-line comments on units: loads and saves them, and lets the player edit, mark and page
 * through them. The lists share global buffers: moving LBemerkung fills World.Bemerkung, moving a
 * region or unit list fills World.Region or World.Einheit, and Replace or Appende stores what the
 * buffer holds at that moment. The unit list keys therefore call Find_Comment before a change,
 * since it both finds the record and makes it current. Loading also turns quoted comments into
 * orders, so the regions, units and their order states must be in place first.
 */
#include "client/orders/comments.h"

#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/orders/ordersfile.h"
#include "client/orders/rescue.h"
#include "client/store/heapmana.h"
#include "client/store/commentindex.h"
#include "client/store/numbers.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "platform/files.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TComments Comments;

void Comments_Init() { Comments = TComments{}; }

namespace {

// The position of LRegion and the region and unit buffers, put back when a
// walk over the units is done.
struct Unit_Position {
  // 0 stands for no region list; the range check in the destructor then leaves the position alone.
  int32_t rec = 0;
  TRegion region = World.Region;
  TEinheit unit = World.Einheit;
  Unit_Position() {
    if (World.LRegion) rec = World.LRegion->RecNo();
  }
  // The order matters: Go loads the stored region into the region buffer, so the saved copies are
  // put back after it. Unsaved changes in either buffer thus survive the walk.
  ~Unit_Position() {
    THMListe* L = World.LRegion;
    if (L && rec >= 1 && rec <= L->Count()) L->Go(rec);
    World.Region = region;
    World.Einheit = unit;
  }
};

// Stores the unit buffer in its unit list of the region buffer: the record
// the list stands on when it is this unit, else the unit of this number.
void Store_Unit() {
  // Moving the list overwrites World.Einheit, so the changed unit is copied first and put back
  // just before Replace stores it. When the list does not hold the unit, the buffer is still
  // restored but nothing is stored.
  const TEinheit wanted = World.Einheit;
  THMListe* list = wanted.Party == World.Own_Party ? World.Region.Own_Units : World.Region.Foreign_Units;
  if (!list || list->Count() == 0) return;
  bool found = false;
  const int32_t rec = list->RecNo();
  if (rec >= 1 && rec <= list->Count()) {
    list->Go(rec);
    found = World.Einheit.Number == wanted.Number;
  }
  if (!found) {
    list->GoTop();
    while (!list->Eof() && World.Einheit.Number != wanted.Number) list->Skip(1);
    found = !list->Eof();
  }
  World.Einheit = wanted;
  if (found) list->Replace();
}

// 75 blanks from column 3 end at column 77, so the frame of a window over columns 2 to 78 stays
// intact.
void Clear_Rows(int first, int last) {
  for (int row = first; row <= last; ++row) Say_Attr(3, row, Blanks(75), Colors.Normal());
}

}  // namespace

// ------------------------------------------------------------ records

std::string_view Comment_Text(std::string_view record) {
  // Only the first blank separates, so a second one stays at the front of the comment; callers
  // trim where that matters. The result is a view into the record and must not outlive it.
  size_t blank = record.find(' ');
  return blank == std::string_view::npos ? std::string_view() : record.substr(blank + 1);
}

// Two quotes with nothing between them have size 2 and do not count, so the text read_comments
// cuts out from between the quotes has at least one character.
bool Is_Standing_Order(std::string_view record) {
  std::string_view t = Trim(Comment_Text(record));
  return t.size() > 2 && t.front() == '"' && t.back() == '"';
}

bool Is_Client_Command(std::string_view record) {
  std::string_view t = Trim(Comment_Text(record));
  return t.size() >= 3 && t.front() == '$';
}

// On success the record is current, ready for Replace or Delete. On failure a list with records is
// left past its last one, so World.Bemerkung must not be taken for this unit's comment.
bool Find_Comment(int32_t number) {
  THMListe* L = World.LBemerkung;
  if (!L) return false;
  if (int32_t rec = Comment_Record(number)) {
    L->Go(rec);
    return true;
  }
  // Where a walk over all comments ends: at the end, the last one loaded.
  if (L->Count() > 0) {
    L->GoBottom();
    L->Skip(1);
  }
  return false;
}

// Returns a copy, because the buffer behind the view changes with the next move of LBemerkung.
std::string Unit_Comment(int32_t number) {
  return Find_Comment(number) ? std::string(Comment_Text(World.Bemerkung.View())) : std::string();
}

// ------------------------------------------------------------ the file

void read_comments() {
  THMListe* L = World.LBemerkung;
  if (!L) return;
  std::string path = platform::Find_File(Comments.read_from.empty() ? Comments.file_name : Comments.read_from);
  std::string bytes;
  if (path.empty() || !platform::Read_File(path, bytes)) return;
  for (std::string_view line : platform::Text_Lines(bytes)) {
    World.Bemerkung.Set(line);
    L->Appende();
  }

  // The standing orders by unit number, the first one of a unit in the
  // file; each is given once and then dropped.  (A hashed table: a sorted
  // list of the numbers, which come in ascending order, would degenerate.)
  std::unordered_map<int32_t, std::string> standing;
  for (L->GoTop(); !L->Eof(); L->Skip(1)) {
    std::string_view rec = World.Bemerkung.View();
    if (!Is_Standing_Order(rec)) continue;
    std::string_view t = Trim(Comment_Text(rec));
    // emplace leaves an existing entry alone, which is what makes the first quoted comment win.
    // The quotes are cut off: 12 "LERNE Reiten" is kept under 12 as LERNE Reiten.
    standing.emplace(Read_Long(rec), t.substr(1, t.size() - 2));
  }
  if (standing.empty() || !World.LRegion) return;

  Unit_Position saved;
  THMListe* R = World.LRegion;
  for (R->GoTop(); !R->Eof() && !standing.empty(); R->Skip(1)) {
    if (World.Region.Status != Status_Current) continue;
    THMListe* U = World.Region.Own_Units;
    if (!U) continue;
    for (U->GoTop(); !U->Eof(); U->Skip(1)) {
      // A reference to the shared buffer: the new line list and order state reach the unit list
      // only through the Replace below.
      TEinheit& e = World.Einheit;
      if (e.Order_State == Orders_From_File) continue;
      auto it = standing.find(e.Number);
      if (it == standing.end()) continue;
      if (!e.Lines) e.Lines = Create_Attribute_List(e.Name.View());
      // A line of a unit starts with one byte for its item code, followed by the text;
      // Show_Unit_Description takes lines apart the same way.
      World.Attribut.Set(std::string(1, static_cast<char>(Item_Befehl)) + it->second);
      e.Lines->Appende();
      e.Order_State = Orders_Standing;
      U->Replace();
      standing.erase(it);
      if (standing.empty()) break;
    }
  }
}

std::string Comments_Bytes() {
  std::string bytes;
  if (THMListe* L = World.LBemerkung) {
    const int32_t rec = L->RecNo();
    for (L->GoTop(); !L->Eof(); L->Skip(1)) {
      bytes += World.Bemerkung.View();
      bytes += "\r\n";
    }
    if (rec >= 1 && rec <= L->Count()) L->Go(rec);
  }
  return bytes;
}

std::string Comments_Path() {
  std::string target = platform::Find_File(Comments.file_name);
  return target.empty() ? Comments.file_name : target;
}

void write_comments() {
  if (!platform::Write_File_Atomic(Comments_Path(), Comments_Bytes())) {
    INFO("Bemerkungen nicht scheibbar", Info_Note);
    return;
  }
  // Reached only after a successful write, so a failed save does not report the comments as saved.
  Rescue_Saved(Rescue_Comments);
}

// ------------------------------------------------------------ the unit list keys

void Show_Unit_Description() {
  const TEinheit& e = World.Einheit;
  const uint8_t a = Colors.Normal();
  Clear_Rows(38, 47);
  Say_Attr(4, 38, "Name   : " + e.Name.Str(), a);
  Say_Attr(4, 39, "Partei : " + Party_Name(e.Party), a);
  THMListe* lines = e.Lines;
  if (!lines) return;
  const TText_Line saved = World.Attribut;
  int row = 40;
  for (lines->GoTop(); !lines->Eof() && row <= 47; lines->Skip(1)) {
    std::string_view l = World.Attribut.View();
    if (l.empty()) continue;
    const TItem* item = Item_Of_Code(static_cast<uint8_t>(l[0]));
    if (!item || item->Kind != 'D') continue;
    std::string_view text = l.substr(1);
    // Wraps at Comment_Width: 200 characters take rows of 73, 73 and 54. The body runs at least
    // once, so an empty description still takes a row; text beyond row 47 is dropped, which keeps
    // row 48 free for the entry field of Edit_Comment.
    do {
      Say_Attr(4, row++, text.substr(0, Comment_Width), a);
      text = text.size() > static_cast<size_t>(Comment_Width) ? text.substr(Comment_Width) : std::string_view();
    } while (!text.empty() && row <= 47);
  }
  World.Attribut = saved;
}

void Edit_Comment() {
  const int32_t number = World.Einheit.Number;
  Open_Window(2, 35, 78, 49, "Beschreibung der Einheit " + std::to_string(number), "");
  Show_Unit_Description();

  const std::string stored = Unit_Comment(number);
  std::string entry = stored.substr(0, 100);
  const bool saved_escape = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  SayGet(4, 48, "", &entry, Get_String, Comment_Width);
  const int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = saved_escape;
  Close_Window();
  if (code > 0) return;  // Escape (or Ctrl-Q): nothing changes

  THMListe* L = World.LBemerkung;
  // Positions the list again, because Replace and Delete below work on the current record.
  const bool had = Find_Comment(number);
  std::string text(Trim(entry));
  // The field shows the first 73 characters of a longer comment from the
  // file: such a comment left as it was keeps its end.
  const bool unchanged = had && stored.size() > static_cast<size_t>(Comment_Width) &&
                         text == Trim(std::string_view(stored).substr(0, Comment_Width));
  // With a record, an emptied entry deletes it; without one, an empty entry adds nothing.
  if (L && !unchanged) {
    if (had && !text.empty()) {
      World.Bemerkung.Set(std::to_string(number) + " " + text);
      L->Replace();
    } else if (had) {
      L->Delete();
    } else if (!text.empty()) {
      World.Bemerkung.Set(std::to_string(number) + " " + text);
      L->Appende();
    }
  }
  // Set after each confirmed entry, even an unchanged one. It has to be in the buffer before
  // Store_Unit, which writes the buffer into the unit list.
  World.Einheit.Order_State = Orders_Comment;
  Store_Unit();
}

void Toggle_Star() {
  THMListe* L = World.LBemerkung;
  if (!L) return;
  const int32_t number = World.Einheit.Number;
  if (!Find_Comment(number)) {
    World.Bemerkung.Set(std::to_string(number) + " *");
    L->Appende();
  } else if (Trim(Comment_Text(World.Bemerkung.View())) == "*") {
    L->Delete();
  } else {
    Beep();
  }
}

// ------------------------------------------------------------ the manager

void Comment_Manager() {
  THMListe* L = World.LBemerkung;
  if (!L || L->Count() == 0) {
    INFO("Keine Kommentare", Info_Back);
    return;
  }
  const bool stars = INFO("Eigene Einheiten mit Kommentar * anzeigen?", Info_No_Yes) == 'J';

  Unit_Position saved;
  TUnit_Places places;  // one lookup per comment without a search each
  places.Build(false);
  const uint8_t a = Colors.Normal();
  Open_Window(2, 10, 78, 22, "Kommentare loeschen", "L: loeschen  SPACE: naechster  ESC:zurueck");
  L->GoTop();
  while (!L->Eof()) {
    // A copy, since `comment` below is a view into it and is used until the key is read.
    const std::string rec = World.Bemerkung.Str();
    const int32_t number = Read_Long(rec);
    const bool found = places.Go(number);
    const std::string_view comment = Comment_Text(rec);
    // Hides only the stars of own units that were found; a star on a foreign or unknown unit is
    // still shown, so it can be deleted.
    if (!stars && found && World.Einheit.Party == World.Own_Party && Trim(comment) == "*") {
      L->Skip(1);
      continue;
    }
    Clear_Rows(13, 19);
    Say_Attr(69, 13, std::to_string(L->RecNo()) + "/" + std::to_string(L->Count()), a);
    Say_Attr(4, 13, "Einheit   : " + std::to_string(number), a);
    if (found) {
      const TEinheit& e = World.Einheit;
      Say_Attr(4, 14, "Name      : " + e.Name.Str().substr(0, 60), a);
      Say_Attr(4, 15, "Partei    : " + (std::to_string(e.Party) + " " + Party_Name(e.Party)).substr(0, 57), a);
      Say_Attr(4, 16, "Aufenthalt: " + std::to_string(World.Region.X) + "," + std::to_string(World.Region.Y), a);
    } else {
      Say_Attr(4, 16, "Aufenthalt: unbekannt", a);
    }
    Say_Attr(4, 18, "Kommentar :", a);
    // 74 characters from column 4 end at column 77, the last one inside the frame.
    Say_Attr(4, 19, comment.substr(0, 74), a);
    const char key = Wait_Key();
    if (key == 'L') {
      L->Delete();  // the next record becomes the current one
      continue;
    }
    if (key == 27) break;
    L->Skip(1);
  }
  Close_Window();
}
