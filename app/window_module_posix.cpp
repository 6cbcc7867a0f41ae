#include "app/window_module.h"

#include <string>

#include "files/modules.h"
#include "host/sdl/sdl_host.h"

namespace qm {

// Loads the window module and makes its host. The module stays loaded for the
// rest of the run: the host's code lives in it.
std::unique_ptr<Host> CreateWindowHost() {
  std::string reason;
  void* entry =
      OpenModuleEntry(ModulePath(QM_WINDOW_MODULE_FROM_PROGRAM), kCreateWindowHostSymbol, reason);
  if (entry == nullptr) throw NoDisplayError("cannot load the window: " + reason);
  return std::unique_ptr<Host>(reinterpret_cast<CreateWindowHostFunction>(entry)());
}

}  // namespace qm
