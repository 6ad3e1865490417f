// Find and replace, printing, reformatting, window moving and sizing, help.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/boxes.h"
#include "toolkit/forms.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;
using namespace ed;

namespace {

// Skips blanks, '+' and '$' wherever they stand and stops at the first other non-digit, so "$1 2x"
// gives 12, while "-5" and an empty string give 0. Capping at 100000 in each step keeps a long row
// of digits from overflowing.
long Number(const std::string& s) {
  long n = 0;
  for (unsigned char c : s) {
    if (c == ' ' || c == '+' || c == '$') continue;
    if (c < '0' || c > '9') break;
    n = std::min(n * 10 + (c - '0'), 100000L);
  }
  return n;
}

// ------------------------------------------------------------ matching

// The line upper-cased (ß as SS) with the original index of every byte.
struct TFolded {
  std::string text;
  // Parallel to text, one entry per folded byte: "aßb" folds to "ASSB" with the indices 0, 1, 1,
  // 2.
  std::vector<int> from;
};

// With `upper` false the text is copied unchanged and the indices simply count up, so the matching
// needs no second path for exact case.
TFolded Fold(const std::string& s, bool upper) {
  TFolded f;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    if (upper && c == 0xE1) {
      f.text += "SS";
      f.from.push_back(static_cast<int>(i));
      f.from.push_back(static_cast<int>(i));
    } else {
      f.text += static_cast<char>(upper ? Upper_Char(c) : c);
      f.from.push_back(static_cast<int>(i));
    }
  }
  return f;
}

struct TMatch {
  int begin, end;  // original indices [begin, end)
};

// All occurrences in a line, left to right, that start at or after `from`
// and before `before`; the whole-word test applied when asked.
std::vector<TMatch> Matches(const std::string& line, const std::string& pat, bool upper, bool words, int from,
                            int before) {
  std::vector<TMatch> out;
  // An empty pattern would be found at each position of the line, so it counts as no match.
  if (pat.empty()) return out;
  TFolded f = Fold(line, upper);
  std::string p = upper ? Upper(pat) : pat;
  size_t pos = 0;
  while ((pos = f.text.find(p, pos)) != std::string::npos) {
    size_t last = pos + p.size() - 1;
    int b = f.from[pos], e = f.from[last] + 1;
    // Both S of a folded ß share one original index. A match that starts or ends between them
    // would cover half a byte of the real line, so it is dropped: "S" is not found in "ß", but
    // "SS" is.
    bool split = (pos > 0 && f.from[pos - 1] == b) || (last + 1 < f.from.size() && f.from[last + 1] == e - 1);
    bool ok = !split && b >= from && b < before;
    if (ok && words) {
      // The neighbours are looked up in the original line, not the folded one, and either end of
      // the line serves as a delimiter.
      bool left = b == 0 || Is_Delimiter(static_cast<uint8_t>(line[static_cast<size_t>(b - 1)]));
      bool right = e >= static_cast<int>(line.size()) || Is_Delimiter(static_cast<uint8_t>(line[static_cast<size_t>(e)]));
      ok = left && right;
    }
    if (ok) out.push_back(TMatch{b, e});
    // Stepping by one byte rather than by the pattern's length also finds overlapping occurrences:
    // "aa" in "aaa" gives starts 0 and 1. The caller takes one match and asks again with new
    // bounds, so overlaps are not replaced twice.
    ++pos;
  }
  return out;
}

// The replace question in the status line; the cursor alternates between the
// occurrence and the end of the question until a key comes.
char Ask_Replace(int line, const TMatch& m) {
  // Match indices count from 0, editor columns from 1.
  E->col = m.begin + 1;
  Draw_All();
  std::string head = "\"" + Editor_Config.search + "\"" + " gefunden auf Zeile " + std::to_string(line);
  size_t room = static_cast<size_t>(std::max(Text_Width() - 13, 0));
  if (head.size() > room) head.resize(room);
  std::string q = head + " Ersetzen [J/N/V] ? ";
  Draw_Status_Text(q, Color(2));
  int qx = E->tx1 + std::min(static_cast<int>(q.size()), Text_Width() - 1);
  bool on_text = true;
  for (int i = 0;; ++i) {
    if (on_text)
      Place_Cursor();
    else
      Set_Cursor(qx, E->status_row);
    TEvent ev;
    // Each timeout moves the cursor to the other place. After 4000 rounds the alternation ends and
    // the loop relies on Read_Event alone.
    bool got = i < 4000 ? Read_Event_Timeout(ev, 300) : (ev = Read_Event(), true);
    if (!got) {
      on_text = !on_text;
      continue;
    }
    if (ev.kind != TEvent::Key) continue;
    char c = static_cast<char>(Upper_Char(ev.ch));
    // Escape is reported as 'Q', so the caller has a single answer for stopping. Keys other than
    // these are ignored and the question stays.
    if (c == 'J' || c == 'N' || c == 'V' || c == 'Q' || ev.ch == 27) return ev.ch == 27 ? 'Q' : c;
  }
}

}  // namespace

