// Shared state and helpers of the editor's source files.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/cells.h"
#include "platform/mouse.h"
#include "toolkit/editor/editor.h"

namespace ed {

// A place in the text: line 1.., column 1..255.  Block ends are exclusive; an
// end at column 255 stands for the end of its line (block end at column 1 of
// a line is the end of the line before, without the line break).
struct TPos {
  int line = 0;
  int col = 0;
  bool operator==(const TPos&) const = default;
  auto operator<=>(const TPos&) const = default;
};

constexpr uint8_t Soft_End = 0x8D;
constexpr int Max_Line = 254;

// An input event as the editor's loop sees it.
struct TEvent {
  enum Kind { Key, Mouse } kind = Key;
  uint8_t ch = 0, scan = 0, shift = 0;
  int col = 0, row = 0;  // mouse cell
  uint8_t mask = 0;      // 2 left down, 4 left up, 8 right down, 16 right up
  uint8_t buttons = 0;   // held after the event
  int code = 0;          // the editor's mouse area hit
};

// The editor's mouse areas.
enum : int {
  Area_Anywhere = 1,  // right button released
  Area_Text,          // left button released in the text
  Area_Up, Area_Down, Area_V_Track,
  Area_Left, Area_Right, Area_H_Track,
};

// Where an edit leaves the cursor, the block and the name of the text: what
// undo and redo put back with the lines.
struct TSpot {
  int line = 1, col = 1;
  TPos bb, be;
  bool block = false;
  std::string name, shown, cut_from;
};

// One step of the undo history: the lines [first, first + before.size())
// of the text before it became [first, first + after.size()).
struct TStep {
  int first = 0;  // 0-based
  std::vector<std::string> before, after;
  TSpot from, to;
  long bytes = 0;  // what the step takes of the history's memory
};

// One run of the editor.
struct TEdit {
  std::vector<std::string> lines{std::string()};
  long limit = 1024;
  std::string name;   // full path
  std::string shown;  // name and extension, 12 columns
  bool modified = false;
  int changes = 0;
  // The file the text was read from when it could not be read whole (the
  // line limit or memory); saving the text never replaces it.
  std::string cut_from;
  int line = 1, col = 1;
  int top = 1, left = 1;  // first visible line and column
  bool insert = true;
  TPos bb, be;  // block begin and end (line 0: not set)
  bool block = false;
  // options
  bool fullscreen = false, nobackup = false, autosave = false, noedit = false, nostatus = false,
       noresize = false, norestore = false, nocreate = false, ruler = false, show = false,
       nohelp = false;
  // window and text area (absolute screen cells)
  int x1 = 1, y1 = 1, x2 = 80, y2 = 50, frame = 1;
  std::string title;
  int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
  int status_row = 0, ruler_row = 0;
  bool screen_saved = false;
  std::vector<platform::Cell> saved_screen;
  std::string wm_state;  // window mode: shown instead of the name
  bool done = false;
  long used = 0;         // bytes the lines take (16-byte steps)
  bool text_changed = false;  // set by edits during one event
  // The undo history: `base` is the text as the newest step left it; the
  // lines that differ from it make the next step.
  std::vector<std::string> base;
  std::deque<TStep> undo;
  std::vector<TStep> redo;
  long history_bytes = 0;
  bool typing = false;  // a run of typed characters is one step, still open
  TSpot typing_from;
  bool history_moved = false;  // the event went through the history itself
  // The checker's marks: per line 0, 1 (warning) or 2 (error), and the text
  // of the line's findings.
  std::vector<uint8_t> mark;
  std::vector<std::string> mark_text;
  bool check_due = false;  // the text changed since the last check
  bool check_now = false;  // a new text: check it after this event
  int due_line = 0;        // the line being typed in
};

extern TEdit* E;  // the running editor, or null

// ---- text (ed_text.cpp)
int Count();
std::string& Line(int n);
int Len(int n);
void Set_Line(int n, std::string s);
long Stored(const std::string& s);  // memory a line takes (16-byte steps)
long Free_Memory();
void Mark_Modified();
std::string Rtrim(std::string s);
bool Has_Soft(const std::string& s);
int Line_End(int n);  // length, without the soft line end when wrapping
void Pad_To(int n, int len);
bool Block_Valid();
void Check_Block();
// The two edits everything else is made of; they keep the block on its text.
// Insert: `parts` separated by line breaks at p.  Delete: the range [a, b).
void Insert_At(TPos p, const std::vector<std::string>& parts);
void Delete_Range(TPos a, TPos b);
// How a block point moves with those two edits (is_begin: a begin moves with
// text inserted at its place, an end stays before it).
void Shift_Insert(TPos& q, TPos p, const std::vector<std::string>& parts, bool is_begin);
void Shift_Delete(TPos& q, TPos a, TPos b);
// The block's end as a place in the text: the end of its line for column 255.
TPos Block_Stop();
std::vector<std::string> Block_Parts();
long Parts_Chars(const std::vector<std::string>& parts);
bool Is_Word_Char(uint8_t c);  // for delete word
bool Is_Delimiter(uint8_t c);  // for whole-word search
std::string Upper(const std::string& s);  // umlauts too, ß as SS
uint8_t Upper_Char(uint8_t c);

void Type_Char(uint8_t ch, bool literal = false);
bool New_Line();
void Delete_Left();
void Delete_Char();
void Delete_Word();
void Delete_Line();
void Tab();
void Word_Left();
void Word_Right();
void Block_Begin();
void Block_End();
void Copy_Block(bool move);
void Delete_Block();
void Insert_Text(const std::string& text);

// ---- screen (ed_screen.cpp)
uint8_t Color(int pair);
// A framed box filled with blanks, the title centred on its top edge.
void Box(int x1, int y1, int x2, int y2, uint8_t a, const std::string& title);
void Layout();
void Draw_Frame();
void Draw_Status();
void Update_Status();
void Draw_Status_Text(const std::string& text, uint8_t attr);
void Draw_Ruler();
void Draw_Text();
void Draw_Scroll_Bars();
void Draw_All();
void Adjust_View();
void Place_Cursor();
int Text_Width();
int Text_Height();

// ---- input and boxes (ed_ui.cpp)
TEvent Read_Event();
bool Event_Waiting();  // a key or mouse change is waiting (consumed later)
bool Take_Escape();    // takes an ESC waiting first in line; other events stay
void Unread_Event(const TEvent& ev);
// Waits up to ms for an event; false when none came.
bool Read_Event_Timeout(TEvent& ev, int ms);
void Reset_Ui();
// Registers the mouse areas of the window (again after it moved).
void Register_Areas();
platform::Mouse_State Mouse_Now();
// Mouse areas of a box over the editor: the right button released anywhere,
// the left one released inside x1..x2, y1..y2 (none when y2 < y1).
// Pop_Areas gives the editor's areas back.
void Push_Box_Areas(int x1, int y1, int x2, int y2);
void Pop_Areas();
void Beep();
void Tones();
// The editor's message box.  `keys` are the answer letters, "BUTTONS=..." or
// one of the control codes 0..4 as a one-character string.
char Message(const std::string& text, const std::string& keys);
void Error_Box(const std::string& text);
bool Ask_Yes(const std::string& text, bool* escaped = nullptr);  // 'J'
// The same for messages that carry names or search texts: the lines are
// shown as they stand (no ';' splits them, no option is read from them).
using TLines = std::vector<std::string>;
char Message_Lines(const TLines& lines, const std::string& keys, bool center = false);
void Error_Lines(const TLines& lines, bool center = false);
bool Ask_Yes_Lines(const TLines& lines, bool* escaped = nullptr, bool center = false);
// A prompt with a one-line field; false (and an empty value) when cancelled.
bool Prompt(const std::string& text, std::string& value, int maxlen = 79);
void Close_Box();  // removes a box shown with code 1
// Picks one of the files matching a pattern; empty when none was picked.
std::string Pick_File(const std::string& pattern);
[[noreturn]] void Fatal(int code, const std::string& text);

// ---- files (ed_files.cpp)
std::string Full_Name(const std::string& name);
std::string Add_Extension(const std::string& name);
std::string Base_Name(const std::string& path);
std::string Display_Name(const std::string& path);
// A file name for a message line: long paths keep their end.
std::string Msg_Name(const std::string& path);
bool Has_Wildcards(const std::string& s);
bool Test_Name(const std::string& path);
bool Read_File(const std::string& path, bool as_block);
bool Open_File(const std::string& path);
enum class Save_Kind { Text, Text_As, Block };
enum class Save_Result { Done, Cancelled, Failed };
Save_Result Save(Save_Kind kind);
// Lines as a save writes them: blanks at their ends removed, CR LF after each.
std::string Text_Bytes(const std::vector<std::string>& lines);
// Asks for a name to save under; `whole_text` refuses the file a cut text
// was read from.
bool Ask_Save_Name(const std::string& prompt, std::string& name, bool whole_text = true);

// ---- undo and redo (ed_undo.cpp)
TSpot Spot();
// The text as it stands begins a new history (a file read, a new text).
void Reset_History();
// Ends a run of typed characters: it becomes one step.
void Close_Typing();
// After an event: what it changed becomes a step of the history (a typed
// character opens or continues a run instead).
void Record_Edit(const TSpot& before, bool typed);
void Undo();
void Redo();

// ---- checking and completion (ed_assist.cpp)
bool Checking();
void Run_Check();
// After an event: checks at once when lines came or went or the cursor left
// a changed line; else the check waits for a pause in typing.
void Schedule_Check(const TSpot& before, int count_before);
void Draw_Marks();
void Complete();

// ---- commands (ed_main.cpp)
void Command(int cmd);
void Dispatch(const TEvent& ev);
// A character typed into the text (not a command).
bool Typed(const TEvent& ev);

// ---- window mode helpers
void Restore_Under();
int Min_Width(bool noedit, const std::string& title);

}  // namespace ed
