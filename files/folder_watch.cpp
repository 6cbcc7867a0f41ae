#include "files/folder_watch.h"

#include <algorithm>
#include <chrono>

#include "files/stop_signals.h"

namespace qm {

namespace {

// A file left open this long since its last write counts as written: its
// writer hangs, or it was cut short by path (truncate) and nobody holds it.
constexpr auto kQuietWriterLimit = std::chrono::seconds(30);
#ifdef _WIN32
// Windows tells of no file closed after writing: the files being written are
// looked at this often.
constexpr auto kWriterCheck = std::chrono::milliseconds(200);
#else
constexpr auto kWriterCheck = kQuietWriterLimit;  // the kernel tells
#endif

void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

void FolderWatch::NoteWriting(std::string_view name) {
  being_written_.insert_or_assign(std::string(name), Clock::now());
}

void FolderWatch::NoteChanged(std::string_view name) {
  being_written_.erase(std::string(name));
  AddOnce(changed_, name);
}

bool FolderWatch::ReleaseQuietWriters() {
  const Clock::time_point now = Clock::now();
  const size_t before = being_written_.size();
  std::erase_if(being_written_, [&](const auto& writing) {
    if (now < writing.second + kQuietWriterLimit && MayStillBeWritten(writing.first)) return false;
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
    Clock::time_point first_quiet = Clock::now() + kWriterCheck;
    for (const auto& writing : being_written_) {
      first_quiet = std::min(first_quiet, writing.second + kQuietWriterLimit);
    }
    return until(first_quiet);
  }
  if (changed_.empty() && !dropped_) return -1;
  if (Clock::now() >= settled) return std::nullopt;
  return until(settled);
}

std::optional<std::vector<std::string>> FolderWatch::WaitForChange(int settle_ms) {
  const auto settle = std::chrono::milliseconds(settle_ms);
  Clock::time_point settled = Clock::now();
  for (;;) {
    if (ReleaseQuietWriters()) settled = Clock::now() + settle;
    const std::optional<int> wait_ms = WaitMs(settled);
    if (!wait_ms) break;
    if (StopRequested()) return std::nullopt;
    const bool noted = WaitForNotices(*wait_ms);
    if (StopRequested()) return std::nullopt;
    if (noted) settled = Clock::now() + settle;
  }
  std::vector<std::string> names = dropped_ ? std::vector<std::string>{} : std::move(changed_);
  changed_.clear();
  dropped_ = false;
  return names;
}

}  // namespace qm
