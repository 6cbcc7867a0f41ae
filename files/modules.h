// The program's private modules (the window, the spreadsheet library): shared
// objects it opens only for the runs that need them, so that every other run
// starts without loading them and the libraries they bring. Linux only: on
// Windows both are linked into the program.
#pragma once

#include <filesystem>
#include <string>

namespace qm {

// Where a module lies: `from_program` (its path relative to the installed
// program, as the build computes it) when that file is there, else beside the
// program, as in the build folder.
std::filesystem::path ModulePath(const std::string& from_program);

// Opens the module at `path` for the rest of the run and returns the address
// of its entry point `symbol`; nullptr when either fails, with the loader's
// reason in `reason`.
void* OpenModuleEntry(const std::filesystem::path& path, const char* symbol, std::string& reason);

}  // namespace qm
