#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/ascii.h"
#include "base/run_error.h"
#include "files/temporary_files.h"

namespace qm {

namespace {

// No file the program reads is anywhere near this; a bigger one is refused
// as out of memory instead of being read whole.
constexpr size_t kMaxReadBytes = size_t{64} << 20;
constexpr size_t kWriteBufferBytes = size_t{64} << 10;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
}

// Names come from the program and from script/listing data; they are bare
// names inside the data directory, never paths.
void RequireBareName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    throw RunError(kBadFileName, "not a bare file name: " + name);
  }
}

// Retries a system call that a caught signal interrupted.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Closes a descriptor on every way out of a scope.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Calls `visit(name)` for every entry of the folder but "." and "..", read
// from its own open description so that the folder's descriptor stays as it is.
template <typename Visit>
void ForEachEntry(int dir_fd, const std::string& shown_dir, Visit visit) {
  const int fd =
      RetryOnInterrupt([&] { return ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) ThrowErrno(errno, "listing " + shown_dir);
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, "listing " + shown_dir);
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) ThrowErrno(errno, "listing " + shown_dir);
      return;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
}

}  // namespace

// A file being written to a temporary name in the folder (held while this
// lives, see temporary_files.h), or under its own name when `held` is null.
// Writes are buffered; Close renames it over the target. A working file left
// unfinished (abandoned, or a failed write) still takes the name with what
// reached the disk, as a file written in place would; a report's temporary
// file is removed instead, so that its old content stays.
class TemporaryOutputFile final : public OutputFile {
 public:
  TemporaryOutputFile(int dir_fd, int fd, std::unique_ptr<HeldTemporaryName> held,
                      std::string target, std::string where, bool is_report)
      : dir_fd_(dir_fd),
        fd_(fd),
        held_(std::move(held)),
        temp_(held_ ? held_->name() : target),
        target_(std::move(target)),
        where_(std::move(where)),
        is_report_(is_report) {}

  ~TemporaryOutputFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
      GiveUp();
    } else if (finished_ && !InPlace()) {
      ::unlinkat(dir_fd_, temp_.c_str(), 0);  // finished, never given its name
    }
  }

  TemporaryOutputFile(const TemporaryOutputFile&) = delete;
  TemporaryOutputFile& operator=(const TemporaryOutputFile&) = delete;

  void Write(std::string_view bytes) override {
    if (fd_ < 0) return;
    if (bytes.size() >= kWriteBufferBytes) {
      // A whole file in one piece goes out as it is, without a copy.
      Flush();
      WriteOut(bytes);
      return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kWriteBufferBytes) Flush();
  }

  void Close() override {
    if (Finish()) TakeName();
  }

  // Writes out the buffer and, for a report, has the disk start writing the
  // file without waiting for it, so that Finish later finds it mostly done.
  void StartWriteBack() {
    if (fd_ < 0) return;
    Flush();
    // Only a hint: a failure to write shows in Finish's fsync.
    if (is_report_) (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  // Writes out the buffer and closes the temporary file (flushed to the disk
  // first for a report) with the permissions of the file it is to replace;
  // false when it was closed before.
  bool Finish() {
    if (fd_ < 0) return false;
    Flush();
    KeepTargetsPermissions();
    if (is_report_ && ::fsync(fd_) != 0) CloseAndThrow(errno);
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) {
      const int err = errno;
      GiveUp();
      ThrowErrno(err, "writing " + where_);
    }
    finished_ = true;
    return true;
  }

  // The finished file takes the target's name.
  void TakeName() {
    finished_ = false;
    if (InPlace()) return;
    if (::renameat(dir_fd_, temp_.c_str(), dir_fd_, target_.c_str()) != 0) {
      const int err = errno;
      ::unlinkat(dir_fd_, temp_.c_str(), 0);
      ThrowErrno(err, "writing " + where_);
    }
  }

 private:
  void Flush() {
    WriteOut(buffer_);
    buffer_.clear();
  }

  void WriteOut(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        CloseAndThrow(errno);
      }
      done += static_cast<size_t>(n);
    }
  }

  [[noreturn]] void CloseAndThrow(int err) {
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    GiveUp();
    ThrowErrno(err, "writing " + where_);
  }

  // A file created under its own name, because nothing held it.
  bool InPlace() const { return temp_ == target_; }

  // A file that replaces a regular file gets its permissions, so that a
  // report the user made readable to a web server stays readable. A file
  // system without permissions (FAT) refuses, and the content is what counts.
  void KeepTargetsPermissions() const {
    struct stat st;
    if (InPlace() || ::fstatat(dir_fd_, target_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      return;
    }
    static_cast<void>(::fchmod(fd_, st.st_mode & 0777));
  }

  // The temporary file once it is closed unfinished.
  void GiveUp() const {
    if (InPlace()) return;  // what reached the disk stays, as for a replaced name
    if (is_report_ || ::renameat(dir_fd_, temp_.c_str(), dir_fd_, target_.c_str()) != 0) {
      ::unlinkat(dir_fd_, temp_.c_str(), 0);
    }
  }

  int dir_fd_;
  int fd_;
  std::unique_ptr<HeldTemporaryName> held_;
  std::string temp_;
  std::string target_;
  std::string where_;  // the target and its folder, for messages
  bool is_report_;
  bool finished_ = false;  // closed, waiting for TakeName
  std::string buffer_;
};

