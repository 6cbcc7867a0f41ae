/*
 * Runs the program on its start arguments, or exits with 0 without any.
 */
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start.h"

int main(int argc, char** argv) {
  const std::optional<std::vector<std::string>> args = qm::StartArguments(argc, argv);
  return args ? qm::RunProgram(*args) : 0;
}