// Kind 1 finds, kind 2 replaces. A repeat asks nothing and takes the kind, texts and options from
// Editor_Config, where the last prompted run left them.
void Find_Replace(int kind, bool repeat) {
  if (!E) return;
  if (repeat) kind = Editor_Config.last_kind;
  if (kind != 1 && kind != 2) return;
  if (kind == 2 && E->noedit) return;
  if (!repeat) {
    std::string s = Editor_Config.search;
    if (!Prompt("Suche:", s)) return;
    // Each answer is stored as soon as it is given. Cancelling at the replacement prompt therefore
    // keeps the new search text but leaves last_kind as it was.
    Editor_Config.search = s;
    if (kind == 2) {
      std::string r = Editor_Config.replace;
      if (!Prompt("Ersetzen:", r)) return;
      Editor_Config.replace = r;
    }
    std::string o = Editor_Config.options;
    Prompt("Wahl (BCGNUW):", o);
    Editor_Config.options = Upper(o);
    Editor_Config.last_kind = kind;
  }
  const std::string& opt = Editor_Config.options;
  bool back = opt.find('B') != std::string::npos, count_it = opt.find('C') != std::string::npos,
       global = opt.find('G') != std::string::npos, no_ask = opt.find('N') != std::string::npos,
       upper = opt.find('U') != std::string::npos, words = opt.find('W') != std::string::npos;
  // Digits in the options override the limit that G sets, even when other letters stand between
  // them: "G5" stops after 5 occurrences, "1U2" after 12, and "0" is raised to 1.
  long limit = global ? 32767 : 1;
  std::string digits;
  for (char c : opt)
    if (c >= '0' && c <= '9') digits += c;
  if (!digits.empty()) limit = std::max(1L, Number(digits));
  const std::string& pat = Editor_Config.search;
  const std::string& rep = Editor_Config.replace;

  int n = E->line, from = E->col - 1;
  bool whole_first = false;
  // G starts at the first line, or at the last one when searching backwards, and takes that line
  // whole. A repeated G goes on from the cursor instead, or it would begin at the same end of the
  // text again.
  if (global && !repeat) {
    n = back ? Count() : 1;
    whole_first = true;
  }
  long count = 0;
  bool stop = false;
  for (bool first = true; !stop && n >= 1 && n <= Count(); first = false, n += back ? -1 : 1) {
    // Bounds for the start of a match, counted from 0: lo is included, hi is not. They are
    // narrowed on the cursor's line and after each occurrence.
    int lo = 0, hi = 256;
    if (first && !whole_first) {
      if (back)
        hi = from;  // before the cursor
      else
        lo = from;
    }
    // Occurrences are taken one at a time: a replacement changes the line.
    for (;;) {
      auto ms = Matches(Line(n), pat, upper, words, lo, hi);
      if (ms.empty()) break;
      TMatch m = back ? ms.back() : ms.front();
      ++count;
      E->line = n;
      if (kind == 1) {
        // The cursor is left where a repeat will not find the same occurrence. For a match over
        // indices 4 to 6 a forward search stops at column 8, so the next one starts at index 7; a
        // backward search stops at column 5, so the next one looks below index 4.
        E->col = back ? m.begin + 1 : std::min(255, m.end + 1);
        stop = true;
        break;
      }
      char a = no_ask ? 'J' : Ask_Replace(n, m);
      if (a == 'Q') {
        stop = true;
        break;
      }
      // 'V' accepts this occurrence and those that follow without asking again.
      if (a == 'V') {
        no_ask = true;
        a = 'J';
      }
      // These hold when the occurrence stays as it is: the search goes on behind it, or before it
      // when running backwards.
      int next_lo = m.end, next_hi = m.begin;
      if (a == 'J') {
        // Checked before anything is deleted, so a replacement that does not fit leaves the line
        // untouched and the search moves on.
        if (Len(n) - (m.end - m.begin) + static_cast<int>(rep.size()) > Max_Line) {
          Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
        } else {
          // The range is given in columns from 1 with its end excluded, hence + 1 on both indices.
          // An empty replacement just deletes.
          Delete_Range(TPos{n, m.begin + 1}, TPos{n, m.end + 1});
          if (!rep.empty()) Insert_At(TPos{n, m.begin + 1}, {rep});
          // Going on behind the inserted text keeps the replacement from being searched itself;
          // replacing "a" with "aa" would otherwise keep finding its own output.
          next_lo = m.begin + static_cast<int>(rep.size());
          Mark_Modified();
        }
      }
      E->col = std::min(255, (back ? m.begin : next_lo) + 1);
      if (count >= limit) {
        stop = true;
        break;
      }
      if (back)
        hi = next_hi;
      else
        lo = next_lo;
    }
  }
  Draw_All();
  std::string q = "\"" + pat + "\"";
  if (count == 0) {
    Error_Lines({q + " " + "nicht gefunden" + "."});
  } else if (count_it) {
    std::string times = count == 1 ? " time." : " times.";
    if (kind == 1)
      Error_Lines({"Suche beendet.", q + " gefunden " + std::to_string(count) + times}, true);
    else
      Error_Lines({"Replacing completed.", q + " ersetzt mit \"" + rep + "\" " + std::to_string(count) + times}, true);
  }
}

