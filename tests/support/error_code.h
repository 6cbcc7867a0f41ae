// The error code an operation fails with, for tests that check which error
// reaches the top of the flow.
#pragma once

#include "base/run_error.h"

namespace qm::testing {

// What ErrorCodeOf returns when the operation throws no RunError.
constexpr int kNoError = 0;

// The code of the RunError that `operation` throws; kNoError when it throws
// none. Any other exception passes through.
template <class Operation>
int ErrorCodeOf(Operation&& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.code();
  }
  return kNoError;
}

}  // namespace qm::testing
