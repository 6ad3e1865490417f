/*
 * Turns the orders held in the unit lists into the text of an orders file and reads such a file
 * back into them. Build_Commands walks regions, units and order lines and returns the text;
 * write_commands backs up the old file, stores the new one and keeps the text in Orders. Reading
 * splits the file into lines, finds the PARTEI line, compares party and turn code, and only then
 * lets Read_Orders replace orders unit by unit. Both directions go through the shared World
 * buffers, so the region position is saved before a walk and restored after it.
 */
#include "client/orders/ordersfile.h"

#include <cerrno>
#include <iterator>
#include <vector>

#include "client/orders/rescue.h"
#include "client/settings/config.h"
#include "client/store/numbers.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"
#include "toolkit/text.h"

// Shared state of both directions: the reader raises next_temp_unit, which the orders editor uses
// for new TEMP units, and the writer reads all_units and date_text.
TOrders Orders;

void Orders_Init() { Orders = TOrders{}; }

namespace {

constexpr std::string_view Program_Name = "QUARN";

// Whether the first n characters, trimmed and upper-cased, are the word: how
// the reader recognises its keywords.
bool Head_Is(std::string_view line, size_t n, std::string_view word) {
  // The callers pass n equal to the length of the word, so an indented word does not match:
  // "EINHEIT 12" starts a unit block, while "  EINHEIT 12" stays an order. Whatever follows the
  // first n characters is not looked at.
  const std::string_view h = Trim(line.substr(0, n));
  if (h.size() != word.size()) return false;
  for (size_t i = 0; i < h.size(); ++i)
    if (static_cast<char>(Upper_437(static_cast<uint8_t>(h[i]))) != word[i]) return false;
  return true;
}

// Blanks removed at both ends, runs of blanks reduced to one, upper-cased.
std::string Normalised(std::string_view line) {
  // "  mache   temp 7" becomes "MACHE TEMP 7", which lets Read_Orders look for the number at a
  // fixed column.
  std::string t(Trim(line)), out;
  for (char c : t)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return Upper_437(out);
}

// A file name as a message box shows it: long paths keep their end, so that
// the box stays narrower than the screen.
std::string Shown_Name(const std::string& name, size_t max) {
  return Keep_End(name, max);
}

bool Read_Whole_File(const std::string& path, std::string& bytes) { return platform::Read_File(path, bytes); }

// The lines of a text file, as views into its bytes; CR, LF and CR LF end a
// line.
std::vector<std::string_view> Split_Lines_Of(const std::string& bytes) {
  // The views point into bytes, so the caller must keep that string alive and unchanged while it
  // uses them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.data() + start, i - start);
    // The LF of a CR LF pair is stepped over here; otherwise each such pair would yield an
    // additional empty line.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end still counts, but a file that ends with one gets no empty line
  // after it.
  if (start < bytes.size()) lines.emplace_back(bytes.data() + start, bytes.size() - start);
  return lines;
}

// "; " + name and coordinates padded to 30 + " " + terrain padded to 36.
std::string Region_Comment(const TRegion& r) {
  // Thirty stars are added first and the text is cut afterwards, so stars fill the column: "Wald
  // (3,-2) " has 12 characters and is followed by 18 stars. The terrain gets its 36 columns in the
  // same way.
  std::string a = r.Name.Str() + " (" + std::to_string(r.X) + "," + std::to_string(r.Y) + ") " +
                  std::string(30, '*');
  size_t first = a.find_first_not_of(' ');
  a = first == std::string::npos ? std::string() : a.substr(first);
  a.resize(30, ' ');
  std::string b = std::string(Terrain_Table[Terrain_Index(r.Terrain)].Name) + " " + std::string(36, '*');
  b.resize(36);
  return "; " + a + " " + b;
}

bool Is_Order_Line(const TText_Line& line) {
  // The first byte of an attribute line is its kind and the text starts behind it; the size test
  // keeps an empty line from being indexed.
  return line.size() >= 1 && static_cast<uint8_t>(line.text[0]) == Item_Befehl;
}

// Removes every order line of a unit's attribute list.
void Delete_Order_Lines(THMListe* lines) {
  if (!lines) return;
  // The list is not advanced after a Delete, because the line that moves up into the place has to
  // be tested too.
  lines->GoTop();
  while (!lines->Eof()) {
    if (Is_Order_Line(World.Attribut))
      lines->Delete();
    else
      lines->Skip(1);
  }
}

// Builds the record in World.Attribut, so whatever line that buffer held is lost.
void Append_Order_Line(THMListe* lines, std::string_view text) {
  std::string rec(1, static_cast<char>(Item_Befehl));
  rec += text;
  World.Attribut.Set(rec);
  lines->Appende();
}

}  // namespace

