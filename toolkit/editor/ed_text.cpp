// The document: lines, the block that follows the text, and the editing
// operations of the keys.
#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/editor/ed_internal.h"

namespace ed {

// The editor that all functions here work on; it must be set before any of them is called. Lines
// and columns count from 1.
TEdit* E = nullptr;

// Rounds up to a multiple of 16: 0 stays 0, 1 gives 16, 17 gives 32. E->used is the sum of these
// sizes.
long Stored(const std::string& s) { return static_cast<long>((s.size() + 15) / 16 * 16); }

// Moves a block point for an insertion of `parts` at p.  A begin moves with
// text inserted at its place; an (exclusive) end stays before it.  The end
// of a line (column 255) stays the end of the line its text goes to.
void Shift_Insert(TPos& q, TPos p, const std::vector<std::string>& parts, bool is_begin) {
  if (q.line == 0) return;
  int k = static_cast<int>(parts.size()) - 1;
  if (q.line == p.line && (q.col > p.col || (is_begin && q.col == p.col))) {
    if (k == 0)
      q.col = std::min(255, q.col + static_cast<int>(parts[0].size()));
    else {
      q.line += k;
      // The point keeps its distance from p behind the last part: column 12, p at 10 and a last
      // part of three characters give 12 - 10 + 1 + 3 = 6.
      q.col = q.col >= 255 ? 255 : std::min(255, q.col - p.col + 1 + static_cast<int>(parts[k].size()));
    }
  } else if (q.line > p.line) {
    q.line += k;
  }
}

// The counterpart of Shift_Insert for the deletion of [a, b). Points inside fall back to a, points
// behind b on its line move along with the joined text, and lower ones only change line.
void Shift_Delete(TPos& q, TPos a, TPos b) {
  if (q.line == 0 || q <= a) return;
  if (q < b) {
    q = a;
  } else if (q.line == b.line) {
    // With a = (2,4) and b = (3,6), the point (3,9) becomes (2,7).
    q = TPos{a.line, q.col >= 255 ? 255 : std::min(255, a.col + q.col - b.col)};
  } else {
    q.line -= b.line - a.line;
  }
}

int Count() { return static_cast<int>(E->lines.size()); }
// The reference is no longer valid once lines are inserted or erased, so callers that do so must
// copy first.
std::string& Line(int n) { return E->lines[static_cast<size_t>(n - 1)]; }
int Len(int n) { return static_cast<int>(Line(n).size()); }

// Changes to existing lines go through here so that E->used stays right; the old size has to be
// taken before the move.
void Set_Line(int n, std::string s) {
  auto& l = Line(n);
  E->used += Stored(s) - Stored(l);
  l = std::move(s);
}

long Free_Memory() { return Editor_Config.memory - E->used - 4 * E->limit; }

void Mark_Modified() {
  E->modified = true;
  E->text_changed = true;
}

std::string Rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool Has_Soft(const std::string& s) { return !s.empty() && static_cast<uint8_t>(s.back()) == Soft_End; }

// Length without the soft line end. With wrapping off the mark counts as an ordinary character.
int Line_End(int n) {
  int len = Len(n);
  if (Editor_Config.wrap && Has_Soft(Line(n))) --len;
  return len;
}

void Pad_To(int n, int len) {
  if (Len(n) < len) {
    std::string s = Line(n);
    s.resize(static_cast<size_t>(len), ' ');
    Set_Line(n, std::move(s));
  }
}

bool Block_Valid() { return E->bb.line > 0 && E->be.line > 0 && E->bb < E->be; }
// Needed after every change of bb or be, since E->block decides whether a block is shown and can
// be copied or deleted.
void Check_Block() { E->block = Block_Valid(); }

// Each part after the first starts a new line, and the text right of p ends up behind the last
// part: "abcdef" at column 4 with {"X", "Y"} becomes "abcX" and "Ydef". Line length and line limit
// are not checked here; callers have to do that.
void Insert_At(TPos p, const std::vector<std::string>& parts) {
  if (parts.empty()) return;
  std::string s = Line(p.line);
  size_t c = static_cast<size_t>(p.col - 1);
  // Beyond the line's end the gap is filled with blanks, except for a plain line break, which
  // would only leave trailing blanks.
  if (s.size() < c) {
    if (parts.size() == 1 || !parts[0].empty())
      s.resize(c, ' ');
    else
      c = s.size();
  }
  std::string left = s.substr(0, c), right = s.substr(c);
  size_t k = parts.size() - 1;
  if (k == 0) {
    Set_Line(p.line, left + parts[0] + right);
  } else {
    std::vector<std::string> added(parts.begin() + 1, parts.end());
    added.back() += right;
    // New lines do not pass through Set_Line, so their sizes are added here.
    for (auto& a : added) E->used += Stored(a);
    Set_Line(p.line, left + parts[0]);
    // As lines count from 1, index p.line is the place just after line p.line.
    E->lines.insert(E->lines.begin() + p.line, added.begin(), added.end());
  }
  Shift_Insert(E->bb, p, parts, true);
  Shift_Insert(E->be, p, parts, false);
  Check_Block();
  Mark_Modified();
}

// Removes [a, b) and joins what is left on line a.line. An empty or reversed range changes nothing
// and does not mark the document as modified.
void Delete_Range(TPos a, TPos b) {
  if (b.line > Count()) b = TPos{Count(), Len(Count()) + 1};
  if (!(a < b)) return;
  std::string s1 = Line(a.line);
  const std::string& s2 = Line(b.line);
  std::string before = s1.substr(0, std::min(s1.size(), static_cast<size_t>(a.col - 1)));
  std::string after = static_cast<size_t>(b.col - 1) < s2.size() ? s2.substr(static_cast<size_t>(b.col - 1)) : "";
  // Text that moves up must land at column a.col: "abc" with a.col = 6 and "xy" gives "abc  xy".
  // Without such text no blanks are added.
  if (!after.empty() && before.size() < static_cast<size_t>(a.col - 1)) before.resize(static_cast<size_t>(a.col - 1), ' ');
  // Has to happen before the erase, while the lines still exist; a.line itself is accounted for by
  // Set_Line.
  for (int n = a.line + 1; n <= b.line; ++n) E->used -= Stored(Line(n));
  E->lines.erase(E->lines.begin() + a.line, E->lines.begin() + b.line);
  Set_Line(a.line, before + after);
  Shift_Delete(E->bb, a, b);
  Shift_Delete(E->be, a, b);
  Check_Block();
  Mark_Modified();
}

// The block's end as a real position: one below the document becomes the end of the last line.
TPos Block_Stop() {
  TPos b = E->be;
  if (b.line > Count()) return TPos{Count(), Len(Count()) + 1};
  // A line read from a file can hold 255 characters.
  if (b.col >= 255) b.col = std::max(b.col, Len(b.line) + 1);
  return b;
}

// Returns the block in the form Insert_At takes: one part more than there are line breaks. Whole
// lines keep their soft line end.
std::vector<std::string> Block_Parts() {
  std::vector<std::string> parts;
  TPos a = E->bb, b = Block_Stop();
  auto piece = [](int n, int from, int to) {  // columns [from, to)
    const std::string& s = Line(n);
    // Both ends are held to the line's length, so a block reaching past the text yields only what
    // is there.
    size_t f = std::min(s.size(), static_cast<size_t>(from - 1));
    size_t t = std::min(s.size(), static_cast<size_t>(std::max(to - 1, 0)));
    return t > f ? s.substr(f, t - f) : std::string();
  };
  if (a.line == b.line) {
    parts.push_back(piece(a.line, a.col, b.col));
  } else {
    // 256 is one past the longest line of 255, so this takes everything up to the line's end.
    parts.push_back(piece(a.line, a.col, 256));
    for (int n = a.line + 1; n < b.line; ++n) parts.push_back(Line(n));
    parts.push_back(piece(b.line, 1, b.col));
  }
  return parts;
}

long Parts_Chars(const std::vector<std::string>& parts) {
  long n = 0;
  for (auto& p : parts) n += static_cast<long>(p.size());
  return n;
}

bool Is_Word_Char(uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    // The German umlauts and sharp s in code page 437; other accented letters end a word.
    case 0x84: case 0x94: case 0x81: case 0x8E: case 0x99: case 0x9A: case 0xE1:
      return true;
    default:
      return false;
  }
}

