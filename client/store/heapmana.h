// Heapmana: the record lists of the client.
//
// Every collection (regions, units, parties, report text, the temporary lists
// of the screens) is a list of records addressed by record number (from 1),
// with one current record that is copied into a caller-owned buffer.
// Positioning copies the current record into the buffer; Appende and Replace
// copy the buffer into the list.
//
// THMListe ("US" strings, "UR" fixed-size records) can write part of itself
// to a swap file and read a window of records back when memory runs short;
// which list gives up its memory is picked by the swap request rule below.
// THMSortListe ("SS", "SR") keeps its records sorted by a key, in memory only.
//
// Memory is a budget (Heap_Set_Budget, environment variable QUARN_HEAP in
// bytes, unlimited by default) in place of the DOS heap: free memory is the
// budget less the bytes held by the nodes of all lists (record length + 8 per
// node of an unsorted list, + 12 per node of a sorted one).
//
// Every error is fatal: the error screen is drawn (through
// HM_Show_Error_Screen), the list cleared and platform::Program_Exit{253}
// thrown.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/store/pstring.h"

// ------------------------------------------------------------------ types

// The key of a record (for Locate and the order of sorted lists).
using THM_Key_Func = std::string (*)(const void* record);

enum class THM_Kind : uint8_t { US, UR, SS, SR };
std::string_view HM_Kind_Text(THM_Kind kind);  // "US", "UR", "SS", "SR"

// Error codes of the lists.
enum : uint16_t {
  HM_OK = 0,
  HM_Bad_RecNo = 1,      // record number below 1
  HM_RecNo_Too_Big = 2,  // record number too big or list empty
  HM_List_Empty = 3,
  HM_No_Heap_First = 4,
  HM_No_Heap_More = 5,
  HM_Cannot_Delete = 6,
  HM_Cannot_Append = 7,
  HM_Not_Read = 8,
  HM_No_Sort_Func = 9,
  HM_Sort_Swapped = 10,
};
// The text of an error code as the error screen shows it (CP437).
std::string HM_Error_Text(uint16_t code);

constexpr int64_t HM_Unlimited = std::numeric_limits<int64_t>::max();
constexpr uint32_t HM_Default_Reserve = 32768;
constexpr int HM_Max_Swap_Files = 1000;

// Link bytes a node costs besides its record.
constexpr int HM_Links_Unsorted = 8;
constexpr int HM_Links_Sorted = 12;

// Upper case as the lists and tables compare keys: a-z and ä, ö, ü (CP437).
std::string Upper_437(std::string_view text);
uint8_t Upper_437(uint8_t ch);

// ----------------------------------------------------------- the lists

struct THM_Sort_Node;   // a record of a sorted list (tree links + bytes)
class THMListe;

// Where the records of unsorted lists live.  Records are cut from 64 KiB
// chunks in steps of 8 bytes; a freed record is kept for the next one of its
// size; when the last list on an arena is disposed, the chunks go back in one
// piece, so that lists that end together (the world's) need not free record
// by record.  What a record costs against the memory budget does not change
// (its length + 8 bytes).
class THM_Arena {
 public:
  THM_Arena() = default;
  THM_Arena(const THM_Arena&) = delete;
  THM_Arena& operator=(const THM_Arena&) = delete;
  ~THM_Arena() { Release_All(); }

  unsigned char* Take(size_t len);
  void Give_Back(unsigned char* p, size_t len);
  // Frees every chunk at once; the records in them are gone.
  void Release_All();
  // Lists that keep their records here.
  int32_t Users() const { return users_; }
  // Bytes taken from the system for records (chunks and large records).
  size_t Bytes_Reserved() const { return reserved_; }

 private:
  friend class THMListe;
  friend void HM_Dispose_Lists(const std::vector<THMListe*>& lists);
  static constexpr size_t Chunk_Size = 64 * 1024;
  static constexpr size_t Grain = 8;
  static constexpr size_t Max_Pooled = 512;  // larger records are allocated alone

  std::vector<unsigned char*> chunks_;
  std::vector<unsigned char*> large_;  // records above Max_Pooled, for Release_All
  unsigned char* next_ = nullptr;
  size_t left_ = 0;
  unsigned char* free_[Max_Pooled / Grain + 1] = {};  // per size class, linked through the records
  int32_t users_ = 0;
  size_t reserved_ = 0;
};

