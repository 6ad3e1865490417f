#include "client/orders/rescue.h"

#include <cerrno>

#include "client/orders/checkrun.h"
#include "client/orders/comments.h"
#include "client/orders/orderedit.h"
#include "client/orders/ordersfile.h"
#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/store/mapfile.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "toolkit/batch.h"
#include "toolkit/boxes.h"
#include "toolkit/editor/editor.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"

TRescue Rescue;

void Rescue_Init() { Rescue = TRescue{}; }

namespace {

// The orders without the line of the day they were written: two texts of
// the same orders written on other days are the same.
std::string Without_Date(std::string text) {
  static const std::string mark = "; Befehlsdatei erstellt am ";
  size_t at = text.rfind("\n" + mark);
  if (at == std::string::npos) return text;
  size_t end = text.find('\n', at + 1);
  text.erase(at + 1, end == std::string::npos ? std::string::npos : end - at);
  return text;
}

// A file as it is found (also under another letter case), or its name.
std::string Found_Or(const std::string& name) {
  std::string found = platform::Find_File(name);
  return found.empty() ? name : found;
}

// Whether two names lead to one file: the same existing file (through a
// link or under another letter case, as Find_File finds it) or, for a file
// that is not there yet, the same name in the same directory in any letter
// case.
bool One_File(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (platform::Same_File(Found_Or(a), Found_Or(b))) return true;
  const std::string full_a = platform::Absolute_Name(a), full_b = platform::Absolute_Name(b);
  const size_t slash_a = full_a.rfind('/'), slash_b = full_b.rfind('/');
  return full_a.substr(0, slash_a) == full_b.substr(0, slash_b) &&
         platform::Same_Name_Ignoring_Case(full_a.substr(slash_a + 1), full_b.substr(slash_b + 1));
}

// Whether a name leads to one of the game's files, which a rescue must never
// replace: the orders file (its name is the player's choice) and its
// backup, the comments, the report, the export file, the map and the
// configuration; or to one of the names given.
bool Names_A_Game_File(const std::string& name, const std::vector<std::string>& also = {}) {
  const std::string game[] = {Settings.orders_name, Backup_Name(Settings.orders_name), Comments.file_name,
                              Settings.report_name, Reader.file_name,                  Settings.export_name,
                              Map_File.name,        Settings.file_name};
  for (const std::string& g : game)
    if (One_File(name, g)) return true;
  for (const std::string& g : also)
    if (One_File(name, g)) return true;
  return false;
}

// A rescue's name, or, when that is the name of a game file, the first of
// NAME1.EXT, NAME2.EXT and so on that is not.
std::string Free_Rescue_Name(const std::string& name, const std::vector<std::string>& also) {
  if (!Names_A_Game_File(name, also)) return name;
  const size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
  for (int n = 1;; ++n) {
    std::string other = name.substr(0, dot) + std::to_string(n) + name.substr(dot);
    // There are fewer game files than numbers to try.
    if (!Names_A_Game_File(other, also)) return other;
  }
}

// Whether the file holds these bytes; a missing file holds none.
bool Holds(const std::string& path, const std::string& bytes) {
  std::string on_disk;
  if (!platform::Read_File(path, on_disk)) return bytes.empty();
  return on_disk == bytes;
}

// A rescue kept for later is moved aside as a whole (the orders and the
// comments of one run stay together) before a newer one takes its names:
// NAME.1, NAME.2 and so on, the first number free for both.
void Move_Kept_Rescue_Aside() {
  const std::string orders_name = Rescue_Name(Rescue_Orders), comments_name = Rescue_Name(Rescue_Comments);
  const std::string orders = platform::Find_File(orders_name);
  const std::string comments = platform::Find_File(comments_name);
  if (orders.empty() && comments.empty()) return;
  for (int n = 1; n < 1000; ++n) {
    const std::string o = orders_name + "." + std::to_string(n);
    const std::string c = comments_name + "." + std::to_string(n);
    if (platform::Kind_Of(o) != platform::File_Kind::None || platform::Kind_Of(c) != platform::File_Kind::None ||
        Names_A_Game_File(o) || Names_A_Game_File(c))
      continue;
    if (!orders.empty()) platform::Rename_File(orders, o);
    if (!comments.empty()) platform::Rename_File(comments, c);
    return;
  }
}

void Write_Part(const std::string& name, const std::string& bytes) {
  if (platform::Write_File_Atomic(name, bytes))
    Rescue.written.push_back(name);
  else
    Rescue.failed.push_back(name + " (Fehler " + std::to_string(platform::Dos_Error(errno)) + ")");
}

// The three answers of the offer: a question box whose buttons are "Ja",
// "Nein" and "Löschen" (ENTER on "Nein"); ESC is "Nein".  Without a
// terminal it is a question as every other (--yes takes the rescue over).
char Ask_Take_Keep_Delete(const std::string& text) {
  if (Batch.on) return INFO(text, Info_No_Yes_Esc);
  INFO(text + "STAYON", Info_No_Yes_Esc);
  int lines = 1;
  for (char c : text) lines += c == ';';
  Set_Cursor(25, Boxes.info_y + lines + 2);
  const char answer = Button_Bar("Ja   Nein   Löschen"_cp, 2, true, true);
  Pop_Splash();
  return answer;
}

}  // namespace

