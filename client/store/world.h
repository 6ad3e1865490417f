// The game world: the records of regions, units and parties, the fixed item
// and terrain tables, the world lists with their shared record buffers and
// the values that describe the report as a whole.
//
// Every list works through one record buffer of World: positioning copies the
// current record into it, Appende and Replace copy it back.  Lists of one
// record type share one buffer (all unit lists World.Einheit, the five
// report-section lists World.Text, all LObjekte World.Objekt, all LAttribut
// World.Attribut), so callers save the buffer before they walk a second list
// of the same type.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/store/heapmana.h"
#include "client/store/pstring.h"

// ------------------------------------------------------------- records

// Region Status values besides the Turn_Code of an earlier turn (> 100).
constexpr int16_t Status_Empty_Position = -1;  // no record at these coordinates
constexpr int16_t Status_Neighbour = 0;        // known as neighbour or ocean
constexpr int16_t Status_Current = 1;          // described in this run's report

constexpr uint8_t No_Luxury_Good = 255;
constexpr uint8_t Unit_Order_Unsorted = 9;

// One map region.  In memory a normal struct; Region_To_Bytes and
// Region_From_Bytes give the 100-byte record of the map file.
struct TRegion {
  int16_t X = 10000;
  int16_t Y = 10000;
  PString<15> Name;  // empty for ocean regions
  uint8_t Terrain = '?';  // the map symbol of Terrain_Table
  int16_t Trees = 0;
  int16_t Peasants = 0;
  int32_t Peasant_Silver = 0;
  int16_t Wage = 11;
  int16_t Horses = 0;
  uint8_t Luxury_Good = No_Luxury_Good;  // item code 50..56
  int16_t Status = 0;
  bool Marked = false;
  int32_t Own_Silver = 0;
  int16_t Own_Persons = 0;
  int16_t Foreign_Persons = 0;
  int16_t Own_Guards = 0;
  int16_t Foreign_Guards = 0;
  bool Own_Mage = false;
  bool Own_Ship = false;
  bool Foreign_Ship = false;
  bool Own_Castle = false;
  bool Foreign_Castle = false;
  THMListe* Own_Units = nullptr;      // LEinheiten[eigen] of the region
  THMListe* Foreign_Units = nullptr;  // LEinheiten[fremd]
  THMListe* Objects = nullptr;        // LObjekte
  uint8_t Road = 0;        // percent
  uint8_t Unit_Order = 0;  // 0 none, 1..5, 9 not yet sorted
  int16_t Recruits = 0;
  int16_t Luxury_Demand = 0;
  int32_t Entertainment = 0;
  int16_t Peasants_Before = -1;  // -1 unknown
  int16_t Peasants_Now = -1;
  uint8_t Reserved_80 = 0;
  uint8_t Highlight_A = 0;
  uint8_t Reserved_82 = 0;
  uint8_t Reserved_83 = 0;
  int16_t Highlight_B = 0;
  uint8_t Reserved_86 = 0;
  uint8_t Reserved_87[13] = {};
};

constexpr size_t Region_Record_Size = 100;
// The map-file record, little-endian, field by field.  The list handles are
// written as 0 (they mean nothing in a file); booleans as 1/0; reserved bytes
// and the unused characters of the name as held.
void Region_To_Bytes(const TRegion& r, uint8_t out[Region_Record_Size]);
// Reads the record back; the list handles become nil, booleans are true when
// non-zero, a name length above 15 is cut to 15.
void Region_From_Bytes(const uint8_t in[Region_Record_Size], TRegion& r);

// One unit.
struct TEinheit {
  PString<45> Name;
  int32_t Number = 0;
  PString<10> Race;    // "Typ" as the report gives it
  PString<10> Race_2;  // shown after the race with a slash when not empty
  int16_t Party = 0;
  int32_t Persons = 0;
  uint8_t Battle_Status = 0;  // 0 vorne, 1 hinten, 2 not fighting, 3 fliehe
  bool Guards = false;
  int16_t Reserved_1 = 0;
  uint8_t Reserved_2[4] = {};
  char Location = 'R';  // 'R' region, 'B' castle, 'S' ship
  int16_t Location_No = 0;
  THMListe* Lines = nullptr;  // LAttribut of the unit
  int32_t Seq_No = 0;         // position in the report, from 1
  uint8_t Mark = 0;
  int32_t Weapons = -1;  // -1 not yet counted
  int16_t Reserved_3 = -1;
  int16_t Party_Hidden = -1;  // -1 unknown
  uint8_t Order_State = 0;
};

// One party.
struct TPartei {
  int16_t Number = 0;
  PString<64> Name;
  uint8_t Unused = 0;
};

// ------------------------------------------------------------- tables

struct TItem {
  uint8_t Code;
  char Kind;  // B D Z S C G W R H T M U
  std::string_view Name;
  uint16_t Weight;
};
constexpr int Item_Count = 64;
extern const std::array<TItem, Item_Count> Item_Table;  // entries 1..64 at 0..63

constexpr uint8_t Item_Befehl = 0;
constexpr uint8_t Item_Beschreibung = 1;
constexpr uint8_t Item_Zauber = 9;
constexpr uint8_t Item_Silber = 10;
constexpr uint8_t Item_Undefiniert = 255;

// The item code of a name: blanks and tabs at its ends removed, upper-cased
// (a-z, ü, ä, ö), compared with the upper-cased names of the entries in
// table order; 255 when none.
uint8_t Item_Code(std::string_view name);
// The entry of a code, or nil.
const TItem* Item_Of_Code(uint8_t code);