// ------------------------------------------------------------ writing

std::string Backup_Name(std::string_view orders_name) {
  std::string name(orders_name);
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  // A dot counts only behind the last slash: "zug.txt" gives "zug.bak", but "alt.d/zug" gives
  // "alt.d/zug.bak" and not "alt.bak".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  return name + ".bak";
}

// With `instead`, the lines given there stand in for the stored orders of that one unit, and its
// block is written whatever its order state; the unit record is left alone. line_units receives
// one entry for each line of the text, the unit number inside a block and 0 elsewhere, so that a
// line can be traced back to its unit.
std::string Build_Commands(bool warn, int* written_out, int* own_out, std::vector<int32_t>* line_units,
                           const TUnit_Orders* instead) {
  std::string out;
  int32_t unit_now = 0;  // the unit whose block is being written
  if (line_units) line_units->clear();
  auto line = [&out, &unit_now, line_units](std::string_view s) {
    out += s;
    out += "\r\n";
    if (line_units) line_units->push_back(unit_now);
  };
  // File_Turn_Code reads the turn code back from this line: it expects the comment sign behind the
  // quoted password, then one word, a blank and the number.
  line("PARTEI " + std::to_string(World.Own_Party) + " \"" + World.Party_Password.Str() +
       "\"     ;Jahr/Monat " + Zero_Pad(World.Turn_Code, 4));
  line("");

  const bool comments = Settings.comments_in_orders;
  int written = 0, own = 0;
  TRegion_Position saved;
  THMListe* L = World.LRegion;
  if (L) {
    L->GoTop();
    while (!L->Eof()) {
      if (World.Region.Status == Status_Current) {
        const TRegion r = World.Region;
        if (comments) {
          line("");
          line(Region_Comment(r));
          line("");
        }
        if (THMListe* U = r.Own_Units) {
          U->GoTop();
          while (!U->Eof()) {
            const TEinheit e = World.Einheit;
            // Counted before the test of the order state, so the closing comment can name the
            // units written out of all own units visited.
            ++own;
            const bool replaced = instead && instead->unit == e.Number;
            if (e.Order_State != Orders_None || Orders.all_units || replaced) {
              ++written;
              unit_now = e.Number;
              std::string number = std::to_string(e.Number);
              if (comments)
                line("EINHEIT " + number + "    ;" + e.Name.Str() + ", " + std::to_string(e.Persons) + " Pers.");
              else
                line("EINHEIT " + number);
              // Quotes are summed over the whole unit and not per line, since a text may open in
              // one order and close in a later one: 1 + 1 gives 2 and no warning.
              long quotes = 0;
              if (replaced) {
                for (const std::string& text : instead->lines) line("  " + text);
              } else if (THMListe* A = e.Lines) {
                A->GoTop();
                while (!A->Eof()) {
                  if (Is_Order_Line(World.Attribut)) {
                    std::string_view text = World.Attribut.View().substr(1);
                    for (char c : text) quotes += c == '"';
                    // The two blanks are what keeps an order apart from the keywords and comments
                    // at the start of a line; Read_Orders takes exactly two off again.
                    line("  " + std::string(text));
                  }
                  A->Skip(1);
                }
              }
              if (warn && quotes % 2 != 0) INFO("Ungerade Anzahl von \" bei Einheit " + number, Info_At_Once | Info_Note);
              line("");
              // Reset only after the blank line, which therefore still counts as part of the
              // unit's block.
              unit_now = 0;
            }
            U->Skip(1);
          }
        }
      }
      L->Skip(1);
    }
  }
  saved.Restore();

  // A date set in Orders takes precedence over the current one, and either is cut to 10
  // characters.
  std::string date = Orders.date_text.empty() ? Date_Text() : Orders.date_text;
  if (date.size() > 10) date.resize(10);
  line("; Befehlsdatei erstellt am " + date + " mit " + std::string(Program_Name) + " V" +
       std::string(Program_Version));
  line("; Befehle fuer " + std::to_string(written) + "/" + std::to_string(own) + " Einheiten.");
  line("NAECHSTER");
  if (written_out) *written_out = written;
  if (own_out) *own_out = own;
  return out;
}

