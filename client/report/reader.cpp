/*
 * Reads a report text file into the lists and counters of World. Read_Report finds and opens the
 * file; Read_Report_File then runs header, message sections and regions in file order and turns
 * thrown errors into exit codes. In the region part Reader.q carries the keyword line: a block
 * routine reads its own lines and leaves the next keyword there for Read_Regions. Blocks rest on
 * what came before, since prices, units, castles and ships go to the region in World.Region, and
 * talents, spells and goods to the unit in World.Einheit. Rotate_Peasant_History stands apart and
 * shifts the peasant counts when the turn is new.
 */
#include "client/report/reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <limits>

#include "client/settings/config.h"
#include "client/store/numbers.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "platform/cells.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/program_exit.h"
#include "toolkit/batch.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

TReader Reader;

namespace {

constexpr double Supported_Version = 6.0;
constexpr int Range_Error = 201;
constexpr int Overflow_Error = 215;
constexpr int No_Region_Error = 216;
constexpr int Disk_Read_Error = 100;

TReader& R() { return Reader; }
TReport_File& F() { return Reader.file; }

[[noreturn]] void Fatal(const std::string& text) { throw Report_Fatal{text}; }
[[noreturn]] void Range_Fault() { throw Report_Read_Error{Range_Error}; }

// The lines of a block.  A file that ends before its block does is cut
// short: the lines it lacks would read as empty and zero, and the region
// block would wipe the region and its known neighbours with them (their
// names and terrains), which the map file would keep at the end of the run.
[[noreturn]] void Cut_Short() { throw Report_Read_Error{Disk_Read_Error}; }
// Views into the line just read: valid until the next line is read.
std::string_view Block_Value() {
  std::string_view s = F().Value_View();
  // Tested after the read, because the end shows when a read finds no further line.
  if (F().Eof()) Cut_Short();
  return s;
}
std::string_view Block_Text() {
  std::string_view s = F().Text_View();
  if (F().Eof()) Cut_Short();
  return s;
}
// A raw line, unquoted.
std::string_view Block_Unquoted() {
  if (F().Report_Line() < 0) Cut_Short();
  return F().Unquoted_Line();
}

// ------------------------------------------------------------ values

// A value for a 16-bit field (limited), an 8-bit field (out of range stops
// the reading) and 32-bit fields (overflow stops it).
int16_t Int16(std::string_view text) { return Read_Int(text); }

uint8_t Byte(std::string_view text) {
  int64_t v = Read_Number(text);
  if (v < 0 || v > 255) Range_Fault();
  return static_cast<uint8_t>(v);
}

int32_t Long(std::string_view text) {
  bool overflow = false;
  int64_t v = Read_Number(text, &overflow);
  if (overflow || v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    Range_Fault();
  return static_cast<int32_t>(v);
}

// Sums into 16-bit and 32-bit fields; a sum beyond the field stops the
// reading.
void Add_16(int16_t& field, int64_t v) {
  // The sum is formed in 64 bits and tested before it is narrowed: 32000 plus 1000 throws and
  // leaves the field at 32000.
  int64_t s = field + v;
  if (s > 32767 || s < -32768) throw Report_Read_Error{Overflow_Error};
  field = static_cast<int16_t>(s);
}
void Add_32(int32_t& field, int64_t v) {
  int64_t s = static_cast<int64_t>(field) + v;
  if (s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min())
    throw Report_Read_Error{Overflow_Error};
  field = static_cast<int32_t>(s);
}

// The number of a talent or item line; most of them are a plain 0.
int64_t Value_Of(std::string_view v) { return v.size() == 1 && v[0] == '0' ? 0 : Read_Number(v); }

// A version as the header gives it: a real number with a decimal point.
double Read_Version(std::string_view text) {
  text = Trim(text);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc()) return 0;
  return v;
}

// One decimal and the country's decimal separator.
std::string Version_Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  for (auto& c : s)
    if (c == '.') c = platform::Country_Settings().decimal_sep;
  return s;
}

// A text for a line of a box: long texts are cut so that the box fits.
std::string Box_Part(std::string_view s, size_t room) {
  return Keep_Start(s, room);
}

void Append_Text(THMListe* list, std::string_view line) {
  World.Text = line;
  list->Appende();
}
// Object lines begin with a letter for their group: R region, H prices, B castles, S ships. The
// line goes to the region in the buffer, so Create_Object_List must have run for it.
void Append_Object(std::string_view line) {
  World.Objekt = line;
  World.Region.Objects->Appende();
}
// A line of a unit is one code byte followed by text, cut to the capacity less that byte. It goes
// to the unit in World.Einheit, whose Lines must have been created.
void Append_Attribute(uint8_t code, std::string_view text) {
  TText_Line& a = World.Attribut;
  const size_t n = std::min<size_t>(text.size(), TText_Line::Capacity - 1);
  a.text[0] = static_cast<char>(code);
  // An empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
  if (n) std::memcpy(a.text + 1, text.data(), n);
  a.len = static_cast<uint8_t>(n + 1);
  World.Einheit.Lines->Appende();
}

void Progress() {
  if (Reader.progress) Reader.progress(F().Position(), F().Size());
}

// ---------------------------------------------------- message sections

