// Processes, path search, files, country settings and the printer.
#include <gtest/gtest.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/country.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "tests/platform/scratch_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Keeps the permission bits and drops the file type. stat follows links, and if it fails the
// zeroed struct gives 0.
mode_t Mode(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// A fresh directory per test and an environment variable put back afterwards.
class Os : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn-os-XXXXXX";
    dir = mkdtemp(tmpl);
    old_path = Get_Env("PATH");
    // Byte 1 marks a variable that was not set, so that TearDown unsets it instead of leaving it
    // empty.
    old_printer = getenv("QUARN_PRINTER") ? Get_Env("QUARN_PRINTER") : "\x01";
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    if (old_printer == "\x01")
      unsetenv("QUARN_PRINTER");
    else
      setenv("QUARN_PRINTER", old_printer.c_str(), 1);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string old_path, old_printer;
};

}  // namespace

// ------------------------------------------------------------- processes

TEST_F(Os, RunProgramRedirectsBothOutputsAndPassesArgumentsLiterally) {
  fs::path out = dir / "QUARN_SX.TMP";
  int rc = Run_Program("sh", {"-c", "echo out; echo err >&2; exit 3"}, out.string());
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(Read(out), "out\nerr\n");

  // Arguments are words, not shell text: nothing is expanded or split.
  rc = Run_Program("printf", {"%s|", "a b", "$HOME", ";rm -rf x", "*"}, out.string());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(out), "a b|$HOME|;rm -rf x|*|");

  // The child reads /dev/null, not the terminal.
  EXPECT_EQ(Run_Program("cat", {}, out.string()), 0);
  EXPECT_EQ(Read(out), "");

  // A signal that ends the child is reported as 128 + the signal, and told
  // apart from an exit status of that value.
  int err = 0, signal = 0;
  EXPECT_EQ(Run_Program("sh", {"-c", "kill -9 $$"}, out.string(), &err, &signal), 128 + 9);
  EXPECT_EQ(signal, 9);
  EXPECT_EQ(Run_Program("sh", {"-c", "exit 137"}, out.string(), &err, &signal), 137);
  EXPECT_EQ(signal, 0);
}

TEST_F(Os, RunProgramFailures) {
  int err = 0;
  EXPECT_EQ(Run_Program("no-such-program-quarn", {}, (dir / "o").string(), &err), -1);
  EXPECT_EQ(err, ENOENT);
  err = 0;
  // The program exists here; ENOENT comes from the output file, whose folder is missing.
  EXPECT_EQ(Run_Program("true", {}, (dir / "missing" / "o").string(), &err), -1);
  EXPECT_EQ(err, ENOENT);
  // A file that is not executable is not started.
  Write(dir / "script", "#!/bin/sh\necho hi\n", fs::perms(0644));
  err = 0;
  EXPECT_EQ(Run_Program((dir / "script").string(), {}, (dir / "o").string(), &err), -1);
  EXPECT_NE(err, 0);
}

TEST_F(Os, SearchAlongPath) {
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  Write(dir / "b" / "orakel", "#!/bin/sh\necho checked \"$@\"\n", fs::perms(0755));
  Write(dir / "b" / "EDITOR.HLP", "help", fs::perms(0644));
  // Executable means the mode bit, not the contents: this text file counts as a program, while
  // EDITOR.HLP with 0644 is found just as a file.
  Write(dir / "a" / "data.txt", "x", fs::perms(0755));
  // The empty entry between the two colons must not end the search before it reaches b.
  setenv("PATH", ((dir / "a").string() + "::" + (dir / "b").string()).c_str(), 1);

  struct Case {
    std::string name;
    std::string file, program;
  } cases[] = {
      {"orakel", (dir / "b" / "orakel").string(), (dir / "b" / "orakel").string()},
      {"ORAKEL", (dir / "b" / "orakel").string(), (dir / "b" / "orakel").string()},  // any case
      {"editor.hlp", (dir / "b" / "EDITOR.HLP").string(), ""},  // not executable
      {"data.txt", (dir / "a" / "data.txt").string(), (dir / "a" / "data.txt").string()},
      {"missing", "", ""},
      {(dir / "b" / "orakel").string(), (dir / "b" / "orakel").string(), (dir / "b" / "orakel").string()},
      {"a", "", ""},  // a directory is no file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search_Path(c.name), c.file) << c.name;
    EXPECT_EQ(Search_Program(c.name), c.program) << c.name;
  }
  // Run_Program finds the program the same way.
  fs::path out = dir / "o";
  EXPECT_EQ(Run_Program("ORAKEL", {"BEFEHLE.TXT"}, out.string()), 0);
  EXPECT_EQ(Read(out), "checked BEFEHLE.TXT\n");
}

