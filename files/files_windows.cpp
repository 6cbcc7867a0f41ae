// The file layer on Windows. The folder is held open without delete sharing
// from the start, so that nobody renames or removes it meanwhile, and every
// file is reached by the folder's full path ("\\?\" form, UTF-16) and its bare
// name. The program's own files are never reached through a link: they are
// created with CREATE_NEW on the name itself (FILE_FLAG_OPEN_REPARSE_POINT)
// and replaced by renaming over the name, which replaces a link, never its
// target.
#include "files/files.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/files_platform.h"
#include "files/temporary_files.h"
#include "files/wide_text.h"
#include "files/windows_errors.h"

namespace qm {

namespace {

constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
// Held with no sharing while the folder is locked; the system removes it when
// the process ends, however it ends.
constexpr std::string_view kLockFileName = "~QMLOCK.TMP";

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a handle on every way out of a scope.
class HandleGuard {
 public:
  explicit HandleGuard(HANDLE handle) : handle_(handle) {}
  ~HandleGuard() {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) ::CloseHandle(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  HANDLE get() const { return handle_; }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The absolute path of `path` in the system's form, both separators read as
// one, "." and ".." taken out, no separator at its end (but a root's).
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(written < size ? written : 0);
  while (full.size() > 3 && IsSeparator(full.back())) full.pop_back();
  return full;
}

// The folder's path as the system's long form: "\\?\C:\season\" or
// "\\?\UNC\server\share\season\", which no path length limit and no name
// rewriting (trailing dots, device names) touch.
std::wstring SystemFolderPath(const std::string& dir) {
  std::wstring full = FullPath(WideFromUtf8(dir));
  if (!full.starts_with(kLongPathPrefix)) {
    const bool unc = full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1]);
    full =
        unc ? std::wstring(kLongUncPrefix) + full.substr(2) : std::wstring(kLongPathPrefix) + full;
  }
  if (!IsSeparator(full.back())) full += L'\\';
  return full;
}

// A path the system gives back, as a user writes it: "C:\season".
std::string ShownPath(std::wstring path) {
  if (path.starts_with(kLongUncPrefix)) {
    path = L"\\\\" + path.substr(kLongUncPrefix.size());
  } else if (path.starts_with(kLongPathPrefix)) {
    path = path.substr(kLongPathPrefix.size());
  }
  return Utf8FromWide(path);
}

// What the system knows of an open file.
struct OpenedKind {
  DWORD attributes = 0;
  DWORD reparse_tag = 0;
  DWORD type = FILE_TYPE_UNKNOWN;
};

OpenedKind KindOf(HANDLE file) {
  OpenedKind kind;
  kind.type = ::GetFileType(file);
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info)) {
    kind.attributes = info.FileAttributes;
    kind.reparse_tag = info.ReparseTag;
  }
  return kind;
}

bool IsLink(const OpenedKind& kind) { return IsNameSurrogate(kind.attributes, kind.reparse_tag); }