// ------------------------------------------------------------------ printing

namespace {

// The printer is ready when its setting (as the platform reads it) names a
// file or a program that can be found; one that fails while printing is
// asked about again.
bool Printer_Ready() { return platform::Printer_Available(); }

}  // namespace

void Print_Text(bool block) {
  if (!E) return;
  // Without a marked block, a request to print the block prints the whole document.
  block = block && E->block;
  for (;;) {
    char a = Message(block ? "Markierten Block ausdrucken?" : "Dokument ausdrucken?", "BUTTONS=Ja Nein");
    if (a == 'N' || a == 27) return;
    if (a == 'J') break;
  }
  if (!Printer_Ready()) {
    Error_Box("Drucker nicht bereit ");
    return;
  }
  int first = 1, last = Count();
  if (block) {
    first = E->bb.line;
    last = E->be.col == 1 && E->be.line > E->bb.line ? E->be.line - 1 : std::min(E->be.line, Count());
  }
  Message("Escape-Taste bricht Druckvorgang ab.", std::string(1, '\1'));
  const auto& c = Editor_Config;
  std::string margin_top;
  for (int i = 0; i < c.top_margin; ++i) margin_top += "\r\n";
  std::string out = margin_top;
  std::string left(static_cast<size_t>(std::clamp(c.left_margin, 0, 255)), ' ');
  // Used as a divisor below, so it must not be 0.
  int page = std::max(c.page_lines, 1);
  for (int n = first, k = 1; n <= last; ++n, ++k) {
    std::string l = Line(n);
    // The mark of a soft line break is the last byte of the stored line and must not reach the
    // printer.
    if (Has_Soft(l)) l.pop_back();
    out += left + l + "\r\n";
    // k counts printed lines from 1. With 60 lines a page, 130 lines get form feeds after 60, 120
    // and 130; 120 lines get just two, because both conditions meet in one test on the last line.
    if (k % page == 0 || n == last) out += "\x0C\r\n" + margin_top;
    if (Take_Escape()) break;
  }
  // The job goes out as one string, so a retry sends it again from its first line.
  while (!platform::Print_Text(out)) {
    char a = Message("Drucker nicht bereit ", "BUTTONS=Wiederhoeln oder Abbrechen?");
    if (a == 'A' || a == 27) break;
  }
  Close_Box();
}

void Printer_Settings() {
  if (!E) return;
  auto& c = Editor_Config;
  const char* prompts[4] = {"LPT Drucker-Schnittstelle: ", "Oberkante (Linien).......: ",
                            "Linker Rand (Zeichen)....: ", "Zeilen pro Seite.........: "};
  const char* low[4] = {"1", "0", "0", "1"};
  const char* high[4] = {"3", "99", "99", "99"};
  std::string text = "Druckerparameter;";
  // The message box draws the prompts and the form then lays its fields over them. The two blanks
  // behind each prompt keep room for a two-digit field.
  for (auto p : prompts) text += ";" + std::string(p) + "  ";
  text += "CENTERTEXT";
  int rows = Screen_Rows();
  // The row for message boxes is shared, so it is changed just for this box and put back at once.
  int saved_row = Boxes.message_row;
  Boxes.message_row = (rows - 8) / 2 + 1;
  int y1 = Boxes.message_row;
  Message_Box(text, std::string(1, '\1'));
  Boxes.message_row = saved_row;
  // Has to agree with the width the box gets from its text: a prompt of 27 characters, 2 for the
  // field and 4 for the sides make 33, which puts the left edge at column 25.
  int w = static_cast<int>(std::string(prompts[0]).size()) + 2 + 4;
  int x1 = std::max(1, 41 - w / 2);
  // The fields edit these copies. They go back to the configuration when ReadFields returns 0 or
  // less; with a positive code the old settings stay.
  uint8_t v[4] = {static_cast<uint8_t>(c.lpt), static_cast<uint8_t>(c.top_margin),
                  static_cast<uint8_t>(c.left_margin), static_cast<uint8_t>(c.page_lines)};
  int wx1 = Scr.win_x1, wy1 = Scr.win_y1, wx2 = Scr.win_x2, wy2 = Scr.win_y2;
  // The field positions are screen coordinates, so the output window has to cover the whole screen
  // while the form runs. The caller's window is restored afterwards.
  Set_Output_Window(1, 1, platform::Screen_Columns, rows);
  bool esc = Forms.escape_allowed;
  Forms.escape_allowed = true;
  ReadGets();
  for (int i = 0; i < 4; ++i) {
    // The box's top edge, the title and an empty line come first, so the prompts begin three rows
    // below y1.
    SayGet(x1 + 2, y1 + 3 + i, prompts[i], &v[i], 2, 2);
    SetRange(low[i], high[i]);
    ClearOnType();
  }
  int code = ReadFields();
  CloseGets();
  Forms.escape_allowed = esc;
  Set_Output_Window(wx1, wy1, wx2, wy2);
  Close_Message_Box();
  if (code <= 0) {
    c.lpt = v[0];
    c.top_margin = v[1];
    c.left_margin = v[2];
    c.page_lines = v[3];
  }
}

