// The configuration file's lines: scrambling, version gating, defaults and
// the upgrade notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/settings/config.h"
#include "platform/cp437.h"

namespace {

// A scrambled line is one character longer than the plain one and ends in a blank. Characters
// below 32 stay as they are and the others never drop below 32, so scrambling can't produce a CR
// or LF that would split the line in the file.
TEST(ConfigScrambler, RoundTripsAndLeavesControlCharactersAlone) {
  // The samples cover the edges: an empty line, control characters, blanks at both ends that must
  // survive, the longest line of 255 characters, and bytes from 0x80 up.
  const std::vector<std::string> lines = {
      "", "1.34", "REPORT.TXT", "/home/spieler/atlantis/orakel", "Bäume über Öl"_cp,
      std::string("a\tb\x01z"), "   blanks   ", std::string(255, 'x'), "\xff\xfe\x80",
  };
  for (const auto& plain : lines) {
    std::string s = Scramble_Line(plain);
    ASSERT_EQ(s.size(), plain.size() + 1);
    EXPECT_EQ(s.back(), ' ');
    for (size_t i = 0; i < plain.size(); ++i) {
      // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
      // in the comparison below.
      auto c = static_cast<unsigned char>(plain[i]);
      if (c < 32) EXPECT_EQ(s[i], plain[i]);
      else EXPECT_GE(static_cast<unsigned char>(s[i]), 32);
    }
    EXPECT_EQ(Unscramble_Line(s), plain);
  }
  // The scrambled text is not the plain one.
  EXPECT_NE(Scramble_Line("BEFEHLE.TXT").substr(0, 11), "BEFEHLE.TXT");
}

std::vector<std::string> Lines_Of(TSettings s, int turn) { return Config_Lines(s, turn); }

TEST(ConfigLines, WrittenLinesReadBackIntoTheSameSettings) {
  TSettings s;
  s.edit_window = 34;
  s.report_name = "ZUG25.TXT";
  s.orders_name = "MEINE.BEF";
  s.centre_x = -12;
  s.centre_y = 40;
  s.checker_path = "/usr/local/bin/orakel";
  s.export_name = "KARTE.TXT";
  s.export_overwrite = false;
  s.comments_in_orders = false;
  s.start_sort_order = 2;
  s.highest_turn = 30;
  s.date_text = "01.02.2027";
  s.full_check_at_quit = true;
  auto lines = Lines_Of(s, 25);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "1.34");
  EXPECT_EQ(lines[12], "S");
  EXPECT_EQ(lines[13], "01.02.2027");
  EXPECT_EQ(lines[20], "2.02s");
  EXPECT_EQ(lines[23], "30");  // the larger of stored and report turn
  EXPECT_EQ(Lines_Of(s, 31)[23], "31");
  EXPECT_EQ(lines[24], "10");
  EXPECT_EQ(lines[25], "J");  // the full check at quit, after the lines of the format

  TSettings r;
  Parse_Config(lines, r);
  EXPECT_EQ(r.file_version, "1.34");
  EXPECT_EQ(r.edit_window, 34);
  EXPECT_EQ(r.report_name, "ZUG25.TXT");
  EXPECT_EQ(r.orders_name, "MEINE.BEF");
  EXPECT_EQ(r.centre_x, -12);
  EXPECT_EQ(r.centre_y, 40);
  EXPECT_EQ(r.checker_path, "/usr/local/bin/orakel");
  EXPECT_EQ(r.export_name, "KARTE.TXT");
  EXPECT_FALSE(r.export_overwrite);
  EXPECT_FALSE(r.comments_in_orders);
  EXPECT_EQ(r.start_sort_order, 2);
  EXPECT_EQ(r.highest_turn, 30);
  EXPECT_EQ(r.edition, 'S');
  // The line holds "2.02s", but the setting is read back without the letter.
  EXPECT_EQ(r.last_version, "2.02");
  EXPECT_TRUE(r.full_check_at_quit);
  s.full_check_at_quit = false;
  TSettings off;
  // Starts at true, so the false expected below has to come from the N in the last line and can't
  // be a default that was never touched.
  off.full_check_at_quit = true;
  Parse_Config(Lines_Of(s, 25), off);
  EXPECT_FALSE(off.full_check_at_quit);
}

