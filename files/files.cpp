#include "files/files.h"

#include <algorithm>
#include <charconv>

#include "base/ascii.h"
#include "base/run_error.h"
#include "files/files_platform.h"
#include "files/temporary_files.h"

namespace qm {

void RequireBareName(const std::string& name) {
#ifdef _WIN32
  // Nor a stream of a file ("name:stream"), nor one that Windows cannot store.
  constexpr std::string_view kNotInNames("/\\:*?\"<>|\0", 10);
#else
  constexpr std::string_view kNotInNames("/\0", 2);
#endif
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(kNotInNames) != std::string::npos) {
    throw RunError(kBadFileName, "not a bare file name: " + name);
  }
}

std::string TooLargeReason() {
  return "File too large: over " + std::to_string(kMaxReadBytes >> 20) + " MiB";
}

std::string ReadKnownSize(size_t known_size, size_t cut_after, const std::string& where,
                          const std::function<size_t(char* room, size_t room_size)>& read_some) {
  const size_t limit = cut_after != 0 ? cut_after : kMaxReadBytes;
  std::string bytes(known_size + 1, '\0');
  size_t size = 0;
  for (;;) {
    const size_t n = read_some(bytes.data() + size, bytes.size() - size);
    if (n == 0) break;
    size += n;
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

void TemporaryOutputFile::Write(std::string_view bytes) {
  if (!IsOpen()) return;
  if (bytes.size() >= kWriteBufferBytes) {
    // A whole file in one piece goes out as it is, without a copy.
    Flush();
    WriteOrThrow(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBufferBytes) Flush();
}

void TemporaryOutputFile::Close() {
  if (Finish()) TakeName();
}

void TemporaryOutputFile::StartWriteBack() {
  if (!IsOpen()) return;
  Flush();
  if (is_report_) HintWriteBack();
}

bool TemporaryOutputFile::Finish() {
  if (!IsOpen()) return false;
  Flush();
  if (!in_place_) KeepTargetsMetadata();
  if (is_report_) {
    if (const unsigned long error = SyncToDisk(); error != 0) CloseAndThrow(error);
  }
  if (const unsigned long error = CloseFile(); error != 0) {
    GiveUp();
    throw ErrorOf(error, "writing " + where_);
  }
  finished_ = true;
  return true;
}

void TemporaryOutputFile::TakeName() {
  finished_ = false;
  if (in_place_) return;
  if (const unsigned long error = RenameOverTarget(); error != 0) {
    RemoveTemporary();
    throw ErrorOf(error, "writing " + where_);
  }
}

void TemporaryOutputFile::Abandon() noexcept {
  if (IsOpen()) {
    CloseFile();
    GiveUp();
  } else if (finished_ && !in_place_) {
    RemoveTemporary();  // finished, never given its name
  }
}

void TemporaryOutputFile::Flush() {
  WriteOrThrow(buffer_);
  buffer_.clear();
}

void TemporaryOutputFile::WriteOrThrow(std::string_view bytes) {
  if (const unsigned long error = WriteAll(bytes); error != 0) CloseAndThrow(error);
}

void TemporaryOutputFile::CloseAndThrow(unsigned long error) {
  CloseFile();
  buffer_.clear();
  GiveUp();
  throw ErrorOf(error, "writing " + where_);
}

void TemporaryOutputFile::GiveUp() {
  if (in_place_) return;  // what reached the disk stays, as for a replaced name
  if (is_report_ || RenameOverTarget() != 0) RemoveTemporary();
}

// The process id in a name of the temporary files' form, or 0.
unsigned long TemporaryFileOwner(std::string_view name) {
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
  unsigned long pid = 0;
  const auto [end, err] = std::from_chars(name.data(), name.data() + separator, pid);
  return err == std::errc() && end == name.data() + separator ? pid : 0;
}

std::vector<std::string> DataFiles::EntryNames() const {
  std::vector<std::string> names;
  VisitEntries([&](std::string_view name) { names.emplace_back(name); });
  return names;
}

std::vector<std::string> DataFiles::ListShownFiles() { return IndexShownFiles(); }

std::vector<std::string> DataFiles::IndexShownFiles() const {
  std::vector<std::string> disk_names;
  if (listed_kind_ != nullptr) {
    VisitEntries([&](std::string_view name) {
      if (!listed_kind_->Holds(name)) return;
      // Only the entry's type is looked at: a device, pipe or huge file
      // among the names is never opened here.
      std::string disk_name(name);
      if (IsRegularFile(disk_name)) disk_names.push_back(std::move(disk_name));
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
  if (MayHoldEntry(name)) return name;
  std::string match;
  VisitEntries([&](std::string_view entry) {
    if (SameFileName(entry, name) && (match.empty() || entry < match)) match = entry;
  });
  return match.empty() ? name : match;
}

bool DataFiles::UsersFileExists(const std::string& name) const {
  return Exists(UsersDiskName(name));
}

std::vector<std::string> DataFiles::ListOtherFiles() const {
  std::vector<std::string> names;
  VisitEntries([&](std::string_view name) {
    if (listed_kind_ != nullptr && listed_kind_->Holds(name)) return;
    // As for the listed files, only the entry's type is looked at here.
    std::string file_name(name);
    if (IsRegularFile(file_name)) names.push_back(std::move(file_name));
  });
  std::sort(names.begin(), names.end());
  return names;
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
    if (folder_.IsDirectory(name)) {
      throw RunError(kPathFileAccessError, "writing " + name + " in " + folder_.data_dir_,
                     "Is a directory");
    }
  }
  for (const auto& file : staged_) file->TakeName();
  staged_.clear();
  names_.clear();
}

void DataFiles::RemoveStaleTemporaryFiles() const {
  std::vector<std::string> stale;
  VisitEntries([&](std::string_view name) {
    const unsigned long owner = TemporaryFileOwner(name);
    if (owner > 0 && TemporaryOwnerIsGone(owner)) stale.emplace_back(name);
  });
  for (const std::string& name : stale) RemoveIfExists(name);
}

}  // namespace qm
