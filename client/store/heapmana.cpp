/*
 * Keeps lists of records in memory under a byte budget. A list exchanges records with the program
 * through one buffer: moving loads it, Appende and Replace store it. Unsorted lists hold a window
 * of record pointers, are entered in a control list and can move the window to a swap file, from
 * which a later access reads it back; sorted lists are binary trees that stay in memory. The lists
 * share the counters in HeapMana, and HeapMana_Start must run before the first unsorted list is
 * made. An error is noted in the list and, unless the list tolerates errors, ends the program by
 * exception.
 */
#include "client/store/heapmana.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "platform/swap_file.h"

THeapMana HeapMana;
THM_Error_Screen HM_Show_Error_Screen = nullptr;

// ------------------------------------------------------------------ nodes

// Record bytes follow the header, then the upper-cased key (kept so that the
// descents do not call the key function at every node).
struct THM_Sort_Node {
  THM_Sort_Node* parent;
  THM_Sort_Node* left;
  THM_Sort_Node* right;
  uint16_t len;
  uint32_t key_len;
  // The record starts directly behind the header, so a node has to be allocated as one block of
  // header, len and key_len bytes, as Insert_Buffer does.
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
  std::string_view Key() const {
    return std::string_view(reinterpret_cast<const char*>(Data()) + len, key_len);
  }
};

namespace {

const std::string Dash_Line(79, '-');
const char* const Internal_Foot = "------------------------------------------------------------SS-------";

// Keeps a list's swap mode changed for the length of one operation.
class Mode_Guard {
 public:
  // Holds a reference to the list's own mode, so the guard must not outlive the list. The
  // destructor restores the mode on early returns and when Fail throws as well.
  Mode_Guard(uint8_t& mode, uint8_t temporary) : mode_(mode), saved_(mode) { mode_ = temporary; }
  ~Mode_Guard() { mode_ = saved_; }
  Mode_Guard(const Mode_Guard&) = delete;
  Mode_Guard& operator=(const Mode_Guard&) = delete;

 private:
  uint8_t& mode_;
  uint8_t saved_;
};

// The error screen, and its lines kept for the end of the program.
void Show_Lines(const std::vector<std::string>& lines) {
  // The screen function is optional; the text is kept in fatal_text either way, and it replaces
  // that of an earlier error.
  if (HM_Show_Error_Screen) HM_Show_Error_Screen(lines);
  HeapMana.fatal_text.clear();
  for (const auto& line : lines) HeapMana.fatal_text += line + "\n";
}

// For states in which going on would lose records or the registry is unusable. Unlike Fail it
// ignores errors_not_fatal_, so it does not come back to the caller.
[[noreturn]] void Internal_Error(const std::vector<std::string>& message) {
  std::vector<std::string> lines;
  lines.push_back("Interner Fehler von Heapmana:");
  lines.push_back(std::string(69, '-'));
  for (const auto& m : message) lines.push_back(m);
  lines.push_back(Internal_Foot);
  Show_Lines(lines);
  throw platform::Program_Exit{253};
}

std::string Right_Number(int32_t n, int width) {
  // Pads on the left and never cuts: with width 3, 7 becomes "  7" and 1234 stays "1234".
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

bool Key_Match(std::string_view key, std::string_view text, bool prefix) {
  // With prefix set the key may be longer than the text, and an empty text matches every key;
  // otherwise both lengths must agree. The mask 0xDF drops bit 0x20, so 'a' (0x61) and 'A' (0x41)
  // compare equal.
  if (prefix ? key.size() < text.size() : key.size() != text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<uint8_t>(key[i]) & 0xDF) != (static_cast<uint8_t>(text[i]) & 0xDF)) return false;
  return true;
}

// Upper bound of one file transfer. The loops divide it by the record size: records of 100 bytes
// go 655 at a time, 65500 bytes.
constexpr size_t IO_Chunk = 64 * 1024;

// The list id at the front of an entry of HeapMana_Control_List.
uint32_t Control_Id(const unsigned char* rec) {
  // Copied bytewise because the record is raw storage. The list id must stay the first member of
  // THM_Control_Record, or lookups by id read something else.
  uint32_t id;
  std::memcpy(&id, rec, sizeof id);
  return id;
}

}  // namespace

// ------------------------------------------------------------ texts

std::string_view HM_Kind_Text(THM_Kind kind) {
  switch (kind) {
    case THM_Kind::US: return "US";
    case THM_Kind::UR: return "UR";
    case THM_Kind::SS: return "SS";
    case THM_Kind::SR: return "SR";
  }
  return "??";
}

std::string HM_Error_Text(uint16_t code) {
  switch (code) {
    case 1: return "Ungültige Satznummer."_cp;
    case 2: return "Ungültige Satznummer (zu groß oder Liste ist leer)."_cp;
    case 3: return "Liste ist leer."_cp;
    case 4: return "Zu wenig Heapspeicher für den ersten Satz vorhanden."_cp;
    case 5: return "Zu wenig Heapspeicher für weitere Sätze."_cp;
    case 6: return "Satz konnte nicht gelöscht werden (zu wenig Speicherplatz für 3 Sätze)"_cp;
    case 7: return "Satz konnte nicht angehängt werden (zu wenig Speicherplatz für 2 Sätze)"_cp;
    case 8: return "Satz wurde nicht eingelesen.  Anderen SPEICHERMODE wählen!"_cp;
    case 9: return "SortFunc nicht definiert (siehe HMSet_SortFunc)."_cp;
    case 10: return "HMSort nicht durchfuehrbar, da Liste ausgelagert."_cp;
  }
  return std::string();
}

uint8_t Upper_437(uint8_t ch) {
  // Only a to z and the three umlauts change; every other byte comes back as it is. Sort keys and
  // the text given to Find both pass through here, which is what makes them comparable.
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 32);
  switch (ch) {
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    case 0x81: return 0x9A;  // ü
  }
  return ch;
}

std::string Upper_437(std::string_view text) {
  std::string s(text);
  for (auto& c : s) c = static_cast<char>(Upper_437(static_cast<uint8_t>(c)));
  return s;
}

// ---------------------------------------------------- module functions

void Heap_Set_Budget(int64_t bytes) { HeapMana.budget = bytes <= 0 ? HM_Unlimited : bytes; }
int64_t Heap_Budget() { return HeapMana.budget; }
int64_t Heap_Held() { return HeapMana.held; }
// Works on the accounted bytes, not on what the allocator really has. A budget of 1000 with 1200
// held gives 0, not -200, and a negative held count cannot push the unlimited case past
// HM_Unlimited.
int64_t Mem_Avail() {
  if (HeapMana.budget == HM_Unlimited) return HM_Unlimited - std::max<int64_t>(HeapMana.held, 0);
  return std::max<int64_t>(HeapMana.budget - HeapMana.held, 0);
}
void Heap_Set_Reserve(uint32_t bytes) { HeapMana.reserve = bytes; }
// Keeps at most 50 characters for the next unsorted list constructed; its constructor takes the
// name and clears it, so one call names one list.
void HM_Set_Name(std::string_view name) { HeapMana.pending_name.assign(name.substr(0, 50)); }
bool HM_Found() { return HeapMana.found; }
THMListe* HeapMana_Control_List() { return HeapMana.control; }