void Start_Section(THMListe* list, std::string_view title) {
  auto& r = R();
  // The income counted so far belongs to the section being left, so its summary is written before
  // r.section changes. On the first call there is no section and no summary is written.
  if (r.section && r.income.Any()) {
    Append_Text(r.section, "");
    Append_Text(r.section, Income_Summary(r.income));
  }
  r.section = list;
  r.title = std::string(title.substr(0, 50));
  Append_Text(list, "");
  Append_Text(list, Section_Header(r.title));
  r.income = TIncome{};
}

// The list is a pointer to a member of World, so the table can stand fixed while the lists are
// taken from World at the moment of use. Read_Sections compares some titles, so a title changed
// here must be changed there.
struct Section_Key {
  std::string_view keyword;
  THMListe* TWorld::*list;
  std::string_view title;
};
const Section_Key Section_Keys[] = {
    {"FEHLER", &TWorld::LFehler, "Fehler"},           {"WARNUNGEN", &TWorld::LMeldungen, "Warnungen"},
    {"MELDUNGEN", &TWorld::LMeldungen, "Meldungen"},  {"KAEMPFE", &TWorld::LKampf, "Kaempfe"},
    {"EREIGNISSE", &TWorld::LEreignisse, "Ereignisse"}, {"EINKOMMEN", &TWorld::LEreignisse, "Einkommen"},
    {"HANDEL", &TWorld::LEreignisse, "Handel"},       {"PRODUKTION", &TWorld::LEreignisse, "Produktion"},
    {"BEWEGUNGEN", &TWorld::LEreignisse, "Bewegungen"}, {"ZAUBER", &TWorld::LMeldungen, "Zauber"},
    {"TRAENKE", &TWorld::LMeldungen, "Traenke"},      {"ALLIIERTE", &TWorld::LMeldungen, "Alliierte"},
    {"ADRESSEN", &TWorld::LAdressen, "Adressen"},
};

// The header is read in a fixed order: version, party, turn, from version 4 on a message line,
// then the password. Skipping or adding a read shifts everything behind it.
void Read_Header() {
  auto& r = R();
  r.tag = Tag_Header;
  std::string rest;
  const std::string invalid = r.file_name + ":;Input ist kein gültiger Computer-Report!"_cp;
  if (!F().Find_Tag("VERSION", rest)) Fatal(invalid);
  double v = Read_Version(rest);
  World.Report_Version = v;
  if (v < 1.0) Fatal(invalid);
  // Version 5.0 gets the note and is read; 1.5 gets the note and is stopped by the last version
  // check; 7.0 stops at once.
  if (v < Supported_Version)
    INFO("Es wurde ein alter Report angegeben      : Version " + Version_Text(v) + ";" +
             "Aktuelle Reports werden unterstützt bis  : Version "_cp + Version_Text(Supported_Version),
         Info_Note);
  if (v > Supported_Version)
    Fatal("Diese Version von QUARN;unterstützt Reportversionen bis "_cp + "6" + ".;;" +
          "Der aktuelle Report hat die Version " + Version_Text(v) + ";;Siehe README Kapitel \"I. Input\"");
  if (v < 2.0) Fatal("Es werden nur Reports ab Version 2 unterstuetzt!");

  if (!F().Find_Tag("PARTEI", rest)) Fatal("Keine Partei gefunden");
  World.Own_Party = Int16(rest);
  if (World.Own_Party < 1) Fatal("Unguelitige Partei");

  World.Report_Turn = Int16(F().Value_Line());
  // The turn code is kept in 16 bits and saved as the regions' date, so a
  // turn whose code does not fit, or a negative turn (whose codes can be 1,
  // 0 or -1, the marks of current, neighbour and empty regions), is out of
  // range.
  const int32_t turn = World.Report_Turn;
  // The hundreds count groups of twelve turns: turn 1 gives 101, turn 12 gives 112 and turn 14
  // gives 202. The last turn that fits is 3924 with 32712; turn 3925 would give 32801.
  const int32_t code = ((turn - 1) / 12 + 1) * 100 + (turn - 1) % 12 + 1;
  if (turn < 0 || code > 32767) Range_Fault();
  World.Turn_Code = Compute_Turn_Code(turn);

  if (v >= 4.0) {
    Start_Section(World.LMeldungen, "ZAT");
    Append_Text(World.LMeldungen, F().Text_Line());
  }
  World.Party_Password = F().Text_Line().substr(0, 40);
}

