#include "app/host_factory.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "files/stop_signals.h"
#include "host/headless/scripted_host.h"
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

}  // namespace

std::unique_ptr<Host> CreateHost(const std::optional<std::string>& script_path) {
  if (!script_path) return CreateWindowHost();
  auto host = std::make_unique<ScriptedHost>(LoadScript(*script_path));
  CatchStopSignals();
  return host;
}

}  // namespace qm