namespace {

// The process id in a name of the temporary files' form, or 0.
pid_t TemporaryFileOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
  name = name.substr(kTemporaryPrefix.size(),
                     name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  const size_t separator = name.find('_');
  if (separator == std::string_view::npos || separator == 0 || separator + 1 == name.size()) {
    return 0;
  }
  const auto all_digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!all_digits(name.substr(0, separator)) || !all_digits(name.substr(separator + 1))) return 0;
  pid_t pid = 0;
  const auto [end, err] = std::from_chars(name.data(), name.data() + separator, pid);
  return err == std::errc() && end == name.data() + separator ? pid : 0;
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Why an entry that is no regular file cannot be read as one, in the words
// of the system's messages.
std::string NotAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Is a device, not a file";
}

std::string TooLargeReason() {
  return "File too large: over " + std::to_string(kMaxReadBytes >> 20) + " MiB";
}

// Reads a whole regular file from an open descriptor, which it closes;
// `where` names it in errors. With `cut_after` a file longer than that is
// read only up to one byte past it, no error.
std::string ReadWhole(int fd, const std::string& where, size_t cut_after = 0) {
  FdGuard guard(fd);
  if (fd < 0) ThrowErrno(errno, "reading " + where);
  struct stat st;
  if (::fstat(fd, &st) != 0) ThrowErrno(errno, "reading " + where);
  if (!S_ISREG(st.st_mode)) {
    throw RunError(kPathFileAccessError, "reading " + where, NotAFileReason(st.st_mode));
  }
  const size_t limit = cut_after != 0 ? cut_after : kMaxReadBytes;
  if (cut_after == 0 && static_cast<uint64_t>(st.st_size) > limit) {
    throw RunError(kOutOfMemory, "reading " + where, TooLargeReason());
  }

  // One byte of room beyond the known size: a regular file reads short only
  // at its end, so one read that leaves room to spare finds the end too. A
  // file that grew meanwhile fills the room and is read on.
  std::string bytes(std::min(static_cast<size_t>(st.st_size), limit) + 1, '\0');
  size_t size = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "reading " + where);
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
    if (size > limit) {
      if (cut_after != 0) break;
      throw RunError(kOutOfMemory, "reading " + where, TooLargeReason());
    }
    if (size < bytes.size()) break;  // a short read: the end
    bytes.resize(std::min(bytes.size() * 2, limit + 1));
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace

DataFiles::DataFiles(std::string data_dir, const ShownNameRule* listed_kind)
    : data_dir_(std::move(data_dir)), listed_kind_(listed_kind) {
  dir_fd_ = RetryOnInterrupt(
      [&] { return ::open(data_dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dir_fd_ < 0) ThrowErrno(errno, "opening " + data_dir_);
}

DataFiles::~DataFiles() {
  if (dir_fd_ >= 0) ::close(dir_fd_);
}

std::string DataFiles::CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) ThrowErrno(errno, "reading the working directory");
  std::string path(cwd);
  std::free(cwd);
  return path;
}

void DataFiles::CreateFolders(const std::string& path) {
  // Every folder from the top down; one that is there already is passed over.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (!folder.empty() && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      ThrowErrno(errno, "creating the folder " + folder);
    }
    if (end == std::string::npos) break;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ThrowErrno(errno, "creating the folder " + path);
  if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR, "creating the folder " + path);
}