bool Is_Delimiter(uint8_t c) {
  // The gaps in these ranges are digits, letters and the underscore; codes from 128 up are not
  // delimiters either.
  return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 || (c >= 123 && c <= 127);
}

uint8_t Upper_Char(uint8_t c) { return cp437::Upper(c); }

std::string Upper(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    // Sharp s becomes two letters, so the result can be longer than s and its positions need not
    // match.
    if (c == 0xE1)
      r += "SS";
    else
      r += static_cast<char>(Upper_Char(c));
  }
  return r;
}

// ---------------------------------------------------------------- typing

void Type_Char(uint8_t ch, bool literal) {
  if (ch == 127 && !literal) {
    Delete_Left();
    return;
  }
  int n = E->line;
  if (E->col >= 255 || Len(n) >= 255) {
    Tones();
    return;
  }
  std::string t = Line(n);
  bool soft = Editor_Config.wrap && Has_Soft(t);
  // Taken off so that the character is placed against the real text, and put back below.
  if (soft) t.pop_back();
  size_t c = static_cast<size_t>(E->col - 1);
  if (t.size() < c) t.resize(c, ' ');
  // Overwriting replaces a character; beyond the line's end it adds one.
  bool inserted = E->insert || c >= t.size();
  if (inserted)
    t.insert(c, 1, static_cast<char>(ch));
  else
    t[c] = static_cast<char>(ch);
  // A blank typed at the end is trimmed again and only the cursor moves on; the resize above fills
  // the gap when the next character comes. The wrapping below recognises a typed blank by this.
  t = Rtrim(std::move(t));
  if (soft) t += static_cast<char>(Soft_End);
  if (t.size() > 255) t.resize(255);
  Set_Line(n, std::move(t));
  // Overwriting shifts nothing, so the block points move only for an added character.
  if (inserted) {
    TPos p{n, E->col};
    std::vector<std::string> one{std::string(1, static_cast<char>(ch))};
    Shift_Insert(E->bb, p, one, true);
    Shift_Insert(E->be, p, one, false);
    Check_Block();
  }
  ++E->col;
  Mark_Modified();

  if (Editor_Config.wrap && E->col >= Editor_Config.wrap_width) {
    const std::string& s = Line(n);
    int text_len = Line_End(n);
    if (E->col - 1 > text_len) {  // a blank was typed: break at the cursor
      New_Line();
      return;
    }
    // Index of the character just typed; from here the search goes back to the last blank.
    int i = E->col - 2;
    while (i >= 0 && s[static_cast<size_t>(i)] != ' ') --i;
    if (i < 0) {
      New_Line();
    } else {
      // The line breaks behind the blank and the cursor keeps its distance. "eins zwei" with a
      // width of 10: the cursor is at 10, the break at 6, the offset 4, so it ends up at column 5
      // behind "zwei".
      int at = E->col, offset = E->col - (i + 2);
      E->col = i + 2;
      E->col = New_Line() ? E->col + offset : at;  // refused: the cursor stays
    }
  }
}