void Set_Speichermode(THMListe* list, int mode) {
  if (!list) return;
  // Values outside 1 to 3 become 0, the mode Swap_Request passes over, which pins the list in
  // memory.
  list->Set_Mode(mode >= 1 && mode <= 3 ? static_cast<uint8_t>(mode) : 0);
}

void HeapMana_Start() {
  if (HeapMana.started) return;
  std::string env = platform::Get_Env("QUARN_HEAP");
  int64_t budget = HM_Unlimited;
  // Only a string of digits counts, so "64k" or "-1" leave the budget unlimited. So do 0 and a
  // number too large for strtoll, which reports that through errno; hence errno is cleared first.
  if (!env.empty() && std::all_of(env.begin(), env.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    errno = 0;
    long long v = std::strtoll(env.c_str(), nullptr, 10);
    if (errno == 0 && v > 0) budget = v;
  }
  HeapMana.budget = budget;
  HeapMana.control = new THMListe(THMListe::Control_Tag{}, &HeapMana.control_buffer,
                                  sizeof(THM_Control_Record));
  HeapMana.started = true;
}

// Lists that still live lose their entry pointer first, because the entries are freed with the
// control list. Their destructors then skip the removal of an entry. Assigning a fresh THeapMana
// also drops the budget, the reserve and the id table.
void HeapMana_Stop() {
  for (THMListe* l : HeapMana.by_id)
    if (l) l->control_node_ = nullptr;
  delete HeapMana.control;
  HeapMana = THeapMana{};
}

// The swap request: walks every registered list in the order of the control
// list.  A list is a candidate when its age is at least the best age so far,
// it may be swapped (mode not 0) and is not swapped out; it becomes the best
// when it is older or holds more than the best, and holds more than 512
// bytes.  Every list holding more than 512 bytes ages by one as it is looked
// at, so that lists left alone are picked before busy ones.
bool Swap_Request() {
  THMListe* control = HeapMana.control;
  if (!control) return false;
  THMListe* best = nullptr;
  uint16_t best_age = 1;
  int64_t best_held = 512;
  // Walks the pointer table directly instead of using Go and Skip, so the control list's position
  // and buffer stay as they were.
  for (const unsigned char* rec : control->win_) {
    THMListe* list = HM_List_Of_Id(Control_Id(rec));
    if (!list) continue;
    int64_t held = list->Held_Window_Bytes();
    uint16_t age = list->Age();
    // Example in list order: age 1 with 600 bytes becomes the best; age 3 with 520 bytes beats it
    // by age; another of age 3 with 515 bytes does not, being no larger; age 2 with 9000 bytes is
    // too young by then.
    if (age >= best_age && list->Speichermode() != 0 && !list->Swapped_Out()) {
      if ((age > best_age || held > best_held) && held > 512) {
        best = list;
        best_age = age;
        best_held = held;
      }
    }
    if (held > 512 && age < UINT16_MAX) list->Set_Age(static_cast<uint16_t>(age + 1));
  }
  // False tells the callers' loops to stop asking. The list chosen may be the very one whose
  // operation made the request, so after a request a caller must not rely on its window still
  // being in memory.
  if (!best) return false;
  best->Set_Age(1);
  best->Swap_Out();
  return true;
}

// ----------------------------------------------------- the error screen

void HM_Fatal(THMBasis& list, uint16_t code, const std::string& routine) {
  std::vector<std::string> lines;
  lines.push_back(Dash_Line);
  lines.push_back("Achtung !  HEAPMANA-Fehler.");
  lines.push_back("");
  lines.push_back("Fehler  : " + HM_Error_Text(code));
  lines.push_back("Routine : " + routine + " (" + std::string(list.Kind_Text()) + ")");
  lines.push_back("");
  lines.push_back("Freier Speicher  : " + std::to_string(Mem_Avail()) + " Bytes");
  lines.push_back(" zu Beginn 1.Li. : " + std::to_string(std::max<int64_t>(HeapMana.free_at_first, 0)) +
                  " Bytes");
  // Only registered unsorted lists have a name and a swap file name to show; sorted lists and the
  // control list take the other branch.
  auto* unsorted = dynamic_cast<THMListe*>(&list);
  if (unsorted && unsorted->Registered()) {
    lines.push_back("Listenname       : " + unsorted->List_Name());
    lines.push_back("Auslagerunsdatei : " + unsorted->Swap_File_Name());
  } else {
    lines.push_back("Listenname       : unbekannt (nicht auslagerungsfähig)"_cp);
  }
  lines.push_back(Dash_Line);
  Show_Lines(lines);
  platform::Screen().Tone(800, 200);  // the bell at the end of the last line
  // Cleared after the lines are built, because Clear blanks the swap file name in the control
  // entry. It also removes the swap file before the exception leaves.
  list.Clear();
  throw platform::Program_Exit{253};
}

// ---------------------------------------------------------------- arena

namespace {
// Under the address sanitizer the free parts of the chunks are poisoned, so
// that a record used after it was freed is found as with the allocator.
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif
}  // namespace

unsigned char* THM_Arena::Take(size_t len) {
  // Large blocks come straight from the allocator and are remembered in large_, so that
  // Release_All can free those not given back.
  if (len > Max_Pooled) {
    auto* p = static_cast<unsigned char*>(::operator new(len, std::nothrow));
    if (p) {
      large_.push_back(p);
      reserved_ += len;
    }
    return p;
  }
  // Rounds up to whole grains: lengths from 0 to Grain use class 1, Grain + 1 to twice Grain class
  // 2. Give_Back must compute the class in the same way.
  const size_t cls = (std::max<size_t>(len, 1) + Grain - 1) / Grain;
  const size_t bytes = cls * Grain;
  if (unsigned char* p = free_[cls]) {
    Unpoison(p, bytes);
    // A free block keeps the address of the next free one in its first bytes, so the list needs no
    // storage of its own, but a grain must be large enough for a pointer. The block is unpoisoned
    // before that address is read.
    std::memcpy(&free_[cls], p, sizeof p);
    return p;
  }
  // A block is not split across chunks: a rest too short for this request stays unused until
  // Release_All.
  if (left_ < bytes) {
    auto* chunk = static_cast<unsigned char*>(::operator new(Chunk_Size, std::nothrow));
    if (!chunk) return nullptr;
    Poison(chunk, Chunk_Size);
    chunks_.push_back(chunk);
    reserved_ += Chunk_Size;
    next_ = chunk;
    left_ = Chunk_Size;
  }
  unsigned char* p = next_;
  next_ += bytes;
  left_ -= bytes;
  Unpoison(p, bytes);
  return p;
}

// The block does not record its size, so len must fall into the same class as the len given to
// Take; otherwise it would land in the free list of another size.
void THM_Arena::Give_Back(unsigned char* p, size_t len) {
  if (len > Max_Pooled) {
    // Searched from the back, where the newest blocks are, and the gap is filled with the last
    // entry, so nothing has to be shifted.
    auto it = std::find(large_.rbegin(), large_.rend(), p);
    if (it != large_.rend()) {
      *it = large_.back();
      large_.pop_back();
      reserved_ -= len;
    }
    ::operator delete(p);
    return;
  }
  const size_t cls = (std::max<size_t>(len, 1) + Grain - 1) / Grain;
  std::memcpy(p, &free_[cls], sizeof p);
  free_[cls] = p;
  // Poisoned only after the link has been written into the block.
  Poison(p, cls * Grain);
}

// Frees everything at once, including blocks still in use, so no list may hold records here any
// more. The arena is empty afterwards and can serve Take again. HeapMana.held is not touched: the
// caller accounts for the records.
void THM_Arena::Release_All() {
  for (unsigned char* c : chunks_) {
    Unpoison(c, Chunk_Size);
    ::operator delete(c);
  }
  for (unsigned char* p : large_) ::operator delete(p);
  chunks_.clear();
  chunks_.shrink_to_fit();
  large_.clear();
  large_.shrink_to_fit();
  next_ = nullptr;
  left_ = 0;
  std::fill(std::begin(free_), std::end(free_), nullptr);
  reserved_ = 0;
}

// -------------------------------------------------------------- THMBasis

THMBasis::THMBasis(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key)
    : buffer_(buffer), record_size_(record_size), kind_(kind), reserve_(HeapMana.reserve), key_(key) {
  // The reserve was copied from HeapMana in the initializers, so a later Heap_Set_Reserve affects
  // only lists made after it.
  if (!buffer || record_size == 0)
    throw std::invalid_argument("a list needs a record buffer and a record size");
}

THMBasis::~THMBasis() = default;

uint16_t THMBasis::Record_Length(const void* p) const {
  // String kinds store the length in their first byte, so a text of 5 characters takes 6 bytes.
  // The cap keeps a length byte larger than the buffer from reading past it: with a record size of
  // 81, a byte of 200 gives 81.
  if (!String_Kind()) return record_size_;
  uint16_t n = static_cast<uint16_t>(*static_cast<const uint8_t*>(p) + 1);
  return std::min(n, record_size_);
}

// Returns only when the list tolerates errors; otherwise HM_Fatal throws. Callers therefore still
// have to leave the operation themselves after calling it.
bool THMBasis::Fail(uint16_t code, const std::string& routine) {
  error_ = code;
  if (!errors_not_fatal_) HM_Fatal(*this, code, routine);
  return true;
}

std::string THMBasis::Key_Of(const void* record) const { return key_ ? key_(record) : std::string(); }

// -------------------------------------------------------------- THMListe

namespace {
// The records of HeapMana_Control_List: one entry per list, made and freed
// with the lists.
THM_Arena& Control_Arena() {
  static THM_Arena arena;
  return arena;
}
}  // namespace

// The address alone would not do: List_Object_Pool hands the memory of a deleted list to a new
// one, which then differs by its id.
THM_Stamp HM_Stamp_Of(const THMListe& list) { return THM_Stamp{&list, list.Id(), list.Changes(), list.Count()}; }
bool operator==(const THM_Stamp& a, const THM_Stamp& b) {
  return a.list == b.list && a.id == b.id && a.changes == b.changes && a.count == b.count;
}

namespace {
THM_Arena& List_Object_Pool() {
  static THM_Arena pool;
  return pool;
}
}  // namespace

void* THMListe::operator new(size_t size) {
  void* p = List_Object_Pool().Take(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void THMListe::operator delete(void* p, size_t size) {
  if (p) List_Object_Pool().Give_Back(static_cast<unsigned char*>(p), size);
}

// Gives nullptr for an id that was never handed out and for a list that has been deregistered.
THMListe* HM_List_Of_Id(uint32_t id) { return id < HeapMana.by_id.size() ? HeapMana.by_id[id] : nullptr; }

// The control list has no id and no entry, as it would have to be entered in itself. Mode 0 keeps
// it in memory, which the code that walks its win_ directly depends on.
THMListe::THMListe(Control_Tag, void* buffer, uint16_t record_size)
    : THMBasis(THM_Kind::UR, buffer, record_size, nullptr),
      win_(THM_Arena_Allocator<unsigned char*>(&Control_Arena())) {
  control_ = true;
  swap_mode_ = 0;
  arena_ = &Control_Arena();
  ++arena_->users_;
}

THMListe::THMListe(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key, THM_Arena* arena)
    : THMBasis(kind, buffer, record_size, key), win_(THM_Arena_Allocator<unsigned char*>(arena)) {
  if (kind != THM_Kind::US && kind != THM_Kind::UR)
    throw std::invalid_argument("THMListe is of kind US or UR");
  if (!HeapMana.started)
    Internal_Error({"Es ist wichtig, HeapMana am Anfang zu initailisieren.",
                    "Also HeapMana weit oben in der Uses-Anweisung einbinden!"});
  // A negative value means that no list has been made yet; the error screen shows this figure as
  // the free memory at the start.
  if (HeapMana.free_at_first < 0) HeapMana.free_at_first = Mem_Avail();
  ++HeapMana.lists_alive;
  id_ = HeapMana.next_id++;
  try {
    if (HeapMana.by_id.size() <= id_) HeapMana.by_id.resize(id_ + 1, nullptr);
    HeapMana.by_id[id_] = this;
    THM_Control_Record& rec = HeapMana.control_buffer;
    rec = THM_Control_Record{};
    rec.List = id_;
    if (!HeapMana.pending_name.empty()) {
      rec.Name = HeapMana.pending_name;
      HeapMana.pending_name.clear();
    } else {
      rec.Name = "NONAME -" + Right_Number(++HeapMana.unnamed_counter, 3);
    }
    HeapMana.control->Appende();
    // The entry's address is kept for direct access. It stays valid when the control list grows,
    // because only the pointer table moves, not the records.
    control_node_ = HeapMana.control->win_[static_cast<size_t>(HeapMana.control->cur_)];
    // Room for the reserve and ten records is wanted at the start: a reserve of 1000 and a record
    // size of 92 ask for 1000 + 10 * 100 = 2000 bytes. Other lists are swapped out until that much
    // is free.
    int64_t need = static_cast<int64_t>(reserve_) + 10 * (static_cast<int64_t>(record_size_) + 8);
    while (Mem_Avail() < need) {
      if (!Swap_Request()) {
        Fail(HM_No_Heap_First, "Init");
        break;
      }
    }
  } catch (...) {
    // The destructor of a throwing constructor does not run.
    Clear();
    Deregister();
    throw;
  }
  // The list joins the arena only when construction can no longer fail, so the user count needs no
  // correction in the handler above.
  arena_ = arena;
  if (arena_) ++arena_->users_;
}

THMListe::~THMListe() {
  // Clear has to come first: it gives the records back to the arena, which Leave_Arena may
  // release.
  Clear();
  if (!control_) Deregister();
  Leave_Arena();
}

// The last list to leave an arena takes its chunks with it (every record in
// them has been freed by then).
void THMListe::Leave_Arena() {
  if (arena_ && --arena_->users_ == 0) arena_->Release_All();
  arena_ = nullptr;
}

// Does the destructor's work while the object itself stays allocated. The destructor later finds
// no records, id 0 and no arena, so nothing is given back twice.
void THMListe::Retire() {
  if (retired_) return;
  Clear();
  if (!control_) Deregister();
  Leave_Arena();
  win_.clear();
  win_.shrink_to_fit();
  retired_ = true;
}

namespace {
// The place of an entry in the control list: entries are in creation order,
// so their ids grow.
int32_t Control_Pos(const THMListe& control, uint32_t id, const THM_Record_Table& win) {
  // The binary search depends on ascending ids: new entries go to the end, and removals keep the
  // order of the rest. The result counts from 0, while Go and Go_Node count from 1, hence the + 1
  // at the calls.
  auto it = std::lower_bound(win.begin(), win.end(), id,
                             [](const unsigned char* rec, uint32_t v) { return Control_Id(rec) < v; });
  if (it == win.end() || Control_Id(*it) != id) return -1;
  (void)control;
  return static_cast<int32_t>(it - win.begin());
}
}  // namespace

void THMListe::Deregister() {
  if (control_node_ && HeapMana.control) {
    THMListe* c = HeapMana.control;
    int32_t pos = Control_Pos(*c, id_, c->win_);
    if (pos >= 0) {
      c->Go_Node(pos + 1);
      c->Delete();
    }
    control_node_ = nullptr;
  }
  // Id 0 marks a list that is not registered, so a second call does not lower lists_alive again.
  if (id_) {
    if (id_ < HeapMana.by_id.size()) HeapMana.by_id[id_] = nullptr;
    id_ = 0;
    --HeapMana.lists_alive;
  }
}

// Deleting lists one by one would search and shift the control table for each; here it is
// compacted once. Null pointers are allowed, but a list may be named only once, since it is
// counted towards its arena and deleted for each mention.
void HM_Dispose_Lists(const std::vector<THMListe*>& lists) {
  // An arena all of whose lists go here is emptied in one piece.
  std::vector<std::pair<THM_Arena*, int32_t>> arenas;
  for (THMListe* l : lists) {
    if (!l || !l->arena_) continue;
    auto it = std::find_if(arenas.begin(), arenas.end(), [&](const auto& a) { return a.first == l->arena_; });
    if (it == arenas.end())
      arenas.emplace_back(l->arena_, 1);
    else
      ++it->second;
  }
  // True when the lists given are all the users of the arena. With 5 users and 5 of them here the
  // records need no freeing; with 4 of 5 each record is freed singly, because the chunks have to
  // stay for the fifth.
  auto whole = [&](const THM_Arena* a) {
    for (const auto& e : arenas)
      if (e.first == a) return e.second == a->users_;
    return false;
  };
  std::vector<bool> going;
  for (THMListe* l : lists) {
    if (!l || l->control_) continue;
    if (l->arena_ && whole(l->arena_)) {
      // Done without freeing the records: they go with the arena.
      if (l->has_file_) {
        platform::Remove_Swap_File(l->file_path_);
        l->has_file_ = false;
      }
      // The records are not visited, so their bytes are taken off as one sum; held_ exists per
      // list for this.
      HeapMana.held -= l->held_;
      l->held_ = 0;
      l->win_.clear();  // the table is given back when the list goes
      l->count_ = 0;
      l->win_last_ = l->win_first_ - 1;
    }
    if (l->control_node_) {
      if (going.size() <= l->id_) going.resize(l->id_ + 1, false);
      going[l->id_] = true;
      // With the pointer gone, Deregister in the destructor skips the control list and only gives
      // up the id.
      l->control_node_ = nullptr;
    }
  }
  // The control list loses the entries of all these lists in one pass.
  if (THMListe* c = HeapMana.control; c && !going.empty()) {
    ++c->changes_;
    size_t k = 0;
    for (unsigned char* rec : c->win_) {
      // Read before the record is freed, as the id lies inside it.
      uint32_t id = Control_Id(rec);
      if (id < going.size() && going[id])
        c->Free_Node(rec);
      else
        c->win_[k++] = rec;
    }
    c->win_.resize(k);
    c->count_ = static_cast<int32_t>(k);
    // The control list is not swapped, so its window is the whole list and both ends follow from
    // the count.
    c->win_last_ = c->count_;
    c->current_ = c->count_ > 0 ? 1 : 0;
    c->cur_ = c->count_ > 0 ? 0 : -1;
  }
  for (THMListe* l : lists) delete l;
}

std::string THMListe::List_Name() const {
  if (!control_node_) return std::string();
  THM_Control_Record rec;
  std::memcpy(&rec, control_node_, sizeof rec);
  return rec.Name.Str();
}

std::string THMListe::Swap_File_Name() const {
  if (!control_node_) return std::string();
  THM_Control_Record rec;
  std::memcpy(&rec, control_node_, sizeof rec);
  return rec.Swap_File.Str();
}

void THMListe::Set_Control_Swap_Name(std::string_view name) {
  if (!control_node_) return;
  THM_Control_Record rec;
  std::memcpy(&rec, control_node_, sizeof rec);
  rec.Swap_File = name;
  // Written straight into the stored entry, so the control list keeps its position, its buffer and
  // its change count.
  std::memcpy(control_node_, &rec, sizeof rec);
}

int64_t THMListe::Held_Window_Bytes() const {
  // Counts each record at full size, so for string kinds this is an upper bound. An empty window,
  // with win_last_ one below win_first_, gives 0.
  return static_cast<int64_t>(win_last_ - win_first_ + 1) * record_size_;
}

// Returns nullptr with the counters unchanged when there is no memory. The charge is the record's
// length plus a fixed amount for links.
unsigned char* THMListe::New_Node(const void* record, uint16_t len) {
  auto* node = arena_ ? arena_->Take(len) : static_cast<unsigned char*>(::operator new(len, std::nothrow));
  if (!node) return nullptr;
  std::memcpy(node, record, len);
  HeapMana.held += len + HM_Links_Unsorted;
  held_ += len + HM_Links_Unsorted;
  return node;
}

void THMListe::Free_Node(unsigned char* node) {
  // The length is worked out again from the stored bytes, so a record must not be overwritten in
  // place by one of another length: the counters and the arena's size class would no longer match.
  uint16_t len = Record_Length(node);
  HeapMana.held -= len + HM_Links_Unsorted;
  held_ -= len + HM_Links_Unsorted;
  if (arena_)
    arena_->Give_Back(node, len);
  else
    ::operator delete(node);
}

// A record not yet in the list: freed when the operation ends early (an
// error, or the end of the program thrown from a swap request on the way).
struct THMListe::Node_Holder {
  THMListe& list;
  unsigned char* node;
  Node_Holder(THMListe& l, unsigned char* n) : list(l), node(n) {}
  Node_Holder(const Node_Holder&) = delete;
  Node_Holder& operator=(const Node_Holder&) = delete;
  ~Node_Holder() { Free(); }
  void Free() {
    if (node) list.Free_Node(node);
    node = nullptr;
  }
  // Hands the record over to the window; the destructor then has nothing left to free.
  unsigned char* Release() {
    unsigned char* n = node;
    node = nullptr;
    return n;
  }
};

// Leaves win_first_ and win_last_ alone; Clear and Swap_Out set them to an empty window right
// after.
void THMListe::Free_Window() {
  for (unsigned char* n : win_) Free_Node(n);
  win_.clear();
  cur_ = -1;
}

void THMListe::Load_Current() {
  // Without a current record in memory the buffer keeps its contents.
  if (cur_ >= 0) {
    const unsigned char* p = win_[static_cast<size_t>(cur_)];
    std::memcpy(buffer_, p, Record_Length(p));
  }
}

void THMListe::Clear() {
  ++changes_;
  // Clearing the control list frees the entries that the registered lists point to, so their
  // pointers must go first.
  if (control_)  // the entries go: no list is registered any more
    for (THMListe* l : HeapMana.by_id)
      if (l) l->control_node_ = nullptr;
  if (has_file_) {
    platform::Remove_Swap_File(file_path_);
    Set_Control_Swap_Name("");
    has_file_ = false;
    file_path_.clear();
  }
  Free_Window();
  win_.clear();
  win_.shrink_to_fit();
  win_first_ = 1;
  win_last_ = 0;
  count_ = 0;
  current_ = 0;
  modified_ = false;
  swapped_ = false;
}

// current_ is the record number from 1, cur_ the index into win_ from 0: with a window starting at
// record 11, record 15 has index 4. The caller has made certain that n lies in the window.
void THMListe::Walk_To(int32_t n) {
  cur_ = n - win_first_;
  current_ = n;
}

// Moves without loading the buffer, which Appende and Replace need: their buffer already holds the
// new record. Go adds the loading.
void THMListe::Go_Node(int32_t n) {
  error_ = 0;
  if (n < 1) {
    Fail(HM_Bad_RecNo, "go(" + std::to_string(n) + ")");
    return;
  }
  if (n > count_) {
    Fail(HM_RecNo_Too_Big, "go(" + std::to_string(n) + ")");
    return;
  }
  if (swapped_ || n < win_first_ || n > win_last_) {
    _HeapEinlesen(n);
    if (error_) return;
  }
  Walk_To(n);
}

void THMListe::Go(int32_t n) {
  Go_Node(n);
  if (error_) return;
  Load_Current();
  age_ = 1;
}

void THMListe::GoTop() {
  if (count_ > 0) Go(1);
}

void THMListe::GoBottom() {
  if (count_ > 0) Go(count_);
}

void THMListe::Skip_Node(int32_t n) {
  error_ = 0;
  // Added in 64 bits, so that a large n cannot wrap round and pass the range checks.
  int64_t t = static_cast<int64_t>(current_) + n;
  if (t < 1) {
    Fail(HM_Bad_RecNo, "Skip(" + std::to_string(n) + ")");
    return;
  }
  if (t > static_cast<int64_t>(count_) + 1) {
    Fail(HM_RecNo_Too_Big, "Skip(" + std::to_string(n) + ")");
    return;
  }
  // One step behind the last record is the end position, not an error. With 10 records, Skip(2)
  // from 9 sets current_ to 11 while cur_ stays on record 10, so the buffer holds the last record;
  // Skip(3) fails.
  if (t == static_cast<int64_t>(count_) + 1) {
    Go_Node(count_);
    if (error_) return;
    current_ = count_ + 1;
  } else {
    Go_Node(static_cast<int32_t>(t));
  }
}

void THMListe::Skip(int32_t n) {
  Skip_Node(n);
  if (error_) return;
  Load_Current();
  age_ = 1;
}

void THMListe::Appende() {
  ++changes_;
  error_ = 0;
  uint16_t len = Record_Length(buffer_);
  if (HeapMana.budget == HM_Unlimited && !swapped_ && win_last_ == count_) {
    // Without a budget and with the last record in memory there is nothing
    // to check or to read first.
    unsigned char* node = New_Node(buffer_, len);
    if (!node) {
      Fail(HM_Cannot_Append, "Appende");
      return;
    }
    if (win_.capacity() == 0) win_.reserve(4);  // most lists are short: fewer regrowths
    win_.push_back(node);
    ++count_;
    ++win_last_;
    current_ = count_;
    cur_ = static_cast<int32_t>(win_.size()) - 1;
    modified_ = true;
    age_ = 1;
    return;
  }
  int64_t need = len + HM_Links_Unsorted;
  // First only room for the record itself is needed. The reserve is demanded below, once the copy
  // exists and is counted.
  while (Mem_Avail() < need && Swap_Request()) {
  }
  if (Mem_Avail() < need) {
    Fail(HM_Cannot_Append, "Appende");
    return;
  }
  Node_Holder held(*this, New_Node(buffer_, len));
  if (!held.node) {
    Fail(HM_Cannot_Append, "Appende");
    return;
  }
  // After the copy the reserve and a further record of this length must still fit. With a reserve
  // of 1000 and need 100, 1100 bytes must be left.
  while (Mem_Avail() < reserve_ + need && Swap_Request()) {
  }
  if (Mem_Avail() < reserve_ + need) {
    held.Free();
    Fail(HM_No_Heap_More, "Appende");
    return;
  }
  // The last record has to be in memory before the new one is added behind it. The window may end
  // earlier, or one of the requests above may have swapped out this list itself.
  if (count_ > 0) {
    Mode_Guard guard(swap_mode_, 3);  // read forward from the last record
    Go_Node(count_);
    if (error_) return;
  }
  win_.push_back(held.Release());
  ++count_;
  ++win_last_;
  current_ = count_;
  cur_ = static_cast<int32_t>(win_.size()) - 1;
  swapped_ = false;
  modified_ = true;
  age_ = 1;
  // The record is a copy of the buffer: copying it back would change nothing.
}

void THMListe::Replace() {
  ++changes_;
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Replace");
    return;
  }
  // The end position is refused too: its number is count_ + 1, although the buffer shows the last
  // record.
  if (current_ < 1 || current_ > count_) {
    Fail(HM_RecNo_Too_Big, "Replace");
    return;
  }
  uint16_t len = Record_Length(buffer_);
  if (HeapMana.budget == HM_Unlimited && !swapped_ && cur_ >= 0) {
    unsigned char* rec = win_[static_cast<size_t>(cur_)];
    // Equal length is required because Free_Node later derives the size from the stored bytes.
    if (Record_Length(rec) == len) {
      // Without a budget a record of the same length is replaced in place.
      std::memcpy(rec, buffer_, len);
      modified_ = true;
      age_ = 1;
      return;
    }
  }
  int64_t need = len + HM_Links_Unsorted;
  while (Mem_Avail() < need && Swap_Request()) {
  }
  if (Mem_Avail() < need) {
    Fail(HM_No_Heap_More, "Replace");
    return;
  }
  Node_Holder held(*this, New_Node(buffer_, len));
  if (!held.node) {
    Fail(HM_No_Heap_More, "Replace");
    return;
  }
  // A swap request above may have written out this list, which leaves cur_ without a record.
  // Go_Node brings it back and does not overwrite the buffer.
  if (swapped_) {
    Mode_Guard guard(swap_mode_, 2);
    Go_Node(current_);
    if (error_) return;
  }
  unsigned char*& slot = win_[static_cast<size_t>(cur_)];
  unsigned char* old = slot;
  // The new record is in its place before the old one is freed, so the table does not point at
  // freed memory.
  slot = held.Release();
  Free_Node(old);
  modified_ = true;  // the buffer holds the record already
  age_ = 1;
}

void THMListe::Delete() {
  ++changes_;
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Delete");
    return;
  }
  if (current_ < 1 || current_ > count_) {
    Fail(HM_RecNo_Too_Big, "Delete (" + std::to_string(current_) + "/" + std::to_string(count_) + ")");
    return;
  }
  age_ = 1;
  // Clear also removes the swap file, which would otherwise stay behind for an empty list.
  if (count_ == 1) {
    Clear();
    return;
  }
  if (swapped_) {
    _HeapEinlesen(current_);
    if (error_) return;
  }
  // An edge counts only when more records lie beyond it. In a window of 20 to 40 out of 100,
  // record 40 is at the edge; in a window of 80 to 100, record 100 is not.
  auto at_edge = [this] {
    return (current_ == win_first_ && win_first_ > 1) || (current_ == win_last_ && win_last_ < count_);
  };
  if (at_edge()) {
    // Re-centre the window around the record (whatever the list's mode), so
    // that its neighbours on both sides are in memory.
    Mode_Guard guard(swap_mode_, 2);
    _HeapEinlesen(current_);
    if (error_) return;
    if (at_edge()) {
      Fail(HM_Cannot_Delete, "Delete");
      return;
    }
  }
  // Must run before count_ and win_last_ are lowered, as it works with the old numbers. With a
  // window of 30 to 50 out of 100, deleting 40 moves records 51 to 100 in the file to 50 to 99;
  // the window itself is written by the next Swap_Out, because modified_ is set below.
  if (has_file_ && win_last_ < count_) Shift_File_Tail(win_last_ + 1);
  const int32_t at = cur_;
  unsigned char* victim = win_[static_cast<size_t>(at)];
  bool was_last = current_ == count_;
  win_.erase(win_.begin() + at);
  Free_Node(victim);
  --count_;
  --win_last_;
  // The following record takes the place; after the last one the list is
  // at its end with the record before it.
  cur_ = was_last ? at - 1 : at;
  if (was_last) current_ = count_ + 1;
  Load_Current();
  modified_ = true;
}

// Records from_record..count move one place down in the swap file (the record
// before them is being deleted), so that record n stays at position n - 1.
void THMListe::Shift_File_Tail(int32_t from_record) {
  platform::Swap_File file(file_path_, platform::Swap_File::Read_Write);
  if (!file.Is_Open()) Internal_Error({"Kann Datei " + Swap_File_Name() + " nicht schreiben!"});
  size_t per = std::max<size_t>(1, IO_Chunk / record_size_);
  std::vector<unsigned char> buf(per * record_size_);
  bool ok = true;
  // Goes upwards, so each block is read before the next write can reach it: a write ends one
  // record below the part not yet read. A short read counts as a failure.
  for (int32_t rec = from_record; rec <= count_ && ok;) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(per, static_cast<int64_t>(count_) - rec + 1));
    size_t bytes = static_cast<size_t>(n) * record_size_;
    int64_t from = static_cast<int64_t>(rec - 1) * record_size_;
    ok = file.Read_At(buf.data(), bytes, from) == bytes &&
         file.Write_At(buf.data(), bytes, from - record_size_);
    rec += n;
  }
  // Cuts off the last record's old place, which now repeats the record before it.
  if (ok) ok = file.Truncate(static_cast<int64_t>(count_ - 1) * record_size_);
  file.Close();
  // A failure ends the program even for lists that tolerate errors, because the file may be only
  // partly shifted.
  if (!ok) Internal_Error({"Kann Datei " + Swap_File_Name() + " nicht schreiben!"});
}