TEST(Os_Env, GetEnv) {
  setenv("QUARN_TEST_VALUE", "Wert mit Blank", 1);
  EXPECT_EQ(Get_Env("QUARN_TEST_VALUE"), "Wert mit Blank");
  unsetenv("QUARN_TEST_VALUE");
  EXPECT_EQ(Get_Env("QUARN_TEST_VALUE"), "");
}

// ----------------------------------------------------------------- files

TEST_F(Os, FindFileExactThenIgnoringCase) {
  Write(dir / "Report.txt", "r");
  Write(dir / "quarn1.dat", "m");
  Write(dir / "Quarn1.DAT", "m2");
  // Without an exact match the choice must not depend on directory order. QUARN1.DAT matches both
  // files ignoring case, and Quarn1.DAT wins because Q (0x51) sorts before q (0x71).
  struct Case {
    std::string asked, found;
  } cases[] = {
      {"Report.txt", "Report.txt"}, {"REPORT.TXT", "Report.txt"},
      {"report.txt", "Report.txt"}, {"QUARN1.DAT", "Quarn1.DAT"},  // the smallest of two
      {"quarn1.dat", "quarn1.dat"},  // the exact name wins
      {"BEFEHLE.TXT", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find_File((dir / c.asked).string()), c.found.empty() ? "" : (dir / c.found).string()) << c.asked;
  EXPECT_EQ(Find_File((dir / "nodir" / "x").string()), "");
  EXPECT_EQ(Find_File(""), "");

  // Relative names stay relative.
  auto cwd = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(Find_File("REPORT.TXT"), "Report.txt");
  fs::current_path(cwd);

  // File_Exists wants the exact name and a file: it neither ignores case nor accepts a directory.
  EXPECT_TRUE(File_Exists((dir / "Report.txt").string()));
  EXPECT_FALSE(File_Exists((dir / "REPORT.TXT").string()));
  EXPECT_FALSE(File_Exists(dir.string()));
  EXPECT_FALSE(File_Exists(""));
}

TEST_F(Os, WriteFileAtomicReplacesKeepingModeAndLinks) {
  fs::path f = dir / "BEFEHLE.TXT";
  // A new file gets the usual mode for new files.
  mode_t mask = umask(027);
  ASSERT_TRUE(Write_File_Atomic(f.string(), "eins\r\n"));
  umask(mask);
  EXPECT_EQ(Read(f), "eins\r\n");
  // 0666 without the umask bits 027 leaves 0640.
  EXPECT_EQ(Mode(f), 0640u);

  // An old file keeps its permissions.
  fs::permissions(f, fs::perms(0604));
  ASSERT_TRUE(Write_File_Atomic(f.string(), std::string("zwei\0drei", 9)));
  // The length is given because the text holds a zero byte: 4 + 1 + 4 = 9.
  EXPECT_EQ(Read(f), std::string("zwei\0drei", 9));
  EXPECT_EQ(Mode(f), 0604u);

  // A link stays a link; its target gets the text.
  fs::create_directory(dir / "real");
  Write(dir / "real" / "QUARN.CFG", "alt");
  fs::create_symlink(dir / "real" / "QUARN.CFG", dir / "QUARN.CFG");
  ASSERT_TRUE(Write_File_Atomic((dir / "QUARN.CFG").string(), "neu"));
  // Renaming a new file onto the link's own name would replace the link, so the write must go to
  // the target it points at.
  EXPECT_TRUE(fs::is_symlink(dir / "QUARN.CFG"));
  EXPECT_EQ(Read(dir / "real" / "QUARN.CFG"), "neu");

  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() || e.is_symlink();
  // The two are BEFEHLE.TXT and the link QUARN.CFG; the folder real is not counted.
  EXPECT_EQ(files, 2);
}

TEST_F(Os, WriteFileAtomicFailureLeavesTheOldFile) {
  errno = 0;
  EXPECT_FALSE(Write_File_Atomic((dir / "missing" / "x").string(), "t"));
  EXPECT_EQ(errno, ENOENT);

  // The target is a directory: the rename fails, nothing is lost.
  fs::create_directory(dir / "QUARN1.DAT");
  Write(dir / "QUARN1.DAT" / "inside", "keep");
  EXPECT_FALSE(Write_File_Atomic((dir / "QUARN1.DAT").string(), "map"));
  EXPECT_EQ(Read(dir / "QUARN1.DAT" / "inside"), "keep");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  // QUARN1.DAT is a folder, so a count above 0 would be a temporary file left by the failed
  // rename.
  EXPECT_EQ(files, 0);

  if (geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir / "ro");
    Write(dir / "ro" / "f", "old");
    fs::permissions(dir / "ro", fs::perms(0555));
    EXPECT_FALSE(Write_File_Atomic((dir / "ro" / "f").string(), "new"));
    EXPECT_EQ(Read(dir / "ro" / "f"), "old");
    // Made writable again so that TearDown can delete the folder's contents.
    fs::permissions(dir / "ro", fs::perms(0755));

    // A read-only file in a writable folder is not replaced either.
    Write(dir / "locked", "old");
    fs::permissions(dir / "locked", fs::perms(0444));
    errno = 0;
    EXPECT_FALSE(Write_File_Atomic((dir / "locked").string(), "new"));
    // Replacing a file by rename needs write permission on the folder alone, which is granted
    // here. EACCES therefore shows that the old file's own mode is looked at as well.
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(Read(dir / "locked"), "old");
    EXPECT_EQ(Mode(dir / "locked"), 0444u);
  }
}