bool IsDirectoryKind(const OpenedKind& kind) {
  return (kind.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Why an open entry that is no regular file cannot be read as one, in the
// words the program uses on every system.
std::string NotAFileReason(const OpenedKind& kind) {
  return IsDirectoryKind(kind) ? "Is a directory" : "Is a device, not a file";
}

// Reads a whole regular file from an open handle; `where` names it in errors.
std::string ReadWhole(HANDLE file, const std::string& where, size_t cut_after = 0) {
  const OpenedKind kind = KindOf(file);
  if (kind.type != FILE_TYPE_DISK || IsDirectoryKind(kind)) {
    throw RunError(kPathFileAccessError, "reading " + where, NotAFileReason(kind));
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) ThrowWindowsError(::GetLastError(), "reading " + where);
  if (cut_after == 0 && static_cast<unsigned long long>(size.QuadPart) > kMaxReadBytes) {
    throw RunError(kOutOfMemory, "reading " + where, TooLargeReason());
  }
  const size_t known = static_cast<size_t>(
      std::min<unsigned long long>(size.QuadPart, cut_after != 0 ? cut_after : kMaxReadBytes));
  return ReadKnownSize(known, cut_after, where, [&](char* room, size_t room_size) {
    DWORD read = 0;
    const DWORD asked = static_cast<DWORD>(std::min<size_t>(room_size, 1u << 30));
    if (!::ReadFile(file, room, asked, &read, nullptr)) {
      ThrowWindowsError(::GetLastError(), "reading " + where);
    }
    return static_cast<size_t>(read);
  });
}

// Opens a file to read, links followed; directories open too, so that one
// read as a file fails as a directory.
HANDLE OpenToRead(const std::wstring& path, DWORD flags = 0) {
  return ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

}  // namespace

// A file being written through a handle; the names are full paths.
class WindowsOutputFile final : public TemporaryOutputFile {
 public:
  WindowsOutputFile(const std::wstring& folder, HANDLE file,
                    std::unique_ptr<HeldTemporaryName> held, const std::string& target,
                    std::string where, bool is_report)
      : TemporaryOutputFile(held == nullptr, is_report, std::move(where)),
        file_(file),
        held_(std::move(held)),
        temp_(folder + WideFromUtf8(held_ ? held_->name() : target)),
        target_(folder + WideFromUtf8(target)) {}

  ~WindowsOutputFile() override { Abandon(); }

  WindowsOutputFile(const WindowsOutputFile&) = delete;
  WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

 private:
  bool IsOpen() const override { return file_ != INVALID_HANDLE_VALUE; }

  unsigned long WriteAll(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      const DWORD asked = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      if (!::WriteFile(file_, bytes.data(), asked, &written, nullptr)) return ::GetLastError();
      bytes.remove_prefix(written);
    }
    return 0;
  }

  // The system writes back on its own; there is no hint to give it.
  void HintWriteBack() override {}
  // The new file has the folder's permissions, as a file made there has.
  void KeepTargetsMetadata() override {}

  unsigned long SyncToDisk() override { return ::FlushFileBuffers(file_) ? 0 : ::GetLastError(); }

  unsigned long CloseFile() override {
    const HANDLE file = file_;
    file_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(file) ? 0 : ::GetLastError();
  }

  // Over whatever holds the name: a file, or a link, which is replaced itself.
  unsigned long RenameOverTarget() override {
    return ::MoveFileExW(temp_.c_str(), target_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ::GetLastError();
  }

  void RemoveTemporary() override { ::DeleteFileW(temp_.c_str()); }

  RunError ErrorOf(unsigned long error, const std::string& what) const override {
    // A directory under the name, which Windows refuses as access denied.
    const DWORD attributes = ::GetFileAttributesW(target_.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return RunError(kPathFileAccessError, what, "Is a directory");
    }
    return WindowsError(error, what);
  }

  HANDLE file_;
  std::unique_ptr<HeldTemporaryName> held_;
  std::wstring temp_;
  std::wstring target_;
};

bool IsNameSurrogate(unsigned long attributes, unsigned long reparse_tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparse_tag);
}

bool SameFileName(std::string_view a, std::string_view b) {
  const std::wstring wide_a = WideFromUtf8(a);
  const std::wstring wide_b = WideFromUtf8(b);
  return ::CompareStringOrdinal(wide_a.data(), static_cast<int>(wide_a.size()), wide_b.data(),
                                static_cast<int>(wide_b.size()), TRUE) == CSTR_EQUAL;
}

DataFiles::DataFiles(std::string data_dir, const ShownNameRule* listed_kind)
    : data_dir_(std::move(data_dir)),
      system_dir_(SystemFolderPath(data_dir_)),
      listed_kind_(listed_kind) {
  // Shared for reading and writing only: the folder keeps its name while it
  // is held.
  dir_handle_ =
      ::CreateFileW(system_dir_.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir_handle_ == INVALID_HANDLE_VALUE) {
    ThrowWindowsError(::GetLastError(), "opening " + data_dir_);
  }
  if (!IsDirectoryKind(KindOf(dir_handle_))) {
    ::CloseHandle(dir_handle_);
    dir_handle_ = INVALID_HANDLE_VALUE;
    ThrowWindowsError(ERROR_DIRECTORY, "opening " + data_dir_);
  }
}

DataFiles::~DataFiles() {
  if (lock_handle_ != nullptr) ::CloseHandle(lock_handle_);
  if (dir_handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(dir_handle_);
}

std::string DataFiles::CurrentDirectory() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  const DWORD written = ::GetCurrentDirectoryW(size, path.data());
  if (size == 0 || written >= size) {
    ThrowWindowsError(::GetLastError(), "reading the working directory");
  }
  path.resize(written);
  return ShownPath(path);
}

std::string DataFiles::AbsolutePath(const std::string& dir) {
  return ShownPath(FullPath(WideFromUtf8(dir.empty() ? "." : dir)));
}

void DataFiles::CreateFolders(const std::string& path) {
  const std::wstring full = SystemFolderPath(path);
  // Every folder from the top down, after the root ("\\?\C:\" or
  // "\\?\UNC\server\share\"); one that is there already is passed over.
  size_t start = full.find(L'\\', kLongPathPrefix.size());
  if (full.starts_with(kLongUncPrefix)) start = full.find(L'\\', full.find(L'\\', start + 1) + 1);
  for (size_t end = full.find(L'\\', start + 1); end != std::wstring::npos;
       end = full.find(L'\\', end + 1)) {
    const std::wstring folder = full.substr(0, end);
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      ThrowWindowsError(::GetLastError(), "creating the folder " + ShownPath(folder));
    }
  }
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    ThrowWindowsError(::GetLastError(), "creating the folder " + path);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ThrowWindowsError(ERROR_DIRECTORY, "creating the folder " + path);
  }
}

