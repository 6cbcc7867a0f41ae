// The program's modules on Windows: dynamic-link libraries beside the
// program (or where `from_program` says), opened by LoadLibrary.
#include "files/modules.h"

#include <windows.h>

#include <system_error>

#include "files/wide_text.h"
#include "files/windows_errors.h"

namespace qm {

namespace {

// The folder of the running program.
std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
}

}  // namespace

std::filesystem::path ModulePath(const std::string& from_program) {
  std::error_code error;
  const std::filesystem::path program_dir = ProgramFolder();
  const std::filesystem::path installed = program_dir / WideFromUtf8(from_program);
  if (std::filesystem::exists(installed, error)) return installed;
  return program_dir / installed.filename();
}

void* OpenModuleEntry(const std::filesystem::path& path, const char* symbol, std::string& reason) {
  // The module stays loaded for the rest of the run: what it made lives in it.
  const HMODULE module = ::LoadLibraryW(path.c_str());
  FARPROC entry = module == nullptr ? nullptr : ::GetProcAddress(module, symbol);
  if (entry == nullptr) {
    const RunError error = WindowsError(::GetLastError(), "opening " + Utf8FromWide(path.native()));
    reason = error.detail() + ": " + error.system_reason();
  }
  return reinterpret_cast<void*>(entry);
}

}  // namespace qm
