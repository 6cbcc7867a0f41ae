// The file layer: every file the program reads, writes or removes at run time
// goes through here. Names are bare names inside the data directory, which is
// held open from the start, so every file is reached through the same folder
// even when it is renamed meanwhile.
//
// Two kinds of names: the files the user gives (standings files, settings)
// are matched without regard to case (an existing week01.stn opens as
// WEEK01.STN), a file of the listed kind also by the shown name a listing
// gave it.
// The files the program names itself (working files, reports) are read,
// written and removed under their exact names only, never through a link. Every failure is thrown
// as a RunError with its error code.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A file's name in the data directory and its whole content.
struct NamedBytes {
  std::string name;
  std::string bytes;
};

class TemporaryOutputFile;

// The separator of the system's paths, and every character a path given to
// the program may separate its folders with.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

// True when two names of a folder's files are one name to a user who gives
// them in any case: ASCII letters match in either case on Linux; on Windows
// the names match as the system's own file names do (CompareStringOrdinal).
bool SameFileName(std::string_view a, std::string_view b);

// A file a user names by its path, not in a season folder (the automation
// mode's script, and the shots and grids its steps write): opened by the C
// library with a UTF-8 path on every system; null when it cannot be.
std::FILE* OpenPath(const std::string& path, const char* mode);
// Writes `bytes` to a fresh file beside `path` and renames it over the path,
// so that a failed write leaves whatever had the name as it was; false when
// the file could not be written.
bool ReplacePath(const std::string& path, std::string_view bytes);

// A kind of the user's files that a listing shows under names of its own
// (discovery/standings_listing.h: the standings files). The layer above says
// which names are of the kind and what each is shown as; the folder keeps the
// last listing, so that reading a shown name reads its file.
class ShownNameRule {
 public:
  virtual ~ShownNameRule() = default;
  // True for a file name of the kind.
  virtual bool Holds(std::string_view name) const = 0;
  // The shown names of `disk_names` (files of the kind), one each, all
  // different and in upper case, in the same order.
  virtual std::vector<std::string> ShownNames(const std::vector<std::string>& disk_names) const = 0;
};

class DataFiles {
 public:
  // Opens the directory `data_dir` (a path without a trailing "/", kept for
  // messages), its files of `listed_kind` (none when null; it outlives this)
  // listed under their shown names. Throws RunError when it cannot be opened
  // as a directory.
  explicit DataFiles(std::string data_dir, const ShownNameRule* listed_kind = nullptr);
  ~DataFiles();
  DataFiles(const DataFiles&) = delete;
  DataFiles& operator=(const DataFiles&) = delete;

  // The absolute path of the working directory, as the program was started in.
  static std::string CurrentDirectory();

  // The absolute path of the folder `dir` (the working directory's when
  // empty), in the system's own form and without a separator at its end.
  static std::string AbsolutePath(const std::string& dir);

  // Creates the directory `path` and every missing folder above it; an
  // existing directory is left as it is.
  static void CreateFolders(const std::string& path);

  // The bytes of a file that a library writes itself by name: `write` makes
  // the file at the path it is given, a file that lives in memory only and is
  // gone when this returns.
  static std::string BytesWrittenBy(const std::function<void(const std::string& path)>& write);

  const std::string& DataDir() const { return data_dir_; }
  // The folder's path as the system resolves it now, every link, "." and
  // ".." taken out ("/league/2026/." -> "/league/2026"); the path it was
  // opened by when that cannot be found.
  std::string RealDir() const;
#ifdef _WIN32
  // The folder's path for the system: "\\?\" form, ending in a separator.
  const std::wstring& SystemDir() const { return system_dir_; }
#endif

  // Takes an exclusive lock on the folder, held while this object lives; it
  // leaves no file behind. False when another process holds it. A folder on a
  // file system without locks counts as locked by this process.
  bool LockFolder();

  // The shown names of the files of the listed kind (regular files, links to
  // them too), sorted byte by byte; none without a kind. Refreshes the index
  // of shown names.
  std::vector<std::string> ListShownFiles();
  // The last listing's index: shown name -> name on disk (listed now when
  // nothing was listed before).
  const std::unordered_map<std::string, std::string>& ShownFiles() const;
  // The name on disk of a file the user gives: a file of the listed kind by
  // its shown name in any case, another by its name as it stands, else in
  // any case; the name itself when nothing matches.
  std::string UsersDiskName(const std::string& name) const;