std::string DataFiles::BytesWrittenBy(const std::function<void(const std::string& path)>& write) {
  // A file of the system's temporary folder, marked temporary so that it
  // stays in memory where it can, and removed before this returns.
  std::array<wchar_t, MAX_PATH + 1> folder{};
  std::array<wchar_t, MAX_PATH + 1> path{};
  if (::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
      ::GetTempFileNameW(folder.data(), L"qmx", 0, path.data()) == 0) {
    ThrowWindowsError(::GetLastError(), "making a temporary file");
  }
  struct Remover {
    const wchar_t* path;
    ~Remover() { ::DeleteFileW(path); }
  } remover{path.data()};
  ::SetFileAttributesW(path.data(), FILE_ATTRIBUTE_TEMPORARY);
  // The library opens it with the C library's narrow path, in the system's
  // code page: a folder with other letters is given by its short name.
  std::array<wchar_t, MAX_PATH + 1> short_path{};
  const DWORD short_size =
      ::GetShortPathNameW(path.data(), short_path.data(), static_cast<DWORD>(short_path.size()));
  const bool is_short = short_size != 0 && short_size < short_path.size();
  write(Utf8FromWide(is_short ? short_path.data() : path.data()));
  HandleGuard file(OpenToRead(path.data()));
  if (!file.ok()) ThrowWindowsError(::GetLastError(), "reading a temporary file");
  return ReadWhole(file.get(), "a temporary file");
}

std::string DataFiles::RealDir() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        ::GetFinalPathNameByHandleW(dir_handle_, path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return data_dir_;
    if (size < path.size()) {
      path.resize(size);
      return ShownPath(path);
    }
    path.resize(size + 1);
  }
}

