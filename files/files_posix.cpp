// The file layer on Linux: the folder is held open as a descriptor, and every
// file is reached relative to it (openat, renameat, unlinkat).
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/ascii.h"
#include "base/run_error.h"
#include "files/files_platform.h"
#include "files/temporary_files.h"

namespace qm {

namespace {

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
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

// Why an entry that is no regular file cannot be read as one, in the words
// of the system's messages.
std::string NotAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Is a device, not a file";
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
  return ReadKnownSize(std::min(static_cast<size_t>(st.st_size), limit), cut_after, where,
                       [&](char* room, size_t room_size) {
                         for (;;) {
                           const ssize_t n = ::read(fd, room, room_size);
                           if (n >= 0) return static_cast<size_t>(n);
                           if (errno != EINTR) ThrowErrno(errno, "reading " + where);
                         }
                       });
}

}  // namespace

// A file being written through a descriptor; the names are relative to the
// folder's descriptor.
class PosixOutputFile final : public TemporaryOutputFile {
 public:
  PosixOutputFile(int dir_fd, int fd, std::unique_ptr<HeldTemporaryName> held, std::string target,
                  std::string where, bool is_report)
      : TemporaryOutputFile(held == nullptr, is_report, std::move(where)),
        dir_fd_(dir_fd),
        fd_(fd),
        held_(std::move(held)),
        temp_(held_ ? held_->name() : target),
        target_(std::move(target)) {}

  ~PosixOutputFile() override { Abandon(); }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

 private:
  bool IsOpen() const override { return fd_ >= 0; }

  unsigned long WriteAll(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return static_cast<unsigned long>(errno);
      }
      done += static_cast<size_t>(n);
    }
    return 0;
  }

  void HintWriteBack() override { (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

  // A file that replaces a regular file gets its permissions, so that a
  // report the user made readable to a web server stays readable. A file
  // system without permissions (FAT) refuses, and the content is what counts.
  void KeepTargetsMetadata() override {
    struct stat st;
    if (::fstatat(dir_fd_, target_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      return;
    }
    static_cast<void>(::fchmod(fd_, st.st_mode & 0777));
  }

  unsigned long SyncToDisk() override {
    return ::fsync(fd_) == 0 ? 0 : static_cast<unsigned long>(errno);
  }

  // Linux releases the descriptor even when close reports EINTR.
  unsigned long CloseFile() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : static_cast<unsigned long>(errno);
  }

  unsigned long RenameOverTarget() override {
    return ::renameat(dir_fd_, temp_.c_str(), dir_fd_, target_.c_str()) == 0
               ? 0
               : static_cast<unsigned long>(errno);
  }

  void RemoveTemporary() override { ::unlinkat(dir_fd_, temp_.c_str(), 0); }

  RunError ErrorOf(unsigned long error, const std::string& what) const override {
    const int err = static_cast<int>(error);
    return RunError(ErrorCodeFromErrno(err), what, std::strerror(err));
  }

  int dir_fd_;
  int fd_;
  std::unique_ptr<HeldTemporaryName> held_;
  std::string temp_;
  std::string target_;
};

bool SameFileName(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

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

std::string DataFiles::AbsolutePath(const std::string& dir) {
  std::string path =
      dir.empty() || dir.front() != '/' ? CurrentDirectory() + (dir.empty() ? "" : "/" + dir) : dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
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

// Read from its own open description, so that the folder's descriptor stays
// as it is.
void DataFiles::VisitEntries(const std::function<void(std::string_view name)>& visit) const {
  const int fd =
      RetryOnInterrupt([&] { return ::openat(dir_fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) ThrowErrno(errno, "listing " + data_dir_);
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, "listing " + data_dir_);
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) ThrowErrno(errno, "listing " + data_dir_);
      return;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
}

bool DataFiles::IsRegularFile(const std::string& name) const {
  struct stat st;
  return ::fstatat(dir_fd_, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool DataFiles::MayHoldEntry(const std::string& name) const {
  struct stat st;
  return ::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

bool DataFiles::IsDirectory(const std::string& name) const {
  struct stat st;
  return ::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

std::string DataFiles::ReadUsersFile(const std::string& name) const {
  const std::string disk_name = UsersDiskName(name);
  // Non-blocking, so that a pipe in place of a file cannot hang the open.
  const int fd = RetryOnInterrupt(
      [&] { return ::openat(dir_fd_, disk_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  return ReadWhole(fd, disk_name + " in " + data_dir_);
}

std::string DataFiles::ReadUsersFileUpTo(const std::string& name, size_t max_bytes) const {
  RequireBareName(name);
  const int fd = RetryOnInterrupt(
      [&] { return ::openat(dir_fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  return ReadWhole(fd, name + " in " + data_dir_, max_bytes);
}

std::string DataFiles::ReadAll(const std::string& name) const {
  RequireBareName(name);
  const int fd = RetryOnInterrupt([&] {
    return ::openat(dir_fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  });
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
      return std::make_unique<PosixOutputFile>(dir_fd_, fd, std::move(held), name, where,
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
    return std::make_unique<PosixOutputFile>(dir_fd_, fd, nullptr, name, name + " in " + data_dir_,
                                             false);
  }
  return CreateTemporary(name, false);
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

std::FILE* OpenPath(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool ReplacePath(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".~" + std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    written = n >= 0 || errno == EINTR;
    if (n > 0) done += static_cast<size_t>(n);
  }
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool TemporaryOwnerIsGone(unsigned long owner) {
  const auto pid = static_cast<pid_t>(owner);
  return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

}  // namespace qm