  // Reads a whole file the user gives, by its name in any case (the exact
  // one first), a file of the listed kind also by its shown name; links to
  // files are followed. Missing: 53; not a regular file: 75.
  std::string ReadUsersFile(const std::string& name) const;
  // True when a file the user gives is there, in any case.
  bool UsersFileExists(const std::string& name) const;
  // The regular files of the folder (links to them too) other than files of
  // the listed kind, by their names on disk, sorted byte by byte.
  std::vector<std::string> ListOtherFiles() const;
  // Reads a file by its exact name on disk, links followed, but never more
  // than `max_bytes` + 1 bytes: a longer file shows as longer than the limit
  // without being read whole. Missing: 53; not a regular file: 75.
  std::string ReadUsersFileUpTo(const std::string& name, size_t max_bytes) const;
  // Reads a whole file of the program's own. Missing: 53; a link or anything
  // but a regular file: 75.
  std::string ReadAll(const std::string& name) const;

  // A working file: created exclusively under its name when nothing holds
  // it, else written to a fresh temporary file that replaces the name on
  // Close (a link, pipe or file of that name is replaced, never written
  // through; a regular file's permissions are kept). Left unfinished (abandoned, or a write
  // failed), what reached the disk still stands under the name, as with a file written in place.
  std::unique_ptr<OutputFile> Create(const std::string& name) const;
  // A report: like Create, but the content is flushed to the disk before it
  // replaces the old file, and only when Close succeeds; left unfinished it
  // leaves the old file as it was and no partial file.
  std::unique_ptr<OutputFile> CreateReplacing(const std::string& name) const;
  // Reports replaced together: every file is written in full and flushed to
  // the disk under a temporary name first, and only when all of them are
  // there do they take their names. A failure before that (a full disk, a
  // directory under one of the names) leaves every old file as it was and no
  // temporary file.
  void ReplaceTogether(const std::vector<NamedBytes>& files) const;

  // Reports replaced together, given one by one as they are ready: each is
  // written in full under a temporary name when it is staged (the disk starts
  // writing it then), and TakeNames flushes them all to the disk and then
  // gives them their names. Dropped before that (a failure), it leaves every
  // old file as it was and no temporary file.
  class Replacements {
   public:
    explicit Replacements(const DataFiles& folder);
    ~Replacements();
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    void Stage(const NamedBytes& file);
    // A directory under one of the names: thrown before any name is taken.
    void TakeNames();

   private:
    const DataFiles& folder_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<TemporaryOutputFile>> staged_;
  };
  // True when both hold the same folder open, under whatever paths.
  bool IsSameFolder(const DataFiles& other) const;
  // True when the folder holds an entry of exactly this name.
  bool Exists(const std::string& name) const;
  // The names of every entry of the folder, in no order, from one listing.
  std::vector<std::string> EntryNames() const;
  // Removes the entry. Missing: 53.
  void Remove(const std::string& name) const;
  // Removes the entry when it exists ("if exist NAME del NAME"); a name that
  // is not there is no error, on a read-only file system too.
  void RemoveIfExists(const std::string& name) const;
  // Removes the temporary files that a run of the program killed while saving
  // left behind: those of this process and of processes no longer running.
  void RemoveStaleTemporaryFiles() const;

 private:
  std::unique_ptr<TemporaryOutputFile> CreateTemporary(const std::string& name,
                                                       bool is_report) const;
  std::vector<std::string> IndexShownFiles() const;

  // The system's part of the listings: calls `visit` for every entry of the
  // folder but "." and "..".
  void VisitEntries(const std::function<void(std::string_view name)>& visit) const;
  // True for a regular file, or a link to one; only its kind is looked at.
  bool IsRegularFile(const std::string& name) const;
  // True unless the folder surely holds no entry of exactly this name.
  bool MayHoldEntry(const std::string& name) const;
  // True for a directory (not a link to one).
  bool IsDirectory(const std::string& name) const;

  std::string data_dir_;
#ifdef _WIN32
  std::wstring system_dir_;
  void* dir_handle_ = nullptr;   // held without delete sharing
  void* lock_handle_ = nullptr;  // the lock file, from LockFolder on
#else
  int dir_fd_ = -1;
#endif
  const ShownNameRule* listed_kind_;
  // Shown name -> the name on disk, from the last listing (made on the first
  // read when nothing was listed before).
  mutable std::unordered_map<std::string, std::string> shown_;
  mutable bool listed_ = false;
};

}  // namespace qm
