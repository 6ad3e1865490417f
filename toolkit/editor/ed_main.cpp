// EditText, the key tables and the command loop.
#include <algorithm>
#include <filesystem>

#include "platform/backend.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;

// Runs the full-screen text editor: an option string becomes one run, and each key or mouse event
// becomes a numbered command or a typed character. EditText parses the options, fills a TEdit,
// points E at it and calls Edit, which loads the text and loops over events. Dispatch looks a key
// up in the tables of Editor_Config, and Command carries out the number found there. Editor_Config
// lasts from run to run, while E belongs to one run and goes back to the earlier one at its end.
// In the loop the cursor spot must be taken before Dispatch and handed to Record_Edit after it, or
// undo would have no starting place.
TEditor_Config Editor_Config;
// These names are references into Editor_Config, so they stay right only while that one object is
// changed in place. Editor_Reset assigns to it for this reason.
bool& Editor_Exit_Request = Editor_Config.exit_request;
bool& Editor_Wrap = Editor_Config.wrap;
int& Editor_Wrap_Width = Editor_Config.wrap_width;
bool& Editor_Confirm_Escape = Editor_Config.confirm_escape;
uint8_t (&Editor_Ctrl_Keys)[27][28] = Editor_Config.ctrl_keys;
uint8_t (&Editor_Ext_Keys)[241] = Editor_Config.ext_keys;

