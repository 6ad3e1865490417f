/*
 * Maps an errno value to a DOS error number through one switch: several causes share a number, 0
 * stays 0, and an errno without a case of its own comes back as 5.
 */
#include "platform/doserror.h"

#include <cerrno>

namespace platform {

int Dos_Error(int err) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return 5;
    case EBADF:
      return 6;
    case EROFS:
      return 150;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return 101;
    case EIO:
      return 100;
    case ENXIO:
    case ENODEV:
      return 152;
    default:
      return 5;
  }
}

}  // namespace platform
