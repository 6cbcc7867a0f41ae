#include "host/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "host/run_error.h"
#include "host/stop_signals.h"

namespace qm {

namespace {

// What makes a change: a file finished writing, renamed in or out, removed.
// A creation is only noted, so that a file still being written is not read.
constexpr uint32_t kChangeMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr uint32_t kFolderGoneMask = IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
}

void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

void Drop(std::vector<std::string>& names, std::string_view name) { std::erase(names, name); }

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
                          kChangeMask | IN_CREATE | IN_DELETE_SELF | IN_ONLYDIR) < 0) {
    const int err = errno;
    ::close(inotify_fd_);
    ThrowErrno(err, "watching " + data_dir_);
  }
}

FolderWatch::~FolderWatch() { ::close(inotify_fd_); }

bool FolderWatch::Note(uint32_t mask, std::string_view name) {
  if ((mask & kFolderGoneMask) != 0) {
    throw RunError(kPathNotFound, "watching " + data_dir_ + ": the folder is gone");
  }
  if ((mask & IN_Q_OVERFLOW) != 0) {
    dropped_ = true;
    return true;
  }
  if ((mask & IN_ISDIR) != 0 || !watched_(name)) return false;
  if ((mask & IN_CREATE) != 0) {
    if (IsBeingWritten(data_dir_ + "/" + std::string(name))) {
      AddOnce(being_written_, name);
    } else {
      AddOnce(changed_, name);
    }
    return true;
  }
  Drop(being_written_, name);
  AddOnce(changed_, name);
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

std::optional<std::vector<std::string>> FolderWatch::WaitForChange(int settle_ms) {
  using Clock = std::chrono::steady_clock;
  std::array<pollfd, 2> waits = {pollfd{StopRequestDescriptor(), POLLIN, 0},
                                 pollfd{inotify_fd_, POLLIN, 0}};
  Clock::time_point settled = Clock::now();
  for (;;) {
    const bool changed = !changed_.empty() || dropped_;
    int timeout_ms = -1;  // nothing to publish, or a file still being written: no time limit
    if (changed && being_written_.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(settled - Clock::now());
      if (left.count() <= 0) break;
      timeout_ms = static_cast<int>(left.count());
    }
    if (StopRequested()) return std::nullopt;
    if (::poll(waits.data(), waits.size(), timeout_ms) < 0 && errno != EINTR) {
      ThrowErrno(errno, "watching " + data_dir_);
    }
    if (StopRequested()) return std::nullopt;
    if ((waits[1].revents & POLLIN) != 0 && ReadNotices()) {
      settled = Clock::now() + std::chrono::milliseconds(settle_ms);
    }
  }
  std::vector<std::string> names = dropped_ ? std::vector<std::string>{} : std::move(changed_);
  changed_.clear();
  dropped_ = false;
  return names;
}

}  // namespace qm
