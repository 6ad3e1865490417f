/*
 * Helps while orders are typed: it marks faulty lines and completes the word at the cursor, both
 * from the tables and rules of orakel called directly. Install_Order_Assist hands the editor two
 * callbacks and Remove_Order_Assist takes them away. For a check, the lines are brought into their
 * stored form, judged as one unit, and the findings mapped back to editor lines. For a completion,
 * the line is split at the cursor into finished words and a prefix; the finished words decide
 * which tables are searched with the prefix.
 */
#include "client/orders/orderassist.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "checker/orakel.h"
#include "client/orders/checkrun.h"
#include "client/orders/orderedit.h"
#include "client/store/heapmana.h"
#include "client/store/world.h"
#include "toolkit/colors.h"

namespace {

using orakel::word_class;
using orakel::word_group;
using Words = std::vector<std::string>;

// ------------------------------------------------------------ checking

// Marks that read in both colour sets: white on red and yellow on brown;
// in monochrome inverse and bright.  The glyphs differ as well.
constexpr uint8_t Error_Color = 0x4F, Warning_Color = 0x6E;
constexpr uint8_t Error_Mono = 0x70, Warning_Mono = 0x0F;

// ------------------------------------------------------------ completion

bool Is_Number(std::string_view w) {
  // An empty word is no number; without the first test all_of would accept it.
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads leading digits only, so "12x" gives 12 and a word without them 0. Capping at 1000000 in
// each step keeps long digit strings from overflowing.
long Number_Of(std::string_view w) {
  long n = 0;
  for (char c : w) {
    if (c < '0' || c > '9') break;
    n = std::min(n * 10 + (c - '0'), 1000000L);
  }
  return n;
}

// The words of the text before the word being completed: blank-separated,
// a quoted text one word.  False when that word stands in a comment.
bool Words_Before(std::string_view text, Words& words) {
  // `any` records that a word has begun, apart from its text, so "" counts as an empty word and
  // several blanks in a row add none. BENENNE EINHEIT "Alte Garde" gives three words; a semicolon
  // inside quotes is plain text. An unclosed quote makes the rest one word.
  std::string cur;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && c == ';') {
      return false;
    } else if (!quoted && c == ' ') {
      if (any) words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) words.push_back(cur);
  return true;
}

// Skips words already in the list, since several tables may be added for one position and can
// overlap.
void Add(Words& out, const std::vector<std::string_view>& words) {
  for (std::string_view w : words)
    if (std::find(out.begin(), out.end(), w) == out.end()) out.emplace_back(w);
}

// The parameters among `allowed` that begin with the prefix, in table order.
void Add_Params(Words& out, std::string_view prefix, std::initializer_list<std::string_view> allowed) {
  for (std::string_view w : orakel::completions(word_class::parameter, prefix))
    if (std::find(allowed.begin(), allowed.end(), w) != allowed.end()) Add(out, {w});
}

// An empty prefix offers each unit, a prefix that is not a number none. With 12 the units 12 and
// 120 match, but not 312.
void Add_Units(Words& out, std::string_view prefix, const std::vector<int32_t>& units) {
  if (!prefix.empty() && !Is_Number(prefix)) return;
  for (int32_t n : units) {
    const std::string s = std::to_string(n);
    if (s.compare(0, prefix.size(), prefix) == 0 && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  }
}

// Compares what orakel expands the word to, not the typed spelling.
bool Is_Param(std::string_view w, std::string_view param) { return orakel::expansion(word_class::parameter, w) == param; }

// What may stand as word `i` (counted from 0, the keyword) of an order.
Words Candidates(const Words& before, std::string_view prefix, const std::vector<int32_t>& units) {
  Words out;
  // The count of finished words is also the index of the word being completed, so before[i - 1]
  // and before.back() are the word just ahead of it.
  const size_t i = before.size();
  if (i == 0) {
    Add(out, orakel::completions(word_class::keyword, prefix));
    return out;
  }
  // The expansion of the keyword is compared, so the branches below name full keywords only. A
  // first word that orakel does not know gives an empty result and no candidates.
  const std::string_view kw = orakel::expansion(word_class::keyword, before[0]);
  auto is = [&kw](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), kw) != names.end();
  };
  if (kw.empty()) return out;
  if (kw == "LERNE") {
    if (i == 1) Add(out, orakel::completions(word_class::skill, prefix));
  } else if (kw == "LEHRE") {
    Add_Params(out, prefix, {"TEMP"});
    Add_Units(out, prefix, units);
  } else if (kw == "NACH") {
    Add(out, orakel::completions(word_class::direction, prefix));
  } else if (is({"ATTACKIERE", "BEKLAUE", "FOLGE", "KONTAKTIERE"})) {
    if (i == 1) {
      Add_Params(out, prefix, {"TEMP"});
      Add_Units(out, prefix, units);
    }
  } else if (is({"GIB", "LIEFERE"})) {
    // TEMP and its number take two words, so the thing given is word 3 in GIB TEMP 5 ... and word
    // 2 in GIB 12 ... . After an amount there, the next word is an item: GIB 12 5 offers plurals,
    // GIB 12 1 singulars.
    const size_t what = before.size() > 1 && Is_Param(before[1], "TEMP") ? 3 : 2;  // after the target
    if (i == 1) {
      if (kw == "LIEFERE") Add_Params(out, prefix, {"NICHT"});
      Add_Params(out, prefix, {"BAUERN", "TEMP"});
      Add_Units(out, prefix, units);
    } else if (i == what) {
      Add_Params(out, prefix, {"ALLES", "EINHEIT", "KOMMANDO", "ZAUBERBUCH"});
      Add(out, orakel::completions(word_class::spell, prefix));
    } else if (i == what + 1 && Is_Number(before[what])) {
      Add_Params(out, prefix, {"PERSONEN", "SILBER"});
      Add(out, orakel::completions(Number_Of(before[what]) > 1 ? word_group::items_plural : word_group::items_singular,
                                   prefix));
    }
  } else if (is({"KAUFE", "VERKAUFE"})) {
    // The word just before decides: after KAUFE 5 an amount stands there and the plural goods
    // follow. After a name it reads as 0, so the next good or UND is offered.
    const long amount = Number_Of(before.back());
    if (amount > 0) {
      Add(out, orakel::completions(amount > 1 ? word_group::luxuries_plural : word_group::luxuries_singular, prefix));
    } else {
      Add(out, orakel::completions(word_group::luxuries_singular, prefix));
      Add_Params(out, prefix, {"UND"});
    }
  } else if (kw == "MACHE") {
    if (i == 1) {
      Add_Params(out, prefix, {"BURG", "SCHIFF", "STRASSEN", "TEMP"});
      Add(out, orakel::completions(word_class::ship_type, prefix));
      Add(out, orakel::completions(word_group::makeable, prefix));
    } else if (i == 2 && Is_Number(before[1])) {
      Add(out, orakel::completions(word_group::makeable, prefix));
    }
  } else if (kw == "ZAUBERE") {
    if (i == 1) Add(out, orakel::completions(word_group::other_spells, prefix));
  } else if (kw == "KAMPFZAUBER") {
    if (i == 1) Add(out, orakel::completions(word_group::combat_spells, prefix));
  } else if (kw == "ZEIGE") {
    if (i == 1) Add(out, orakel::completions(word_class::spell, prefix));
  } else if (kw == "BENENNE") {
    if (i == 1) Add_Params(out, prefix, {"BURG", "EINHEIT", "PARTEI", "REGION", "SCHIFF"});
  } else if (kw == "BESCHREIBE") {
    if (i == 1) Add_Params(out, prefix, {"BURG", "EINHEIT", "REGION", "SCHIFF"});
  } else if (kw == "BETRETE") {
    if (i == 1) Add_Params(out, prefix, {"BURG", "SCHIFF"});
  } else if (kw == "KAEMPFE") {
    if (i == 1) Add_Params(out, prefix, {"HINTEN", "NICHT"});
  } else if (kw == "BEWACHE") {
    if (i == 1) Add_Params(out, prefix, {"NICHT"});
  } else if (kw == "HELFE") {
    if (i == 2) Add_Params(out, prefix, {"NICHT"});
  } else if (kw == "SENDE") {
    if (i == 1) Add(out, orakel::completions(word_class::option, prefix));
    if (i == 2) Add_Params(out, prefix, {"NICHT"});
  } else if (kw == "SAMMEL") {
    if (i == 1) Add_Params(out, prefix, {"ALLES", "BEUTE"});
  } else if (kw == "FINDE") {
    if (i == 1) Add_Params(out, prefix, {"ALLES"});
  } else if (kw == "BOTSCHAFT") {
    // Unit numbers are offered only directly after EINHEIT; `i` is at least 2 here, so the keyword
    // itself is not tested.
    const bool to_unit = i >= 2 && Is_Param(before[i - 1], "EINHEIT");
    if (to_unit)
      Add_Units(out, prefix, units);
    else if (i <= 2)
      Add_Params(out, prefix, {"EINHEIT", "PARTEI", "REGION"});
  } else {
    // For the other known keywords, parameters are offered at any position, unfiltered.
    Add(out, orakel::completions(word_class::parameter, prefix));
  }
  return out;
}