// Allocates the record table of a list's window from its arena (or, without
// one, from the heap), so that the tables go with the records.
template <class T>
struct THM_Arena_Allocator {
  using value_type = T;
  THM_Arena* arena = nullptr;
  THM_Arena_Allocator() = default;
  explicit THM_Arena_Allocator(THM_Arena* a) : arena(a) {}
  template <class U>
  THM_Arena_Allocator(const THM_Arena_Allocator<U>& o) : arena(o.arena) {}  // NOLINT
  T* allocate(size_t n) {
    void* p = arena ? static_cast<void*>(arena->Take(n * sizeof(T))) : ::operator new(n * sizeof(T), std::nothrow);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (arena)
      arena->Give_Back(reinterpret_cast<unsigned char*>(p), n * sizeof(T));
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const THM_Arena_Allocator<U>& o) const {
    return arena == o.arena;
  }
};
using THM_Record_Table = std::vector<unsigned char*, THM_Arena_Allocator<unsigned char*>>;

// What both list families have in common: the fields, the queries and the
// table of operations that every list offers.
class THMBasis {
 public:
  THMBasis(const THMBasis&) = delete;
  THMBasis& operator=(const THMBasis&) = delete;
  virtual ~THMBasis();

  virtual void Clear() = 0;
  virtual void Go(int32_t n) = 0;
  virtual void GoTop() = 0;
  virtual void GoBottom() = 0;
  virtual void Skip(int32_t n) = 0;
  virtual void Delete() = 0;
  virtual void Appende() = 0;
  virtual void Replace() = 0;

  int32_t Count() const { return count_; }
  int32_t RecNo() {  // 0 empty (or unknown in a sorted list), Count+1 at the end
    age_ = 1;
    return current_;
  }
  bool Eof() const { return count_ == 0 || current_ == count_ + 1; }
  bool Bof() const { return current_ == 1; }

  uint16_t Error() const { return error_; }  // of the last operation
  // Counts the operations that changed records (Appende, Replace, Delete,
  // Clear), so that an index built over the list can tell it is stale.
  uint32_t Changes() const { return changes_; }
  THM_Kind Kind() const { return kind_; }
  std::string_view Kind_Text() const { return HM_Kind_Text(kind_); }
  void* Buffer() const { return buffer_; }
  uint16_t Record_Size() const { return record_size_; }
  uint8_t Speichermode() const { return swap_mode_; }
  uint16_t Age() const { return age_; }
  uint32_t Reserve() const { return reserve_; }
  bool Prefix_Match() const { return prefix_match_; }
  void Set_Prefix_Match(bool on) { prefix_match_ = on; }
  // 0 (the setting of every list in this program) makes every error fatal;
  // otherwise an error only sets Error() and the operation does nothing.
  void Set_Errors_Not_Fatal(bool on) { errors_not_fatal_ = on; }
  // The list's name and swap file name as the control list holds them
  // (empty name for lists that are not registered).
  virtual std::string List_Name() const { return std::string(); }
  virtual std::string Swap_File_Name() const { return std::string(); }

 protected:
  THMBasis(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key);

  bool String_Kind() const { return kind_ == THM_Kind::US || kind_ == THM_Kind::SS; }
  // Length of the record at p: a string's length + 1 (at most the record
  // size), or the record size.
  uint16_t Record_Length(const void* p) const;
  // Records an error; fatal unless errors are made non-fatal.  Returns true
  // so that the caller can `return` at once.
  bool Fail(uint16_t code, const std::string& routine);
  std::string Key_Of(const void* record) const;

  uint16_t error_ = 0;
  uint32_t changes_ = 0;
  int32_t count_ = 0;
  int32_t current_ = 0;
  void* buffer_;
  uint16_t record_size_;
  bool errors_not_fatal_ = false;
  uint8_t swap_mode_ = 2;
  THM_Kind kind_;
  bool prefix_match_ = true;
  uint32_t reserve_;
  THM_Key_Func key_;
  uint16_t age_ = 1;

  friend void HM_Fatal(THMBasis& list, uint16_t code, const std::string& routine);
};

// What an index built over a list needs to tell whether the list changed
// since: the list, its id (a new list at the same address differs), its
// count and its change counter.
struct THM_Stamp {
  const THMBasis* list = nullptr;
  uint32_t id = 0;
  uint32_t changes = 0;
  int32_t count = -1;
};

