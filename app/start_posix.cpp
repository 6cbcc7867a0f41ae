/*
 * Copies the command-line arguments into owned strings.
 */
#include "app/start.h"

namespace qm {

std::optional<std::vector<std::string>> StartArguments(int argc, char** argv) {
  // Skips argv[0], so argc must be at least 1.
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace qm