// The numbers of the own and foreign units of the region in the region
// buffer; the unit buffer and the lists' positions are put back.
std::vector<int32_t> Region_Units() {
  std::vector<int32_t> out;
  // Walking the lists loads each unit into World.Einheit, so the buffer is saved first and put
  // back last, after the lists have been repositioned.
  const TEinheit saved = World.Einheit;
  for (THMListe* list : {World.Region.Own_Units, World.Region.Foreign_Units}) {
    if (!list) continue;
    const int32_t at = list->RecNo();
    for (list->GoTop(); !list->Eof(); list->Skip(1)) out.push_back(World.Einheit.Number);
    if (at >= 1 && at <= list->Count()) list->Go_Node(at);
  }
  World.Einheit = saved;
  return out;
}

}  // namespace

std::vector<TEditor_Finding> Check_Order_Lines(const std::vector<std::string>& lines) {
  // The orders as they are stored: what the orders file will hold.
  std::vector<std::string> stored;
  stored.reserve(lines.size());
  for (const std::string& l : lines) stored.push_back(Order_Text(l));
  // These are views into `stored`, which must stay unchanged until the check is done.
  const std::vector<std::string_view> views(stored.begin(), stored.end());
  const std::vector<int32_t> named = Temp_Units_Named(views);
  const std::vector<int> temps(named.begin(), named.end());
  orakel::check_options options;
  options.mem_scarce = false;
  const orakel::check_result r = orakel::check_unit(views, temps, options);
  const long count = static_cast<long>(lines.size());
  std::vector<TEditor_Finding> out;
  for (const orakel::finding& f : r.findings) {
    if (f.kind == orakel::finding_kind::information) continue;
    TEditor_Finding m;
    m.line = static_cast<int>(f.unit_line > 0 ? f.unit_line : f.line <= 2 ? 1 : std::max(count, 1L));
    m.error = f.kind == orakel::finding_kind::error;
    m.text = (m.error ? "Fehler: " : "Warnung: ") + Unit_Line_Message(f.message, count) + ".";
    out.push_back(std::move(m));
  }
  return out;
}

