// The temporary files this process writes before they take their names,
// held where a signal handler can reach them without allocating or locking:
// a command that a signal ends removes them first (see stop_signals.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Temporary files are "~QM<pid>_<serial>.TMP": short and fixed in form, so no
// name the user chose can make one collide or overflow.
inline constexpr std::string_view kTemporaryPrefix = "~QM";
inline constexpr std::string_view kTemporarySuffix = ".TMP";

// The most temporary files held at once: far more than the report's
// eighteen files.
inline constexpr size_t kMaxHeldTemporaryFiles = 256;

// The folder a temporary file is in, as the removal reaches it: its open
// descriptor on Linux; on Windows its path for the system, ending in a
// separator, kept by its DataFiles for as long as the name is held.
#ifdef _WIN32
using TemporaryFolder = const wchar_t*;
#else
using TemporaryFolder = int;
#endif

// A fresh temporary name of this process in the folder `folder`,
// held from before its file is made until this object ends (after the file
// took its name or was removed), so that no moment leaves the file
// unremoved. Thrown when too many are held: RunError 67, naming `target`.
class HeldTemporaryName {
 public:
  HeldTemporaryName(TemporaryFolder folder, const std::string& target);
  ~HeldTemporaryName();
  HeldTemporaryName(const HeldTemporaryName&) = delete;
  HeldTemporaryName& operator=(const HeldTemporaryName&) = delete;

  const std::string& name() const { return name_; }

 private:
  size_t slot_;
  std::string name_;
};

// Removes the file of every name held now. Async-signal-safe.
void RemoveHeldTemporaryFiles() noexcept;

}  // namespace qm
