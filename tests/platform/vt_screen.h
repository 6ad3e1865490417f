// A small terminal for the tests: it reads what the renderer sends to an ANSI
// terminal (cursor addressing, SGR colours, clear, UTF-8, the scroll region,
// index and reverse index, the line-drawing set) and keeps the grid, so that
// tests compare what a terminal would show with the cells.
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
      } else if (b == '\n') {
        Index(1);
        ++i;
      } else if (b == '\r') {
        c_ = 0;
        pending_ = false;
        ++i;
      } else if (b < 0x20) {
        ++i;
      } else if (acs && b >= 0x60 && b < 0x7F) {
        // The VT100 line-drawing set, as far as the tests need it.
        static const char32_t lines[] = {U'\u25C6', U'\u2592', 0, 0, 0, 0, U'\u00B0', U'\u00B1', U'\u2591', 0,
                                         U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C', 0, 0,
                                         U'\u2500', 0, 0, U'\u251C', U'\u2524', U'\u2534', U'\u252C', U'\u2502'};
        char32_t g = b - 0x60 < 25 ? lines[b - 0x60] : 0;
        Print(g ? g : static_cast<char32_t>(b));
        ++i;
      } else {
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
  int cursor_style = -1;
  bool alternate = false;
  bool mouse = false;
  int scrolls = 0;          // the whole screen scrolled by writing past its end
  int region_scrolls = 0;   // lines scrolled inside a scroll region
  bool acs = false;         // the line-drawing set is selected

 private:
  size_t Escape(std::string_view s, size_t i) {
    if (i + 1 >= s.size()) return s.size();
    if (s[i + 1] == '(') {  // G0: the line-drawing set or ASCII
      if (i + 2 < s.size()) acs = s[i + 2] == '0';
      return std::min(s.size(), i + 3);
    }
    if (s[i + 1] == ')') return std::min(s.size(), i + 3);
    if (s[i + 1] == 'M') {  // reverse index
      Index(-1);
      return i + 2;
    }
    if (s[i + 1] == 'D') {
      Index(1);
      return i + 2;
    }
    if (s[i + 1] != '[') return i + 2;
    size_t j = i + 2;
    std::string params;
    while (j < s.size() && ((s[j] >= 0x30 && s[j] <= 0x3F) || (s[j] >= 0x20 && s[j] <= 0x2F))) params += s[j++];
    if (j >= s.size()) return j;
    char fin = s[j];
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
      r_ = std::max(p[0], 1) - 1;
      c_ = p.size() > 1 ? std::max(p[1], 1) - 1 : 0;
      pending_ = false;
    } else if (fin == 'J' && p[0] == 2) {
      for (auto& c : grid_) c = Vt_Cell{};
    } else if (fin == 'r') {
      top_ = std::max(p[0], 1) - 1;
      bottom_ = (p.size() > 1 && p[1] > 0 ? p[1] : rows_) - 1;
      r_ = c_ = 0;
      pending_ = false;
    } else if (fin == 'S' || fin == 'T') {
      int n = std::max(p[0], 1);
      int keep_r = r_;
      r_ = fin == 'S' ? bottom_ : top_;
      for (int k = 0; k < n; ++k) Index(fin == 'S' ? 1 : -1);
      r_ = keep_r;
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

  // Cursor down (1) or up (-1) a line; at the edge of the scroll region its
  // lines move instead.
  void Index(int dir) {
    pending_ = false;
    if (dir > 0 && r_ == bottom_) {
      Scroll_Region(1);
    } else if (dir < 0 && r_ == top_) {
      Scroll_Region(-1);
    } else {
      r_ = std::clamp(r_ + dir, 0, rows_ - 1);
    }
  }
  void Scroll_Region(int dir) {
    ++region_scrolls;
    auto row = [&](int r) { return grid_.begin() + static_cast<std::ptrdiff_t>(r * cols_); };
    if (dir > 0) {
      std::copy(row(top_ + 1), row(bottom_ + 1), row(top_));
      std::fill(row(bottom_), row(bottom_ + 1), Vt_Cell{});
    } else {
      std::copy_backward(row(top_), row(bottom_), row(bottom_ + 1));
      std::fill(row(top_), row(top_ + 1), Vt_Cell{});
    }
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
  int r_ = 0, c_ = 0;
  int top_ = 0, bottom_ = rows_ - 1;
  bool pending_ = false;
  Vt_Cell cur_;
};
