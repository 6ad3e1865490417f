/*
 * Runs data entry forms: a field shows a variable as text, lets the user edit that text and writes
 * it back. SayGet appends a field to the top level of Forms.levels and fills its text through
 * Format; SetRange, SetPicture and their like then change the field declared last. ReadFields
 * takes events in a loop, TForm_Run decodes them into commands, and leaving a field runs Parse,
 * the range and validity tests and the check procedure before the cursor moves on. ReadFields
 * empties the level at its end. ReadGets and CloseGets bracket a form opened from inside another
 * one.
 */
#include "toolkit/forms.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/cells.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

TForms Forms;
// Null until an editor is assigned; SayGet refuses memo fields as long as it is.
void (*Memo_Editor)(std::string& memo) = nullptr;

using namespace platform;

namespace {

// ------------------------------------------------------------ type facts

bool Is_Integer_Type(int t) { return t == Get_Byte || (t >= Get_Word && t <= Get_LongInt); }
bool Is_Numeric(int t) { return Is_Integer_Type(t) || t == Get_Real; }

struct TLimits {
  long long lo, hi;
};

// The width narrows two types: a byte field of 2 holds 0 to 99, and a short integer field of 3
// starts at -99 because -128 needs four characters.
TLimits Type_Limits(int type, int width) {
  switch (type) {
    case Get_Byte: return width == 2 ? TLimits{0, 99} : TLimits{0, 255};
    case Get_Word: return {0, 65535};
    case Get_Integer: return {-32768, 32767};
    case Get_ShortInt: return width == 3 ? TLimits{-99, 127} : TLimits{-128, 127};
    case Get_LongInt: return {INT32_MIN, INT32_MAX};
    default: return {LLONG_MIN, LLONG_MAX};
  }
}

// The integer widths fit the longest value, such as 11 for -2147483648; a short integer gets 3,
// the width at which Type_Limits stops at -99. A string field takes the present length of its
// string, at least 1, so an empty string still gives a cell to type in.
int Default_Width(int type, const TGet_Var& var) {
  switch (type) {
    case Get_Logical:
    case Get_Char: return 1;
    case Get_Byte: return 3;
    case Get_Date: return 8;
    case Get_Time: return 5;
    case Get_Real: return 10;
    case Get_Word: return 5;
    case Get_Integer: return 6;
    case Get_ShortInt: return 3;
    case Get_LongInt: return 11;
    case Get_Memo: return 4;
    default:
      if (auto s = std::get_if<std::string*>(&var)) return std::max(1, static_cast<int>((*s)->size()));
      return 1;
  }
}

// Format and Parse take the variable out with std::get and dereference Var_String without a test,
// so SayGet must reject a mismatched pair here first. A char passes for the integer types and is
// then used as a number.
bool Var_Fits(int type, const TGet_Var& var) {
  bool is_string = std::holds_alternative<std::string*>(var);
  switch (type) {
    case Get_Logical: return std::holds_alternative<bool*>(var) || std::holds_alternative<char*>(var);
    case Get_Char: return std::holds_alternative<char*>(var) || std::holds_alternative<uint8_t*>(var) || is_string;
    case Get_Date:
    case Get_Time:
    case Get_String:
    case Get_Memo:
    case Get_Fixed:
    case Get_Fixed_Right: return is_string;
    case Get_Real: return std::holds_alternative<double*>(var);
    default: return !is_string && !std::holds_alternative<double*>(var) && !std::holds_alternative<bool*>(var);
  }
}

// ---------------------------------------------------------- variables

long long Var_Int(const TGet_Var& var) {
  // A char is read as an unsigned byte, so 0x81 gives 129 and not -127. A double is rounded to the
  // nearest integer; a string yields 0.
  return std::visit(
      [](auto* p) -> long long {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>)
          return 0;
        else if constexpr (std::is_same_v<T, double>)
          return std::llround(*p);
        else if constexpr (std::is_same_v<T, char>)
          return static_cast<unsigned char>(*p);
        else
          return static_cast<long long>(*p);
      },
      var);
}

// A value outside the range of the variable is held at the nearest limit instead of wrapping: 300
// into a uint8_t stores 255. A string variable is left untouched.
void Set_Var_Int(const TGet_Var& var, long long v) {
  std::visit(
      [v](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>) {
        } else if constexpr (std::is_same_v<T, bool>) {
          *p = v != 0;
        } else if constexpr (std::is_same_v<T, double>) {
          *p = static_cast<double>(v);
        } else if constexpr (std::is_same_v<T, char>) {
          // a char holds a code page 437 byte, as Var_Int reads it
          *p = static_cast<char>(static_cast<unsigned char>(std::clamp(v, 0LL, 255LL)));
        } else {
          long long lo = static_cast<long long>(std::numeric_limits<T>::min());
          // long long cannot hold the top of a 64-bit unsigned type, so the upper limit is capped
          // before the conversion.
          long long hi = std::numeric_limits<T>::max() > static_cast<unsigned long long>(LLONG_MAX)
                             ? LLONG_MAX
                             : static_cast<long long>(std::numeric_limits<T>::max());
          *p = static_cast<T>(std::clamp(v, lo, hi));
        }
      },
      var);
}

std::string* Var_String(const TGet_Var& var) {
  auto s = std::get_if<std::string*>(&var);
  return s ? *s : nullptr;
}

// --------------------------------------------------------------- pictures

bool Is_Template(char c) {
  switch (c) {
    case '9': case '#': case 'A': case 'a': case 'L': case 'Y': case 'X': case 'x': case '!': return true;
    default: return false;
  }
}

// The letters this code tests are M (pick from a list of choices), Z (zero shown blank), K (the
// first typed key clears the field), E (the cursor starts at the end) and ! (upper case). Case
// matters.
bool Has_Function(const TField& f, char fn) { return f.functions.find(fn) != std::string::npos; }

// Positions beyond the end of the picture are open for typing. With M the picture holds the
// choices and not a template, so there are no literals.
bool Editable(const TField& f, int pos) {
  if (pos < 0 || pos >= f.width) return false;
  if (f.picture.empty() || Has_Function(f, 'M')) return true;
  return pos >= static_cast<int>(f.picture.size()) || Is_Template(f.picture[pos]);
}

bool Is_Literal(const TField& f, int pos) { return !Editable(f, pos); }

