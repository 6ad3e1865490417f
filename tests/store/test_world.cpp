// The world records and tables: the 100-byte region record, the item and
// terrain tables and their lookups, fresh regions, turn codes, talent
// levels, the world lists with their names and buffers, their disposal and
// the party lookup.
#include <map>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Checks the plain value types and tables first, then the records and lists that hang together
// through the global World. The list tests build state the way the code expects it: a record is
// filled in its World buffer, any sub-list handle is stored in it, and Appende then copies the
// buffer into the list bound to it. Disposal runs the other way, from a list down to the lists its
// records hold, and HeapMana.lists_alive and Heap_Held show whether anything stayed behind. Cases
// that need no list use plain TEST, while those that touch World go through this fixture.
class World_Test : public Store_Test {};

// The capacity counts characters of one byte each, so the five letters of "Bäume" in code page 437
// just fit. One length byte is stored in front of the text, which is why a capacity of 45 takes 46
// bytes.
TEST(PString_Test, CutsAtItsCapacityAndConvertsBothWays) {
  PString<5> s("Bäume"_cp);
  EXPECT_EQ(s.len, 5);
  EXPECT_EQ(s.Str(), "Bäume"_cp);
  s = "zu lang für fünf";
  EXPECT_EQ(s.Str(), "zu la");
  s = "";
  EXPECT_TRUE(s.empty());
  s.len = 200;  // a length byte from outside never reads past the text
  EXPECT_EQ(s.View().size(), 5u);
  EXPECT_EQ(sizeof(PString<45>), 46u);
}

// The source of each assignment is a view into the very text being overwritten, so source and
// target overlap. Clearing the length or writing the target before the source is read would spoil
// the result.
TEST(PString_Test, TakesAPieceOfItsOwnText) {
  TText_Line line("BBurg (12) Feste");
  line = line.View().substr(1);  // the key letter goes
  EXPECT_EQ(line.Str(), "Burg (12) Feste");
  // In "Burg (12) Feste" index 5 is the opening bracket, and four characters from there give
  // "(12)".
  line.Set(line.View().substr(5, 4));
  EXPECT_EQ(line.Str(), "(12)");
}

