// The toolkit's text editor: a whole file in memory as lines, edited with the
// WordStar control keys, the cursor and function keys and the mouse; marked
// blocks, word wrap, find and replace, printing, reformatting, a movable
// window and a help viewer.  The client edits every unit's orders with it.
//
//   Set_Editor_Window(1, 10, 80, 45, 1, "Befehle");
//   EditText("/tmp/QUARN2.TMP NOTITLE");   // returns when the user leaves
//
// All texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TEditor_Key_Handler = std::function<void()>;

// Runs the editor on the file named first in `param`, followed by option
// words (FULLSCREEN NOBACKUP AUTOSAVE NOEDIT NOSTATUS NORESIZE NORESTORE
// NOCREATE RULER SHOW PLAIN NOHELP WRAP WRAP=n).  The file is the result.
void EditText(const std::string& param);

// Line limit of the next runs (default 1024).  A limit that does not fit into
// memory ends the program (code 220).
void Set_MaxLines_To(long n);
// Window of the next runs; each value is taken only when it fits the screen.
void Set_Editor_Window(int x1, int y1, int x2, int y2, int frame, const std::string& title);
// Colour pair 1..10: 1 text, 2 block, 3 scroll bars, 4 status line, 5/6 boxes
// and prompts, 7/8 pick lists, 9 help text, 10 help menu.
void Set_Editor_Color(int pair, int fg, int bg);
// Monochrome (true) or colour defaults for the whole colour set, whatever the
// screen is.  Without it every pair not set by Set_Editor_Color takes the
// defaults of the toolkit's colour set (Colors.mono) when the editor starts.
void Set_Editor_Mono(bool mono);
// A procedure for an extended key with scan code 59..113 (F1..Alt-F10 and the
// cursor block); an empty function removes it.  Other scan codes are ignored.
void Set_Editor_Key_Handler(int scan, TEditor_Key_Handler proc);

// A check of the text while it is edited: called with the lines when the
// cursor leaves a changed line, after an edit that adds or removes lines,
// and when typing pauses for pause_ms.  Each finding marks its line in the
// column left of the text area (over the window's frame; with the text area
// at column 1 the line's first cell takes the mark's colour instead), and
// the text of the cursor line's findings is shown on text_row, across the
// columns of the text area.  The marks never change the text.
struct TEditor_Finding {
  int line = 0;  // 1..
  bool error = false;  // an error; else a warning
  std::string text;
};
struct TEditor_Checker {
  std::function<std::vector<TEditor_Finding>(const std::vector<std::string>& lines)> check;
  int text_row = 0;  // 0: no text shown
  uint8_t error_attr = 0x4F, warning_attr = 0x70;
  uint8_t error_mark = '!', warning_mark = '?';
  int pause_ms = 250;
};
// For the next runs; a checker without check function switches it off.
void Set_Editor_Checker(TEditor_Checker checker);

// Completion of the word before the cursor: the completer gets the cursor
// line and column and gives the column where the word to replace begins and
// the words that may stand there.  One candidate replaces the word; several
// are offered in a pick list at the cursor.
struct TEditor_Completion {
  int from = 0;  // first column of the word; the cursor column: nothing to replace
  std::vector<std::string> candidates;
};
using TEditor_Completer = std::function<TEditor_Completion(const std::string& line, int col)>;
// For the next runs; an empty function switches completion off.
void Set_Editor_Completer(TEditor_Completer completer);

// Edits a memo (lines ended by CR LF) in the editor; the input forms call it
// for their memo fields.
void Edit_Memo(std::string& memo);

// For key handlers while the editor runs.
void Editor_Insert_Text(const std::string& text);
void Editor_New_Line();

extern bool& Editor_Exit_Request;
extern bool& Editor_Wrap;
extern int& Editor_Wrap_Width;
extern bool& Editor_Confirm_Escape;
// Row ch-1 for the control character ch (1..27); entry 0 the command of the
// key alone, 0 making it a prefix whose entries 1..26 belong to A..Z.
extern uint8_t (&Editor_Ctrl_Keys)[27][28];
// The command of each extended key by scan code.
extern uint8_t (&Editor_Ext_Keys)[241];

// The larger commands; they act on the running editor and do nothing outside it.
void Find_Replace(int kind, bool repeat);  // kind 1 find, 2 replace
void Print_Text(bool block);
void Printer_Settings();
void Reformat(int width, bool paragraph);
void Set_Wrap_Width();
void Window_Mode();
void Show_Help();

// What the editor keeps between runs.
struct TEditor_Config {
  // window
  int x1 = 1, y1 = 1, x2 = 80, y2 = 0;  // y2 0: the last screen row
  int frame = 1;
  std::string title;
  uint8_t colors[11] = {};  // attribute per pair 1..10
  bool color_set[11] = {};  // pairs the caller chose; the others follow the screen
  long max_lines = 1024;
  bool wrap = false;
  int wrap_width = 80;
  bool confirm_escape = true;
  bool exit_request = false;
  uint8_t ctrl_keys[27][28] = {};
  uint8_t ext_keys[241] = {};
  TEditor_Key_Handler handlers[114];
  std::string default_ext = "TXT";
  std::string help_file = "EDITOR.HLP";
  std::string last_block_file;
  std::string last_written;
  // find and replace
  std::string search, replace, options;
  int last_kind = 0;
  // printer
  int lpt = 1, top_margin = 6, left_margin = 10, page_lines = 54;
  // Memory the editor may use for its text, in bytes; the DOS program's limits
  // (line table, reserves for block reading and copying) are kept against it.
  long memory = 64L * 1024 * 1024;
  // Memory the undo history may take, in bytes; the oldest steps go first.
  long undo_memory = 64L * 1024 * 1024;
  TEditor_Checker checker;
  TEditor_Completer completer;
};
extern TEditor_Config Editor_Config;

// A fresh editor module: the defaults of every setting (tests).
void Editor_Reset();
// Whether an editor run is in progress.
bool Editor_Running();
// The file of the editor run in progress (its full name) and its text as a
// save would write it, saved or not; false when no editor runs.
bool Editor_Text(std::string& file, std::string& text);