// A result of 0 also stands for a field without an editable position.
int First_Pos(const TField& f) {
  for (int p = 0; p < f.width; ++p)
    if (Editable(f, p)) return p;
  return 0;
}

int Last_Pos(const TField& f) {
  for (int p = f.width - 1; p >= 0; --p)
    if (Editable(f, p)) return p;
  return 0;
}

// Returns pos itself when no editable position follows; End_Pos and Type compare the two to
// recognise the last one.
int Next_Pos(const TField& f, int pos) {
  for (int p = pos + 1; p < f.width; ++p)
    if (Editable(f, p)) return p;
  return pos;
}

int Prev_Pos(const TField& f, int pos) {
  for (int p = pos - 1; p >= 0; --p)
    if (Editable(f, p)) return p;
  return pos;
}

// The field text with every editable position blank.
std::string Blank_Text(const TField& f) {
  // For the picture 99:99 this gives two blanks, a colon and two blanks. Parse and In_Range
  // compare with it to recognise a date or time left empty.
  std::string t(static_cast<size_t>(f.width), ' ');
  for (int p = 0; p < f.width; ++p)
    if (Is_Literal(f, p)) t[p] = f.picture[p];
  return t;
}

// A text too long for the field becomes asterisks, so no cut number is taken for the real one:
// 1234 in a width of 3 shows as ***.
std::string Fit(std::string s, int width, bool right) {
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return right ? Right_Align(s, width) : s + std::string(static_cast<size_t>(width) - s.size(), ' ');
}

char Decimal_Char() { return Country_Settings().decimal_sep; }

// ---------------------------------------------------------- text <-> var

std::string Format(const TField& f) {
  const bool zero_blank = Has_Function(f, 'Z');
  switch (f.type) {
    case Get_Logical: {
      bool yes;
      // A char variable counts as yes for J, Y or T in either case and as no for anything else, a
      // blank included.
      if (auto c = std::get_if<char*>(&f.var))
        yes = Up_Char(static_cast<uint8_t>(**c)) == 'J' || Up_Char(static_cast<uint8_t>(**c)) == 'Y' ||
              Up_Char(static_cast<uint8_t>(**c)) == 'T';
      else
        yes = *std::get<bool*>(f.var);
      return Fit(std::string(1, yes ? Forms.yes_letter : Forms.no_letter), f.width, false);
    }
    case Get_Char: {
      char c = ' ';
      if (auto s = Var_String(f.var))
        c = s->empty() ? ' ' : (*s)[0];
      else
        c = static_cast<char>(Var_Int(f.var));
      return Fit(std::string(1, c), f.width, false);
    }
    case Get_Real: {
      double v = *std::get<double*>(f.var);
      if (zero_blank && v == 0) return std::string(static_cast<size_t>(f.width), ' ');
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", std::clamp(f.decimals, 0, 15), v);
      std::string s = buf;
      for (auto& c : s)
        if (c == '.') c = Decimal_Char();
      return Fit(s, f.width, false);
    }
    case Get_Memo: return Var_String(f.var)->empty() ? "memo" : "MEMO";
    case Get_Date:
    case Get_Time:
    case Get_String:
    case Get_Fixed:
    case Get_Fixed_Right: {
      // The picture's literals overwrite what stands in their places and do not push it aside:
      // 12345 under the picture 99-99 shows as 12-45. The string is expected to contain the
      // separators itself.
      const std::string& s = *Var_String(f.var);
      std::string t;
      if (f.type == Get_Fixed_Right) {
        std::string v = s.substr(0, static_cast<size_t>(f.width));
        t = Right_Align(v, f.width);
      } else {
        t = s.substr(0, static_cast<size_t>(f.width));
        t.resize(static_cast<size_t>(f.width), ' ');
      }
      if (!Has_Function(f, 'M'))
        for (int p = 0; p < f.width; ++p)
          if (Is_Literal(f, p)) t[p] = f.picture[p];
      return t;
    }
    default: {
      long long v = Var_Int(f.var);
      if (zero_blank && v == 0) return std::string(static_cast<size_t>(f.width), ' ');
      // Bytes are right-aligned, the other integer types left-aligned; TForm_Run::Enter moves a
      // byte to the left again for editing.
      return Fit(std::to_string(v), f.width, f.type == Get_Byte);
    }
  }
}

// Reads a decimal number: blanks skipped, an optional sign, digits up to the
// first other character.
long long Read_Int(std::string_view s, bool* any = nullptr) {
  // Blanks may also stand between sign and digits, so "- 5" reads as -5, while "12 3" stops at 12.
  // The cap in the digit loop keeps long numbers from overflowing; a text without digits gives 0.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  while (i < s.size() && s[i] == ' ') ++i;
  long long v = 0;
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = std::min(v * 10 + (s[i] - '0'), 1000000000000000LL);
    digits = true;
    ++i;
  }
  if (any) *any = digits;
  return neg ? -v : v;
}

// Blanks are dropped wherever they stand and the country's decimal character becomes a point for
// strtod; a text that does not begin like a number gives 0.
double Read_Real(std::string_view s) {
  std::string t;
  for (char c : s) {
    if (c == ' ') continue;
    t += c == Decimal_Char() ? '.' : c;
  }
  return std::strtod(t.c_str(), nullptr);
}

// The counterpart of Format: moves the edited text into the variable. Memo fields are passed over
// because their editor works on the string directly.
void Parse(TField& f) {
  switch (f.type) {
    case Get_Logical: {
      // In a field without a picture Accept has already turned J, Y and T into the yes letter, so
      // one comparison is enough; a blank counts as no.
      bool yes = f.text[0] == Forms.yes_letter;
      if (auto c = std::get_if<char*>(&f.var))
        **c = yes ? Forms.yes_letter : Forms.no_letter;
      else
        *std::get<bool*>(f.var) = yes;
      break;
    }
    case Get_Char:
      if (auto s = Var_String(f.var))
        *s = f.text.substr(0, 1);
      else
        Set_Var_Int(f.var, static_cast<unsigned char>(f.text[0]));
      break;
    case Get_Real: *std::get<double*>(f.var) = Read_Real(f.text); break;
    case Get_Memo: break;
    case Get_Date:
    // An untouched template is stored as an empty string, anything else together with its
    // separators.
    case Get_Time: *Var_String(f.var) = f.text == Blank_Text(f) ? std::string() : f.text; break;
    case Get_String:
    case Get_Fixed:
    case Get_Fixed_Right: {
      std::string s = f.text;
      // For the string types decimals is no digit count: above 0 it asks for the text to be
      // trimmed. Get_Fixed keeps its full width in either case.
      if (f.decimals > 0 && f.type != Get_Fixed) s = std::string(Trim(s));
      *Var_String(f.var) = s;
      break;
    }
    default: {
      auto lim = Type_Limits(f.type, f.width);
      // Too large a number is pulled to the limit without a message: 999 typed in a byte field of
      // width 3 is stored as 255.
      Set_Var_Int(f.var, std::clamp(Read_Int(f.text), lim.lo, lim.hi));
    }
  }
}

