/*
 * Turns a Windows error number into the program's RunError. WindowsError searches a fixed table
 * for the code and the reason; a number not listed there becomes a device I/O error worded by
 * SystemMessage. ThrowWindowsError throws the same result. The number comes in as an argument, so
 * a caller that cleans up first must save GetLastError beforehand.
 */
#include "files/windows_errors.h"

#include <windows.h>

#include <array>

#include "base/run_error.h"
#include "files/wide_text.h"

namespace qm {

namespace {

struct ErrorRow {
  DWORD error;
  ErrorCode code;
  const char* reason;  // as Linux words the failure that is most like it
};

// Searched from the top, the first match winning. Several numbers may share one code and reason: a
// file whose deletion is pending reads as one that is missing. A number added here stops falling
// back to kDeviceIoError.
constexpr std::array kErrorRows = {
    ErrorRow{ERROR_FILE_NOT_FOUND, kFileNotFound, "No such file or directory"},
    ErrorRow{ERROR_PATH_NOT_FOUND, kFileNotFound, "No such file or directory"},
    ErrorRow{ERROR_DELETE_PENDING, kFileNotFound, "No such file or directory"},
    ErrorRow{ERROR_ACCESS_DENIED, kPermissionDenied, "Permission denied"},
    ErrorRow{ERROR_WRITE_PROTECT, kPermissionDenied, "Read-only file system"},
    ErrorRow{ERROR_SHARING_VIOLATION, kPathFileAccessError, "Is open in another program"},
    ErrorRow{ERROR_LOCK_VIOLATION, kPathFileAccessError, "Is open in another program"},
    ErrorRow{ERROR_FILE_EXISTS, kPathFileAccessError, "File exists"},
    ErrorRow{ERROR_ALREADY_EXISTS, kPathFileAccessError, "File exists"},
    ErrorRow{ERROR_DIR_NOT_EMPTY, kPathFileAccessError, "Directory not empty"},
    ErrorRow{ERROR_NOT_SAME_DEVICE, kPathFileAccessError, "Invalid cross-device link"},
    ErrorRow{ERROR_CANT_RESOLVE_FILENAME, kPathFileAccessError,
             "Too many levels of symbolic links"},
    ErrorRow{ERROR_DIRECTORY, kPathNotFound, "Not a directory"},
    ErrorRow{ERROR_DISK_FULL, kDiskFull, "No space left on device"},
    ErrorRow{ERROR_HANDLE_DISK_FULL, kDiskFull, "No space left on device"},
    ErrorRow{ERROR_FILE_TOO_LARGE, kDiskFull, "File too large"},
    ErrorRow{ERROR_TOO_MANY_OPEN_FILES, kTooManyFiles, "Too many open files"},
    ErrorRow{ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory, "Cannot allocate memory"},
    ErrorRow{ERROR_OUTOFMEMORY, kOutOfMemory, "Cannot allocate memory"},
    ErrorRow{ERROR_INVALID_NAME, kBadFileName, "Invalid argument"},
    ErrorRow{ERROR_BAD_PATHNAME, kBadFileName, "Invalid argument"},
    ErrorRow{ERROR_FILENAME_EXCED_RANGE, kBadFileName, "File name too long"},
    ErrorRow{ERROR_INVALID_HANDLE, kBadFileNameOrNumber, "Bad file descriptor"},
    ErrorRow{ERROR_NOT_READY, kDiskNotReady, "No medium found"},
    ErrorRow{ERROR_DEV_NOT_EXIST, kDeviceUnavailable, "No such device"},
    ErrorRow{ERROR_BAD_NETPATH, kDeviceUnavailable, "No such device"},
    ErrorRow{ERROR_NETNAME_DELETED, kDeviceUnavailable, "No such device"},
    ErrorRow{ERROR_CRC, kDiskMediaError, "Input/output error"},
    ErrorRow{ERROR_SECTOR_NOT_FOUND, kDiskMediaError, "Input/output error"},
    ErrorRow{ERROR_IO_DEVICE, kDeviceIoError, "Input/output error"},
    ErrorRow{ERROR_READ_FAULT, kDeviceIoError, "Input/output error"},
    ErrorRow{ERROR_WRITE_FAULT, kDeviceIoError, "Input/output error"},
    ErrorRow{ERROR_GEN_FAILURE, kDeviceIoError, "Input/output error"},
};

// The system's own words, for an error the table does not know.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // `text`, hence the cast of a pointer to a pointer. Inserts are ignored because a message may
  // hold placeholders such as %1 and no arguments are given for them.
  const DWORD size = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Copied before the system's buffer is freed. On failure `text` is still null: the size of 0
  // keeps it from being read, and LocalFree accepts null.
  std::wstring message = size == 0 ? L"" : std::wstring(text, size);
  ::LocalFree(text);
  // System messages usually end in a full stop and a line break, which would break up the line
  // they are put into: "Access is denied.\r\n" loses its last three characters.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  // Without a message, or with nothing left after trimming, the number itself is shown, as in
  // "Windows error 1234", so the reason is never empty.
  return message.empty() ? "Windows error " + std::to_string(error) : Utf8FromWide(message);
}

}  // namespace

RunError WindowsError(unsigned long error, const std::string& what) {
  for (const ErrorRow& row : kErrorRows) {
    if (row.error == error) return RunError(row.code, what, row.reason);
  }
  // `what` is passed on unchanged in both cases; only the code and the reason depend on the table.
  return RunError(kDeviceIoError, what, SystemMessage(error));
}

void ThrowWindowsError(unsigned long error, const std::string& what) {
  throw WindowsError(error, what);
}

}  // namespace qm