void THMListe::Create_Swap_File() {
  std::string lokal = platform::Get_Env("LOKAL");
  std::string name;
  for (int i = 0; i < HM_Max_Swap_Files; ++i) {
    // LOKAL is put directly in front of the name, so it needs its own separator: "/tmp/" gives
    // "/tmp/hm0.tmp". When it is not set, the name is relative to the current directory.
    name = lokal + "hm" + std::to_string(i) + ".tmp";
    // Created exclusively: a name that exists in any form (a file of another
    // list or program, a link) is passed over and never opened.
    if (platform::Swap_File::Create(name)) {
      file_path_ = platform::Swap_File_Path(name);
      has_file_ = true;
      Set_Control_Swap_Name(name);
      ++HeapMana.swap_files_made;
      return;
    }
    // Only a name already taken is worth trying the next number for; other errors end the search.
    // Running out of numbers leads to the same internal error.
    if (errno != EEXIST) break;
  }
  Internal_Error({"Kann Datei " + name + " nicht anlegen!"});
}

void THMListe::Write_File_Records(int32_t first_pos, const THM_Record_Table& nodes) {
  platform::Swap_File file(file_path_, platform::Swap_File::Write);
  bool ok = file.Is_Open();
  size_t per = std::max<size_t>(1, IO_Chunk / record_size_);
  std::vector<unsigned char> buf;
  for (size_t i = 0; ok && i < nodes.size();) {
    size_t n = std::min(per, nodes.size() - i);
    // Each record gets a full, zero-filled slot, so record n starts at (n - 1) * record_size_ even
    // for string kinds. With a record size of 81, a text of 5 characters fills 6 bytes and leaves
    // 75 zeros.
    buf.assign(n * record_size_, 0);
    for (size_t k = 0; k < n; ++k)
      std::memcpy(buf.data() + k * record_size_, nodes[i + k], Record_Length(nodes[i + k]));
    ok = file.Write_At(buf.data(), buf.size(), (first_pos + static_cast<int64_t>(i)) * record_size_);
    i += n;
  }
  file.Close();
  // Freeing the window after a failed write would lose the records.
  if (!ok) Internal_Error({"Kann Datei " + Swap_File_Name() + " nicht schreiben!"});
}