// The message sections up to the first line that begins with "REGION".
// False when the file ended before it.
bool Read_Sections() {
  auto& r = R();
  r.tag = Tag_Header;
  // Quoted lines are text of the current section, keyword lines open a section, and number lines
  // matter under two titles only. Other lines are skipped.
  for (;;) {
    if (F().Report_Line() < 0) return false;
    Progress();
    const std::string_view line = F().Line();
    if (!line.empty() && line[0] == '"') {
      if (!r.section) Fatal("Keine Aliasliste initialisiert");
      std::string_view pending = F().Unquoted_Line();
      bool first = true;
      // Wrap_Chunk takes a piece off `pending` and adds it to `piece`, so a long line becomes
      // several, wrapped at 72, the later ones indented by two blanks.
      while (!pending.empty()) {
        std::string piece = first ? "" : "  ";
        Wrap_Chunk(72, pending, piece);
        Append_Text(r.section, piece);
        Income_Scan(piece, r.income);
        first = false;
      }
      continue;
    }
    r.q.assign(F().Cut_Line().substr(0, Report_Max_Value));
    // The line stays in r.q, where Read_Regions finds its first block.
    if (r.q.compare(0, 6, "REGION") == 0) return true;
    bool keyword = false;
    for (const auto& k : Section_Keys) {
      if (r.q == k.keyword) {
        Start_Section(World.*k.list, k.title);
        keyword = true;
        break;
      }
    }
    if (keyword) continue;
    int64_t n = Read_Number(r.q);
    if (n == 0 || !r.section) continue;
    if (r.title == "Zauber" && World.Report_Version >= 4.0) {
      Append_Text(r.section, "Spruchstufe: " + r.q);
    } else if (r.title == "Alliierte") {
      // At least three characters: a wider party number stays whole.
      std::string number = std::to_string(n);
      if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
      std::string name = Upper_437(F().Text_Line());
      Append_Text(r.section, number + " " + name);
    }
  }
}

void Close_Sections() {
  // A section begins with a blank line from Start_Section; at the head of a list it is taken away.
  for (THMListe* l : {World.LEreignisse, World.LKampf, World.LMeldungen}) {
    if (l->Count() > 0) {
      l->GoTop();
      l->Delete();
    }
  }
  // Opening this section also writes the income summary of the last one read.
  Start_Section(World.LEreignisse, "Ereignisse in den Regionen");
}

// ------------------------------------------------------- region part

void Replace_Region() { World.LRegion->Replace(); }

// Reads the line behind a finished block as the next keyword. Value_View is used and not
// Block_Value, because the file may properly end here; Read_Regions then stops.
void Next_Block() {
  R().tag = Tag_Between;
  R().q.assign(F().Value_View());
}

// Appends the pieces of a description line (a raw line, unquoted) with the
// prefixes given.
void Description_Lines(std::string_view first_prefix, std::string_view next_prefix) {
  std::string_view pending = Block_Unquoted();
  bool first = true;
  while (!pending.empty()) {
    std::string piece(first ? first_prefix : next_prefix);
    Wrap_Chunk(72, pending, piece);
    Append_Object(piece);
    first = false;
  }
}

// The number after the first blank of text and the rest behind it.
std::string_view After_Blank(std::string_view text) {
  size_t b = text.find(' ');
  return b == std::string_view::npos ? std::string_view() : text.substr(b + 1);
}

// The name line of a neighbour, kept while its terrain line is read (one
// buffer for all of them).
std::string neighbour_name;

// Cleans the name in place, then updates or adds the region. It moves LRegion and overwrites
// World.Region, so the caller has to go back to its own record afterwards.
void Neighbour_Region(std::string_view terrain, std::string& name, int16_t x, int16_t y) {
  size_t paren = name.find('(');
  if (paren != std::string::npos) name.erase(paren, 20);
  const std::string_view trimmed = Trim(name);
  if (trimmed.empty()) {
    name.clear();
  } else {
    // `trimmed` points into `name`, so its offset is taken before anything is erased, and the tail
    // goes first because erasing the front would shift it.
    const size_t from = static_cast<size_t>(trimmed.data() - name.data());
    name.erase(from + trimmed.size());
    name.erase(0, from);
  }
  if (terrain == "Ozean") name.clear();
  int32_t rec = Index_Find(x, y);
  if (rec > 0) {
    World.LRegion->Go(rec);
    int16_t status = World.Region.Status;
    // A region with its own block in this report is left alone. Regions dated by an older turn
    // code (turn 1 gives 101) and known neighbours get the new name and terrain and keep the rest.
    if (status > 100 || status == Status_Neighbour) {
      World.Region.Name = name;
      World.Region.Terrain = Terrain_Symbol(terrain);
      Replace_Region();
    }
    return;
  }
  Reset_Region(true);
  World.Region.X = x;
  World.Region.Y = y;
  World.Region.Name = name;
  World.Region.Terrain = Terrain_Symbol(terrain);
  World.Region.Status = Status_Neighbour;
  World.LRegion->Appende();
  Index_Add(x, y, World.LRegion->Count());
  World.Map_Changed = true;
}

