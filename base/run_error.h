// The run-time error codes and the one exception type that carries them to the
// error trap at the top of the program flow.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qm {

// Error codes as the error screen shows them ("Error# = 53 ").
enum ErrorCode : int16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// A failure of a file or number operation. Thrown where the operation fails,
// caught only by the error trap.
class RunError : public std::runtime_error {
 public:
  explicit RunError(int16_t code, const std::string& detail = {},
                    const std::string& system_reason = {})
      : std::runtime_error("Error# = " + std::to_string(code) +
                           (detail.empty() ? "" : " (" + detail + ")")),
        code_(code),
        detail_(detail),
        system_reason_(system_reason) {}
  int16_t code() const { return code_; }
  // What failed, e.g. "writing HISTORY.TXT in /home/ann/season"; may be empty.
  const std::string& detail() const { return detail_; }
  // The system's own words for a failed file operation ("Is a directory");
  // empty for other errors.
  const std::string& system_reason() const { return system_reason_; }

 private:
  int16_t code_;
  std::string detail_;
  std::string system_reason_;
};

// What an error code means, in a few lower-case words ("disk full").
const char* ErrorMeaning(int code);

// The one line that reports an error outside the screen:
// "quillmark: Error# 70 (permission denied) writing HISTORY.TXT in /data".
std::string ErrorLine(int code, const std::string& detail);

// Maps a POSIX errno value to the error code of the table above.
int16_t ErrorCodeFromErrno(int err);

}  // namespace qm