// Unsorted list, kinds "US" and "UR"; registered in HeapMana_Control_List and
// able to swap.
class THMListe : public THMBasis {
 public:
  // kind US: buffer is a string buffer (normally a TText_Line, record size
  // 256); kind UR: buffer of record_size bytes.  The list takes the pending
  // name (HM_Set_Name) or "NONAME -" and a counter.  The records live in
  // `arena` when one is given, else each on its own.
  THMListe(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key = nullptr,
           THM_Arena* arena = nullptr);
  // Done: Clear, then removes the list from HeapMana_Control_List.
  ~THMListe() override;

  // The list objects themselves come from a pool of their own: the reader
  // makes one for every region and unit, and the world disposes them all
  // at once.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  void Clear() override;
  void Go(int32_t n) override;
  void Go_Node(int32_t n);  // makes record n current without copying
  void GoTop() override;
  void GoBottom() override;
  void Skip(int32_t n) override;
  void Skip_Node(int32_t n);
  void Delete() override;
  void Appende() override;
  void Replace() override;
  void Swap_Out();
  void _HeapEinlesen(int32_t n);
  // Positions HeapMana_Control_List on this list's entry and loads it into
  // the control buffer; a missing entry is an internal error.
  void Find_Control_Entry();
  // First record (from record 1) whose key begins with text (case folded by
  // bit 5); true when found.  At the end position otherwise.
  bool Locate(std::string_view text);

  std::string List_Name() const override;
  std::string Swap_File_Name() const override;
  bool Registered() const { return control_node_ != nullptr; }

  // Done without freeing the object, for owners that may still hold
  // pointers to the list: it is cleared, leaves HeapMana_Control_List and
  // its arena, and Retired() tells so from then on.
  void Retire();
  bool Retired() const { return retired_; }

  // The memory window (first and last record in memory).
  int32_t Window_First() const { return win_first_; }
  int32_t Window_Last() const { return win_last_; }
  bool Has_Swap_File() const { return has_file_; }
  bool Swapped_Out() const { return swapped_; }
  uint32_t Id() const { return id_; }

  // Used by Set_Speichermode and the swap request.
  void Set_Mode(uint8_t mode) { swap_mode_ = mode; }
  void Set_Age(uint16_t age) { age_ = age; }
  int64_t Held_Window_Bytes() const;  // (last - first + 1) * record size

 private:
  friend bool Swap_Request();
  friend void HeapMana_Start();
  friend void HeapMana_Stop();
  friend void HM_Dispose_Lists(const std::vector<THMListe*>& lists);
  struct Control_Tag {};
  struct Node_Holder;
  THMListe(Control_Tag, void* buffer, uint16_t record_size);  // the control list

  void Load_Current();  // copies the current record into the buffer
  void Leave_Arena();
  unsigned char* New_Node(const void* record, uint16_t len);
  void Free_Node(unsigned char* node);
  void Free_Window();
  void Walk_To(int32_t n);  // within the window
  void Write_File_Records(int32_t first_pos, const THM_Record_Table& nodes);
  void Shift_File_Tail(int32_t from_record);
  void Create_Swap_File();
  void Set_Control_Swap_Name(std::string_view name);
  void Deregister();

  int32_t win_first_ = 1;
  int32_t win_last_ = 0;
  // The records in memory, window_first .. window_last, in order; cur_ is
  // the place of the current record among them (-1: none).
  THM_Record_Table win_;
  int32_t cur_ = -1;
  THM_Arena* arena_ = nullptr;
  int64_t held_ = 0;  // what this list's records cost against the budget
  bool has_file_ = false;
  bool modified_ = false;
  bool swapped_ = false;
  bool control_ = false;  // HeapMana_Control_List itself
  std::string file_path_;  // the swap file as opened (absolute)
  uint32_t id_ = 0;
  unsigned char* control_node_ = nullptr;  // this list's entry in the control list
  bool retired_ = false;
  int16_t ur_reserved_1_ = 0, ur_reserved_2_ = 0;  // kind UR, unused
};

// Sorted list, kinds "SS" and "SR"; in memory only, not registered.
class THMSortListe : public THMBasis {
 public:
  THMSortListe(THM_Kind kind, void* buffer, uint16_t record_size, THM_Key_Func key);
  ~THMSortListe() override;