void THMListe::Swap_Out() {
  // An empty window has nothing to write, and the list is not marked as swapped out by this call.
  if (win_last_ == win_first_ - 1) return;
  if (!has_file_) Create_Swap_File();
  // An unchanged window was read from the file or written there before, so freeing it is enough.
  if (modified_) {
    Write_File_Records(win_first_ - 1, win_);
    modified_ = false;
  }
  Free_Window();
  // win_first_ keeps its value; swapped_ makes the next access read a window again.
  win_last_ = win_first_ - 1;
  swapped_ = true;
}

void THMListe::_HeapEinlesen(int32_t n) {
  if (!has_file_) {
    // All records are in memory.
    if (n >= win_first_ && n <= win_last_ && !swapped_) {
      Walk_To(n);
      return;
    }
    Fail(HM_Not_Read, "_HeapEinlesen");
    return;
  }
  // Writes back changes and empties the old window first. This list then holds no window bytes, so
  // the requests below cannot pick it.
  Swap_Out();
  swapped_ = false;
  int64_t per = static_cast<int64_t>(record_size_) + HM_Links_Unsorted;
  // How many records of full size fit above the reserve: 10000 bytes free, a reserve of 1000 and
  // 90 bytes per record give 100.
  auto fit_now = [&] { return (Mem_Avail() - static_cast<int64_t>(reserve_)) / per; };
  int64_t fit = fit_now();
  while (fit <= 50 && Swap_Request()) fit = fit_now();
  // Delete needs the record and a neighbour on either side, hence at least three. swapped_ is set
  // again because the window is still empty.
  if (fit < 3) {
    swapped_ = true;
    Fail(HM_No_Heap_First, "_HeapEinlesen");
    return;
  }
  int64_t first;
  // For n = 100 and fit = 40, mode 3 starts at 100 for reading forward, mode 1 at 61 so that the
  // window ends at 100, and the others at 80, with records on both sides.
  switch (swap_mode_) {
    case 3: first = n; break;
    case 1: first = static_cast<int64_t>(n) - fit + 1; break;
    default: first = static_cast<int64_t>(n) - fit / 2; break;  // 2, and a list pinned after it swapped
  }
  if (first < 1) first = 1;
  win_first_ = static_cast<int32_t>(first);
  win_last_ = win_first_ - 1;
  platform::Swap_File file(file_path_, platform::Swap_File::Read);
  if (file.Is_Open()) {
    size_t per_chunk = std::max<size_t>(1, IO_Chunk / record_size_);
    std::vector<unsigned char> buf;
    bool more = true;
    // fit only chose the start; how far the window reaches is decided by the memory really left,
    // so short string records can make it longer. Reading also stops at count_, so older data
    // further back in the file is not taken in.
    while (more && win_last_ < count_ &&
           Mem_Avail() >= static_cast<int64_t>(reserve_) + record_size_ + HM_Links_Unsorted) {
      size_t want = std::min<size_t>(per_chunk, static_cast<size_t>(count_ - win_last_));
      buf.resize(want * record_size_);
      size_t got = file.Read_At(buf.data(), buf.size(), static_cast<int64_t>(win_last_) * record_size_);
      size_t recs = got / record_size_;
      if (recs < want) more = false;
      for (size_t k = 0; k < recs; ++k) {
        if (Mem_Avail() < static_cast<int64_t>(reserve_) + record_size_ + HM_Links_Unsorted) {
          more = false;
          break;
        }
        const unsigned char* rec = buf.data() + k * record_size_;
        unsigned char* node = New_Node(rec, Record_Length(rec));
        if (!node) {
          more = false;
          break;
        }
        win_.push_back(node);
        ++win_last_;
      }
    }
    file.Close();
  }
  ++HeapMana.windows_read;
  if (n < win_first_ || n > win_last_) {
    // Marked as swapped out only when nothing was read; otherwise the window is valid and merely
    // lacks record n.
    if (win_last_ < win_first_) swapped_ = true;
    cur_ = -1;
    Fail(HM_Not_Read, "_HeapEinlesen");
    return;
  }
  Walk_To(n);
}

