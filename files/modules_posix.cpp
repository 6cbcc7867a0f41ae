#include "files/modules.h"

#include <dlfcn.h>

#include <system_error>

namespace qm {

std::filesystem::path ModulePath(const std::string& from_program) {
  std::error_code error;
  const std::filesystem::path program_dir =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path installed = program_dir / from_program;
  if (std::filesystem::exists(installed, error)) return installed;
  return program_dir / installed.filename();
}

void* OpenModuleEntry(const std::filesystem::path& path, const char* symbol, std::string& reason) {
  // The module stays loaded for the rest of the run: what it made lives in it.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module == nullptr ? nullptr : ::dlsym(module, symbol);
  if (entry == nullptr) reason = ::dlerror();
  return entry;
}

}  // namespace qm