// Columns count from 1 and `from` is where the word begins. For GIB 12 AL with the cursor at
// column 10, `from` becomes 8, the finished words are GIB and 12, and the prefix is AL. Within a
// word, only the part left of the cursor is the prefix.
TEditor_Completion Complete_Order_Word(const std::string& line, int col, const std::vector<int32_t>& units) {
  TEditor_Completion c;
  const int len = static_cast<int>(line.size());
  int from = std::clamp(col, 1, len + 1);
  // Without this, a cursor further right would complete the last word of the line. The loop's test
  // against len + 1 then also keeps it from reading past the text.
  if (col > len + 1) from = col;  // the cursor beyond the line's end: no word before it
  while (from > 1 && from <= len + 1 && line[static_cast<size_t>(from - 2)] != ' ') --from;
  c.from = from;
  const std::string_view head = std::string_view(line).substr(0, static_cast<size_t>(std::min(from - 1, len)));
  std::string_view prefix;
  if (from <= len) prefix = std::string_view(line).substr(static_cast<size_t>(from - 1), static_cast<size_t>(std::min(col, len + 1) - from));
  const bool quoted = !prefix.empty() && prefix.front() == '"';
  if (quoted) {
    prefix.remove_prefix(1);
    // The typed quote stays in the line, so the replacement starts after it and only a closing
    // quote is added. An unquoted candidate with a blank gets both quotes, as it would otherwise
    // be split into two words.
    ++c.from;
  }
  Words before;
  if (!Words_Before(head, before)) return c;
  for (std::string& w : Candidates(before, prefix, units)) {
    if (quoted)
      w += '"';
    else if (w.find(' ') != std::string::npos)
      w = '"' + w + '"';
    c.candidates.push_back(std::move(w));
  }
  return c;
}

// The checker depends on Checker_Installed, while completion is set either way. The unit numbers
// are collected once, here, so the region buffer must already hold the region wanted; units added
// later are not offered until the next call.
void Install_Order_Assist(int text_row) {
  if (Checker_Installed()) {
    TEditor_Checker c;
    c.check = Check_Order_Lines;
    c.text_row = text_row;
    c.error_attr = Colors.mono ? Error_Mono : Error_Color;
    c.warning_attr = Colors.mono ? Warning_Mono : Warning_Color;
    Set_Editor_Checker(std::move(c));
  }
  Set_Editor_Completer([units = Region_Units()](const std::string& line, int col) {
    return Complete_Order_Word(line, col, units);
  });
}

// An empty checker and a null completer replace both callbacks, which also drops the captured unit
// list.
void Remove_Order_Assist() {
  Set_Editor_Checker(TEditor_Checker{});
  Set_Editor_Completer(nullptr);
}