// ------------------------------------------------------- date and time

struct TDate_Parts {
  int day = 0, month = 0, year = 0;
  bool empty = true, complete = true;
};

// The digit groups of a text split at every other character.
std::vector<std::string> Groups(std::string_view s) {
  // Starting with one group, n separators give n + 1 groups, and two adjacent separators leave an
  // empty one between them.
  std::vector<std::string> g(1);
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == ' ')
      g.back() += c;
    else
      g.emplace_back();
  }
  return g;
}

// The flags are cleared here but not set, so they gather the verdict over the groups of a date: a
// 1 followed by a blank gives v = 1, not empty and not complete.
bool Group_Value(const std::string& g, int& v, bool& empty, bool& complete) {
  bool any_digit = g.find_first_of("0123456789") != std::string::npos;
  bool any_blank = g.find(' ') != std::string::npos;
  if (any_digit) empty = false;
  if (any_blank || g.empty()) complete = false;
  v = any_digit ? static_cast<int>(Read_Int(g)) : 0;
  return any_digit;
}

TDate_Parts Date_Parts(std::string_view text) {
  TDate_Parts d;
  auto g = Groups(text);
  if (g.size() != 3) {
    d.complete = false;
    d.empty = Trim(text).find_first_of("0123456789") == std::string::npos;
    return d;
  }
  int order = Country_Settings().date_order;
  // The slots let one loop fill the parts in any order: 0 is month, day, year; 2 is year, month,
  // day; other values are day, month, year.
  int* slots[3];
  if (order == 0) {
    slots[0] = &d.month, slots[1] = &d.day, slots[2] = &d.year;
  } else if (order == 2) {
    slots[0] = &d.year, slots[1] = &d.month, slots[2] = &d.day;
  } else {
    slots[0] = &d.day, slots[1] = &d.month, slots[2] = &d.year;
  }
  int year_group = order == 2 ? 0 : 2;
  for (int i = 0; i < 3; ++i) Group_Value(g[i], *slots[i], d.empty, d.complete);
  // A year of up to two digits is placed between 1980 and 2079: 79 becomes 2079, 80 becomes 1980.
  if (g[year_group].size() <= 2) d.year += d.year < 80 ? 2000 : 1900;
  return d;
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Days_In(int month, int year) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table and must lie between 1 and 12; Valid_Date_Text tests that before
  // the call.
  return month == 2 && Leap(year) ? 29 : days[month - 1];
}

// Packs the parts so that the numbers sort like the dates: 31 December 1999 gives 19991231.
long long Date_Number(std::string_view text) {
  auto d = Date_Parts(text);
  return static_cast<long long>(d.year) * 10000 + d.month * 100 + d.day;
}

long long Time_Number(std::string_view text) {
  auto g = Groups(text);
  long long v = 0;
  // Missing groups count as 0, so 12:30 and 12:30:00 both give 123000.
  for (size_t i = 0; i < 3; ++i) v = v * 100 + (i < g.size() ? Read_Int(g[i]) : 0);
  return v;
}

bool Time_Complete(std::string_view text) {
  for (const auto& g : Groups(text))
    if (g.empty() || g.find(' ') != std::string::npos) return false;
  return true;
}

}  // namespace

std::string Date_Picture(int width) {
  const auto& c = Country_Settings();
  std::string sep(1, c.date_sep);
  bool long_year = width >= 10;
  std::string y = long_year ? "9999" : "99";
  if (c.date_order == 2) return y + sep + "99" + sep + "99";
  return "99" + sep + "99" + sep + y;
}

bool Valid_Date_Text(std::string_view text) {
  auto d = Date_Parts(text);
  // A date left empty is valid here, SetRequired is what forbids it; a partly typed one is refused
  // by the next test.
  if (d.empty) return true;
  if (!d.complete) return false;
  if (d.month < 1 || d.month > 12) return false;
  return d.day >= 1 && d.day <= Days_In(d.month, d.year);
}

bool Valid_Time_Text(std::string_view text) {
  auto g = Groups(text);
  bool empty = Trim(text).find_first_of("0123456789") == std::string::npos;
  if (empty) return true;
  if (!Time_Complete(text)) return false;
  for (size_t i = 1; i < g.size(); ++i)
    if (Read_Int(g[i]) >= 60) return false;
  return true;
}

// ------------------------------------------------------------ declaration

namespace {

// Null on a level without fields, so SetRange, SetPicture and the other modifiers then do nothing.
TField* Last_Field() {
  auto& fields = Forms.levels.back().fields;
  return fields.empty() ? nullptr : &fields.back();
}

// The delimiters stand outside the text, at start - 1 and start + width, in the prompt colour; a
// character of 0 draws none.
void Show_Field(const TField& f, uint8_t attr) {
  if (f.left_delim) Put_Char(f.start - 1, f.row, static_cast<uint8_t>(f.left_delim), f.prompt_attr);
  Say_Attr(f.start, f.row, f.text, attr);
  if (f.right_delim) Put_Char(f.start + f.width, f.row, static_cast<uint8_t>(f.right_delim), f.prompt_attr);
}

void Split_Choices(TField& f) {
  f.choices.clear();
  for (auto c : Split_Lines(f.picture)) f.choices.emplace_back(c);
}

}  // namespace

