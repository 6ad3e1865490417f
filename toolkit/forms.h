// Input forms: fields declared with SayGet (a prompt followed by an editable
// field bound to a program variable), read together with ReadFields.  Fields
// can carry a picture, a range, a required mark and a check procedure.  A
// procedure called from inside a form (a function-key handler, a field check)
// can open a nested level with ReadGets, read it and close it with CloseGets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Field types.
enum : int {
  Get_Undefined = 0,
  Get_Logical = 1,  // yes/no, shown as J or N
  Get_Byte = 2,
  Get_Char = 3,
  Get_Date = 4,  // text in the country's date format
  Get_Time = 5,  // "99:99" or "99:99:99"
  Get_Real = 6,
  Get_String = 7,
  Get_Word = 8,
  Get_Integer = 9,
  Get_ShortInt = 10,
  Get_LongInt = 11,
  Get_Memo = 12,
  Get_Fixed = 13,
  Get_Fixed_Right = 14,
};

// Exit codes of ReadFields: callers take the values for 0 and below.
enum : int {
  Form_Done = 0,       // Ctrl-W, Ctrl-End, ENTER after the last field
  Form_Next = -1,      // PgDn, Ctrl-N, or a check procedure that ends the form
  Form_Previous = -2,  // PgUp, Up or Left out of the first field
  Form_Quit = 1,       // Ctrl-Q
  Form_Escape = 2,     // ESC, when escape is allowed
};

// The program variable of a field.  Dates and times are held as the text of
// the field (for example "24.12.98"); memos as text with lines ended by CR LF.
using TGet_Var = std::variant<bool*, char*, uint8_t*, int8_t*, uint16_t*, int16_t*, int32_t*, uint32_t*,
                              int64_t*, double*, std::string*>;

// A check procedure: called when its field is left; clearing the flag keeps
// the cursor in the field.
using TField_Check = std::function<void(bool& accept)>;

struct TField {
  int col = 0, row = 0;   // prompt position, absolute
  int start = 0;          // first column of the field
  std::string prompt;
  int type = 0, width = 0, decimals = 0;
  TGet_Var var;
  std::string picture;    // one template character per position
  std::string functions;  // picture function letters: K Z M ! E
  std::vector<std::string> choices;  // picture function M
  std::string low, high;
  bool has_range = false;
  char left_delim = 0, right_delim = 0;
  uint8_t field_attr = 0, prompt_attr = 0;
  bool clear_on_type = false, required = false, skip = false;
  TField_Check check;
  std::string text;  // what the field shows, width characters
};

struct TGet_Level {
  std::vector<TField> fields;
  int start_field = 0;  // 0-based field to start in
};

struct TForms {
  std::vector<TGet_Level> levels{TGet_Level{}};  // levels[0] is the base level
  // settings
  char left_delim = 0, right_delim = 0;
  bool escape_allowed = false;
  bool show_range = true;
  bool insert_mode = true;
  char yes_letter = 'J', no_letter = 'N';
  int message_row = 0;  // row of the range line (0: the last screen row)
  // function keys (scan codes 59 to 113 and F11/F12) handled during a form
  std::function<void()> key_table[256];
  // set by a check procedure to end the form with Form_Next
  bool end_request = false;
};

extern TForms Forms;

// The text editor that edits memo fields; set by the editor module.  While it
// is unset, declaring a memo field is an error.
extern void (*Memo_Editor)(std::string& memo);

// Declares a field at the current level (column and row relative to the
// output window) and shows the prompt and the field.  A width of 0 takes the
// type's default; for strings the variable's current length.  For strings
// (types 7 and 14) decimals above 0 trim the text when it is taken back.
void SayGet(int col, int row, std::string_view prompt, TGet_Var var, int type, int width = 0,
            int decimals = 0);
// Settings for the last declared field.
void SetRange(std::string_view low, std::string_view high);
void ClearOnType();
void SetRequired();
void SetFieldCheck(TField_Check check);
void SetPicture(std::string_view picture, std::string_view functions = {});
void SetSkip();
// The field (1-based) the next ReadFields of this level starts in.
void Set_Start_Field(int n);
// Delimiters of fields declared from now on (0 for none).
void Set_Delimiters(char left, char right);
// Called from a check procedure: ends the form with Form_Next.
void End_Form();
// Registers a procedure for a function key (its scan code) during forms.
void Set_Form_Key(uint8_t scan, std::function<void()> proc);

int ReadFields();
void ReadGets();
void CloseGets();
int Get_Level();  // 0 for the base level

// The date validity rule of date fields, on the field's text.
bool Valid_Date_Text(std::string_view text);
bool Valid_Time_Text(std::string_view text);
// The picture of a date field in the country's format (width 8 or 10).
std::string Date_Picture(int width);