bool write_commands() {
  INFO("Erstellen der BefehleSTAYON", Info_At_Once | Info_Bare);
  const std::string& name = Settings.orders_name;
  std::string target = platform::Find_File(name);
  // Without an existing file the configured name itself is the target.
  if (target.empty()) target = name;

  // The previous file goes into the backup copy first; a backup that cannot
  // be made is skipped without a word.
  std::string old_bytes;
  if (platform::File_Exists(target) && Read_Whole_File(target, old_bytes))
    platform::Write_File_Atomic(Backup_Name(target), old_bytes);

  std::vector<int32_t> line_units;
  std::string bytes = Build_Commands(true, nullptr, nullptr, &line_units);
  // Written to a temporary file and renamed over the old one: a failed write
  // leaves the previous orders as they were.
  if (!platform::Write_File_Atomic(target, bytes)) {
    // errno is taken before any other call can change it.
    int err = platform::Dos_Error(errno);
    Pop_Splash();
    // Text and line table are cleared together, as they are filled together below: entry i of
    // line_units belongs to line i of written.
    Orders.written.clear();
    Orders.line_units.clear();
    INFO("Befehlsdatei " + Shown_Name(name, 40) + " nicht scheibbar!;;Fehler: " + std::to_string(err),
         Info_Note | Info_Literal);
    return false;
  }
  Orders.written = std::move(bytes);
  Orders.line_units = std::move(line_units);
  Pop_Splash();
  // Reached only when the file has been written; a failed write returns before it.
  Rescue_Saved(Rescue_Orders);
  return true;
}

void Toggle_All_Units() {
  Orders.all_units = !Orders.all_units;
  INFO(Orders.all_units ? "Es werden nun die Befehle aller Einheiten gespeichert"
                        : "Es werden nur die editierten Befehle gespeichert",
       Info_Note);
}

// ------------------------------------------------------------ reading

namespace {

// The turn code of the PARTEI line: the number after the comment sign and
// the word that follows it.  The comment sign is looked for behind the
// quoted password, so that a password holding a ";" does not hide it.
int32_t File_Turn_Code(const std::string& line) {
  std::string s = line;
  size_t from = 0;
  size_t q1 = s.find('"');
  if (q1 != std::string::npos) {
    // In `PARTEI 12 "a;b"     ;Jahr/Monat 0305` the search starts behind the second quote, finds
    // the last semicolon, drops "Jahr/Monat" and leaves "0305".
    size_t q2 = s.find('"', q1 + 1);
    if (q2 != std::string::npos) from = q2 + 1;
  }
  size_t semi = s.find(';', from);
  if (semi != std::string::npos) s = s.substr(semi + 1);
  size_t blank = s.find(' ');
  if (blank != std::string::npos) s = s.substr(blank + 1);
  return Read_Long(s);
}

// The orders of the file from the line after PARTEI on.
void Read_Orders(const std::vector<std::string_view>& lines, size_t i, int64_t& done, int64_t size,
                 const TProgress& progress) {
  TUnit_Places places;
  places.Build(true);
  THMListe* current = nullptr;  // the order lines of the current unit
  for (; i < lines.size(); ++i) {
    std::string_view line = Trim_Right(lines[i]);
    // Adds two for the line end, matching the CR LF that Build_Commands writes; with other line
    // ends the progress is only approximate.
    done += static_cast<int64_t>(lines[i].size()) + 2;
    if (progress) progress(done, size);
    // Only a semicolon in the first column is skipped. An order consisting of ";" is written as "
    // ;" and so survives the round trip.
    if (line.empty() || line[0] == ';') continue;
    if (Head_Is(line, 9, "NAECHSTER")) break;
    if (Head_Is(line, 7, "EINHEIT")) {
      // Cleared before the lookup, so that the orders below a unit that is not found are dropped
      // and not added to the previous unit.
      current = nullptr;
      int32_t number = Read_Long(line.size() > 8 ? line.substr(8, 10) : std::string_view());
      if (!places.Go(number)) continue;
      THMListe* U = World.Region.Own_Units;
      if (!World.Einheit.Lines) {
        World.Einheit.Lines = Create_Attribute_List(World.Einheit.Name.View());
      }
      // Old orders go as soon as the unit is named, even if no order follows; if a unit has two
      // blocks, the later one wins.
      Delete_Order_Lines(World.Einheit.Lines);
      World.Einheit.Order_State = Orders_From_File;
      // The record is stored after a new list has been hung into it, otherwise the unit in the
      // list would not know the lines appended below.
      U->Replace();
      current = World.Einheit.Lines;
      continue;
    }
    if (!current) continue;
    std::string_view order = line;
    // Deeper indentation stays: four blanks in the file leave two in the order.
    if (order.substr(0, 2) == "  ") order.remove_prefix(2);
    Append_Order_Line(current, order);
    // Only a line whose first word may be MACHE is normalised.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || (line[first] | 0x20) != 'm') continue;
    std::string norm = Normalised(line);
    if (norm.compare(0, 10, "MACHE TEMP") == 0) {
      int32_t n = Read_Long(norm.size() > 11 ? std::string_view(norm).substr(11, 10) : std::string_view());
      // Keeps the next number above those in the file: at 5, "MACHE TEMP 7" raises it to 8 and
      // "MACHE TEMP 3" changes nothing. The bound of 32767 keeps n + 1 within int16_t.
      if (n >= Orders.next_temp_unit && n < 32767) Orders.next_temp_unit = static_cast<int16_t>(n + 1);
    }
  }
}

}  // namespace

