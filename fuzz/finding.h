// A fuzz target's finding: what was found goes to stderr under the target's
// name, and the abort makes libFuzzer keep the input that found it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qm::fuzz {

[[noreturn]] inline void AbortWithFinding(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

}  // namespace qm::fuzz
