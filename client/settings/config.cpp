#include "client/settings/config.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "client/store/numbers.h"
#include "client/store/world.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "platform/process.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TSettings Settings;

namespace {

// The combining value of the character at 1-based position `pos` whose
// follower (unscrambled) is `next`: below 32, so that a character of code 32
// or more stays at 32 or more and the scrambling can be undone.
uint8_t Combine(uint8_t next, size_t pos) {
  // An XOR with a value below 32 touches only the low five bits. For the line "J" the follower is
  // the appended blank: 32 * 7 + 1 * 13 + 5 = 242, and 242 & 31 = 18.
  return static_cast<uint8_t>((next * 7u + static_cast<unsigned>(pos) * 13u + 5u) & 31u);
}

// True when the first character that is not a blank is J or Y in either case, so "ja" and " Y"
// count as yes; an empty or blank text is no.
bool Yes(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return false;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return c == 'J' || c == 'Y';
}

const char* Letter(bool yes) { return yes ? "J" : "N"; }

}  // namespace

std::string Scramble_Line(std::string_view plain) {
  std::string s(plain);
  // The blank gives the last character a follower to combine with. It stays unscrambled itself and
  // is the fixed point from which Unscramble_Line starts.
  s += ' ';
  // Going forwards, s[i + 1] is still plain when s[i] is combined with it. "J" becomes "J " and
  // then "X ", since 74 ^ 18 = 88.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c >= 32) s[i] = static_cast<char>(c ^ Combine(static_cast<uint8_t>(s[i + 1]), i + 1));
  }
  return s;
}

std::string Unscramble_Line(std::string_view scrambled) {
  std::string s(scrambled);
  // For an empty line size() - 1 would wrap around in the loop below.
  if (s.empty()) return s;
  // Runs from the last but one character down to the first, because each step needs its follower
  // already in plain form.
  for (size_t i = s.size() - 1; i-- > 0;) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c >= 32) s[i] = static_cast<char>(c ^ Combine(static_cast<uint8_t>(s[i + 1]), i + 1));
  }
  // Takes off one blank only, so blanks that ended the plain text survive.
  if (s.back() == ' ') s.pop_back();
  return s;
}

void Parse_Config(const std::vector<std::string>& lines, TSettings& s) {
  // A line longer than any setting holds is refused: its setting keeps its
  // value (an overlong first line makes a file without version).
  auto refused = [](const std::string& line) { return line.size() > Config_String_Max; };
  s.file_version = lines.empty() || refused(lines[0]) ? "0.00" : lines[0].substr(0, 9);
  if (s.file_version.empty()) s.file_version = "0.00";
  auto since = [&](std::string_view v) { return std::string_view(s.file_version) >= v; };
  for (size_t n = 2; n <= lines.size(); ++n) {
    const std::string& t = lines[n - 1];
    if (refused(t)) continue;
    switch (n) {
      case 2:
        if (since("1.00")) s.edit_window = static_cast<uint8_t>(std::clamp<int64_t>(Read_Number(t), 1, 34));
        break;
      case 5:
        if (since("1.00")) s.report_name = Trim_Right(t);
        break;
      case 6:
        if (since("1.00")) s.orders_name = Trim_Right(t);
        break;
      case 7:
        if (since("1.00")) s.centre_x = Read_Int(t);
        break;
      case 8:
        if (since("1.00")) s.centre_y = Read_Int(t);
        break;
      case 9:
        if (since("1.00")) s.checker_path = Trim_Right(t);
        break;
      case 10:
        if (since("1.00")) s.export_name = Trim_Right(t);
        break;
      case 11:
        if (since("1.00")) s.export_overwrite = Yes(t);
        break;
      case 13:
        if (since("1.10") && !t.empty()) s.edition = t[0];
        break;
      case 21:
        if (since("1.31")) s.last_version = t.substr(0, 4);
        break;
      case 22:
        if (since("1.32")) {
          int64_t v = Read_Number(t);
          s.start_sort_order = static_cast<uint8_t>(v >= 1 && v <= 5 ? v : 4);
        }
        break;
      case 23:
        if (since("1.32")) s.comments_in_orders = Yes(t);
        break;
      case 24:
        if (since("1.33")) s.highest_turn = Read_Int(t);
        break;
      case 26:
        // Written from format 1.34 on; older files end before it.
        if (since("1.34")) s.full_check_at_quit = Yes(t);
        break;
      default:
        break;  // written for the format, not read
    }
  }
}