// Inserts whatever the insert mode and never wraps; what is pushed beyond column 255 is lost.
void Insert_Text(const std::string& text) {
  int n = E->line;
  std::string s = Line(n);
  size_t c = static_cast<size_t>(E->col - 1);
  if (s.size() < c) s.resize(c, ' ');
  s.insert(c, text);
  if (s.size() > 255) s.resize(255);
  Set_Line(n, std::move(s));
  TPos p{n, E->col};
  std::vector<std::string> one{text};
  Shift_Insert(E->bb, p, one, true);
  Shift_Insert(E->be, p, one, false);
  Check_Block();
  E->col = std::min(255, E->col + static_cast<int>(text.size()));
  Mark_Modified();
}

// Returns false only when a line would have to be added at the limit; nothing has changed then.
// Type_Char relies on this to put the cursor back.
bool New_Line() {
  bool at_last = E->line >= Count();
  if ((E->insert || at_last) && Count() >= E->limit) {
    Error_Box("Dokument kann bis zu "_cp + std::to_string(E->limit) + " Zeilen enthalten."_cp);
    return false;
  }
  // Overwriting splits nothing: the cursor goes to the next line, and one is added only after the
  // last. An empty line takes no space, so E->used stays as it is.
  if (!E->insert) {
    if (at_last) {
      E->lines.emplace_back();
      Mark_Modified();
    }
    ++E->line;
    E->col = 1;
    return true;
  }
  int n = E->line;
  // The break goes in at the line's end when the cursor stands beyond it;
  // block points between the line's end and the cursor stay on this line.
  Insert_At(TPos{n, E->col}, {std::string(), std::string()});
  std::string left = Rtrim(Line(n));
  if (static_cast<int>(left.size()) < Len(n)) Set_Line(n, left);
  E->line = n + 1;
  E->col = 1;
  // The new line takes over the indentation: "   abc def" broken before "def" gives "   def" with
  // the cursor at column 4. If the new line is empty, only the cursor is indented.
  size_t first = left.find_first_not_of(' ');
  if (first != std::string::npos && first > 0) {
    if (!Line(n + 1).empty()) Insert_At(TPos{n + 1, 1}, {std::string(first, ' ')});
    E->col = static_cast<int>(first) + 1;
  }
  return true;
}