struct TTerrain {
  uint8_t Symbol;  // the terrain code of TRegion.Terrain
  std::string_view Name;
  char Letter;  // the alternative map character
};
constexpr int Terrain_Count = 9;
extern const std::array<TTerrain, Terrain_Count> Terrain_Table;

constexpr uint8_t Terrain_Ocean = 0x7E;
constexpr uint8_t Terrain_Unknown = 0x3F;

// The symbol of a terrain name (upper-cased comparison); '?' when none.
uint8_t Terrain_Symbol(std::string_view name);
// The index of a symbol in Terrain_Table; 8 ("unbekannt") when none.
int Terrain_Index(uint8_t symbol);

// year * 100 + month of a turn: month (turn - 1) mod 12 + 1, year
// (turn - 1) div 12 + 1.
int16_t Compute_Turn_Code(int32_t turn);

// The talent level that days of training per person give: the largest L with
// 15 L (L + 1) <= days (30, 90, 180, 300 days for levels 1 to 4).
int Talent_Level(int64_t days_per_person);

// ------------------------------------------------------ the world

// Counts of the report (the report reader counts, the statistics show).
struct TReport_Stats {
  int32_t Own_Units = 0;
  int32_t Foreign_Units = 0;
  int32_t Own_Persons = 0;
  int32_t Foreign_Persons = 0;
  int32_t Illusion_Persons = 0;  // race "ILLUSIONEN"
  int32_t Undead_Persons = 0;    // race "UNTOTE"
  int32_t Own_Silver = 0;
  // [0 own, 1 foreign][ship type 0..6 / castle size class 0..7]; index 0 of
  // each row is the total of that side.
  int16_t Ships[2][7] = {};
  int16_t Castles[2][8] = {};
};

struct TCoord {
  int16_t X = 10000;
  int16_t Y = 10000;
};

struct TWorld {
  // The world lists, from Create_World_Lists to Dispose_World_Lists.
  THMListe* LRegion = nullptr;      // "UR", TRegion
  THMListe* LFehler = nullptr;      // "US", text lines
  THMListe* LEreignisse = nullptr;
  THMListe* LKampf = nullptr;
  THMListe* LAdressen = nullptr;
  THMListe* LMeldungen = nullptr;
  THMListe* LBemerkung = nullptr;
  THMListe* LPartei = nullptr;      // "UR", TPartei, key Party_Key

  // The shared record buffers.
  TRegion Region;        // LRegion
  TEinheit Einheit;      // every LEinheiten list
  TText_Line Text;       // LFehler, LEreignisse, LKampf, LAdressen, LMeldungen
  TText_Line Bemerkung;  // LBemerkung
  TText_Line Objekt;     // every LObjekte list
  TText_Line Attribut;   // every LAttribut list
  TPartei Partei;        // LPartei

  // Values of the report.
  int16_t Own_Party = -1;
  PString<40> Party_Password;
  double Report_Version = 0;
  int16_t Report_Turn = 0;
  int16_t Turn_Code = 0;
  TCoord Start_Region;  // most own persons; 10000, 10000 when none
  bool Map_Changed = false;
  TReport_Stats Stats;

  // The "/MarkAll" switch: fresh and loaded regions are marked.
  bool Mark_All = false;

  // The per-region and per-unit lists made by the helpers below, in the
  // order they were made, so that Dispose_World_Lists frees them whatever
  // became of the records that point to them.  A list disposed on its own
  // stays here retired (THMListe::Retire) until the world goes, so that a
  // handle still held somewhere never points to freed memory.
  std::vector<THMListe*> Sub_Lists;
};
extern TWorld World;

// Creates the world lists in the order LRegion, LFehler, LEreignisse,
// LKampf, LAdressen, LMeldungen, LBemerkung, LPartei, each named after
// itself and in swap mode 0.  Starts the list manager when needed.
void Create_World_Lists();
// Disposes the per-region and per-unit lists, then LFehler, LKampf,
// LEreignisse, LAdressen, LMeldungen, LBemerkung, LPartei, LRegion.  Safe to
// call twice and after a fatal error.
void Dispose_World_Lists();

// Lists of the report reader, named "LEinheiten[eigen] fuer " / "LEinheiten
// [fremd] fuer " / "LObjekte fuer " + region name and "LAttribut fuer " +
// unit name, in swap mode 0, on the shared buffers.
THMListe* Create_Unit_List(bool own, std::string_view region_name);
THMListe* Create_Object_List(std::string_view region_name);
THMListe* Create_Attribute_List(std::string_view unit_name);
// Disposes such a list (and sets the pointer nil).  A unit list also
// disposes the LAttribut lists of its units.
void Dispose_Sub_List(THMListe*& list);
// Disposes the three lists of the region record given and sets them nil.
void Dispose_Region_Lists(TRegion& region);

// Fills World.Region with a fresh region (see TRegion for the defaults);
// Marked follows World.Mark_All.  With clear_history false the peasant
// history of the buffer is kept.  The reserved bytes 82, 83, 86 and 87..99
// keep what the buffer held.
void Reset_Region(bool clear_history);

// The key of LPartei: the party number right-aligned in 4 characters.
std::string Party_Key(int32_t number);
std::string Party_Key_Of(const void* partei_record);  // THM_Key_Func
// Positions LPartei on the party of this number (World.Partei loaded);
// false when none.
bool Find_Party(int32_t number);
// The party's name, or "unbekannte Partei".
std::string Party_Name(int32_t number);