namespace {

// The first index is the control letter minus 'A'; column 0 is the command of the key alone,
// columns 1 to 26 the commands after it as a prefix. Ctrl-K B is therefore ctrl_keys[10][2] = 54.
// Dispatch takes a key for a prefix when its column 0 is 0, so giving Ctrl-K, Ctrl-O or Ctrl-Q a
// command of its own would cut off its second keys.
void Default_Keys(TEditor_Config& c) {
  auto ctrl = [&](char key, int cmd) { c.ctrl_keys[key - 'A'][0] = static_cast<uint8_t>(cmd); };
  auto pre = [&](char prefix, char key, int cmd) {
    c.ctrl_keys[prefix - 'A'][key - 'A' + 1] = static_cast<uint8_t>(cmd);
  };
  ctrl('A', 50); ctrl('B', 61); ctrl('C', 41); ctrl('D', 43); ctrl('E', 45); ctrl('F', 51);
  ctrl('G', 49); ctrl('H', 1);  ctrl('I', 20); ctrl('L', 12); ctrl('M', 21); ctrl('N', 22);
  ctrl('P', 59); ctrl('R', 46); ctrl('S', 42); ctrl('T', 18); ctrl('V', 48); ctrl('W', 10);
  ctrl('X', 44); ctrl('Y', 19);
  // ESC is character 27, and Dispatch indexes the rows by character minus 1, hence row 26.
  c.ctrl_keys[26][0] = 23;  // ESC
  pre('K', 'B', 54); pre('K', 'C', 5);  pre('K', 'D', 10); pre('K', 'H', 2);  pre('K', 'K', 55);
  pre('K', 'O', 63); pre('K', 'P', 8);  pre('K', 'Q', 11); pre('K', 'R', 3);  pre('K', 'S', 9);
  pre('K', 'V', 6);  pre('K', 'W', 4);  pre('K', 'X', 10); pre('K', 'Y', 7);
  pre('K', 'U', 64); pre('K', 'Z', 65); pre('K', 'E', 66);
  pre('O', 'N', 36); pre('O', 'R', 60); pre('O', 'W', 62);
  pre('Q', 'A', 15); pre('Q', 'B', 16); pre('Q', 'C', 52); pre('Q', 'F', 14); pre('Q', 'K', 17);
  pre('Q', 'R', 53);
  // Pairs of scan code and command, used for keys that arrive with character 0. Scan 72, for
  // example, gives command 45, one line up. Scan codes must stay below 241, the size of ext_keys.
  const int ext[][2] = {{15, 24}, {16, 11}, {35, 25}, {45, 10}, {59, 25}, {60, 9},  {61, 29},
                        {64, 34}, {65, 54}, {66, 55}, {67, 14}, {71, 40}, {72, 45}, {73, 46},
                        {75, 42}, {77, 43}, {79, 56}, {80, 44}, {81, 41}, {82, 48}, {83, 49},
                        {84, 26}, {85, 28}, {86, 30}, {89, 35}, {91, 2},  {92, 15}, {93, 38},
                        {115, 50}, {116, 51}, {117, 58}, {118, 52}, {132, 53},
                        // Ctrl-Space (sent as Ctrl-@) and Alt-/ complete, Alt-Backspace undoes
                        {3, 66},   {53, 66},  {14, 64}};
  for (auto& e : ext) c.ext_keys[e[0]] = static_cast<uint8_t>(e[1]);
}

// The defaults of the screen (colour or monochrome) for every pair the caller
// has not chosen itself.
void Default_Colors(TEditor_Config& c, bool mono) {
  // Each byte holds the background in its high half and the foreground in its low half, as
  // Set_Editor_Color packs them: 0x1E is 14 on 1.
  const uint8_t color[11] = {0, 0x1E, 0x71, 0x17, 0x17, 0x7F, 0x70, 0x70, 0x0F, 0x7F, 0x70};
  const uint8_t mono_set[11] = {0, 0x0F, 0x70, 0x07, 0x07, 0x7F, 0x70, 0x70, 0x0F, 0x7F, 0x70};
  for (int i = 0; i < 11; ++i)
    if (!c.color_set[i]) c.colors[i] = mono ? mono_set[i] : color[i];
}

bool Init_Defaults() {
  Default_Keys(Editor_Config);
  Default_Colors(Editor_Config, false);
  return true;
}
// The initialiser fills the key and colour tables at program start. It must stay below the
// definition of Editor_Config, because objects of one source file are initialised in the order
// they are defined.
const bool defaults_done = Init_Defaults();

// Finds " WORD" (the option words are plain ASCII) in a copy of the text
// upper-cased byte by byte, so that the file name keeps its own case.  Only
// a whole word counts, followed by a blank, '=' or the end: "wrapper.txt"
// is a file name, not WRAP.  A word given with its '=' ("WRAP=") is found
// as it is.
size_t Find_Option(const std::string& text, const std::string& word) {
  std::string u = text;
  // Upper_Char turns one byte into one byte, so a position in the copy is also valid in the
  // original text. Upper would not do here: it writes ß as SS and shifts what follows.
  for (auto& ch : u) ch = static_cast<char>(ed::Upper_Char(static_cast<uint8_t>(ch)));
  const std::string wanted = " " + word;
  const bool whole = !word.empty() && word.back() == '=';
  // The result is the position of the blank before the word, so a caller removes one character
  // more than the word's length. A hit inside a longer word is passed over and the search goes on:
  // in " wrapper.txt WRAP" the second place is returned.
  for (size_t p = u.find(wanted); p != std::string::npos; p = u.find(wanted, p + 1)) {
    const size_t after = p + wanted.size();
    if (whole || after == u.size() || u[after] == ' ' || u[after] == '=') return p;
  }
  return std::string::npos;
}

// The lenient number reader of the system: blanks, '+', '$' and the thousands
// separator are skipped; reading stops at the first other character.
long Read_Number(const std::string& s) {
  long n = 0;
  bool neg = false, any = false;
  for (unsigned char c : s) {
    if (c == ' ' || c == '+' || c == '$' || c == static_cast<unsigned char>(platform::Country_Settings().thousands_sep)) continue;
    if (c == '-' && !any) {
      neg = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    // The cap keeps long digit strings from overflowing: n is at most 100000000 before the
    // multiplication, so the product still fits 32 bits. With '.' as the separator "1.234x" gives
    // 1234, and a text without digits gives 0.
    n = std::min(n * 10 + (c - '0'), 100000000L);
  }
  return neg ? -n : n;
}

}  // namespace

// Memo fields of the input forms are edited here: the memo goes through a
// scratch file that only this run may write.
void Edit_Memo(std::string& memo) {
  // The name goes to EditText among its option words, which end it at the
  // first blank (and take '*' and '?' for a file choice): a temporary
  // directory with such a name is not used.
  fs::path tmp = platform::Temp_Dir();
  if (tmp.string().find_first_of(" *?") != std::string::npos) tmp = "/tmp";
  // The name carries an extension already, so Add_Extension leaves it alone and EditText opens
  // exactly this file.
  std::string path = platform::Create_Unique_File((tmp / "quarn_memoXXXXXX.TXT").string(), 4);
  if (path.empty()) return;
  if (platform::Write_File_Atomic(path, memo)) {
    // NOBACKUP keeps Save from leaving a .BAK copy beside the scratch file. NOCREATE makes
    // Ask_Save_Name and Open_Other refuse other names, so an edited memo ends up in the file read
    // back below. After quitting without a save that file still holds the old memo.
    EditText(path + " NOBACKUP NOCREATE");
    std::string edited;
    if (platform::Read_File(path, edited)) memo = edited;
  }
  platform::Remove_File(path);
}

namespace {
// The bool is just a carrier: its initialiser hooks Edit_Memo into the input forms at program
// start, without a call from elsewhere.
const bool memo_hook = (Memo_Editor = &Edit_Memo, true);
}  // namespace

void Editor_Reset() {
  Editor_Config = TEditor_Config{};
  Default_Keys(Editor_Config);
  Default_Colors(Editor_Config, false);
  ed::Reset_Ui();
}

// The flags are cleared first so that Default_Colors replaces every pair, then set again so that
// its call at the start of EditText does not undo the choice made here.
void Set_Editor_Mono(bool mono) {
  for (auto& set : Editor_Config.color_set) set = false;
  Default_Colors(Editor_Config, mono);
  for (auto& set : Editor_Config.color_set) set = true;
}

bool Editor_Running() { return ed::E != nullptr; }

// Gives the unsaved text in the form a save would write, with trailing blanks removed and CR LF
// after each line. Without a running editor both arguments stay as they were.
bool Editor_Text(std::string& file, std::string& text) {
  if (!ed::E) return false;
  file = ed::E->name;
  text = ed::Text_Bytes(ed::E->lines);
  return true;
}

// A line is reckoned at 4 bytes of the memory setting, as in EditText's own check. With memory
// 40000 the quarter is 10000, so 9999 is accepted and 10000 ends in Fatal, which does not return.
// Zero and negative values become 1.
void Set_MaxLines_To(long n) {
  long quarter = Editor_Config.memory / 4;
  if (n >= quarter)
    ed::Fatal(220, "Zu viele Zeilen [Set_MaxLines_To(" + std::to_string(n) + ")] Max=" + std::to_string(quarter));
  Editor_Config.max_lines = std::max(n, 1L);
}

int ed::Min_Width(bool noedit, const std::string& title) {
  return std::max(noedit ? 6 : 12, static_cast<int>(title.size()));
}

// Starts from the whole screen and then takes the columns and the rows separately, so a bad pair
// of columns does not spoil good rows. y2 = 0 stands for the last screen row, which EditText works
// out at its start. With a minimum width of 12, columns 1 to 14 are accepted and 1 to 13 are not.
// A run copies these values when it begins.
void Set_Editor_Window(int x1, int y1, int x2, int y2, int frame, const std::string& title) {
  int rows = Screen_Rows();
  Editor_Config.x1 = 1;
  Editor_Config.x2 = platform::Screen_Columns;
  Editor_Config.y1 = 1;
  Editor_Config.y2 = 0;
  int min_w = ed::Min_Width(ed::E && ed::E->noedit, title);
  if (x1 >= 1 && x2 <= platform::Screen_Columns && x1 <= 80 && x2 >= 1 && x2 - x1 > min_w) {
    Editor_Config.x1 = x1;
    Editor_Config.x2 = x2;
  }
  if (y1 >= 1 && y2 <= rows && y1 <= rows && y2 >= 1 && y2 - y1 > 2) {
    Editor_Config.y1 = y1;
    Editor_Config.y2 = y2;
  }
  Editor_Config.frame = frame;
  Editor_Config.title = title;
}

void Set_Editor_Color(int pair, int fg, int bg) {
  if (pair < 1 || pair > 10) return;
  Editor_Config.colors[pair] = static_cast<uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
  // Marks the pair as chosen, so that Default_Colors leaves it alone when the next run starts.
  Editor_Config.color_set[pair] = true;
}

void Set_Editor_Key_Handler(int scan, TEditor_Key_Handler proc) {
  // The same range of scan codes is tested in Dispatch, where a handler takes precedence over the
  // key's entry in ext_keys. The two tests must change together.
  if (scan < 59 || scan > 113) return;
  Editor_Config.handlers[scan] = std::move(proc);
}

void Editor_Insert_Text(const std::string& text) {
  if (!ed::E || ed::E->noedit) return;
  ed::Insert_Text(text);
  ed::Draw_All();
}

void Editor_New_Line() {
  if (!ed::E) return;
  // Going through Command keeps the read-only check: with NOEDIT nothing is inserted.
  ed::Command(21);
  ed::Draw_All();
}

namespace ed {

namespace {

std::string Shown_Trimmed() { return std::string(Trim(E->shown)); }

void Goto(int line, int col) {
  E->line = std::clamp(line, 1, Count());
  E->col = std::clamp(col, 1, 255);
}

// A cancelled save passes silently, since the user ended it at the name prompt.
void Save_Text_Command() {
  if (Save(Save_Kind::Text) == Save_Result::Failed) Error_Box("Schreibfehler aktive Datei.");
}

void Save_And_Leave() {
  if (E->modified) {
    Save_Result r = Save(Save_Kind::Text);
    // The editor stays open when the text could not be saved, so that no
    // change is lost; the user can still leave with quit.
    if (r == Save_Result::Failed) {
      Error_Box("Schreibfehler aktive Datei.");
      return;
    }
    if (r == Save_Result::Cancelled) return;
  }
  E->done = true;
}

void Quit() {
  if (E->modified) {
    // The question is whether to leave the file unchanged, so yes drops the edits and ends the
    // editor, and any other answer goes back to the text.
    if (Ask_Yes_Lines({"Unverändert lassen "_cp + Shown_Trimmed() + "?"})) E->done = true;
    return;
  }
  E->done = true;
}

// Looks for the block file in steps: the name as typed, then what Find_File returns for it, then
// the name with the default extension. When all three fail, the user may pick from a list of the
// directory. The name is remembered even when it was not found, so the next prompt offers it
// again.
void Read_Block() {
  std::string v = Editor_Config.last_block_file;
  if (!Prompt("Blockaufruf:", v)) return;
  v = std::string(Trim(v));
  if (Has_Wildcards(v)) {
    v = Pick_File(Full_Name(v));
    if (v.empty()) return;
  }
  std::string name = Full_Name(v);
  if (platform::Kind_Of(name) == platform::File_Kind::None) {
    std::string alt = platform::Find_File(name);
    if (alt.empty() && platform::Kind_Of(Full_Name(Add_Extension(v))) == platform::File_Kind::None) {
      Editor_Config.last_block_file = name;
      if (!Ask_Yes_Lines({Msg_Name(name) + " " + "nicht gefunden" + ".", "Möchten Sie eine Liste aller Dateien in diesem Verzeichnis?"_cp}))
        return;
      name = Pick_File((fs::path(name).parent_path() / "*").string());
      if (name.empty()) return;
    } else {
      name = alt.empty() ? Full_Name(Add_Extension(v)) : alt;
    }
  }
  Editor_Config.last_block_file = name;
  // The read runs in insert mode; the user's own mode comes back afterwards, whether the read
  // succeeded or not.
  bool ins = E->insert;
  E->insert = true;
  Read_File(name, true);
  E->insert = ins;
}

void Open_Other() {
  std::string v = E->name;
  if (!Prompt("Dateiaufruf:", v)) return;
  v = std::string(Trim(v));
  if (Has_Wildcards(v)) {
    v = Pick_File(Full_Name(v));
    if (v.empty()) return;
  } else {
    v = Full_Name(Add_Extension(v));
  }
  // Under NOCREATE the one name accepted is that of the current text, which amounts to reading it
  // again.
  if (E->nocreate && v != E->name) {
    Error_Lines({"Dateierstellung unmöglich außer "_cp + Msg_Name(E->name)});
    return;
  }
  if (E->modified) {
    char a = Message_Lines({"Dateisicherung:" + Shown_Trimmed() + "?"}, "BUTTONS=Ja Nein");
    // 27 is ESC and keeps the current text open. 'J' saves first and goes on only if that worked;
    // any other answer goes on without saving.
    if (a == 27) return;
    if (a == 'J') {
      // A cancelled name prompt leaves the text open as well, unsaved.
      Save_Result r = Save(Save_Kind::Text);
      if (r == Save_Result::Failed) Error_Lines({"Schreibfehler "_cp + Shown_Trimmed()});
      if (r != Save_Result::Done) return;
    }
  }
  std::string found = platform::Kind_Of(v) != platform::File_Kind::None ? v : platform::Find_File(v);
  if (!found.empty()) {
    // For a whole text, Read_File reports failure before it changes anything in E. The old text
    // therefore keeps its old name when the new file cannot be read.
    if (Read_File(found, false)) {
      E->name = found;
      E->shown = Display_Name(found);
    }
    return;
  }
  if (!Ask_Yes_Lines({Msg_Name(v) + " " + "nicht gefunden", "Neue Datei erstellen?"}, nullptr, true)) return;
  if (!Test_Name(v)) {
    Error_Lines({Msg_Name(v) + " " + "ungültiger Dateiname. "_cp});
    return;
  }
  // An empty text takes over the new name, and no file stays on disk until the text is changed and
  // saved. cut_from must go, or saving could be refused because of the former file. Reset_History
  // keeps undo from bringing the former text back under this name.
  E->lines.assign(1, std::string());
  E->used = 0;
  E->bb = E->be = TPos{};
  E->block = false;
  E->modified = false;
  E->changes = 0;
  E->line = E->col = 1;
  E->name = v;
  E->shown = Display_Name(v);
  E->cut_from.clear();
  Reset_History();
}

void Change_Directory() {
  std::string cur = platform::Current_Dir();
  if (cur.empty() || cur.back() != '/') cur += '/';
  std::string v = cur;
  if (!Prompt("Aktuelles Verzeichnis:", v)) return;
  v = std::string(Trim(v));
  if (v == cur) return;
  if (!platform::Change_Dir(v)) Error_Lines({"Ungültiges Verzeichnis:"_cp, Msg_Name(v)}, true);
}

void Default_Extension() {
  std::string v = Editor_Config.default_ext;
  if (!Prompt("Standardextension:", v, 3)) return;
  v = std::string(Trim(v));
  if (v.empty()) return;
  // The dot is refused because Add_Extension puts it in itself.
  if (v.find_first_of(".,;:><|*") != std::string::npos) {
    Error_Box("Unzulässige Extension..."_cp);
    return;
  }
  Editor_Config.default_ext = v.substr(0, 3);
}

void Go_To_Line() {
  std::string v = std::to_string(E->line);
  if (!Prompt("Geh Zu Zeile:", v)) return;
  long n = Read_Number(v);
  // Zero, a negative number or an answer without digits leaves the cursor where it is; a number
  // past the end goes to the last line.
  if (n <= 0) return;
  E->line = static_cast<int>(std::min<long>(n, Count()));
}

void Delete_All() {
  if (!Ask_Yes("Wirklich den ganzen Text löschen?"_cp)) return;
  E->lines.assign(1, std::string());
  E->used = 0;
  E->bb = E->be = TPos{};
  E->block = false;
  E->line = E->col = 1;
  E->name = Full_Name("NONAME.TXT");
  E->shown = Display_Name(E->name);
  E->cut_from.clear();
  Mark_Modified();
}

void New_Name() {
  std::string v = E->name;
  if (!Ask_Save_Name("Sichern als:", v)) return;
  E->name = v;
  E->shown = Display_Name(v);
  // No file is written yet. Without the mark, Save would take the text as unchanged and return
  // before writing it under the new name.
  Mark_Modified();
}

void Literal() {
  TEvent ev = Read_Event();
  // Characters 10 and 13 would be taken as line ends when the file is read again, and 26 at the
  // end of the text is dropped there. Character 0 means a key without a character.
  if (ev.kind != TEvent::Key || ev.ch == 0 || ev.ch == 7 || ev.ch == 10 || ev.ch == 13 || ev.ch == 26) {
    Beep();
    return;
  }
  Type_Char(ev.ch, true);
}

// Holding the left button on a scroll arrow repeats its step.
void Repeat_While_Held(const std::function<void()>& step) {
  // The first step comes at once, the second after 300 ms and the others 55 ms apart. An event
  // that arrives ends the repetition and goes back to the main loop. The bound of 20000 rounds
  // stops it after some 18 minutes even if the button still reads as held.
  step();
  for (int i = 0; i < 20000; ++i) {
    Draw_All();
    TEvent ev;
    if (Read_Event_Timeout(ev, i == 0 ? 300 : 55)) {
      Unread_Event(ev);
      return;
    }
    if (!(Mouse_Now().buttons & platform::Button_Left)) return;
    step();
  }
}

// Dragging a scroll bar marker: `follow` gets the mouse cell until the left
// button is released.
void Follow_While_Held(const std::function<void(int, int)>& follow) {
  for (int i = 0; i < 100000; ++i) {
    auto m = Mouse_Now();
    // The position is followed before the button is tested, so the cell where the button was let
    // go still counts.
    follow(m.col, m.row);
    Draw_All();
    if (!(m.buttons & platform::Button_Left)) return;
    TEvent ev;
    if (Read_Event_Timeout(ev, 55)) {
      Unread_Event(ev);
      return;
    }
  }
}

void Mouse(const TEvent& ev) {
  int w = Text_Width();
  switch (ev.code) {
    case Area_Anywhere:
      Command(23);
      return;
    case Area_Text: {
      int line = E->top + ev.row - E->ty1;
      int col = E->left + ev.col - E->tx1;
      if (line > Count()) {
        if (E->noedit) {
          line = Count();
        } else {
          // A click below the text adds empty lines down to the clicked row, but not beyond the
          // line limit; Goto then brings the cursor back within the text. E->used needs no change,
          // since an empty line counts 0 bytes.
          line = static_cast<int>(std::min<long>(line, E->limit));
          while (Count() < line) E->lines.emplace_back();
          Mark_Modified();
        }
      }
      Goto(line, col);
      return;
    }
    case Area_Up:
      Repeat_While_Held([] { if (E->line > 1) --E->line; });
      return;
    case Area_Down:
      Repeat_While_Held([] { if (E->line < Count()) ++E->line; });
      return;
    case Area_Left:
      Repeat_While_Held([] { if (E->col > 1) --E->col; });
      return;
    case Area_Right:
      Repeat_While_Held([] { if (E->col < 255) ++E->col; });
      return;
    case Area_V_Track: {
      int t1 = E->ty1 + 1, t2 = E->ty2 - 1;
      int marker = t1 + (Count() > 1 ? static_cast<int>(static_cast<long>(E->line - 1) * (t2 - t1) / (Count() - 1)) : 0);
      if (ev.row < marker) {
        Command(46);
      } else if (ev.row > marker) {
        Command(41);
      } else {
        Follow_While_Held([t1, t2](int, int row) {
          int r = std::clamp(row, t1, t2);
          E->line = t2 > t1 ? 1 + static_cast<int>(static_cast<long>(r - t1) * (Count() - 1) / (t2 - t1)) : 1;
        });
      }
      return;
    }
    case Area_H_Track: {
      int t1 = E->tx1 + 1, t2 = E->tx2 - 1;
      // Columns 1 to 255 are spread over the track: with t1 = 2 and t2 = 79, column 128 gives 2 +
      // 127 * 77 / 254 = 40. A click beside the marker moves view and cursor together by half the
      // text width.
      int marker = t1 + (E->col - 1) * (t2 - t1) / 254;
      if (ev.col < marker) {
        E->left = std::max(1, E->left - w / 2);
        E->col = std::max(1, E->col - w / 2);
      } else if (ev.col > marker) {
        E->left = std::min(254, E->left + w / 2);
        E->col = std::min(254, E->col + w / 2);
      } else {
        Follow_While_Held([t1, t2](int col, int) {
          int c = std::clamp(col, t1, t2);
          E->col = t2 > t1 ? 1 + (c - t1) * 253 / (t2 - t1) : 1;
        });
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace

// The numbers are those stored in the key tables, so a renumbered case needs its table entries
// changed too. Cases guarded by ro do nothing, without a sound, in a read-only run. Number 0, a
// key without a command, falls to the default and beeps.
void Command(int cmd) {
  bool ro = E->noedit;
  switch (cmd) {
    case 1: if (!ro) Delete_Left(); break;
    case 2: if (!ro) { E->bb = E->be = TPos{}; E->block = false; } break;
    case 3: if (!ro) Read_Block(); break;
    case 4: if (!ro && E->block) Save(Save_Kind::Block); break;
    case 5: if (!ro) Copy_Block(false); break;
    case 6: if (!ro) Copy_Block(true); break;
    case 7: if (!ro) Delete_Block(); break;
    case 8: Print_Text(E->block); break;
    case 9: Save_Text_Command(); break;
    case 10: case 58: Save_And_Leave(); break;
    case 11: Quit(); break;
    case 12: if (Editor_Config.last_kind) Find_Replace(Editor_Config.last_kind, true); break;
    case 14: Find_Replace(1, false); break;
    case 15: if (!ro) Find_Replace(2, false); break;
    case 16: if (E->block) Goto(E->bb.line, E->bb.col); break;
    case 17: if (E->block) Goto(E->be.line, E->be.col); break;
    case 18: if (!ro) Delete_Word(); break;
    case 19: if (!ro) Delete_Line(); break;
    case 20: if (!ro) Tab(); break;
    case 21: if (!ro) New_Line(); break;
    case 22:
      if (!ro) {
        // Breaks the line but keeps the cursor in front of the break. Insert mode is switched on
        // for New_Line, and the old place is restored only when it reports success.
        int l = E->line, c = E->col;
        bool ins = E->insert;
        E->insert = true;
        if (New_Line()) Goto(l, c);
        E->insert = ins;
      }
      break;
    case 23:
      // Without confirm_escape the editor closes at once, and unsaved changes are dropped without
      // a question.
      if (Editor_Config.confirm_escape) Quit();
      else E->done = true;
      break;
    case 24: break;
    case 25: Show_Help(); break;
    case 26:
      if (!E->nohelp) {
        std::string v = Editor_Config.help_file;
        if (Prompt("Hilfe-Datei:", v)) Editor_Config.help_file = Trim(v);
      }
      break;
    case 27: if (Save(Save_Kind::Text_As) == Save_Result::Failed) Error_Box("Schreibfehler aktive Datei."); break;
    case 28: Change_Directory(); break;
    case 29: Open_Other(); break;
    case 30: Default_Extension(); break;
    case 34: Print_Text(false); break;
    case 35: Printer_Settings(); break;
    case 36: Go_To_Line(); break;
    case 37: Window_Mode(); break;
    case 38: if (!ro) Delete_All(); break;
    case 40: E->col = 1; break;
    case 41: {
      int h = Text_Height();
      if (E->line + h > Count()) {
        E->line = Count();
      } else {
        E->line += h;
        E->top += h;
      }
      break;
    }
    case 42: if (E->col > 1) --E->col; break;
    case 43: if (E->col < 255) ++E->col; break;
    case 44: if (E->line < Count()) ++E->line; break;
    case 45: if (E->line > 1) --E->line; break;
    case 46: {
      int h = Text_Height();
      if (E->line - h < 1) {
        E->line = 1;
        E->col = 1;
      } else {
        E->line -= h;
        E->top = std::max(1, E->top - h);
      }
      break;
    }
    case 48: if (!ro) E->insert = !E->insert; break;
    case 49: if (!ro) Delete_Char(); break;
    case 50: Word_Left(); break;
    case 51: Word_Right(); break;
    case 52: E->line = Count(); break;
    case 53: E->line = 1; E->col = 1; break;
    case 54: Block_Begin(); break;
    case 55: Block_End(); break;
    case 56: E->col = std::min(254, Line_End(E->line) + 1); break;
    case 59: if (!ro) Literal(); break;
    case 60: Set_Wrap_Width(); break;
    case 61: Reformat(Editor_Config.wrap_width, true); break;
    case 62: Editor_Config.wrap = !Editor_Config.wrap; break;
    case 63: New_Name(); break;
    case 64: Undo(); break;
    case 65: Redo(); break;
    case 66: Complete(); break;
    case 254: Error_Box("Undefined function requested in [EditText/EditMemo]"); break;
    default: Beep(); break;
  }
}

namespace {
bool Window_Mode_Possible() { return !E->noresize && E->screen_saved; }

uint8_t Shift_Of(const TEvent& ev) { return static_cast<uint8_t>(ev.shift | platform::Screen().Shift_Flags()); }

// While Scroll Lock is on, every event moves or sizes the window.
bool For_Window_Mode(const TEvent& ev) { return (Shift_Of(ev) & platform::Lock_Scroll) && Window_Mode_Possible(); }
}  // namespace

// Tells Edit whether the event continues a run of typed characters, which undo takes back as one
// step. Its conditions must follow those in Dispatch. Character 127 also reaches Type_Char there,
// but is kept out of the run.
bool Typed(const TEvent& ev) {
  return ev.kind == TEvent::Key && ev.ch >= 28 && ev.ch != 127 && !E->noedit && !For_Window_Mode(ev);
}

void Dispatch(const TEvent& ev) {
  const uint8_t flags = Shift_Of(ev);
  if (For_Window_Mode(ev)) {
    // The event is put back so that Window_Mode can read it itself.
    Unread_Event(ev);
    Window_Mode();
    return;
  }
  if (ev.kind == TEvent::Mouse) {
    Mouse(ev);
    return;
  }
  if (ev.ch >= 28) {
    if (!E->noedit) Type_Char(ev.ch);
    return;
  }
  int cmd = 0;
  if (ev.ch >= 1) {
    const uint8_t* row = Editor_Config.ctrl_keys[ev.ch - 1];
    cmd = row[0];
    // A key without its own command is a prefix: it is shown in the status line and the next event
    // is read here. After Ctrl-K, the keys b, B and Ctrl-B all lead to row[2], command 54. Any
    // other second event is used up and leaves 0, which beeps.
    if (cmd == 0) {
      Draw_Status_Text(std::string(1, '^') + static_cast<char>('@' + ev.ch), Color(4));
      TEvent k = Read_Event();
      // The prefix goes from the status line before its command opens a
      // prompt or a file list.
      Draw_Status();
      cmd = 0;
      if (k.kind == TEvent::Key) {
        uint8_t c = k.ch;
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        if (c >= 'A' && c <= 'Z') cmd = row[c - 'A' + 1];
        else if (c >= 1 && c <= 26) cmd = row[c];
      }
    }
  } else {
    // ext_keys ends at index 240, so a higher scan code would read past it.
    if (ev.scan > 240) {
      Error_Box("Undefined function requested in [EditText/EditMemo]");
      return;
    }
    if (ev.scan >= 59 && ev.scan <= 113 && Editor_Config.handlers[ev.scan]) {
      PushColors();
      Editor_Config.handlers[ev.scan]();
      PopColors();
      // A handler asks for the end by setting exit_request, which then takes the same way as ESC,
      // with its question if that is switched on.
      if (Editor_Config.exit_request) {
        Command(23);
        // A request the user declined is done with; the flag stays set only
        // when the editor ends on it.
        if (!E->done) Editor_Config.exit_request = false;
      }
      return;
    }
    if (ev.scan == platform::K_SCROLL_LOCK) return;  // the window mode key itself
    cmd = Editor_Config.ext_keys[ev.scan];
    // Alt-Shift-Backspace redoes what Alt-Backspace undid, where the terminal
    // tells the two apart.
    if (ev.scan == platform::S_BACKSPACE && cmd == 64 && (flags & (platform::Shift_Left | platform::Shift_Right)))
      cmd = 65;
  }
  Command(cmd);
}

}  // namespace ed

// ------------------------------------------------------------------ EditText

namespace {

// Keeps what a run changes for its caller and puts it back when EditText returns, also on the
// early return for lack of memory. EditText fills it by position, so the order of the fields must
// match the braces there.
struct Run_Guard {
  ed::TEdit* prev;
  bool wrap;
  platform::Dir_Mark dir;
  int wx1, wy1, wx2, wy2, cur_col, cur_row;
  uint8_t attr;
  platform::Cursor_Shape shape;
  ~Run_Guard() {
    ed::E = prev;
    Editor_Config.wrap = wrap;
    Set_Output_Window(wx1, wy1, wx2, wy2);
    Set_Cursor(cur_col, cur_row);
    Set_Cursor_Shape(shape);
    Set_Text_Attr(attr);
    dir.Return();
  }
};

// Finds and loads the text, then handles events until a command sets done. It returns before the
// loop when no file was picked, when the name is unusable, or under SHOW, which just draws the
// text.
void Edit(ed::TEdit& e, std::string name) {
  using namespace ed;
  Layout();
  Register_Areas();
  Draw_Frame();
  Draw_Scroll_Bars();
  for (int y = e.ty1; y <= e.ty2; ++y)
    for (int x = e.tx1; x <= e.tx2; ++x) Put_Char(x, y, ' ', Color(1));
  if (Has_Wildcards(name)) {
    name = Pick_File(Full_Name(name));
    if (name.empty()) return;
  } else {
    name = Add_Extension(name);
  }
  name = Full_Name(name);
  e.name = name;
  e.shown = Display_Name(name);
  std::string found = platform::File_Exists(name) ? name : platform::Find_File(name);
  bool directory = !found.empty() && platform::Kind_Of(found) == platform::File_Kind::Directory;
  // A missing file is an empty text under its name; only the stand-in name
  // NONAME.TXT is tried out at once.
  bool noname = Upper(Base_Name(name)) == "NONAME.TXT";
  if (!found.empty() && !directory) {
    // The text takes the name under which the file was found, not the one typed, so a save goes
    // back to that place.
    e.name = found;
    e.shown = Display_Name(found);
    Read_File(found, false);
  } else if (directory || Base_Name(name).empty() || Base_Name(name)[0] == ' ' || (noname && !Test_Name(name))) {
    Error_Lines({Msg_Name(name) + " " + "ungültiger Dateiname. "_cp});
    return;
  }
  e.line = e.col = 1;
  // The text as it was read begins the history; this is no event.
  Reset_History();
  e.history_moved = false;
  Run_Check();
  Draw_All();
  if (e.show) {
    Flush_Screen();
    return;
  }
  while (!e.done) {
    ed::TEvent ev;
    // A changed line is checked when typing pauses.
    if (e.check_due && Checking()) {
      if (!Read_Event_Timeout(ev, std::max(Editor_Config.checker.pause_ms, 1))) {
        Run_Check();
        Draw_All();
        Update_Status();
        continue;
      }
    } else {
      ev = Read_Event();
    }
    // These steps must come before Dispatch: an open typing run is closed before another kind of
    // event can change the text, and the spot and line count are those from before the event.
    const bool typed = Typed(ev);
    if (!typed) Close_Typing();
    const TSpot before = Spot();
    const int count_before = Count();
    e.text_changed = false;
    Dispatch(ev);
    if (e.done) break;
    Record_Edit(before, typed);
    Schedule_Check(before, count_before);
    // Counts events that changed the text, not characters, and saves at the 500th. The count
    // starts again even after a failed or cancelled save, so the next try comes 500 changes later.
    if (e.autosave && e.text_changed && ++e.changes >= 500) {
      if (Save(Save_Kind::Text) == Save_Result::Failed) Error_Box("Schreibfehler aktive Datei.");
      e.changes = 0;
    }
    Draw_All();
    Update_Status();
  }
}

}  // namespace

void EditText(const std::string& param) {
  if (Scr.cells.empty()) Screen_Init();
  Default_Colors(Editor_Config, Colors.mono);
  Editor_Config.exit_request = false;
  ed::TEdit e;
  // Find_Option looks for a blank before each word; the one added here lets the first word be an
  // option too.
  std::string text = " " + std::string(Trim(param));
  auto take = [&](const char* word) {
    size_t p = Find_Option(text, word);
    if (p == std::string::npos) return false;
    text.erase(p, 1 + std::char_traits<char>::length(word));
    return true;
  };
  e.fullscreen = take("FULLSCREEN");
  e.nobackup = take("NOBACKUP");
  e.autosave = take("AUTOSAVE");
  e.noedit = take("NOEDIT");
  e.nostatus = take("NOSTATUS");
  e.noresize = take("NORESIZE");
  e.norestore = take("NORESTORE");
  e.nocreate = take("NOCREATE");
  e.ruler = take("RULER");
  e.show = take("SHOW");
  if (take("PLAIN")) e.noedit = e.nocreate = true;
  e.nohelp = take("NOHELP");
  if (e.fullscreen) {
    e.ruler = false;
    // The full window is written to Editor_Config itself, so it also holds for later runs until
    // another window is set.
    Editor_Config.x1 = 1;
    Editor_Config.y1 = 1;
    Editor_Config.x2 = platform::Screen_Columns;
    Editor_Config.y2 = 0;
    if (Editor_Config.frame <= 0) Editor_Config.frame = 1;
  }
  e.x1 = Editor_Config.x1;
  e.y1 = Editor_Config.y1;
  e.x2 = Editor_Config.x2;
  e.y2 = Editor_Config.y2 > 0 ? std::min(Editor_Config.y2, Screen_Rows()) : Screen_Rows();
  e.frame = Editor_Config.frame;
  e.title = Editor_Config.title;
  int window_width = e.x2 - e.x1 + 1 - (e.frame > 0 ? 2 : 0);
  // Declared after e and therefore destroyed before it: E is back on the previous run before this
  // one's data goes away.
  Run_Guard guard{ed::E, Editor_Config.wrap, {}, Scr.win_x1, Scr.win_y1, Scr.win_x2, Scr.win_y2,
                  Scr.cur_col, Scr.cur_row, Scr.out_attr, Scr.cursor};
  // WRAP= must be tried first, because the search for plain WRAP also accepts a following '=' and
  // would leave "=60" behind. The 6 skips the blank and "WRAP=". From "WRAP=60" comes width 60; a
  // missing number, one outside 2 to 128 or one of more than four digits gives the inner window
  // width.
  size_t p = Find_Option(text, "WRAP=");
  if (p != std::string::npos) {
    size_t q = p + 6;
    while (q < text.size() && text[q] >= '0' && text[q] <= '9') ++q;
    std::string digits = text.substr(p + 6, q - p - 6);
    long w = digits.empty() || digits.size() > 4 ? 0 : std::stol(digits);
    Editor_Config.wrap = true;
    Editor_Config.wrap_width = w >= 2 && w <= 128 ? static_cast<int>(w) : window_width;
    text.erase(p, q - p);
  } else if (take("WRAP")) {
    Editor_Config.wrap = true;
    Editor_Config.wrap_width = window_width;
  }
  std::string name(Trim(text));
  // The file name ends at the first blank, so words left over after it are ignored.
  size_t blank = name.find(' ');
  if (blank != std::string::npos) name = name.substr(0, blank);
  if (name.empty()) name = "NONAME.TXT";

  // The directory is put back as the system names it; it never reaches a
  // name inside the editor.
  guard.dir = platform::Dir_Mark::Here();
  Set_Output_Window(1, 1, platform::Screen_Columns, Screen_Rows());
  // The screen under the editor, restored when it ends.
  e.saved_screen = Scr.cells;
  e.screen_saved = true;
  e.limit = Editor_Config.max_lines;
  // The lines are reckoned at 4 bytes each plus 10000 for the rest. With memory 14000 a limit of
  // 1024 would need 14096, so it drops to 1000. Memory 10080 leaves 20 lines, and the run is
  // refused if 25 or more were wanted.
  if (Editor_Config.memory < 4 * e.limit + 10000) {
    long lines = (Editor_Config.memory - 10000) / 4;
    if (lines <= 0 || (lines < 25 && e.limit >= 25)) {
      ed::E = &e;
      ed::Error_Box("Speicher ungenügend für Editor-Bereitstellung."_cp);
      return;
    }
    e.limit = lines;
  }
  ed::E = &e;
  PushMouse();
  // Takes the mouse state back on leaving; being declared last, it does so before Run_Guard
  // restores the window and cursor.
  struct Pop_Guard {
    ~Pop_Guard() { PopMouse(); }
  } pop_guard;
  Edit(e, name);
  // Under NORESTORE or SHOW the editor's picture stays on the screen.
  if (!e.norestore && !e.show) Scr.cells = e.saved_screen;
  Flush_Screen();
}
