// Small POSIX helpers shared inside the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes all bytes to the descriptor, going on after interruptions; false on
// an error.
bool Write_All(int fd, std::string_view s);

// Find_File on the file system's own names: the exact name, else a
// case-insensitive match in the same directory, else empty.
std::string Find_File_Os(const std::string& path);

}  // namespace platform