// ------------------------------------------------------------- reformatting

void Set_Wrap_Width() {
  if (!E) return;
  int width;
  for (;;) {
    std::string v = std::to_string(Editor_Config.wrap_width);
    if (!Prompt("Zeilenumbruchweite (0=Fenster Weite):", v)) return;
    // Text without a leading number reads as 0 and so also means the window's width. Values
    // outside 2 to 128 bring the prompt back.
    long n = Number(v);
    if (n == 0) n = Text_Width();
    if (n >= 2 && n <= 128) {
      width = static_cast<int>(n);
      break;
    }
  }
  // The width is kept even when wrapping is off. With wrapping on, just the paragraph at the
  // cursor is reformatted here, not the whole text.
  Editor_Config.wrap_width = width;
  if (Editor_Config.wrap) Reformat(width, true);
}

namespace {

// The text while it is reformatted: the finished lines 1..n-1 in `done`, the
// line n and those after it in `rest` from index `at` on.  Joining two lines
// and breaking one both happen at line n, so each costs only the strings
// involved and the whole text is reformatted in one pass.
struct TReflow {
  std::vector<std::string> done, rest;
  // Slots of `rest` before this index are used up, and their contents must not be read.
  size_t at = 0;

  int Count() const { return static_cast<int>(done.size() + (rest.size() - at)); }
  int Current() const { return static_cast<int>(done.size()) + 1; }
  // Line n (k 0) or a line after it.
  std::string& Ahead(int k) { return rest[at + static_cast<size_t>(k)]; }
  int Len(int k) { return static_cast<int>(Ahead(k).size()); }
  void Advance() {
    done.push_back(std::move(rest[at]));
    ++at;
  }
  // Line n + 1 becomes part of line n: the joined text goes into its slot.
  void Join(std::string joined) {
    // Needs a line n + 1. One slot is given up without adding to `done`, so Count() falls by one
    // and line n keeps its number.
    rest[at + 1] = std::move(joined);
    ++at;
  }
  // Line n is broken: its first part is finished, the second is line n + 1.
  void Break(std::string first, std::string second) {
    // No slot is used up while `done` grows, so Count() rises by one. Both parts come by value
    // because they are made from the slot that is overwritten here.
    done.push_back(std::move(first));
    rest[at] = std::move(second);
  }
  // Gives the lines back to the editor.
  void Finish() {
    // What lies from `at` on is passed on as it stands, so stopping early loses no lines.
    done.insert(done.end(), std::make_move_iterator(rest.begin() + static_cast<long>(at)),
                std::make_move_iterator(rest.end()));
    long used = 0;
    for (auto& l : done) used += Stored(l);
    E->lines = std::move(done);
    // Recounted from the finished lines, because joins and breaks do not keep the total up to
    // date.
    E->used = used;
  }
};

// Line n + k counts as empty: blank, beyond the text, or after the marked block.
bool Empty_Line(TReflow& t, int k) {
  int n = t.Current() + k;
  // Must come before Ahead(), which does not check its index.
  if (n > t.Count()) return true;
  if (t.Ahead(k).find_first_not_of(' ') == std::string::npos) return true;
  if (E->block) {
    int last = E->be.col == 1 && E->be.line > E->bb.line ? E->be.line - 1 : E->be.line;
    if (n > last) return true;
  }
  return false;
}

// A line without a blank that already fills the width can be neither broken nor joined to the
// next, so it is passed over as it is.
bool Unbreakable(TReflow& t, int width) {
  return t.Len(0) >= width && t.Ahead(0).find(' ') == std::string::npos;
}

// The block follows the text as with the editing operations: a deletion of
// [a, b) and then an insertion of `parts` at a.
void Shift_Block(TPos a, TPos b, const std::vector<std::string>& parts) {
  // Both ends go through the deletion before the insertion, because the insertion at a refers to
  // the text without [a, b).
  Shift_Delete(E->bb, a, b);
  Shift_Delete(E->be, a, b);
  Check_Block();
  Shift_Insert(E->bb, a, parts, true);
  Shift_Insert(E->be, a, parts, false);
  Check_Block();
}

}  // namespace

