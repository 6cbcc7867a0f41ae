// What the file layer's common part (files.cpp) shares with its system's part
// (files_posix.cpp or files_windows.cpp). Only files/ includes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// A file being written to a temporary name in the folder, or under its own
// name, its writes buffered here; the system's part writes them out, flushes
// and closes it and gives it its name.
class TemporaryOutputFile : public OutputFile {
 public:
  void Write(std::string_view bytes) final;

  // Writes out the buffer and, for a report, has the disk start writing the
  // file without waiting for it, so that Finish later finds it mostly done.
  virtual void StartWriteBack() = 0;
  // Writes out the buffer and closes the file (flushed to the disk first for
  // a report); false when it was closed before.
  virtual bool Finish() = 0;
  // The finished file takes the target's name.
  virtual void TakeName() = 0;

 protected:
  virtual bool IsOpen() const = 0;
  // Writes all of `bytes` to the file, or closes it and throws.
  virtual void WriteOut(std::string_view bytes) = 0;
  void Flush();
  void DropBuffer() { buffer_.clear(); }

 private:
  std::string buffer_;
};

}  // namespace qm
