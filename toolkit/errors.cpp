/*
 * Turns numeric error codes into German messages, reports failures and ends the program by
 * throwing Program_Exit, and deletes files by name or wildcard pattern. Internal_Error writes a
 * log first and then shows a box, or a note in batch mode; File_Error feeds it with the text of a
 * code. Last_Error stores the code and text in the shared Errors record and, if errors are to be
 * shown, prints a halt screen before it throws. Delete_Files reports through Last_Error. Flags in
 * Errors decide whether the reporting functions return to their caller, so callers must be ready
 * for both outcomes.
 */
#include "toolkit/errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "toolkit/batch.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TErrors Errors;

namespace {

struct TCode_Text {
  int code;
  std::string_view text;
};

// Searched in order by Error_Text. Code 217 has no entry because that function answers it earlier,
// with the free memory added.
constexpr TCode_Text Error_Texts[] = {
    {0, "Alles OK!"_cpv},
    {2, "Datei nicht vorhanden."_cpv},
    {3, "Pfad nicht vorhanden."_cpv},
    {4, "Zu viele geöffnete Dateien."_cpv},
    {5, "Dateizugriff verweigert."_cpv},
    {6, "Ungültiges Dateihandle."_cpv},
    {100, "Disk read error."_cpv},
    {101, "Disk write error."_cpv},
    {103, "Datei ist nicht geöffnet."_cpv},
    {104, "File not open for input."_cpv},
    {105, "File not open for output."_cpv},
    {106, "Invalid numeric format."_cpv},
    {150, "Disk ist schreibgeschützt."_cpv},
    {151, "Unknown Unit."_cpv},
    {152, "Laufwerk ist nicht bereit."_cpv},
    {154, "CRC error in data."_cpv},
    {160, "Device write fault."_cpv},
    {161, "Device read fault."_cpv},
    {162, "Hardware failure."_cpv},
    {200, "Division durch Null."_cpv},
    {201, "Range check error."_cpv},
    {202, "Stack overflow error."_cpv},
    {203, "Heap overflow error."_cpv},
    {204, "Invalid pointer operation."_cpv},
    {208, "Overlay manager not installed."_cpv},
    {209, "Overlay file read error."_cpv},
    {220, "Ungültiger Parameter."_cpv},
};

// A second set of wordings, used by Error_Code_Name for the halt screen of Last_Error. A new code
// may need an entry in both tables, since neither falls back on the other.
constexpr TCode_Text Code_Names[] = {
    {1, "Ungültige Funktionsnummer"_cpv},
    {2, "Datei nicht gefunden"_cpv},
    {3, "Pfad nicht gefunden"_cpv},
    {4, "Zu viele Dateien geöffnet"_cpv},
    {5, "Dateizugriff verweigert"_cpv},
    {6, "Unzulässige Datei-Handle"_cpv},
    {7, "Speicherkontrollblöcke zerstört"_cpv},
    {8, "Zu wenig Speicher"_cpv},
    {9, "Unzulässige Speicher-Blockadresse"_cpv},
    {10, "Ungültige Umgebung"_cpv},
    {11, "Ungültiges Format"_cpv},
    {12, "Ungültiger Zugriffscode"_cpv},
    {13, "Ungültige Daten"_cpv},
    {15, "Ungültiges Laufwerk"_cpv},
    {16, "Aktuelles Verzeichnis nicht entfernbar"_cpv},
    {17, "Nicht dasselbe Gerät"_cpv},
    {18, "Keine weiteren Dateien"_cpv},
    {19, "Datenträger schreibgeschützt"_cpv},
    {20, "Unbekannte Einheit"_cpv},
    {21, "Laufwerk nicht bereit"_cpv},
    {22, "Unbekannter Befehl"_cpv},
    {23, "CRC-Fehler"_cpv},
    {24, "Falsche Länge der Anforderung"_cpv},
    {25, "Suchfehler"_cpv},
    {26, "Unbekannter Datenträger"_cpv},
    {27, "Sektor nicht gefunden"_cpv},
    {28, "Kein Papier im Drucker"_cpv},
    {29, "Schreibfehler"_cpv},
    {30, "Lesefehler"_cpv},
    {31, "Allgemeiner Fehler"_cpv},
    {32, "Verletzung der gemeinsamen Nutzung"_cpv},
    {33, "Sperrverletzung"_cpv},
    {34, "Ungültiger Diskettenwechsel"_cpv},
    {35, "FCB nicht verfügbar"_cpv},
    {36, "Puffer der gemeinsamen Nutzung voll"_cpv},
    {100, "Lesefehler auf Disk"_cpv},
    {101, "Schreibfehler auf Disk"_cpv},
    {102, "Datei nicht zugeordnet"_cpv},
    {103, "Datei nicht geöffnet"_cpv},
    {104, "Datei nicht zum Lesen geöffnet"_cpv},
    {105, "Datei nicht zum Schreiben geöffnet"_cpv},
    {106, "Ungültiges numerisches Format"_cpv},
    {150, "Datenträger schreibgeschützt"_cpv},
    {151, "Unbekannte Einheit"_cpv},
    {152, "Laufwerk nicht bereit"_cpv},
    {153, "Unbekannter Befehl"_cpv},
    {154, "CRC-Fehler in Daten"_cpv},
    {155, "Falsche Länge der Laufwerksanforderung"_cpv},
    {156, "Suchfehler auf Disk"_cpv},
    {157, "Unbekannter Datenträger"_cpv},
    {158, "Sektor nicht gefunden"_cpv},
    {159, "Kein Papier im Drucker"_cpv},
    {160, "Schreibfehler auf Gerät"_cpv},
    {161, "Lesefehler auf Gerät"_cpv},
    {162, "Hardwarefehler"_cpv},
    {200, "Division durch Null"_cpv},
    {201, "Bereichsüberschreitung"_cpv},
    {202, "Stacküberlauf"_cpv},
    {203, "Heapüberlauf"_cpv},
    {204, "Ungültige Zeigeroperation"_cpv},
    {205, "Gleitkommaüberlauf"_cpv},
    {206, "Gleitkommaunterlauf"_cpv},
    {207, "Ungültige Gleitkommaoperation"_cpv},
    {208, "Overlay-Verwaltung nicht installiert"_cpv},
    {209, "Lesefehler in Overlay-Datei"_cpv},
    {210, "Objekt nicht initialisiert"_cpv},
    {211, "Aufruf einer abstrakten Methode"_cpv},
    {212, "Fehler bei Stream-Registrierung"_cpv},
    {213, "Index außerhalb des Bereichs"_cpv},
    {214, "Überlauf einer Sammlung"_cpv},
    {215, "Arithmetischer Überlauf"_cpv},
    {216, "Allgemeine Schutzverletzung"_cpv},
    {217, "Zu wenig Platz im Arbeitsspeicher"_cpv},
    {218, "Unzulässige Zeigervariable"_cpv},
    {220, "Unzulässiger Parameter"_cpv},
    {228, "Unausgewogene Push/Pop-Anordnung "_cpv},
};

std::string Two(int v) {
  char buf[8];
  // The second modulo brings negative values into 0..99 as well: 2031 gives "31" and -5 gives
  // "95". The result thus has exactly two digits.
  std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
  return buf;
}

std::string Log_Header() {
  auto now = platform::Now();
  const auto& c = platform::Country_Settings();
  std::string d = Two(now.day), m = Two(now.month), y = Two(now.year);
  std::string sep(1, c.date_sep);
  std::string date = c.date_order == 0   ? m + sep + d + sep + y
                     : c.date_order == 2 ? y + sep + m + sep + d
                                         : d + sep + m + sep + y;
  std::string tsep(1, c.time_sep);
  std::string time = Two(now.hour) + tsep + Two(now.minute) + tsep + Two(now.second);
  return "Fehler am " + date + " um " + time + " Uhr:";
}

void Write_Log(std::string_view text) {
  // The content starts afresh with each report and nothing of an older log is read back in. At
  // most the first 250 bytes of the text are kept.
  std::string bytes = Log_Header() + "\r\n";
  for (auto line : Split_Lines(text.substr(0, 250))) {
    bytes += line;
    bytes += "\r\n";
  }
  platform::Write_File_Atomic(Errors.log_name, bytes);  // a failure only loses the log
}

uint64_t Free_Memory() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long size = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when it cannot tell, which is reported as 0 bytes. Both factors are widened
  // before the multiplication so that the product is not limited to the size of long.
  if (pages < 0 || size < 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

// Any key; a left-button release counts as ENTER, a right-button release as ESC.
void Wait_Any_Key() {
  // The push and pop bracket the wait, so the caller's mouse areas are not mixed with the
  // screen-wide one added here.
  PushMouse();
  AddArea(1, 1, platform::Screen_Columns, Screen_Rows(), 1, Mask_Any_Release);
  ActivateAreas();
  TEvent ev;
  WaitEvent(ev);
  PopMouse();
}

bool in_internal_error = false;

}  // namespace

std::string Error_Text(int code) {
  char num[16];
  std::snprintf(num, sizeof num, "%03d ", code);
  if (code == 217)
    return num + "Ungenügender Speicherplatz : "_cp + std::to_string(Free_Memory()) + " Bytes.";
  for (const auto& e : Error_Texts)
    if (e.code == code) return num + std::string(e.text);
  return num + std::string("Fehlertext nicht bekannt!");
}

std::string Error_Code_Name(int code) {
  for (const auto& e : Code_Names)
    if (e.code == code) return std::string(e.text);
  return "Unbekannter Fehler";
}

void Internal_Error(std::string_view text) {
  if (in_internal_error) throw platform::Program_Exit{5};  // a failure while reporting one
  in_internal_error = true;
  // Clears the flag on every way out, by return or by exception. It is declared after the
  // nested-call test, so a nested call that throws there leaves the flag to the outer one.
  struct Reset {
    ~Reset() { in_internal_error = false; }
  } reset;

  const int rows = Screen_Rows();
  Set_Output_Window(1, 1, platform::Screen_Columns, rows);
  Scr.out_attr = Colors.Normal();
  // The log comes before any box or key wait, so it does not depend on the user answering.
  Write_Log(text);
  // Without a terminal the message is a line on standard error; nobody is
  // there to press the key.
  if (Batch.on) {
    Batch_Note("Interner Fehler :;" + std::string(text));
    // With this flag set the function returns instead of throwing, here and after the box, and its
    // caller goes on running.
    if (Errors.ending_on_runtime_error) return;
    throw platform::Program_Exit{5};
  }

  std::vector<std::string> lines;
  int longest = 0;
  for (auto line : Split_Lines(text)) {
    lines.emplace_back(line.substr(0, 73));
    longest = std::max(longest, static_cast<int>(lines.back().size()));
  }
  const int n = static_cast<int>(lines.size());
  // Lines are cut to 73 characters so that the box fits 80 columns: the longest gives width 78, x1
  // = 1 and a right edge at 79. Short texts still get a width of 30.
  const int width = std::max(longest, 25) + 5;
  const int k = (rows - 25) / 2;
  int x1 = 40 - width / 2;
  int y1 = 8 + 2 * k, y2 = 18 + n + 2 * k;
  if (y2 > rows) {  // a long message moves the box up rather than off the screen
    // On 25 rows, 10 lines give y1 = 8 and y2 = 28; the box then moves up by 3 to rows 5 to 25.
    // Row 1 is the limit for the top edge.
    y1 = std::max(1, y1 - (y2 - rows));
    y2 = rows;
  }
  std::string title = ";Interner Fehler :;;";
  for (int i = 0; i < n; ++i) title += (i ? ";" : "") + lines[i];
  Open_Window(x1, y1, x1 + width, y2, title,
              "Zum Abbruch des Programms; jede Taste drücken!;(s.a. IFEHLER.TMP;im aktuellen Verzeichnis)"_cp);
  for (int hz = 150; hz <= 155; ++hz) platform::Screen().Tone(hz, 5);
  Wait_Any_Key();
  while (!Windows.stack.empty()) PopWindow();
  Scr.out_attr = Colors.Normal();
  Set_Cursor_Shape(platform::Cursor_Shape::Underline);
  Flush_Screen();
  if (Errors.ending_on_runtime_error) return;
  throw platform::Program_Exit{5};
}

void File_Error(int code, std::string_view context) {
  // Code 0 stands for success, so results can be passed in without a test beforehand.
  if (code == 0) return;
  std::string text = Error_Text(code) + ";;" + std::string(context);
  if (code == 4) text += ";;Bitte Vars Belegte_Kanaele und Max_Kanaele von Filemana prüfen!"_cp;
  Internal_Error(text);
}

// The code and text are stored before show_errors is tested. With that flag off the function
// returns normally and the caller has to look at Errors itself; otherwise it ends in a throw
// carrying the code.
void Last_Error(int code, std::string_view text) {
  Errors.last_code = code;
  Errors.last_text = std::string(text);
  if (!Errors.show_errors) return;
  std::fputs("\a", stdout);
  std::fflush(stdout);

  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    // Splits at each newline and keeps empty pieces: an empty text gives one empty line, and a
    // trailing newline adds an empty last one. The list therefore has at least one entry.
    size_t p = text.find('\n', start);
    lines.push_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  const int n = static_cast<int>(lines.size());
  // The height n + 5 is just enough: with two lines the text takes rows 4 and 5, the key prompt
  // row 6 and the dashes row 7. Without the prompt the dashes move up to row 6.
  Set_Output_Window(1, 1, platform::Screen_Columns, n + 5);
  Scr.out_attr = 0x0E;
  Clear_Area(1, 1, platform::Screen_Columns, n + 5);
  char num[8];
  std::snprintf(num, sizeof num, "%3d", code);
  Say(1, 2, "Programmhalt.");
  Say(1, 3, "Fehler Nr. " + std::string(num) + " (" + Error_Code_Name(code) + ")");
  int y = 4;
  for (auto line : lines) Say(1, y++, line);
  if (Errors.wait_on_error) {
    Say(1, y++, "Weiter: Taste drücken."_cp);
    // Keys typed before the message appeared are dropped first, so that they cannot dismiss it
    // unread.
    Flush_Keys();
    Wait_Any_Key();
    Flush_Keys();
  }
  Say(1, y++, Replicate('-', platform::Screen_Columns));
  // After the dashes y may be one row below the small window, so the window is enlarged before the
  // cursor is placed there.
  Set_Output_Window(1, 1, platform::Screen_Columns, 25);
  Set_Cursor(1, y);
  Flush_Screen();
  // The same message as plain text, without the key prompt. It must be complete before the throw,
  // as nothing here runs afterwards.
  Errors.screen_text = "Programmhalt.\nFehler Nr. " + std::string(num) + " (" + Error_Code_Name(code) + ")\n";
  for (auto line : lines) Errors.screen_text += std::string(line) + "\n";
  Errors.screen_text += Replicate('-', platform::Screen_Columns) + "\n";
  throw platform::Program_Exit{code};
}

namespace {

// Wildcard match as DOS did it: '*' any run, '?' one character; a pattern
// ending in ".*" also matches a name without extension.
bool Match(std::string_view pat, std::string_view name) {
  // star remembers the last '*' and mark the place in the name where its run ends. On a mismatch
  // the run grows by one character and matching resumes behind the star: "*ab" against "aab" fails
  // at the second 'a', restarts with mark = 1 and succeeds. Without a star to return to, a
  // mismatch is final. The comparison is case-sensitive.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

bool Dos_Match(std::string_view pat, std::string_view name) {
  if (Match(pat, name)) return true;
  // "*.*" needs a dot and so fails on "README"; with the ending removed, "*" matches it. Names
  // that contain a dot get no second try.
  if (pat.size() >= 2 && pat.substr(pat.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return Match(pat.substr(0, pat.size() - 2), name);
  return false;
}

}  // namespace

void Delete_Files(std::string_view name_in) {
  std::string name(name_in.substr(0, 78));
  size_t slash = name.rfind('/');
  // A slash in first place is kept, so "/x" searches "/" rather than an empty path; a name without
  // a slash searches the current directory.
  std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.find_first_of("*?") == std::string::npos) {
    if (platform::Remove_File(name)) return;
    // Saved at once, because the calls below may change errno. The error reported is that of the
    // first attempt, even if the name found by Find_File could not be removed either.
    int err = errno;
    if (err == ENOENT) {
      std::string other = platform::Find_File(name);
      if (!other.empty() && platform::Remove_File(other)) return;
    }
    Last_Error(platform::Dos_Error(err), "Fehler beim Löschen von "_cp + name);
    return;
  }
  // The pattern is matched against the CP437 names of the entries; an entry
  // without one is never deleted by a pattern.
  int failed = 0;
  // All matches are collected before the first file is removed, so the deletions cannot disturb
  // the matching.
  std::vector<std::string> matches;
  for (const std::string& entry : platform::List_Directory(dir))
    if (Dos_Match(base, entry)) matches.push_back(dir + "/" + entry);
  for (const auto& m : matches) {
    // Directories are passed over without counting as failures.
    if (platform::Kind_Of(m) == platform::File_Kind::Directory) continue;
    if (!platform::Remove_File(m)) ++failed;
  }
  // One failure does not stop the others; they are summed up in a single report with code 5. A
  // pattern that matches nothing ends silently, unlike a missing plain name.
  if (failed > 0) Last_Error(5, std::to_string(failed) + " Datei(en) mit Namen wie " + name);
}
