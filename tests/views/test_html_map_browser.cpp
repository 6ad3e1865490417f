// The HTML map in a real browser: a headless Chromium loads the written
// page; the tests read the DOM and act as a user does (mouse, wheel,
// keyboard, touch).  Screenshots of the desktop and the phone layout stay in
// the build tree (artefacts/).  Without a Chromium on PATH the tests are
// skipped.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "client/views/html_map.h"
#include "tests/views/browser.h"
#include "tests/views/pictures_fixture.h"

namespace pictures_test {
namespace {

using browser::json;

class Html_Browser_Test : public Pictures_Test {
 protected:
  void SetUp() override {
    Pictures_Test::SetUp();
    chromium_ = browser::Find_Chromium();
    if (chromium_.empty()) GTEST_SKIP() << "chromium is not on PATH: the page is not tested in a browser";
  }
  void TearDown() override {
    page_.reset();
    Pictures_Test::TearDown();
  }

  // Writes the sample world's page and opens it at the viewport size.
  void Open(int width, int height, double device_scale = 1, bool mobile = false) {
    Sample_World();
    const TPicture_Result r = Write_Html_Map("map.html");
    ASSERT_TRUE(r.ok) << r.message;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    page_ = std::make_unique<browser::TBrowser>(chromium_, Artefact(std::string("browser-") + info->name()));
    page_->Set_Viewport(width, height, device_scale, mobile);
    page_->Navigate("file://" + (dir / "map.html").string());
    page_->Wait_For("document.documentElement.dataset.ready === 'true'");
  }
  browser::TBrowser& B() { return *page_; }
  json Eval(const std::string& js) { return B().Evaluate(js); }

  // The middle of a region's square on the screen.
  std::pair<double, double> Centre_Of(int x, int y) {
    const json c = Eval("(() => { const r = [...document.querySelectorAll('#cells rect')].find(e => "
                        "e.getAttribute('x') == '" + std::to_string(x * Html_Cell) + "' && e.getAttribute('y') == '" +
                        std::to_string(y * Html_Cell) + "'); const b = r.getBoundingClientRect(); "
                        "return [b.x + b.width / 2, b.y + b.height / 2]; })()");
    return {c.at(0).get<double>(), c.at(1).get<double>()};
  }
  void Click_Region(int x, int y) {
    const auto [px, py] = Centre_Of(x, y);
    B().Click(px, py);
  }
  // The panel: its heading, its line below and its values by label.
  json Panel() {
    return Eval("(() => { const p = document.getElementById('panel'); const v = {}; "
                "p.querySelectorAll('.vals dt').forEach(dt => v[dt.textContent] = dt.nextElementSibling.textContent); "
                "return {h2: p.querySelector('h2') ? p.querySelector('h2').textContent : '', "
                "sub: p.querySelector('.sub') ? p.querySelector('.sub').textContent : '', values: v, "
                "text: p.textContent}; })()");
  }
  std::string Text_Of(const std::string& selector) {
    return Eval("(document.querySelector(" + json(selector).dump() + ") || {textContent: ''}).textContent");
  }
  // The viewBox of the map as [x, y, w, h], once the frame has been drawn.
  json View_Box() {
    return Eval("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => "
                "r(document.getElementById('map').getAttribute('viewBox').split(' ').map(Number)))))");
  }
  void Screenshot(const std::string& name) {
    const std::string png = B().Screenshot();
    Write_File(Artefact(name), png);
    const TDecoded d = Decode_Png(png);
    EXPECT_GT(d.width, 0) << "the screenshot is a picture";
  }

