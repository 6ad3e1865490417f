// The operating-system and terminal layer of quarn.
//
// The DOS program wrote video memory, read the keyboard BIOS and asked a mouse
// driver for events.  Here one small interface stands in for all of that, with
// two backends: the ncurses terminal and a headless screen for tests.  Nothing
// above this layer knows which backend it runs on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- endings

// Everything that "ends the program with exit code N" throws this, so that the
// exit handler's work (disposing lists, deleting swap files, restoring the
// terminal) runs however the program ends, and tests can assert the code.
struct Program_Exit {
  int code;
};

// ---------------------------------------------------------------- screen

// One text cell: a code page 437 character and a DOS attribute byte
// (background * 16 + foreground, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr int Screen_Columns = 80;
constexpr int Screen_Rows = 50;

// Cursor shapes as the BIOS knew them.
enum class Cursor_Shape : uint8_t { Hidden, Underline, Block };

// DOS keyboard shift flags (the BIOS byte at 0040:0017).
enum Shift_Flag : uint8_t {
  Shift_Right = 0x01,
  Shift_Left = 0x02,
  Shift_Ctrl = 0x04,
  Shift_Alt = 0x08,
  Lock_Scroll = 0x10,
  Lock_Num = 0x20,
  Lock_Caps = 0x40,
  Lock_Insert = 0x80,
};

// A key as the keyboard BIOS delivers it: the character, or 0 and the scan
// code of an extended key.  `scan` is also filled for ordinary keys where it is
// known (it is what the BIOS had in AH); code above relies only on `scan` when
// `ch` is 0.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;  // shift flags at the moment of the key
  bool operator==(const Key&) const = default;
};

// Mouse buttons as the mouse driver reports them.
enum Mouse_Button : uint8_t {
  Button_Left = 0x01,
  Button_Right = 0x02,
  Button_Middle = 0x04,
};

// The state of the mouse after a change: text cell (1-based) and the buttons
// held down at that moment.
struct Mouse_State {
  int col = 1;
  int row = 1;
  uint8_t buttons = 0;
  uint8_t shift = 0;
  bool operator==(const Mouse_State&) const = default;
};

struct Raw_Event {
  enum Kind : uint8_t { None, Key_Press, Mouse_Change, Resize } kind = None;
  Key key;
  Mouse_State mouse;
};

// The screen and the input devices.
class Backend {
 public:
  virtual ~Backend() = default;

  // Rows of the text screen the program works with (normally 50).
  virtual int Rows() const = 0;

  // Shows the cell buffer (rows * 80 cells, row-major) and the cursor.  Only
  // cells that changed since the last call need reach the device.
  virtual void Present(const Cell* cells, int rows, int cur_col, int cur_row,
                       Cursor_Shape shape) = 0;

  // Waits up to timeout_ms (negative: forever) for input; false when none came.
  virtual bool Poll(Raw_Event& ev, int timeout_ms) = 0;

  // The shift and lock flags as they are now.
  virtual uint8_t Shift_Flags() const = 0;
  // Lock states the program switches itself (Scroll Lock for the editor's
  // window mode, Insert).  Backends that cannot set them keep them here.
  virtual void Set_Lock_Flags(uint8_t flags) = 0;

  virtual bool Mouse_Present() const = 0;
  virtual void Show_Mouse(bool on) = 0;
  virtual void Move_Mouse(int col, int row) = 0;
  virtual Mouse_State Mouse() const = 0;

  // A short tone; terminals ring the bell.
  virtual void Tone(int freq_hz, int ms) = 0;

  // The 64 colour registers (6-bit components).  Backends that cannot change
  // colours keep nothing and return false from Can_Change_Palette.
  virtual bool Can_Change_Palette() const = 0;
  virtual void Set_Palette(const uint8_t rgb[64][3]) = 0;