void THMListe::Find_Control_Entry() {
  if (!control_node_ || !HeapMana.control)
    Internal_Error({"Eintrag in HeapMana_Control_List nicht vorhanden!"});
  THMListe* c = HeapMana.control;
  // Goes through Go, so the control buffer then holds this list's entry.
  c->Go(Control_Pos(*c, id_, c->win_) + 1);
}

bool THMListe::Locate(std::string_view text) {
  error_ = 0;
  age_ = 1;
  HeapMana.found = false;
  if (count_ == 0) return false;
  if (!key_) {
    Fail(HM_No_Sort_Func, "Locate");
    return false;
  }
  // A list with mode 0 keeps it, or a swap request during the search could take it; the others
  // read forward, the way the search runs.
  Mode_Guard guard(swap_mode_, swap_mode_ == 0 ? 0 : 3);
  Go(1);
  while (!error_ && !Eof()) {
    if (Key_Match(key_(buffer_), text, prefix_match_)) break;
    Skip(1);
  }
  age_ = 1;
  // Without a match the walk ends at the end position, with the last record in the buffer.
  HeapMana.found = !error_ && !Eof();
  return HeapMana.found;
}

// ----------------------------------------------------------- THMSortListe

THMSortListe::THMSortListe(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key)
    : THMBasis(kind, buffer, record_size, key) {
  if (kind != THM_Kind::SS && kind != THM_Kind::SR)
    throw std::invalid_argument("THMSortListe is of kind SS or SR");
  // Sorted lists are neither swapped out nor entered in the control list, so Swap_Request does not
  // see them.
  swap_mode_ = 0;
  if (HeapMana.free_at_first < 0) HeapMana.free_at_first = Mem_Avail();
  ++HeapMana.lists_alive;
}

