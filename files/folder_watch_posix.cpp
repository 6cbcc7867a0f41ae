// The folder's changes on Linux: inotify, and a poll on its descriptor and
// the stop request's.
#include "files/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/run_error.h"
#include "files/stop_signals.h"

namespace qm {

namespace {

// What makes a change: a file finished writing, renamed in or out, removed.
// A creation or a write is only noted, so that a file still being written is
// not read.
constexpr uint32_t kChangeMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr uint32_t kWritingMask = IN_CREATE | IN_MODIFY;
constexpr uint32_t kFolderGoneMask = IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
}

// True for a created entry that is a new regular file of one link, which its
// creator is still to write; a link made to a complete file, or a symbolic
// link, is complete at once.
bool IsBeingWritten(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

}  // namespace

FolderWatch::FolderWatch(const DataFiles& files, NameFilter watched)
    : data_dir_(files.DataDir()), watched_(std::move(watched)) {
  if (StopRequestDescriptor() < 0) throw RunError(kTooManyFiles, "watching " + data_dir_);
  inotify_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_fd_ < 0) ThrowErrno(errno, "watching " + data_dir_);
  if (::inotify_add_watch(inotify_fd_, data_dir_.c_str(),
                          kChangeMask | kWritingMask | IN_DELETE_SELF | IN_ONLYDIR) < 0) {
    const int err = errno;
    ::close(inotify_fd_);
    ThrowErrno(err, "watching " + data_dir_);
  }
}

FolderWatch::~FolderWatch() { ::close(inotify_fd_); }

// The close notice tells when a file is written.
bool FolderWatch::MayStillBeWritten(const std::string& /*name*/) const { return true; }

bool FolderWatch::Note(uint32_t mask, std::string_view name) {
  if ((mask & kFolderGoneMask) != 0) {
    throw RunError(kPathNotFound, "watching " + data_dir_ + ": the folder is gone");
  }
  if ((mask & IN_Q_OVERFLOW) != 0) {
    dropped_ = true;
    return true;
  }
  if ((mask & IN_ISDIR) != 0 || !watched_(name)) return false;
  const bool created = (mask & IN_CREATE) != 0;
  if ((mask & IN_MODIFY) != 0 || (created && IsBeingWritten(data_dir_ + "/" + std::string(name)))) {
    NoteWriting(name);
  } else {
    NoteChanged(name);
  }
  return true;
}

bool FolderWatch::ReadNotices() {
  bool noted = false;
  // Aligned as the kernel writes its records.
  alignas(inotify_event) std::array<char, 16 * 1024> buffer;
  for (;;) {
    const ssize_t size = ::read(inotify_fd_, buffer.data(), buffer.size());
    if (size < 0 && errno == EINTR) continue;
    if (size < 0 && errno == EAGAIN) return noted;
    if (size <= 0) ThrowErrno(size < 0 ? errno : EIO, "watching " + data_dir_);
    for (ssize_t at = 0; at < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      const std::string_view name = event->len > 0 ? event->name : "";
      noted = Note(event->mask, name) || noted;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

bool FolderWatch::WaitForNotices(int wait_ms) {
  std::array<pollfd, 2> waits = {pollfd{StopRequestDescriptor(), POLLIN, 0},
                                 pollfd{inotify_fd_, POLLIN, 0}};
  if (::poll(waits.data(), waits.size(), wait_ms) < 0 && errno != EINTR) {
    ThrowErrno(errno, "watching " + data_dir_);
  }
  return (waits[1].revents & POLLIN) != 0 && ReadNotices();
}

}  // namespace qm