  // Hands the terminal to a child program and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

// The backend in use.  Installing replaces (and destroys) the previous one.
Backend& Screen();
bool Has_Backend();
void Install_Backend(std::unique_ptr<Backend> backend);
void Remove_Backend();

// --------------------------------------------------------------- headless

// The same screen in memory with an input queue filled by the caller.  When the
// program waits for input and the queue is empty, Poll throws Input_Exhausted,
// so that a test with too few keys fails instead of hanging.
struct Input_Exhausted {};

class Headless_Backend : public Backend {
 public:
  explicit Headless_Backend(int rows = Screen_Rows);

  int Rows() const override { return rows_; }
  void Present(const Cell* cells, int rows, int cur_col, int cur_row,
               Cursor_Shape shape) override;
  bool Poll(Raw_Event& ev, int timeout_ms) override;
  uint8_t Shift_Flags() const override { return shift_; }
  void Set_Lock_Flags(uint8_t flags) override;
  bool Mouse_Present() const override { return mouse_present_; }
  void Show_Mouse(bool on) override { mouse_shown_ = on; }
  void Move_Mouse(int col, int row) override;
  Mouse_State Mouse() const override { return mouse_; }
  void Tone(int freq_hz, int ms) override;
  bool Can_Change_Palette() const override { return true; }
  void Set_Palette(const uint8_t rgb[64][3]) override;
  void Suspend() override { ++suspends_; }
  void Resume() override {}

  // ---- for tests
  void Push_Key(uint8_t ch, uint8_t scan = 0, uint8_t shift = 0);
  void Push_Ext(uint8_t scan, uint8_t shift = 0) { Push_Key(0, scan, shift); }
  // Types a text (code page 437 bytes) as ordinary keys.
  void Push_Text(const std::string& text);
  // A mouse change: position and the buttons held afterwards.
  void Push_Mouse(int col, int row, uint8_t buttons, uint8_t shift = 0);
  // Press and release of a button at a cell.
  void Push_Click(int col, int row, uint8_t button = Button_Left);
  void Push_Event(const Raw_Event& ev) { queue_.push_back(ev); }
  // Time passes before the next event: a poll that does not wait finds
  // nothing here (so type-ahead checks and flushes stop), a waiting poll
  // goes on to the next event.
  void Push_Idle();
  // Idle polls (timeout 0) answered with "nothing" before the next event is
  // handed out; lets a test model time passing while a screen polls.
  size_t Pending() const { return queue_.size() - next_; }
  void Set_Mouse_Present(bool on) { mouse_present_ = on; }
  void Set_Shift(uint8_t flags) { shift_ = flags; }

  // The cells as last presented.
  const std::vector<Cell>& Cells() const { return shown_; }
  Cell At(int col, int row) const;  // 1-based
  // Characters of a rectangle (1-based, inclusive) as UTF-8, rows joined by '\n'.
  std::string Text(int x1, int y1, int x2, int y2) const;
  // One row, trailing blanks kept.
  std::string Row_Text(int row) const { return Text(1, row, Screen_Columns, row); }
  int Cursor_Col() const { return cur_col_; }
  int Cursor_Row() const { return cur_row_; }
  Cursor_Shape Cursor() const { return shape_; }
  int Presents() const { return presents_; }
  int Tones() const { return tones_; }
  int Suspends() const { return suspends_; }
  bool Mouse_Shown() const { return mouse_shown_; }
  const uint8_t (*Palette() const)[3] { return palette_; }