std::vector<std::string> Config_Lines(const TSettings& s, int report_turn) {
  int turn = std::max<int>(s.highest_turn, report_turn);
  // Names are kept to the length the file holds.
  auto name = [](const std::string& n) { return n.substr(0, Config_String_Max); };
  return {
      std::string(Config_Format_Version),
      std::to_string(s.edit_window),
      "J",
      Letter(s.inventory_mode),
      name(s.report_name),
      name(s.orders_name),
      std::to_string(s.centre_x),
      std::to_string(s.centre_y),
      name(s.checker_path),
      name(s.export_name),
      Letter(s.export_overwrite),
      "J",
      "S",
      s.date_text.empty() ? Date_Text() : s.date_text,
      "N",
      "1",
      "1",
      "N",
      "N",
      "1",
      std::string(Program_Version),
      std::to_string(s.start_sort_order),
      Letter(s.comments_in_orders),
      std::to_string(turn),
      "10",
      Letter(s.full_check_at_quit),
  };
}

std::vector<std::string> Upgrade_Messages(std::string_view last_version) {
  std::vector<std::string> out;
  if (last_version == "0" || last_version >= Program_Version.substr(0, 4)) return out;
  out.push_back("Neue Version 2.02s installiert.;;Weitere Infos in UPDATE.TXT.");
  struct Note {
    std::string_view version;
    const std::string& text;
  };
  const Note notes[] = {
      {"1.32", "Neu seit Version 1.32:              ;* Einlesen der Reportversion 4      ;"
               "* Markierung mehrerer Regionen mit M;* Regionsbeschreibung mit R         "_cp},
      {"1.33", "Neu seit Version 1.33:                 ;* Statistik '<' erweitert       ;"
               "* Erweiterte Konfiguration      ;* Farben individuell einstellbar"_cp},
      {"1.37", "Neu seit Version 1.37:        ;* Einlesen der Reportversion 5"_cp},
      {"1.40", "Neu seit Version 1.40:           ;* AGs für fremde Parteien        ;"
               "* Berücksichtigung von Illusionen"_cp},
      {"1.42", "Neu seit Version 1.42:         ;* Einlesen Report Version 6    ;"
               "* Neue Sortierfolge Burg/Schiff;* Kartenausgabe                "_cp},
      {"1.57", "Neu seit Version 1.57:   ;* Automatische Befehle   "_cp},
  };
  // The last version itself is included: after "1.40" come the notes 1.40, 1.42 and 1.57, behind
  // the general message.
  for (const auto& n : notes)
    if (n.version >= last_version) out.push_back(n.text);
  return out;
}

std::string Date_Text() {
  const auto now = platform::Now();
  const auto& c = platform::Country_Settings();
  std::string d = Zero_Pad(now.day, 2), m = Zero_Pad(now.month, 2), y = Zero_Pad(now.year, 4);
  std::string sep(1, c.date_sep);
  // Any order other than 0 and 2 means day, month, year: 5 March 1998 with '.' gives "05.03.1998".
  switch (c.date_order) {
    case 0: return m + sep + d + sep + y;
    case 2: return y + sep + m + sep + d;
    default: return d + sep + m + sep + y;
  }
}

// ------------------------------------------------------------ the file