// With `paragraph` set it works from the cursor's line to the end of that paragraph, otherwise
// through the whole text. It does nothing in a read-only editor or while wrapping is off.
void Reformat(int width, bool paragraph) {
  if (!E || E->noedit || !Editor_Config.wrap) return;
  width = std::clamp(width, 2, Max_Line);
  int remembered = E->line;
  int first = E->line;
  if (paragraph) {
    bool blank = Line(first).find_first_not_of(' ') == std::string::npos;
    if (E->block) {
      int last = E->be.col == 1 && E->be.line > E->bb.line ? E->be.line - 1 : E->be.line;
      blank = blank || first > last;
    }
    // There is no paragraph here to reformat, so the command just steps to the start of the next
    // line. That lets it be repeated down the text.
    if (blank) {
      if (first < Count()) ++E->line;
      E->col = 1;
      return;
    }
  } else {
    first = 1;
    if (E->autosave && Save(Save_Kind::Text) == Save_Result::Failed) Error_Box("Schreibfehler aktive Datei.");
    if (Count() > 100) Message("Text neu formattieren", std::string(1, '\0'));
  }
  TReflow t;
  // From here until Finish() the lines belong to t, so line numbers and counts must be taken from
  // t and not from the editor.
  t.rest = std::move(E->lines);
  t.done.reserve(t.rest.size() + 16);
  // Lines above the start count as finished, which makes t.Current() the real line number that
  // Shift_Block needs.
  for (int i = 1; i < first; ++i) t.Advance();
  while (t.at < t.rest.size() && Unbreakable(t, width)) t.Advance();
  bool ins = E->insert;
  E->insert = true;
  // Switched off during the work, so a nested Reformat would return at once. The loop is left by
  // break and not by return, so that the lines, this flag and the insert mode are put back below.
  Editor_Config.wrap = false;
  const std::string blank(" ");
  bool too_long = false;
  // A key asks whether to stop; looked for now and then, so that a short
  // reformat leaves type-ahead alone.
  for (int step = 1; t.at < t.rest.size(); ++step) {
    if (step % 64 == 0 && Event_Waiting()) {
      TEvent ev = Read_Event();
      // Any answer but 'N' stops. What has been reformatted so far is kept.
      if (ev.kind == TEvent::Key && Message("Stop reformatting?", "BUTTONS=Ja Nein") != 'N') break;
    }
    if (Empty_Line(t, 0)) {
      if (paragraph) break;
      t.Advance();
      continue;
    }
    int n = t.Current();
    std::string& cur = t.Ahead(0);
    while (!cur.empty() && cur.back() == ' ') cur.pop_back();
    // Join the following lines of the paragraph.
    while (t.Len(0) <= width && n < t.Count() && !Empty_Line(t, 1)) {
      // Fetched again in each round, because Join moves line n to the next slot.
      std::string& line = t.Ahead(0);
      const std::string& next = t.Ahead(1);
      // Empty_Line has ruled out a blank next line, so a first non-blank exists.
      int lead = static_cast<int>(next.find_first_not_of(' '));
      int rest = static_cast<int>(next.size()) - lead;
      int len = static_cast<int>(line.size());
      // A joined line may not exceed 255 characters; if it would, the two stay apart.
      if (len + 1 + rest > 255) break;
      std::string joined = line + blank;
      joined.append(next, static_cast<size_t>(lead), std::string::npos);
      while (!joined.empty() && joined.back() == ' ') joined.pop_back();
      t.Join(std::move(joined));
      // For the block, a join is a deletion from the end of line n to the first word of the next
      // line, followed by one inserted blank. "abc" and "  de" give len 3 and lead 2, so columns 4
      // of line n to 3 of line n + 1 go, leaving "abc de".
      Shift_Block(TPos{n, len + 1}, TPos{n + 1, lead + 1}, {blank});
      Mark_Modified();
    }
    if (t.Len(0) > width) {
      const std::string& s = t.Ahead(0);
      int slen = static_cast<int>(s.size());
      size_t text_start = s.find_first_not_of(' ');
      int brk = -1;
      // Looks leftwards for the first blank of a gap, so the finished part has no trailing blanks.
      // Starting at index `width` allows a part of exactly that length. With width 10, "hello
      // world foo" breaks at index 5. Stopping above text_start keeps the break out of the indent.
      for (int i = std::min(width, slen - 1); i > static_cast<int>(text_start); --i)
        if (s[static_cast<size_t>(i)] == ' ' && s[static_cast<size_t>(i - 1)] != ' ') {
          brk = i;
          break;
        }
      // No gap within the width. A paragraph ends its reformat here; in the whole text the line is
      // left overlong, unless it exceeds Max_Line, which stops the run with a message.
      if (brk < 0) {
        if (paragraph) break;
        if (slen > Max_Line) {
          too_long = true;
          break;
        }
        t.Advance();
        continue;
      }
      int after = brk;
      while (after < slen && s[static_cast<size_t>(after)] == ' ') ++after;
      // The remainder takes over the indent of its line. It still shrinks with each break, since
      // the break lies behind the indent and at least one blank is dropped, so the loop comes to
      // an end.
      std::string indent(text_start, ' ');
      std::string second = indent + s.substr(static_cast<size_t>(after));
      t.Break(s.substr(0, static_cast<size_t>(brk)), std::move(second));
      // Two parts stand for one line break: the blanks of the gap are replaced by a new line that
      // starts with the indent.
      Shift_Block(TPos{n, brk + 1}, TPos{n, after + 1}, {std::string(), indent});
      Mark_Modified();
      // The remainder is now the current line, so the next round joins the following lines to it
      // before breaking again. This is how words flow down the paragraph.
      continue;
    }
    t.Advance();
    while (t.at < t.rest.size() && Unbreakable(t, width)) t.Advance();
  }
  // Taken before Finish(), which empties `done`, the vector this number is counted from.
  int end = t.Current();
  t.Finish();
  if (too_long) Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
  E->insert = ins;
  Editor_Config.wrap = true;
  E->col = 1;
  // A paragraph leaves the cursor on the line where the work stopped, so the command can go on
  // from there. The whole text returns to the old line number, limited because joins may have
  // shortened the text.
  E->line = paragraph ? std::min(end, Count()) : std::min(remembered, Count());
  Draw_All();
}