// col and row count from the output window and are turned into screen coordinates at once, so the
// field keeps its place if the window changes before ReadFields. A refused call leaves the level
// as it was.
void SayGet(int col, int row, std::string_view prompt, TGet_Var var, int type, int width, int decimals) {
  const int acol = col + Scr.win_x1 - 1, arow = row + Scr.win_y1 - 1;
  if (Forms.levels.size() > 7) {
    Say_Attr(acol, arow, "SAYGET-Aufrufe zu tief verschachtelt", Scr.out_attr);
    return;
  }
  auto& level = Forms.levels.back();
  if (level.fields.size() >= 128) {
    Say_Attr(acol, arow, "Zu viele GETs", Scr.out_attr);
    return;
  }
  if (type <= Get_Undefined || type > Get_Fixed_Right) {
    Last_Error(220, "\"_UNDEFINED\" Feldtyp angegeben [SayGet]");
    return;
  }
  if (type == Get_Memo && Memo_Editor == nullptr) {
    Last_Error(220, "Memo Unit nicht ins Program eingebunden. [SayGet]");
    return;
  }
  if (!Var_Fits(type, var)) {
    Last_Error(220, "Variable passt nicht zum Feldtyp [SayGet]");
    return;
  }
  TField f;
  f.col = acol;
  f.row = arow;
  f.prompt = std::string(prompt);
  f.type = type;
  f.var = var;
  f.decimals = decimals;
  f.width = width > 0 ? width : Default_Width(type, var);
  if (type == Get_Logical || type == Get_Char) f.width = std::max(f.width, 1);
  if (type == Get_Date) {
    // Dates have two layouts, 8 or 10 characters, and times 5 or 8; other widths are moved to one
    // of them, so a date of 9 becomes 8.
    f.width = f.width >= 10 ? 10 : 8;
    f.picture = Date_Picture(f.width);
  } else if (type == Get_Time) {
    f.width = f.width >= 8 ? 8 : 5;
    f.picture = f.width == 8 ? "99:99:99" : "99:99";
  } else if (type == Get_Memo) {
    f.width = 4;
  }
  f.left_delim = Forms.left_delim;
  f.right_delim = Forms.right_delim;
  f.field_attr = Scr.field_attr;
  f.prompt_attr = Scr.out_attr;
  // With column 5, a prompt of four characters and a left delimiter, the delimiter stands at 9 and
  // the text starts at 10.
  f.start = acol + static_cast<int>(f.prompt.size()) + (f.left_delim ? 1 : 0);
  // Format reads the type, variable, width and picture, so these must be set by now.
  f.text = Format(f);
  try {
    level.fields.push_back(std::move(f));
  } catch (const std::bad_alloc&) {
    Last_Error(217, "[SayGet]");
    return;
  }
  const TField& added = level.fields.back();
  Say_Attr(added.col, added.row, added.prompt, added.prompt_attr);
  Show_Field(added, added.field_attr);
}

void SetRange(std::string_view low, std::string_view high) {
  TField* f = Last_Field();
  if (!f || f->type < Get_Byte || f->type > Get_LongInt) return;
  f->low = std::string(low.substr(0, 14));
  f->high = std::string(high.substr(0, 14));
  // Integer limits are drawn in to what the type can hold: a high of 300 on a byte field of width
  // 3 becomes 255.
  if (Is_Integer_Type(f->type)) {
    auto lim = Type_Limits(f->type, f->width);
    if (Read_Int(f->low) < lim.lo) f->low = std::to_string(lim.lo);
    if (Read_Int(f->high) > lim.hi) f->high = std::to_string(lim.hi);
  }
  f->has_range = true;
}

void ClearOnType() {
  if (TField* f = Last_Field()) f->clear_on_type = true;
}

void SetRequired() {
  if (TField* f = Last_Field()) f->required = true;
}

void SetFieldCheck(TField_Check check) {
  if (TField* f = Last_Field()) f->check = std::move(check);
}

void SetSkip() {
  if (TField* f = Last_Field()) f->skip = true;
}

void SetPicture(std::string_view picture, std::string_view functions) {
  TField* f = Last_Field();
  // Dates and times have their picture from SayGet and a memo field shows a fixed word, so these
  // types keep what they have.
  if (!f || f->type == Get_Date || f->type == Get_Time || f->type == Get_Memo) return;
  // blank what the field covered, it may shrink
  Say_Attr(f->start, f->row, Blanks(f->width + (f->right_delim ? 1 : 0)), f->prompt_attr);
  f->picture = std::string(picture);
  f->functions = std::string(functions);
  // The width follows the picture: the longest choice with M, the length of the template for the
  // three text types. Other types keep the width SayGet gave them.
  if (Has_Function(*f, 'M')) {
    Split_Choices(*f);
    int w = 1;
    for (const auto& c : f->choices) w = std::max(w, static_cast<int>(c.size()));
    f->width = w;
  } else if (f->type == Get_String || f->type == Get_Fixed || f->type == Get_Fixed_Right) {
    if (!f->picture.empty()) f->width = static_cast<int>(f->picture.size());
  }
  f->text = Format(*f);
  Show_Field(*f, f->field_attr);
}

// n counts from 1, start_field from 0; 0 and negative values select the first field.
void Set_Start_Field(int n) { Forms.levels.back().start_field = std::max(0, n - 1); }

void Set_Delimiters(char left, char right) {
  Forms.left_delim = left;
  Forms.right_delim = right;
}

// Sets a flag and nothing more: the form sees it once a check procedure or a form key has
// returned, and then ends with Form_Next.
void End_Form() { Forms.end_request = true; }

// Map_Key looks in this table after its own keys, so a procedure set for K_UP or K_PGDN, for
// instance, is not called.
void Set_Form_Key(uint8_t scan, std::function<void()> proc) { Forms.key_table[scan] = std::move(proc); }

int Get_Level() { return static_cast<int>(Forms.levels.size()) - 1; }

void ReadGets() {
  // The base level is not counted; together with it seven levels can exist.
  if (Forms.levels.size() - 1 >= 6) {
    Last_Error(220, "GETS-Verschachtelversuch mehr als 6 Stufen [ReadGets]");
    return;
  }
  try {
    Forms.levels.emplace_back();
  } catch (const std::bad_alloc&) {
    Last_Error(217, "Vorbereitung auf Stufe " + std::to_string(Forms.levels.size()) + " verschachtelter GETS [ReadGets]");
  }
}

void CloseGets() {
  // The base level stays, since SayGet, Last_Field and others use levels.back() without a test.
  if (Forms.levels.size() > 1) Forms.levels.pop_back();
}

// ------------------------------------------------------------- ReadFields