// Links are followed for writing only where they and the file they lead to
// belong to this user.  The cases need files of another user: the test
// makes them for "nobody" and so runs only where it may give files away.
TEST_F(Os, WritesFollowOnlyLinksOfThisUserToFilesOfThisUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
  const passwd* pw = getpwnam("nobody");
  const uid_t other = pw ? pw->pw_uid : 65534;
  ASSERT_NE(other, geteuid());
  struct Case {
    const char* what;
    bool link_other, middle_other, target_other;  // who owns the link, a link between, the file
    bool two_links;
    bool written;
  } cases[] = {
      {"own link to own file", false, false, false, false, true},
      {"own link, own link, own file", false, false, false, true, true},
      {"link of another user", true, false, false, false, false},
      {"own link to a file of another user", false, false, true, false, false},
      {"own link to a link of another user", false, true, false, true, false},
      {"own links to a file of another user", false, false, true, true, false},
  };
  enum Writer { Atomic, Plain, Stream };
  for (const Case& c : cases) {
    for (Writer w : {Atomic, Plain, Stream}) {
      SCOPED_TRACE(std::string(c.what) + (w == Atomic ? ", replaced safely" : w == Plain ? ", written" : ", stream"));
      fs::remove_all(dir / "elsewhere");
      fs::remove(dir / "QUARN.CFG");
      fs::create_directory(dir / "elsewhere");
      const fs::path file = dir / "elsewhere" / "passwd";
      Write(file, "root:x:0:0\n");
      if (c.target_other) {
        ASSERT_EQ(chown(file.c_str(), other, static_cast<gid_t>(-1)), 0);
      }
      fs::path first = file;
      if (c.two_links) {
        first = dir / "elsewhere" / "middle";
        fs::create_symlink(file, first);
        if (c.middle_other) {
          ASSERT_EQ(lchown(first.c_str(), other, static_cast<gid_t>(-1)), 0);
        }
      }
      fs::create_symlink(first, dir / "QUARN.CFG");
      if (c.link_other) {
        ASSERT_EQ(lchown((dir / "QUARN.CFG").c_str(), other, static_cast<gid_t>(-1)), 0);
      }
      Take_Notes();
      errno = 0;
      const std::string name = (dir / "QUARN.CFG").string();
      bool ok = false;
      if (w == Atomic) {
        ok = Write_File_Atomic(name, "neu");
      } else if (w == Plain) {
        ok = Write_File(name, "neu");
      } else if (std::FILE* f = Open_File(name, "wb")) {
        ok = std::fputs("neu", f) >= 0;
        ok = std::fclose(f) == 0 && ok;
      }
      EXPECT_EQ(ok, c.written);
      EXPECT_TRUE(fs::is_symlink(dir / "QUARN.CFG"));
      EXPECT_EQ(Read(file), c.written ? "neu" : "root:x:0:0\n");
      const std::vector<std::string> notes = Take_Notes();
      if (c.written) {
        EXPECT_TRUE(notes.empty());
      } else {
        EXPECT_EQ(errno, EACCES);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].rfind(name + " nicht geschrieben: die Verknüpfung ", 0), 0u) << notes[0];
      }
      // Nothing was left beside the file.
      for (const auto& e : fs::directory_iterator(dir / "elsewhere"))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
  }
  // A link of another user whose file is missing writes nowhere else: the
  // link is replaced by the file.
  fs::remove(dir / "QUARN.CFG");
  fs::create_symlink(dir / "elsewhere" / "missing", dir / "QUARN.CFG");
  ASSERT_EQ(lchown((dir / "QUARN.CFG").c_str(), other, static_cast<gid_t>(-1)), 0);
  EXPECT_TRUE(Write_File_Atomic((dir / "QUARN.CFG").string(), "neu"));
  EXPECT_FALSE(fs::is_symlink(dir / "QUARN.CFG"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "missing"));
  EXPECT_EQ(Read(dir / "QUARN.CFG"), "neu");
}