 private:
  int rows_;
  std::vector<Cell> shown_;
  std::vector<Raw_Event> queue_;
  size_t next_ = 0;
  int cur_col_ = 1, cur_row_ = 1;
  Cursor_Shape shape_ = Cursor_Shape::Underline;
  uint8_t shift_ = 0;
  bool mouse_present_ = true;
  bool mouse_shown_ = false;
  Mouse_State mouse_;
  int presents_ = 0;
  int tones_ = 0;
  int suspends_ = 0;
  uint8_t palette_[64][3] = {};
};

// --------------------------------------------------------------- terminal

// The terminal backend on standard input and output (platform/terminal.h has
// the options).  Throws std::runtime_error when they are not a terminal.
std::unique_ptr<Backend> Make_Terminal_Backend();

// Bytes written to terminals since program start (benchmarks report the bytes
// sent per key from it).
uint64_t Terminal_Bytes_Sent();

// Exit code of the program when the user ends it with Esc from the notice that
// the terminal window is too small.
constexpr int Exit_Terminal_Too_Small = 3;

// ------------------------------------------------------------------ clock

// Timer ticks of about 18.2 per second, counted from program start.
uint32_t Ticks();
// Pause; presents nothing (the toolkit presents the screen before it pauses).
void Delay_ms(int ms);
// Tests switch real time off: ticks then advance only through Delay_ms and
// Advance_Ticks, and delays return at once.
void Use_Manual_Clock(bool on);
void Advance_Ticks(uint32_t ticks);
// Seconds since midnight and today's date, as the DOS clock gave them.
struct Date_Time {
  int year, month, day, hour, minute, second;
};
Date_Time Now();

// ------------------------------------------------------------- processes

// Runs a program directly (no shell) with its standard output (and standard
// error) redirected into a file.  `program` is found like Search_Program;
// `args` are the arguments after the program name.  The child's standard input
// is /dev/null; an empty output_file leaves the output where it is.  Returns
// the exit status (128 + the signal when a signal ended it), or -1 when the
// program could not be started; errno_out then holds the reason.  The
// program and the output file are CP437 names; the arguments reach the child
// exactly as given, so a file name among them is passed as Os_Name(name).
int Run_Program(const std::string& program, const std::vector<std::string>& args,
                const std::string& output_file, int* errno_out = nullptr);

// The full name of a file found along PATH (or the name itself when it
// contains a '/' and exists); empty when not found.  In each directory the
// exact name is tried first, then a case-insensitive match (Find_File).  The
// current directory is searched only where PATH names it; callers that look
// there first call Find_File before.  Directories of PATH whose names have
// no CP437 form are passed over: a name found there could not be given back.
std::string Search_Path(const std::string& name);
// The same for programs: only executable files count.
std::string Search_Program(const std::string& name);

std::string Get_Env(const char* name);  // empty when unset

// --------------------------------------------------------- country settings

// Date order as DOS numbered it: 0 month-day-year, 1 day-month-year,
// 2 year-month-day.
struct Country {
  char decimal_sep = ',';
  char thousands_sep = '.';
  char date_sep = '.';
  char time_sep = ':';
  int date_order = 1;
};
// From the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG) on first use; the
// German DOS settings above when the locale is C or POSIX or not installed.
// The program's own locale is not switched.
const Country& Country_Settings();
void Set_Country_Settings(const Country& c);
// The settings of the locale now named by the environment.
Country Country_From_Locale();
// The settings that a locale's radix character, thousands separator and
// date and time formats (nl_langinfo D_FMT, T_FMT) give; empty strings keep
// the defaults.
Country Country_From_Formats(std::string_view decimal, std::string_view thousands,
                             std::string_view date_format, std::string_view time_format);

// ------------------------------------------------------------- file names

// Inside the program a file name is CP437 bytes like every other text (typed
// in forms, kept in QUARN.CFG, shown on screen); the Linux file system names
// files in UTF-8.  Every function of this layer that takes or returns a file
// name speaks CP437 and converts at this one boundary, so that "Grüße.txt"
// is the same file for the program, the screen and the shell.

// The file system's name of a CP437 name: bytes below 0x80 stay as they are
// (control characters too), every other byte becomes the UTF-8 of its glyph.
std::string Os_Name(std::string_view cp437);

// The CP437 name of a name from the file system (a directory entry, the
// current directory, a directory of PATH).  False when it has none that leads
// back to the same bytes: a character without a CP437 glyph, or bytes that
// are not plain UTF-8.  Such names are left out of listings and searches, as
// the program could neither show nor open them.
bool Cp437_Name(std::string_view os_name, std::string& cp437);

// Upper case of a name character as the program compares names: a-z and the
// CP437 letters with both forms (ä ö ü é å ç æ ñ); ß has none and stays.
uint8_t Name_Upper(uint8_t c);
bool Same_Name_Ignoring_Case(std::string_view a, std::string_view b);

// ------------------------------------------------------------------ files

// All names here are CP437 (see above).

// Replaces a file safely: writes a temporary file in the same directory,
// flushes it, then renames it over the old one.  The new file keeps the old
// one's permissions (a new one gets 0666 less the umask); a symbolic link
// stays a link and its target is replaced.  False (errno kept) on failure,
// the old file then being untouched.
bool Write_File_Atomic(const std::string& path, const std::string& bytes);

// The name of an existing file: the exact name if it exists, else a
// case-insensitive match (Same_Name_Ignoring_Case) in the same directory,
// else empty.
std::string Find_File(const std::string& path);

bool File_Exists(const std::string& path);

// The whole file; false (errno kept, `bytes` untouched) when it cannot be
// opened or read, a directory of the name included.
bool Read_File(const std::string& path, std::string& bytes);

// At most `most` bytes from the start of the file.
bool Read_File(const std::string& path, std::string& bytes, size_t most);

// Creates or empties a file and writes the bytes in place (for the program's
// own scratch files); false (errno kept) on failure.
bool Write_File(const std::string& path, std::string_view bytes);

// A stream on the file (fopen modes); nullptr and errno as fopen gives them.
std::FILE* Open_File(const std::string& path, const char* mode);

// What a name stands for, following symbolic links.
enum class File_Kind : uint8_t { None, Regular, Directory, Other };
File_Kind Kind_Of(const std::string& path);
// The size of a file, -1 when there is none.
int64_t File_Size(const std::string& path);
// A regular file that this user may run.
bool Is_Executable(const std::string& path);
// Deletes a file; false (errno kept) on failure.
bool Remove_File(const std::string& path);
// Bytes free for this user on the file system of a directory; -1 unknown.
int64_t Free_Space(const std::string& dir);

// The entries of a directory (without "." and ".."), in the directory's
// order; entries whose names have no CP437 form are left out.  Empty when the
// directory cannot be read.
std::vector<std::string> List_Directory(const std::string& dir);

// The current directory; "." when its name has no CP437 form, so that names
// built on it stay relative and still reach the files.
std::string Current_Dir();
bool Change_Dir(const std::string& dir);
// A name completed with the current directory and lexically normalised
// ("a/../b" is "b"); an empty name stays empty.
std::string Absolute_Name(const std::string& name);
// The directory of the running program; empty when unknown or when its name
// has no CP437 form.
std::string Program_Dir();
// The directory for temporary files: TMPDIR when it is a directory with a
// CP437 name, else /tmp.
std::string Temp_Dir();
// Creates a new empty file (mode 0600) from a template whose six 'X' before
// the last `suffix_len` characters are replaced; the file's name, or empty
// on failure.
std::string Create_Unique_File(const std::string& name_template, int suffix_len);

// The lines of a text: CR LF, LF and CR each end a line, and a line end at
// the end of the text starts no further line.
std::vector<std::string_view> Text_Lines(std::string_view bytes);

// ---------------------------------------------------------------- printer

// Sends text to the printer: the print command of the setting (QUARN_PRINTER,
// default "lpr"; split on blanks and started directly, never through a shell)
// fed on standard input, or appended to a file when the setting has the form
// "file:NAME".  The CP437 text is converted to UTF-8 on the way; control
// characters (CR, LF, form feed) pass unchanged.  False when the printer is
// not ready (command missing, failing or not reading everything, file not
// writable).
//
// The setting comes from the environment and is therefore already in the
// system's encoding: its command and file name are used as they stand.
bool Print_Text(const std::string& bytes);
// Whether the printer setting names a file or a program that can be found.
bool Printer_Available();

}  // namespace platform
