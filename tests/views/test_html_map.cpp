// The HTML map as a file: one self-contained UTF-8 page, the SVG grid of the
// known regions, the data blob with what the panels show, escaping of
// every name, and what happens when nothing can be written.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "client/views/html_map.h"
#include "tests/views/pictures_fixture.h"
#include "toolkit/boxes.h"

namespace pictures_test {
namespace {

using nlohmann::json;

class Html_Map_Test : public Pictures_Test {
 protected:
  // The text between the opening tag (which must be found) and the next
  // closing tag of the element.
  static std::string Element(const std::string& page, const std::string& open, const std::string& close) {
    const size_t start = page.find(open);
    EXPECT_NE(start, std::string::npos) << open;
    if (start == std::string::npos) return std::string();
    const size_t from = start + open.size(), end = page.find(close, from);
    EXPECT_NE(end, std::string::npos) << close;
    return page.substr(from, end - from);
  }
  static json Data(const std::string& page) {
    return json::parse(Element(page, "<script type=\"application/json\" id=\"world\">", "</script>"));
  }
  // The region entry of the data at (x, y).
  static json Region_At(const json& data, int x, int y) {
    for (const auto& r : data.at("regions"))
      if (r.at(0) == x && r.at(1) == y) return r;
    ADD_FAILURE() << "no region " << x << "," << y << " in the data";
    return json::array();
  }
  // Whether the bytes are well-formed UTF-8.
  static bool Utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      if (n == 0 || i + n > s.size()) return false;
      for (int k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
      i += n;
    }
    return true;
  }
};

TEST_F(Html_Map_Test, EscapingOfTextAndJson) {
  const struct {
    const char* in;
    const char* html;
    const char* json;
  } cases[] = {
      {"Wald", "Wald", "\"Wald\""},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
       "\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
      {"A & B \"C\" 'D'", "A &amp; B &quot;C&quot; &#39;D&#39;", "\"A \\u0026 B \\\"C\\\" 'D'\""},
      {"back\\slash", "back\\slash", "\"back\\\\slash\""},
      {"\x01\t\n", "\x01\t\n", "\"\\u0001\\u0009\\u000a\""},
      {"Mühle", "Mühle", "\"Mühle\""},
      {"a\u2028b\u2029c", "a\u2028b\u2029c", "\"a\\u2028b\\u2029c\""},
      {"<!-- -->", "&lt;!-- --&gt;", "\"\\u003c!-- --\\u003e\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Html_Escape(c.in), c.html) << c.in;
    EXPECT_EQ(Json_String(c.in), c.json) << c.in;
    EXPECT_EQ(json::parse(Json_String(c.in)).get<std::string>(), c.in);
  }
}

TEST_F(Html_Map_Test, OneSelfContainedUtf8Page) {
  Sample_World();
  const TPicture_Result r = Write_Html_Map("map.html");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message, "Weltkarte in Datei map.html gespeichert.");
  const std::string page = Read_File(dir / "map.html");
  std::filesystem::copy_file(dir / "map.html", Artefact("html_map_sample.html"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(page, Html_Map_Page());
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
  EXPECT_TRUE(Utf8(page));
  EXPECT_NE(page.find("Mühlbach"), std::string::npos);
  EXPECT_EQ(page.find("M\x81hlbach"), std::string::npos) << "no CP437 left";
  EXPECT_EQ(Element(page, "<title>", "</title>"), "Weltkarte der Partei Die Nordlichter (42), Runde 25");

  // Nothing from outside: no linked file, script, style, font or picture;
  // the only address is the SVG name space; every reference is to the page.
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find(" src="), std::string::npos);
  size_t http = 0, at = 0;
  while ((at = page.find("http", at)) != std::string::npos) {
    EXPECT_EQ(page.compare(at, 26, "http://www.w3.org/2000/svg"), 0) << page.substr(at, 40);
    ++http;
    ++at;
  }
  EXPECT_GE(http, 1u);
  const std::regex href("href=\"([^\"]*)\"|href: '([^']*)'");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), href); it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    EXPECT_TRUE(target.starts_with("#")) << target;
  }
  // Two scripts: the data and the page's own.
  size_t scripts = 0;
  for (at = 0; (at = page.find("<script", at)) != std::string::npos; ++at) ++scripts;
  EXPECT_EQ(scripts, 2u);
}

