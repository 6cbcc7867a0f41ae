/*
 * Maps an optional script path to the host that drives the run.
 */
#include "app/host_factory.h"

#include "app/window_module.h"
#include "files/stop_signals.h"
#include "host/headless/scripted_host.h"

namespace qm {

std::unique_ptr<Host> CreateHost(const std::optional<std::string>& script_path) {
  if (!script_path) return CreateWindowHost();
  auto host = std::make_unique<ScriptedHost>(LoadScript(*script_path));
  // Reached only once the script has loaded.
  CatchStopSignals();
  return host;
}

}  // namespace qm
