// File names between the program's CP437 and the UTF-8 of the file system:
// the conversion both ways, the case-insensitive match, and every file
// service on real files whose names have umlauts and ß.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "tests/platform/scratch_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The entries of a directory as the file system names them, sorted.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // The iterator gives entries in no particular order, so they are sorted before a test compares
  // them with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A CP437 name from a readable UTF-8 literal.
std::string Cp(const std::string& utf8) { return cp437::From_Utf8(utf8); }

// A scratch directory whose own name has an umlaut: /tmp/quarn-names-XXXXXX/Spielstände.
class Names : public ::testing::Test {
 protected:
  // Saves the working directory and the variables the tests change, then builds the scratch tree.
  // mkdtemp writes the final name over the X's, which is why tmpl is a writable array and not a
  // pointer to a literal. dir holds the UTF-8 name and cp_dir the same directory in CP437.
  void SetUp() override {
    char tmpl[] = "/tmp/quarn-names-XXXXXX";
    root = mkdtemp(tmpl);
    dir = root / "Spielstände";
    fs::create_directory(dir);
    cp_dir = Cp(dir.string());
    old_cwd = fs::current_path();
    old_path = Get_Env("PATH");
    // The one-byte text \x01 marks a variable that was not set at all; an empty string could not,
    // as a variable may be set and empty.
    old_tmpdir = getenv("TMPDIR") ? Get_Env("TMPDIR") : "\x01";
    old_printer = getenv("QUARN_PRINTER") ? Get_Env("QUARN_PRINTER") : "\x01";
  }
  // Leaves the scratch tree before deleting it. Otherwise the process would stay in a removed
  // directory, and the next SetUp would fail when it asks for the current path.
  void TearDown() override {
    fs::current_path(old_cwd);
    setenv("PATH", old_path.c_str(), 1);
    // The marker from SetUp means that the variable did not exist, so it is removed again instead
    // of being set to the marker.
    if (old_tmpdir == "\x01")
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_tmpdir.c_str(), 1);
    if (old_printer == "\x01")
      unsetenv("QUARN_PRINTER");
    else
      setenv("QUARN_PRINTER", old_printer.c_str(), 1);
    fs::remove_all(root);
  }
  fs::path root, dir, old_cwd;
  std::string cp_dir, old_path, old_tmpdir, old_printer;
};

}  // namespace

// ------------------------------------------------------------- conversion

TEST(Name_Conversion, CodePageNamesAndTheirSystemNames) {
  struct Case {
    std::string cp437, os;
  } cases[] = {
      {"BEFEHLE.TXT", "BEFEHLE.TXT"},
      {Cp("Grüße.txt"), "Grüße.txt"},
      {Cp("/home/jürgen/Spielstände/Bericht.txt"), "/home/jürgen/Spielstände/Bericht.txt"},
      {Cp("ÄÖÜäöüß éñç"), "ÄÖÜäöüß éñç"},
      {Cp("Karte╔═╗½"), "Karte╔═╗½"},
      {"\xFF", "\u00A0"},       // the last byte: a no-break space
      {"a\x01" "b", "a\x01" "b"},  // control bytes stay, never their PC-font glyphs
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Os_Name(c.cp437), c.os) << c.os;
    // The old content shows that a successful conversion replaces the output; the row with the
    // empty name has to turn "old" into "".
    std::string back = "old";
    EXPECT_TRUE(Cp437_Name(c.os, back)) << c.os;
    EXPECT_EQ(back, c.cp437) << c.os;
  }
}

// Counts from 1 because a zero byte cannot stand in a file name. The letters on both sides show
// that the byte neither swallows nor changes its neighbours.
TEST(Name_Conversion, EveryByteGoesThereAndBack) {
  for (int b = 1; b < 256; ++b) {
    const std::string name = "x" + std::string(1, static_cast<char>(b)) + "y";
    std::string back;
    ASSERT_TRUE(Cp437_Name(Os_Name(name), back)) << b;
    EXPECT_EQ(back, name) << b;
  }
}

TEST(Name_Conversion, SystemNamesWithoutACodePageFormAreRefused) {
  struct Case {
    const char* what;
    std::string os;
  } cases[] = {
      {"a character outside the code page", "日本.txt"},
      {"an en dash", "Bericht\u2013neu.txt"},
      {"the PC-font glyph of a control byte", "\u263A.txt"},
      {"Latin-1 bytes", "Gr\xFC\xDF" "e.txt"},
      {"a cut sequence", "Gr\xC3"},
      {"an over-long slash", "a\xC0\xAF" "b"},
      {"an over-long umlaut", "\xE0\x83\xA4"},
      {"a surrogate", "\xED\xA0\x80"},
  };
  // A refusal has to leave the output alone, so a caller that ignores the result still holds its
  // former text and not half a name.
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_FALSE(Cp437_Name(c.os, out)) << c.what;
    EXPECT_EQ(out, "unchanged") << c.what;
  }
}