// Pins the byte layout of the region record: numbers lie low byte first, and the list handles are
// not carried over. Every field gets a telling value, so a shifted or swapped field shows up as a
// wrong byte.
TEST(Region_Record_Test, TheMapRecordHasItsFieldsAtTheirOffsets) {
  TRegion r;
  r.X = -2;
  r.Y = 300;
  r.Name = "Ankh";
  std::memcpy(r.Name.text + 4, "-rest-of-name", 11);  // unused characters as held
  r.Terrain = 0x05;
  r.Trees = 1234;
  r.Peasants = -1;
  r.Peasant_Silver = 0x01020304;
  r.Wage = 12;
  r.Horses = 7;
  r.Luxury_Good = 52;
  r.Status = 912;
  r.Marked = true;
  r.Own_Silver = -5;
  r.Own_Persons = 0x0A0B;
  r.Foreign_Persons = 3;
  r.Own_Guards = 4;
  r.Foreign_Guards = 5;
  r.Own_Mage = true;
  r.Own_Ship = false;
  r.Foreign_Ship = true;
  r.Own_Castle = true;
  r.Foreign_Castle = false;
  THMListe* some = reinterpret_cast<THMListe*>(&r);  // any non-nil handle
  r.Own_Units = r.Foreign_Units = r.Objects = some;
  r.Road = 100;
  r.Unit_Order = 9;
  r.Recruits = 44;
  r.Luxury_Demand = 45;
  r.Entertainment = 70000;
  r.Peasants_Before = 800;
  r.Peasants_Now = -1;
  r.Reserved_80 = 0xA0;
  r.Highlight_A = 0xA1;
  r.Reserved_82 = 0xA2;
  r.Reserved_83 = 0xA3;
  r.Highlight_B = 0x1234;
  r.Reserved_86 = 0xA6;
  for (int i = 0; i < 13; ++i) r.Reserved_87[i] = static_cast<uint8_t>(0xB0 + i);

  // Starting from zeros leaves bytes 54 to 65 at 0 without a put, although the three handles in r
  // are not null.
  std::vector<uint8_t> expect(100, 0);
  // Writes bytes from the given offset onwards; each int is cut to its low byte, and a repeated or
  // missing byte would shift the rest of that call only.
  auto put = [&](size_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) expect[at++] = static_cast<uint8_t>(b);
  };
  // X = -2 is FE FF in two's complement, and Y = 300 is 0x012C, stored as 2C 01.
  put(0, {0xFE, 0xFF, 0x2C, 0x01});
  // The length byte 4 is followed by all 15 characters of the name field, so what lies behind the
  // used length must survive the conversion too. The field therefore ends at byte 19.
  put(4, {4, 'A', 'n', 'k', 'h', '-', 'r', 'e', 's', 't', '-', 'o', 'f', '-', 'n', 'a'});
  // Terrain at 20 up to Marked at 36. Trees 1234 is 0x04D2 and becomes D2 04; Status 912 is 0x0390
  // and becomes 90 03.
  put(20, {0x05, 0xD2, 0x04, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 12, 0, 7, 0, 52, 0x90, 0x03, 1});
  // Own_Silver is four bytes wide, so -5 is FB FF FF FF. The five booleans close this stretch at
  // bytes 49 to 53.
  put(37, {0xFB, 0xFF, 0xFF, 0xFF, 0x0B, 0x0A, 3, 0, 4, 0, 5, 0, 1, 0, 1, 1, 0});
  // 54 .. 65: the three handles, 0 in the file
  put(66, {100, 9, 44, 0, 45, 0, 0x70, 0x11, 0x01, 0x00, 0x20, 0x03, 0xFF, 0xFF});
  put(80, {0xA0, 0xA1, 0xA2, 0xA3, 0x34, 0x12, 0xA6});
  for (int i = 0; i < 13; ++i) expect[87 + i] = static_cast<uint8_t>(0xB0 + i);

  uint8_t bytes[Region_Record_Size];
  Region_To_Bytes(r, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 100), expect);

  // Reading gives null handles, since a pointer from an earlier run would mean nothing.
  TRegion back;
  Region_From_Bytes(bytes, back);
  EXPECT_EQ(back.Own_Units, nullptr);
  EXPECT_EQ(back.Foreign_Units, nullptr);
  EXPECT_EQ(back.Objects, nullptr);
  // Handles are set again before the second write, so equal bytes prove that writing drops them
  // rather than that they happened to be null.
  back.Own_Units = back.Foreign_Units = back.Objects = some;
  uint8_t again[Region_Record_Size];
  Region_To_Bytes(back, again);
  EXPECT_EQ(std::memcmp(bytes, again, 100), 0);
  EXPECT_EQ(back.Name.Str(), "Ankh");
  EXPECT_EQ(back.Peasant_Silver, 0x01020304);
  EXPECT_EQ(back.Status, 912);
  EXPECT_EQ(back.Highlight_B, 0x1234);
}

// Odd bytes are brought into range while reading: a length of 200 becomes 15, and a boolean byte
// other than 0 becomes true. Writing the record back therefore gives 15 and 1, not the bytes that
// came in.
TEST(Region_Record_Test, ForeignBytesReadSafely) {
  uint8_t bytes[Region_Record_Size] = {};
  bytes[4] = 200;  // a name length beyond 15
  bytes[36] = 2;   // booleans other than 0 and 1
  bytes[53] = 0xFF;
  TRegion r;
  Region_From_Bytes(bytes, r);
  EXPECT_EQ(r.Name.size(), 15u);
  EXPECT_TRUE(r.Marked);
  EXPECT_TRUE(r.Foreign_Castle);
  EXPECT_FALSE(r.Own_Castle);
  uint8_t out[Region_Record_Size];
  Region_To_Bytes(r, out);
  EXPECT_EQ(out[4], 15);
  EXPECT_EQ(out[36], 1);
}