void Delete_Char() {
  int n = E->line;
  int end = Line_End(n);
  if (E->col > end) {
    if (n >= Count()) return;
    // Delete_Range fills the gap up to the cursor, so the joined text starts behind the cursor's
    // column, not behind the line's end.
    int base = std::max(end, E->col - 1);
    if (base + Len(n + 1) > Max_Line) {
      Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
      return;
    }
    // Drops the soft line end, which would otherwise land in the middle of the joined line.
    if (Len(n) > end) Set_Line(n, Line(n).substr(0, static_cast<size_t>(end)));
    Delete_Range(TPos{n, E->col}, TPos{n + 1, 1});
    return;
  }
  Delete_Range(TPos{n, E->col}, TPos{n, E->col + 1});
}

void Delete_Left() {
  if (E->line == 1 && E->col == 1) return;
  if (E->col == 1) {
    --E->line;
    // Just behind the text of the line above, where Delete_Char joins the two lines.
    E->col = Line_End(E->line) + 1;
    Delete_Char();
    return;
  }
  --E->col;
  // Beyond the text there is nothing to delete, so only the cursor moves.
  if (E->col <= Line_End(E->line)) Delete_Range(TPos{E->line, E->col}, TPos{E->line, E->col + 1});
}

void Delete_Word() {
  int n = E->line;
  int end = Line_End(n);
  const std::string& s = Line(n);
  if (s.empty()) {
    Delete_Line();
    return;
  }
  if (E->col > end) {
    Delete_Char();
    return;
  }
  // On a blank the whole run of blanks goes. Otherwise the character under the cursor goes in any
  // case, along with the word characters after it, so at "(" in "(abc)" the deletion covers
  // "(abc".
  int i = E->col - 1;
  int j = i;
  if (s[static_cast<size_t>(i)] == ' ') {
    while (j < end && s[static_cast<size_t>(j)] == ' ') ++j;
  } else {
    ++j;
    while (j < end && Is_Word_Char(static_cast<uint8_t>(s[static_cast<size_t>(j)]))) ++j;
  }
  Delete_Range(TPos{n, E->col}, TPos{n, j + 1});
}