bool DataFiles::LockFolder() {
  if (lock_handle_ != nullptr) return true;
  const std::wstring lock = system_dir_ + WideFromUtf8(kLockFileName);
  const HANDLE file = ::CreateFileW(
      lock.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    lock_handle_ = file;
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return false;
  // Refused for another reason: held by a process that is removing it, or a
  // folder where no file can be made, which counts as locked by this process.
  return error != ERROR_ACCESS_DENIED ||
         ::GetFileAttributesW(lock.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void DataFiles::VisitEntries(const std::function<void(std::string_view name)>& visit) const {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = system_dir_ + L"*";
  HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return;
    ThrowWindowsError(::GetLastError(), "listing " + data_dir_);
  }
  std::unique_ptr<void, BOOL (*)(HANDLE)> closer(find, ::FindClose);
  do {
    const std::string name = Utf8FromWide(entry.cFileName);
    if (name != "." && name != ".." && name != kLockFileName) visit(name);
  } while (::FindNextFileW(find, &entry));
  if (::GetLastError() != ERROR_NO_MORE_FILES) {
    ThrowWindowsError(::GetLastError(), "listing " + data_dir_);
  }
}

bool DataFiles::IsRegularFile(const std::string& name) const {
  const std::wstring path = system_dir_ + WideFromUtf8(name);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  // A link: what it leads to, without reading it.
  HandleGuard target(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.ok()) return false;
  const OpenedKind kind = KindOf(target.get());
  return kind.type == FILE_TYPE_DISK && !IsDirectoryKind(kind);
}

bool DataFiles::MayHoldEntry(const std::string& name) const {
  const std::wstring path = system_dir_ + WideFromUtf8(name);
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = ::GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool DataFiles::IsDirectory(const std::string& name) const {
  const DWORD attributes = ::GetFileAttributesW((system_dir_ + WideFromUtf8(name)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::string DataFiles::ReadUsersFile(const std::string& name) const {
  return ReadUsersFileUpTo(UsersDiskName(name), 0);
}

std::string DataFiles::ReadUsersFileUpTo(const std::string& name, size_t max_bytes) const {
  RequireBareName(name);
  const std::string where = name + " in " + data_dir_;
  HandleGuard file(OpenToRead(system_dir_ + WideFromUtf8(name)));
  if (!file.ok()) ThrowWindowsError(::GetLastError(), "reading " + where);
  return ReadWhole(file.get(), where, max_bytes);
}

std::string DataFiles::ReadAll(const std::string& name) const {
  RequireBareName(name);
  const std::string where = name + " in " + data_dir_;
  const std::wstring path = system_dir_ + WideFromUtf8(name);
  HandleGuard entry(OpenToRead(path, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!entry.ok()) ThrowWindowsError(::GetLastError(), "reading " + where);
  const OpenedKind kind = KindOf(entry.get());
  if (IsLink(kind)) ThrowWindowsError(ERROR_CANT_RESOLVE_FILENAME, "reading " + where);
  if ((kind.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return ReadWhole(entry.get(), where);
  // A file whose content a driver of the system provides (a cloud file):
  // read through it.
  HandleGuard file(OpenToRead(path));
  if (!file.ok()) ThrowWindowsError(::GetLastError(), "reading " + where);
  return ReadWhole(file.get(), where);
}

namespace {

// Creates the file `path` exclusively: nothing of its name may be there, not
// even a link. Readers and the stop handler (which removes a temporary
// file) may reach it meanwhile.
HANDLE CreateNew(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

std::unique_ptr<TemporaryOutputFile> DataFiles::CreateTemporary(const std::string& name,
                                                                bool is_report) const {
  RequireBareName(name);
  const std::string where = name + " in " + data_dir_;
  for (int attempt = 0;; ++attempt) {
    // Held before the file is there, so that a stop finds it from its start.
    auto held = std::make_unique<HeldTemporaryName>(system_dir_.c_str(), where);
    const HANDLE file = CreateNew(system_dir_ + WideFromUtf8(held->name()));
    if (file != INVALID_HANDLE_VALUE) {
      return std::make_unique<WindowsOutputFile>(system_dir_, file, std::move(held), name, where,
                                                 is_report);
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS || attempt >= 100) ThrowWindowsError(error, "writing " + where);
  }
}

std::unique_ptr<OutputFile> DataFiles::Create(const std::string& name) const {
  RequireBareName(name);
  // A name that nothing holds is created in place, exclusively, so never
  // through a link: the race files of a fresh run are, which saves a rename
  // each. A name that is taken, by anything, is replaced.
  const HANDLE file = CreateNew(system_dir_ + WideFromUtf8(name));
  if (file != INVALID_HANDLE_VALUE) {
    return std::make_unique<WindowsOutputFile>(system_dir_, file, nullptr, name,
                                               name + " in " + data_dir_, false);
  }
  return CreateTemporary(name, false);
}

bool DataFiles::IsSameFolder(const DataFiles& other) const {
  BY_HANDLE_FILE_INFORMATION mine;
  BY_HANDLE_FILE_INFORMATION theirs;
  return ::GetFileInformationByHandle(dir_handle_, &mine) &&
         ::GetFileInformationByHandle(other.dir_handle_, &theirs) &&
         mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
         mine.nFileIndexHigh == theirs.nFileIndexHigh && mine.nFileIndexLow == theirs.nFileIndexLow;
}

bool DataFiles::Exists(const std::string& name) const {
  RequireBareName(name);
  if (::GetFileAttributesW((system_dir_ + WideFromUtf8(name)).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  ThrowWindowsError(error, "looking at " + name + " in " + data_dir_);
}

void DataFiles::Remove(const std::string& name) const {
  RequireBareName(name);
  if (!::DeleteFileW((system_dir_ + WideFromUtf8(name)).c_str())) {
    ThrowWindowsError(::GetLastError(), "removing " + name + " in " + data_dir_);
  }
}

void DataFiles::RemoveIfExists(const std::string& name) const {
  RequireBareName(name);
  if (::DeleteFileW((system_dir_ + WideFromUtf8(name)).c_str())) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
  // A read-only medium refuses before it looks the name up: a name that is
  // not there is no failure.
  if (error == ERROR_WRITE_PROTECT && !Exists(name)) return;
  ThrowWindowsError(error, "removing " + name + " in " + data_dir_);
}

std::FILE* OpenPath(const std::string& path, const char* mode) {
  return ::_wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
}

bool ReplacePath(const std::string& path, std::string_view bytes) {
  const std::wstring target = WideFromUtf8(path);
  const std::wstring temp = target + L".~" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
  const HANDLE file = CreateNew(temp);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    DWORD done = 0;
    const DWORD asked = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    written = ::WriteFile(file, bytes.data(), asked, &done, nullptr) != 0;
    bytes.remove_prefix(done);
  }
  written = ::CloseHandle(file) && written;
  if (written && ::MoveFileExW(temp.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  ::DeleteFileW(temp.c_str());
  return false;
}

bool TemporaryOwnerIsGone(unsigned long owner) {
  if (owner == ::GetCurrentProcessId()) return true;
  // A process that ran out counts as gone although a handle someone holds
  // keeps its number.
  HandleGuard process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner));
  if (process.get() == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return ::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE;
}

}  // namespace qm
