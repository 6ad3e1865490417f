// The undo history: every edit is kept as the lines it changed, before and
// after, with the cursor, the block and the text's name on both sides.  A
// run of typed characters is one step.  The history is bounded by memory
// only: when its copies take more than Editor_Config.undo_memory, the
// oldest steps go.
#include <algorithm>

#include "toolkit/editor/ed_internal.h"

namespace ed {

namespace {

// What a line costs the history: its characters and the string around them.
long Line_Bytes(const std::string& s) { return static_cast<long>(s.size() + sizeof(std::string)); }

long Step_Bytes(const TStep& s) {
  long n = static_cast<long>(sizeof(TStep));
  for (const auto& l : s.before) n += Line_Bytes(l);
  for (const auto& l : s.after) n += Line_Bytes(l);
  return n;
}

// Lines [first, first + count) of `lines` become `with`.
void Splice(std::vector<std::string>& lines, int first, size_t count, const std::vector<std::string>& with) {
  auto at = lines.begin() + first;
  at = lines.erase(at, at + static_cast<long>(count));
  lines.insert(at, with.begin(), with.end());
}

// The same for the text, with the memory its lines take.
void Splice_Text(int first, size_t count, const std::vector<std::string>& with) {
  for (size_t i = 0; i < count; ++i) E->used -= Stored(E->lines[static_cast<size_t>(first) + i]);
  for (const auto& l : with) E->used += Stored(l);
  Splice(E->lines, first, count, with);
  if (E->lines.empty()) E->lines.emplace_back();
}

void Put_Spot(const TSpot& s, const TSpot& leaving) {
  E->line = std::clamp(s.line, 1, Count());
  E->col = std::clamp(s.col, 1, 255);
  E->bb = s.bb;
  E->be = s.be;
  E->block = s.block;
  // The name goes back only when nothing has renamed the text since (a save
  // under another name is no edit and stays).
  if (E->name == leaving.name && E->cut_from == leaving.cut_from) {
    E->name = s.name;
    E->shown = s.shown;
    E->cut_from = s.cut_from;
  }
}

void Push_Step(TStep step) {
  step.bytes = Step_Bytes(step);
  E->history_bytes += step.bytes;
  E->undo.push_back(std::move(step));
  while (E->undo.size() > 1 && E->history_bytes > Editor_Config.undo_memory) {
    E->history_bytes -= E->undo.front().bytes;
    E->undo.pop_front();
  }
}

void Clear_Redo() {
  for (const auto& s : E->redo) E->history_bytes -= s.bytes;
  E->redo.clear();
}

// The difference between the base and the text, with the spots around it,
// as the next step.
void Record(const TSpot& from) {
  const std::vector<std::string>& a = E->base;
  const std::vector<std::string>& b = E->lines;
  size_t p = 0;
  while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
  size_t s = 0;
  while (s < a.size() - p && s < b.size() - p && a[a.size() - 1 - s] == b[b.size() - 1 - s]) ++s;
  TSpot to = Spot();
  const bool renamed = from.name != to.name || from.cut_from != to.cut_from;
  if (p == a.size() - s && p == b.size() - s && !renamed) return;
  TStep step;
  step.first = static_cast<int>(p);
  step.before.assign(a.begin() + static_cast<long>(p), a.end() - static_cast<long>(s));
  step.after.assign(b.begin() + static_cast<long>(p), b.end() - static_cast<long>(s));
  step.from = from;
  step.to = std::move(to);
  Splice(E->base, step.first, step.before.size(), step.after);
  Clear_Redo();
  Push_Step(std::move(step));
}

}  // namespace

TSpot Spot() { return TSpot{E->line, E->col, E->bb, E->be, E->block, E->name, E->shown, E->cut_from}; }

void Reset_History() {
  E->base = E->lines;
  E->undo.clear();
  E->redo.clear();
  E->history_bytes = 0;
  E->typing = false;
  E->history_moved = true;
  E->check_now = true;
}

void Close_Typing() {
  if (!E->typing) return;
  E->typing = false;
  Record(E->typing_from);
}

void Record_Edit(const TSpot& before, bool typed) {
  if (E->history_moved) {
    E->history_moved = false;
    return;
  }
  if (typed) {
    if (E->text_changed && !E->typing) {
      E->typing = true;
      E->typing_from = before;
    }
    return;
  }
  if (E->text_changed || before.name != E->name || before.cut_from != E->cut_from) Record(before);
}

namespace {

// Takes the newest step of the history back (undo) or the step taken back
// last forward again (redo).
void Move_Step(bool back) {
  std::deque<TStep>& undo = E->undo;
  std::vector<TStep>& redo = E->redo;
  if (E->noedit || (back ? undo.empty() : redo.empty())) {
    Beep();
    return;
  }
  TStep step = std::move(back ? undo.back() : redo.back());
  if (back)
    undo.pop_back();
  else
    redo.pop_back();
  const std::vector<std::string>& now = back ? step.after : step.before;
  const std::vector<std::string>& then = back ? step.before : step.after;
  Splice_Text(step.first, now.size(), then);
  Splice(E->base, step.first, now.size(), then);
  Put_Spot(back ? step.from : step.to, back ? step.to : step.from);
  Mark_Modified();
  E->history_moved = true;
  if (back)
    redo.push_back(std::move(step));
  else
    undo.push_back(std::move(step));
}

}  // namespace

void Undo() { Move_Step(true); }

void Redo() { Move_Step(false); }

}  // namespace ed
