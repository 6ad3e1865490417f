#include "client/orders/rescue.h"

#include <cerrno>

#include "client/orders/checkrun.h"
#include "client/orders/comments.h"
#include "client/orders/orderedit.h"
#include "client/orders/ordersfile.h"
#include "client/settings/config.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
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
  const std::string orders = platform::Find_File(Rescue.orders_file);
  const std::string comments = platform::Find_File(Rescue.comments_file);
  if (orders.empty() && comments.empty()) return;
  for (int n = 1; n < 1000; ++n) {
    const std::string o = Rescue.orders_file + "." + std::to_string(n);
    const std::string c = Rescue.comments_file + "." + std::to_string(n);
    if (platform::Kind_Of(o) != platform::File_Kind::None || platform::Kind_Of(c) != platform::File_Kind::None)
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
  if (orders_needed) Write_Part(Found_Or(Rescue.orders_file), orders);
  if (comments_needed) Write_Part(Found_Or(Rescue.comments_file), comments);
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
  const std::string orders = platform::Find_File(Rescue.orders_file);
  const std::string comments = platform::Find_File(Rescue.comments_file);
  if (orders.empty() && comments.empty()) return;
  std::string what;
  if (!orders.empty()) what = "Befehle in " + Rescue.orders_file;
  if (!comments.empty()) what += (what.empty() ? "Kommentare in " : ", Kommentare in ") + Rescue.comments_file;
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
      INFO("Die geretteten Befehle in " + Rescue.orders_file + " gehören nicht;"_cp +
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
  const std::string found = platform::Find_File(part == Rescue_Orders ? Rescue.orders_file : Rescue.comments_file);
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

std::vector<std::string> Rescue_File_Names() { return {Rescue.orders_file, Rescue.comments_file}; }
