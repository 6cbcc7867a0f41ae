#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "host/run_error.h"

namespace qm {

namespace {

// No file the program reads is anywhere near this; a bigger one is refused
// as out of memory instead of being read whole.
constexpr size_t kMaxReadBytes = size_t{64} << 20;
constexpr size_t kWriteBufferBytes = size_t{64} << 10;
constexpr size_t kMaxShownChars = 8;
constexpr size_t kAliasStemChars = 6;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw RunError(ErrorCodeFromErrno(err), what + ": " + std::strerror(err));
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

// An upper-cased byte that a DOS file name can hold and a button can show.
bool IsShowableNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

// Names come from the program and from script/listing data; they are bare
// names inside the data directory, never paths.
void RequireBareName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    throw RunError(kBadFileName, "not a bare file name: " + name);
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

class DirGuard {
 public:
  explicit DirGuard(const std::string& path) : dir_(::opendir(path.c_str())) {
    if (dir_ == nullptr) ThrowErrno(errno, "cannot list " + path);
  }
  ~DirGuard() { ::closedir(dir_); }
  DirGuard(const DirGuard&) = delete;
  DirGuard& operator=(const DirGuard&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// Calls `visit(name)` for every entry but "." and "..".
template <typename Visit>
void ForEachEntry(const DirGuard& dir, const std::string& path, Visit visit) {
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) ThrowErrno(errno, "cannot list " + path);
      return;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(std::string(name));
  }
}

// A file being written. Writes are buffered; the first failure closes the
// file (a replacing file is also removed) and throws.
class PosixOutputFile final : public OutputFile {
 public:
  // `target` is empty for a file written in place; otherwise `path` is a
  // temporary file that becomes `target` on a successful Close.
  PosixOutputFile(int fd, std::string path, std::string target)
      : fd_(fd), path_(std::move(path)), target_(std::move(target)) {}

  ~PosixOutputFile() override {
    if (fd_ < 0) return;
    ::close(fd_);
    if (replacing()) ::unlink(path_.c_str());
  }

  void Write(std::string_view bytes) override {
    if (fd_ < 0) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kWriteBufferBytes) Flush();
  }

  void Close() override {
    if (fd_ < 0) return;
    Flush();
    if (replacing() && ::fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) {
      const int err = errno;
      if (replacing()) ::unlink(path_.c_str());
      ThrowErrno(err, "cannot write " + Shown());
    }
    if (replacing() && ::rename(path_.c_str(), target_.c_str()) != 0) {
      const int err = errno;
      ::unlink(path_.c_str());
      ThrowErrno(err, "cannot replace " + target_);
    }
  }

 private:
  bool replacing() const { return !target_.empty(); }
  const std::string& Shown() const { return replacing() ? target_ : path_; }

  void Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
      }
      done += static_cast<size_t>(n);
    }
    buffer_.clear();
  }

  [[noreturn]] void Fail(int err) {
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (replacing()) ::unlink(path_.c_str());
    ThrowErrno(err, "cannot write " + Shown());
  }

  int fd_;
  std::string path_;
  std::string target_;
  std::string buffer_;
};

int OpenForWriting(const std::string& path, int extra_flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extra_flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// One standings file while its shown name is being chosen.
struct StandingsEntry {
  std::string disk_name;
  std::string upper_base;  // base name without ".STN", upper-cased
  bool fits = false;       // upper_base can be shown as it stands
  bool exact = false;      // the base on disk is already upper case
  std::string shown;
};

// "first six characters ~ digits", with bytes a name cannot hold dropped
// (blanks, dots) or replaced by "_", shortened so the alias stays 8 long.
std::string AliasFor(const std::string& upper_base, int number) {
  std::string stem;
  for (char c : upper_base) {
    if (IsShowableNameByte(c)) {
      stem += c;
    } else if (c != ' ' && c != '.') {
      stem += '_';
    }
  }
  if (stem.empty()) stem = "_";
  const std::string suffix = "~" + std::to_string(number);
  const size_t stem_chars =
      std::min({stem.size(), kAliasStemChars,
                suffix.size() < kMaxShownChars ? kMaxShownChars - suffix.size() : size_t{1}});
  return stem.substr(0, stem_chars) + suffix;
}

// Gives every entry a unique shown name: names that fit keep themselves
// (the one already in upper case first), then the rest get aliases that
// avoid every name in use.
void AssignShownNames(std::vector<StandingsEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::tie(a.upper_base, b.exact, a.disk_name) <
           std::tie(b.upper_base, a.exact, b.disk_name);
  });
  std::set<std::string> taken;
  for (auto& entry : entries) {
    if (entry.fits && taken.insert(entry.upper_base).second) entry.shown = entry.upper_base;
  }
  for (auto& entry : entries) {
    for (int number = 1; entry.shown.empty(); ++number) {
      std::string alias = AliasFor(entry.upper_base, number);
      if (taken.insert(alias).second) entry.shown = std::move(alias);
    }
  }
}