  std::string chromium_;
  std::unique_ptr<browser::TBrowser> page_;
};

std::string Css(TRgb c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_F(Html_Browser_Test, EveryKnownRegionIsDrawnAndAClickShowsItsPanel) {
  Open(1280, 800);
  // Every region once, at its place, in sight, in its colour.
  const json cells = Eval("[...document.querySelectorAll('#cells rect')].map(e => { const b = "
                          "e.getBoundingClientRect(); return [+e.getAttribute('x'), +e.getAttribute('y'), "
                          "getComputedStyle(e).fill, b.width, b.x, b.y]; })");
  const TKnown_World w = Known_World();
  ASSERT_EQ(cells.size(), w.regions.size());
  const json view = Eval("(() => { const b = document.getElementById('view').getBoundingClientRect(); "
                         "return [b.x, b.y, b.right, b.bottom]; })()");
  std::set<std::pair<int, int>> seen;
  for (const auto& c : cells) {
    EXPECT_GT(c.at(3).get<double>(), 20) << c.dump();
    EXPECT_GE(c.at(4).get<double>(), view.at(0).get<double>()) << c.dump();
    EXPECT_GE(c.at(5).get<double>(), view.at(1).get<double>()) << c.dump();
    EXPECT_LE(c.at(4).get<double>() + c.at(3).get<double>(), view.at(2).get<double>() + 0.5) << c.dump();
    seen.insert({c.at(0).get<int>() / Html_Cell, c.at(1).get<int>() / Html_Cell});
  }
  for (const TRegion& r : w.regions) EXPECT_TRUE(seen.count({r.X, r.Y})) << r.X << "," << r.Y;
  auto fill_at = [&](int x, int y) {
    for (const auto& c : cells)
      if (c.at(0) == x * Html_Cell && c.at(1) == y * Html_Cell) return c.at(2).get<std::string>();
    return std::string("none");
  };
  EXPECT_EQ(fill_at(-1, 0), Css(Green));
  EXPECT_EQ(fill_at(-2, -1), Css(Black));
  EXPECT_EQ(fill_at(-2, 1), Css(Yellow));
  EXPECT_EQ(fill_at(0, -1), Css(Dimmed(Brown)));  // an older turn
  EXPECT_EQ(fill_at(1, -1), Css(Brown));

  // The page starts on the region under the map cursor; a click selects
  // another.
  EXPECT_EQ(Panel().at("h2"), "Mühlbach");
  Click_Region(3, 0);
  json p = Panel();
  EXPECT_EQ(p.at("h2"), "<b>Fett</b>");
  EXPECT_EQ(p.at("sub"), "3/0 · Sumpf · aktuell, Runde 25");
  EXPECT_EQ(Eval("document.querySelectorAll('#panel b, #units b').length"), 0);
  EXPECT_EQ(Text_Of("#units .foreign li"), "Wache (502) · Die Fremden (7) · 10 Menschen");
  EXPECT_EQ(Text_Of("#units h3"), "Eigene Einheiten (0)");

  Click_Region(0, 0);
  p = Panel();
  EXPECT_EQ(p.at("h2"), "Mühlbach");
  EXPECT_EQ(p.at("values"), json::parse(R"j({"Bäume":"123","Pferde":"45","Straße":"60%","Bauern":"2345",
      "rekrut.":"58","Lohn":"$13","BSilber":"$45678","Barden":"$2284","Silber":"$300","Person":"7",
      "fremdP.":"3","Burgen":"Ja","Schiffe":"Ja"})j"));
  EXPECT_EQ(Eval("[...document.querySelectorAll('#panel .trade tr')].map(r => [...r.cells].map(c => c.textContent))"),
            json::parse(R"j([["Ware","Verkaufspreis","Einkaufspreis"],["Balsamtoepfe","","$27"],
                             ["Juwelen","$45",""]])j"));
  const std::string text = p.at("text");
  EXPECT_NE(text.find("Menge der Luxusgüter für stabile Preise: 40"), std::string::npos);
  EXPECT_NE(text.find("Burg (12), Groesse: 60, Burg"), std::string::npos);
  EXPECT_NE(text.find("Schiff (5), Langboot 100%"), std::string::npos);
  EXPECT_NE(text.find("Beschreibung: Ein Tal mit einer alten Mühle."), std::string::npos);

  // The own units with their orders follow the selected region; a name
  // that holds a script is only text.
  EXPECT_EQ(Eval("[...document.querySelectorAll('#units .unit')].map(u => [u.querySelector('h4').textContent, "
                 "u.querySelector('.meta').textContent, u.querySelector('.orders').textContent])"),
            json::parse(R"j([["Hüter der Mühle (1234)","5 Menschen · $300 · in Burg 12","LERNE Taktik\n; bleibt hier"],
                             ["<script>document.title='XSS'</script> (77)","2 Menschen · $0","ARBEITE"]])j"));
  EXPECT_EQ(Eval("document.title"), "Weltkarte der Partei Die Nordlichter (42), Runde 25");
  EXPECT_EQ(Eval("document.scripts.length"), 2);
  EXPECT_EQ(Text_Of("#units .foreign li"), "Späher (501) · Die Fremden (7) · 3 Elfen");

  // Hovering shows another region's panel, leaving the map the selected one
  // again.
  const auto [hx, hy] = Centre_Of(5, 0);
  B().Mouse_Move(hx, hy);
  p = Panel();
  EXPECT_EQ(p.at("h2"), "Wolfental");
  EXPECT_EQ(p.at("sub"), "5/0 · Gletscher · Stand: Runde 14");
  EXPECT_EQ(p.at("values").at("Jahr"), "02");
  EXPECT_EQ(p.at("values").at("Monat"), "02 Feb");
  EXPECT_EQ(p.at("values").count("Silber"), 0u);
  EXPECT_EQ(Text_Of("#units h4"), "Hüter der Mühle (1234)");  // the units stay with the selection
  B().Mouse_Move(1270, 400);  // over the side panel
  EXPECT_EQ(Panel().at("h2"), "Mühlbach");
  // A region known without details shows its place and nothing else.
  Click_Region(-3, 0);
  p = Panel();
  EXPECT_EQ(p.at("h2"), "Ozean");
  EXPECT_EQ(p.at("sub"), "-3/0 · Ozean · ohne Details");
  EXPECT_TRUE(p.at("values").empty());
  EXPECT_EQ(Text_Of("#units"), "Keine Einheitsinformationen über diese Region vorhanden.");

  Click_Region(0, 0);
  Screenshot("html_map_desktop.png");
}

TEST_F(Html_Browser_Test, SearchFindsUnitsRegionsAndCoordinates) {
  Open(1280, 800);
  auto search = [&](const std::string& text) {
    Eval("(() => { const q = document.getElementById('q'); q.value = ''; q.focus(); })()");
    B().Insert_Text(text);
    B().Press_Enter();
    return Eval("[...document.querySelectorAll('#hits li')].map(l => l.textContent)");
  };
  Click_Region(-1, 0);
  json hits = search("1234");
  EXPECT_EQ(hits, json::parse(R"j(["Einheit Hüter der Mühle (1234) in Mühlbach (0/0)"])j"));
  EXPECT_EQ(Panel().at("h2"), "Mühlbach");
  EXPECT_EQ(Eval("[...document.querySelectorAll('#units .hit')].map(u => u.dataset.nr)"), json::parse(R"(["1234"])"));

  hits = search("501");
  EXPECT_EQ(hits, json::parse(R"j(["fremde Einheit Späher (501) in Mühlbach (0/0)"])j"));
  EXPECT_EQ(Text_Of("#units .foreign li.hit"), "Späher (501) · Die Fremden (7) · 3 Elfen");

  hits = search("2,1");
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(Panel().at("sub"), "2/1 · Ebene · aktuell, Runde 25");

  // A part of a name, in any case; the list offers every match, a click
  // on one goes there.
  hits = search("sTEINb");
  ASSERT_GE(hits.size(), 2u);
  for (const auto& h : hits) EXPECT_NE(h.get<std::string>().find("Steinbach"), std::string::npos) << h;
  const json second = Eval("(() => { const b = document.querySelectorAll('#hits button')[1].getBoundingClientRect(); "
                           "return [b.x + b.width / 2, b.y + b.height / 2]; })()");
  B().Click(second.at(0).get<double>(), second.at(1).get<double>());
  EXPECT_EQ(Eval("document.getElementById('hits').hidden"), true);
  const std::string where = hits.at(1).get<std::string>();
  const std::string coords = where.substr(where.rfind('(') + 1, where.size() - where.rfind('(') - 2);
  EXPECT_EQ(Panel().at("sub").get<std::string>().substr(0, coords.size()), coords);

  hits = search("nirgendwo");
  EXPECT_EQ(hits, json::parse(R"(["Nichts gefunden."])"));
  // A name with markup is found and listed as text.
  hits = search("<script>");
  EXPECT_EQ(hits, json::parse(R"j(["Einheit <script>document.title='XSS'</script> (77) in Mühlbach (0/0)"])j"));
  EXPECT_EQ(Eval("document.scripts.length"), 2);
}

TEST_F(Html_Browser_Test, WheelZoomsDragPansAndKeysMoveTheSelection) {
  Open(1280, 800);
  const json fit = View_Box();
  const json map = Eval("(() => { const b = document.getElementById('view').getBoundingClientRect(); "
                        "return [b.x + b.width / 2, b.y + b.height / 2, b.width]; })()");
  const double cx = map.at(0), cy = map.at(1), width = map.at(2);
  // The wheel zooms in around the pointer: the point under it stays.
  const double ux = fit.at(0).get<double>() + fit.at(2).get<double>() / 2;
  B().Wheel(cx, cy, -600);
  json zoomed = View_Box();
  EXPECT_LT(zoomed.at(2).get<double>(), fit.at(2).get<double>() / 2);
  EXPECT_NEAR(zoomed.at(0).get<double>() + zoomed.at(2).get<double>() / 2, ux, 1);
  // Close enough, names and coordinates appear on the squares in sight.
  const json labels = Eval("[...document.querySelectorAll('#labels text')].map(t => t.textContent)");
  EXPECT_GT(labels.size(), 4u);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "0/0"), labels.end()) << labels;

