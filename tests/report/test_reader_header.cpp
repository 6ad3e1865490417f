// The report header with its version rules and the message sections.
#include "tests/report/report_fixture.h"

namespace {

// A reading that gets through returns -1, a fatal message 5, and a value outside its field 201;
// the tests tell these ends apart by that number. A test that reads more than once calls Fresh()
// in between, so that a value left by one report cannot pass for a value of the next.
class Header_Test : public Report_Test {
 protected:
  // Reads with no key waiting: the first box that waits stops the reading,
  // and the screen shows it.  Returns the screen as UTF-8.
  std::string Box_Of(const Lines& lines) {
    // The exception leaves the reading while the box is still drawn, which is why the screen can
    // be searched afterwards. A report that shows no waiting box fails here. To read on behind a
    // box, a test has to queue a key with Answer() before Read().
    EXPECT_THROW(Read(lines), platform::Input_Exhausted);
    return Screen_Text();
  }
};

TEST_F(Header_Test, CurrentVersionSetsTheReportValues) {
  ASSERT_EQ(Read(Header("6.0", 42, 25)), -1);
  EXPECT_DOUBLE_EQ(World.Report_Version, 6.0);
  EXPECT_EQ(World.Own_Party, 42);
  EXPECT_EQ(World.Report_Turn, 25);
  EXPECT_EQ(World.Turn_Code, 301);
  EXPECT_EQ(World.Party_Password.Str(), "geheim");
  EXPECT_EQ(b->Presents(), 0) << "no box was shown";
}

TEST_F(Header_Test, TurnCodes) {
  // The code is 100 times the group of twelve turns, counted from 1, plus the place 1 to 12 inside
  // it. Turn 12 is the last of group 1 and gives 112, turn 13 opens group 2 with 201. Turn 0 has
  // place 0, so 100. Turn 3924 is 327 * 12 and gives 32712, the last code below the 16-bit limit
  // of 32767.
  for (auto [turn, code] : std::vector<std::pair<int, int>>{
           {0, 100}, {1, 101}, {12, 112}, {13, 201}, {25, 301}, {36, 312}, {3924, 32712}}) {
    Fresh();
    ASSERT_EQ(Read(Header("6.0", 42, turn)), -1);
    EXPECT_EQ(World.Turn_Code, code) << turn;
  }
}

TEST_F(Header_Test, ATurnWhoseCodeLeavesItsFieldIsAReadingError) {
  // Turn -11 would code as 1 and -13 as -1, which the map file would take
  // for this run's and for empty regions; 3925 codes as 32801.
  for (int turn : {-11, -13, -1, 3925, 32767}) {
    Fresh();
    EXPECT_EQ(Read(Header("6.0", 42, turn)), 201) << turn;
    EXPECT_EQ(b->Row_Text(1).substr(0, 45), "Es ist ein Fehler beim Einlesen aufgetreten :") << turn;
    EXPECT_EQ(b->Row_Text(4).substr(0, 11), "tag     : 1") << turn;
    // The turn stands on the third line, behind VERSION and PARTEI, so the position has to name
    // that line.
    EXPECT_EQ(b->Row_Text(5).substr(0, 11), "Zeile   : 3") << turn;
  }
}

TEST_F(Header_Test, AnOldVersionShowsABoxAndReadsOn) {
  std::string screen = Box_Of(Header("5.9"));
  EXPECT_NE(screen.find("Es wurde ein alter Report angegeben      : Version 5,9"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Aktuelle Reports werden unterstützt bis  : Version 6,0"), std::string::npos);
  // With a key queued the same header reads to its end: the box is a notice and the old version is
  // still accepted.
  Fresh();
  Answer();
  EXPECT_EQ(Read(Header("5.9")), -1);
  EXPECT_EQ(World.Own_Party, 42);
}

TEST_F(Header_Test, FatalHeaders) {
  struct Case {
    Lines lines;
    int keys;  // boxes answered before the fatal one
    std::string message;
  };
  // Version 1.5 passes the box for old reports before it is refused, while 0.5 counts as no report
  // at all and skips that box. In the last case version 3.0 has the password right after the turn,
  // so the quoted text behind it comes before any section keyword and has no list to go to.
  const std::vector<Case> cases = {
      {Header("6.1"), 0,
       "Diese Version von QUARN;unterstützt Reportversionen bis 6.;;Der aktuelle Report hat die Version 6,1;;"
       "Siehe README Kapitel \"I. Input\""},
      {Header("1.5"), 1, "Es werden nur Reports ab Version 2 unterstuetzt!"},
      {Header("0.5"), 0, "REPORT.TXT:;Input ist kein gültiger Computer-Report!"},
      {{"PARTEI 42", "25"}, 0, "REPORT.TXT:;Input ist kein gültiger Computer-Report!"},
      {{"VERSION 6.0", "25"}, 0, "Keine Partei gefunden"},
      {{"VERSION 6.0", "PARTEI 0", "25"}, 0, "Unguelitige Partei"},
      {{"VERSION 3.0", "PARTEI 4", "25", "\"pw\"", "\"eine Meldung\""}, 1, "Keine Aliasliste initialisiert"},
  };
  for (const auto& c : cases) {
    Fresh();
    // One key more than c.keys, because the fatal box waits too: version 1.5 needs two keys, 6.1
    // one. With a key too few, Read() would throw instead of returning 5.
    for (int i = 0; i <= c.keys; ++i) Answer();
    EXPECT_EQ(Read(c.lines), 5) << c.message;
    EXPECT_EQ(Logged_Error(), c.message);
  }
}

TEST_F(Header_Test, LinesBeforeVersionAreSkippedAndLongerTagsMatch) {
  Answer();
  ASSERT_EQ(Read({"From: server", "", "VERSIONS-NUMMER folgt", "VERSION 6.0", "PARTEIEN 42", "25", "\"z\"",
                  "\"pw\""}),
            5);
  // "VERSIONS-NUMMER folgt" matches the tag and reads as no version.
  EXPECT_EQ(Logged_Error(), "REPORT.TXT:;Input ist kein gültiger Computer-Report!");
  // Without the misleading line the reading gets past the version and fails one tag later. So the
  // mail line and the empty line before VERSION were skipped.
  Fresh();
  Answer();
  ASSERT_EQ(Read({"From: server", "", "VERSION 6.0", "PARTEIEN 42", "25", "\"z\"", "\"pw\""}), 5);
  // "PARTEIEN 42" matches PARTEI; the rest "EN 42" reads as 0.
  EXPECT_EQ(Logged_Error(), "Unguelitige Partei");
}

class Sections_Test : public Report_Test {};

std::string Long_Message() {
  std::string t;
  // The digit keeps each word at six characters with its blank. 25 words reach 150, and the cut to
  // 149 takes off the last blank, so the text ends on a whole word. Two lines of 72 cannot hold
  // 149 characters, which forces a third piece.
  for (int i = 0; t.size() < 150; ++i) t += "Wort" + std::to_string(i % 10) + " ";
  t.resize(149);
  return t;
}

TEST_F(Sections_Test, SectionsGoToTheirListsWithHeadersAndWrappedLines) {
  const std::string longm = Long_Message();
  Lines report = Header() + Lines{
      "FEHLER",
      "\"" + longm + "\"",
      "MELDUNGEN ; mit Kommentar",
      "\"Rat (2) lernt.\"",
      "HANDEL und mehr",  // no keyword: ignored, the text stays in the section before
      "\"noch eine Meldung\"",
      "KAEMPFE",
      "\"Ein Kampf.\"",
      "ADRESSEN",
      "\"Partei 7: a@b.c\""} + Region(Region_Def{});
  ASSERT_EQ(Read(report), -1);
  auto fehler = Texts(World.LFehler);
  auto pieces_first = fehler.size() >= 3 ? fehler[2] : "";
  // The empty line, the section header and three pieces of the long message. The size is asserted
  // before the elements are used, as a shorter list would be indexed past its end.
  ASSERT_EQ(fehler.size(), 5u);
  EXPECT_EQ(fehler[0], "");  // LFehler keeps its first empty line
  EXPECT_EQ(fehler[1], cp437::To_Utf8(Section_Header("Fehler")));
  EXPECT_LE(fehler[2].size(), 72u);
  EXPECT_EQ(fehler[3].substr(0, 2), "  ");
  EXPECT_EQ(fehler[4].substr(0, 2), "  ");

  auto meld = Texts(World.LMeldungen);
  // The ZAT section comes from the header of a version 6 report, not from a keyword in this test.
  // An empty line parts it from the next section. The text after "HANDEL und mehr" is still under
  // Meldungen, whereas the words behind a semicolon do not spoil a keyword.
  const std::vector<std::string> expect_meld = {
      cp437::To_Utf8(Section_Header("ZAT")), "Nächster Zug am Samstag", "",
      cp437::To_Utf8(Section_Header("Meldungen")), "Rat (2) lernt.", "noch eine Meldung"};
  EXPECT_EQ(meld, expect_meld);
  auto kampf = Texts(World.LKampf);
  EXPECT_EQ(kampf, (std::vector<std::string>{cp437::To_Utf8(Section_Header("Kaempfe")), "Ein Kampf."}));
  auto adr = Texts(World.LAdressen);
  EXPECT_EQ(adr, (std::vector<std::string>{"", cp437::To_Utf8(Section_Header("Adressen")), "Partei 7: a@b.c"}));
  // LEreignisse was empty; it gets the closing lines (its first line then
  // being the empty line of that header).
  auto ereig = Texts(World.LEreignisse);
  EXPECT_EQ(ereig, (std::vector<std::string>{"", cp437::To_Utf8(Section_Header("Ereignisse in den Regionen"))}));
}

TEST_F(Sections_Test, IncomeSummariesAreWrittenWhenTheNextSectionStartsAlsoForTheLast) {
  // The amounts come in two spellings, "120 Silber" and "$267", and both have to reach the sums.
  // PRODUKTION carries no silver and so gets no summary line. HANDEL is the last section here; its
  // summary is due when the region part begins.
  Lines report = Header() + Lines{
      "EINKOMMEN",
      "\"Sänger (4) verdient als Entertainer 120 Silber.\"",
      "\"Eintreiber (3) treibt 300 Silber an Steuern ein.\"",
      "\"Wache (1) zahlt 400 Silber Unterhalt.\"",
      "PRODUKTION",
      "\"Holz (7) schlägt 22 Holz.\"",
      "HANDEL",
      "\"Karawane (13) kauft 3 Juwelen für $267.\"",
      "\"Karawane (13) verkauft 4 Seide für $360.\""} + Region(Region_Def{});
  ASSERT_EQ(Read(report), -1);
  auto e = Texts(World.LEreignisse);
  const std::vector<std::string> expect = {
      cp437::To_Utf8(Section_Header("Einkommen")),
      "Sänger (4) verdient als Entertainer 120 Silber.",
      "Eintreiber (3) treibt 300 Silber an Steuern ein.",
      "Wache (1) zahlt 400 Silber Unterhalt.",
      "",
      "verdienen :  $120  treiben :  $300  zahlen :  $400  ",
      "",
      cp437::To_Utf8(Section_Header("Produktion")),
      "Holz (7) schlägt 22 Holz.",
      "",
      cp437::To_Utf8(Section_Header("Handel")),
      "Karawane (13) kauft 3 Juwelen für $267.",
      "Karawane (13) verkauft 4 Seide für $360.",
      "",
      "kaufen :  $267  verkaufen :  $360  ",
      "",
      cp437::To_Utf8(Section_Header("Ereignisse in den Regionen")),
  };
  EXPECT_EQ(e, expect);
}

TEST_F(Sections_Test, SpellLevelsAndAllies) {
  Lines report = Header() + Lines{"ZAUBER", "2", "\"Sturmwind\"", "0", "ALLIIERTE", "7", "\"Bund der Händler\"",
                                  "Text ohne Zahl", "1234 ;Partei", "\"Vierstellig\""} +
                 Region(Region_Def{});
  ASSERT_EQ(Read(report), -1);
  auto m = Texts(World.LMeldungen);
  // Three lines of the ZAT section, then header, level, spell and an empty line, then header and
  // two allies. The level 0 and "Text ohne Zahl" leave no line; either of them would make the
  // count 11. Party numbers are padded to three places and the names put in capitals, umlauts
  // included.
  ASSERT_EQ(m.size(), 10u);
  EXPECT_EQ(m[3], cp437::To_Utf8(Section_Header("Zauber")));
  EXPECT_EQ(m[4], "Spruchstufe: 2");
  EXPECT_EQ(m[5], "Sturmwind");
  EXPECT_EQ(m[7], cp437::To_Utf8(Section_Header("Alliierte")));
  EXPECT_EQ(m[8], "  7 BUND DER HÄNDLER");
  EXPECT_EQ(m[9], "1234 VIERSTELLIG");  // a wider number is not cut
}

TEST_F(Sections_Test, VersionThreeHasNoZatSectionAndNoSpellLevels) {
  // The same ZAUBER lines as in version 6, but here the "2" must vanish instead of becoming
  // "Spruchstufe: 2".
  Lines report = Header("3.0") + Lines{"ZAUBER", "2", "\"Sturmwind\""} + Region(Region_Def{}, 3.0);
  Answer();  // the box of an old report
  ASSERT_EQ(Read(report), -1);
  EXPECT_EQ(Texts(World.LMeldungen),
            (std::vector<std::string>{cp437::To_Utf8(Section_Header("Zauber")), "Sturmwind"}));
}

TEST_F(Sections_Test, AFileThatEndsInsideTheSectionsKeepsWhatWasRead) {
  ASSERT_EQ(Read(Header() + Lines{"MELDUNGEN", "\"eine\""}), -1);
  EXPECT_EQ(Texts(World.LMeldungen).back(), "eine");
  // The closing header of the region events is written even though no region follows.
  EXPECT_EQ(Texts(World.LEreignisse).back(), cp437::To_Utf8(Section_Header("Ereignisse in den Regionen")));
  EXPECT_EQ(World.LRegion->Count(), 0);
}

TEST_F(Sections_Test, TooLongALineIsFatal) {
  Answer();
  // The line is built as raw bytes with its own line end: 1600 characters and two quotes, beyond
  // the 1500 that the message names.
  EXPECT_EQ(Read_Bytes(Report_Bytes(Header()) + "\"" + std::string(1600, 'x') + "\"\r\n"), 5);
  EXPECT_EQ(Logged_Error(),
            "Es existiert im Computerreport eine Zeile mit einer Laenge;groesser als 1500 Zeichen.;;"
            "Fehler: unerwartete Zeilenlaenge.;;Bitte Fehler melden!");
}

}  // namespace
