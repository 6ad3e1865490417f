/*
 * Breaks long text into lines of limited width, centres section titles between minus signs, and
 * sums amounts of money found in message pieces. Wrap_Text calls Wrap_Chunk until the text is used
 * up. Income_Scan adds what Income_Amount reads to a TIncome held by the caller, which
 * Income_Summary then prints.
 */
#include "client/report/sections.h"

#include <limits>

#include "client/report/report_file.h"
#include "client/store/heapmana.h"
#include "client/store/numbers.h"
#include "toolkit/text.h"

void Wrap_Chunk(int width, std::string_view& pending, std::string& piece) {
  const int have = static_cast<int>(piece.size());
  if (have > width) {
    piece.resize(static_cast<size_t>(width));
    return;
  }
  const int room = width - have;
  const int left = static_cast<int>(pending.size());
  if (left <= room) {
    piece.append(pending);
    pending = {};
    return;
  }
  // The blank at position room + 1 (1-based) still lets the text before it fit.
  for (int i = room + 1; i >= 1; --i) {
    if (pending[static_cast<size_t>(i - 1)] == ' ') {
      piece.append(pending.substr(0, static_cast<size_t>(i - 1)));
      pending.remove_prefix(static_cast<size_t>(i));
      return;
    }
  }
  // A word longer than the room: as much as fits before a hyphen, at least
  // one character, so that every call makes progress.
  int take = room - 1 >= 1 ? room - 1 : 1;
  piece.append(pending.substr(0, static_cast<size_t>(take)));
  piece += '-';
  pending.remove_prefix(static_cast<size_t>(take));
}

std::vector<std::string> Wrap_Text(std::string_view text, int width, std::string_view first_prefix,
                                   std::string_view next_prefix) {
  std::vector<std::string> out;
  bool first = true;
  while (!text.empty()) {
    // The prefix is in piece before Wrap_Chunk measures it, so it counts towards width.
    std::string piece(first ? first_prefix : next_prefix);
    Wrap_Chunk(width, text, piece);
    out.push_back(std::move(piece));
    first = false;
  }
  return out;
}

std::string Section_Header(std::string_view title) {
  // A title of 11 characters gives 61 / 2 - 1 = 29 signs on the left; the filling below adds 30 on
  // the right.
  int d1 = (72 - static_cast<int>(title.size())) / 2 - 1;
  std::string s(static_cast<size_t>(d1 > 0 ? d1 : 0), '-');
  s += ' ';
  s += title;
  s += ' ';
  if (s.size() < 72) s.append(72 - s.size(), '-');
  return s;
}

int32_t Income_Amount(std::string_view piece) {
  size_t dollar = piece.find('$');
  if (dollar != std::string_view::npos) return Read_Long(piece.substr(dollar + 1, 10));
  std::string upper = Upper_437(piece);
  size_t silver = upper.find(" SILBER");
  if (silver == std::string::npos) return 0;
  // The position found in upper is applied to piece, so Upper_437 must keep the length. "zahlt 50
  // Silber" leaves "zahlt 50", and the word after its last blank is "50".
  std::string_view before = std::string_view(piece).substr(0, silver);
  size_t blank = before.rfind(' ');
  std::string_view word = blank == std::string_view::npos ? before : before.substr(blank + 1);
  return Read_Long(word);
}

void Income_Scan(std::string_view piece, TIncome& totals) {
  struct Keyword {
    std::string_view upper;
    int32_t TIncome::*total;
  };
  // The blank in " KAUFT" keeps "VERKAUFT" from counting as a purchase too.
  static const Keyword keywords[] = {
      {"ENTERTAINER", &TIncome::verdienen}, {"VERKAUF", &TIncome::verkaufen},
      {"TREIBT", &TIncome::treiben},        {" KAUFT", &TIncome::kaufen},
      {"ZAHLT", &TIncome::zahlen},
  };
  std::string upper = Upper_437(piece);
  for (const auto& k : keywords) {
    if (upper.find(k.upper) == std::string::npos) continue;
    // Added in 64 bits so that the range check sees the true sum before it is narrowed.
    int64_t sum = static_cast<int64_t>(totals.*k.total) + Income_Amount(piece);
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
      throw Report_Read_Error{215};
    totals.*k.total = static_cast<int32_t>(sum);
  }
}

std::string Income_Summary(const TIncome& t) {
  std::string s;
  auto add = [&](const char* label, int32_t v) {
    if (!v) return;
    s += label;
    s += Money_Str(v, false, 5);
    s += "  ";
  };
  add("verdienen : ", t.verdienen);
  add("treiben : ", t.treiben);
  add("zahlen : ", t.zahlen);
  add("kaufen : ", t.kaufen);
  add("verkaufen : ", t.verkaufen);
  return s;
}