namespace {

// The file's lines, read in small pieces: each line is kept only up to a
// length that Parse_Config refuses and the reading ends after the lines the
// file has, so that a file of any size costs no more memory than a proper
// one.  CR LF, LF and CR end a line; a last line without an end counts when
// it is not empty.  False when the file cannot be opened or read.
bool Read_Config_Lines(const std::string& path, std::vector<std::string>& lines) {
  // The scrambled form of a line is one character longer than the line.
  constexpr size_t kept = Config_String_Max + 2;
  constexpr size_t most_lines = 26;
  std::FILE* f = platform::Open_File(path, "rb");
  if (!f) return false;
  lines.clear();
  std::string cur;
  bool any = false, after_cr = false;
  char buf[4096];
  size_t n;
  while (lines.size() < most_lines && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    for (size_t i = 0; i < n && lines.size() < most_lines; ++i) {
      const char c = buf[i];
      if (after_cr) {
        after_cr = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        lines.push_back(cur);
        cur.clear();
        any = false;
        after_cr = c == '\r';
      } else {
        if (cur.size() < kept) cur += c;
        any = true;
      }
    }
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  if (any && lines.size() < most_lines) lines.push_back(cur);
  return true;
}

// The configuration file as it exists (also under another letter case), or
// the name to create.
std::string Config_Path() {
  std::string found = platform::Find_File(Settings.file_name);
  // Writing under the name that was found keeps a "quarn.cfg" in use instead of putting a second
  // file beside it.
  return found.empty() ? Settings.file_name : found;
}

// A path shown in a box line: long ones keep their end.
std::string Shown_Path(const std::string& path) {
  return Keep_End(path, 70);
}

std::string Current_Dir_File(const std::string& name) {
  if (!platform::File_Exists(name)) return {};
  return platform::Current_Dir() + "/" + name;
}

}  // namespace

std::string Find_Checker() {
  for (const char* name : {"orakel", "orakel.exe"}) {
    std::string here = Current_Dir_File(name);
    if (!here.empty()) return here;
    std::string found = platform::Search_Path(name);
    if (!found.empty()) return found;
  }
  // The orakel installed (or built) together with this program.
  const std::string exe_dir = platform::Program_Dir();
  if (!exe_dir.empty() && platform::Is_Executable(exe_dir + "/orakel")) return exe_dir + "/orakel";
  return {};
}

void read_config() {
  Settings.edition = '*';
  Settings.last_version.assign(1, '0');
  Settings.highest_turn = 0;
  std::vector<std::string> lines;
  std::string path = platform::Find_File(Settings.file_name);
  if (path.empty() || !Read_Config_Lines(path, lines)) {
    if (Settings.checker_path.empty()) {
      std::string found = Find_Checker();
      if (!found.empty()) {
        char answer = INFO("Folgende Version wurde gefunden:;" + Shown_Path(found) + ";;Diese Version installieren?",
                           Info_Yes_No | Info_Literal);
        if (answer != 'N') Settings.checker_path = found;
      } else {
        INFO("Checker wurde nicht gefunden. Eine nachträgliche;Installation ist in der Konfiguration möglich."_cp,
             Info_Note);
      }
    }
  } else {
    for (auto& l : lines) l = Unscramble_Line(l);
    Parse_Config(lines, Settings);
    auto notes = Upgrade_Messages(Settings.last_version);
    if (!notes.empty()) {
      Flush_Keys();
      for (const auto& n : notes) INFO(n, Info_Note);
    }
    if (Settings.edition != '*' && Settings.edition != 'S')
      Internal_Error("Diese Version von QUARN wurde fuer das schweizer;Atlantis compiliert.;;"
                     "Die aktuellen Daten sind von einer anderen Version (" +
                     std::string(1, Settings.edition) + ").");
  }
  // The remembered date is never a valid one: line 14 is written anew.
  Settings.date_text = Date_Text();
}

int write_config() {
  std::string bytes;
  for (const auto& line : Config_Lines(Settings, World.Report_Turn))
    bytes += Scramble_Line(line) + "\r\n";
  if (platform::Write_File_Atomic(Config_Path(), bytes)) return 0;
  // errno is read directly after the failed write, before another call can change it. A failure
  // that Dos_Error maps to 0 returns 101, since 0 tells the caller that the write succeeded.
  int e = platform::Dos_Error(errno);
  return e ? e : 101;
}