  // A drag moves the world with the pointer and selects nothing.
  const double scale = width / zoomed.at(2).get<double>();
  const std::string selection = "['x', 'y'].map(a => document.getElementById('sel').getAttribute(a))";
  const json before = Eval(selection);
  B().Drag(cx, cy, cx + 200, cy + 50, 10);
  const json dragged = View_Box();
  EXPECT_NEAR(dragged.at(0).get<double>(), zoomed.at(0).get<double>() - 200 / scale, 1);
  EXPECT_NEAR(dragged.at(1).get<double>(), zoomed.at(1).get<double>() - 50 / scale, 1);
  EXPECT_EQ(Eval(selection), before);
  EXPECT_EQ(Text_Of("#units h4"), "Hüter der Mühle (1234)");

  // The arrows move the selection like the map cursor.
  Eval("document.getElementById('view').focus()");
  Click_Region(0, 0);
  B().Call("Input.dispatchKeyEvent", {{"type", "keyDown"}, {"key", "ArrowRight"}, {"code", "ArrowRight"},
                                      {"windowsVirtualKeyCode", 39}});
  B().Call("Input.dispatchKeyEvent", {{"type", "keyUp"}, {"key", "ArrowRight"}, {"code", "ArrowRight"},
                                      {"windowsVirtualKeyCode", 39}});
  EXPECT_EQ(Panel().at("sub").get<std::string>().substr(0, 4), "1/0 ");

