// What the file layer's common part (files.cpp) shares with its system's part
// (files_posix.cpp or files_windows.cpp). Only files/ includes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/run_error.h"
#include "files/files.h"
#include "files/temporary_files.h"

namespace qm {

// No file the program reads is anywhere near this; a bigger one is refused
// as out of memory instead of being read whole.
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;
inline constexpr size_t kWriteBufferBytes = size_t{64} << 10;

// Names come from the program and from script/listing data; they are bare
// names inside the data directory, never paths: RunError 64 otherwise.
void RequireBareName(const std::string& name);

// The process id in a name of the temporary files' form, or 0.
unsigned long TemporaryFileOwner(std::string_view name);

// The system's part of the temporary files: this process's number, and the
// removal of a file of the folder by name. Both are async-signal-safe.
unsigned long ThisProcessNumber() noexcept;
void RemoveFileIn(TemporaryFolder folder, const char* name) noexcept;

// True for a temporary file's owner that is this process or one that no
// longer runs: its files are stale.
bool TemporaryOwnerIsGone(unsigned long owner);

#ifdef _WIN32
// True for an entry the program's own files are never reached through: a
// reparse point that stands for another name (a symbolic link, a junction).
// Other reparse points (a cloud file's placeholder, a deduplicated file) hold
// their file's own content.
bool IsNameSurrogate(unsigned long attributes, unsigned long reparse_tag);
#endif

// The reason given for a file over kMaxReadBytes.
std::string TooLargeReason();

// Reads a regular file of `known_size` bytes by `read_some` (bytes read into
// the room given, 0 at the end; it throws its own failures). One byte of room
// beyond the known size: a regular file reads short only at its end, so one
// read that leaves room to spare finds the end too, and a file that grew
// meanwhile fills the room and is read on. Over kMaxReadBytes: RunError 7,
// naming `where`; with `cut_after`, a longer file is read only up to one byte
// past it, no error.
std::string ReadKnownSize(size_t known_size, size_t cut_after, const std::string& where,
                          const std::function<size_t(char* room, size_t room_size)>& read_some);

// A file being written to a temporary name in the folder (held while it
// lives, see temporary_files.h), or under its own name (`in_place`), its
// writes buffered; Close renames it over the target. A working file left
// unfinished (abandoned, or a failed write) still takes the name with what
// reached the disk, as a file written in place would; a report's temporary
// file is removed instead, so that its old content stays. The system's part
// does the system calls, each answering 0 or the system's error number.
class TemporaryOutputFile : public OutputFile {
 public:
  void Write(std::string_view bytes) final;
  void Close() final;

  // Writes out the buffer and, for a report, has the disk start writing the
  // file without waiting for it, so that Finish later finds it mostly done.
  void StartWriteBack();
  // Writes out the buffer and closes the file (flushed to the disk first for
  // a report); false when it was closed before.
  bool Finish();
  // The finished file takes the target's name.
  void TakeName();

 protected:
  TemporaryOutputFile(bool in_place, bool is_report, std::string where)
      : in_place_(in_place), is_report_(is_report), where_(std::move(where)) {}
  // For the system's destructor: an open file is closed and given up, a
  // finished one never given its name removed.
  void Abandon() noexcept;

  virtual bool IsOpen() const = 0;
  virtual unsigned long WriteAll(std::string_view bytes) = 0;
  // Only a hint: a failure to write shows in SyncToDisk.
  virtual void HintWriteBack() = 0;
  // Before the file is closed: what it takes over from the file it replaces.
  virtual void KeepTargetsMetadata() = 0;
  virtual unsigned long SyncToDisk() = 0;
  // Closes the file, which is no longer open then, whatever the answer.
  virtual unsigned long CloseFile() = 0;
  virtual unsigned long RenameOverTarget() = 0;
  virtual void RemoveTemporary() = 0;
  virtual RunError ErrorOf(unsigned long error, const std::string& what) const = 0;

 private:
  void Flush();
  void WriteOrThrow(std::string_view bytes);
  [[noreturn]] void CloseAndThrow(unsigned long error);
  // The temporary file once it is closed unfinished.
  void GiveUp();

  bool in_place_;
  bool is_report_;
  std::string where_;      // the target and its folder, for messages
  bool finished_ = false;  // closed, waiting for TakeName
  std::string buffer_;
};

}  // namespace qm