// Reads a region in the fixed order of its lines. The record is stored before the neighbours are
// read, because they use the same buffer.
void Region_Block() {
  auto& r = R();
  // "REGION 3 -2" leaves "3 -2"; the lenient number reading takes 3 from it, and the text behind
  // the next blank gives -2.
  std::string_view after = After_Blank(r.q);
  const int16_t x = Int16(after);
  const int16_t y = Int16(After_Blank(after));
  r.pos_x = x;
  r.pos_y = y;
  r.region_seen = true;
  r.tag = Tag_Region;

  THMListe& regions = *World.LRegion;
  int32_t rec = Index_Find(x, y);
  bool existing = rec > 0;
  if (existing) {
    regions.Go(rec);
    if (World.Region.Status == Status_Current) {
      INFO("Fehler im Computer-Report:;;Region " + World.Region.Name.Str() + " (" + std::to_string(x) + "," +
               std::to_string(y) + ");wird doppelt dargestellt;SatzNr: " + std::to_string(rec),
           Info_Note | Info_At_Once | Info_Literal);
    } else {
      Reset_Region(false);
    }
  } else {
    Reset_Region(true);
  }
  TRegion& g = World.Region;
  g.X = x;
  g.Y = y;
  g.Status = Status_Current;
  g.Name = Block_Text();
  const std::string name = g.Name.Str();
  g.Own_Units = Create_Unit_List(true, name);
  g.Foreign_Units = Create_Unit_List(false, name);
  g.Objects = Create_Object_List(name);
  Append_Object("RRegionsname : " + name);
  if (World.Report_Version >= 4.0) Description_Lines("RBeschreibung: ", "R  ");
  g.Terrain = Terrain_Symbol(Block_Text());
  if (g.Terrain == Terrain_Ocean) g.Name = "";
  g.Trees = Int16(Block_Value());
  g.Peasants = Int16(Block_Value());
  g.Peasant_Silver = Long(Block_Value());
  if (g.Peasants != 0) {
    // The one quotient that leaves 32 bits is an arithmetic overflow.
    if (g.Peasants == -1 && g.Peasant_Silver == std::numeric_limits<int32_t>::min())
      throw Report_Read_Error{Overflow_Error};
    Append_Object("R");
    // Whole silver per peasant: 1000 silver and 300 peasants give 3. The test above keeps a region
    // without peasants from dividing by 0.
    Append_Object("RSilber pro Bauer: " + Right_In(Money_Str(g.Peasant_Silver / g.Peasants, false, 10), 10));
  }
  g.Horses = Int16(Block_Value());
  g.Road = Byte(Block_Value());
  // Up to version 4.0 entertainment comes first; later versions begin with the wage and have three
  // lines that are read and dropped, so that the values behind them fall into the right fields.
  if (World.Report_Version <= 4.0) {
    g.Entertainment = Long(Block_Value());
    g.Recruits = Int16(Block_Value());
    g.Luxury_Demand = Int16(Block_Value());
    g.Wage = Int16(Block_Value());
  } else {
    g.Wage = Int16(Block_Value());
    Block_Value();
    g.Entertainment = Long(Block_Value());
    Block_Value();
    Block_Value();
    g.Luxury_Demand = Int16(Block_Value());
    g.Recruits = Int16(Block_Value());
  }
  if (existing) {
    regions.Replace();
  } else {
    regions.Appende();
    rec = regions.Count();
    Index_Add(x, y, rec);
    World.Map_Changed = true;
  }
  r.region_rec = rec;
  // The report lists the neighbours in this order: for region (3,4) they are (3,3), (3,5), (4,4)
  // and (2,4).
  const int16_t nx[4] = {x, x, static_cast<int16_t>(x + 1), static_cast<int16_t>(x - 1)};
  const int16_t ny[4] = {static_cast<int16_t>(y - 1), static_cast<int16_t>(y + 1), y, y};
  for (int k = 0; k < 4; ++k) {
    neighbour_name.assign(Block_Text());
    Neighbour_Region(Block_Text(), neighbour_name, nx[k], ny[k]);
  }
  // Back to the region itself, since the blocks that follow add to World.Region.
  regions.Go(rec);
  Next_Block();
}

// Prices, units, castles and ships fill the lists of the region read last;
// before the first region there is none (a line such as "REGIONEN" ends the
// message sections without being a region line).
void Need_Region() {
  if (!R().region_seen) throw Report_Read_Error{No_Region_Error};
}

void Prices_Block() {
  Need_Region();
  R().tag = Tag_Prices;
  // One line for each code, the code stored as a character: price 12 for code 50 gives "H212", as
  // 50 is the character 2. A negative price makes that code the region's Luxury_Good; with
  // several, the last one counts.
  for (uint8_t code = 50; code <= 56; ++code) {
    std::string_view v = Block_Value();
    int16_t p = Int16(v);
    std::string line = "H";
    line += static_cast<char>(code);
    line += std::to_string(p);
    Append_Object(line);
    if (p < 0) World.Region.Luxury_Good = code;
  }
  Replace_Region();
  Next_Block();
}

// Finds or adds the party's record and gives it the name read last. party_rec remembers the record
// number; it is checked against the record itself before use, and if it does not match the list is
// walked.
void Register_Party(int32_t number, std::string_view name) {
  if (number == -1) return;
  THMListe& parties = *World.LPartei;
  auto& known = R().party_rec;
  auto it = known.find(number);
  if (it != known.end() && it->second <= parties.Count()) {
    parties.Go(it->second);
    if (World.Partei.Number == number) {
      if (World.Partei.Name.View() != name.substr(0, 64)) {
        World.Partei.Name = name;
        parties.Replace();
      }
      return;
    }
  }
  // The walk from the first record, for parties not yet seen by this reader.
  // When every record of LPartei is one the reader registered, such a party
  // is not in the list and the walk is left out (with many parties the walks
  // would be quadratic).
  const bool all_known = it == known.end() && known.size() == static_cast<size_t>(parties.Count());
  // With 3 parties remembered and 3 records in the list, an unknown number is appended straight
  // away; with 5 records, two were not registered by this reader and the list is searched.
  if (!all_known) {
    parties.GoTop();
    for (int32_t n = 1; !parties.Eof(); ++n) {
      if (World.Partei.Number == number) {
        World.Partei.Name = name;
        parties.Replace();
        known[number] = n;
        return;
      }
      parties.Skip(1);
    }
  }
  World.Partei = TPartei{};
  World.Partei.Number = static_cast<int16_t>(number);
  World.Partei.Name = name;
  World.Partei.Unused = 0;
  parties.Appende();
  known[number] = parties.Count();
}