TEST_F(Html_Map_Test, EveryKnownRegionIsACellOfTheGrid) {
  Sample_World();
  Place(10000, 10000, Ebene, Status_Neighbour);  // no position: not drawn
  const std::string page = Html_Map_Page();
  const std::string cells = Element(page, "<g id=\"cells\">", "</g>");
  const std::regex rect("<rect x=\"(-?\\d+)\" y=\"(-?\\d+)\" class=\"t(\\d)( o)?\"/>");
  std::vector<std::tuple<int, int, int, bool>> drawn;
  for (auto it = std::sregex_iterator(cells.begin(), cells.end(), rect); it != std::sregex_iterator(); ++it)
    drawn.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4].matched);

  const TKnown_World w = Known_World();
  ASSERT_EQ(drawn.size(), w.regions.size());
  EXPECT_EQ(w.regions.size(), 57u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const TRegion& r = w.regions[i];
    EXPECT_EQ(std::get<0>(drawn[i]), r.X * Html_Cell);
    EXPECT_EQ(std::get<1>(drawn[i]), r.Y * Html_Cell);
    EXPECT_EQ(std::get<2>(drawn[i]), Terrain_Index(r.Terrain));
    EXPECT_EQ(std::get<3>(drawn[i]), r.Status != Status_Current) << r.X << "," << r.Y;
  }
  // The grid spans the regions' box, which the data names too.
  EXPECT_NE(page.find("viewBox=\"-300 -200 1000 700\""), std::string::npos);
  const json data = Data(page);
  EXPECT_EQ(data.at("box"), json::parse("[-3,-2,6,4]"));
  EXPECT_EQ(data.at("regions").size(), w.regions.size());
  // The terrain colours are the overview's.
  EXPECT_NE(page.find(".t6{fill:#00aa00}"), std::string::npos);
  EXPECT_NE(page.find(".t0{fill:#000000}"), std::string::npos);
  EXPECT_NE(page.find(".t4{fill:#0000aa}"), std::string::npos);
}

TEST_F(Html_Map_Test, DataHoldsWhatThePanelsShow) {
  Sample_World();
  const json data = Data(Html_Map_Page());
  EXPECT_EQ(data.at("turn"), 25);
  EXPECT_EQ(data.at("party"), 42);
  EXPECT_EQ(data.at("parties").at("7"), "Die Fremden");
  EXPECT_EQ(data.at("goods").at("52"), "Juwelen");
  EXPECT_EQ(data.at("terrains").at(7), "Wüste");

  const json r = Region_At(data, 0, 0);
  EXPECT_EQ(r.at(2), "Mühlbach");
  EXPECT_EQ(r.at(3), 1);  // Ebene
  EXPECT_EQ(r.at(4), 1);
  EXPECT_EQ(r.at(5), 1 | 2 | 4 | 16);  // marked, own units, own castle, own ship
  const json& d = r.at(6);
  EXPECT_EQ(d.at("res"), json::parse("[123,45,60,2345,58,13,45678,2284]"));
  EXPECT_EQ(d.at("cur"), json::parse("[300,7,3]"));
  EXPECT_EQ(d.at("prices"), json::parse("[[50,-27],[52,45]]"));
  EXPECT_EQ(d.at("castles"), json::parse(R"j([["Burg (12), Groesse: 60, Burg","  Name      : Hohenstein",
                                               "  Burgherr  : Einheit (1234), Partei (42)"]])j"));
  EXPECT_EQ(d.at("ships"), json::parse(R"j([["Schiff (5), Langboot 100%","  Name   : Möwe"]])j"));
  EXPECT_EQ(d.at("text"), json::parse(R"j(["Regionsname : Mühlbach","Beschreibung: Ein Tal mit einer alten Mühle.",
                                          "","Silber pro Bauer:     $19"])j"));
  EXPECT_EQ(d.at("own"), json::parse(R"j([[1234,"Hüter der Mühle",5,"Menschen",300,"B12",["LERNE Taktik","; bleibt hier"]],
                                         [77,"<script>document.title='XSS'</script>",2,"Menschen",0,"",["ARBEITE"]]])j"));
  EXPECT_EQ(d.at("foreign"), json::parse(R"j([[501,"Späher",7,3,"Elfen",""]])j"));

  // An older region: its resources and its date, no current values or units.
  const json old = Region_At(data, 0, -1);
  EXPECT_EQ(old.at(4), 202);
  EXPECT_TRUE(old.at(6).contains("res"));
  EXPECT_FALSE(old.at(6).contains("cur"));
  EXPECT_FALSE(old.at(6).contains("own"));
  // A region without details: no details at all; ocean without a name.
  const json sea = Region_At(data, -3, 0);
  EXPECT_EQ(sea.size(), 6u);
  EXPECT_EQ(sea.at(2), "");
  EXPECT_EQ(sea.at(3), 4);
  // Castles of both sides and ships of both sides.
  EXPECT_EQ(Region_At(data, 2, 1).at(5), 4 | 8 | 16 | 32);
  EXPECT_EQ(Region_At(data, 4, 0).at(5), 1);
  // The page starts on the region under the map cursor.
  EXPECT_EQ(data.at("start"), json::parse("[0,0]"));
}

