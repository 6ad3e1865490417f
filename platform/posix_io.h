// Small POSIX helpers shared inside the platform layer.
#pragma once

#include <string_view>

namespace platform {

// Writes all bytes to the descriptor, going on after interruptions; false on
// an error.
bool Write_All(int fd, std::string_view s);

}  // namespace platform
