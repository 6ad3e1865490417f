// The pieces of the message sections: cutting long texts into lines of the
// report lists, the section header lines and the income totals that are
// summed from the pieces of a section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Moves the next piece of `pending` into `piece` so that `piece` holds at
// most `width` characters: cut at the last blank that fits (the blank is
// dropped), or, for a word that does not fit, as much of it as fits followed
// by "-".  `pending` loses what was taken.
void Wrap_Chunk(int width, std::string_view& pending, std::string& piece);

// The whole text cut into pieces: the first begins with first_prefix, every
// further one with next_prefix.  An empty text gives no piece.
std::vector<std::string> Wrap_Text(std::string_view text, int width, std::string_view first_prefix,
                                   std::string_view next_prefix);

// The header line of a section: the title between runs of minus signs, 72
// characters in all.
std::string Section_Header(std::string_view title);

// The five income totals of a section.
struct TIncome {
  int32_t verdienen = 0;
  int32_t treiben = 0;
  int32_t zahlen = 0;
  int32_t kaufen = 0;
  int32_t verkaufen = 0;
  bool Any() const { return verdienen || treiben || zahlen || kaufen || verkaufen; }
};

// Adds the amount of one piece to every total whose keyword it contains.
// Throws Report_Read_Error when a total overflows 32 bits.
void Income_Scan(std::string_view piece, TIncome& totals);
// The amount of a piece: the number after the first "$", else the word
// before "SILBER"; 0 when it has neither.
int32_t Income_Amount(std::string_view piece);
// The summary line of the non-zero totals.
std::string Income_Summary(const TIncome& totals);
