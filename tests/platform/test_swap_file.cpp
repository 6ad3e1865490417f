// Swap files: exclusive creation, links never followed, reads and writes at
// positions, truncation, the completed name and deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/swap_file.h"
#include "tests/platform/scratch_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The pointer leads into the string's own buffer. With a literal as argument the temporary string
// lives until the end of the full expression, long enough for one Write_At call but not for a
// stored pointer.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class Swap_File_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn-swap-XXXXXX";
    // mkdtemp fills in the X's in place, so the template must be a writable array. The canonical
    // form matters where /tmp is itself a link: names completed from the current directory are
    // compared with this path as text.
    dir = fs::canonical(mkdtemp(tmpl));
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Name(const char* leaf) const { return (dir / leaf).string(); }
  fs::path dir;
};

TEST_F(Swap_File_Test, CreatedOnlyUnderANameThatDoesNotExistInAnyForm) {
  ASSERT_TRUE(Swap_File::Create(Name("hm0.tmp")));
  EXPECT_EQ(fs::file_size(dir / "hm0.tmp"), 0u);
  struct stat st {};
  ASSERT_EQ(stat(Name("hm0.tmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  Write(dir / "target", "keep");
  fs::create_symlink(dir / "target", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_directory(dir / "folder");
  // The dangling link is the subtle case: a check that follows links would find nothing there, and
  // creating through it would make "nowhere".
  for (const char* taken : {"hm0.tmp", "link", "dangling", "folder"}) {
    SCOPED_TRACE(taken);
    errno = 0;
    EXPECT_FALSE(Swap_File::Create(Name(taken)));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(Read(dir / "target"), "keep");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));

  errno = 0;
  EXPECT_FALSE(Swap_File::Create(Name("missing/hm0.tmp")));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Swap_File_Test, OpensOnlyExistingFilesAndNoLinks) {
  Write(dir / "target", "keep");
  fs::create_symlink(dir / "target", dir / "link");
  // Write access is among the cases, so the unchanged text at the end also shows that opening does
  // not empty the file.
  for (auto access : {Swap_File::Read, Swap_File::Write, Swap_File::Read_Write}) {
    SCOPED_TRACE(static_cast<int>(access));
    EXPECT_TRUE(Swap_File(Name("target"), access).Is_Open());
    EXPECT_FALSE(Swap_File(Name("link"), access).Is_Open());
    EXPECT_FALSE(Swap_File(Name("missing"), access).Is_Open());
  }
  EXPECT_EQ(Read(dir / "target"), "keep");
}

TEST_F(Swap_File_Test, RecordsAtTheirPositions) {
  ASSERT_TRUE(Swap_File::Create(Name("hm1.tmp")));
  {
    // The inner block ends the life of this object before the file is read back by name.
    Swap_File f(Name("hm1.tmp"), Swap_File::Read_Write);
    ASSERT_TRUE(f.Is_Open());
    // Writing past the end fills the gap with zeros.
    EXPECT_TRUE(f.Write_At(Bytes("CCCC"), 4, 8));
    // Bytes 0 to 7 fill the gap before the C's at 8 to 11, which makes the file 12 bytes long:
    // AAAABBBBCCCC.
    EXPECT_TRUE(f.Write_At(Bytes("AAAABBBB"), 8, 0));
    unsigned char buf[16] = {};
    EXPECT_EQ(f.Read_At(buf, 4, 4), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "BBBB");
    // At the end of the file fewer bytes come back.
    EXPECT_EQ(f.Read_At(buf, 16, 6), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), "BBCCCC");
    EXPECT_EQ(f.Read_At(buf, 4, 12), 0u);
    EXPECT_TRUE(f.Truncate(6));
  }
  EXPECT_EQ(Read(dir / "hm1.tmp"), "AAAABB");

  Swap_File reading(Name("hm1.tmp"), Swap_File::Read);
  EXPECT_FALSE(reading.Write_At(Bytes("X"), 1, 0));
  EXPECT_FALSE(reading.Truncate(0));
  reading.Close();
  EXPECT_FALSE(reading.Is_Open());
  EXPECT_EQ(Read(dir / "hm1.tmp"), "AAAABB");

  Swap_File writing(Name("hm1.tmp"), Swap_File::Write);
  unsigned char buf[4];
  // Only the count is checked, as buf is never initialised.
  EXPECT_EQ(writing.Read_At(buf, 4, 0), 0u);
}

TEST_F(Swap_File_Test, RelativeNamesAreCompletedAndFilesDeleted) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  // The current directory belongs to the whole process, so these checks are EXPECT, not ASSERT: a
  // failure must still reach the line that restores it before TearDown deletes dir.
  EXPECT_EQ(Swap_File_Path("hm2.tmp"), dir.string() + "/hm2.tmp");
  EXPECT_EQ(Swap_File_Path("sub/hm2.tmp"), dir.string() + "/sub/hm2.tmp");
  fs::current_path(before);
  EXPECT_EQ(Swap_File_Path("/var/tmp/hm2.tmp"), "/var/tmp/hm2.tmp");

  ASSERT_TRUE(Swap_File::Create(Name("hm2.tmp")));
  EXPECT_TRUE(Remove_Swap_File(Name("hm2.tmp")));
  EXPECT_FALSE(fs::exists(dir / "hm2.tmp"));
  errno = 0;
  EXPECT_FALSE(Remove_Swap_File(Name("hm2.tmp")));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
