#include "host/run_error.h"

#include <cerrno>

namespace qm {

// Errors that no row names are split by what they usually mean: a refusal
// tied to the file or its place (exists, busy, not empty, link loops) is a
// path or file access error (75); anything else went wrong below the program
// and is reported as a device input/output error (57).
int16_t ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file may not grow: as full as the disk can get for it
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case ENOTDIR:
      return kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:  // a name the file system cannot store
      return kBadFileName;
    case EBADF:
      return kBadFileNameOrNumber;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case EISDIR:
    case EBUSY:
    case EEXIST:
    case ENOTEMPTY:
    case EXDEV:
    case ETXTBSY:
    case ELOOP:
    case EAGAIN:
      return kPathFileAccessError;
    default:
      return kDeviceIoError;
  }
}

}  // namespace qm