// ----------------------------------------------------------- window mode

void Window_Mode() {
  // The mode lasts while Scroll Lock is on. It needs the saved screen, since each move repaints
  // what lay under the window.
  if (!E || E->noresize || !E->screen_saved) return;
  int rows = Screen_Rows();
  int old_width = Text_Width();
  auto& bk = platform::Screen();
  for (;;) {
    uint8_t flags = bk.Shift_Flags();
    if (!(flags & platform::Lock_Scroll)) break;
    TEvent ev = Read_Event();
    uint8_t sh = static_cast<uint8_t>(ev.shift | bk.Shift_Flags());
    // The lock went off while waiting, so the event is not meant for the window and is put back
    // for the next reader.
    if (!(sh & platform::Lock_Scroll)) {
      Unread_Event(ev);
      break;
    }
    // Left Shift shrinks, right Shift enlarges, neither moves; with both held the left one wins.
    int state = (sh & platform::Shift_Left) ? 1 : (sh & platform::Shift_Right) ? 2 : 0;
    E->wm_state = state == 1 ? "Verkleinern " : state == 2 ? "Vergrößern  "_cp : "Verschieben ";
    if (ev.kind == TEvent::Key && ev.ch == 27) {
      // The lock has to be cleared as well, or the next call would enter the mode again.
      bk.Set_Lock_Flags(static_cast<uint8_t>(flags & ~platform::Lock_Scroll & 0xF0));
      break;
    }
    int dir = 0;  // 1 up, 2 down, 3 left, 4 right
    if (ev.kind == TEvent::Key) {
      if (ev.ch == 0) dir = ev.scan == 72 ? 1 : ev.scan == 80 ? 2 : ev.scan == 75 ? 3 : ev.scan == 77 ? 4 : 0;
      // With Shift held, the arrows of the number pad can arrive as digits, so 8, 2, 4 and 6 count
      // as directions too.
      if (state != 0) dir = ev.ch == '8' ? 1 : ev.ch == '2' ? 2 : ev.ch == '4' ? 3 : ev.ch == '6' ? 4 : dir;
    }
    int x1 = E->x1, y1 = E->y1, x2 = E->x2, y2 = E->y2;
    // Rows that hold no text: two for the frame, one each for status line and ruler. A window with
    // all of them has 4, and shrinking needs more than 3 text rows, so at least 3 remain.
    int chrome = (E->frame > 0 ? 2 : 0) + (E->nostatus ? 0 : 1) + (E->ruler ? 1 : 0);
    int min_w = Min_Width(E->noedit, E->title);
    if (state == 0) {
      if (dir == 1 && y1 > 1) --y1, --y2;
      if (dir == 2 && y2 < rows) ++y1, ++y2;
      if (dir == 3 && x1 > 1) --x1, --x2;
      if (dir == 4 && x2 < platform::Screen_Columns) ++x1, ++x2;
    } else if (state == 1) {
      bool rows_ok = y2 - y1 + 1 - chrome > 3, cols_ok = x2 - x1 - 1 > min_w;
      // When shrinking, the edge opposite the arrow's direction moves: up raises the bottom edge,
      // down lowers the top one. When enlarging, the edge on the arrow's side moves outwards.
      if (dir == 1 && rows_ok) --y2;
      if (dir == 2 && rows_ok) ++y1;
      if (dir == 3 && cols_ok) --x2;
      if (dir == 4 && cols_ok) ++x1;
    } else {
      if (dir == 1 && y1 > 1) --y1;
      if (dir == 2 && y2 < rows) ++y2;
      if (dir == 3 && x1 > 1) --x1;
      if (dir == 4 && x2 < platform::Screen_Columns) ++x2;
    }
    E->x1 = x1, E->y1 = y1, E->x2 = x2, E->y2 = y2;
    // The screen from before the editor is put back first, or the old window would stay visible
    // around the new one.
    Scr.cells = E->saved_screen;
    Layout();
    Register_Areas();
    Draw_All();
  }
  E->wm_state.clear();
  Editor_Config.x1 = E->x1;
  Editor_Config.y1 = E->y1;
  Editor_Config.x2 = E->x2;
  Editor_Config.y2 = E->y2;
  Scr.cells = E->saved_screen;
  Layout();
  Draw_All();
  int w = Text_Width();
  // Only a changed text width can make the line breaks unsuitable. If the user declines,
  // wrap_width stays as it was.
  if (w != old_width && Editor_Config.wrap && Ask_Yes("Text neu formattieren?")) {
    Editor_Config.wrap_width = std::clamp(w, 2, 128);
    Reformat(Editor_Config.wrap_width, false);
  }
}

