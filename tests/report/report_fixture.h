// The client on a headless screen with the world's lists, a scratch working
// directory, and helpers that build small reports line by line (UTF-8 in the
// source, CP437 with CR LF in the bytes read).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/report/reader.h"
#include "client/settings/config.h"
#include "client/store/heapmana.h"
#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/world.h"
#include "client/views/loading.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/program_exit.h"
#include "tests/support/client_fixture.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/boxes.h"
#include "toolkit/errors.h"
#include "toolkit/toolkit.h"

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// CP437 bytes of the lines, each ended with CR LF.
inline std::string Report_Bytes(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += cp437::From_Utf8(l) + "\r\n";
  return out;
}

inline Lines Header(const std::string& version = "6.0", int party = 42, int turn = 25) {
  Lines h = {"VERSION " + version, "PARTEI " + std::to_string(party), std::to_string(turn) + " ;Runde"};
  if (version >= "4.0") h.push_back("\"Nächster Zug am Samstag\"");
  h.push_back("\"geheim\"");
  return h;
}

struct Region_Def {
  int x = 0, y = 0;
  std::string name = "Kornau";
  std::string terrain = "Ebene";
  std::string description = "";
  int trees = 20, peasants = 1000, silver = 20000, horses = 30, road = 0;
  int wage = 12, entertainment = 1000, luxury_demand = 10, recruits = 25;
  // Neighbours north, south, east, west: name and terrain.
  std::string n[4] = {"Nord", "Sued", "Ost", "West"};
  std::string t[4] = {"Ebene", "Wald", "Ozean", "Berge"};
};

// A region block in the form of the version given.
inline Lines Region(const Region_Def& r, double version = 6.0) {
  Lines l = {"REGION " + std::to_string(r.x) + " " + std::to_string(r.y), "\"" + r.name + "\""};
  if (version >= 4.0) l.push_back("\"" + r.description + "\"");
  l.push_back("\"" + r.terrain + "\"");
  for (int v : {r.trees, r.peasants, r.silver, r.horses, r.road}) l.push_back(std::to_string(v));
  if (version <= 4.0) {
    for (int v : {r.entertainment, r.recruits, r.luxury_demand, r.wage}) l.push_back(std::to_string(v));
  } else {
    for (int v : {r.wage, 77, r.entertainment, 88, 99, r.luxury_demand, r.recruits})
      l.push_back(std::to_string(v) + " ;Wert");
  }
  for (int k = 0; k < 4; ++k) {
    l.push_back("\"" + r.n[k] + "\"");
    l.push_back("\"" + r.t[k] + "\"");
  }
  return l;
}

struct Unit_Def {
  int number = 1;
  std::string name = "Einheit";
  std::string description = "";
  int party = 42;
  std::string party_name = "Die Nordlichter";
  int persons = 5;
  std::string race = "Menschen";
  int castle = 0, ship = 0, guards = 0;
  // own units
  int silver = 0, status = 1;
  std::string order = "ARBEITE";
};

inline Lines Unit(const Unit_Def& u, int own_party = 42) {
  Lines l = {"EINHEIT " + std::to_string(u.number), "\"" + u.name + "\"", "\"" + u.description + "\"",
             std::to_string(u.party) + " ;Partei", "\"" + u.party_name + "\"",
             std::to_string(u.persons), "\"" + u.race + "\"", std::to_string(u.castle),
             std::to_string(u.ship), std::to_string(u.guards)};
  if (u.party == own_party) {
    l.push_back(std::to_string(u.silver) + " ;Silber");
    l.push_back(std::to_string(u.status));
    l.push_back("\"" + u.order + "\"");
  }
  return l;
}

// 23 talent values, all 0 except those given (index in report order).
inline Lines Talents(std::vector<std::pair<int, int>> values = {}) {
  Lines l = {"TALENTE"};
  std::vector<int> v(23, 0);
  for (auto [i, n] : values) v[static_cast<size_t>(i)] = n;
  for (int n : v) l.push_back(std::to_string(n));
  return l;
}