// Guards the whole item table against a lost, doubled or moved entry. The counts per kind add up
// to 64, so an entry under a wrong kind changes two of them.
TEST(Table_Test, TheItemTableHasItsSixtyFourEntriesInOrder) {
  ASSERT_EQ(Item_Table.size(), 64u);
  EXPECT_EQ(Item_Table.front().Name, "Befehl");
  EXPECT_EQ(Item_Table.back().Name, "undefiniert");
  EXPECT_EQ(Item_Table.back().Code, 255);
  std::map<char, int> kinds;
  std::map<int, int> codes;
  for (const auto& it : Item_Table) {
    ++kinds[it.Kind];
    ++codes[it.Code];
    EXPECT_LE(it.Name.size(), 30u);
  }
  EXPECT_EQ(codes.size(), 64u);  // unique
  EXPECT_EQ(kinds, (std::map<char, int>{{'B', 1}, {'D', 1}, {'Z', 1}, {'S', 1}, {'C', 2}, {'G', 3}, {'W', 5},
                                        {'R', 2}, {'H', 7}, {'T', 23}, {'M', 17}, {'U', 1}}));
  const std::map<std::string, int> weights = {
      {"Pferd", 50},        {"Wagen", 40},         {"Eisenbarren", 5}, {"Holzstaemme", 5},
      {"Steinquader", 60},  {"Schwerter", 1},      {"Speere", 1},      {"Armbrueste", 1},
      {"Bogen", 1},         {"Katapulte", 60},     {"Ketten Hemden", 2}, {"Plattenpanzer", 4}};
  for (const auto& it : Item_Table) {
    auto w = weights.find(std::string(it.Name));
    // An item named in the list above has its own weight; of the others, kind 'H' weighs 1 and the
    // rest weigh nothing.
    int expect = w != weights.end() ? w->second : it.Kind == 'H' ? 1 : 0;
    EXPECT_EQ(it.Weight, expect) << it.Name;
  }
  // A few entries by place: kinds grouped as listed, the "Amulet" spellings last.
  EXPECT_EQ(Item_Table[4].Name, "Pferd");
  EXPECT_EQ(Item_Table[22].Name, "Weihrauch Kisten");
  EXPECT_EQ(Item_Table[23].Code, 70);
  EXPECT_EQ(Item_Table[59].Code, 213);
  EXPECT_EQ(Item_Table[59].Name, "Amulet der Dunkelheit");
  EXPECT_EQ(Item_Of_Code(77)->Name, "Magie");
  EXPECT_EQ(Item_Of_Code(100), nullptr);
}