// A file written before the full check at quit came ends after line 25: it
// reads as it always did, with the Parts' check at quit.
TEST(ConfigLines, AFileWithoutTheFullCheckLineReadsAsBefore) {
  TSettings s;
  s.report_name = "ALT.TXT";
  s.start_sort_order = 3;
  // Set so that the line removed below is a J. If the parser still got the value from somewhere,
  // the false expected further down would show it.
  s.full_check_at_quit = true;
  auto lines = Lines_Of(s, 7);
  lines.pop_back();
  ASSERT_EQ(lines.size(), 25u);
  TSettings r;
  Parse_Config(lines, r);
  EXPECT_FALSE(r.full_check_at_quit);
  EXPECT_EQ(r.report_name, "ALT.TXT");
  EXPECT_EQ(r.start_sort_order, 3);
  EXPECT_EQ(r.highest_turn, 7);
  // Older formats never take it, whatever stands there.
  lines.push_back("J");
  // All 26 lines are there again, but under 1.33 the last is ignored: it takes both the line
  // itself and version 1.34 for the switch to be read.
  lines[0] = "1.33";
  TSettings old;
  Parse_Config(lines, old);
  EXPECT_FALSE(old.full_check_at_quit);
}

TEST(ConfigLines, OlderFileVersionsTakeOnlyTheirLines) {
  // These values differ from the defaults 4, true and 0, so the checks can tell a line that was
  // taken from one that was skipped.
  TSettings written;
  written.start_sort_order = 1;
  written.comments_in_orders = false;
  written.highest_turn = 12;
  written.date_text = "x";
  auto lines = Lines_Of(written, 0);
  struct Case {
    std::string version;
    char edition;
    std::string last_version;
    int sort;
    bool comments;
    int turn;
  };
  // The lines are the same for each case and only the version changes. The edition is read by
  // 1.10, the last version by 1.31, sort order and comment switch from 1.32, and the turn from
  // 1.33. Fields that a version doesn't have keep their defaults.
  const std::vector<Case> cases = {
      {"1.00", '*', "0", 4, true, 0},       {"1.10", 'S', "0", 4, true, 0},
      {"1.31", 'S', "2.02", 4, true, 0},    {"1.32", 'S', "2.02", 1, false, 0},
      {"1.33", 'S', "2.02", 1, false, 12},  {"1.34", 'S', "2.02", 1, false, 12},
  };
  for (const auto& c : cases) {
    lines[0] = c.version;
    TSettings r;
    Parse_Config(lines, r);
    EXPECT_EQ(r.edition, c.edition) << c.version;
    EXPECT_EQ(r.last_version, c.last_version) << c.version;
    EXPECT_EQ(r.start_sort_order, c.sort) << c.version;
    EXPECT_EQ(r.comments_in_orders, c.comments) << c.version;
    EXPECT_EQ(r.highest_turn, c.turn) << c.version;
    EXPECT_EQ(r.report_name, "REPORT.TXT") << c.version;  // line 5 since 1.00
  }
}

TEST(ConfigLines, ShortAndHandEditedFiles) {
  TSettings r;
  // Only five lines: 99 is brought down to the upper limit 34, and the settings whose lines are
  // absent keep their defaults.
  Parse_Config({"1.34", "99", "J", "N", "A.TXT  "}, r);
  EXPECT_EQ(r.edit_window, 34);          // kept in range
  EXPECT_EQ(r.report_name, "A.TXT");     // trailing blanks removed
  EXPECT_EQ(r.orders_name, "BEFEHLE.TXT");  // not present: default
  TSettings e;
  // No lines at all is valid input; the version then counts as 0.00.
  Parse_Config({}, e);
  EXPECT_EQ(e.file_version, "0.00");
  TSettings y;
  // 25 empty lines, of which only the ones set below say anything. A small y counts as yes, and
  // "nein" as no. The sort order 7 lies outside 1 to 5 and falls back to the default 4 instead of
  // being cut to 5. "kein" is no number and gives the edit window 1.
  std::vector<std::string> l(25);
  l[0] = "1.34";
  l[10] = "y";
  l[21] = "7";
  l[22] = "nein";
  l[1] = "kein";
  Parse_Config(l, y);
  EXPECT_TRUE(y.export_overwrite);
  EXPECT_EQ(y.start_sort_order, 4);
  EXPECT_FALSE(y.comments_in_orders);
  EXPECT_EQ(y.edit_window, 1);
  EXPECT_EQ(y.edition, '*');  // an empty edition line is no other edition
}

