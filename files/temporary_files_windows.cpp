#include <windows.h>

#include <array>
#include <cstring>
#include <cwchar>

#include "files/files_platform.h"

namespace qm {

unsigned long ThisProcessNumber() noexcept { return ::GetCurrentProcessId(); }

// Called by the stop handler's thread while the file may still be open: the
// files are opened with delete sharing, and the system removes the name when
// the last handle closes.
void RemoveFileIn(TemporaryFolder folder, const char* name) noexcept {
  std::array<wchar_t, 32 * 1024> path;
  const size_t folder_size = std::wcslen(folder);
  if (folder_size + std::strlen(name) + 1 > path.size()) return;
  std::wmemcpy(path.data(), folder, folder_size);
  size_t at = folder_size;
  for (const char* c = name; *c != '\0'; ++c) path[at++] = static_cast<unsigned char>(*c);  // ASCII
  path[at] = L'\0';
  ::DeleteFileW(path.data());
}

}  // namespace qm
