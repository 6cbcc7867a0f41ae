// Runs the program as the command line asks; returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace qm {

int RunProgram(const std::vector<std::string>& args);

}  // namespace qm
