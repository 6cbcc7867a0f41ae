#include "base/run_error.h"

#include <cerrno>

namespace qm {

const char* ErrorMeaning(int code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "illegal function call";
    case kOverflow:
      return "overflow";
    case kOutOfMemory:
      return "out of memory";
    case kDivisionByZero:
      return "division by zero";
    case kOutOfStringSpace:
      return "out of string space";
    case kBadFileNameOrNumber:
      return "bad file name or number";
    case kFileNotFound:
      return "file not found";
    case kBadFileMode:
      return "bad file mode";
    case kFileAlreadyOpen:
      return "file already open";
    case kDeviceIoError:
      return "device I/O error";
    case kDiskFull:
      return "disk full";
    case kInputPastEnd:
      return "input past end of file";
    case kBadFileName:
      return "bad file name";
    case kTooManyFiles:
      return "too many files";
    case kDeviceUnavailable:
      return "device unavailable";
    case kPermissionDenied:
      return "permission denied";
    case kDiskNotReady:
      return "disk not ready";
    case kDiskMediaError:
      return "disk-media error";
    case kPathFileAccessError:
      return "path/file access error";
    case kPathNotFound:
      return "path not found";
    default:
      return "unprintable error";
  }
}

std::string ErrorLine(int code, const std::string& detail) {
  std::string line = "quillmark: Error# " + std::to_string(code) + " (" + ErrorMeaning(code) + ")";
  if (!detail.empty()) line += " " + detail;
  return line;
}

// Errors that no row names are split by what they usually mean: a refusal
// tied to the file or its place (exists, busy, not empty, link loops) is a
// path or file access error (75); anything else went wrong below the program
// and is reported as a device input/output error (57).
int16_t ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOSPC:
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
#endif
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