THMSortListe::~THMSortListe() {
  Clear();
  --HeapMana.lists_alive;
}

void THMSortListe::Free_Tree(THM_Sort_Node* node) {
  // Children first, without recursion: a tree of keys that came in order is a
  // chain as long as the list.
  while (node) {
    if (node->left) {
      node = node->left;
    } else if (node->right) {
      node = node->right;
    } else {
      THM_Sort_Node* parent = node->parent;
      // The parent must forget the freed child, or the way down from the parent would lead into it
      // again.
      if (parent) (parent->left == node ? parent->left : parent->right) = nullptr;
      HeapMana.held -= node->len + HM_Links_Sorted;
      ::operator delete(node);
      node = parent;
    }
  }
}

void THMSortListe::Clear() {
  ++changes_;
  Free_Tree(root_);
  root_ = smallest_ = largest_ = cur_ = nullptr;
  count_ = 0;
  current_ = 0;
}

void THMSortListe::Load(const THM_Sort_Node* node) {
  if (node) std::memcpy(buffer_, node->Data(), node->len);
}

void THMSortListe::Set_Current_Number() {
  // The tree stores no record numbers: only the two ends are known, and 0 stands for somewhere
  // between. A single record is number 1.
  current_ = cur_ == smallest_ ? 1 : cur_ == largest_ ? count_ : 0;
}