// Reads a unit and adds it to the own or foreign list of the current region. The lines after the
// guard line differ: own units have silver, battle status and orders, which foreign units lack, so
// a wrong side would shift the reading.
void Unit_Block() {
  Need_Region();
  auto& r = R();
  TEinheit& u = World.Einheit;
  u = TEinheit{};
  u.Number = Long(r.q.substr(std::min<size_t>(r.q.size(), 8)));
  u.Name = Block_Text();
  r.pos_unit = u.Number;
  r.tag = Tag_Unit;
  Add_32(r.unit_counter, 1);
  u.Seq_No = r.unit_counter;
  u.Mark = 0;
  // Marks the weapons as not counted; the unit list counts them when it first draws the unit.
  u.Weapons = -1;
  u.Order_State = 0;
  u.Lines = Create_Attribute_List(u.Name.View());
  r.have_unit = true;

  {
    std::string_view pending = Block_Unquoted();
    while (!pending.empty()) {
      std::string piece;
      Wrap_Chunk(72, pending, piece);
      if (!piece.empty()) Append_Attribute(Item_Beschreibung, piece);
    }
  }
  u.Party = Int16(Block_Value());
  Register_Party(u.Party, Block_Text());
  u.Persons = Long(Block_Value());
  u.Race = Block_Text();
  u.Location = 'R';
  // Both lines are read in either case; a ship number, read last, wins over a castle number.
  if (int16_t castle = Int16(Block_Value()); castle != 0) {
    u.Location_No = castle;
    u.Location = 'B';
  }
  if (int16_t ship = Int16(Block_Value()); ship != 0) {
    u.Location_No = ship;
    u.Location = 'S';
  }
  u.Guards = Read_Number(Block_Value()) == 1;

  TRegion& g = World.Region;
  r.own_side = u.Party == World.Own_Party;
  if (u.Guards) Add_16(r.own_side ? g.Own_Guards : g.Foreign_Guards, u.Persons);
  u.Battle_Status = 0;
  u.Reserved_1 = 0;
  u.Reserved_3 = -1;
  u.Party_Hidden = -1;
  auto& st = World.Stats;
  if (r.own_side) {
    Add_16(g.Own_Persons, u.Persons);
    Add_32(st.Own_Units, 1);
    Add_32(st.Own_Persons, u.Persons);
    std::string race = Upper_437(u.Race.View());
    if (race == "ILLUSIONEN") Add_32(st.Illusion_Persons, u.Persons);
    if (race == "UNTOTE") Add_32(st.Undead_Persons, u.Persons);
    // Strictly greater, so at a tie the region that reached the number first stays the start
    // region.
    if (g.Own_Persons > r.max_own_persons) {
      r.max_own_persons = g.Own_Persons;
      World.Start_Region = TCoord{g.X, g.Y};
    }
    std::string_view silver_text = Block_Value();
    int32_t silver = Long(silver_text);
    // A unit without silver gets no line. The text is stored before the next read, which would
    // make the view invalid.
    if (silver != 0) {
      Append_Attribute(Item_Silber, silver_text);
      Add_32(g.Own_Silver, silver);
      Add_32(st.Own_Silver, silver);
    }
    u.Battle_Status = Byte(Block_Value());
    if (u.Battle_Status == 3) r.status3 = true;
    Append_Attribute(Item_Befehl, Block_Text());
  } else {
    Add_16(g.Foreign_Persons, u.Persons);
    Add_32(st.Foreign_Units, 1);
    Add_32(st.Foreign_Persons, u.Persons);
  }
  (r.own_side ? g.Own_Units : g.Foreign_Units)->Appende();
  // The new unit stands at the end of its list, so an earlier order no longer holds; Show_Units
  // sorts when it meets this value.
  g.Unit_Order = Unit_Order_Unsorted;
  Replace_Region();
  Next_Block();
}

// A block that needs the unit read last (its list and its side).
void Need_Own_Unit(const char* message) {
  if (!R().have_unit || !R().own_side) Fatal(message);
}

void Talents_Block() {
  static const uint8_t codes[23] = {70, 72, 76, 82, 84, 79, 87, 71, 73, 74, 75, 77,
                                    78, 80, 81, 83, 85, 86, 88, 89, 90, 91, 92};
  Need_Own_Unit("TALENTE keyword fuer fremde Einheit");
  R().tag = Tag_Talents;
  // There is a line for every code, in this order, and zeros are left out. The text is stored and
  // not the number, because it can carry a level behind the days.
  for (uint8_t code : codes) {
    std::string_view v = Block_Value();
    int64_t n = Value_Of(v);
    if (n != 0) Append_Attribute(code, v);
    if (code == 77 && n > 0) World.Region.Own_Mage = true;
  }
  R().q.assign(F().Value_View());
  Replace_Region();
}

