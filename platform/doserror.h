// DOS error numbers for the error texts of the toolkit, from the errno of a
// failed Linux call.
#pragma once

namespace platform {

// 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 6 invalid handle, 100 read error, 101 write error, 150 write-protected,
// 152 drive not ready.
int Dos_Error(int err);

}  // namespace platform
