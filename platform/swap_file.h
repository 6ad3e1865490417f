// The swap files of the record lists: files of fixed-size records, read and
// written at record positions.
//
// Their names are the system's own and used as they stand, unlike the CP437
// names of platform/files.h: a swap file's name is built from the directory
// prefix in the environment (LOKAL), which is already in the system's
// encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class Swap_File {
 public:
  enum Access : uint8_t { Read, Write, Read_Write };

  // Creates a new empty file (mode 0600).  A name that exists in any form (a
  // file, a directory, a link) is never opened: false with errno EEXIST; any
  // other failure keeps its errno.
  static bool Create(const std::string& name);

  // Opens an existing file; a symbolic link is not followed.  Is_Open tells
  // whether it worked.
  Swap_File(const std::string& name, Access access);
  ~Swap_File() { Close(); }
  Swap_File(const Swap_File&) = delete;
  Swap_File& operator=(const Swap_File&) = delete;

  bool Is_Open() const { return fd_ >= 0; }
  void Close();

  // Reads up to n bytes at pos; the bytes read, fewer at the end of the file
  // or after an error.
  size_t Read_At(unsigned char* p, size_t n, int64_t pos);
  // Writes all n bytes at pos; false on an error.
  bool Write_At(const unsigned char* p, size_t n, int64_t pos);
  // Cuts the file to (or extends it with zeros to) size bytes.
  bool Truncate(int64_t size);

 private:
  int fd_ = -1;
};

// The name completed with the current directory when it is relative, so that
// the file is still found after the program changes its directory; the name
// as it is when the current directory cannot be told.
std::string Swap_File_Path(const std::string& name);

// Deletes a swap file; false (errno kept) on failure.
bool Remove_Swap_File(const std::string& path);

}  // namespace platform