TEST(ConfigLines, LinesLongerThanASettingHoldsAreRefused) {
  // Each case: the line's number (1-based) and length; whether it is taken.
  struct Case {
    size_t line, length;
    bool taken;
  } cases[] = {{5, 255, true}, {5, 256, false}, {6, 100000, false}, {9, 255, true}, {10, 256, false},
               {2, 300, false}, {1, 256, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ", " + std::to_string(c.length) + " characters");
    std::vector<std::string> l = Config_Lines(TSettings{}, 0);
    // A name other than the default, so that the last check can tell whether the lines beside a
    // refused one were still read.
    l[4] = "NAME.TXT";
    // Digits, so that the number lines read something other than their default.
    l[c.line - 1] = std::string(c.length, '7');
    TSettings r;
    Parse_Config(l, r);
    const std::string value = c.line == 1   ? r.file_version
                              : c.line == 2 ? std::to_string(r.edit_window)
                              : c.line == 5 ? r.report_name
                              : c.line == 6 ? r.orders_name
                              : c.line == 9 ? r.checker_path
                                            : r.export_name;
    const TSettings d;
    // A refused line counts as absent: the setting keeps its default, and a refused version gives
    // 0.00, as an empty file does.
    const std::string old_value = c.line == 1   ? std::string("0.00")
                                  : c.line == 2 ? std::to_string(d.edit_window)
                                  : c.line == 5 ? d.report_name
                                  : c.line == 6 ? d.orders_name
                                  : c.line == 9 ? d.checker_path
                                                : d.export_name;
    if (c.taken)
      EXPECT_EQ(value, l[c.line - 1]);
    else
      EXPECT_EQ(value, old_value);
    // The lines around it are taken all the same (except after a refused
    // version, which leaves a file without any).
    if (c.line != 5) {
      // With the version refused, the file counts as 0.00, older than the first format, so even
      // the report name stays at its default.
      EXPECT_EQ(r.report_name, c.line == 1 ? "REPORT.TXT" : "NAME.TXT");
    }
  }
}

TEST(ConfigLines, NamesAreWrittenCutToWhatALineHolds) {
  TSettings s;
  // Names are cut at the end, to 255 characters. The checker path has 401 with its slash, so the
  // slash and 254 of the c's remain.
  s.report_name = std::string(300, 'r');
  s.orders_name = std::string(255, 'o');
  s.checker_path = "/" + std::string(400, 'c');
  s.export_name = std::string(256, 'e');
  const std::vector<std::string> l = Config_Lines(s, 0);
  EXPECT_EQ(l[4], std::string(255, 'r'));
  EXPECT_EQ(l[5], std::string(255, 'o'));
  EXPECT_EQ(l[8], "/" + std::string(254, 'c'));
  EXPECT_EQ(l[9], std::string(255, 'e'));
  // Parse_Config refuses lines of 256 characters or more. Without the cut these names would fall
  // back to their defaults on the next read; cut to 255 they are taken.
  TSettings r;
  Parse_Config(l, r);
  EXPECT_EQ(r.report_name, l[4]);
  EXPECT_EQ(r.checker_path, l[8]);
}

TEST(UpgradeMessages, NotesSinceTheLastVersion) {
  // The first message tells of the new version; then comes a note for each entry from the last
  // version on, that version included: 1.40, 1.42 and 1.57 make four in all. From 1.58 only the
  // first message is left. The current version gets none, and neither does "0", the value left by
  // files too old to hold one.
  auto m = Upgrade_Messages("1.40");
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0], "Neue Version 2.02s installiert.;;Weitere Infos in UPDATE.TXT.");
  EXPECT_EQ(m[1].substr(0, 22), "Neu seit Version 1.40:");
  EXPECT_EQ(m[2].substr(0, 22), "Neu seit Version 1.42:");
  EXPECT_EQ(m[3], "Neu seit Version 1.57:   ;* Automatische Befehle   ");
  EXPECT_EQ(Upgrade_Messages("1.30").size(), 7u);
  EXPECT_EQ(Upgrade_Messages("1.58").size(), 1u);
  EXPECT_TRUE(Upgrade_Messages("2.02").empty());
  EXPECT_TRUE(Upgrade_Messages("0").empty());
}

}  // namespace