// ------------------------------------------------------------------- help

namespace {

struct TTopic {
  std::string title;
  int start = 0;  // line number of the '*' line
  std::vector<std::string> lines;
};

// One line without its LF; false at the end of the file or after a read
// error (a line cut short by the error is not taken).
bool Read_Line(std::FILE* f, std::string& l) {
  l.clear();
  bool any = false;
  for (int c; (c = std::getc(f)) != EOF;) {
    any = true;
    if (c == '\n') return true;
    l += static_cast<char>(c);
  }
  // A last line without LF still counts: "a\nb" gives two lines and "a\n" gives one.
  return any && !std::ferror(f);
}

// Reads the topics; an error number, 0 on success.
int Read_Help(const std::string& name, std::vector<TTopic>& topics, size_t max_topics, int& read_error) {
  read_error = 0;
  std::FILE* in = platform::Open_File(name, "rb");
  // Opening may fail without setting errno, and returning 0 would read as success.
  if (!in) return errno ? errno : 2;
  std::string l;
  TTopic* cur = nullptr;
  int n = 0;
  while (Read_Line(in, l)) {
    ++n;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.size() > 80) l.resize(80);
    if (!l.empty() && l[0] == '*') {
      if (topics.size() >= max_topics) {
        // A topic beyond the limit is dropped together with its text, which would otherwise be
        // added to the topic before it.
        cur = nullptr;
        continue;
      }
      topics.push_back(TTopic{l.substr(1), n, {}});
      // Taken anew after each push_back, which may move the topics in memory. The pointer is not
      // used across another push.
      cur = &topics.back();
    } else if (!l.empty() && l[0] == '#') {
      // '#' ends a topic; text after it is skipped until the next '*', as is text before the first
      // one.
      cur = nullptr;
    } else if (cur) {
      cur->lines.push_back(l);
    }
  }
  // A read error does not change the return value, so callers that need the complete text must
  // check read_error as well.
  if (std::ferror(in)) read_error = errno ? errno : 5;
  std::fclose(in);
  return 0;
}

}  // namespace