void Spells_Block() {
  Need_Own_Unit("ZAUBER/SPRUECHE keyword fuer fremde Einheit");
  for (;;) {
    // The block has no count and no end mark: the first line that does not begin with a quote ends
    // it and is already the next keyword, so it goes to r.q, cut at the semicolon.
    F().Report_Line();
    const std::string_view line = F().Line();
    if (line.empty() || line[0] != '"') {
      std::string_view q = line;
      size_t semi = q.find(';');
      if (semi != std::string_view::npos) q = q.substr(0, semi);
      R().q = Cut_255(q);
      return;
    }
    std::string_view pending = Unquote(line);
    std::string piece;
    Wrap_Chunk(60, pending, piece);
    Append_Attribute(Item_Zauber, piece);
  }
}

void Items_Block() {
  static const uint8_t codes[19] = {30, 31, 32, 11, 12, 37, 33, 34, 35, 36, 38, 39, 50, 51, 52, 53, 54, 55, 56};
  auto& r = R();
  // Goods are read for foreign units too, so here the unit alone is required and not the own side.
  if (!r.have_unit) Fatal("GEGENSTAENDE keyword ohne Einheit");
  r.tag = Tag_Items;
  for (uint8_t code : codes) {
    std::string_view v = Block_Value();
    if (Value_Of(v) != 0) Append_Attribute(code, v);
  }
  if (World.Report_Version < 6.0) {
    r.q.assign(F().Value_View());
    return;
  }
  if (F().Value_View() != "MAGISCHES") Fatal("Erwarte Schluesselwort MAGISCHES in dieser Version");
  for (;;) {
    r.q.assign(F().Value_View());
    // A line such as 3 "Abc" gives the count 3 and, without its quotes, the name. A line that
    // gives 0, as a keyword does, ends the block and is left in r.q as the next one.
    int64_t count = Read_Number(r.q);
    if (count == 0) return;
    if (count < 0) continue;
    std::string_view rest = After_Blank(r.q);
    std::string name = rest.size() >= 2 ? std::string(rest.substr(1, rest.size() - 2)) : std::string();
    uint8_t code = Item_Code(name);
    if (code != Item_Undefiniert) {
      Append_Attribute(code, std::to_string(count));
    } else if (r.warn_magic) {
      char a = INFO("Gegenstand \"" + Box_Part(name, 42) + "\" nicht bekannt,;wird ignoriert.;;Weitere Fehler anzeigen?",
                    Info_Yes_No | Info_At_Once | Info_Literal);
      if (a != 'J') r.warn_magic = false;
    }
  }
}

// The castle size class and its name.
int Castle_Class(int32_t size) {
  if (size == 1) return 6;
  if (size >= 2 && size <= 9) return 5;
  if (size >= 10 && size <= 49) return 4;
  if (size >= 50 && size <= 249) return 3;
  if (size >= 250 && size <= 1249) return 2;
  if (size >= 1250 && size <= 9999) return 1;
  return 0;
}
const char* const Castle_Names[8] = {"Alle Burgen", "Zitadelle", "Festung",     "Burg",
                                     "Turm",        "Befestigung", "Grundmauern", "unbekannter Typ"};

int Ship_Type(std::string_view type) {
  static const char* const names[6] = {"Alle Schiffe", "Karavelle", "Trireme", "Drachenschiff", "Langboot", "Boot"};
  for (int i = 0; i < 6; ++i)
    if (type == names[i]) return i;
  return 6;
}

// The record number of the line just appended to LObjekte, as the 16-bit
// value the reader keeps it in.
int32_t Object_Line_No() {
  int32_t n = World.Region.Objects->Count();
  if (n > 32767) Range_Fault();
  return n;
}

void Replace_Object_Line(int32_t rec, std::string_view text) {
  THMListe& o = *World.Region.Objects;
  // Go fills World.Objekt with the old line, so the new text is set after it.
  o.Go(rec);
  World.Objekt = text;
  o.Replace();
}

// Size and owner come behind the description in the report but stand above it in the list. So the
// first and third line are appended as placeholders, their numbers are noted, and they are
// rewritten once the values are read.
void Castle_Block() {
  Need_Region();
  auto& r = R();
  r.tag = Tag_Castle;
  const std::string number = r.q.substr(std::min<size_t>(r.q.size(), 5));
  const std::string head = "BBurg (" + number + "), ";
  Append_Object(head);
  const int32_t line_r = Object_Line_No();
  Append_Object("B  Name      : " + std::string(Block_Text()));
  Append_Object("B  Burgherr unbekannt");
  const int32_t line_o = Object_Line_No();
  Description_Lines("B  ", "B  ");
  const int32_t size = Long(Block_Value());
  const int cls = Castle_Class(size);
  Replace_Object_Line(line_r, head + "Groesse: " + std::to_string(size) + ", " + Castle_Names[cls]);
  if (World.Report_Version >= 3.0) {
    std::string owner(Block_Value());
    std::string line = Read_Number(owner) <= 0 ? "B  Burgherr  : !!!!!! herrenlos !!!!!!"
                                               : "B  Burgherr  : Einheit (" + owner + ")";
    std::string party(Block_Value());
    int64_t p = Read_Number(party);
    line += p > 0 ? ", Partei (" + party + ")" : ", Partei unbekannt";
    Replace_Object_Line(line_o, line);
    r.own_side = p == World.Own_Party;
    (r.own_side ? World.Region.Own_Castle : World.Region.Foreign_Castle) = true;
    // Slot 0 counts the castles of the side and the slot of the class counts the same castle
    // again: size 300 adds 1 to slots 0 and 2.
    auto& row = World.Stats.Castles[r.own_side ? 0 : 1];
    Add_16(row[0], 1);
    if (cls != 0) Add_16(row[cls], 1);
  }
  Append_Object("B");
  Replace_Region();
  Next_Block();
}