void Write_Rescue(const std::string* edit_text) {
  if (Rescue.made) return;
  Rescue.made = true;

  // The orders as the next save would write them; the unit being edited
  // with its text as it stands.
  TUnit_Orders instead;
  const TUnit_Orders* edited = nullptr;
  if (Rescue.edit_unit != 0) {
    std::string text;
    if (edit_text || platform::Read_File(Checkrun.edit_file, text)) {
      instead.unit = Rescue.edit_unit;
      instead.lines = Edited_Orders(edit_text ? *edit_text : text);
      edited = &instead;
    }
  }
  int units = 0;
  const std::string orders = Build_Commands(false, &units, nullptr, nullptr, edited);
  std::string saved_orders;
  const bool orders_needed =
      units > 0 && !(platform::Read_File(Found_Or(Settings.orders_name), saved_orders) &&
                     Without_Date(saved_orders) == Without_Date(orders));
  const std::string comments = Comments_Bytes();
  const bool comments_needed = !Holds(Comments_Path(), comments);
  if (!orders_needed && !comments_needed) return;

  if (Rescue.kept) Move_Kept_Rescue_Aside();
  if (orders_needed) Write_Part(Found_Or(Rescue_Name(Rescue_Orders)), orders);
  if (comments_needed) Write_Part(Found_Or(Rescue_Name(Rescue_Comments)), comments);
  // The scratch file of the unit being edited is in the rescue now.
  if (edited && Rescue.failed.empty()) platform::Remove_File(Checkrun.edit_file);
}

void Rescue_At_Ending() {
  std::string file, text;
  if (Rescue.edit_unit != 0 && Editor_Text(file, text) && file == platform::Absolute_Name(Checkrun.edit_file))
    Write_Rescue(&text);
  else
    Write_Rescue();
}

void Offer_Rescue() {
  const std::string orders_name = Rescue_Name(Rescue_Orders), comments_name = Rescue_Name(Rescue_Comments);
  const std::string orders = platform::Find_File(orders_name);
  const std::string comments = platform::Find_File(comments_name);
  if (orders.empty() && comments.empty()) return;
  std::string what;
  if (!orders.empty()) what = "Befehle in " + orders_name;
  if (!comments.empty()) what += (what.empty() ? "Kommentare in " : ", Kommentare in ") + comments_name;
  const char answer = Ask_Take_Keep_Delete(
      "Eine unterbrochene Sitzung hat ihre Arbeit gerettet:;" + what + ".;;" +
      "Ja: übernehmen (statt der gelesenen Befehle und Kommentare);"_cp +
      "Nein: behalten und beim nächsten Start wieder fragen;"_cp + "Löschen: die Rettung verwerfen"_cp);
  if (answer == 'L') {
    if (INFO("Die Rettung wirklich löschen?"_cp, Info_No_Yes) == 'J') {
      if (!orders.empty()) platform::Remove_File(orders);
      if (!comments.empty()) platform::Remove_File(comments);
      return;
    }
    Rescue.kept = true;
    return;
  }
  if (answer != 'J') {
    Rescue.kept = true;
    return;
  }
  if (!orders.empty()) {
    if (Read_Own_Orders_File(orders)) {
      Rescue.orders_taken = true;
    } else {
      // Orders of another party or an earlier turn stay where they are.
      INFO("Die geretteten Befehle in " + orders_name + " gehören nicht;"_cp +
               "zur Partei und Runde dieses Reports und werden nicht übernommen."_cp,
           Info_Note | Info_Literal);
      Rescue.kept = true;
    }
  }
  if (!comments.empty()) {
    Comments.read_from = comments;
    Rescue.comments_taken = true;
  }
}

void Rescue_Saved(TRescue_Part part) {
  bool& taken = part == Rescue_Orders ? Rescue.orders_taken : Rescue.comments_taken;
  if (!taken) return;
  const std::string found = platform::Find_File(Rescue_Name(part));
  if (!found.empty()) platform::Remove_File(found);
  taken = false;
}

std::string Rescue_Report() {
  std::string out;
  auto join = [](const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  if (!Rescue.written.empty())
    out = "Gerettet in " + join(Rescue.written) + "; der nächste Start bietet die Rettung an."_cp;
  if (!Rescue.failed.empty())
    out += (out.empty() ? "" : " ") + std::string("Rettung nicht schreibbar: ") + join(Rescue.failed) + ".";
  return out;
}

std::string Rescue_Name(TRescue_Part part) {
  const std::string orders = Free_Rescue_Name(Rescue.orders_file, {Rescue.comments_file});
  if (part == Rescue_Orders) return orders;
  return Free_Rescue_Name(Rescue.comments_file, {orders});
}

std::vector<std::string> Rescue_File_Names() { return {Rescue_Name(Rescue_Orders), Rescue_Name(Rescue_Comments)}; }
