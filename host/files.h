// The file layer: every file the program reads, writes or removes at run time
// goes through here. Names are bare names inside the data directory; they are
// matched without regard to case, so an existing week01.stn opens as
// WEEK01.STN. Every failure is thrown as a RunError with its error code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A file open for writing. Bytes are written as they stand (callers add CR LF).
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Flushes and closes; a failure (disk full, I/O error) is thrown here or
  // from Write. After Close further calls do nothing.
  virtual void Close() = 0;
};

class DataFiles {
 public:
  // `data_dir` is an absolute directory path without a trailing "/".
  explicit DataFiles(std::string data_dir);

  // The absolute path of the working directory, as the program was started in.
  static std::string CurrentDirectory();

  const std::string& DataDir() const { return data_dir_; }

  // The shown base names of the standings files (regular files whose
  // extension is .STN in any case), sorted byte by byte, at most `max_count`.
  // A name longer than 8 characters, or one that DOS could not show, gets a
  // unique alias (first six characters, "~", a digit); opening alias + ".STN"
  // opens that file. Refreshes the alias table.
  std::vector<std::string> ListStandingsFiles(size_t max_count);

  // Reads a whole file. Missing: 53.
  std::string ReadAll(const std::string& name) const;
  // Creates the file, or empties it when it exists (an existing file of
  // another case is reused).
  std::unique_ptr<OutputFile> Create(const std::string& name) const;
  // Like Create, but the content replaces the old file only when Close
  // succeeds: it is written to a temporary name first and renamed over it.
  // A failed write leaves the old file as it was and no partial file.
  std::unique_ptr<OutputFile> CreateReplacing(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Removes the file. Missing: 53.
  void Remove(const std::string& name) const;
  // Removes the file when it exists ("if exist NAME del NAME").
  void RemoveIfExists(const std::string& name) const;

 private:
  std::string Resolve(const std::string& name) const;  // full path on disk
  std::string data_dir_;
  std::vector<std::pair<std::string, std::string>> aliases_;  // shown, on disk
};

}  // namespace qm