void Show_Help() {
  if (!E || E->nohelp) return;
  if (Free_Memory() < 4150) {
    Error_Box("Speicher ungenügend für Hilfe-Dateizugriff."_cp);
    return;
  }
  std::string name = Editor_Config.help_file;
  if (platform::Kind_Of(name) == platform::File_Kind::None) {
    std::string found;
    // Only a bare file name is looked for elsewhere; a name with a directory is taken as it
    // stands.
    if (fs::path(name).filename() == fs::path(name)) {
      // After PATH, where the program installs it: beside the program or in
      // its data directory.
      found = platform::Search_Path(name);
      for (const std::string& dir : platform::Installed_Data_Dirs()) {
        if (!found.empty()) break;
        std::string there = dir + "/" + name;
        if (platform::Kind_Of(there) != platform::File_Kind::None) found = there;
      }
    }
    if (found.empty()) {
      Error_Lines({"Hife-Datei nicht gefunden: " + name});
      return;
    }
    name = found;
    // Keeping the full path spares later calls the search.
    Editor_Config.help_file = found;
  }
  int rows = Screen_Rows();
  // Leaves two rows for the menu's frame: 25 rows allow 23 topics, and 50 or more allow 48.
  size_t max_topics = static_cast<size_t>(std::min(std::min(rows, 50) - 2, 48));
  std::vector<TTopic> topics;
  int read_error = 0;
  int err = Read_Help(name, topics, max_topics, read_error);
  if (err) {
    Error_Box("Hilfe-Datei nicht geöffnet, Fehler Nr. "_cp + std::to_string(err));
    return;
  }
  if (read_error) {
    Error_Box("Editor-Hilfe-Datei nicht lesbar, Fehler Nr. " + std::to_string(read_error));
    return;
  }
  int longest_title = 0, longest_line = 0, most_lines = 0;
  for (auto& t : topics) {
    longest_title = std::max(longest_title, static_cast<int>(t.title.size()));
    most_lines = std::max(most_lines, static_cast<int>(t.lines.size()));
    for (auto& l : t.lines) longest_line = std::max(longest_line, static_cast<int>(l.size()));
  }
  // The topic box adds 4 columns, so at most 76 characters of text keep it within 80.
  longest_line = std::clamp(longest_line, 18, 76);
  most_lines = std::min(most_lines, rows - 2);
  std::vector<platform::Cell> under = Scr.cells;
  std::string head = "EDITOR HILFE MENÜ"_cp;
  int w = std::min(std::max(longest_title, static_cast<int>(head.size())) + 4, 76);
  int h = static_cast<int>(topics.size()) + 2;
  // Centred on 80 columns: a width of 30 gives columns 26 to 55.
  int x1 = 41 - w / 2, x2 = x1 + w - 1, y1 = std::max(1, (rows - h) / 2 + 1), y2 = y1 + h - 1;
  // The menu's own mouse areas: the editor's lie elsewhere when its window
  // is small.
  Push_Box_Areas(x1 + 1, y1 + 1, x2 - 1, topics.empty() ? y1 : y2 - 1);
  // Removes the menu's mouse areas however the function is left from here on.
  struct Pop_Guard {
    ~Pop_Guard() { Pop_Areas(); }
  } pop_guard;
  int sel = 0;
  for (;;) {
    // the menu
    Scr.cells = under;
    Box(x1, y1, x2, y2, Color(10), head);
    for (size_t i = 0; i < topics.size(); ++i) {
      std::string t = Center(topics[i].title.substr(0, static_cast<size_t>(w - 2)), w - 2);
      Say_Attr(x1 + 1, y1 + 1 + static_cast<int>(i), t, static_cast<int>(i) == sel ? Color(8) : Color(10));
    }
    Set_Cursor(x1 + 1, y1 + 1 + sel);
    TEvent ev = Read_Event();
    int pick = -1;
    if (ev.kind == TEvent::Mouse) {
      if (ev.mask & 16) break;
      // The frame does not count as an entry; the row below the top edge is topic 0.
      if ((ev.mask & 4) && ev.col > x1 && ev.col < x2 && ev.row > y1 && ev.row < y2) pick = ev.row - y1 - 1;
    } else if (ev.ch == 27) {
      break;
    } else if (ev.ch == 13) {
      pick = topics.empty() ? -1 : sel;
    } else if (ev.ch == 0) {
      // The arrows wrap around at both ends. `last` is held at 0 for an empty menu so that sel
      // never becomes negative.
      int last = std::max(0, static_cast<int>(topics.size()) - 1);
      if (ev.scan == 72) sel = sel > 0 ? sel - 1 : last;
      if (ev.scan == 80) sel = sel < last ? sel + 1 : 0;
      if (ev.scan == 71) sel = 0;
      if (ev.scan == 79) sel = last;
    }
    if (pick < 0 || pick >= static_cast<int>(topics.size())) continue;
    sel = pick;
    // the topic, read again from the file
    std::vector<TTopic> again;
    int re = 0;
    Read_Help(name, again, max_topics, re);
    // The file may have changed since the menu was built. If the topic is no longer there, the
    // text from the first reading is shown. The box keeps the size measured then, so longer text
    // is cut below.
    const TTopic& t = static_cast<size_t>(pick) < again.size() ? again[static_cast<size_t>(pick)] : topics[static_cast<size_t>(pick)];
    int bw = longest_line + 4, bh = std::min(most_lines + 4, rows);
    int bx1 = 41 - bw / 2, bx2 = bx1 + bw - 1, by1 = std::max(1, (rows - bh) / 2 + 1), by2 = by1 + bh - 1;
    Box(bx1, by1, bx2, by2, Color(9), " " + t.title + " ");
    // Stops short of the row above the bottom edge, which belongs to the prompt.
    for (int i = 0; i < static_cast<int>(t.lines.size()) && by1 + 1 + i < by2 - 1; ++i)
      Say_Attr(bx1 + 2, by1 + 1 + i, t.lines[static_cast<size_t>(i)].substr(0, static_cast<size_t>(bw - 4)), Color(9));
    std::string foot = "Taste drücken..."_cp;
    Say_Attr(bx1 + (bw - static_cast<int>(foot.size())) / 2, by2 - 1, foot, Color(9));
    Set_Cursor(bx1 + 1, by2 - 1);
    // Any event closes the topic; the next round restores the screen and shows the menu with this
    // topic selected.
    Read_Event();
  }
  Scr.cells = under;
}