  void Clear() override;
  void GoTop() override;     // smallest key, current 1
  void GoBottom() override;  // largest key, current Count
  void Skip(int32_t n) override;
  void Go(int32_t n) override;  // GoTop, then Skip(n - 1)
  void Delete() override;
  void Appende() override;  // insert by key; equal keys before existing ones
  void Replace() override;  // delete and insert again
  // Descends the tree to a record whose key begins with text (whole key
  // without the prefix flag), ignoring case; at the end position when none.
  bool Find(std::string_view text);

 private:
  void Load(const THM_Sort_Node* node);
  bool Insert_Buffer(const void* record);  // false when out of memory
  void Unlink_Node(THM_Sort_Node* node);
  void Free_Tree(THM_Sort_Node* node);
  void Set_Current_Number();  // 1 smallest, Count largest, else 0

  THM_Sort_Node* root_ = nullptr;
  THM_Sort_Node* smallest_ = nullptr;
  THM_Sort_Node* largest_ = nullptr;
  THM_Sort_Node* cur_ = nullptr;
};

// The stamp of a list as it is now; an index built from it is current while
// the list's stamp equals the one it was built with.
THM_Stamp HM_Stamp_Of(const THMListe& list);
bool operator==(const THM_Stamp& a, const THM_Stamp& b);

// Mode 1, 2 or 3 is stored, any other value stores 0 (never swapped out).
void Set_Speichermode(THMListe* list, int mode);

// Disposes a list (Done) and sets the pointer to nil; nil is ignored.
template <class L>
void Dispose(L*& list) {
  delete list;
  list = nullptr;
}

// ------------------------------------------------------- module state

// One entry of HeapMana_Control_List: 120 bytes.  `List` is the list's id
// (its handle; 0 none).
struct THM_Control_Record {
  uint32_t List = 0;
  PString<64> Swap_File;
  PString<50> Name;
};
static_assert(sizeof(THM_Control_Record) == 120);

struct THeapMana {
  bool started = false;
  int64_t budget = HM_Unlimited;
  int64_t held = 0;                   // bytes of all nodes of all lists
  uint32_t reserve = HM_Default_Reserve;  // the global heap reserve
  int64_t free_at_first = -1;         // free memory when the first list was made
  int32_t lists_alive = 0;
  std::string pending_name;           // taken by the next THMListe
  int32_t unnamed_counter = 0;
  bool found = false;                 // of the last Locate
  uint32_t next_id = 1;
  THMListe* control = nullptr;        // HeapMana_Control_List
  THM_Control_Record control_buffer;
  std::vector<THMListe*> by_id;       // id -> list (nil when gone)
  int32_t swap_files_made = 0;        // for tests and benchmarks
  int32_t windows_read = 0;
  // The lines of the last error screen (CP437, each ended by '\n'), so that
  // the program can repeat them where the terminal keeps them once it has
  // been handed back.
  std::string fatal_text;
};
extern THeapMana HeapMana;

// Shows the lines of the list manager's error screen on a cleared screen.
// The list manager draws nothing itself: the program start hands in the
// toolkit's Show_Text_Screen.  Without one the lines are only kept in
// HeapMana.fatal_text.
using THM_Error_Screen = void (*)(const std::vector<std::string>& lines);
extern THM_Error_Screen HM_Show_Error_Screen;

// Starts the module: reads QUARN_HEAP (bytes; empty or invalid: unlimited)
// and creates HeapMana_Control_List.  Starting twice does nothing.
void HeapMana_Start();
// Disposes the control list and resets the module state (the lists must be
// gone).  For tests and the end of the program.
void HeapMana_Stop();

THMListe* HeapMana_Control_List();

// The memory budget in bytes (HM_Unlimited: none).
void Heap_Set_Budget(int64_t bytes);
int64_t Heap_Budget();
// Free memory: budget less the bytes held by all nodes (never below 0).
int64_t Mem_Avail();
int64_t Heap_Held();
// The global heap reserve that new lists copy.
void Heap_Set_Reserve(uint32_t bytes);

// Name for the next THMListe (cut at 50 characters).
void HM_Set_Name(std::string_view name);
// The found flag of the last Locate.
bool HM_Found();

// Disposes the lists (Done for each, in the order given) in one go: the
// control list is compacted once, and the records of an arena whose every
// list is among them are not freed one by one but with the arena's chunks.
void HM_Dispose_Lists(const std::vector<THMListe*>& lists);
// The list of an id, or nil when none is alive.
THMListe* HM_List_Of_Id(uint32_t id);

// Picks the list that gives up its memory window (see the rule in
// heapmana.cpp) and swaps it out; false when none qualifies.
bool Swap_Request();
