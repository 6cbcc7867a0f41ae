// The two screens of the error trap: the overflow warning, after which the
// run goes back to the file selection, and the error screen that ends it.
#pragma once

#include <string>

#include "console/screen.h"

namespace qm {

// "WARNING": too many files selected; waits for a key.
void ShowOverflowWarning(Console& console);

// "Error# = CODE" and whom to report it to, in text mode; waits for a key.
void ShowErrorScreen(Console& console, int code, const std::string& maintainer_contact);

}  // namespace qm