  // "Alles" shows the whole world again.
  const json all = Eval("(() => { const b = document.getElementById('zall').getBoundingClientRect(); "
                        "return [b.x + b.width / 2, b.y + b.height / 2]; })()");
  B().Click(all.at(0).get<double>(), all.at(1).get<double>());
  const json back = View_Box();
  EXPECT_NEAR(back.at(2).get<double>(), fit.at(2).get<double>(), 1);
  // Far out the squares are too small for names.
  B().Wheel(cx, cy, 2000);
  View_Box();
  EXPECT_EQ(Eval("document.querySelectorAll('#labels text').length"), 0);
}

TEST_F(Html_Browser_Test, OnAPhoneThePanelIsBelowTheMapAndFingersWork) {
  Open(390, 844, 3, true);
  const json layout = Eval("(() => { const v = document.getElementById('view').getBoundingClientRect(), "
                           "s = document.getElementById('side').getBoundingClientRect(); "
                           "return [v.width, v.height, v.bottom, s.top, s.width, "
                           "document.documentElement.scrollWidth, "
                           "parseFloat(getComputedStyle(document.querySelector('.vals dd')).fontSize)]; })()");
  EXPECT_EQ(layout.at(0).get<double>(), 390);
  EXPECT_GT(layout.at(1).get<double>(), 300);
  EXPECT_GE(layout.at(3).get<double>(), layout.at(2).get<double>() - 0.5) << "the panel is below the map";
  EXPECT_EQ(layout.at(4).get<double>(), 390);
  EXPECT_LE(layout.at(5).get<double>(), 390) << "nothing wider than the phone";
  EXPECT_GE(layout.at(6).get<double>(), 14);
  Screenshot("html_map_phone.png");

  // A tap selects a region.
  const auto [tx, ty] = Centre_Of(-1, 0);
  B().Touch("touchStart", {{tx, ty}});
  B().Touch("touchEnd", {});
  EXPECT_EQ(Panel().at("sub").get<std::string>().substr(0, 5), "-1/0 ");
  // Two fingers apart zoom in.
  const json fit = View_Box();
  const json v = Eval("(() => { const b = document.getElementById('view').getBoundingClientRect(); "
                      "return [b.x + b.width / 2, b.y + b.height / 2]; })()");
  const double mx = v.at(0), my = v.at(1);
  B().Touch("touchStart", {{mx - 20, my}, {mx + 20, my}});
  for (int i = 1; i <= 8; ++i) B().Touch("touchMove", {{mx - 20 - 10 * i, my}, {mx + 20 + 10 * i, my}});
  B().Touch("touchEnd", {});
  const json pinched = View_Box();
  EXPECT_LT(pinched.at(2).get<double>(), fit.at(2).get<double>() / 2);
  EXPECT_EQ(Panel().at("sub").get<std::string>().substr(0, 5), "-1/0 ") << "a pinch selects nothing";
}

}  // namespace
}  // namespace pictures_test