namespace {
// Leftmost node of the right subtree, or else the first ancestor reached from its left side;
// nullptr after the largest.
THM_Sort_Node* Successor(THM_Sort_Node* n) {
  if (n->right) {
    n = n->right;
    while (n->left) n = n->left;
    return n;
  }
  while (n->parent && n->parent->right == n) n = n->parent;
  return n->parent;
}
THM_Sort_Node* Predecessor(THM_Sort_Node* n) {
  if (n->left) {
    n = n->left;
    while (n->right) n = n->right;
    return n;
  }
  while (n->parent && n->parent->left == n) n = n->parent;
  return n->parent;
}
}  // namespace

void THMSortListe::GoTop() {
  if (count_ == 0) return;
  cur_ = smallest_;
  current_ = 1;
  Load(cur_);
  age_ = 1;
}

void THMSortListe::GoBottom() {
  if (count_ == 0) return;
  cur_ = largest_;
  current_ = count_;
  Load(cur_);
  age_ = 1;
}

void THMSortListe::Skip(int32_t n) {
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Skip");
    return;
  }
  // Negated in 64 bits, since the lowest int32_t has no positive counterpart.
  int64_t steps = n < 0 ? -static_cast<int64_t>(n) : n;
  for (int64_t i = 0; i < steps; ++i) {
    if (n > 0) {
      if (current_ == count_ + 1) {
        Fail(HM_RecNo_Too_Big, "Skip(" + std::to_string(n) + ")");
        return;
      }
      // The step behind the largest record moves only the number; cur_ stays. With three records,
      // Skip(1) from the third gives position 4 with the third still in the buffer, and Skip(-1)
      // returns to number 3.
      if (cur_ == largest_) {
        current_ = count_ + 1;
      } else {
        cur_ = Successor(cur_);
        current_ = cur_ == largest_ ? count_ : 0;
      }
    } else {
      if (current_ == count_ + 1) {
        // One step back from the end position is the largest record, as in
        // an unsorted list.
        cur_ = largest_;
        current_ = count_;
        continue;
      }
      if (cur_ == smallest_) {
        Fail(HM_Bad_RecNo, "Skip(" + std::to_string(n) + ")");
        return;
      }
      cur_ = Predecessor(cur_);
      current_ = cur_ == smallest_ ? 1 : 0;
    }
  }
  Load(cur_);
  age_ = 1;
}