// The reading without questions: the first PARTEI line decides, and a different party or an older
// turn code returns false before any order has been touched. A newer turn code is accepted.
bool Read_Own_Orders_File(const std::string& path) {
  std::string bytes;
  if (World.Own_Party == -1 || !Read_Whole_File(path, bytes)) return false;
  std::vector<std::string_view> lines = Split_Lines_Of(bytes);
  TRegion_Position saved;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!Head_Is(Trim(lines[i]), 6, "PARTEI")) continue;
    const std::string partei(Trim(lines[i]));
    if (Read_Long(std::string_view(partei).substr(6)) != World.Own_Party || File_Turn_Code(partei) < World.Turn_Code)
      return false;
    int64_t done = 0;
    Read_Orders(lines, i + 1, done, static_cast<int64_t>(bytes.size()), {});
    saved.Restore();
    return true;
  }
  return false;
}

// Returns 0 or a DOS error code. 0 does not mean that orders were read: it is also returned when
// the file has no PARTEI line, or when the player goes on despite a foreign or outdated file.
int read_commands(const TProgress& progress) {
  if (World.Own_Party == -1) Internal_Error("Keine Partei aktiv;read_commands, quarn_r");
  const std::string& name = Settings.orders_name;
  std::string path = platform::Find_File(name);
  if (path.empty()) return platform::Dos_Error(ENOENT);
  std::string bytes;
  // Cleared so that a failed read that sets no errno is reported as EIO and not with a leftover
  // value.
  errno = 0;
  if (!Read_Whole_File(path, bytes)) return platform::Dos_Error(errno ? errno : EIO);

  const int64_t size = static_cast<int64_t>(bytes.size());
  int64_t done = 0;
  if (progress) progress(0, size);
  std::vector<std::string_view> lines = Split_Lines_Of(bytes);
  TRegion_Position saved;

  for (size_t i = 0; i < lines.size(); ++i) {
    done += static_cast<int64_t>(lines[i].size()) + 2;
    if (progress) progress(done, size);
    if (!Head_Is(Trim(lines[i]), 6, "PARTEI")) continue;
    std::string partei(Trim(lines[i]));

    int32_t party = Read_Long(std::string_view(partei).substr(6));
    char answer;
    if (party == World.Own_Party) {
      if (File_Turn_Code(partei) >= World.Turn_Code) {
        // done is passed by reference, so the progress goes on from the PARTEI line without
        // starting again.
        Read_Orders(lines, i + 1, done, size, progress);
        saved.Restore();
        if (progress) progress(size, size);
        return 0;
      }
      answer = INFO("Es exisitiert eine veraltete Befehlsdatei;" + Shown_Name(name, 70) + ".;;" +
                        "Diese wird beim Fortfahren ueberschrieben!;" + "Trotzdem fortfahren?",
                    Info_No_Yes | Info_Literal);
    } else {
      answer = INFO("Aktuelle Partei: " + Right_Num(World.Own_Party, 3) + ";" + "Vorhandene Befehle von Partei: " +
                        Right_Num(party, 3) + ";;" + "Die vorhandenen Befehle werden beim Fortfahren überschrieben!;"_cp +
                        "Trotzdem fortfahren?",
                    Info_No_Yes);
    }
    // The player keeps the file: end at once, nothing is saved.
    if (answer == 'N') throw platform::Program_Exit{0};
    // Going on leaves the units' orders and the file as they are; the file is replaced only by a
    // later write_commands.
    break;
  }
  saved.Restore();
  if (progress) progress(size, size);
  return 0;
}