// É and Ñ have both forms in CP437 and match é and ñ, while É never matches a plain e. ß has no
// capital there, so it equals only itself: STRAßE matches straße, STRASSE does not.
TEST(Name_Conversion, CaseIsIgnoredForLettersWithBothForms) {
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"BERICHT.TXT", "bericht.txt", true},
      {Cp("BERICHT-Ä.TXT"), Cp("bericht-ä.txt"), true},
      {Cp("ÖLÜBERSICHT"), Cp("ölübersicht"), true},
      {Cp("CAFÉ-Ñ"), Cp("café-ñ"), true},
      {Cp("CAFÉ"), "cafe", false},
      {Cp("STRAßE.TXT"), Cp("straße.txt"), true},
      {"STRASSE.TXT", Cp("straße.txt"), false},  // ß is no SS in a name
      {Cp("ä"), Cp("ö"), false},
      {"abc", "abcd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Same_Name_Ignoring_Case(c.a, c.b), c.same) << cp437::To_Utf8(c.a) << " / " << cp437::To_Utf8(c.b);
}

// ----------------------------------------------------------------- files

TEST_F(Names, FindFileMatchesUmlautsIgnoringCase) {
  Write(dir / "bericht-ä.txt", "r");
  Write(dir / "Grüße.txt", "g");
  Write(dir / "straße.txt", "s");
  // Names the program could not give back are passed over, never matched.
  Write(dir / "BERICHT-\xC4.TXT", "latin-1");
  Write(dir / "日本.txt", "j");
  struct Case {
    std::string asked, found;
  } cases[] = {
      {"BERICHT-Ä.TXT", "bericht-ä.txt"},
      {"bericht-ä.txt", "bericht-ä.txt"},
      {"GRÜSSE.TXT", ""},
      {"GRÜßE.TXT", "Grüße.txt"},
      {"grüße.TXT", "Grüße.txt"},
      {"STRAßE.TXT", "straße.txt"},
      {"BERICHT-Ö.TXT", ""},
  };
  // An empty expected name means that nothing may be found. GRÜSSE.TXT is such a row, since SS is
  // not ß, while GRÜßE.TXT gives the name as it is stored, Grüße.txt, and not as it was asked for.
  for (const auto& c : cases) {
    const std::string asked = cp_dir + "/" + Cp(c.asked);
    EXPECT_EQ(Find_File(asked), c.found.empty() ? "" : cp_dir + "/" + Cp(c.found)) << c.asked;
  }
  // Relative names stay relative.
  fs::current_path(dir);
  EXPECT_EQ(Find_File(Cp("BERICHT-Ä.TXT")), Cp("bericht-ä.txt"));
}

TEST_F(Names, FileServicesReachTheFileUnderItsSystemName) {
  // name and on_disk are one file in two encodings: the services under test get the CP437 form,
  // and the checks go past them with the UTF-8 form.
  const std::string name = cp_dir + "/" + Cp("Befehle-Nordländer.txt");
  const fs::path on_disk = dir / "Befehle-Nordländer.txt";
  const std::string orders = Cp("EINHEIT 1\r\n  LERNE Hiebwaffen ; für später\r\n");

  ASSERT_TRUE(Write_File_Atomic(name, orders));
  // Exactly one entry shows two things: the file has its UTF-8 name, and the atomic write left no
  // temporary file beside it.
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"Befehle-Nordländer.txt"});
  EXPECT_EQ(Read(on_disk), orders);  // the contents stay CP437
  EXPECT_TRUE(File_Exists(name));
  EXPECT_EQ(Kind_Of(name), File_Kind::Regular);
  EXPECT_EQ(Kind_Of(cp_dir), File_Kind::Directory);
  EXPECT_EQ(File_Size(name), static_cast<int64_t>(orders.size()));
  std::string bytes;
  ASSERT_TRUE(Read_File(name, bytes));
  EXPECT_EQ(bytes, orders);
  // The third argument limits the bytes read: 7 of them give just the first word. The text from
  // the full read before is replaced, not added to.
  ASSERT_TRUE(Read_File(name, bytes, 7));
  EXPECT_EQ(bytes, "EINHEIT");

  std::FILE* f = Open_File(name, "rb");
  ASSERT_NE(f, nullptr);
  // Seven bytes go into eight zeroed ones, so the last stays zero and ends the string for the
  // comparison below.
  char first[8] = {};
  EXPECT_EQ(std::fread(first, 1, 7, f), 7u);
  std::fclose(f);
  EXPECT_STREQ(first, "EINHEIT");

  const std::string scratch = cp_dir + "/" + Cp("Prüfung.tmp");
  ASSERT_TRUE(Write_File(scratch, "x"));
  EXPECT_EQ(Read(dir / "Prüfung.tmp"), "x");
  EXPECT_TRUE(Remove_File(scratch));
  // errno is copied straight after the call, as the check macros may run library code that changes
  // it.
  const bool removed_again = Remove_File(scratch);
  const int err = errno;
  EXPECT_FALSE(removed_again);
  EXPECT_EQ(err, ENOENT);

  EXPECT_GT(Free_Space(cp_dir), 0);
  // A directory that is missing gives -1, which keeps it apart from a full disk with 0 bytes free.
  EXPECT_EQ(Free_Space(cp_dir + "/fehlt"), -1);
  EXPECT_TRUE(Remove_File(name));
  EXPECT_TRUE(Entries(dir).empty());
}