// 255 is both the answer for an unknown name and the code of the entry "undefiniert", so callers
// can't tell the two apart by the code. Blanks are dropped at the ends only; those inside the name
// have to match.
TEST(Table_Test, ItemLookupTrimsAndUpperCasesTheWholeName) {
  const std::pair<std::string, int> cases[] = {
      {"Pferd", 11},
      {"  pferd  ", 11},
      {"\tPferd \t", 11},  // tabs at the ends go as well
      {"Ketten\tHemden", 255},
      {"SILBER", 10},
      {"Ketten Hemden", 38},
      {"KettenHemden", 255},  // the blank belongs to the name
      {"oel amphoren", 54},
      {"Myrrhe Saeckchen", 53},
      {"Amulett des Todes", 201},
      {"amulet des todes", 214},
      {"Pferde", 255},
      {"", 255},
      {"undefiniert", 255},
      {"Befehl", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(Item_Code(name), code) << name;
  EXPECT_EQ(Upper_437("bäume öl über"_cp), "BÄUME ÖL ÜBER"_cp);
}

// Case is folded here as for items, but blanks are not trimmed, so " Wald" is unknown. An unknown
// name gets 0x3F, the question mark, which is also the symbol of "unbekannt".
TEST(Table_Test, TerrainLookupGivesTheSymbolOrAQuestionMark) {
  const std::pair<const char*, int> cases[] = {
      {"Berge", 0x1E}, {"EBENE", 0x2D}, {"gletscher", 0x2A}, {"Hochland", 0x5E}, {"Ozean", 0x7E},
      {"Sumpf", 0xFA}, {"Wald", 0x05},  {"Wueste", 0x2E},    {"unbekannt", 0x3F}, {"Meer", 0x3F},
      {" Wald", 0x3F}};
  for (auto [name, symbol] : cases) EXPECT_EQ(Terrain_Symbol(name), symbol) << name;
  EXPECT_EQ(Terrain_Table[4].Letter, '.');
  EXPECT_EQ(Terrain_Index(0x7E), 4);
  // A symbol that no terrain has gives index 8 instead of an error.
  EXPECT_EQ(Terrain_Index(0x41), 8);
}

// Turns count from 1 and a year has twelve. Turn 100 has 99 turns before it, which is 8 full years
// and 3 months, so it falls in year 9, month 4, and the code is 904.
TEST(Table_Test, TurnCodesAreYearTimesHundredPlusMonth) {
  const std::pair<int, int> cases[] = {{1, 101}, {2, 102}, {12, 112}, {13, 201}, {24, 212}, {25, 301}, {100, 904}};
  for (auto [turn, code] : cases) EXPECT_EQ(Compute_Turn_Code(turn), code) << turn;
}

// Level n needs 15 * n * (n + 1) days: 30 for level 1, 90 for level 2, 1080 for level 8. The cases
// sit on both sides of these limits, and a negative count gives level 0.
TEST(Talent_Level, IsTheLargestLevelTheDaysReach) {
  const std::pair<int64_t, int> cases[] = {{0, 0},   {29, 0},  {30, 1},  {89, 1},  {90, 2},    {179, 2},
                                           {180, 3}, {299, 3}, {300, 4}, {449, 4}, {1080, 8}, {-5, 0},
                                           {15 * 10 * 11, 10}, {INT32_MAX, 11964},
                                           // absurd day counts are bounded at 10^12 days
                                           {1'000'000'000'000, 258198}, {INT64_MAX, 258198}};
  for (auto [days, level] : cases) EXPECT_EQ(Talent_Level(days), level) << days;
}

TEST_F(World_Test, ResetRegionMakesAFreshRecordAndKeepsHistoryOnRequest) {
  TRegion& r = World.Region;
  // Fills every byte with a pattern first, so a field that Reset_Region leaves out shows up as
  // 0x55 instead of passing as zero.
  std::memset(static_cast<void*>(&r), 0x55, sizeof r);
  // The booleans get proper values after the fill, because reading a bool that holds 0x55 is
  // undefined.
  r.Marked = false;
  r.Own_Mage = r.Own_Ship = r.Foreign_Ship = r.Own_Castle = r.Foreign_Castle = true;
  r.Peasants_Before = 300;
  r.Peasants_Now = 320;
  Reset_Region(false);
  EXPECT_EQ(r.X, 10000);
  EXPECT_EQ(r.Y, 10000);
  EXPECT_TRUE(r.Name.empty());
  EXPECT_EQ(r.Terrain, '?');
  EXPECT_EQ(r.Wage, 11);
  EXPECT_EQ(r.Luxury_Good, 255);
  EXPECT_EQ(r.Status, 0);
  EXPECT_FALSE(r.Marked);
  EXPECT_FALSE(r.Own_Mage || r.Own_Ship || r.Foreign_Ship || r.Own_Castle || r.Foreign_Castle);
  EXPECT_EQ(r.Own_Units, nullptr);
  EXPECT_EQ(r.Peasants_Before, 300);
  EXPECT_EQ(r.Peasants_Now, 320);
  EXPECT_EQ(r.Reserved_83, 0x55);  // reserved bytes as held
  EXPECT_EQ(r.Highlight_A, 0);
  EXPECT_EQ(r.Highlight_B, 0);
  EXPECT_EQ(r.Reserved_80, 0);
  // One sum stands in for fourteen separate checks that these fields are zero.
  EXPECT_EQ(r.Trees + r.Peasants + r.Peasant_Silver + r.Horses + r.Road + r.Recruits + r.Luxury_Demand +
                r.Entertainment + r.Own_Silver + r.Own_Persons + r.Foreign_Persons + r.Own_Guards +
                r.Foreign_Guards + r.Unit_Order,
            0);
  // With Mark_All set the fresh record comes out marked, and the argument true replaces the two
  // peasant counts kept above with -1.
  World.Mark_All = true;
  Reset_Region(true);
  EXPECT_TRUE(r.Marked);
  EXPECT_EQ(r.Peasants_Before, -1);
  EXPECT_EQ(r.Peasants_Now, -1);
}

TEST_F(World_Test, TheWorldListsAreMadeInOrderWithNamesKindsAndBuffers) {
  Create_World_Lists();
  struct Expect {
    const char* name;
    THMListe* list;
    THM_Kind kind;
    void* buffer;
    uint16_t size;
  };
  // The order of the rows is the order of creation. Five of the lists share World.Text as their
  // buffer, so moving in one of them overwrites what another had loaded there.
  const Expect lists[] = {
      {"LRegion", World.LRegion, THM_Kind::UR, &World.Region, sizeof(TRegion)},
      {"LFehler", World.LFehler, THM_Kind::US, &World.Text, 256},
      {"LEreignisse", World.LEreignisse, THM_Kind::US, &World.Text, 256},
      {"LKampf", World.LKampf, THM_Kind::US, &World.Text, 256},
      {"LAdressen", World.LAdressen, THM_Kind::US, &World.Text, 256},
      {"LMeldungen", World.LMeldungen, THM_Kind::US, &World.Text, 256},
      {"LBemerkung", World.LBemerkung, THM_Kind::US, &World.Bemerkung, 256},
      {"LPartei", World.LPartei, THM_Kind::UR, &World.Partei, sizeof(TPartei)},
  };
  THMListe* control = HeapMana_Control_List();
  ASSERT_EQ(control->Count(), 8);
  for (int i = 0; i < 8; ++i) {
    const auto& e = lists[i];
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.list, nullptr);
    // Record numbers start at 1. Go loads the entry into control_buffer, which names its list by
    // Id and not by pointer.
    control->Go(i + 1);
    EXPECT_EQ(HeapMana.control_buffer.Name.Str(), e.name);
    EXPECT_EQ(HeapMana.control_buffer.List, e.list->Id());
    EXPECT_EQ(e.list->Kind(), e.kind);
    EXPECT_EQ(e.list->Buffer(), e.buffer);
    EXPECT_EQ(e.list->Record_Size(), e.size);
    EXPECT_EQ(e.list->Speichermode(), 0);
  }
  Dispose_World_Lists();
  EXPECT_EQ(control->Count(), 0);
  EXPECT_EQ(HeapMana.lists_alive, 0);
  EXPECT_EQ(World.LRegion, nullptr);
  EXPECT_EQ(World.LFehler, nullptr);
  Dispose_World_Lists();  // a second time does nothing
}

TEST_F(World_Test, RegionAndUnitListsAreNamedAndGoWithTheWorld) {
  Create_World_Lists();
  // A region of the report with two units, each with its LAttribut list.
  Reset_Region(true);
  World.Region.Name = "Ankh";
  World.Region.Status = Status_Current;
  World.Region.Own_Units = Create_Unit_List(true, "Ankh");
  World.Region.Foreign_Units = Create_Unit_List(false, "Ankh");
  World.Region.Objects = Create_Object_List("Ankh");
  for (int i = 1; i <= 2; ++i) {
    // A fresh record keeps the handle of the previous unit's attribute list out of this one; two
    // records holding one list would both claim it.
    World.Einheit = TEinheit{};
    World.Einheit.Name = "Krieger " + std::to_string(i);
    World.Einheit.Lines = Create_Attribute_List(World.Einheit.Name.View());
    // The leading zero byte is added as a string of its own, since a literal starting with it
    // would be taken as empty.
    World.Attribut = std::string(1, '\0') + "ARBEITEN";
    World.Einheit.Lines->Appende();
    World.Region.Own_Units->Appende();
  }
  World.Objekt = "RAnkh";
  World.Region.Objects->Appende();
  // The region is appended last, when its record already holds all three handles, because the list
  // stores the buffer as it is now.
  World.LRegion->Appende();

  EXPECT_EQ(World.Region.Own_Units->List_Name(), "LEinheiten[eigen] fuer Ankh");
  EXPECT_EQ(World.Region.Foreign_Units->List_Name(), "LEinheiten[fremd] fuer Ankh");
  EXPECT_EQ(World.Region.Objects->List_Name(), "LObjekte fuer Ankh");
  EXPECT_EQ(World.Einheit.Lines->List_Name(), "LAttribut fuer Krieger 2");
  for (THMListe* l : {World.Region.Own_Units, World.Region.Foreign_Units, World.Region.Objects, World.Einheit.Lines})
    EXPECT_EQ(l->Speichermode(), 0);
  EXPECT_EQ(World.Region.Own_Units->Buffer(), &World.Einheit);
  EXPECT_EQ(World.Region.Objects->Buffer(), &World.Objekt);
  EXPECT_EQ(World.Einheit.Lines->Buffer(), &World.Attribut);
  // Eight world lists, plus three lists of the region and one attribute list for each of the two
  // units.
  EXPECT_EQ(HeapMana.lists_alive, 8 + 5);

  // The attribute lists go with their unit list ...
  THMListe* units = World.Region.Own_Units;
  // Only the variable passed in is set to null. World.Region and the record stored in LRegion
  // still hold the old handle, so the later disposal of the world meets a list that is already
  // gone.
  Dispose_Sub_List(units);
  EXPECT_EQ(units, nullptr);
  EXPECT_EQ(HeapMana.lists_alive, 8 + 2);
  // ... and what is left goes with the world, even after a fatal error
  // cleared a list that held handles.
  EXPECT_EQ(Exit_Code([] { World.LRegion->Go(5); }), 253);
  Dispose_World_Lists();
  EXPECT_EQ(HeapMana.lists_alive, 0);
  EXPECT_EQ(Heap_Held(), 0);
}

// Keys are padded on the left to four places. The number 12345 is longer than that and begins with
// the key "1234", so a lookup that compared only the beginning would return the wrong party.
TEST_F(World_Test, PartiesAreFoundByTheirRightAlignedNumber) {
  Create_World_Lists();
  const std::pair<int, const char*> parties[] = {
      {17, "Die Siebzehn"}, {5, "Fuenf"}, {12345, "Fuenfstellig"}, {1234, "Viele"}};
  for (auto [n, name] : parties) {
    World.Partei = TPartei{};
    World.Partei.Number = static_cast<int16_t>(n);
    World.Partei.Name = name;
    World.LPartei->Appende();
  }
  EXPECT_EQ(Party_Key(5), "   5");
  EXPECT_EQ(Party_Key(1234), "1234");
  EXPECT_EQ(Party_Name(5), "Fuenf");
  EXPECT_EQ(Party_Name(17), "Die Siebzehn");
  EXPECT_EQ(Party_Name(1234), "Viele");  // not the longer number that begins so
  EXPECT_EQ(Party_Name(12345), "Fuenfstellig");
  World.Partei.Name = "im Puffer";
  EXPECT_EQ(Party_Name(7), "unbekannte Partei");
  EXPECT_EQ(Party_Name(1), "unbekannte Partei");  // "   1" is not a prefix of "  17"
  EXPECT_EQ(World.Partei.Name.Str(), "im Puffer");  // the buffer is kept
  // Unlike Party_Name, a successful Find_Party leaves the list and its buffer on the party. Record
  // 1 shows that parties stay in the order they were appended, not sorted by number.
  EXPECT_TRUE(Find_Party(17));
  EXPECT_EQ(World.Partei.Number, 17);
  EXPECT_EQ(World.LPartei->RecNo(), 1);
}

}  // namespace

