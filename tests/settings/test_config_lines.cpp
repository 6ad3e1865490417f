// The configuration file's lines: scrambling, version gating, defaults and
// the upgrade notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/settings/config.h"
#include "platform/cp437.h"

namespace {

// Checks the text side of the configuration in memory, without files or a screen. Config_Lines
// turns settings into 25 lines and Parse_Config reads them back, where the version in the first
// line decides which of the later lines count. Scramble_Line and Unscramble_Line work on single
// lines and know nothing of their meaning. Upgrade_Messages picks the notes to show from the last
// version used. The tests address lines by index, so a line inserted in the middle would shift
// their expectations.
TEST(ConfigScrambler, RoundTripsAndLeavesControlCharactersAlone) {
  const std::vector<std::string> lines = {
      "", "1.34", "REPORT.TXT", "/home/spieler/atlantis/orakel", "Bäume über Öl"_cp,
      std::string("a\tb\x01z"), "   blanks   ", std::string(255, 'x'), "\xff\xfe\x80",
  };
  for (const auto& plain : lines) {
    std::string s = Scramble_Line(plain);
    // One closing blank is added, so even the empty line becomes one character long.
    ASSERT_EQ(s.size(), plain.size() + 1);
    EXPECT_EQ(s.back(), ' ');
    for (size_t i = 0; i < plain.size(); ++i) {
      // Where char is signed, a byte such as 0xFF would be negative and pass for a control
      // character.
      auto c = static_cast<unsigned char>(plain[i]);
      // Control characters stay as they are and other bytes never fall below 32, so scrambling
      // cannot create a CR or LF that would split the line in the file.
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
  auto lines = Lines_Of(s, 25);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "1.34");
  EXPECT_EQ(lines[12], "S");
  EXPECT_EQ(lines[13], "01.02.2027");
  EXPECT_EQ(lines[20], "2.02s");
  EXPECT_EQ(lines[23], "30");  // the larger of stored and report turn
  EXPECT_EQ(Lines_Of(s, 31)[23], "31");

  // Starts from the defaults, so the changed values compared below must come from the lines.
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
  EXPECT_EQ(r.last_version, "2.02");
}

TEST(ConfigLines, OlderFileVersionsTakeOnlyTheirLines) {
  TSettings written;
  // Sort order, comments and turn differ from their defaults 4, true and 0, which shows whether a
  // line was taken or skipped.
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
  // The edition counts from the 1.10 row on, the last version from 1.31, sort order and comments
  // from 1.32, the highest turn from 1.33.
  const std::vector<Case> cases = {
      {"1.00", '*', "0", 4, true, 0},       {"1.10", 'S', "0", 4, true, 0},
      {"1.31", 'S', "2.02", 4, true, 0},    {"1.32", 'S', "2.02", 1, false, 0},
      {"1.33", 'S', "2.02", 1, false, 12},  {"1.34", 'S', "2.02", 1, false, 12},
  };
  for (const auto& c : cases) {
    // Only the version changes; all 25 lines stay present. A setting left at its default was
    // therefore skipped for its version, not for a missing line.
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
  Parse_Config({"1.34", "99", "J", "N", "A.TXT  "}, r);
  EXPECT_EQ(r.edit_window, 34);          // kept in range
  EXPECT_EQ(r.report_name, "A.TXT");     // trailing blanks removed
  EXPECT_EQ(r.orders_name, "BEFEHLE.TXT");  // not present: default
  TSettings e;
  Parse_Config({}, e);
  EXPECT_EQ(e.file_version, "0.00");
  TSettings y;
  // Blank lines except for those set below, so each odd value is judged alone.
  std::vector<std::string> l(25);
  l[0] = "1.34";
  l[10] = "y";
  // Out of range, and replaced by the default 4 rather than moved to the nearest limit.
  l[21] = "7";
  l[22] = "nein";
  // Not a number: the window becomes 1, whereas the 99 above was cut to 34.
  l[1] = "kein";
  Parse_Config(l, y);
  EXPECT_TRUE(y.export_overwrite);
  EXPECT_EQ(y.start_sort_order, 4);
  EXPECT_FALSE(y.comments_in_orders);
  EXPECT_EQ(y.edit_window, 1);
  EXPECT_EQ(y.edition, '*');  // an empty edition line is no other edition
}

TEST(UpgradeMessages, NotesSinceTheLastVersion) {
  auto m = Upgrade_Messages("1.40");
  // The announcement plus the notes headed 1.40, 1.42 and 1.57; the notes of the starting version
  // itself are included.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0], "Neue Version 2.02s installiert.;;Weitere Infos in UPDATE.TXT.");
  EXPECT_EQ(m[1].substr(0, 22), "Neu seit Version 1.40:");
  EXPECT_EQ(m[2].substr(0, 22), "Neu seit Version 1.42:");
  EXPECT_EQ(m[3], "Neu seit Version 1.57:   ;* Automatische Befehle   ");
  EXPECT_EQ(Upgrade_Messages("1.30").size(), 7u);
  // 1.58 lies after the last notes, so only the announcement is left.
  EXPECT_EQ(Upgrade_Messages("1.58").size(), 1u);
  EXPECT_TRUE(Upgrade_Messages("2.02").empty());
  // "0" is what a file without a version line yields, and it brings no boxes.
  EXPECT_TRUE(Upgrade_Messages("0").empty());
}

}  // namespace