namespace {

// Commands of the field editor; extended keys are mapped onto the control
// characters first.
enum : int { Cmd_None = 0, Cmd_PgUp = 256, Cmd_PgDn, Cmd_Function, Cmd_Click, Cmd_Right_Click };

// Characters keep their own codes and editing keys turn into control characters, so Handle needs a
// single case for Ctrl-E, Up and Shift-Tab. Commands from 256 up cannot collide with a character
// byte.
int Map_Key(const TEvent& ev) {
  if (ev.ch != 0) {
    if (ev.ch == C_TAB) return C_CTRL_X;
    return ev.ch;
  }
  switch (ev.scan) {
    case K_UP:
    case K_SHIFT_TAB: return C_CTRL_E;
    case K_DOWN: return C_CTRL_X;
    case K_LEFT: return C_CTRL_S;
    case K_RIGHT: return C_CTRL_D;
    case K_INS: return C_CTRL_V;
    case K_DEL: return C_CTRL_G;
    case K_HOME: return C_CTRL_K;
    case K_END: return C_CTRL_O;
    case K_PGUP: return Cmd_PgUp;
    case K_PGDN: return Cmd_PgDn;
    case K_CTRL_END: return C_CTRL_W;
    case K_CTRL_HOME: return C_CTRL_L;
    case K_CTRL_LEFT: return C_CTRL_A;
    case K_CTRL_RIGHT: return C_CTRL_F;
    default: return Forms.key_table[ev.scan] ? Cmd_Function : Cmd_None;
  }
}

bool Is_Letter_Char(uint8_t c) {
  // Beyond A to Z these are the letters of code page 437: accented letters and umlauts from 0x80
  // to 0x9A and from 0xA0 to 0xA5, and the sharp s at 0xE1.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
         (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

// The character to store for a typed key at a position, or 0 when refused.
uint8_t Accept(const TField& f, int pos, uint8_t ch) {
  const char dec = Decimal_Char();
  auto yes_no = [&](uint8_t c) -> uint8_t {
    uint8_t u = Up_Char(c);
    if (u == 'J' || u == 'Y' || u == 'T') return static_cast<uint8_t>(Forms.yes_letter);
    if (u == 'N' || u == 'F') return static_cast<uint8_t>(Forms.no_letter);
    if (c == ' ') return ' ';
    return 0;
  };
  auto type_char = [&](uint8_t c) -> bool {
    switch (f.type) {
      case Get_Byte:
      case Get_Word: return (c >= '0' && c <= '9') || c == ' ';
      case Get_Integer:
      case Get_ShortInt:
      case Get_LongInt: return (c >= '0' && c <= '9') || c == ' ' || c == '-';
      case Get_Real: return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ' || c == static_cast<uint8_t>(dec);
      case Get_Date:
      case Get_Time: return c >= '0' && c <= '9';
      default: return true;
    }
  };
  uint8_t out = ch;
  // A template character at the position decides, and the field type is asked where there is none.
  // The exception is 9, which in a numeric field also lets through what the type allows, such as
  // the minus sign of an integer.
  if (!f.picture.empty() && !Has_Function(f, 'M') && pos < static_cast<int>(f.picture.size())) {
    switch (f.picture[pos]) {
      case '9':
        if (!((ch >= '0' && ch <= '9') || (Is_Numeric(f.type) && type_char(ch)))) return 0;
        break;
      case '#':
        if (!((ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == ' ' || ch == static_cast<uint8_t>(dec)))
          return 0;
        break;
      case 'A':
      case 'a':
        if (!Is_Letter_Char(ch)) return 0;
        break;
      // Unlike Y below, L also takes a blank. A refused key comes back as 0 and is returned as
      // such.
      case 'L': out = yes_no(ch); break;
      case 'Y': {
        uint8_t u = Up_Char(ch);
        if (u == 'Y') u = static_cast<uint8_t>(Forms.yes_letter);
        if (u != static_cast<uint8_t>(Forms.yes_letter) && u != static_cast<uint8_t>(Forms.no_letter)) return 0;
        out = u;
        break;
      }
      case '!': out = Up_Char(ch); break;
      default: break;  // X, x
    }
  } else if (f.type == Get_Logical) {
    out = yes_no(ch);
  } else if (!type_char(ch)) {
    return 0;
  }
  if (out != 0 && Has_Function(f, '!')) out = Up_Char(out);
  return out;
}

// The editable positions of a field in order, for shifting text over them.
std::vector<int> Slots(const TField& f) {
  std::vector<int> s;
  for (int p = 0; p < f.width; ++p)
    if (Editable(f, p)) s.push_back(p);
  return s;
}

// Shifts over the editable positions and leaves literals in place: deleting at 0 in 12-34 gives
// 23-4 and a blank. A position that is a literal is ignored.
void Delete_At(TField& f, int pos) {
  auto s = Slots(f);
  auto it = std::find(s.begin(), s.end(), pos);
  if (it == s.end()) return;
  for (auto k = it; k + 1 != s.end(); ++k) f.text[*k] = f.text[*(k + 1)];
  f.text[s.back()] = ' ';
}

// Inserting 9 at 0 in 12-3 with a blank at the end gives 91-23. On the last position the character
// there is replaced, since nothing has to move.
bool Insert_At(TField& f, int pos, uint8_t ch) {
  auto s = Slots(f);
  auto it = std::find(s.begin(), s.end(), pos);
  if (it == s.end()) return false;
  if (f.text[s.back()] != ' ' && *it != s.back()) return false;  // full: nothing is pushed out
  for (auto k = s.end() - 1; k != it; --k) f.text[*k] = f.text[*(k - 1)];
  f.text[pos] = static_cast<char>(ch);
  return true;
}

// The position after the last character, where typing goes on; in a full field the last position
// itself.
int End_Pos(const TField& f) {
  int last = -1;
  for (int p = 0; p < f.width; ++p)
    if (Editable(f, p) && f.text[p] != ' ') last = p;
  if (last < 0) return First_Pos(f);
  int next = Next_Pos(f, last);
  return next == last ? last : next;
}

// The last non-blank character of the field (End, Ctrl-O); the first
// position when the field is blank.
int Last_Text_Pos(const TField& f) {
  for (int p = f.width - 1; p >= 0; --p)
    if (Editable(f, p) && f.text[p] != ' ') return p;
  return First_Pos(f);
}

// For dates and times the search for blanks is what demands a value, as the validity tests accept
// an empty text. A number shown as 0 counts as filled, one blanked by Z does not.
bool Filled(const TField& f) {
  switch (f.type) {
    case Get_Logical:
    case Get_Char: return f.text[0] != ' ';
    case Get_Date: return Valid_Date_Text(f.text) && f.text.find(' ') == std::string::npos;
    case Get_Time: return Valid_Time_Text(f.text) && f.text.find(' ') == std::string::npos;
    case Get_Memo: return !Var_String(f.var)->empty();
    default:
      for (int p = 0; p < f.width; ++p)
        if (Editable(f, p) && f.text[p] != ' ') return true;
      return false;
  }
}

// Integers are read from the variable and not from the text, so Leave must have called Parse
// before. For character and string fields low lists the permitted first characters and high plays
// no part. Blank dates and times pass; SetRequired is there to catch them.
bool In_Range(const TField& f) {
  if (!f.has_range) return true;
  switch (f.type) {
    case Get_Char:
    case Get_String: return f.low.find(f.text.empty() ? ' ' : f.text[0]) != std::string::npos;
    case Get_Real: {
      double v = Read_Real(f.text);
      return Read_Real(f.low) <= v && v <= Read_Real(f.high);
    }
    case Get_Date: {
      if (f.text == Blank_Text(f)) return true;
      long long v = Date_Number(f.text);
      return Date_Number(f.low) <= v && v <= Date_Number(f.high);
    }
    case Get_Time: {
      if (f.text == Blank_Text(f)) return true;
      long long v = Time_Number(f.text);
      return Time_Number(f.low) <= v && v <= Time_Number(f.high);
    }
    default: {
      long long v = Var_Int(f.var);
      return Read_Int(f.low) <= v && v <= Read_Int(f.high);
    }
  }
}

void Show_Range_Line(const TField& f) {
  std::string text = "Reichweite = " + std::string(Trim(f.low));
  if (f.type != Get_Char && f.type != Get_String) text += " bis " + std::string(Trim(f.high));
  text += "   Taste drücken..."_cp;
  // With no message_row set the line goes to the last row of the screen.
  const int row = Forms.message_row > 0 ? Forms.message_row : ::Screen_Rows();
  PushWindow(1, row, Screen_Columns, row);
  Say_Attr(1, row, text + Blanks(Screen_Columns - static_cast<int>(text.size())), Colors.Emphasis());
  Wait_Key();
  PopWindow();
}

// One event of a form, decoded: the command and what it carries, and the
// state of the field before it.
struct TForm_Key {
  int cmd = Cmd_None;
  int field = -1, col = 0;  // Cmd_Click: the field hit and the column in it
  uint8_t scan = 0;         // Cmd_Function: the function key
  bool first = false;       // no key was typed in the field before this one
  bool stayed = false;      // the key before typed a character into the last position
};

// The cursor on the editable position at (or left of) a column of a field.
int Position_At(const TField& f, int col) {
  // Under the picture 99:99 a click on the colon, column 2, goes to position 1. When nothing
  // editable lies to the left, the first editable position is taken.
  int p = std::clamp(col, 0, f.width - 1);
  while (p > 0 && !Editable(f, p)) --p;
  return Editable(f, p) ? p : First_Pos(f);
}

struct TForm_Run {
  // Kept as an index and looked up through Fields(), because a check procedure or form key may
  // open a level, which can move the contents of Forms.levels.
  size_t level;
  int cur = 0;
  int pos = 0;
  bool first_key = true;
  bool stayed = false;  // the last key typed a character into the last position
  std::string undo;
  bool running = true;
  int result = Form_Done;

  std::vector<TField>& Fields() { return Forms.levels[level].fields; }
  TField& F() { return Fields()[static_cast<size_t>(cur)]; }
  int Count() { return static_cast<int>(Fields().size()); }

  void Enter(int i, bool at_end = false) {
    cur = i;
    TField& f = F();
    // a right-aligned byte is edited from the left
    if (f.type == Get_Byte && f.text.find_first_not_of(' ') != std::string::npos) {
      std::string t(Trim(f.text));
      f.text = t + std::string(static_cast<size_t>(f.width) - t.size(), ' ');
    }
    // Taken after the shift above, so Undo brings back the left-aligned text.
    undo = f.text;
    first_key = true;
    // at_end is passed on by Left, which enters the previous field from behind.
    pos = (at_end || Has_Function(f, 'E')) ? End_Pos(f) : First_Pos(f);
  }

  void Refresh_All() {
    // Builds the texts again from their variables, since a procedure may have changed several of
    // them. Text not yet parsed would be lost, so callers run Parse on the current field first.
    for (auto& f : Fields()) {
      f.text = Format(f);
      Show_Field(f, f.field_attr);
    }
  }

  // Takes the field's text into the variable and runs the checks; false
  // keeps the cursor in the field.  Cancelling the form (codes above 0)
  // neither checks nor calls the check procedure.
  bool Leave(bool cancelling) {
    TField& f = F();
    // Comes before In_Range, which reads integers from the variable, and before the test for
    // cancelling, so the typed text reaches the variable even on Escape.
    if (f.type != Get_Memo) Parse(f);
    if (cancelling) return true;
    if (!In_Range(f)) {
      Beep();
      pos = First_Pos(f);
      if (Forms.show_range) Show_Range_Line(f);
      return false;
    }
    bool valid = f.type == Get_Date ? Valid_Date_Text(f.text) : f.type == Get_Time ? Valid_Time_Text(f.text) : true;
    if (!valid || (f.required && !Filled(f))) {
      Beep();
      pos = First_Pos(f);
      return false;
    }
    // the value as the field shows it from now on (numbers right-aligned
    // again, a yes/no letter for a blank, and so on)
    if (f.type != Get_Memo && f.type != Get_Date && f.type != Get_Time) f.text = Format(f);
    Show_Field(f, f.field_attr);
    if (f.check) {
      bool accept = true;
      TField_Check check = f.check;  // the procedure may open a level of its own
      check(accept);
      Refresh_All();
      if (!accept) {
        // F() looks the field up again; the reference f is not used once the procedure has run.
        pos = First_Pos(F());
        return false;
      }
    }
    return true;
  }

  // The next field in a direction that is not skipped; -1 when none.
  int Step(int from, int dir) {
    // Starting at -1 with direction 1 finds the first open field, starting at Count() with -1 the
    // last; the field at from itself is not considered.
    for (int i = from + dir; i >= 0 && i < Count(); i += dir)
      if (!Fields()[static_cast<size_t>(i)].skip) return i;
    return -1;
  }

  // ---------------------------------------------------------- the loop

  void Finish(int code) {
    result = code;
    running = false;
  }

  // The field under the cursor, shown with the cursor in it.
  void Show_Current() {
    TField& f = F();
    Show_Field(f, f.field_attr);
    Set_Cursor(f.start + pos, f.row);
    Focus_On_Cursor();
    Set_Cursor_Shape(Forms.insert_mode ? Cursor_Shape::Underline : Cursor_Shape::Block);
  }

  // Decodes an event; false for a mouse hit on an area of another screen,
  // still waiting, which the form ignores.
  bool Decode(const TEvent& ev, TForm_Key& k) {
    if (ev.kind == Event_Mouse) {
      // ReadFields registers field i with code 1000 + i, and the whole screen with code 1 for the
      // right button.
      if (ev.code >= 1000 && ev.code < 1000 + Count()) {
        k.cmd = Cmd_Click;
        k.field = ev.code - 1000;
        k.col = ev.rel_x;
      } else if (ev.code == 1) {
        k.cmd = Cmd_Right_Click;
      } else {
        return false;
      }
    } else {
      k.cmd = Map_Key(ev);
      k.scan = ev.scan;
    }
    // Both states move into the command and are reset, so they hold for one key; Type and Handle
    // set them again where a key should not count.
    k.first = first_key;
    first_key = false;
    k.stayed = stayed;
    stayed = false;
    return true;
  }

  // Ends the form with a code once the field could be left.
  void End_With(int code) {
    // Codes above 0 cancel and skip the checks; with others the form stays open when Leave
    // refuses. A request made through End_Form takes precedence over the code.
    if (Leave(code > 0)) Finish(Forms.end_request ? Form_Next : code);
  }

  // Leaves the field and goes to another one; the form ends with the code
  // when there is none (target -1).  A check procedure may end the form
  // instead.
  void Go(int target, int code_if_none, bool at_end = false) {
    // The order matters: a refused field holds the cursor before anything else is looked at, then
    // a request to end wins over the target.
    if (!Leave(false)) return;
    if (Forms.end_request) return Finish(Form_Next);
    if (target < 0) return Finish(code_if_none);
    Enter(target, at_end);
  }

  void Backspace(const TForm_Key& k) {
    TField& f = F();
    // After typing into the last position the cursor still stands on that character, so the
    // deletion happens there and not to its left: abc in a width of 3 becomes ab.
    if (k.stayed) {
      Delete_At(f, pos);  // the character just typed at the end
    } else if (pos > First_Pos(f)) {
      pos = Prev_Pos(f, pos);
      Delete_At(f, pos);
    }
  }

  void Left() {
    if (pos > First_Pos(F()))
      pos = Prev_Pos(F(), pos);
    else
      Go(Step(cur, -1), Form_Previous, true);
  }

  void Word_Left() {
    const TField& f = F();
    // First over blanks, then over the word: in "ab cd" from the c to position 0.
    int p = pos;
    while (p > First_Pos(f) && f.text[Prev_Pos(f, p)] == ' ') p = Prev_Pos(f, p);
    while (p > First_Pos(f) && f.text[Prev_Pos(f, p)] != ' ') p = Prev_Pos(f, p);
    pos = p;
  }

  void Word_Right() {
    const TField& f = F();
    // Over the rest of the word and the blanks behind it: in "ab cd" from the a to position 3.
    // Both loops halt at the last editable position.
    int p = pos;
    while (p < Last_Pos(f) && f.text[p] != ' ') p = Next_Pos(f, p);
    while (p < Last_Pos(f) && f.text[p] == ' ') p = Next_Pos(f, p);
    pos = p;
  }

  // The word right of the cursor and the blanks after it.
  void Delete_Word() {
    TField& f = F();
    auto s = Slots(f);
    auto k = std::find(s.begin(), s.end(), pos);
    // The count is taken before anything moves; then that many characters are deleted at the same
    // position, because the rest slides left. In "ab cd" from 0, n is 3 and "cd" remains. Trailing
    // blanks are not counted.
    int n = 0;
    while (k != s.end() && f.text[*k] != ' ') ++k, ++n;
    while (k != s.end() && f.text[*k] == ' ' && std::any_of(k, s.end(), [&](int p) { return f.text[p] != ' '; }))
      ++k, ++n;
    for (int i = 0; i < n; ++i) Delete_At(f, pos);
  }

  void Clear_To_End() {
    TField& f = F();
    for (int p = pos; p < f.width; ++p)
      if (Editable(f, p)) f.text[p] = ' ';
  }

  void Undo() {
    F().text = undo;
    pos = First_Pos(F());
  }

  // Ctrl-R and Ctrl-C: to the first or the last field.
  void Jump(int target) {
    if (target != cur) Go(target, Form_Done);
  }

  void Edit_Memo() {
    TField& f = F();
    if (f.type != Get_Memo || !Memo_Editor) return;
    Memo_Editor(*Var_String(f.var));
    // The editor has changed the variable itself, so the text is rebuilt: memo for an empty
    // string, MEMO for a filled one.
    F().text = Format(F());
  }

  void Click(const TForm_Key& k) {
    if (k.field == cur) {
      pos = Position_At(F(), k.col);
    } else if (!Fields()[static_cast<size_t>(k.field)].skip) {
      Go(k.field, Form_Done);
      // Go may have been refused or the form may have ended, so the column is used just when the
      // clicked field was really entered.
      if (running && cur == k.field) pos = Position_At(F(), k.col);
    }
  }

  void Function_Key(const TForm_Key& k) {
    // Stores what has been typed so far, so the procedure can see it; the checks of Leave are not
    // run.
    if (F().type != Get_Memo) Parse(F());
    // Called through a copy, so the procedure can assign this key anew while it runs.
    auto proc = Forms.key_table[k.scan];
    PushColors();
    proc();
    PopColors();
    Refresh_All();
    if (Forms.end_request) Finish(Form_Next);
  }

  // The blank of a field with a list of choices steps to the next choice.
  void Next_Choice(uint8_t ch) {
    TField& f = F();
    if (ch != ' ' || f.choices.empty()) return Beep();
    std::string now(Trim(f.text));
    // A text that matches no choice leads to the first one. After the last the list begins again:
    // with three choices (2 + 1) % 3 = 0.
    size_t i = 0;
    while (i < f.choices.size() && f.choices[i] != now) ++i;
    i = i >= f.choices.size() ? 0 : (i + 1) % f.choices.size();
    f.text = f.choices[i];
    f.text.resize(static_cast<size_t>(f.width), ' ');
  }

  void Type(const TForm_Key& k) {
    const uint8_t ch = static_cast<uint8_t>(k.cmd);
    TField& f = F();
    if (f.type == Get_Memo) return Beep();
    if (Has_Function(f, 'M')) return Next_Choice(ch);
    const bool clear = k.first && (f.clear_on_type || Has_Function(f, 'K'));
    // The field is full: a character typed after the last position was
    // filled is refused (it would replace the one just typed there).
    // A field of one position keeps taking the newest character.
    if (k.stayed && !clear && First_Pos(f) != Last_Pos(f)) {
      Beep();
      stayed = true;
      return;
    }
    // Tested for the position where the character will land, the first one if the field is to be
    // cleared. Clearing comes after the test, so a refused key does not wipe the field.
    uint8_t put = Accept(f, clear ? First_Pos(f) : pos, ch);
    if (put == 0) {
      Beep();
      first_key = k.first;  // a refused key does not count as the first one
      return;
    }
    if (clear) {
      f.text = Blank_Text(f);
      pos = First_Pos(f);
    }
    bool ok = true;
    if (Forms.insert_mode)
      ok = Insert_At(f, pos, put);
    else
      f.text[pos] = static_cast<char>(put);
    if (!ok) return Beep();
    // Without a later editable position the cursor stays on the character just typed, and stayed
    // tells the next Type or Backspace so.
    stayed = Next_Pos(f, pos) == pos;
    pos = Next_Pos(f, pos);
  }

  void Handle(const TForm_Key& k) {
    switch (k.cmd) {
      // in the field
      case C_BACKSPACE: return Backspace(k);
      case C_CTRL_S: return Left();
      case C_CTRL_D: pos = Next_Pos(F(), pos); return;
      case C_CTRL_K: pos = First_Pos(F()); return;
      case C_CTRL_O: pos = Last_Text_Pos(F()); return;
      case C_CTRL_A: return Word_Left();
      case C_CTRL_F: return Word_Right();
      case C_CTRL_G:
        if (Editable(F(), pos)) Delete_At(F(), pos);
        return;
      case C_CTRL_T: return Delete_Word();
      case C_CTRL_Y: return Clear_To_End();
      case C_CTRL_U: return Undo();
      case C_CTRL_V: Forms.insert_mode = !Forms.insert_mode; return;
      case C_CTRL_L: return Edit_Memo();
      // to another field
      case C_CTRL_E: return Go(Step(cur, -1), Form_Previous);
      // On the last open field Enter, Down and Tab end the form with Form_Done.
      case C_CTRL_X:
      case C_ENTER: return Go(Step(cur, 1), Form_Done);
      case C_CTRL_R: return Jump(Step(-1, 1));
      case C_CTRL_C: return Jump(Step(Count(), -1));
      case Cmd_Click: return Click(k);
      // out of the form
      case C_CTRL_W: return End_With(Form_Done);
      case Cmd_PgDn:
      case C_CTRL_N: return End_With(Form_Next);
      case Cmd_PgUp: return End_With(Form_Previous);
      case C_CTRL_Q: return End_With(Form_Quit);
      case Cmd_Right_Click:
      case C_ESC:
        // Without escape_allowed both Escape and the right button are ignored.
        if (Forms.escape_allowed) End_With(Form_Escape);
        return;
      case Cmd_Function: return Function_Key(k);
      default:
        if (k.cmd >= 32 && k.cmd < 256)
          Type(k);
        else
          first_key = k.first;  // a key without meaning keeps the clearing armed
        return;
    }
  }
};

}  // namespace

// Runs the form on the top level until Finish is called and returns its code. The mouse frame,
// cursor shape and end_request are saved first and put back last, so a form opened from a check
// procedure or form key does not end or disturb the outer one.
int ReadFields() {
  TForm_Run run;
  run.level = Forms.levels.size() - 1;
  // Returns before PushMouse, so this way out has nothing to undo.
  if (run.Fields().empty()) return Form_Done;
  const bool outer_end_request = Forms.end_request;
  Forms.end_request = false;
  const auto shape = Scr.cursor;

  PushMouse();
  AddArea(1, 1, Screen_Columns, ::Screen_Rows(), 1, Mask_Right_Down);
  for (int i = 0; i < run.Count(); ++i) {
    const TField& f = run.Fields()[static_cast<size_t>(i)];
    // Fields hold screen coordinates, areas count from the output window: with win_x1 at 11 a
    // field starting at 15 gets x1 = 5.
    int x1 = f.start - Scr.win_x1 + 1, y = f.row - Scr.win_y1 + 1;
    AddArea(x1, y, x1 + f.width - 1, y, 1000 + i, Mask_Left_Down);
  }
  ActivateAreas();
  for (auto& f : run.Fields()) Show_Field(f, f.field_attr);

  int start = std::clamp(Forms.levels[run.level].start_field, 0, run.Count() - 1);
  // If the start field and those after it are skipped, the search begins again at the first field;
  // if that fails too, the loop does not run and the result stays Form_Done.
  if (run.Fields()[static_cast<size_t>(start)].skip) start = run.Step(start, 1);
  if (start < 0) start = run.Step(-1, 1);
  run.running = start >= 0;
  if (run.running) run.Enter(start);

  while (run.running) {
    run.Show_Current();
    TEvent ev;
    WaitEvent(ev);
    TForm_Key k;
    if (run.Decode(ev, k)) run.Handle(k);
  }

  // the last look of the form: every field in the normal colours
  for (auto& f : Forms.levels[run.level].fields) Show_Field(f, f.prompt_attr);
  // The declarations are used up here: a form must be declared again with SayGet before the next
  // ReadFields.
  Forms.levels[run.level].fields.clear();
  Forms.levels[run.level].start_field = 0;
  Forms.end_request = outer_end_request;
  Set_Cursor_Shape(shape);
  PopMouse();
  return run.result;
}
