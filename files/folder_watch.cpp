#include "files/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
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
// A file left open this long since its last write counts as written: its
// writer hangs, or it was cut short by path (truncate) and nobody holds it.
constexpr auto kQuietWriterLimit = std::chrono::seconds(30);

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
}

void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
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
    being_written_.insert_or_assign(std::string(name), Clock::now());
    return true;
  }
  if (!created) being_written_.erase(std::string(name));
  AddOnce(changed_, name);
  return true;
}

bool FolderWatch::ReleaseQuietWriters() {
  const Clock::time_point now = Clock::now();
  const size_t before = being_written_.size();
  std::erase_if(being_written_, [&](const auto& writing) {
    if (now < writing.second + kQuietWriterLimit) return false;
    AddOnce(changed_, writing.first);
    return true;
  });
  return being_written_.size() != before;
}

std::optional<int> FolderWatch::WaitMs(Clock::time_point settled) const {
  const auto until = [](Clock::time_point when) {
    return static_cast<int>(std::max<int64_t>(
        0, std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count()));
  };
  if (!being_written_.empty()) {
    Clock::time_point first_quiet = Clock::time_point::max();
    for (const auto& writing : being_written_) {
      first_quiet = std::min(first_quiet, writing.second + kQuietWriterLimit);
    }
    return until(first_quiet);
  }
  if (changed_.empty() && !dropped_) return -1;
  if (Clock::now() >= settled) return std::nullopt;
  return until(settled);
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
  const auto settle = std::chrono::milliseconds(settle_ms);
  std::array<pollfd, 2> waits = {pollfd{StopRequestDescriptor(), POLLIN, 0},
                                 pollfd{inotify_fd_, POLLIN, 0}};
  Clock::time_point settled = Clock::now();
  for (;;) {
    if (ReleaseQuietWriters()) settled = Clock::now() + settle;
    const std::optional<int> wait_ms = WaitMs(settled);
    if (!wait_ms) break;
    if (StopRequested()) return std::nullopt;
    if (::poll(waits.data(), waits.size(), *wait_ms) < 0 && errno != EINTR) {
      ThrowErrno(errno, "watching " + data_dir_);
    }
    if (StopRequested()) return std::nullopt;
    if ((waits[1].revents & POLLIN) != 0 && ReadNotices()) settled = Clock::now() + settle;
  }
  std::vector<std::string> names = dropped_ ? std::vector<std::string>{} : std::move(changed_);
  changed_.clear();
  dropped_ = false;
  return names;
}

}  // namespace qm
