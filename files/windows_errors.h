// The system's error numbers as the program's error codes, with the same
// words for the same failures as on Linux ("No such file or directory").
#pragma once

#include <string>

#include "base/run_error.h"

namespace qm {

// The RunError for the system error `error` (GetLastError), `what` saying
// what failed ("writing HISTORY.TXT in C:\season").
RunError WindowsError(unsigned long error, const std::string& what);

// Throws it.
[[noreturn]] void ThrowWindowsError(unsigned long error, const std::string& what);

}  // namespace qm