TEST_F(Names, ListingsGiveCodePageNamesAndLeaveOutTheOthers) {
  Write(dir / "Grüße.txt", "");
  Write(dir / "plain.txt", "");
  Write(dir / "日本.txt", "");
  Write(dir / "Gr\xFC\xDF" "e.txt", "");
  fs::create_directory(dir / "Unterordner-ß");
  // Five entries exist and three come back: the Japanese and the Latin-1 name have no CP437 form.
  // The subdirectory is listed like a file. Sorting goes by bytes, so the capitals G and U come
  // before p.
  std::vector<std::string> names = List_Directory(cp_dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{Cp("Grüße.txt"), Cp("Unterordner-ß"), "plain.txt"}));
  EXPECT_TRUE(List_Directory(cp_dir + "/fehlt").empty());
}

TEST_F(Names, CurrentDirectoryAndNamesBuiltOnIt) {
  ASSERT_TRUE(Change_Dir(cp_dir));
  EXPECT_EQ(fs::current_path(), dir);
  EXPECT_EQ(Current_Dir(), cp_dir);
  EXPECT_EQ(Absolute_Name(Cp("Grüße.txt")), cp_dir + "/" + Cp("Grüße.txt"));
  // The steps . and .. are resolved: from Spielstände up and back into it leaves a.txt directly
  // under cp_dir.
  EXPECT_EQ(Absolute_Name(Cp("../Spielstände/./a.txt")), cp_dir + "/a.txt");
  EXPECT_EQ(Absolute_Name("/x/../y"), "/y");
  EXPECT_EQ(Absolute_Name(""), "");
  EXPECT_FALSE(Change_Dir(Cp("Gibt-es-nicht-ä")));

  // A directory the program cannot name: names built on it stay relative and
  // still reach their files.
  fs::path latin1 = dir / "Gr\xFC\xDF" "e";
  fs::create_directory(latin1);
  fs::current_path(latin1);
  // With no CP437 form for the working directory the answer is a dot, and Absolute_Name hands the
  // name back as it was. The system then resolves it against the real directory, so the write
  // below still lands in latin1.
  EXPECT_EQ(Current_Dir(), ".");
  EXPECT_EQ(Absolute_Name("a.txt"), "a.txt");
  ASSERT_TRUE(Write_File_Atomic(Absolute_Name(Cp("ä.txt")), "x"));
  EXPECT_EQ(Read(latin1 / "ä.txt"), "x");
}

TEST_F(Names, TemporaryFilesInADirectoryWithUmlauts) {
  setenv("TMPDIR", dir.c_str(), 1);
  EXPECT_EQ(Temp_Dir(), cp_dir);
  // The 4 is the length of the ending .TXT behind the six X's; only the X's are replaced, as the
  // checks on the beginning and the ending show.
  std::string made = Create_Unique_File(Temp_Dir() + "/" + Cp("notiz-äXXXXXX.TXT"), 4);
  ASSERT_FALSE(made.empty());
  // Searching backwards from position 0 can match only there, so this tests the beginning of the
  // name.
  EXPECT_EQ(made.rfind(cp_dir + "/" + Cp("notiz-ä"), 0), 0u) << made;
  EXPECT_EQ(made.substr(made.size() - 4), ".TXT");
  EXPECT_TRUE(File_Exists(made));
  struct stat st {};
  ASSERT_EQ(stat(Os_Name(made).c_str(), &st), 0);
  // The mask leaves the permission bits: the owner may read and write, nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Create_Unique_File(Temp_Dir() + "/" + Cp("notiz-äXXXXXX.TXT"), 4), made);

  // Both fallbacks lead to /tmp: first for a directory that does not exist, then for one that
  // exists but has no CP437 name.
  setenv("TMPDIR", (root / "fehlt").c_str(), 1);
  EXPECT_EQ(Temp_Dir(), "/tmp");
  setenv("TMPDIR", (dir / "Gr\xFC\xDF" "e").c_str(), 1);
  fs::create_directory(dir / "Gr\xFC\xDF" "e");
  EXPECT_EQ(Temp_Dir(), "/tmp");
  EXPECT_EQ(Create_Unique_File(cp_dir + "/fehlt/xXXXXXX", 0), "");
}

