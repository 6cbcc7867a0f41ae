#include "app/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "host/sdl/sdl_host.h"

namespace qm {

namespace {

// The window module: under the library folder of an installed program, or
// beside the program in its build folder.
std::filesystem::path WindowModulePath() {
  std::error_code error;
  const std::filesystem::path program_dir =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path installed = program_dir / QM_WINDOW_MODULE_FROM_PROGRAM;
  if (std::filesystem::exists(installed, error)) return installed;
  return program_dir / installed.filename();
}

}  // namespace

// Loads the window module and makes its host. The module stays loaded for the
// rest of the run: the host's code lives in it.
std::unique_ptr<Host> CreateWindowHost() {
  const std::filesystem::path path = WindowModulePath();
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    throw NoDisplayError(std::string("cannot load the window: ") + ::dlerror());
  auto* create =
      reinterpret_cast<CreateWindowHostFunction>(::dlsym(module, kCreateWindowHostSymbol));
  if (create == nullptr) throw NoDisplayError(::dlerror());
  return std::unique_ptr<Host>(create());
}

}  // namespace qm
