// The one place that chooses the host a run uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/host.h"

namespace qm {

// With a script: the headless host that plays its steps, with the stop
// signals caught so that they end the run through the clean-up. Without: the
// window host. Throws ScriptError for a script that cannot be read or parsed,
// NoDisplayError when no window can be opened.
std::unique_ptr<Host> CreateHost(const std::optional<std::string>& script_path);

}  // namespace qm