void Delete_Line() {
  int n = E->line;
  // The last line is only emptied, so the document never loses its final line here.
  if (n >= Count())
    Delete_Range(TPos{n, 1}, TPos{n, Len(n) + 1});
  else
    Delete_Range(TPos{n, 1}, TPos{n + 1, 1});
  // Delete_Range does not mark anything when the last line was already empty.
  Mark_Modified();
  E->col = 1;
}

// Moves to the start of the next word in the line above: with "ab  cd" there, column 1 leads to
// column 5. Without such a word nothing happens.
void Tab() {
  if (E->line == 1) return;
  const std::string& above = Line(E->line - 1);
  size_t i = static_cast<size_t>(E->col - 1);
  while (i < above.size() && above[i] != ' ') ++i;
  while (i < above.size() && above[i] == ' ') ++i;
  if (i >= above.size()) return;
  int target = static_cast<int>(i) + 1;
  // In insert mode the text at the cursor is pushed along by blanks, as far as the maximum length
  // allows; otherwise only the cursor moves.
  if (E->insert && E->col <= Len(E->line)) {
    int room = Max_Line - Len(E->line);
    int n = std::min(target - E->col, room);
    if (n > 0) Insert_At(TPos{E->line, E->col}, {std::string(static_cast<size_t>(n), ' ')});
    E->col += std::max(n, 0);
  } else {
    E->col = target;
  }
}

void Word_Left() {
  if (E->col == 1) {
    if (E->line > 1) {
      --E->line;
      // Stops on the last character of the line above, not behind it.
      E->col = std::max(1, Line_End(E->line));
    }
    return;
  }
  int end = Line_End(E->line);
  if (E->col > end) {
    E->col = std::max(1, end);
    return;
  }
  const std::string& s = Line(E->line);
  // Starts left of the cursor, skips blanks, then goes back to the start of the word: in "ab cd",
  // column 4 leads to column 1.
  int i = E->col - 2;
  while (i > 0 && s[static_cast<size_t>(i)] == ' ') --i;
  while (i > 0 && s[static_cast<size_t>(i - 1)] != ' ') --i;
  E->col = i + 1;
}

void Word_Right() {
  int end = Line_End(E->line);
  // Stays 0 when the cursor is behind the text, which leads to the next line below.
  int c = 0;
  if (E->col <= end) {
    const std::string& s = Line(E->line);
    int i = E->col - 1;
    while (i < end && s[static_cast<size_t>(i)] != ' ') ++i;
    while (i < end && s[static_cast<size_t>(i)] == ' ') ++i;
    // After the last word this is the column behind the text: in "ab cd", column 1 leads to 4,
    // then to 6, and only then to the next line.
    c = i + 1;
    if (Editor_Config.wrap) c = std::min(c, std::max(E->col, Editor_Config.wrap_width));
  }
  // At the end of the line, and where the wrap width holds the cursor back
  // (a line as long as the width or longer), the next word is on the next line.
  if (c <= E->col) {
    if (E->line < Count()) {
      ++E->line;
      E->col = 1;
    }
    return;
  }
  E->col = c;
}

// ---------------------------------------------------------------- blocks

void Block_Begin() {
  E->bb = TPos{E->line, E->col};
  Check_Block();
}

void Block_End() {
  // At column 1 of a line after the first the block ends with the line
  // before, its line break left out.
  if (E->col == 1 && E->line > 1)
    E->be = TPos{E->line - 1, 255};
  else
    E->be = TPos{E->line, E->col};
  Check_Block();
}

namespace {
// Length of the line that deleting the block leaves where it was.
int Joined_Length(TPos a, TPos b) {
  if (b.line > Count()) b = TPos{Count(), Len(Count()) + 1};
  int after = std::max(0, Len(b.line) - (b.col - 1));
  int before = std::min(Len(a.line), a.col - 1);
  // Delete_Range pads up to a.col when text follows, so the full column counts even if line a is
  // shorter.
  if (after > 0) before = a.col - 1;
  return before + after;
}
}  // namespace

