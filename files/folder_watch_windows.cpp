// The folder's changes on Windows: ReadDirectoryChangesW, one read always
// pending, and a wait on its event and the stop request's. The system tells
// of no file closed after writing, so a file written to counts as being
// written until nobody holds it open for writing any more, looked at while
// the watch waits.
#include "files/folder_watch.h"

#include <windows.h>

#include <array>
#include <cstddef>

#include "base/run_error.h"
#include "files/stop_signals.h"
#include "files/wide_text.h"
#include "files/windows_errors.h"

namespace qm {

// While `reading` is true the system may write into `pending` and `buffer` at any moment, so
// neither may move or be freed; the flag tells the destructor that it must first end the read.
struct FolderWatch::SystemWatch {
  HANDLE folder = INVALID_HANDLE_VALUE;
  OVERLAPPED pending{};
  bool reading = false;
  // The records as the system writes them: aligned to a DWORD.
  alignas(DWORD) std::array<std::byte, 64 * 1024> buffer{};
};

namespace {

// Folder names are not asked for, but a subfolder's last write still arrives as a notice, which
// NoteAction sorts out with IsFolder.
constexpr DWORD kNoticeFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

FolderWatch::FolderWatch(const DataFiles& files, NameFilter watched)
    : data_dir_(files.DataDir()),
      watched_(std::move(watched)),
      system_(std::make_unique<SystemWatch>()) {
  // CatchStopSignals must have run before a watch is made: WaitForNotices waits on its event, and
  // a null handle would fail that wait.
  if (StopRequestEvent() == nullptr) throw RunError(kTooManyFiles, "watching " + data_dir_);
  folder_path_ = files.SystemDir();
  // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS, and FILE_FLAG_OVERLAPPED lets the read
  // stay pending while the program waits elsewhere.
  system_->folder =
      ::CreateFileW(folder_path_.c_str(), FILE_LIST_DIRECTORY,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (system_->folder == INVALID_HANDLE_VALUE) {
    ThrowWindowsError(::GetLastError(), "watching " + data_dir_);
  }
  system_->pending.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (system_->pending.hEvent == nullptr) {
    // Kept first, since CloseHandle may overwrite the last error. The destructor does not run for
    // a constructor that throws, so the folder is closed here.
    const DWORD error = ::GetLastError();
    ::CloseHandle(system_->folder);
    ThrowWindowsError(error, "watching " + data_dir_);
  }
  StartReading();
}

FolderWatch::~FolderWatch() {
  // Cancelling only asks for the end; the wait that follows makes sure the system has let go of
  // the buffer before it is freed.
  if (system_->reading) {
    ::CancelIoEx(system_->folder, &system_->pending);
    DWORD ignored = 0;
    ::GetOverlappedResult(system_->folder, &system_->pending, &ignored, TRUE);
  }
  ::CloseHandle(system_->pending.hEvent);
  ::CloseHandle(system_->folder);
}

void FolderWatch::StartReading() {
  ::ResetEvent(system_->pending.hEvent);
  if (!::ReadDirectoryChangesW(system_->folder, system_->buffer.data(),
                               static_cast<DWORD>(system_->buffer.size()), FALSE, kNoticeFilter,
                               nullptr, &system_->pending, nullptr)) {
    ThrowWindowsError(::GetLastError(), "watching " + data_dir_);
  }
  system_->reading = true;
}

bool FolderWatch::WaitForNotices(int wait_ms) {
  // The stop event stands first because the lowest index wins when both are set, so a stop goes
  // before notices.
  const std::array<HANDLE, 2> waits = {static_cast<HANDLE>(StopRequestEvent()),
                                       system_->pending.hEvent};
  const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(),
                                               FALSE, wait_ms < 0 ? INFINITE : DWORD(wait_ms));
  // A stop, a timeout and a failed wait all end here with the read still pending, so the next call
  // can pick up its notices.
  if (woken != WAIT_OBJECT_0 + 1) return false;
  DWORD size = 0;
  // The read is over whether it succeeded or not; cleared before the throws below, so that the
  // destructor waits for nothing.
  system_->reading = false;
  if (!::GetOverlappedResult(system_->folder, &system_->pending, &size, FALSE)) {
    const DWORD error = ::GetLastError();
    if (!IsFolder(folder_path_)) {
      throw RunError(kPathNotFound, "watching " + data_dir_ + ": the folder is gone");
    }
    ThrowWindowsError(error, "watching " + data_dir_);
  }
  bool noted = size == 0;  // more than the buffer holds: the names are not known
  if (noted) dropped_ = true;
  // Each offset counts from its own record and each name length is in bytes, without a NUL:
  // "A.TXT" has length 10, so 5 characters, and the next record starts at 24 (12 + 10, rounded up
  // to a DWORD).
  for (size_t at = 0; at < size;) {
    const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(&system_->buffer[at]);
    const std::wstring_view wide(notice->FileName, notice->FileNameLength / sizeof(wchar_t));
    // NoteAction stands left of the `||` so that it runs for every record, even after one was
    // noted.
    noted = NoteAction(notice->Action, Utf8FromWide(wide)) || noted;
    if (notice->NextEntryOffset == 0) break;
    at += notice->NextEntryOffset;
  }
  // Only now, with every record read, may the system fill the buffer again.
  StartReading();
  return noted;
}

bool FolderWatch::NoteAction(unsigned long action, const std::string& name) {
  if (!watched_(name)) return false;
  const bool there_now = action == FILE_ACTION_ADDED || action == FILE_ACTION_MODIFIED ||
                         action == FILE_ACTION_RENAMED_NEW_NAME;
  // Asked only of names that should exist now; a removed or renamed-away name has nothing left to
  // look at.
  if (there_now && IsFolder(folder_path_ + WideFromUtf8(name))) return false;
  // A file renamed into place goes with the removed ones to NoteChanged: a rename, unlike an
  // addition, does not suggest that writing is under way.
  if (action == FILE_ACTION_ADDED || action == FILE_ACTION_MODIFIED) {
    NoteWriting(name);
  } else {
    NoteChanged(name);
  }
  return true;
}

bool FolderWatch::MayStillBeWritten(const std::string& name) const {
  // Opened to read with no writer allowed beside: refused while one holds it.
  const HANDLE file =
      ::CreateFileW((folder_path_ + WideFromUtf8(name)).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  // Any other failure, such as the file being gone, counts as not being written.
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(file);
  return false;
}

}  // namespace qm