// Works like Castle_Block, with placeholders rewritten once type, percentage and captain are read.
void Ship_Block() {
  Need_Region();
  auto& r = R();
  r.tag = Tag_Ship;
  const std::string number = r.q.substr(std::min<size_t>(r.q.size(), 7));
  const std::string head = "SSchiff (" + number + "), ";
  Append_Object(head);
  const int32_t line_r = Object_Line_No();
  Append_Object("S  Name   : " + std::string(Block_Text()));
  Append_Object("S  Kapitaen unbekannt");
  const int32_t line_o = Object_Line_No();
  Description_Lines("S  ", "S  ");
  const std::string type(Block_Text());
  const std::string percent(Block_Value());
  Replace_Object_Line(line_r, head + type + " " + percent + "%");
  if (World.Report_Version >= 3.0) {
    std::string captain(Block_Value());
    std::string line = Read_Number(captain) <= 0 ? "S  Kapitän: herrenlos"_cp : "S  Kapitän: Einheit ("_cp + captain + ")";
    std::string party(Block_Value());
    int64_t p = Read_Number(party);
    line += p > 0 ? ", Partei (" + party + ")" : ", Partei unbekannt";
    Replace_Object_Line(line_o, line);
    r.own_side = p == World.Own_Party;
    (r.own_side ? World.Region.Own_Ship : World.Region.Foreign_Ship) = true;
    auto& row = World.Stats.Ships[r.own_side ? 0 : 1];
    Add_16(row[0], 1);
    int t = Ship_Type(type);
    if (t != 0) Add_16(row[t], 1);
  }
  Append_Object("S");
  Replace_Region();
  Next_Block();
}

void Unknown_Keyword() {
  auto& r = R();
  if (r.warn_keywords) {
    char a = INFO("Keyword \"" + Box_Part(r.q, 45) + "\" nicht bekannt,;wird ignoriert (Zeile " +
                      std::to_string(F().Line_Count()) + ").;;Weitere Fehler anzeigen?",
                  Info_Yes_No | Info_At_Once | Info_Literal);
    if (a != 'J') r.warn_keywords = false;
  }
  // Moves on by one line, so the lines of an unknown block are met one by one as unknown keywords
  // until a known one comes.
  Next_Block();
}

bool Starts(const std::string& q, std::string_view word) { return q.compare(0, word.size(), word) == 0; }

void Read_Regions() {
  auto& r = R();
  const std::string_view spell = World.Report_Version == 2.0 ? "ZAUBER" : "SPRUECHE";
  // Set after blocks that have already read the next keyword themselves; the next pass then goes
  // without a progress call.
  bool at_once = false;
  while (!F().Eof()) {
    if (!at_once) Progress();
    at_once = false;
    const std::string& q = r.q;
    if (Starts(q, "REGION ")) {
      Region_Block();
    } else if (Starts(q, "PREISE")) {
      Prices_Block();
    } else if (Starts(q, "EINHEIT")) {
      Unit_Block();
    } else if (Starts(q, "TALENTE")) {
      Talents_Block();
      at_once = true;
    } else if (Starts(q, spell)) {
      Spells_Block();
      at_once = true;
    } else if (Starts(q, "GEGENSTAENDE")) {
      Items_Block();
      at_once = true;
    } else if (Starts(q, "BURG")) {
      Castle_Block();
    } else if (Starts(q, "SCHIFF")) {
      Ship_Block();
    } else {
      Unknown_Keyword();
    }
  }
}

// The file name and the open file stay as they are, because Read_Report sets them before. With no
// section set, the first Start_Section writes no income summary.
void Reset_Reader() {
  Reader.q.clear();
  Reader.section = nullptr;
  Reader.title.clear();
  Reader.income = TIncome{};
  Reader.warn_keywords = Reader.warn_magic = true;
  Reader.pos_x = Reader.pos_y = 9999;
  Reader.region_seen = false;
  Reader.pos_unit = 0;
  Reader.tag = Tag_None;
  Reader.region_rec = 0;
  Reader.own_side = false;
  Reader.have_unit = false;
  Reader.unit_counter = 0;
  Reader.max_own_persons = 0;
  Reader.status3 = false;
  Reader.party_rec.clear();
  Reader.error_text.clear();
  Reader.file.Set_Line_Count(0);
  World.Stats = TReport_Stats{};
}

// The directory and name of a file found in the current directory or along
// PATH; empty when not found.
std::string Search_Report(const std::string& name) {
  if (name.empty()) return {};
  std::string here = platform::Find_File(name);
  if (!here.empty()) return here;
  if (name.find('/') != std::string::npos) return {};
  return platform::Search_Path(name);
}

}  // namespace

