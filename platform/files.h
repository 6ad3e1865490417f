// Files and directories.  All names here are CP437 (platform/filenames.h);
// the functions convert them to the file system's names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writing follows symbolic links (a player may keep a file of the game
// elsewhere) only where the link belongs to this user and leads to a file
// of this user, as the kernel's rule for links in shared directories does:
// Write_File_Atomic, Write_File and Open_File for writing fail otherwise,
// with errno EACCES, and leave a line for standard error (Take_Notes).

// Replaces a file safely: writes a temporary file in the same directory,
// flushes it, then renames it over the old one.  The new file keeps the old
// one's permissions (a new one gets 0666 less the umask); a symbolic link
// stays a link and its target is replaced.  Only a regular file is replaced
// (a directory fails with EISDIR, a device or FIFO with EINVAL).  False
// (errno kept) on failure, the old file then being untouched.
bool Write_File_Atomic(const std::string& path, const std::string& bytes);

// The lines for standard error left by refused writes (UTF-8, without the
// program's name), each once; they wait until the terminal is handed back.
std::vector<std::string> Take_Notes();

// Removes the temporary files that Write_File_Atomic leaves when the program
// is killed in the middle of a save: in `dir`, the files named "." + NAME +
// "." and six letters or digits for each NAME of `names` (without regard to
// the case of ASCII letters), when they are regular files of this user, at
// least `min_age_seconds` old and not held by a save that is running (a save
// keeps its temporary file locked).  The number of files removed.
int Remove_Leftover_Temporaries(const std::string& dir, const std::vector<std::string>& names,
                                int min_age_seconds = 2);

// The name of an existing file: the exact name if it exists, else a
// case-insensitive match (Same_Name_Ignoring_Case) in the same directory,
// else empty.
std::string Find_File(const std::string& path);

bool File_Exists(const std::string& path);

// The whole file; false (errno kept, `bytes` untouched) when it cannot be
// opened or read.  Only regular files are read, and opening never waits: a
// directory of the name fails with EISDIR, a FIFO, a device or a socket with
// EINVAL.
bool Read_File(const std::string& path, std::string& bytes);

// At most `most` bytes from the start of the file.
bool Read_File(const std::string& path, std::string& bytes, size_t most);

// Creates or empties a file and writes the bytes in place (for the program's
// own scratch files); false (errno kept) on failure.
bool Write_File(const std::string& path, std::string_view bytes);

// A stream on the file (fopen modes); nullptr and errno as fopen gives them.
// A stream for reading only ("r", "rb") is opened on a regular file alone,
// as Read_File opens it.
std::FILE* Open_File(const std::string& path, const char* mode);

// What a name stands for, following symbolic links.
enum class File_Kind : uint8_t { None, Regular, Directory, Other };
File_Kind Kind_Of(const std::string& path);
// Whether two names reach one existing file (links and other spellings of
// the same file included).
bool Same_File(const std::string& a, const std::string& b);
// The size of a file, -1 when there is none.
int64_t File_Size(const std::string& path);
// A regular file that this user may run.
bool Is_Executable(const std::string& path);
// Deletes a file; false (errno kept) on failure.
bool Remove_File(const std::string& path);
// Gives a file another name (in the same file system); false (errno kept)
// on failure.
bool Rename_File(const std::string& from, const std::string& to);
// Bytes free for this user on the file system of a directory; -1 unknown.
int64_t Free_Space(const std::string& dir);

// The entries of a directory (without "." and ".."), in the directory's
// order; entries whose names have no CP437 form are left out.  Empty when the
// directory cannot be read.
std::vector<std::string> List_Directory(const std::string& dir);

// The current directory; "." when its name has no CP437 form, so that names
// built on it stay relative and still reach the files.
std::string Current_Dir();
bool Change_Dir(const std::string& dir);
// The current directory as the system names it, to go back to later even
// when its name has no CP437 form; the name never reaches the program.
class Dir_Mark {
 public:
  // The current directory now; a mark that leads nowhere when it cannot be
  // told.
  static Dir_Mark Here();
  // Changes back to the marked directory; false when that fails.
  bool Return() const;

 private:
  std::string os_dir_;
};
// A name completed with the current directory and lexically normalised
// ("a/../b" is "b"); an empty name stays empty.
std::string Absolute_Name(const std::string& name);
// The directory of the running program; empty when unknown or when its name
// has no CP437 form.
std::string Program_Dir();
// Where the program's data files (the editor's help, a palette) are
// installed: the program's directory, then the data directory that the
// install puts beside bin/ (../share/quarn from the program's directory).
// Only directories that exist, each once; empty when the program's
// directory is unknown.
std::vector<std::string> Installed_Data_Dirs();
// The directory for temporary files: TMPDIR when it is a directory with a
// CP437 name, else /tmp.
std::string Temp_Dir();
// Creates a new empty file (mode 0600) from a template whose six 'X' before
// the last `suffix_len` characters are replaced; the file's name, or empty
// on failure.
std::string Create_Unique_File(const std::string& name_template, int suffix_len);

// The lines of a text: CR LF, LF and CR each end a line, and a line end at
// the end of the text starts no further line.
std::vector<std::string_view> Text_Lines(std::string_view bytes);

}  // namespace platform