void THMSortListe::Go(int32_t n) {
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Go");
    return;
  }
  // There is no index, so record n costs n - 1 steps from the smallest. An n below 1 ends on the
  // first record.
  GoTop();
  if (n > 1) Skip(n - 1);
}

// Returns false before anything has changed when memory is missing. Otherwise the new record
// becomes the current one.
bool THMSortListe::Insert_Buffer(const void* record) {
  uint16_t len = Record_Length(record);
  std::string key = Upper_437(key_(record));
  void* mem = ::operator new(sizeof(THM_Sort_Node) + len + key.size(), std::nothrow);
  if (!mem) return false;
  auto* node = static_cast<THM_Sort_Node*>(mem);
  node->parent = node->left = node->right = nullptr;
  node->len = len;
  node->key_len = static_cast<uint32_t>(key.size());
  std::memcpy(node->Data(), record, len);
  if (!key.empty()) std::memcpy(node->Data() + len, key.data(), key.size());
  // The stored key is not part of the charge. Delete and Free_Tree must take off exactly this sum.
  HeapMana.held += len + HM_Links_Sorted;
  ++count_;
  // Keys compare by unsigned byte value, so an upper-cased ä (0x8E) sorts behind Z (0x5A).
  std::string_view k = node->Key();
  if (!root_) {
    root_ = smallest_ = largest_ = node;
    current_ = 1;
  } else if (k > largest_->Key()) {
    // The descent would go right at every node: straight to the largest.
    largest_->right = node;
    node->parent = largest_;
    largest_ = node;
    current_ = count_;
  } else if (k <= smallest_->Key()) {
    // ... or left at every node: straight to the smallest.
    smallest_->left = node;
    node->parent = smallest_;
    smallest_ = node;
    current_ = 1;
  } else {
    THM_Sort_Node* p = root_;
    for (;;) {
      // Equal keys go left, so a new record comes before the older ones with the same key. The
      // tree is not balanced: its depth depends on the order of insertion.
      THM_Sort_Node*& next = k > p->Key() ? p->right : p->left;
      if (!next) {
        next = node;
        node->parent = p;
        break;
      }
      p = next;
    }
    current_ = 0;
  }
  cur_ = node;
  Load(node);
  return true;
}

void THMSortListe::Appende() {
  ++changes_;
  error_ = 0;
  if (!key_) {
    Fail(HM_No_Sort_Func, "Appende");
    return;
  }
  uint16_t len = Record_Length(buffer_);
  // Unlike the unsorted list this makes no swap request; missing room is reported at once.
  if (Mem_Avail() < static_cast<int64_t>(reserve_) + len + HM_Links_Sorted || !Insert_Buffer(buffer_)) {
    Fail(HM_No_Heap_More, "Appende");
    return;
  }
  age_ = 1;
}

// Takes the node out of the tree: its right subtree takes its place and its
// left subtree hangs under the leftmost node of that right subtree; without
// a right subtree the left one takes its place.
void THMSortListe::Unlink_Node(THM_Sort_Node* v) {
  THM_Sort_Node* repl;
  // Example: 5 has 3 on its left and 8 on its right, and 8 has 7 on its left. 8 takes the place of
  // 5 and 3 goes under 7, so the order 3, 7, 8 is kept.
  if (v->right) {
    repl = v->right;
    if (v->left) {
      THM_Sort_Node* m = repl;
      while (m->left) m = m->left;
      m->left = v->left;
      v->left->parent = m;
    }
  } else {
    repl = v->left;
  }
  if (repl) repl->parent = v->parent;
  if (!v->parent)
    root_ = repl;
  else if (v->parent->left == v)
    v->parent->left = repl;
  else
    v->parent->right = repl;
}

void THMSortListe::Delete() {
  ++changes_;
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Delete");
    return;
  }
  if (current_ == count_ + 1 || !cur_) {
    Fail(HM_RecNo_Too_Big, "Delete");
    return;
  }
  THM_Sort_Node* v = cur_;
  bool was_largest = v == largest_;
  // Both neighbours are looked up before unlinking, which changes the links the search follows.
  THM_Sort_Node* next = was_largest ? nullptr : Successor(v);
  THM_Sort_Node* prev = Predecessor(v);
  if (v == smallest_) smallest_ = next;
  if (was_largest) largest_ = prev;
  Unlink_Node(v);
  HeapMana.held -= v->len + HM_Links_Sorted;
  ::operator delete(v);
  --count_;
  age_ = 1;
  if (count_ == 0) {
    root_ = smallest_ = largest_ = cur_ = nullptr;
    current_ = 0;
    return;
  }
  // After the largest record the list stands at the end position with its predecessor in the
  // buffer, as after THMListe::Delete.
  if (was_largest) {
    cur_ = largest_;
    current_ = count_ + 1;
  } else {
    cur_ = next;
    current_ = cur_ == smallest_ ? 1 : 0;
  }
  Load(cur_);
}

// The new record may have another key, so it is taken out and inserted anew instead of being
// overwritten.
void THMSortListe::Replace() {
  ++changes_;
  error_ = 0;
  if (count_ == 0) {
    Fail(HM_List_Empty, "Replace");
    return;
  }
  if (current_ == count_ + 1 || !cur_) {
    Fail(HM_RecNo_Too_Big, "Replace");
    return;
  }
  if (!key_) {
    Fail(HM_No_Sort_Func, "Replace");
    return;
  }
  uint16_t len = Record_Length(buffer_);
  // Checked before the old record goes, so that a shortage loses nothing.
  if (Mem_Avail() + cur_->len + HM_Links_Sorted < static_cast<int64_t>(reserve_) + len + HM_Links_Sorted) {
    Fail(HM_No_Heap_More, "Replace");
    return;
  }
  // Delete loads a neighbour into the buffer, so the new contents are set aside and copied back
  // before the insertion.
  std::vector<unsigned char> kept(static_cast<const unsigned char*>(buffer_),
                                  static_cast<const unsigned char*>(buffer_) + record_size_);
  Delete();
  if (error_) return;
  std::memcpy(buffer_, kept.data(), kept.size());
  if (!Insert_Buffer(buffer_)) {
    Fail(HM_No_Heap_More, "Replace");
    return;
  }
  age_ = 1;
}

bool THMSortListe::Find(std::string_view text) {
  error_ = 0;
  age_ = 1;
  if (count_ == 0) return false;
  if (!key_) {
    Fail(HM_No_Sort_Func, "Find");
    return false;
  }
  std::string t = Upper_437(text);
  current_ = 0;
  for (THM_Sort_Node* p = root_; p;) {
    std::string_view k = p->Key();
    // With equal keys or a prefix several records can match; the first one met on the way down
    // from the root is taken, which need not be the first in order.
    bool match = prefix_match_ ? k.size() >= t.size() && k.substr(0, t.size()) == t : k == t;
    if (match) {
      cur_ = p;
      Set_Current_Number();
      Load(p);
      return true;
    }
    p = std::string_view(t) > k ? p->right : p->left;
  }
  // A failed search leaves the end position, with the largest record in the buffer.
  GoBottom();
  Skip(1);
  return false;
}
