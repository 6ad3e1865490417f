// How the readers of the store's files tell how far they have come, so that
// a window above the store can show it while they read.
#pragma once

#include <cstdint>
#include <functional>

// `done` bytes of a file of `size` bytes are read.  An empty one is not
// called.
using TProgress = std::function<void(int64_t done, int64_t size)>;
