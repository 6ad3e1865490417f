// A small terminal for the tests: it reads what the renderer sends to an ANSI
// terminal (cursor addressing, SGR colours, clear, UTF-8) and keeps the grid,
// so that tests compare what a terminal would show with the cells.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

// Feed makes one pass over the bytes, handing escape sequences to Escape and decoded characters to
// Print. Cursor, current attributes and pending wrap outlive a call, so later output builds on the
// same grid, which tests then read with At, Text and the public fields. A sequence must arrive
// whole within one Feed, because an unfinished one at the end is dropped.
struct Vt_Cell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // terminal colour numbers
  bool bold = false, blink = false;
};

class Vt_Screen {
 public:
  Vt_Screen(int cols, int rows) : cols_(cols), rows_(rows), grid_(static_cast<size_t>(cols * rows)) {}

  void Feed(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b) {
        i = Escape(s, i);
      } else if (b == '\a') {
        ++bells;
        ++i;
      } else if (b < 0x20) {
        ++i;
      } else {
        // The decoder moves i past the character; this branch has no step of its own.
        long cp = cp437::Decode_Utf8(s, i);
        Print(cp < 0 ? U'?' : static_cast<char32_t>(cp));
      }
    }
  }

  const Vt_Cell& At(int col, int row) const {  // 1-based
    return grid_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
  }
  // The text of all rows as UTF-8, trailing blanks dropped, rows joined by a
  // blank (a wrapped message reads as one line).
  std::string Text() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
      std::u32string row;
      for (int c = 1; c <= cols_; ++c) row += At(c, r).ch;
      while (!row.empty() && row.back() == U' ') row.pop_back();
      // Blank rows are skipped, so they add no extra separator.
      if (row.empty()) continue;
      if (!all.empty()) all += ' ';
      for (char32_t ch : row) {
        if (ch < 0x80) {
          all += static_cast<char>(ch);
        } else if (ch < 0x800) {
          all += static_cast<char>(0xC0 | (ch >> 6));
          all += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
          // Three bytes are the longest form, enough below U+10000: U+2554 becomes E2 95 94.
          all += static_cast<char>(0xE0 | (ch >> 12));
          all += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
          all += static_cast<char>(0x80 | (ch & 0x3F));
        }
      }
    }
    return all;
  }
  int Cursor_Col() const { return c_ + 1; }
  int Cursor_Row() const { return r_ + 1; }

  int bells = 0;
  bool cursor_visible = true;
  // Stays -1 until a style sequence arrives.
  int cursor_style = -1;
  bool alternate = false;
  bool mouse = false;
  int scrolls = 0;

 private:
  size_t Escape(std::string_view s, size_t i) {
    if (i + 1 >= s.size()) return s.size();
    if (s[i + 1] == '(' || s[i + 1] == ')') return std::min(s.size(), i + 3);  // character set
    if (s[i + 1] != '[') return i + 2;
    size_t j = i + 2;
    std::string params;
    while (j < s.size() && ((s[j] >= 0x30 && s[j] <= 0x3F) || (s[j] >= 0x20 && s[j] <= 0x2F))) params += s[j++];
    if (j >= s.size()) return j;
    char fin = s[j];
    // Starting with one 0 keeps p[0] valid without parameters, so "ESC [ m" acts as a reset.
    // "5;10" gives {5, 10}; other characters, such as '?', are passed over.
    std::vector<int> p(1, 0);
    bool priv = !params.empty() && params[0] == '?';
    for (char c : params) {
      if (c == ';') p.push_back(0);
      else if (c >= '0' && c <= '9') p.back() = p.back() * 10 + (c - '0');
    }
    if (priv && (fin == 'h' || fin == 'l')) {
      bool on = fin == 'h';
      for (int v : p) {
        if (v == 25) cursor_visible = on;
        if (v == 1049) alternate = on;
        if (v == 1000) mouse = on;
      }
    } else if (fin == 'H') {
      // Missing or zero coordinates count as 1; "ESC [ 5 ; 10 H" sets r_ to 4 and c_ to 9.
      r_ = std::max(p[0], 1) - 1;
      c_ = p.size() > 1 ? std::max(p[1], 1) - 1 : 0;
      // An explicit move cancels the wrap, so filling the last cell and then moving away counts no
      // scroll.
      pending_ = false;
    } else if (fin == 'J' && p[0] == 2) {
      for (auto& c : grid_) c = Vt_Cell{};
    } else if (fin == 'm') {
      for (int v : p) Sgr(v);
    } else if (fin == 'q' && params.find(' ') != std::string::npos) {
      cursor_style = p[0];
    }
    return j + 1;
  }

  void Sgr(int v) {
    if (v == 0) cur_ = Vt_Cell{};
    else if (v == 1) cur_.bold = true;
    else if (v == 5) cur_.blink = true;
    else if (v >= 30 && v <= 37) cur_.fg = v - 30;
    else if (v >= 40 && v <= 47) cur_.bg = v - 40;
    else if (v >= 90 && v <= 97) cur_.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) cur_.bg = v - 100 + 8;
  }

  // Wrapping is delayed: a character in column 80 of 80 leaves the cursor there, and only the next
  // one moves to the following row. Past the bottom row a scroll is counted, but the rows do not
  // shift.
  void Print(char32_t ch) {
    if (pending_) {  // automatic margins: the character goes to the next line
      pending_ = false;
      c_ = 0;
      if (++r_ >= rows_) {
        r_ = rows_ - 1;
        ++scrolls;
      }
    }
    Vt_Cell cell = cur_;
    cell.ch = ch;
    grid_[static_cast<size_t>(r_ * cols_ + c_)] = cell;
    if (c_ == cols_ - 1)
      pending_ = true;
    else
      ++c_;
  }

  int cols_, rows_;
  std::vector<Vt_Cell> grid_;
  // Zero-based, unlike the coordinates At takes.
  int r_ = 0, c_ = 0;
  bool pending_ = false;
  Vt_Cell cur_;
};
