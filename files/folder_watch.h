// Waiting for files of a folder to change: the system's notices (inotify on
// Linux, ReadDirectoryChangesW on Windows) and a stop request wake the wait,
// nothing else, so an idle watch uses no processor time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"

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
  // watched file still open for writing (written to, or created, since it was
  // last closed; a file linked in is complete at once, and one left open for
  // 30 seconds without a write counts as written). Returns the changed names
  // in the order first seen, empty when the kernel dropped notices and the
  // names are not known; none when a stop was requested (CatchStopSignals).
  // Throws RunError when the folder itself was removed.
  std::optional<std::vector<std::string>> WaitForChange(int settle_ms);

 private:
  using Clock = std::chrono::steady_clock;

  // The system's part: waits up to `wait_ms` (-1: no limit) for notices or a
  // stop request and takes the notices queued; true when one was of a
  // watched name (or the system dropped some).
  bool WaitForNotices(int wait_ms);
  // The system's part: true while a file noted as being written may still be
  // open for writing without a notice telling when it closes.
  bool MayStillBeWritten(const std::string& name) const;

  // A watched name being written, or one that changed.
  void NoteWriting(std::string_view name);
  void NoteChanged(std::string_view name);
  // Counts the files left open too long without a write, and the ones no
  // longer open for writing, as written; true when there were any.
  bool ReleaseQuietWriters();
  // How long to wait for notices: -1 without a time limit; none when the
  // changes can be given out now.
  std::optional<int> WaitMs(Clock::time_point settled) const;

  std::string data_dir_;
  NameFilter watched_;
  std::vector<std::string> changed_;
  // The files being written, by name, and when the last notice of each came.
  std::map<std::string, Clock::time_point> being_written_;
  bool dropped_ = false;
#ifdef _WIN32
  struct SystemWatch;
  void StartReading();
  bool NoteAction(unsigned long action, const std::string& name);
  std::wstring folder_path_;  // the system's form, ending in a separator
  std::unique_ptr<SystemWatch> system_;
#else
  // Takes the notices queued; true when one was of a watched name (or the
  // kernel dropped some).
  bool ReadNotices();
  bool Note(uint32_t mask, std::string_view name);
  int inotify_fd_ = -1;
#endif
};

}  // namespace qm