// What a killed save leaves: only the temporary files of the names asked
// for, of this user, old enough and not held by a save in progress go.
TEST_F(Os, LeftoverTemporaryFilesOfSavesAreRemoved) {
  const time_t old_enough = time(nullptr) - 60;
  auto make = [&](const std::string& name, bool backdate = true) {
    Write(dir / name, std::string(1000, 'x'));
    if (backdate) {
      timespec times[2] = {{old_enough, 0}, {old_enough, 0}};
      utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
    }
  };
  struct Case {
    const char* name;
    bool removed;
  } cases[] = {
      {".BEFEHLE.TXT.a1B2c3", true},  {".QUARN1.DAT.ZZZZZZ", true},   {".quarn1.dat.000000", true},
      {".BEFEHLE.TXT.a1B2c", false},  {".BEFEHLE.TXT.a1B2c3d", false}, {".BEFEHLE.TXT.a1-2c3", false},
      {".NOTIZEN.TXT.abcdef", false}, {"BEFEHLE.TXT.abcdef", false},   {".BEFEHLE.TXT", false},
      {"BEFEHLE.TXT", false},
  };
  for (const Case& c : cases) make(c.name);
  make(".QUARN3.DAT.fresh1", false);  // just made: a save may be about to lock it
  make(".QUARN3.DAT.held12");
  fs::create_directory(dir / ".QUARN3.DAT.adir12");
  fs::create_symlink(dir / "BEFEHLE.TXT", dir / ".QUARN3.DAT.alink1");
  // A save in progress holds its file locked (here: this test).
  int held = open((dir / ".QUARN3.DAT.held12").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(Remove_Leftover_Temporaries(dir.string(), {"BEFEHLE.TXT", "QUARN1.DAT", "QUARN3.DAT", "sub/x"}), 3);
  close(held);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  for (const char* kept : {".QUARN3.DAT.fresh1", ".QUARN3.DAT.held12", ".QUARN3.DAT.adir12"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / ".QUARN3.DAT.alink1")));
  // Once the save has let go, its file is a leftover too.
  EXPECT_EQ(Remove_Leftover_Temporaries(dir.string(), {"QUARN3.DAT"}), 1);
  EXPECT_FALSE(fs::exists(dir / ".QUARN3.DAT.held12"));

  if (geteuid() == 0) {
    // A file of another user is left alone.
    const passwd* pw = getpwnam("nobody");
    make(".QUARN1.DAT.nobody");
    ASSERT_EQ(chown((dir / ".QUARN1.DAT.nobody").c_str(), pw ? pw->pw_uid : 65534, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(Remove_Leftover_Temporaries(dir.string(), {"QUARN1.DAT"}), 0);
    EXPECT_TRUE(fs::exists(dir / ".QUARN1.DAT.nobody"));
  }
}

TEST_F(Os, ReadFileTakesWholeFilesAndRefusesWhatCannotBeRead) {
  const std::string text = std::string("Befehle\r\n\0\x84", 12) + std::string(200000, 'x');
  Write(dir / "BEFEHLE.TXT", text);
  std::string bytes = "old";
  ASSERT_TRUE(Read_File((dir / "BEFEHLE.TXT").string(), bytes));
  EXPECT_EQ(bytes, text);
  ASSERT_TRUE(Read_File((dir / "BEFEHLE.TXT").string(), bytes, 9));
  EXPECT_EQ(bytes, "Befehle\r\n");

  // A directory of the name, a missing file and whatever is not a regular
  // file cannot be read: false, with the reason, and what the caller held
  // stays.  A FIFO without a writer and /dev/zero (which never ends) are
  // refused at once, without waiting and without reading.
  fs::create_directory(dir / "QUARN3.DAT");
  ASSERT_EQ(mkfifo((dir / "REPORT.TXT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "QUARN1.DAT");
  struct Case {
    const char* name;
    int err;
  } cases[] = {{"QUARN3.DAT", EISDIR}, {"missing.txt", ENOENT}, {"REPORT.TXT", EINVAL}, {"QUARN1.DAT", EINVAL}};
  for (const auto& c : cases) {
    bytes = "held";
    errno = 0;
    EXPECT_FALSE(Read_File((dir / c.name).string(), bytes)) << c.name;
    EXPECT_EQ(errno, c.err) << c.name;
    EXPECT_EQ(bytes, "held") << c.name;
    EXPECT_FALSE(Read_File((dir / c.name).string(), bytes, 100)) << c.name;
    // A stream for reading is refused the same way; one for writing is not
    // affected (the directory alone cannot be written).
    errno = 0;
    std::FILE* f = Open_File((dir / c.name).string(), "rb");
    EXPECT_EQ(f, nullptr) << c.name;
    if (f) std::fclose(f);
    EXPECT_EQ(errno, c.err) << c.name;
  }
  std::FILE* f = Open_File((dir / "BEFEHLE.TXT").string(), "rb");
  ASSERT_NE(f, nullptr);
  char head[8] = {};
  EXPECT_EQ(std::fread(head, 1, 7, f), 7u);
  EXPECT_STREQ(head, "Befehle");
  std::fclose(f);
}

TEST_F(Os, WriteFileAtomicReplacesOnlyRegularFiles) {
  // A FIFO in the place of a data file and a link to a device stay what
  // they are: the save fails and no temporary file is left, neither here
  // nor beside the device.
  ASSERT_EQ(mkfifo((dir / "QUARN.CFG").c_str(), 0644), 0);
  fs::create_symlink("/dev/null", dir / "QUARN1.DAT");
  for (const char* name : {"QUARN.CFG", "QUARN1.DAT"}) {
    errno = 0;
    EXPECT_FALSE(Write_File_Atomic((dir / name).string(), "data")) << name;
    EXPECT_EQ(errno, EINVAL) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "QUARN.CFG"));
  EXPECT_TRUE(fs::is_symlink(dir / "QUARN1.DAT"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
  for (const auto& e : fs::directory_iterator("/dev"))
    EXPECT_NE(e.path().filename().string().rfind(".null.", 0), 0u) << e.path();
}

// ------------------------------------------------------- country settings

TEST(Country, FromLocaleFormats) {
  // want holds the separators for decimals, thousands, date and time, then the date order: 0 month
  // first, 1 day first, 2 year first. For sv_SE, %Y-%m-%d gives '-' and 2, and the no-break space
  // becomes a plain blank. Formats such as %T and %r name no separator and give ':'. An empty
  // thousands separator is filled in as the counterpart of the decimal one: ',' beside '.', and
  // '.' beside ','.
  struct Case {
    const char* what;
    const char *dec, *thou, *dfmt, *tfmt;
    Country want;
  } cases[] = {
      {"de_DE", ",", ".", "%d.%m.%Y", "%T", {',', '.', '.', ':', 1}},
      {"en_US", ".", ",", "%m/%d/%Y", "%r", {'.', ',', '/', ':', 0}},
      {"sv_SE", ",", "\u00A0", "%Y-%m-%d", "%H:%M:%S", {',', ' ', '-', ':', 2}},
      {"fr_FR", ",", "\u202F", "%d/%m/%Y", "%H:%M:%S", {',', ' ', '/', ':', 1}},
      {"ISO with %F", ".", "", "%F", "%H.%M.%S", {'.', ',', '-', '.', 2}},
      {"US with %D", ".", ",", "%D", "%I:%M:%S %p", {'.', ',', '/', ':', 0}},
      {"nothing known", "", "", "", "", {',', '.', '.', ':', 1}},
  };
  for (const auto& c : cases) {
    Country got = Country_From_Formats(c.dec, c.thou, c.dfmt, c.tfmt);
    EXPECT_EQ(got.decimal_sep, c.want.decimal_sep) << c.what;
    EXPECT_EQ(got.thousands_sep, c.want.thousands_sep) << c.what;
    EXPECT_EQ(got.date_sep, c.want.date_sep) << c.what;
    EXPECT_EQ(got.time_sep, c.want.time_sep) << c.what;
    EXPECT_EQ(got.date_order, c.want.date_order) << c.what;
  }
}

TEST(Country, PlainLocalesGiveTheGermanDefaults) {
  std::string old_all = Get_Env("LC_ALL"), old_lang = Get_Env("LANG");
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    // LC_ALL overrides the other locale variables, so setting it is enough to choose the locale.
    setenv("LC_ALL", name, 1);
    Country c = Country_From_Locale();
    EXPECT_EQ(c.decimal_sep, ',') << name;
    EXPECT_EQ(c.thousands_sep, '.') << name;
    EXPECT_EQ(c.date_sep, '.') << name;
    EXPECT_EQ(c.date_order, 1) << name;
  }
  old_all.empty() ? unsetenv("LC_ALL") : setenv("LC_ALL", old_all.c_str(), 1);

  Set_Country_Settings(Country{'.', ',', '/', ':', 0});
  EXPECT_EQ(Country_Settings().decimal_sep, '.');
  EXPECT_EQ(Country_Settings().date_order, 0);
  // The settings are shared by the whole process; the defaults go back in for the tests that
  // follow.
  Set_Country_Settings(Country{});
}

// ---------------------------------------------------------------- printer

TEST_F(Os, PrintToAFileAppendsConvertedText) {
  fs::path f = dir / "druck.txt";
  setenv("QUARN_PRINTER", ("file:" + f.string()).c_str(), 1);
  ASSERT_TRUE(Print_Text("Bäume ╔═╗\r\n"_cp));
  ASSERT_TRUE(Print_Text("\f\r\n"));
  // The second text follows the first, so the file is appended to, not rewritten. The characters
  // are converted to UTF-8, while the form feed and CR LF pass through.
  EXPECT_EQ(Read(f), "Bäume ╔═╗\r\n\f\r\n");

  setenv("QUARN_PRINTER", ("file:" + (dir / "no" / "x").string()).c_str(), 1);
  EXPECT_FALSE(Print_Text("x"));
}

TEST_F(Os, PrintCommandIsSplitOnBlanksAndNeverShellText) {
  auto cwd = fs::current_path();
  fs::current_path(dir);
  // tee copies its input into the files named; ";" and "$" stay literal.
  setenv("QUARN_PRINTER", "tee  a;b   $HOME", 1);
  EXPECT_TRUE(Print_Text("Größe\r\n"_cp));
  // Several blanks in a row separate words like one, so tee gets exactly two names, and no file
  // with an empty name is asked for.
  EXPECT_EQ(Read(dir / "a;b"), "Größe\r\n");
  EXPECT_EQ(Read(dir / "$HOME"), "Größe\r\n");
  fs::current_path(cwd);

  // A command that can't be found, one that ends with an error and a setting of blanks all count
  // as not printed.
  struct Case {
    const char* setting;
    bool ok;
  } cases[] = {
      {"no-such-printer-command", false},
      {"false", false},
      {"   ", false},
  };
  for (const auto& c : cases) {
    setenv("QUARN_PRINTER", c.setting, 1);
    EXPECT_EQ(Print_Text("text\r\n"), c.ok) << c.setting;
  }
  // A command that reads nothing is a printer that did not print, and the
  // program survives the broken pipe.
  setenv("QUARN_PRINTER", "true", 1);
  // One MiB is more than a pipe holds by default, so the write must meet the closed end; a short
  // text could vanish into the pipe unnoticed.
  EXPECT_FALSE(Print_Text(std::string(1 << 20, 'x')));
}

TEST(TextLines, EveryLineEndFormEndsALine) {
  // CR LF ends one line, not two, and LF or CR alone does the same. A final line end adds no empty
  // line, so a\r gives one line, while \n by itself gives one empty line and an empty text gives
  // none.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\r", {"a"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (auto l : platform::Text_Lines(c.text)) got.emplace_back(l);
    EXPECT_EQ(got, c.lines) << c.text;
  }
}