void Copy_Block(bool move) {
  if (!E->block || !E->insert) return;
  TPos p{E->line, E->col};
  // A target inside the block is refused; exactly at its begin or end is allowed.
  if (E->bb < p && p < E->be) return;
  auto parts = Block_Parts();
  int k = static_cast<int>(parts.size()) - 1;
  // A move must also fit for a moment with both copies present, because the old text is deleted
  // only after the insertion.
  if (Count() + k > E->limit || Parts_Chars(parts) > Free_Memory() - 3000) {
    Error_Box("Block zu lang."_cp);
    return;
  }
  int left = E->col - 1;
  int right = std::max(0, Len(E->line) - left);
  // One part lengthens a single line. With several, the first joins the text left of the cursor
  // and the last the text right of it, so two lines are checked.
  bool too_long = k == 0 ? left + static_cast<int>(parts[0].size()) + right > Max_Line
                         : left + static_cast<int>(parts[0].size()) > Max_Line ||
                               static_cast<int>(parts[static_cast<size_t>(k)].size()) + right > Max_Line;
  if (!too_long && move) too_long = Joined_Length(E->bb, Block_Stop()) > Max_Line;
  if (too_long) {
    Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
    return;
  }
  // A move keeps the line count and changes only the lines lo..hi; when the
  // copy lands on a line of the block's old place, the join there is known
  // only afterwards, and an over-long result is taken back.
  int lo = std::min(p.line, E->bb.line), hi = std::min(Count(), std::max(p.line, E->be.line));
  struct {
    std::vector<std::string> lines;
    TPos bb, be;
    bool block = false, modified = false, changed = false;
    int count = 0;
  } undo;
  if (move) {
    undo.lines.assign(E->lines.begin() + (lo - 1), E->lines.begin() + hi);
    undo.bb = E->bb;
    undo.be = E->be;
    undo.block = E->block;
    undo.modified = E->modified;
    undo.changed = E->text_changed;
    undo.count = Count();
  }
  Insert_At(p, parts);
  // Insert_At has shifted the points, so they still enclose the original text; they must be read
  // before they are set to the copy.
  TPos old_b = E->bb, old_e = Block_Stop();
  E->bb = p;
  E->be = k == 0 ? TPos{p.line, p.col + static_cast<int>(parts[0].size())}
                 : TPos{p.line + k, static_cast<int>(parts[static_cast<size_t>(k)].size()) + 1};
  if (move) {
    // Also shifts bb and be, so they go on enclosing the copy when the old text lay before it.
    Delete_Range(old_b, old_e);
    // Lines that were already longer than Max_Line do not count against the move; only a result
    // longer than any of them is taken back.
    size_t longest = Max_Line;
    for (auto& l : undo.lines) longest = std::max(longest, l.size());
    bool over = false;
    for (int n = lo; n <= hi && Count() == undo.count; ++n) over = over || Line(n).size() > longest;
    if (over) {
      // With the same line count, lo..hi are the same places as before, so writing the saved lines
      // back restores text and E->used.
      for (int n = lo; n <= hi; ++n) Set_Line(n, std::move(undo.lines[static_cast<size_t>(n - lo)]));
      E->bb = undo.bb;
      E->be = undo.be;
      E->block = undo.block;
      E->modified = undo.modified;
      E->text_changed = undo.changed;
      Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
      return;
    }
  }
  Check_Block();
  E->line = E->bb.line;
  E->col = E->bb.col;
}

void Delete_Block() {
  if (!E->block) return;
  // Checked before anything is changed, so a refused deletion leaves text and block as they were.
  if (Joined_Length(E->bb, Block_Stop()) > Max_Line) {
    Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
    return;
  }
  TPos a = E->bb;
  Delete_Range(E->bb, Block_Stop());
  E->line = a.line;
  E->col = a.col;
  E->bb = E->be = TPos{};
  E->block = false;
}

}  // namespace ed