std::string DataFiles::BytesWrittenBy(const std::function<void(const std::string& path)>& write) {
  FdGuard memory(::memfd_create("quillmark-output", MFD_CLOEXEC));
  if (memory.get() < 0) ThrowErrno(errno, "making a file in memory");
  write("/proc/self/fd/" + std::to_string(memory.get()));
  // A second descriptor of the same open file, still at its start: the
  // library wrote through a file of its own.
  return ReadWhole(::dup(memory.get()), "a file made in memory");
}

std::string DataFiles::RealDir() const {
  char* real = ::realpath(data_dir_.c_str(), nullptr);
  if (real == nullptr) return data_dir_;
  std::string path(real);
  std::free(real);
  return path;
}

bool DataFiles::LockFolder() {
  if (RetryOnInterrupt([&] { return ::flock(dir_fd_, LOCK_EX | LOCK_NB); }) == 0) return true;
  return errno != EWOULDBLOCK;
}

std::vector<std::string> DataFiles::ListShownFiles() { return IndexShownFiles(); }

std::vector<std::string> DataFiles::IndexShownFiles() const {
  std::vector<std::string> disk_names;
  if (listed_kind_ != nullptr) {
    ForEachEntry(dir_fd_, data_dir_, [&](std::string_view name) {
      if (!listed_kind_->Holds(name)) return;
      // Only the entry's type is looked at: a device, pipe or huge file
      // among the names is never opened here.
      const std::string disk_name(name);
      struct stat st;
      if (::fstatat(dir_fd_, disk_name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
      disk_names.push_back(disk_name);
    });
  }
  std::vector<std::string> shown =
      disk_names.empty() ? std::vector<std::string>() : listed_kind_->ShownNames(disk_names);
  shown_.clear();
  listed_ = true;
  for (size_t i = 0; i < shown.size(); ++i) shown_.emplace(shown[i], std::move(disk_names[i]));
  std::sort(shown.begin(), shown.end());
  return shown;
}

const std::unordered_map<std::string, std::string>& DataFiles::ShownFiles() const {
  if (!listed_) IndexShownFiles();
  return shown_;
}

// Every file of the listed kind has its shown name in the index, so a name in
// any case finds its file there. Another name is looked for as it stands, then
// in any case (the first of several byte by byte, whatever the folder's order).
std::string DataFiles::UsersDiskName(const std::string& name) const {
  RequireBareName(name);
  if (listed_kind_ != nullptr && listed_kind_->Holds(name)) {
    const auto& shown = ShownFiles();
    const auto found = shown.find(AsciiUpper(name));
    return found == shown.end() ? name : found->second;
  }
  struct stat st;
  if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return name;
  }
  std::string match;
  ForEachEntry(dir_fd_, data_dir_, [&](std::string_view entry) {
    if (EqualsNoCase(entry, name) && (match.empty() || entry < match)) match = entry;
  });
  return match.empty() ? name : match;
}

bool DataFiles::UsersFileExists(const std::string& name) const {
  return Exists(UsersDiskName(name));
}

std::string DataFiles::ReadUsersFile(const std::string& name) const {
  const std::string disk_name = UsersDiskName(name);
  // Non-blocking, so that a pipe in place of a file cannot hang the open.
  const int fd = RetryOnInterrupt(
      [&] { return ::openat(dir_fd_, disk_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  return ReadOpened(fd, disk_name);
}

std::string DataFiles::ReadUsersFileUpTo(const std::string& name, size_t max_bytes) const {
  RequireBareName(name);
  const int fd = RetryOnInterrupt(
      [&] { return ::openat(dir_fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  return ReadWhole(fd, name + " in " + data_dir_, max_bytes);
}

std::vector<std::string> DataFiles::ListOtherFiles() const {
  std::vector<std::string> names;
  ForEachEntry(dir_fd_, data_dir_, [&](std::string_view name) {
    if (listed_kind_ != nullptr && listed_kind_->Holds(name)) return;
    // As for the listed files, only the entry's type is looked at here.
    const std::string file_name(name);
    struct stat st;
    if (::fstatat(dir_fd_, file_name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(file_name);
    }
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::string DataFiles::ReadAll(const std::string& name) const {
  RequireBareName(name);
  const int fd = RetryOnInterrupt([&] {
    return ::openat(dir_fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  });
  return ReadOpened(fd, name);
}

std::string DataFiles::ReadOpened(int fd, const std::string& name) const {
  return ReadWhole(fd, name + " in " + data_dir_);
}

std::unique_ptr<TemporaryOutputFile> DataFiles::CreateTemporary(const std::string& name,
                                                                bool is_report) const {
  RequireBareName(name);
  const std::string where = name + " in " + data_dir_;
  for (int attempt = 0;; ++attempt) {
    // Held before the file is there, so that a signal finds it from its start.
    auto held = std::make_unique<HeldTemporaryName>(dir_fd_, where);
    const int fd = RetryOnInterrupt([&] {
      return ::openat(dir_fd_, held->name().c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
    if (fd >= 0) {
      return std::make_unique<TemporaryOutputFile>(dir_fd_, fd, std::move(held), name, where,
                                                   is_report);
    }
    if (errno != EEXIST || attempt >= 100) ThrowErrno(errno, "writing " + where);
  }
}

std::unique_ptr<OutputFile> DataFiles::Create(const std::string& name) const {
  RequireBareName(name);
  // A name that nothing holds is created in place, exclusively, so never
  // through a link or into a pipe: the race files of a fresh run are, which
  // saves a rename each. A name that is taken, by anything, is replaced.
  const int fd = RetryOnInterrupt([&] {
    return ::openat(dir_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
  });
  if (fd >= 0) {
    return std::make_unique<TemporaryOutputFile>(dir_fd_, fd, nullptr, name,
                                                 name + " in " + data_dir_, false);
  }
  return CreateTemporary(name, false);
}

std::unique_ptr<OutputFile> DataFiles::CreateReplacing(const std::string& name) const {
  return CreateTemporary(name, true);
}

void DataFiles::ReplaceTogether(const std::vector<NamedBytes>& files) const {
  Replacements replacements(*this);
  for (const NamedBytes& file : files) replacements.Stage(file);
  replacements.TakeNames();
}

DataFiles::Replacements::Replacements(const DataFiles& folder) : folder_(folder) {}

// A staged file never given its name is removed by its own destructor.
DataFiles::Replacements::~Replacements() = default;

void DataFiles::Replacements::Stage(const NamedBytes& file) {
  staged_.push_back(folder_.CreateTemporary(file.name, true));
  names_.push_back(file.name);
  staged_.back()->Write(file.bytes);
  staged_.back()->StartWriteBack();
}

void DataFiles::Replacements::TakeNames() {
  // Flushed together: the disk writes them side by side, and one commit of
  // the file system's journal can hold them all.
  for (const auto& file : staged_) file->Finish();
  // A directory cannot be replaced by a file: found before any name is taken.
  for (const std::string& name : names_) {
    struct stat st;
    if (::fstatat(folder_.dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode)) {
      ThrowErrno(EISDIR, "writing " + name + " in " + folder_.data_dir_);
    }
  }
  for (const auto& file : staged_) file->TakeName();
  staged_.clear();
  names_.clear();
}

bool DataFiles::IsSameFolder(const DataFiles& other) const {
  struct stat mine;
  struct stat theirs;
  return ::fstat(dir_fd_, &mine) == 0 && ::fstat(other.dir_fd_, &theirs) == 0 &&
         mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool DataFiles::Exists(const std::string& name) const {
  RequireBareName(name);
  struct stat st;
  if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowErrno(errno, "looking at " + name + " in " + data_dir_);
}

void DataFiles::Remove(const std::string& name) const {
  RequireBareName(name);
  if (::unlinkat(dir_fd_, name.c_str(), 0) != 0) {
    ThrowErrno(errno, "removing " + name + " in " + data_dir_);
  }
}

void DataFiles::RemoveIfExists(const std::string& name) const {
  RequireBareName(name);
  if (::unlinkat(dir_fd_, name.c_str(), 0) == 0 || errno == ENOENT) return;
  const int err = errno;
  // A read-only file system refuses before it looks the name up: a name that
  // is not there is no failure.
  if (err == EROFS && !Exists(name)) return;
  ThrowErrno(err, "removing " + name + " in " + data_dir_);
}

void DataFiles::RemoveStaleTemporaryFiles() const {
  std::vector<std::string> stale;
  ForEachEntry(dir_fd_, data_dir_, [&](std::string_view name) {
    const pid_t owner = TemporaryFileOwner(name);
    if (owner > 0 && (owner == ::getpid() || ProcessIsGone(owner))) stale.emplace_back(name);
  });
  for (const std::string& name : stale) RemoveIfExists(name);
}

}  // namespace qm
