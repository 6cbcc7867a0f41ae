#include "app/host_factory.h"

#include "host/headless/scripted_host.h"
#include "host/sdl/sdl_host.h"
#include "host/stop_signals.h"

namespace qm {

std::unique_ptr<Host> CreateHost(const std::optional<std::string>& script_path) {
  if (!script_path) return CreateSdlHost();
  auto host = std::make_unique<ScriptedHost>(LoadScript(*script_path));
  CatchStopSignals();
  return host;
}

}  // namespace qm
