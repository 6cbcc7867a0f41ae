// Waiting for files of a folder to change: the kernel's notices (inotify) and
// a stop request wake the wait, nothing else, so an idle watch uses no
// processor time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace qm {

class FolderWatch {
 public:
  // Which names of the folder matter; every other change is not looked at.
  using NameFilter = std::function<bool(std::string_view name)>;

  // Starts noting the changes of the folder `files` holds open. Throws
  // RunError when the system refuses a watch (its limit of watches reached).
  FolderWatch(const DataFiles& files, NameFilter watched);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Blocks until a watched name was closed after writing, renamed in or out
  // or removed, and then `settle_ms` passed with no other such change and no
  // watched file created meanwhile still open for its first writing (a file
  // linked in counts as complete at once). Returns the changed names in the
  // order first seen, empty when the kernel dropped notices and the names are
  // not known; none when a stop was requested (CatchStopSignals). Throws
  // RunError when the folder itself was removed.
  std::optional<std::vector<std::string>> WaitForChange(int settle_ms);

 private:
  // Takes the notices queued; true when one was of a watched name (or the
  // kernel dropped some).
  bool ReadNotices();
  bool Note(uint32_t mask, std::string_view name);

  std::string data_dir_;
  NameFilter watched_;
  int inotify_fd_ = -1;
  std::vector<std::string> changed_;
  std::vector<std::string> being_written_;
  bool dropped_ = false;
};

}  // namespace qm