TEST_F(Html_Map_Test, NamesNeverBecomeMarkup) {
  Sample_World();
  const std::string page = Html_Map_Page();
  EXPECT_EQ(page.find("<script>document"), std::string::npos);
  EXPECT_EQ(page.find("<b>Fett"), std::string::npos);
  EXPECT_NE(page.find("\\u003cscript\\u003edocument.title='XSS'\\u003c/script\\u003e"), std::string::npos);
  // The data element holds no "</" at all, so nothing ends it early.
  EXPECT_EQ(Element(page, "<script type=\"application/json\" id=\"world\">", "</script>").find("</"),
            std::string::npos);
  // A party name in the title is escaped for HTML.
  Go(0, 0);
  World.LPartei->GoTop();
  World.Partei.Name = "<i>&</i>";
  World.LPartei->Replace();
  const std::string titled = Html_Map_Page();
  EXPECT_EQ(Element(titled, "<title>", "</title>"), "Weltkarte der Partei &lt;i&gt;&amp;&lt;/i&gt; (42), Runde 25");
  EXPECT_EQ(Element(titled, "<h1>", "</h1>"), "Weltkarte der Partei &lt;i&gt;&amp;&lt;/i&gt; (42), Runde 25");
}

TEST_F(Html_Map_Test, TheWorldListsAndBuffersAreAsBefore) {
  Sample_World();
  Go(3, 0);
  const int32_t rec = World.LRegion->RecNo();
  World.Einheit.Number = 4711;
  World.Objekt.Set("kept");
  World.Attribut.Set("kept too");
  Html_Map_Page();
  EXPECT_EQ(World.LRegion->RecNo(), rec);
  EXPECT_EQ(cp437::To_Utf8(World.Region.Name.View()), "<b>Fett</b>");
  EXPECT_EQ(World.Einheit.Number, 4711);
  EXPECT_EQ(World.Objekt.View(), "kept");
  EXPECT_EQ(World.Attribut.View(), "kept too");
}

TEST_F(Html_Map_Test, NothingWrittenWhenThereIsNothingToShowOrNoPlaceForIt) {
  TPicture_Result r = Write_Html_Map("map.html");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Keine Regionen bekannt:;es gibt nichts zu zeichnen.");
  EXPECT_FALSE(std::filesystem::exists(dir / "map.html"));

  Place(0, 0, Wald);
  std::filesystem::create_directory(dir / "map.html");
  r = Write_Html_Map("map.html");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(";;Kann Datei map.html nicht anlegen!"), std::string::npos) << r.message;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "map.html"));
  const std::string name = "no/such/dir/" + std::string(70, 'x') + ".html";
  r = Write_Html_Map(name);
  EXPECT_FALSE(r.ok);
  size_t start = 0;
  for (size_t end; (end = r.message.find(';', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, Box_Line_Max);
  EXPECT_LE(r.message.size() - start, Box_Line_Max);
}

}  // namespace
}  // namespace pictures_test