// A report given with the switch replaces the setting and is the one name tried. A plain name is
// tried first and the setting after it. When nothing is found the program ends here, so the caller
// gets a name that is not empty.
std::string Find_Report_File(const TReport_Request& request) {
  if (request.r_switch) Settings.report_name = *request.r_switch;
  if (!request.r_switch && !request.plain.empty()) {
    std::string found = Search_Report(request.plain);
    if (!found.empty()) return found;
    INFO("Datei " + Box_Part(request.plain, 60) + " nicht gefunden.;;" + "Versuche jetzt, Datei " +
             Box_Part(Settings.report_name, 50) + ";" + "zu öffnen. Hilfe: "_cp + "QUARN" + " /?",
         Info_Note | Info_Literal);
  }
  std::string found = Search_Report(Settings.report_name);
  if (!found.empty()) return found;
  INFO("Reportdatei nicht gefunden!;Hilfe: QUARN /?", Info_Back);
  // Nothing was read, so the run failed: the message stays readable once the
  // terminal is handed back (without a terminal the box's line has said it).
  if (!Batch.on) Reader.error_text = "Reportdatei nicht gefunden!\nHilfe: QUARN /?";
  throw platform::Program_Exit{Exit_No_Report};
}

void Read_Report_File(const TProgress& progress) {
  Reset_Reader();
  Reader.progress = progress;
  try {
    Read_Header();
    if (Read_Sections()) {
      Close_Sections();
      Read_Regions();
    } else {
      Close_Sections();
    }
    Progress();
    F().Close();
    // Battle status 3 in an own unit refuses the whole report, but after it has been read. The
    // throw lands in the handler just below.
    if (R().status3) Fatal("Dieses ist kein korrekter ComputerReport!");
  } catch (const Report_Fatal& e) {
    F().Close();
    Internal_Error(e.text);
    throw platform::Program_Exit{5};
  } catch (const Report_Read_Error& e) {
    F().Close();
    Read_Error_Report();
    throw platform::Program_Exit{e.code};
  } catch (const platform::Program_Exit& e) {
    // A list error ends the program after its own screen; the reading
    // position is shown as well.
    F().Close();
    if (e.code == 253) Read_Error_Report(true);
    throw;
  }
}

void Read_Report(const TReport_Request& request, const TProgress& progress) {
  std::string path = Find_Report_File(request);
  Reader.file_name = path;
  if (!Reader.file.Open(path)) {
    int e = platform::Dos_Error(errno);
    File_Error(e ? e : 2, "Datei " + Box_Part(path, 60) + " nicht lesbar!;Hilfe: QUARN /?");
    throw platform::Program_Exit{5};
  }
  Read_Report_File(progress);
}

std::string Read_Error_Lines() {
  const auto& r = Reader;
  std::string region;
  // No coordinates before the first region and none above 9999.
  if (r.region_seen && r.pos_x <= 9999 && r.pos_y <= 9999)
    region = std::to_string(r.pos_x) + "," + std::to_string(r.pos_y);
  return "Es ist ein Fehler beim Einlesen aufgetreten :\n"
         "Region  : " + region + "\n"
         "Einheit : " + std::to_string(r.pos_unit) + "\n"
         "tag     : " + std::to_string(r.tag) + "\n"
         "Zeile   : " + std::to_string(r.file.Line_Count()) + "\n\n";
}

void Read_Error_Report(bool below_screen) {
  Reader.error_text = Read_Error_Lines();
  const int rows = Screen_Rows();
  Set_Output_Window(1, 1, platform::Screen_Columns, rows);
  Set_Text_Attr(0x07);
  int row = 1;
  if (below_screen) {
    // Under what the screen shows (the list manager's error screen).
    for (int r = rows; r >= 1; --r) {
      // The lowest row that holds a character decides: text down to row 10 puts the first line on
      // row 12, with one blank row between. An empty screen starts at row 1.
      bool blank = true;
      for (int c = 1; c <= platform::Screen_Columns && blank; ++c) blank = Cell_At(c, r).ch == ' ';
      if (!blank) {
        row = r + 2;
        break;
      }
    }
  } else {
    Clear_Area(1, 1, platform::Screen_Columns, rows);
  }
  size_t start = 0;
  const std::string& t = Reader.error_text;
  while (start < t.size() && row <= rows) {
    size_t end = t.find('\n', start);
    if (end == std::string::npos) end = t.size();
    Say(1, row++, std::string_view(t).substr(start, end - start));
    start = end + 1;
  }
  Flush_Screen();
}

bool Rotate_Peasant_History() {
  // A report that is no newer than the highest turn changes nothing. The setting is not raised
  // here, so until that is done a second call would shift again.
  if (World.Report_Turn <= Settings.highest_turn) return false;
  World.Map_Changed = true;
  THMListe& l = *World.LRegion;
  l.GoTop();
  while (!l.Eof()) {
    TRegion& g = World.Region;
    // -1 means no count, and it does not overwrite the older one: 120 peasants followed by a turn
    // without a report give Before 120 and Now -1, and the next turn still has 120 in Before.
    if (g.Peasants_Now != -1) g.Peasants_Before = g.Peasants_Now;
    g.Peasants_Now = g.Status == Status_Current ? g.Peasants : -1;
    l.Replace();
    l.Skip(1);
  }
  return true;
}