namespace {

// A handle kept in a second place after its list was disposed (a record
// copied before) is known as gone and never used.
TEST_F(World_Test, AHandleOfADisposedListIsKnownAsGone) {
  Create_World_Lists();
  World.Einheit = TEinheit{};
  World.Einheit.Lines = Create_Attribute_List("Krieger");
  THMListe* units = Create_Unit_List(true, "Ankh");
  // Stores the unit with its Lines handle, so disposing of units takes the attribute list along
  // and both copies below go stale.
  units->Appende();
  THMListe* copy = units;
  THMListe* lines_copy = World.Einheit.Lines;
  Dispose_Sub_List(units);
  EXPECT_EQ(HeapMana.lists_alive, 8);
  // The object behind a disposed handle can still be asked whether it is retired; the check relies
  // on that.
  EXPECT_TRUE(copy->Retired());
  // For a retired handle this only clears the variable; lists_alive stays at 8, so nothing is
  // released twice.
  Dispose_Sub_List(copy);
  Dispose_Sub_List(lines_copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(lines_copy, nullptr);
  EXPECT_EQ(HeapMana.lists_alive, 8);
  Dispose_World_Lists();
  EXPECT_EQ(HeapMana.lists_alive, 0);
  EXPECT_EQ(Heap_Held(), 0);
  EXPECT_EQ(HeapMana_Control_List()->Count(), 0);
}

}  // namespace