// 19 item values (index in report order) and, from version 6.0, the magic
// items.
inline Lines Items(std::vector<std::pair<int, int>> values = {}, Lines magic = {}, bool v6 = true) {
  Lines l = {"GEGENSTAENDE"};
  std::vector<int> v(19, 0);
  for (auto [i, n] : values) v[static_cast<size_t>(i)] = n;
  for (int n : v) l.push_back(std::to_string(n));
  if (v6) {
    l.push_back("MAGISCHES");
    l = l + magic;
  }
  return l;
}

class Report_Test : public ::testing::Test {
 protected:
  platform::Headless_Backend* b = nullptr;
  std::filesystem::path old_dir, dir;

  void SetUp() override {
    old_dir = std::filesystem::current_path();
    dir = Make_Scratch_Dir("quarn_report");
    std::filesystem::current_path(dir);
    Fresh();
  }
  // A new screen, toolkit and world (the working directory stays).
  void Fresh() {
    b = Start_Headless_Client();
    HM_Show_Error_Screen = Show_Text_Screen;
    Create_World_Lists();
    std::filesystem::remove("ifehler.tmp");
  }
  void TearDown() override {
    Stop_Headless_Client();
    std::filesystem::current_path(old_dir);
    Remove_Scratch_Dir(dir);
  }

  // An answer to one box: the key and then a pause, so that the box does
  // not throw the next answer away as a key typed ahead.
  void Answer(uint8_t ch = 13) {
    b->Push_Key(ch);
    b->Push_Event(platform::Raw_Event{});
  }

  // Reads a report given as lines; the exit code of a program end, or -1
  // when the reading completed.
  int Read(const Lines& lines) { return Read_Bytes(Report_Bytes(lines)); }
  int Read_Bytes(const std::string& bytes) {
    Reader.file.Open_Bytes(bytes);
    Reader.file_name = "REPORT.TXT";
    try {
      Read_Report_File();
    } catch (const platform::Program_Exit& e) {
      return e.code;
    }
    return -1;
  }

  static void Write_File(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string File_Bytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The message of the last internal error, from its log (UTF-8, lines
  // joined by ';').
  static std::string Logged_Error() {
    std::ifstream f("ifehler.tmp", std::ios::binary);
    std::string line, out;
    std::getline(f, line);  // date line
    bool first = true;
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out += (first ? "" : ";") + cp437::To_Utf8(line);
      first = false;
    }
    return out;
  }

  // The text lines of a list (UTF-8).
  static std::vector<std::string> Texts(THMListe* l) {
    std::vector<std::string> out;
    void* buf = l->Buffer();
    for (l->GoTop(); !l->Eof(); l->Skip(1))
      out.push_back(cp437::To_Utf8(static_cast<TText_Line*>(buf)->View()));
    return out;
  }
  // Attribute lines of a unit: code and text.
  static std::vector<std::pair<int, std::string>> Attributes(const TEinheit& u) {
    std::vector<std::pair<int, std::string>> out;
    for (u.Lines->GoTop(); !u.Lines->Eof(); u.Lines->Skip(1)) {
      auto v = World.Attribut.View();
      out.emplace_back(static_cast<uint8_t>(v[0]), cp437::To_Utf8(v.substr(1)));
    }
    return out;
  }
  // The region at X, Y (loaded into World.Region); fails the test when none.
  static TRegion Region_At(int x, int y) {
    int32_t rec = Index_Find(static_cast<int16_t>(x), static_cast<int16_t>(y));
    EXPECT_GT(rec, 0) << x << "," << y;
    if (rec > 0) World.LRegion->Go(rec);
    return World.Region;
  }
  // The units of a unit list.
  static std::vector<TEinheit> Units(THMListe* l) {
    std::vector<TEinheit> out;
    if (!l) return out;
    for (l->GoTop(); !l->Eof(); l->Skip(1)) out.push_back(World.Einheit);
    return out;
  }
  std::string Screen_Text() const {
    std::string s;
    for (int r = 1; r <= 50; ++r) s += b->Row_Text(r) + "\n";
    return s;
  }
};