TEST_F(Names, ProgramsAlongAPathWithUmlauts) {
  fs::path tools = dir / "Werkzeugkästen";
  fs::path odd = root / "Gr\xFC\xDF" "e";
  fs::create_directory(tools);
  fs::create_directory(odd);
  // The checker stand-in names its arguments and the directory it runs in.
  const std::string script = "#!/bin/sh\nprintf '%s|' \"$@\"\n";
  // The script prints each argument followed by a bar, so the arguments a and b would give a|b|
  // and their borders stay visible.
  Write(tools / "prüfer", script, fs::perms(0755));
  Write(odd / "prüfer", script, fs::perms(0755));
  Write(odd / "nur-hier", script, fs::perms(0755));
  // odd stands first, so a search that did not pass over it would meet its prüfer before the one
  // in tools.
  setenv("PATH", (odd.string() + ":" + tools.string()).c_str(), 1);

  const std::string found = cp_dir + "/" + Cp("Werkzeugkästen/prüfer");
  // The directory the program cannot name is passed over by the search ...
  EXPECT_EQ(Search_Program(Cp("prüfer")), found);
  EXPECT_EQ(Search_Program(Cp("PRÜFER")), found);
  EXPECT_EQ(Search_Path(Cp("prüfer")), found);
  EXPECT_EQ(Search_Program("nur-hier"), "");
  EXPECT_TRUE(Is_Executable(found));
  // Directories carry execute bits too, but do not count as programs.
  EXPECT_FALSE(Is_Executable(cp_dir));

  // ... but a program is started from anywhere along PATH.
  const std::string out = cp_dir + "/" + Cp("Ausgabe-ü.tmp");
  EXPECT_EQ(Run_Program("nur-hier", {"a"}, out), 0);
  EXPECT_EQ(Read(dir / "Ausgabe-ü.tmp"), "a|");

  // The found name runs, its output goes to the file of that name, and
  // the arguments arrive as given.
  int err = -1;
  // err starts at -1, so the 0 checked below must have been stored by the call. Arguments are not
  // converted on the way: a file name has to go through Os_Name first, while the UTF-8 literal
  // Grüße arrives unchanged.
  EXPECT_EQ(Run_Program(found, {"-q", Os_Name(Cp("Befehle-Süd.txt")), "Grüße"}, out, &err), 0);
  EXPECT_EQ(err, 0);
  // The output of the run before, a|, is gone: each run starts the file anew.
  EXPECT_EQ(Read(dir / "Ausgabe-ü.tmp"), "-q|Befehle-Süd.txt|Grüße|");
  EXPECT_EQ(Run_Program(Cp("PRÜFER"), {}, out), 0);  // along PATH in any case

  EXPECT_EQ(Run_Program(cp_dir + "/fehlt", {}, out, &err), -1);
  EXPECT_EQ(err, ENOENT);
}

TEST_F(Names, PrinterFileNamedInTheEnvironment) {
  // The setting is the system's own text: its UTF-8 name is used as it is.
  const fs::path f = dir / "Druck-ö.txt";
  setenv("QUARN_PRINTER", ("file:" + f.string()).c_str(), 1);
  EXPECT_TRUE(Printer_Available());
  // The text goes in as CP437 and reaches the printer file as UTF-8, with its CR LF kept.
  ASSERT_TRUE(Print_Text(Cp("Grüße\r\n")));
  EXPECT_EQ(Read(f), "Grüße\r\n");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"Druck-ö.txt"});

  fs::path bin = dir / "Drücker";
  fs::create_directory(bin);
  Write(bin / "drück", "#!/bin/sh\ncat > \"$1\"\n", fs::perms(0755));
  // The old PATH stays behind the new directory because the script itself needs cat.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  // Without the file: prefix the setting is a command line: drück is looked up along PATH and the
  // file name after the space becomes its first argument, to which the script copies the text it
  // is given.
  setenv("QUARN_PRINTER", ("drück " + (dir / "Seite-ä.txt").string()).c_str(), 1);
  EXPECT_TRUE(Printer_Available());
  ASSERT_TRUE(Print_Text(Cp("Größe\r\n")));
  EXPECT_EQ(Read(dir / "Seite-ä.txt"), "Größe\r\n");
  setenv("QUARN_PRINTER", "fehlt-ö", 1);
  EXPECT_FALSE(Printer_Available());
}