bool HasStandingsExtension(std::string_view name) {
  return name.size() >= 4 && EqualsNoCase(name.substr(name.size() - 4), ".STN");
}

}  // namespace

DataFiles::DataFiles(std::string data_dir) : data_dir_(std::move(data_dir)) {}

std::string DataFiles::CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) ThrowErrno(errno, "cannot read the working directory");
  std::string path(cwd);
  std::free(cwd);
  return path;
}

std::vector<std::string> DataFiles::ListStandingsFiles(size_t max_count) {
  std::vector<StandingsEntry> entries;
  {
    DirGuard dir(data_dir_);
    ForEachEntry(dir, data_dir_, [&](std::string name) {
      if (!HasStandingsExtension(name)) return;
      // Only the entry's type is looked at: a device, pipe or huge file
      // among the names is never opened here.
      struct stat st;
      if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
      StandingsEntry entry;
      const std::string base = name.substr(0, name.size() - 4);
      entry.upper_base = AsciiUpper(base);
      entry.fits =
          !base.empty() && base.size() <= kMaxShownChars &&
          std::all_of(entry.upper_base.begin(), entry.upper_base.end(), IsShowableNameByte);
      entry.exact = base == entry.upper_base;
      entry.disk_name = std::move(name);
      entries.push_back(std::move(entry));
    });
  }
  AssignShownNames(entries);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.shown < b.shown; });

  aliases_.clear();
  std::vector<std::string> shown;
  for (auto& entry : entries) {
    if (shown.size() < max_count) shown.push_back(entry.shown);
    aliases_.emplace_back(std::move(entry.shown), std::move(entry.disk_name));
  }
  return shown;
}

std::string DataFiles::Resolve(const std::string& name) const {
  RequireBareName(name);
  for (const auto& [shown, disk_name] : aliases_) {
    if (EqualsNoCase(name, shown + ".STN")) return data_dir_ + "/" + disk_name;
  }
  const std::string exact = data_dir_ + "/" + name;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0 || errno != ENOENT) return exact;

  // Several names differing only in case: the first byte by byte, so the
  // choice does not depend on the directory's order.
  std::string match;
  DirGuard dir(data_dir_);
  ForEachEntry(dir, data_dir_, [&](std::string entry) {
    if (EqualsNoCase(entry, name) && (match.empty() || entry < match)) match = std::move(entry);
  });
  return match.empty() ? exact : data_dir_ + "/" + match;
}

std::string DataFiles::ReadAll(const std::string& name) const {
  const std::string path = Resolve(name);
  // Non-blocking, so that a pipe in place of a file cannot hang the open.
  FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) ThrowErrno(errno, "cannot open " + path);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowErrno(errno, "cannot open " + path);
  if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "cannot read " + path);
  if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError, "not a file: " + path);
  if (static_cast<uint64_t>(st.st_size) > kMaxReadBytes) {
    throw RunError(kOutOfMemory, "file too large: " + path);
  }

  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "cannot read " + path);
    }
    if (n == 0) return bytes;
    if (bytes.size() + static_cast<size_t>(n) > kMaxReadBytes) {
      throw RunError(kOutOfMemory, "file too large: " + path);
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

std::unique_ptr<OutputFile> DataFiles::Create(const std::string& name) const {
  const std::string path = Resolve(name);
  const int fd = OpenForWriting(path, O_TRUNC);
  if (fd < 0) ThrowErrno(errno, "cannot create " + path);
  return std::make_unique<PosixOutputFile>(fd, path, std::string());
}

std::unique_ptr<OutputFile> DataFiles::CreateReplacing(const std::string& name) const {
  const std::string target = Resolve(name);
  // The temporary name is short and fixed in form, so no file name the user
  // chose can make it collide or overflow.
  static unsigned serial = 0;
  for (int attempt = 0;; ++attempt) {
    const std::string temp =
        data_dir_ + "/~QM" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".TMP";
    const int fd = OpenForWriting(temp, O_EXCL);
    if (fd >= 0) return std::make_unique<PosixOutputFile>(fd, temp, target);
    if (errno != EEXIST || attempt >= 100) ThrowErrno(errno, "cannot create " + temp);
  }
}

bool DataFiles::Exists(const std::string& name) const {
  const std::string path = Resolve(name);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowErrno(errno, "cannot look at " + path);
}

void DataFiles::Remove(const std::string& name) const {
  const std::string path = Resolve(name);
  if (::unlink(path.c_str()) != 0) ThrowErrno(errno, "cannot remove " + path);
}

void DataFiles::RemoveIfExists(const std::string& name) const {
  const std::string path = Resolve(name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, "cannot remove " + path);
}

}  // namespace qm
